/*
** POSIX implementation of the operating-system layer (Linux first).
** Programs are started with argument vectors; no command interpreter is used.
*/
#include "platform/os_clock.h"
#include "platform/os_console.h"
#include "platform/os_input.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

/* ---- Console ---- */

/* The terminal shows UTF-8 as it is: beyond the buffering nothing to set. */
void os_console_begin() {}

void os_console_end() {}

void plat_discard_typeahead()
{
    if (isatty(STDIN_FILENO)) tcflush(STDIN_FILENO, TCIFLUSH);
}

/* Signals that interrupt a run, and what they did before they were caught. */
static const int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
static struct sigaction g_before[3];
static bool g_catching = false;
static volatile sig_atomic_t g_interrupted = 0;

static void note_interrupt(int)
{
    g_interrupted = 1;
}

void plat_catch_interrupts(bool on)
{
    if (on == g_catching) return;
    g_catching = on;
    if (on) g_interrupted = 0;
    for (int k = 0; k < 3; k++) {
        if (!on) {
            sigaction(INTERRUPTS[k], &g_before[k], nullptr);
            continue;
        }
        sigaction(INTERRUPTS[k], nullptr, &g_before[k]);
        if (g_before[k].sa_handler == SIG_IGN) continue; /* started as a background job */
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = note_interrupt;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0; /* no SA_RESTART: a read waiting for the learner returns */
        sigaction(INTERRUPTS[k], &sa, nullptr);
    }
}

bool plat_interrupted()
{
    return g_interrupted != 0;
}

/* Whether the C library's buffer of stdin holds a byte, or its end was
** met: a read with the descriptor switched to non-blocking for that one
** call, the byte put back. The flag is shared with every process on the
** same terminal, so it is cleared again at once. */
static bool stdin_buffer_ready()
{
    /* The terminal's open file is shared with the shell that started the
    ** program: no signal may end the program while it is non-blocking. */
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    int flags = fcntl(STDIN_FILENO, F_GETFL);
    bool switched = flags != -1 && (flags & O_NONBLOCK) == 0 &&
                    fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) == 0;
    int c = std::getchar();
    if (switched) fcntl(STDIN_FILENO, F_SETFL, flags);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (c != EOF) {
        std::ungetc(c, stdin);
        return true;
    }
    if (std::feof(stdin)) return true; /* the end is read at once */
    std::clearerr(stdin);              /* EAGAIN: nothing there yet */
    return false;
}

/* A terminal in line mode becomes readable when Enter is pressed, a pipe
** when its writer has written or closed it; files are always readable. */
static bool stdin_ready(int ms)
{
    if (stdin_buffer_ready()) return true;
    struct pollfd pfd;
    pfd.fd = STDIN_FILENO;
    pfd.events = POLLIN;
    pfd.revents = 0;
    return poll(&pfd, 1, ms) > 0; /* POLLIN, POLLHUP or POLLNVAL: a read returns at once */
}

int plat_read_line_until(std::string &line, size_t limit, std::uint32_t deadline)
{
    return plat_read_line_polled(line, limit, deadline, stdin_ready);
}

bool plat_stdin_is_terminal()
{
    return isatty(STDIN_FILENO) != 0;
}

bool plat_stdout_is_terminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

bool plat_terminal_size(int *cols, int *rows)
{
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
    *cols = ws.ws_col;
    *rows = ws.ws_row;
    return true;
}

/* Connects to a local stream socket; true when something listens there. */
static bool socket_accepts(const std::string &path, bool abstract)
{
    struct sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    size_t off = abstract ? 1 : 0;
    if (path.size() + off >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path + off, path.data(), path.size());
    socklen_t len = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + off + path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = connect(fd, reinterpret_cast<struct sockaddr *>(&addr), len) == 0;
    close(fd);
    return ok;
}

bool plat_display_available()
{
    std::string wl = plat_getenv("WAYLAND_DISPLAY");
    if (!wl.empty()) {
        std::string dir = plat_getenv("XDG_RUNTIME_DIR");
        std::string path = wl[0] == '/' ? wl : dir + "/" + wl;
        if (socket_accepts(path, false)) return true;
    }
    std::string d = plat_getenv("DISPLAY");
    if (d.empty()) return false;
    /* Local displays ":N" and "unix:N"; a remote one (host:N, ssh forwarding)
    ** is taken as reachable, since only the X client can tell. */
    size_t colon = d.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = d.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string num = d.substr(colon + 1);
    num = num.substr(0, num.find('.'));
    return socket_accepts("/tmp/.X11-unix/X" + num, false) ||
           socket_accepts("/tmp/.X11-unix/X" + num, true);
}

