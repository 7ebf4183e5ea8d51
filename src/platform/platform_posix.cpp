/*
** POSIX implementation of the operating-system layer (Linux first).
** Programs are started with argument vectors; no command interpreter is used.
*/
#include "platform/os_clock.h"
#include "platform/os_console.h"
#include "platform/os_files.h"
#include "platform/os_input.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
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

void os_console_drain() {} /* the flush wrote to the terminal itself */

void os_discard_typeahead()
{
    tcflush(STDIN_FILENO, TCIFLUSH);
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

bool plat_interrupt_wants_wait()
{
    return false; /* the terminal stays open after the run */
}

/* Waits until standard input can be read without blocking: a terminal in
** line mode once Enter is pressed, a pipe once its writer has written or
** closed it; files at once. The signals that interrupt a run are held back
** from the look at the flag until ppoll lets them through, so that one that
** comes in between ends the wait too. */
static OsFill wait_for_input(bool timed, std::uint32_t deadline)
{
    sigset_t held, open;
    sigemptyset(&held);
    for (int sig : INTERRUPTS) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &open);
    OsFill got = OS_FILL_READ;
    for (;;) {
        if (plat_interrupted()) {
            got = OS_FILL_INTERRUPTED;
            break;
        }
        struct timespec slice, *wait = nullptr;
        if (timed) {
            const std::int32_t ms = os_wait_slice(deadline);
            if (ms <= 0) {
                got = OS_FILL_TIME_UP;
                break;
            }
            slice.tv_sec = ms / 1000;
            slice.tv_nsec = ms % 1000 * 1000000L;
            wait = &slice;
        }
        struct pollfd pfd;
        pfd.fd = STDIN_FILENO;
        pfd.events = POLLIN;
        pfd.revents = 0;
        /* POLLIN, POLLHUP or POLLNVAL (or a failed poll): a read returns at once */
        const int n = ppoll(&pfd, 1, wait, &open);
        if (n > 0 || (n < 0 && errno != EINTR)) break;
    }
    sigprocmask(SIG_SETMASK, &open, nullptr);
    return got;
}

OsFill os_input_fill(OsInput &in, bool timed, std::uint32_t deadline)
{
    const OsFill waited = wait_for_input(timed, deadline);
    if (waited != OS_FILL_READ) return waited;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
            in.bytes.append(buf, static_cast<size_t>(n));
            return OS_FILL_READ;
        }
        if (plat_interrupted()) return OS_FILL_INTERRUPTED;
        if (n < 0 && errno == EINTR) continue; /* a stop and continue (Ctrl-Z, fg) */
        return OS_FILL_END;                    /* an error reads as the end */
    }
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

std::string plat_text_to_utf8(const std::string &s)
{
    return s; /* the program's texts are UTF-8 here */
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

std::string plat_host_name()
{
    char buf[256] = "";
    if (gethostname(buf, sizeof buf - 1) != 0) buf[0] = '\0';
    buf[sizeof buf - 1] = '\0';
    return os_name_host(buf);
}

/* A new temporary name beside `path`, of this host and process. */
static std::string temp_beside(const std::string &path)
{
    static const std::string host = plat_host_name();
    return os_temp_name(path, host, static_cast<unsigned long>(getpid()), os_temp_random());
}

/* What stands in the way of replacing `target`, before anything is written:
** a folder in its place (EISDIR), or a file whose owner made it read-only
** (EROFS: by its mode bits, which root's rights would pass over). Sets *st
** to the target's status and *exists to whether it is there. Returns 0 or an
** errno. */
static int check_target(const std::string &target, struct stat *st, bool *exists)
{
    *exists = false;
    if (stat(target.c_str(), st) != 0) return errno == ENOENT ? 0 : errno;
    *exists = true;
    if (S_ISDIR(st->st_mode)) return EISDIR;
    if ((st->st_mode & S_IWUSR) == 0) return EROFS;
    return 0;
}

/* Gives the new file `fd` the mode of the file it replaces, and its owner
** where this process may (root rewriting a learner's file). */
static int take_mode_of(int fd, const struct stat &old)
{
    if (fchmod(fd, old.st_mode & 07777) != 0) return errno;
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) { /* only root may give a file away */
        }
    }
    return 0;
}

