// Runs of the installed program for the whole-run tests.
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

// The PATH of every run.
#define DEFAULT_PATH "/usr/local/bin:/usr/bin:/bin"

static std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Install::Install()
{
    char tmpl[] = "/tmp/mipa-e2e-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    std::string base = tmpl;
    root = base + "/mipa";
    home = base + "/home";
    fs::copy(MIPA_STAGE_DIR, root, fs::copy_options::recursive);
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/Desktop");
    // The first-run link offer is declined in every run unless a test takes
    // the marker away.
    std::ofstream(root + "/no_shortcut");
    std::string opener = home + "/opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$HOME/opened.txt\"\n";
    fs::permissions(opener, fs::perms::owner_all);
}

// gnuplot as a display shows it, whichever gnuplot package is installed (a
// window terminal would wait for ever for the display that is not there): the
// real gnuplot with the SVG terminal chosen after the plotting settings, just
// before the script (the last argument), drawing into window.svg of `bin`.
static void write_window_gnuplot(const std::string &bin)
{
    fs::create_directories(bin);
    const std::string stand_in = bin + "/gnuplot";
    std::ofstream(stand_in) << "#!/bin/sh\n"
                               "n=$#\n"
                               "for a; do\n"
                               "    shift\n"
                               "    n=$((n - 1))\n"
                               "    [ $n -eq 0 ] && set -- \"$@\" -e 'set term svg size 1024,768'\n"
                               "    set -- \"$@\" \"$a\"\n"
                               "done\n"
                               "PATH=" DEFAULT_PATH " exec gnuplot \"$@\" >>'" +
                                   bin + "/window.svg'\n";
    fs::permissions(stand_in, fs::perms::owner_all);
}

// A listening socket that a thread accepts and drops connections on, so that
// the program's display check finds a display; and the folder of the gnuplot
// stand-in that draws the windows.
struct Install::FakeDisplay {
    int fd = -1;
    std::string bin;
    std::thread acceptor;
    ~FakeDisplay()
    {
        shutdown(fd, SHUT_RDWR); // ends the thread's accept
        if (acceptor.joinable()) acceptor.join();
        close(fd);
    }
};

std::map<std::string, std::string> Install::display_env() const
{
    const std::string path = home + "/wayland-0";
    if (!display_) {
        display_ = std::make_unique<FakeDisplay>();
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof addr.sun_path) throw std::runtime_error("socket");
        path.copy(addr.sun_path, path.size());
        if (bind(fd, reinterpret_cast<struct sockaddr *>(&addr), sizeof addr) != 0 ||
            listen(fd, 16) != 0)
            throw std::runtime_error("listen");
        display_->fd = fd;
        display_->bin = fs::path(root).parent_path().string() + "/display";
        write_window_gnuplot(display_->bin);
        display_->acceptor = std::thread([fd] {
            for (int c; (c = accept(fd, nullptr, nullptr)) >= 0 || errno == EINTR;)
                if (c >= 0) close(c);
        });
    }
    return {{"WAYLAND_DISPLAY", path}, {"PATH", display_->bin + ":" DEFAULT_PATH}};
}

std::string Install::window_drawings() const
{
    return display_ ? slurp(display_->bin + "/window.svg") : "";
}

Install::~Install()
{
    display_.reset();
    std::error_code ec;
    fs::remove_all(fs::path(root).parent_path(), ec);
}

// The longest a whole run may take.
static const int RUN_LIMIT_MS = 60000;