/* ---- Files and folders ---- */

bool plat_file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool plat_dir_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long long plat_file_size(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

int plat_make_dir(const std::string &path)
{
    if (mkdir(path.c_str(), 0755) == 0) return 0;
    if (errno == EEXIST && plat_dir_exists(path)) return 0;
    return errno;
}

int plat_change_dir(const std::string &path)
{
    return chdir(path.c_str()) == 0 ? 0 : -1;
}

std::string plat_current_dir()
{
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

void plat_remove_file(const std::string &path)
{
    unlink(path.c_str());
}

void plat_make_executable(const std::string &path)
{
    chmod(path.c_str(), 0755);
}

/* Test hook: with MIPA_FAIL_WRITE set, every write of this layer to a path
** that contains its text fails as on a full disk (ENOSPC), before anything
** is written. */
static bool write_is_refused(const std::string &path, int *err)
{
    static const std::string fail = plat_getenv("MIPA_FAIL_WRITE");
    if (fail.empty() || path.find(fail) == std::string::npos) return false;
    if (err) *err = ENOSPC;
    return true;
}

/* Writes all of `data` to `fd`; returns 0 or an errno. */
static int write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

/* A temporary name beside `path`, unique to this process. */
static std::string temp_beside(const std::string &path)
{
    return path + ".tmp" + std::to_string(static_cast<long>(getpid()));
}

/* Writes `text` into a new file `tmp`, flushed to disk. Returns 0 or an errno. */
static int write_new_file(const std::string &tmp, const char *data, size_t size)
{
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int e = write_all(fd, data, size);
    if (e == 0 && fsync(fd) != 0) e = errno;
    if (close(fd) != 0 && e == 0) e = errno;
    if (e != 0) unlink(tmp.c_str());
    return e;
}

/* Reads the rest of the open file `fd`. Returns 0 or an errno. */
static int read_all(int fd, std::string &out)
{
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(buf, static_cast<size_t>(n));
    }
}

/* The whole file at `path`. Returns 0 or an errno. */
static int read_whole_file(const std::string &path, std::string &out)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int e = read_all(fd, out);
    close(fd);
    return e;
}

std::string plat_temp_path(const std::string &path)
{
    return temp_beside(path);
}

int plat_write_file_atomically(const std::string &path, const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    std::string tmp = temp_beside(path);
    int e = write_new_file(tmp, text.data(), text.size());
    if (e == 0 && rename(tmp.c_str(), path.c_str()) != 0) {
        e = errno;
        unlink(tmp.c_str());
    }
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    return 0;
}

/* Opens `path` and takes its rewrite lock (flock, which belongs to this
** open file alone: closing another descriptor of the file keeps it). A writer
** that held the lock before may have renamed a new file into its place: the
** lock then guards a file that is gone, and the new one is locked instead.
** Returns the descriptor, or -1 with errno set. */
static int lock_for_rewrite(const std::string &path)
{
    for (;;) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return -1;
        while (flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            int e = errno;
            close(fd);
            errno = e;
            return -1;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        close(fd); /* replaced or removed meanwhile: the next open tells which */
    }
}

int plat_replace_if_unchanged(const std::string &path, const std::string &expected,
                              const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    int fd = lock_for_rewrite(path);
    if (fd < 0) {
        if (errno == ENOENT) return 1; /* removed since it was read */
        if (err) *err = errno;
        return -1;
    }
    std::string now;
    int e = read_all(fd, now);
    int rc = 0;
    if (e == 0 && now != expected) rc = 1;
    if (e == 0 && rc == 0) rc = plat_write_file_atomically(path, text, &e);
    close(fd); /* the lock goes with it, after the rename */
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    return rc;
}

/* The process id of a name "<name>.tmp<digits>", or 0 when it is none. */
static long temp_owner(const std::string &name)
{
    size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0 || at + 4 == name.size()) return 0;
    long pid = 0;
    for (size_t k = at + 4; k < name.size(); k++) {
        if (name[k] < '0' || name[k] > '9' || pid > 99999999) return 0;
        pid = pid * 10 + (name[k] - '0');
    }
    return pid;
}

