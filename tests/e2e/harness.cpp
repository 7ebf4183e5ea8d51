// Runs of the installed program for the whole-run tests.
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;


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

// A listening socket that a thread accepts and drops connections on, so that
// the program's display check finds a display.
struct Install::FakeDisplay {
    int fd = -1;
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
        display_->acceptor = std::thread([fd] {
            for (int c; (c = accept(fd, nullptr, nullptr)) >= 0 || errno == EINTR;)
                if (c >= 0) close(c);
        });
    }
    // A gnuplot with the qt terminal draws off the screen: no server answers.
    return {{"WAYLAND_DISPLAY", path}, {"QT_QPA_PLATFORM", "offscreen"}};
}

Install::~Install()
{
    display_.reset();
    std::error_code ec;
    fs::remove_all(fs::path(root).parent_path(), ec);
}

// ./mipa with `args`, stopped after 60 seconds.
static std::vector<std::string> mipa_argv(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {"/usr/bin/timeout", "60", "./mipa"};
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
    std::vector<std::string> argv = {"./mipa"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envs = environment(env);
    int master = -1;
    struct winsize ws = {};
    ws.ws_row = 24;
    ws.ws_col = 80;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) throw std::runtime_error("forkpty");
    if (pid == 0) {
        if (chdir(root.c_str()) != 0) _exit(121);
        exec_strings(argv, envs);
        _exit(123);
    }
    std::string out;
    size_t pressed = 0;
    for (int waited_ms = 0; waited_ms < 60000;) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 50) == 0) {
            waited_ms += 50;
        } else {
            char buf[4096];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break; // EIO: the terminal has no program left
            out.append(buf, static_cast<size_t>(n));
        }
        const std::string typed = typist ? typist(out) : press_enter(out, &pressed);
        if (!typed.empty() && ::write(master, typed.data(), typed.size()) < 0) break;
    }
    kill(pid, SIGKILL); // only after the time limit: it has ended otherwise
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (size_t i = 0; i < out.size(); i++)
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) r.out += out[i];
    return r;
}

std::vector<std::string> Install::environment(const std::map<std::string, std::string> &env) const
{
    std::map<std::string, std::string> vars = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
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

std::string Install::opened() const
{
    // The opener runs detached from the program: give it a moment to record.
    for (int i = 0; i < 100 && !fs::exists(home + "/opened.txt"); i++) usleep(50000);
    usleep(20000);
    return slurp(home + "/opened.txt");
}