// ./mipa with `args`, stopped after RUN_LIMIT_MS.
static std::vector<std::string> mipa_argv(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {"/usr/bin/timeout", std::to_string(RUN_LIMIT_MS / 1000),
                                     "./mipa"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

RunResult Install::run(const std::string &input, const std::vector<std::string> &args,
                       const std::map<std::string, std::string> &env) const
{
    return run_argv(mipa_argv(args), input, env);
}

// execve with string vectors; returns only on failure.
static void exec_strings(const std::vector<std::string> &argv, const std::vector<std::string> &envs)
{
    std::vector<char *> a, e;
    for (auto &s : argv) a.push_back(const_cast<char *>(s.c_str()));
    a.push_back(nullptr);
    for (auto &s : envs) e.push_back(const_cast<char *>(s.c_str()));
    e.push_back(nullptr);
    execve(a[0], a.data(), e.data());
}

// In a child: runs argv in `root` with standard input on `in` and the output
// streams on the files.
[[noreturn]] static void exec_with_input(const std::string &root, int in,
                                         const std::string &out_path, const std::string &err_path,
                                         const std::vector<std::string> &argv,
                                         const std::vector<std::string> &envs)
{
    if (chdir(root.c_str()) != 0) _exit(121);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int er = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || er < 0) _exit(122);
    dup2(in, 0);
    dup2(out, 1);
    dup2(er, 2);
    exec_strings(argv, envs);
    _exit(123);
}

// exec_with_input with standard input read from the file `in_path`.
[[noreturn]] static void exec_in_folder(const std::string &root, const std::string &in_path,
                                        const std::string &out_path, const std::string &err_path,
                                        const std::vector<std::string> &argv,
                                        const std::vector<std::string> &envs)
{
    exec_with_input(root, open(in_path.c_str(), O_RDONLY), out_path, err_path, argv, envs);
}

// How a child ended, with what it printed.
static RunResult collect(int status, const std::string &out_path, const std::string &err_path)
{
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    return r;
}

RunResult Install::run_argv(const std::vector<std::string> &argv, const std::string &input,
                            const std::map<std::string, std::string> &env) const
{
    std::string dir = fs::path(root).parent_path().string();
    std::string in_path = dir + "/stdin.txt", out_path = dir + "/stdout.txt",
                err_path = dir + "/stderr.txt";
    std::ofstream(in_path, std::ios::binary) << input;
    std::vector<std::string> envs = environment(env);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) exec_in_folder(root, in_path, out_path, err_path, argv, envs);
    int status = 0;
    waitpid(pid, &status, 0);
    return collect(status, out_path, err_path);
}

// Presses Enter once for every press-Enter text printed so far.
static std::string press_enter(const std::string &out, size_t *pressed)
{
    size_t asked = 0;
    for (size_t at = out.find("Enterキーを押してください"); at != std::string::npos;
         at = out.find("Enterキーを押してください", at + 1))
        asked++;
    if (asked <= *pressed) return "";
    *pressed = asked;
    return "\n";
}

RunResult
Install::run_on_terminal(const std::vector<std::string> &args,
                         const std::map<std::string, std::string> &env,
                         const std::function<std::string(const std::string &)> &typist) const
{
    TerminalRun t(*this, args, env);
    if (!t.started()) throw std::runtime_error("openpty");
    size_t pressed = 0;
    RunResult r;
    r.status = t.finish([&] { t.type(typist ? typist(t.shown) : press_enter(t.shown, &pressed)); });
    for (size_t i = 0; i < t.shown.size(); i++)
        if (!(t.shown[i] == '\r' && i + 1 < t.shown.size() && t.shown[i + 1] == '\n'))
            r.out += t.shown[i];
    return r;
}

std::vector<std::string> Install::environment(const std::map<std::string, std::string> &env) const
{
    std::map<std::string, std::string> vars = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"PATH", DEFAULT_PATH},
        {"TZ", "Asia/Tokyo"},
        {"LANG", "C.UTF-8"},
        {"MIPA_OPENER", home + "/opener.sh"},
    };
    for (const auto &kv : env) vars[kv.first] = kv.second;
    std::vector<std::string> envs;
    for (const auto &kv : vars) envs.push_back(kv.first + "=" + kv.second);
    return envs;
}

Install::Running Install::start(const std::vector<std::string> &args,
                                const std::map<std::string, std::string> &env) const
{
    static int serial = 0;
    std::string dir = fs::path(root).parent_path().string();
    Running r;
    r.out_path = dir + "/run" + std::to_string(++serial) + ".out";
    r.err_path = dir + "/run" + std::to_string(serial) + ".err";
    std::vector<std::string> argv = {"./mipa"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envs = environment(env);
    int fds[2];
    /* not inherited by the other runs, which would keep its input open */
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        setpgid(0, 0);
        close(fds[1]);
        exec_with_input(root, fds[0], r.out_path, r.err_path, argv, envs);
    }
    setpgid(pid, pid);
    close(fds[0]);
    r.pid = pid;
    r.input = fds[1];
    return r;
}

void Install::feed(Running &r, const std::string &text) const
{
    signal(SIGPIPE, SIG_IGN); /* a run that has ended reads nothing more */
    if (r.input >= 0 && ::write(r.input, text.data(), text.size()) < 0) {
        close(r.input);
        r.input = -1;
    }
}

RunResult Install::finish(Running &r) const
{
    if (r.input >= 0) close(r.input);
    r.input = -1;
    int status = 0;
    waitpid(r.pid, &status, 0);
    return collect(status, r.out_path, r.err_path);
}

void Install::kill_run(Running &r) const
{
    kill(-r.pid, SIGKILL);
    kill(r.pid, SIGKILL);
    if (r.input >= 0) close(r.input);
    r.input = -1;
    int status = 0;
    waitpid(r.pid, &status, 0);
    kill(-r.pid, SIGKILL); /* a gnuplot that was starting as the run died */
}