void plat_remove_stale_temps(const std::string &dir)
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        long pid = temp_owner(it->path().filename().string());
        if (pid <= 0 || pid == static_cast<long>(getpid())) continue;
        /* EPERM: the process exists under another user */
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        unlink(it->path().c_str());
    }
}

int plat_copy_file(const std::string &src, const std::string &dst, int *err)
{
    if (write_is_refused(dst, err)) return -1;
    std::string data;
    int e = read_whole_file(src, data);
    if (e == ENOENT) return 0; /* nothing to copy, as a copy command would */
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    return plat_write_file_atomically(dst, data, err);
}

int plat_replace_file(const std::string &tmp, const std::string &target, int *err)
{
    if (write_is_refused(target, err)) return -1;
    /* No flush to disk: these files are made anew on every run, and the
    ** rename alone keeps a reader from ever seeing half of one. */
    if (rename(tmp.c_str(), target.c_str()) == 0) return 0;
    if (errno != EXDEV) {
        if (err) *err = errno;
        return -1;
    }
    /* Different file systems: copy beside the target, then rename there. */
    if (plat_copy_file(tmp, target, err) != 0) return -1;
    unlink(tmp.c_str());
    return 0;
}

int plat_remove_tree(const std::string &path, int *err)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        if (err) *err = ec.value();
        return -1;
    }
    return 0;
}

int plat_list_files(const std::string &dir, const std::string &suffix,
                    std::vector<std::string> &paths, int *err)
{
    paths.clear();
    std::error_code ec;
    fs::path base = fs::absolute(dir, ec);
    if (ec) {
        if (err) *err = ec.value();
        return -1;
    }
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        if (err) *err = ec.value();
        return -1;
    }
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        std::string p = it->path().lexically_normal().string();
        if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
            paths.push_back(p);
    }
    if (ec) {
        if (err) *err = ec.value();
        return -1;
    }
    std::sort(paths.begin(), paths.end());
    return 0;
}

long long plat_skip_hole(std::FILE *fp)
{
    const off_t at = ftello(fp);
    if (at < 0) return 0;
    const int fd = fileno(fp);
    const off_t cur = lseek(fd, 0, SEEK_CUR); /* ahead of `at` by what fp holds */
    if (cur < 0) return 0;
    off_t data = lseek(fd, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) data = lseek(fd, 0, SEEK_END); /* a hole to the end */
    lseek(fd, cur, SEEK_SET);
    if (data <= at) return 0; /* data here, or no answer */
    if (fseeko(fp, data, SEEK_SET) != 0) return 0;
    return static_cast<long long>(data - at);
}

/* Whether the file of `size` bytes ends without a line end. */
static bool last_line_is_open(const std::string &path, off_t size)
{
    if (size <= 0) return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char last = '\n';
    ssize_t n;
    do {
        n = pread(fd, &last, 1, size - 1);
    } while (n < 0 && errno == EINTR);
    close(fd);
    return n == 1 && last != '\n';
}