/* Writes `data` into a new file `tmp`, flushed to disk, with the mode of
** `old` when it is given. Returns 0 or an errno (the file is then gone). */
static int write_new_file(const std::string &tmp, const char *data, size_t size,
                          const struct stat *old)
{
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int e = old ? take_mode_of(fd, *old) : 0;
    if (e == 0) e = write_all(fd, data, size);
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

/* Writes the temporary file that is to replace `path`, after check_target.
** Sets *tmp to its name. Returns 0 or an errno (nothing is then left). */
static int write_replacement(const std::string &path, const std::string &text, std::string *tmp)
{
    struct stat st;
    bool exists = false;
    int e = check_target(path, &st, &exists);
    if (e != 0) return e;
    *tmp = temp_beside(path);
    return write_new_file(*tmp, text.data(), text.size(), exists ? &st : nullptr);
}

/* Takes (`on`) or lets go the fcntl write lock of `fd` from `start` to the
** end and beyond, without waiting: the record lock a file server keeps
** between its clients. On Linux the open file's own lock (OFD), which, as
** flock, closing another descriptor of the file keeps; elsewhere the
** process's. A file open for reading only takes a read lock, which still
** keeps every writer out. Returns 0, -1 while another holds it, or an errno. */
static int record_lock(int fd, off_t start, bool on)
{
    struct flock fl = {};
    fl.l_type = !on ? F_UNLCK : (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = 0;
#ifdef F_OFD_SETLK
    const int cmd = F_OFD_SETLK;
#else
    const int cmd = F_SETLK;
#endif
    while (fcntl(fd, cmd, &fl) != 0) {
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES ? -1 : errno;
    }
    return 0;
}

/* How long an error that a file server gives for a range another of its
** clients has locked (a write: EINVAL, a read: EIO, through the FUSE
** client) is taken for that lock and tried again, before it counts as the
** error it also is. */
static const int SERVER_LOCK_MS = 60000;

/* Whether `e`, from a read or write of a file a file server may hold locked
** for another client, is taken for that lock (-1) once more, `since` being
** the ticks of the first such error (0 before it). */
static bool server_lock_conflict(int e, std::uint32_t *since)
{
    if (e != EINVAL && e != EIO) return false;
    if (*since == 0) *since = plat_os_ticks_ms() | 1;
    return plat_os_ticks_ms() - *since < static_cast<std::uint32_t>(SERVER_LOCK_MS);
}

/* Renames `tmp` over `path`. A file server refuses a rename for a moment
** while another client holds either file open (EBUSY), and its client may
** have removed the target before it failed: the rename is tried again for
** three seconds; a target found missing after the last try gets the new
** content written in its place, so that the file is never left missing.
** Returns 0 or an errno (`tmp` is then still there). */
static int rename_over(const std::string &tmp, const std::string &path)
{
    int e = 0;
    for (int tries = 0; tries < 60; tries++) {
        if (rename(tmp.c_str(), path.c_str()) == 0) return 0;
        e = errno;
        if (e != EBUSY && e != ETXTBSY && e != EIO) return e;
        os_sleep_ms(50);
    }
    if (access(path.c_str(), F_OK) == 0 || errno != ENOENT) return e;
    std::string data;
    int r = read_whole_file(tmp, data);
    if (r == 0) r = write_new_file(path, data.data(), data.size(), nullptr);
    if (r == 0) unlink(tmp.c_str());
    return r;
}

/* Opens `path` and takes its rewrite lock, the fcntl lock of the whole file,
** waiting at most os_lock_wait_ms(). A writer that held the lock before may
** have renamed a new file into its place: the lock then guards a file that
** is gone, and the new one is locked instead. With `now`, the file is read
** under the lock into it. Returns the descriptor, or -1 with errno set
** (EWOULDBLOCK when another held the lock all that time; ENOENT when there
** is no file). */
static int lock_for_rewrite(const std::string &path, std::string *now)
{
    int fd = -1;
    std::uint32_t conflict = 0;
    const int rc = os_wait_for_lock(path, os_lock_wait_ms(), [&] {
        fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        int e = record_lock(fd, 0, true);
        struct stat held, named;
        if (e == 0 && !(fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
                        held.st_dev == named.st_dev && held.st_ino == named.st_ino))
            e = -1; /* replaced or removed meanwhile: the next open tells which */
        if (e == 0 && now) {
            e = read_all(fd, *now);
            if (server_lock_conflict(e, &conflict)) e = -1;
        }
        if (e != 0) {
            close(fd);
            fd = -1;
        }
        return e;
    });
    if (rc != 0) {
        errno = rc == -1 ? EWOULDBLOCK : rc;
        return -1;
    }
    return fd;
}

/* Puts the finished, flushed file `tmp` in place of `path` under the
** rewrite lock of the file it replaces (when there is one). Returns 0 or an
** errno; `tmp` is gone either way. */
static int put_in_place(const std::string &tmp, const std::string &path)
{
    int fd = lock_for_rewrite(path, nullptr);
    int e = fd < 0 && errno != ENOENT ? errno : 0;
    if (e == 0) e = rename_over(tmp, path);
    if (e != 0) unlink(tmp.c_str());
    if (fd >= 0) close(fd); /* the lock goes with it, after the rename */
    return e;
}

int plat_write_file_atomically(const std::string &path, const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    std::string tmp;
    int e = write_replacement(path, text, &tmp);
    if (e == 0) e = put_in_place(tmp, path);
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    return 0;
}

/* Test hook: with MIPA_PAUSE_REWRITE set, a rewrite of a path that contains
** its text waits, its new content on disk, until the test has removed the
** mark "<path>.paused" (at most 30 seconds). */
static void pause_rewrite(const std::string &path)
{
    static const std::string pause = plat_getenv("MIPA_PAUSE_REWRITE");
    if (pause.empty() || path.find(pause) == std::string::npos) return;
    const std::string mark = path + ".paused";
    int fd = open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    close(fd);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (access(mark.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < until)
        usleep(10000);
}

int plat_replace_if_unchanged(const std::string &path, const std::string &expected,
                              const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    /* Everything that takes time is done before the comparison: an editor
    ** that saves meanwhile is seen by it. */
    std::string tmp;
    int e = write_replacement(path, text, &tmp);
    if (e == ENOENT && !plat_file_exists(path)) return 1; /* removed since it was read */
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    pause_rewrite(path);
    std::string now;
    int fd = lock_for_rewrite(path, &now);
    if (fd < 0) {
        e = errno;
        unlink(tmp.c_str());
        if (e == ENOENT) return 1; /* removed since it was read */
        if (err) *err = e;
        return -1;
    }
    const int rc = now != expected ? 1 : 0;
    /* From the comparison to the rename nothing is written. */
    if (rc == 0) e = rename_over(tmp, path);
    if (e != 0 || rc != 0) unlink(tmp.c_str());
    close(fd); /* the lock goes with it, after the rename */
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    return rc;
}

int plat_wait_for_lock(const std::string &path, int *err)
{
    int fd = lock_for_rewrite(path, nullptr);
    if (fd >= 0) {
        close(fd);
        return 0;
    }
    if (errno == ENOENT) return 0;
    if (errno == EWOULDBLOCK) return 1;
    if (err) *err = errno;
    return -1;
}

/* The age of a file of status `st` in seconds. */
static double age_of(const struct stat &st)
{
    return std::difftime(std::time(nullptr), st.st_mtime);
}

void plat_remove_stale_temps(const std::string &dir)
{
    const std::string host = plat_host_name();
    const unsigned long self = static_cast<unsigned long>(getpid());
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        TempOwner owner;
        if (!os_parse_temp_name(it->path().filename().string(), &owner)) continue;
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        /* EPERM: the process exists under another user */
        const bool gone = owner.pid <= 0x7fffffffUL &&
                          kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
        if (os_temp_is_stale(owner, host, self, gone, age_of(st))) unlink(it->path().c_str());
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
    struct stat st;
    bool exists = false;
    int e = check_target(target, &st, &exists);
    if (e == 0 && exists && chmod(tmp.c_str(), st.st_mode & 07777) != 0) e = errno;
    /* Flushed first, as every rewrite: another computer may read it as soon
    ** as it is in place. */
    if (e == 0) {
        int fd = open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fsync(fd) != 0) e = errno;
        if (fd >= 0) close(fd);
    }
    if (e != 0) {
        if (err) *err = e;
        return -1;
    }
    int fd = lock_for_rewrite(target, nullptr);
    e = fd < 0 && errno != ENOENT ? errno : 0;
    if (e == 0) e = rename_over(tmp, target);
    if (fd >= 0) close(fd);
    if (e == 0) return 0;
    if (e != EXDEV) {
        if (err) *err = e;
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

/* Writes all of `data` to `fd` at `at`; returns 0 or an errno. */
static int pwrite_all(int fd, const std::string &data, off_t at)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n =
            pwrite(fd, data.data() + done, data.size() - done, at + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

/* Whether the file `fd` of `size` bytes ends without a line end; sets *e
** to the errno of a failed read. */
static bool last_line_is_open(int fd, off_t size, int *e)
{
    if (size <= 0) return false;
    char last = '\n';
    ssize_t n;
    do {
        n = pread(fd, &last, 1, size - 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) *e = errno;
    return n == 1 && last != '\n';
}

/* The size of the open file `fd` as its file system has it now: a file
** server's client (FUSE, cifs) may answer fstat from attributes it cached
** before another process of this computer appended. */
static int current_size(int fd, off_t *size)
{
#ifdef STATX_SIZE
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx) == 0) {
        *size = static_cast<off_t>(sx.stx_size);
        return 0;
    }
    if (errno != ENOSYS && errno != EINVAL) return errno;
#endif
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    *size = st.st_size;
    return 0;
}

/* Writes `text` at the end of the open file `fd` of `path`, under the lock
** of that end, taken by waiting as long as it takes; a cut last line is
** ended first. A write that fails takes back what it wrote. Returns 0, -1
** (to try again) or an errno. */
static int append_at_end(int fd, const std::string &text, std::uint32_t *conflict)
{
    off_t locked = 0, end = 0;
    int e = current_size(fd, &locked);
    if (e != 0) return e;
    e = record_lock(fd, locked, true);
    if (e != 0) return e;
    /* The end as the lock holder reads it: another writer may have
    ** appended between the size and the lock. */
    e = current_size(fd, &end);
    if (e == 0 && end < locked) e = -1; /* cut shorter meanwhile: lock the new end */
    /* A last line cut short (a crash, a full disk, an editor) is ended first,
    ** so that the new line starts a line of its own. */
    const bool open_end = e == 0 && last_line_is_open(fd, end, &e);
    const bool writes = e == 0;
    if (writes) e = pwrite_all(fd, open_end ? "\n" + text : text, end);
    if (e == 0 && fsync(fd) != 0) e = errno;
    if (writes && e != 0) {
        /* Take back a partial line, so that the file holds whole lines only:
        ** nobody else writes there while the end is locked. */
        if (ftruncate(fd, end) != 0) { /* nothing more can be done */
        }
    }
    if (e > 0 && server_lock_conflict(e, conflict)) e = -1;
    record_lock(fd, locked, false);
    return e;
}

int plat_append_durably(const std::string &path, const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    /* Opened for reading and writing: the line goes where the lock holder
    ** reads the end, not where an append flag would put it (which a file
    ** server's client may take from a size it has cached). */
    bool created = false;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0) {
        if (err) *err = errno;
        return -1;
    }
    std::uint32_t conflict = 0;
    int e = os_wait_for_lock(path, -1, [&] { return append_at_end(fd, text, &conflict); });
    struct stat st;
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

PlatFault plat_fault_of(int err)
{
    return plat_fault_of_errno(err);
}

PlatFault plat_fault_of_errno(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return PLAT_FAULT_DISK_FULL;
    case EACCES:
    case EPERM:
        return PLAT_FAULT_DENIED;
    case EROFS:
        return PLAT_FAULT_READ_ONLY;
    case EISDIR:
        return PLAT_FAULT_FOLDER;
    case EWOULDBLOCK:
    case EBUSY: /* a file server's refusal while another of its clients holds the file */
        return PLAT_FAULT_BUSY;
    default:
        return PLAT_FAULT_UNKNOWN;
    }
}

bool plat_is_link(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string plat_real_path(const std::string &path)
{
    char *real = realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out(real);
    std::free(real);
    return out;
}

/* ---- Programs ---- */

std::string plat_getenv(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

/* Starts argv; on success *pid is set. `out_fd` and `err_fd`, when not -1,
** become its standard output and standard error. Returns 0, 127 when the
** program does not exist (reported on standard error), or -1 with *err. */
static int spawn(const std::vector<std::string> &argv, bool discard_output, bool detach, pid_t *pid,
                 int *err, int out_fd = -1, int err_fd = -1)
{
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    if (discard_output) posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&fa, out_fd, STDOUT_FILENO);
    if (err_fd >= 0) posix_spawn_file_actions_adddup2(&fa, err_fd, STDERR_FILENO);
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

/* A log of child programs' messages, opened for appending (not inherited
** until it is given to a child); one grown beyond LOG_LIMIT starts anew, so
** that a browser's chatter over many runs stays bounded. -1 when it cannot
** be opened. */
static constexpr off_t LOG_LIMIT = 1 << 20;

static int open_log(const std::string &path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > LOG_LIMIT && ftruncate(fd, 0) != 0) {
        /* kept as it is: appending still works */
    }
    return fd;
}

/* The exit status of a child as plat_run_program returns it. */
static int exit_status(int status)
{
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

/* Writes `text` to the log and keeps the last 4 KiB of it in log.written. */
static void log_text(int fd, PlatErrorLog &log, const std::string &text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; /* a full disk loses the messages, not the run */
        done += static_cast<size_t>(n);
    }
    log.written += text;
    if (log.written.size() > 4096) log.written.erase(0, log.written.size() - 4096);
}

/* Sends the complete parts of `pending`: whole lines to the log, `shown` to
** this process's standard error wherever it stands. A part line stays
** pending; at the end (`all`) it goes to the log too. */
static void relay_pending(int fd, PlatErrorLog &log, std::string &pending, bool all)
{
    for (;;) {
        const size_t at = log.shown.empty() ? std::string::npos : pending.find(log.shown);
        const size_t nl = pending.find('\n');
        if (at != std::string::npos && (nl == std::string::npos || at < nl)) {
            log_text(fd, log, pending.substr(0, at));
            std::fputs(log.shown.c_str(), stderr);
            std::fflush(stderr);
            pending.erase(0, at + log.shown.size());
        } else if (nl != std::string::npos) {
            log_text(fd, log, pending.substr(0, nl + 1));
            pending.erase(0, nl + 1);
        } else {
            break;
        }
    }
    if (all && !pending.empty()) log_text(fd, log, pending);
    if (all) pending.clear();
}

/* Reads what the pipe `from` holds into `pending`: 1 when something was read,
** 0 at its end, -1 when nothing is there now. */
static int read_some(int from, std::string &pending)
{
    char buf[4096];
    const ssize_t n = read(from, buf, sizeof buf);
    if (n > 0) pending.append(buf, static_cast<size_t>(n));
    if (n == 0) return 0;
    return n > 0 ? 1 : errno == EINTR ? 1 : errno == EAGAIN ? -1 : 0;
}

/* Waits for the child `pid` while its standard error, the pipe `from`, goes
** to the log. The pipe can outlive the child (a window program it started
** holds it), so the child's end is watched apart from the pipe's. Returns 0
** with *status, or an errno. */
static int wait_logging(pid_t pid, int from, int fd, PlatErrorLog &log, int *status)
{
    std::string pending;
    bool reading = true;
    for (;;) {
        if (reading) {
            struct pollfd p = {from, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && read_some(from, pending) == 0) reading = false;
            relay_pending(fd, log, pending, false);
        }
        const pid_t w = waitpid(pid, status, reading ? WNOHANG : 0);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) return errno;
    }
    fcntl(from, F_SETFL, O_NONBLOCK); /* what it wrote before it ended */
    while (reading && read_some(from, pending) == 1) {
    }
    relay_pending(fd, log, pending, true);
    return 0;
}

/* How long the opener is watched between two looks at it. */
static constexpr int OPENER_LOOK_MS = 50;

/* Watches a started opener for PLAT_OPENER_WATCH_MS: 2 with its status in
** *err when it failed within that time, else 0. */
static int watch_opener(pid_t pid, int *err)
{
    for (int waited = 0; waited < PLAT_OPENER_WATCH_MS; waited += OPENER_LOOK_MS) {
        int status = 0;
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            if (exit_status(status) == 0) return 0;
            if (err) *err = exit_status(status);
            return 2;
        }
        if (w < 0 && errno != EINTR) return 0;
        poll(nullptr, 0, OPENER_LOOK_MS);
    }
    return 0;
}

int plat_open_document(const std::string &path, int *err, const std::string &log)
{
    std::string opener = plat_getenv("MIPA_OPENER");
    if (opener.empty()) opener = "xdg-open";
    const int log_fd = log.empty() ? -1 : open_log(log);
    pid_t pid;
    int rc = spawn({opener, path}, false, true, &pid, err, log_fd, log_fd);
    if (log_fd >= 0) close(log_fd);
    if (rc == 127) return 1;
    if (rc != 0 || log.empty()) return rc;
    return watch_opener(pid, err);
}

int plat_run_program(const std::vector<std::string> &argv, bool discard_output, int *err,
                     PlatErrorLog *log)
{
    if (argv.empty() || argv[0].empty()) {
        if (err) *err = EINVAL;
        return -1;
    }
    int log_fd = log ? open_log(log->path) : -1;
    int pipe_fds[2] = {-1, -1};
    if (log_fd >= 0 && pipe2(pipe_fds, O_CLOEXEC) != 0) {
        close(log_fd);
        log_fd = -1;
    }
    if (log) {
        log->taken = log_fd >= 0;
        log->written.clear();
    }
    pid_t pid;
    int rc = spawn(argv, discard_output, false, &pid, err, -1, pipe_fds[1]);
    if (pipe_fds[1] >= 0) close(pipe_fds[1]);
    int status = 0;
    if (rc == 0 && log_fd >= 0) {
        const int e = wait_logging(pid, pipe_fds[0], log_fd, *log, &status);
        if (e != 0) {
            if (err) *err = e;
            rc = -1;
        }
    } else if (rc == 0) {
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                if (err) *err = errno;
                rc = -1;
                break;
            }
        }
    }
    if (log_fd >= 0) {
        close(pipe_fds[0]);
        close(log_fd);
    }
    return rc == 0 ? exit_status(status) : rc;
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

void os_sleep_ms(int ms)
{
    struct timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    nanosleep(&ts, nullptr); /* a caught signal ends it early (EINTR) */
}

int plat_screen_begin(int *, int *)
{
    return -1; /* every terminal takes control sequences; a pipe or file keeps them as bytes */
}

void plat_screen_show(const std::vector<std::string> &, int, int) {}

void plat_screen_end() {}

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