std::string Install::output(const Running &r) const
{
    return slurp(r.out_path);
}

bool Install::wait_for(const Running &r, const std::string &text) const
{
    return wait_until([&] { return output(r).find(text) != std::string::npos; });
}

std::string chromium_program()
{
    for (const char *p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(p, X_OK) == 0) return p;
    return "";
}

bool wait_until(const std::function<bool()> &done, int limit_ms)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TerminalRun::TerminalRun(const Install &inst, const std::vector<std::string> &args,
                         const std::map<std::string, std::string> &env)
{
    struct winsize ws = {};
    ws.ws_row = 24;
    ws.ws_col = 80;
    int job_pipe[2];
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    fcntl(master_, F_SETFD, FD_CLOEXEC); // not for the other runs of the test
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    if (pipe2(job_pipe, O_CLOEXEC) != 0) return;
    std::vector<std::string> argv = {"./mipa"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envs = inst.environment(env);
    std::vector<char *> av, ev; // made before the fork: the test may have threads
    for (std::string &a : argv) av.push_back(&a[0]);
    for (std::string &e : envs) ev.push_back(&e[0]);
    av.push_back(nullptr);
    ev.push_back(nullptr);
    shell_ = fork();
    if (shell_ == 0) { // the shell: the terminal's session, the run its job
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0), dup2(slave_, 1), dup2(slave_, 2);
        pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN); // taking the foreground from the background
            tcsetpgrp(0, getpid());
            signal(SIGTTOU, SIG_DFL);
            if (chdir(inst.root.c_str()) == 0) execve(av[0], av.data(), ev.data());
            _exit(127);
        }
        setpgid(job, job);
        (void)!write(job_pipe[1], &job, sizeof job);
        int status = 0;
        while (waitpid(job, &status, 0) < 0) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    close(job_pipe[1]);
    if (shell_ > 0 && ::read(job_pipe[0], &job_, sizeof job_) != sizeof job_) job_ = -1;
    close(job_pipe[0]);
}