int plat_append_durably(const std::string &path, const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    bool created = false;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) {
        if (err) *err = errno;
        return -1;
    }
    struct stat st;
    off_t before = fstat(fd, &st) == 0 ? st.st_size : -1;
    /* A last line cut short (a crash, a full disk, an editor) is ended first,
    ** so that the new line starts a line of its own. */
    const std::string data = last_line_is_open(path, before) ? "\n" + text : text;
    int e = 0;
    ssize_t n;
    do {
        n = write(fd, data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        e = errno;
    else if (static_cast<size_t>(n) != data.size())
        e = ENOSPC;
    if (e == 0 && fsync(fd) != 0) e = errno;
    if (e != 0 && n > 0 && before >= 0 && fstat(fd, &st) == 0 && st.st_size == before + n) {
        /* Take back a partial line (unless another writer has appended
        ** since) so that the file holds whole lines only. */
        if (ftruncate(fd, before) != 0) { /* nothing more can be done */
        }
    }
    /* A file made only for a line that could not be written goes again. */
    if (e != 0 && created && fstat(fd, &st) == 0 && st.st_size == 0) unlink(path.c_str());
    if (close(fd) != 0 && e == 0) e = errno;
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    return 0;
}

bool plat_name_is_portable(const std::string &name)
{
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

/* ---- Programs ---- */

std::string plat_getenv(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

/* Starts argv; on success *pid is set. Returns 0, 127 when the program does
** not exist (reported on standard error), or -1 with *err. */
static int spawn(const std::vector<std::string> &argv, bool discard_output, bool detach,
                 pid_t *pid, int *err)
{
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    if (discard_output) posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (detach) {
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    }
    plat_flush_output();
    int rc = posix_spawnp(pid, args[0], &fa, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc == 0) return 0;
    if (rc == ENOENT || rc == EACCES || rc == ENOEXEC || rc == ENOTDIR) {
        std::fprintf(stderr, "%s: command not found\n", args[0]);
        std::fflush(stderr); /* before anything printed after it */
        return 127;
    }
    if (err) *err = rc;
    return -1;
}

int plat_open_document(const std::string &path, int *err)
{
    std::string opener = plat_getenv("MIPA_OPENER");
    if (opener.empty()) opener = "xdg-open";
    pid_t pid;
    int rc = spawn({opener, path}, false, true, &pid, err);
    return rc == 127 ? 1 : rc;
}

int plat_run_program(const std::vector<std::string> &argv, bool discard_output, int *err)
{
    if (argv.empty() || argv[0].empty()) {
        if (err) *err = EINVAL;
        return -1;
    }
    pid_t pid;
    int rc = spawn(argv, discard_output, false, &pid, err);
    if (rc != 0) return rc;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            if (err) *err = errno;
            return -1;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int plat_run_in_foreground(const std::vector<std::string> &argv, int *err)
{
    if (argv.empty() || argv[0].empty()) {
        if (err) *err = ENOENT;
        return -1;
    }
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    /* As a command interpreter waits for a foreground job: the keyboard's
    ** signals are the program's, which gets them with their default action. */
    struct sigaction ignore = {}, old_int, old_quit;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    plat_flush_output();
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    int status = 0;
    if (rc == 0) {
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                rc = errno;
                break;
            }
        }
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (rc != 0) {
        if (err) *err = rc;
        return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

/* ---- Clocks ---- */

std::uint32_t plat_os_ticks_ms()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

std::tm plat_local_time(std::time_t t)
{
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

/* ---- Special folders ---- */

static std::string home_dir()
{
    return plat_getenv("HOME");
}

static std::string config_home()
{
    std::string x = plat_getenv("XDG_CONFIG_HOME");
    if (!x.empty() && x[0] == '/') return x;
    std::string h = home_dir();
    return h.empty() ? std::string() : h + "/.config";
}

std::string plat_app_data_dir()
{
    std::string base = config_home();
    if (base.empty()) return std::string();
    std::error_code ec;
    fs::create_directories(base + "/mipa", ec);
    if (!plat_dir_exists(base + "/mipa")) return std::string();
    return base + "/mipa";
}

/* XDG_DESKTOP_DIR from user-dirs.dirs ("$HOME/Desktop" or an absolute path). */
static std::string desktop_from_user_dirs(const std::string &home)
{
    std::string cfg = config_home();
    if (cfg.empty()) return std::string();
    FILE *fp = std::fopen((cfg + "/user-dirs.dirs").c_str(), "r");
    if (!fp) return std::string();
    std::string result;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, fp)) {
        const char *key = "XDG_DESKTOP_DIR=\"";
        const char *p = std::strstr(buf, key);
        if (p != buf) continue;
        std::string v(p + std::strlen(key));
        size_t q = v.find('"');
        if (q == std::string::npos) continue;
        v.resize(q);
        if (v.compare(0, 5, "$HOME") == 0)
            result = home + v.substr(5);
        else if (!v.empty() && v[0] == '/')
            result = v;
    }
    std::fclose(fp);
    return result;
}

std::string plat_desktop_dir()
{
    std::string home = home_dir();
    if (home.empty()) return std::string();
    std::string d = desktop_from_user_dirs(home);
    if (d.empty()) d = home + "/Desktop";
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    if (d == home || !plat_dir_exists(d)) return std::string();
    return d;
}

std::string plat_program_path(const char *argv0)
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return p.string();
    if (argv0 && *argv0) {
        fs::path a = fs::absolute(argv0, ec);
        if (!ec) return a.lexically_normal().string();
    }
    return std::string();
}

int plat_enter_program_dir()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !p.is_absolute() || !p.has_parent_path()) return -1;
    return chdir(p.parent_path().c_str()) == 0 ? 0 : -1;
}