TerminalRun::~TerminalRun()
{
    if (shell_ > 0) {
        if (job_ > 0) kill(-job_, SIGKILL), kill(job_, SIGKILL);
        kill(shell_, SIGKILL);
        waitpid(shell_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

// Reads what the terminal has shown since the last look; false once no
// program is left on it.
bool TerminalRun::read_shown()
{
    for (;;) {
        struct pollfd p = {master_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return true;
        char buf[4096];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return false; // EIO: the terminal has no program left
        shown.append(buf, static_cast<size_t>(n));
    }
}

bool TerminalRun::wait_for(const std::string &text)
{
    return wait_until([&] {
        read_shown();
        return shown.find(text) != std::string::npos;
    });
}

bool TerminalRun::wait_stopped()
{
    return wait_until([&] {
        read_shown();
        std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
        std::string pid, comm, state;
        return stat >> pid >> comm >> state && state == "T";
    });
}

void TerminalRun::type(const std::string &keys)
{
    if (!keys.empty()) (void)!::write(master_, keys.data(), keys.size());
}

void TerminalRun::signal_run(int sig) const
{
    kill(job_, sig);
}

int TerminalRun::finish(const std::function<void()> &meanwhile)
{
    int status = 0;
    auto ended = [&] {
        read_shown();
        if (waitpid(shell_, &status, WNOHANG) == shell_) return true;
        if (meanwhile) meanwhile();
        return false;
    };
    if (shell_ <= 0 || !wait_until(ended, RUN_LIMIT_MS)) return -1;
    shell_ = -1;
    left_non_blocking_ = (fcntl(slave_, F_GETFL) & O_NONBLOCK) != 0;
    close(slave_);
    slave_ = -1;
    wait_until([&] { return !read_shown(); });
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TerminalRun::left_non_blocking() const
{
    return slave_ >= 0 ? (fcntl(slave_, F_GETFL) & O_NONBLOCK) != 0 : left_non_blocking_;
}

static void write_text(const char *path, const std::string &text)
{
    int fd = open(path, O_WRONLY);
    if (fd >= 0) {
        if (::write(fd, text.data(), text.size()) < 0) { /* checked by the mounts that follow */
        }
        close(fd);
    }
}

// A mount namespace of this process only: as root directly, else inside a
// user namespace where this user is root.
static bool enter_mount_namespace()
{
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) return false;
    } else {
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        write_text("/proc/self/setgroups", "deny");
        write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Makes `dir` a full disk holding its present files, with `free_bytes` left.
static bool mount_full_disk(const std::string &dir, size_t free_bytes)
{
    std::error_code ec;
    const std::string stage = dir + ".stage";
    fs::remove_all(stage, ec);
    fs::copy(dir, stage, fs::copy_options::recursive, ec);
    if (ec) return false;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
    fs::copy(stage, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    fs::remove_all(stage, ec);
    if (ec) return false;
    int fd = open((dir + "/.filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    static const char block[4096] = {0};
    for (size_t chunk = sizeof block; chunk > 0; chunk /= 2)
        while (::write(fd, block, chunk) == static_cast<ssize_t>(chunk)) {
        }
    struct stat st;
    if (free_bytes > 0 && fstat(fd, &st) == 0) {
        off_t keep = st.st_size > static_cast<off_t>(free_bytes) ? st.st_size - free_bytes : 0;
        if (ftruncate(fd, keep) != 0) { /* the disk then stays full */
        }
    }
    close(fd);
    return true;
}

bool Install::mounts_available()
{
    static int known = -1;
    if (known >= 0) return known == 1;
    char tmpl[] = "/tmp/mipa-mount-XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    pid_t pid = fork();
    if (pid == 0) {
        bool ok = enter_mount_namespace() && mount("tmpfs", tmpl, "tmpfs", 0, "size=64k") == 0 &&
                  mount(tmpl, tmpl, nullptr, MS_BIND, nullptr) == 0 &&
                  mount(nullptr, tmpl, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
                  mkdir((std::string(tmpl) + "/x").c_str(), 0755) != 0 && errno == EROFS;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    rmdir(tmpl);
    known = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    return known == 1;
}

RunResult Install::run_mounted(const std::vector<Mount> &mounts, const std::string &input,
                               const std::vector<std::string> &args,
                               const std::map<std::string, std::string> &env) const
{
    std::string dir = fs::path(root).parent_path().string();
    std::string in_path = dir + "/stdin.txt", out_path = dir + "/stdout.txt",
                err_path = dir + "/stderr.txt";
    std::ofstream(in_path, std::ios::binary) << input;
    const std::vector<std::string> argv = mipa_argv(args);
    std::vector<std::string> envs = environment(env);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (!enter_mount_namespace()) _exit(124);
        for (const Mount &m : mounts) {
            const std::string path = root + "/" + m.rel;
            if (m.read_only) {
                if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
                    mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                          nullptr) != 0)
                    _exit(125);
            } else if (!mount_full_disk(path, m.free_bytes)) {
                _exit(125);
            }
        }
        pid_t run = fork();
        if (run == 0) exec_in_folder(root, in_path, out_path, err_path, argv, envs);
        int status = 0;
        waitpid(run, &status, 0);
        /* what the run left on a full disk, for the test to see */
        for (const Mount &m : mounts) {
            if (m.read_only) continue;
            const std::string path = root + "/" + m.rel;
            std::error_code ec;
            fs::remove(path + "/.filler", ec);
            fs::copy(path, path + ".after", fs::copy_options::recursive, ec);
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    for (const Mount &m : mounts) {
        if (m.read_only) continue;
        const std::string path = root + "/" + m.rel;
        std::error_code ec;
        if (!fs::exists(path + ".after", ec)) continue;
        fs::remove_all(path, ec);
        fs::rename(path + ".after", path, ec);
    }
    return collect(status, out_path, err_path);
}

void Install::write(const std::string &rel, const std::string &content) const
{
    fs::path p = fs::path(root) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string Install::read(const std::string &rel) const
{
    return slurp(root + "/" + rel);
}

bool Install::exists(const std::string &rel) const
{
    return fs::exists(fs::path(root) / rel);
}

std::vector<std::string> Install::list(const std::string &rel) const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(fs::path(root) / rel, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether a process runs the script `opener`: the kernel starts it as
// "/bin/sh <opener> <document>", the command line that /proc shows.
static bool opener_running(const std::string &opener)
{
    const std::string arg = opener + '\0';
    std::error_code ec;
    for (const auto &e : fs::directory_iterator("/proc", ec)) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (slurp(e.path().string() + "/cmdline").find(arg) != std::string::npos) return true;
    }
    return false;
}

std::string Install::opened() const
{
    // The opener runs on by itself after the program ended; the program's
    // start of it returns only once it runs its script. Its mark is the line
    // it appends: every line is there once no opener of this installation is
    // left.
    wait_until([&] { return !opener_running(home + "/opener.sh"); });
    return slurp(home + "/opened.txt");
}

RunResult print_to_pdf(const Install &inst, const std::string &page, const std::string &pdf)
{
    std::vector<std::string> argv = {chromium_program(),
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + inst.home + "/chromium",
                                     "--no-pdf-header-footer",
                                     "--print-to-pdf=" + pdf,
                                     "file://" + page};
    if (geteuid() == 0) argv.insert(argv.begin() + 2, "--no-sandbox");
    return inst.run_argv(argv, "");
}
