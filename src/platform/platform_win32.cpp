/*
** Windows implementation of the operating-system layer. Every name and text
** is in the ANSI code page (932), as the program prints it; files and folders
** are reached through the wide-character functions, which pass 260 characters
** where the system allows long paths. Programs get quoted argument vectors;
** no command interpreter is used.
*/
#include "platform/platform_win32.h"
#include "platform/os_clock.h"
#include "platform/os_console.h"
#include "platform/os_files.h"
#include "platform/os_input.h"
#include "platform/platform.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

/* ---- Console ---- */

static bool std_handle_is_console(DWORD which)
{
    HANDLE h = GetStdHandle(which);
    DWORD mode;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

/* What the run changed on the learner's console: each code page, when it was
** changed, and the output mode (0: none of them). */
static UINT g_learner_out_cp = 0;
static UINT g_learner_in_cp = 0;
static DWORD g_learner_out_mode = 0;

static void restore_console()
{
    if (g_learner_out_cp) SetConsoleOutputCP(g_learner_out_cp);
    if (g_learner_in_cp) SetConsoleCP(g_learner_in_cp);
    if (g_learner_out_mode) SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), g_learner_out_mode);
    g_learner_out_cp = g_learner_in_cp = 0;
    g_learner_out_mode = 0;
}

/* Ctrl-C, Ctrl-Break, a closed window, logoff or shutdown: the learner's code
** pages come back, and the next handler (in the end the system's) ends the
** process. */
static BOOL WINAPI console_event(DWORD)
{
    restore_console();
    return FALSE;
}

/* Standard output on a console goes through a pipe to a thread of its own,
** which writes it to the console in pieces that end at a character
** boundary: the C library writes its buffer whenever it is full, wherever
** that cuts a two-byte character (a long review passes its 32 KB), and the
** console would show each half of a cut character as garbage. */
struct ConsoleWriter {
    HANDLE console = nullptr; /* the console's output */
    HANDLE pipe = nullptr;    /* the end the thread reads, overlapped */
    HANDLE thread = nullptr;
    HANDLE data = nullptr;    /* the pending read's event */
    HANDLE drain = nullptr;   /* asked for: everything written so far to the console */
    HANDLE drained = nullptr; /* done */
    int fd = -1;              /* the descriptor of the pipe's write end */
};
static ConsoleWriter g_writer;

/* Writes the whole characters of `pending` to the console (`all`: every
** byte) and keeps the rest. */
static void write_to_console(std::string &pending, bool all)
{
    size_t n = all ? pending.size() : sjis_whole_prefix(pending.data(), pending.size());
    size_t done = 0;
    while (done < n) {
        DWORD wrote = 0;
        if (!WriteFile(g_writer.console, pending.data() + done, static_cast<DWORD>(n - done),
                       &wrote, nullptr) ||
            wrote == 0)
            break; /* a console that takes nothing: the text is lost, as a direct write's */
        done += wrote;
    }
    pending.erase(0, n);
}

/* Waits for the read `ov` started before and adds what it read to
** `pending`. Returns false when the pipe's write end was closed. */
static bool finish_read(OVERLAPPED *ov, char *buf, std::string &pending)
{
    DWORD n = 0;
    if (GetOverlappedResult(g_writer.pipe, ov, &n, TRUE)) {
        pending.append(buf, n);
        return true;
    }
    return GetLastError() == ERROR_OPERATION_ABORTED; /* cancelled by a drain */
}

static DWORD WINAPI console_writer(LPVOID)
{
    static char buf[32768];
    std::string pending;
    for (;;) {
        OVERLAPPED ov;
        std::memset(&ov, 0, sizeof ov);
        ov.hEvent = g_writer.data;
        if (!ReadFile(g_writer.pipe, buf, sizeof buf, nullptr, &ov) &&
            GetLastError() != ERROR_IO_PENDING)
            break; /* the end: the write end was closed */
        HANDLE waits[2] = {g_writer.data, g_writer.drain};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
            if (!finish_read(&ov, buf, pending)) break;
            write_to_console(pending, false);
            continue;
        }
        /* Asked to drain: what the last flush wrote is in the read's buffer
        ** or still in the pipe, and nothing more comes meanwhile. */
        CancelIo(g_writer.pipe);
        bool open = finish_read(&ov, buf, pending);
        DWORD avail = 0;
        while (open && PeekNamedPipe(g_writer.pipe, nullptr, 0, nullptr, &avail, nullptr) &&
               avail > 0) {
            std::memset(&ov, 0, sizeof ov);
            ov.hEvent = g_writer.data;
            DWORD want = avail < sizeof buf ? avail : static_cast<DWORD>(sizeof buf);
            if (!ReadFile(g_writer.pipe, buf, want, nullptr, &ov) &&
                GetLastError() != ERROR_IO_PENDING)
                break;
            open = finish_read(&ov, buf, pending);
        }
        write_to_console(pending, true);
        SetEvent(g_writer.drained);
        if (!open) break;
    }
    write_to_console(pending, true);
    return 0;
}

/* Puts the pipe and its thread between the stream stdout and the console:
** the stream writes to the pipe's descriptor, while descriptor 1 and the
** process's standard output handle stay the console (programs started, the
** title and the console's mode want it). When any part cannot be made, the
** stream writes to the console itself. */
static void start_console_writer()
{
    char name[64];
    wsprintfA(name, "\\\\.\\pipe\\mipa-console-%lu-%lu",
              static_cast<unsigned long>(GetCurrentProcessId()),
              static_cast<unsigned long>(GetTickCount()));
    ConsoleWriter &w = g_writer;
    w.console = GetStdHandle(STD_OUTPUT_HANDLE);
    w.pipe = CreateNamedPipeA(
        name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536,
        0, nullptr);
    if (w.pipe == INVALID_HANDLE_VALUE) {
        w.pipe = nullptr;
        return;
    }
    HANDLE write_end = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    w.data = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    w.drain = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    w.drained = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    w.fd = write_end == INVALID_HANDLE_VALUE
               ? -1
               : _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_BINARY);
    if (w.fd >= 0 && w.data && w.drain && w.drained)
        w.thread = CreateThread(nullptr, 0, console_writer, nullptr, 0, nullptr);
    if (w.thread) {
        stdout->_file = w.fd; /* msvcrt's stream: its buffer is written to this descriptor */
        return;
    }
    if (w.fd >= 0)
        _close(w.fd);
    else if (write_end != INVALID_HANDLE_VALUE)
        CloseHandle(write_end);
    for (HANDLE h : {w.pipe, w.data, w.drain, w.drained})
        if (h) CloseHandle(h);
    w = ConsoleWriter();
}

void os_console_drain()
{
    if (!g_writer.thread) return;
    SetEvent(g_writer.drain);
    HANDLE ends[2] = {g_writer.drained, g_writer.thread}; /* a thread that failed drains nothing */
    WaitForMultipleObjects(2, ends, FALSE, INFINITE);
}

/* The stream writes to the console again; the thread writes the rest and ends. */
static void stop_console_writer()
{
    ConsoleWriter &w = g_writer;
    if (!w.thread) return;
    std::fflush(stdout);
    stdout->_file = 1;
    _close(w.fd); /* the pipe's write end: the thread's read ends */
    WaitForSingleObject(w.thread, 2000);
    CloseHandle(w.thread);
    w.thread = nullptr;
}

void os_console_begin()
{
    const bool out = std_handle_is_console(STD_OUTPUT_HANDLE);
    const bool err = std_handle_is_console(STD_ERROR_HANDLE);
    if (!out && !err && !std_handle_is_console(STD_INPUT_HANDLE)) return;
    SetConsoleCtrlHandler(console_event, TRUE);
    std::atexit(restore_console);
    const UINT out_cp = GetConsoleOutputCP(), in_cp = GetConsoleCP();
    if (out_cp != 932 && SetConsoleOutputCP(932)) g_learner_out_cp = out_cp;
    if (in_cp != 932 && SetConsoleCP(932)) g_learner_in_cp = in_cp;
    /* Text mode writes a long text in pieces of about 1 KB, which may cut a
    ** two-byte character in two; in binary mode each flush is one write, and
    ** the console itself starts a new line at a line feed, unless it was told
    ** not to (then it is told so again for the run). Longer texts go through
    ** the console writer. */
    if (out) start_console_writer();
    if (out) _setmode(_fileno(stdout), _O_BINARY);
    if (err) _setmode(_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    if (out && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
        (mode & DISABLE_NEWLINE_AUTO_RETURN) &&
        SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), mode & ~DISABLE_NEWLINE_AUTO_RETURN))
        g_learner_out_mode = mode;
}

void os_console_end()
{
    stop_console_writer();
    restore_console();
}

/* The screen buffer of plat_screen_begin while it is the active one. */
static HANDLE g_screen = nullptr;

int plat_screen_begin(int *cols, int *rows)
{
    if (g_screen || !std_handle_is_console(STD_OUTPUT_HANDLE)) return -1;
    plat_flush_output(); /* what was printed before stays on the console's own screen */
    HANDLE screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return -1;
    CONSOLE_CURSOR_INFO cursor = {1, FALSE};
    SetConsoleCursorInfo(screen, &cursor);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!SetConsoleActiveScreenBuffer(screen) || !GetConsoleScreenBufferInfo(screen, &info)) {
        CloseHandle(screen);
        return -1;
    }
    g_screen = screen;
    *cols = info.srWindow.Right - info.srWindow.Left + 1;
    *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return 0;
}

void plat_screen_show(const std::vector<std::string> &rows, int top, int left)
{
    if (!g_screen) return;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_screen, &info)) return;
    DWORD written = 0;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    FillConsoleOutputCharacterA(g_screen, ' ', cells, COORD{0, 0}, &written);
    for (size_t k = 0; k < rows.size(); k++) {
        const COORD at = {static_cast<SHORT>(left + info.srWindow.Left),
                          static_cast<SHORT>(top + static_cast<int>(k) + info.srWindow.Top)};
        WriteConsoleOutputCharacterA(g_screen, rows[k].data(), static_cast<DWORD>(rows[k].size()),
                                     at, &written);
    }
}

void plat_screen_end()
{
    if (!g_screen) return;
    SetConsoleActiveScreenBuffer(GetStdHandle(STD_OUTPUT_HANDLE));
    CloseHandle(g_screen);
    g_screen = nullptr;
}

void os_discard_typeahead()
{
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
}

/* ---- Console input ---- */

/* Ends a console line being typed: an Enter key put into the console's
** input, which completes the read waiting for it. An input handle that may
** only be read cannot take it: the console's input is then opened anew for
** writing. */
static void press_enter(HANDLE in)
{
    INPUT_RECORD keys[2];
    std::memset(keys, 0, sizeof keys);
    for (int k = 0; k < 2; k++) {
        keys[k].EventType = KEY_EVENT;
        keys[k].Event.KeyEvent.bKeyDown = k == 0;
        keys[k].Event.KeyEvent.wRepeatCount = 1;
        keys[k].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        keys[k].Event.KeyEvent.wVirtualScanCode =
            static_cast<WORD>(MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC));
        keys[k].Event.KeyEvent.uChar.AsciiChar = '\r';
    }
    DWORD written = 0;
    if (WriteConsoleInputA(in, keys, 2, &written)) return;
    HANDLE rw = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (rw == INVALID_HANDLE_VALUE) return;
    WriteConsoleInputA(rw, keys, 2, &written);
    CloseHandle(rw);
}

static bool read_ended_by_interrupt();

/* How long a console read is given to end after its Enter was put in. */
static const DWORD READER_END_MS = 1000;

/* The deadline of a console read, watched by a thread of its own while the
** read waits in the caller's thread (the console edits and echoes a line
** only while a read waits for it): at the deadline the watcher ends the
** read with an Enter put into the input, or, where that cannot be put
** there, cancels it. */
struct DeadlineWatch {
    std::uint32_t deadline = 0;
    HANDLE reader = nullptr; /* the thread that reads */
    HANDLE done = nullptr;   /* set when the read has returned */
    volatile LONG time_up = 0;
};

static DWORD WINAPI watch_deadline(LPVOID arg)
{
    DeadlineWatch *w = static_cast<DeadlineWatch *>(arg);
    for (;;) {
        const std::int32_t ms = os_wait_slice(w->deadline);
        if (ms <= 0) break;
        if (WaitForSingleObject(w->done, static_cast<DWORD>(ms)) == WAIT_OBJECT_0) return 0;
    }
    InterlockedExchange(&w->time_up, 1);
    press_enter(GetStdHandle(STD_INPUT_HANDLE));
    if (WaitForSingleObject(w->done, READER_END_MS) != WAIT_OBJECT_0)
        CancelSynchronousIo(w->reader);
    return 0;
}

/* Appends the console's characters in code page 932. One it cannot hold
** becomes "?", one for each half of a character beyond U+FFFF (as the
** console's own conversion gives it), and is noted in `lost`. */
static void append_console_text(OsInput &in, const WCHAR *text, DWORD n)
{
    for (DWORD i = 0; i < n; i++) {
        const WCHAR c = text[i];
        char mb[4];
        BOOL defaulted = FALSE;
        const int k = c >= 0xD800 && c <= 0xDFFF
                          ? 0
                          : WideCharToMultiByte(932, 0, &c, 1, mb, sizeof mb, nullptr, &defaulted);
        if (k <= 0 || defaulted) {
            in.lost.push_back(in.bytes.size());
            in.bytes += '?';
            continue;
        }
        in.bytes.append(mb, static_cast<size_t>(k));
    }
}

/* A console read that gave nothing was ended by a Ctrl-C that no handler of
** the program took: Windows ends the process a moment later, and where that
** does not come (wine on a terminal gives the key to the read but not to the
** handlers), the console's input has ended for good, so that the run ends
** rather than waits. */
static bool g_console_ended = false;

/* One line of the console (or what fits of it), in its own characters. */
static OsFill read_console(OsInput &in, bool timed, std::uint32_t deadline)
{
    if (g_console_ended) return OS_FILL_END;
    if (timed && os_wait_slice(deadline) <= 0) return OS_FILL_TIME_UP;
    DeadlineWatch w;
    w.deadline = deadline;
    HANDLE watcher = nullptr;
    if (timed && DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                                 &w.reader, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        w.done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (w.done) watcher = CreateThread(nullptr, 0, watch_deadline, &w, 0, nullptr);
    }
    /* without a watcher the read has no deadline */
    static WCHAR text[4096];
    DWORD n = 0;
    const BOOL read = ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), text,
                                   sizeof text / sizeof text[0], &n, nullptr);
    if (watcher) {
        SetEvent(w.done);
        WaitForSingleObject(watcher, INFINITE);
        CloseHandle(watcher);
    }
    for (HANDLE h : {w.done, w.reader})
        if (h) CloseHandle(h);
    if (InterlockedCompareExchange(&w.time_up, 0, 0)) return OS_FILL_TIME_UP;
    if (!read || n == 0) {
        if (read_ended_by_interrupt()) return OS_FILL_INTERRUPTED;
        g_console_ended = true;
        return OS_FILL_END;
    }
    if (text[0] == 0x1A) return OS_FILL_END; /* Ctrl-Z at the start of a line */
    append_console_text(in, text, n);
    return OS_FILL_READ;
}

/* A Ctrl-Z read from a pipe or file: the end of the input, as the C
** library's text mode reads it. */
static bool g_pipe_ended = false;

/* Bytes of a pipe or file, kept as they are. A pipe is waited for in short
** sleeps (anonymous pipes cannot be waited on) while there is a deadline;
** without one the read itself waits. */
static OsFill read_pipe_or_file(OsInput &in, bool timed, std::uint32_t deadline)
{
    if (g_pipe_ended) return OS_FILL_END;
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    DWORD avail = 0;
    const bool pipe = GetFileType(h) == FILE_TYPE_PIPE;
    while (timed && pipe && PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr) && avail == 0) {
        if (plat_interrupted()) return OS_FILL_INTERRUPTED;
        const std::int32_t ms = os_wait_slice(deadline);
        if (ms <= 0) return OS_FILL_TIME_UP;
        Sleep(static_cast<DWORD>(ms < 10 ? ms : 10));
    }
    /* a peek that failed: the pipe was closed, and the read tells the end */
    static char buf[4096];
    DWORD want = sizeof buf;
    if (avail > 0 && avail < want) want = avail;
    DWORD n = 0;
    if (!ReadFile(h, buf, want, &n, nullptr) || n == 0)
        return read_ended_by_interrupt() ? OS_FILL_INTERRUPTED : OS_FILL_END;
    const char *end = static_cast<const char *>(std::memchr(buf, 0x1A, n));
    if (end) {
        g_pipe_ended = true;
        n = static_cast<DWORD>(end - buf);
        if (n == 0) return OS_FILL_END;
    }
    in.bytes.append(buf, n);
    return OS_FILL_READ;
}

OsFill os_input_fill(OsInput &in, bool timed, std::uint32_t deadline)
{
    if (plat_interrupted()) return OS_FILL_INTERRUPTED;
    if (std_handle_is_console(STD_INPUT_HANDLE)) return read_console(in, timed, deadline);
    return read_pipe_or_file(in, timed, deadline);
}

bool plat_stdin_is_terminal()
{
    return std_handle_is_console(STD_INPUT_HANDLE);
}

bool plat_stdout_is_terminal()
{
    return std_handle_is_console(STD_OUTPUT_HANDLE);
}

bool plat_terminal_size(int *cols, int *rows)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return false;
    int c = info.srWindow.Right - info.srWindow.Left + 1;
    int r = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (c <= 0 || r <= 0) return false;
    *cols = c;
    *rows = r;
    return true;
}

bool plat_display_available()
{
    return true; /* a Windows session always has its desktop */
}

/* ---- Files and folders ---- */

/* A path of the program's code page as the wide-character functions take it:
** only they pass 260 characters where the system allows long paths. */
static std::wstring wide(const std::string &path)
{
    int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &w[0], n);
    w.resize(static_cast<size_t>(n - 1));
    return w;
}

/* A wide name or path in the program's code page; "" when a character of it
** has no place there (no ANSI function could reach it either). */
static std::string ansi_text(const WCHAR *w)
{
    BOOL lost = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, &lost);
    if (n <= 1 || lost) return std::string();
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w, -1, &s[0], n, nullptr, nullptr);
    s.resize(static_cast<size_t>(n - 1));
    return s;
}

std::string plat_text_to_utf8(const std::string &s)
{
    if (s.empty()) return s;
    const int size = static_cast<int>(s.size());
    const int n = MultiByteToWideChar(932, 0, s.data(), size, nullptr, 0);
    if (n <= 0) return std::string();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(932, 0, s.data(), size, &w[0], n);
    const int m = WideCharToMultiByte(CP_UTF8, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
    if (m <= 0) return std::string();
    std::string u(static_cast<size_t>(m), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), n, &u[0], m, nullptr, nullptr);
    return u;
}

/* Whether the byte starts a two-byte character of the ANSI code page. */
static bool is_lead_byte(unsigned char ch)
{
    return IsDBCSLeadByte(ch) != 0;
}

static bool not_found(DWORD e)
{
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

bool plat_file_exists(const std::string &path)
{
    DWORD a = GetFileAttributesW(wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool plat_dir_exists(const std::string &path)
{
    DWORD a = GetFileAttributesW(wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

long long plat_file_size(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &d) ||
        (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return static_cast<long long>((static_cast<unsigned long long>(d.nFileSizeHigh) << 32) |
                                  d.nFileSizeLow);
}

int plat_make_dir(const std::string &path)
{
    if (CreateDirectoryW(wide(path).c_str(), nullptr)) return 0;
    DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS && plat_dir_exists(path)) return 0;
    return static_cast<int>(e);
}

int plat_change_dir(const std::string &path)
{
    return SetCurrentDirectoryW(wide(path).c_str()) ? 0 : -1;
}

std::string plat_current_dir()
{
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return std::string();
    std::wstring dir(n, L'\0');
    n = GetCurrentDirectoryW(n, &dir[0]);
    if (n == 0 || n >= dir.size()) return std::string();
    return ansi_text(dir.c_str());
}

void plat_remove_file(const std::string &path)
{
    DeleteFileW(wide(path).c_str());
}

void plat_make_executable(const std::string &)
{
    /* Windows runs programs by their extension. */
}

/* `text` with every line end written as CR LF, as text-mode files are. */
static std::string crlf_text(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

static DWORD write_all(HANDLE h, const char *data, size_t size)
{
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD done = 0;
        if (!WriteFile(h, data, chunk, &done, nullptr)) return GetLastError();
        if (done == 0) return ERROR_WRITE_FAULT;
        data += done;
        size -= done;
    }
    return 0;
}

/* Reads a whole file; returns 0 or a system error code. */
static DWORD read_whole_file(const std::string &path, std::string &out)
{
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    out.clear();
    char buf[65536];
    DWORD e = 0;
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
            e = GetLastError();
            break;
        }
        if (n == 0) break;
        out.append(buf, n);
    }
    CloseHandle(h);
    return e;
}

/* The attributes a rewritten file keeps from the file it replaces. */
static const DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

/* What stands in the way of replacing `target`, before anything is written:
** the read-only attribute (ERROR_FILE_READ_ONLY: by the attribute, which an
** administrator's rights would pass over). Sets *kept to the attributes the
** new file takes over. Returns 0 or a system error code. */
static DWORD check_target(const std::string &target, DWORD *kept)
{
    *kept = FILE_ATTRIBUTE_NORMAL;
    DWORD a = GetFileAttributesW(wide(target).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        DWORD e = GetLastError();
        return not_found(e) ? 0 : e;
    }
    if (a & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED; /* as a move over it says */
    if (a & FILE_ATTRIBUTE_READONLY) return ERROR_FILE_READ_ONLY;
    if (a & KEPT_ATTRIBUTES) *kept = a & KEPT_ATTRIBUTES;
    return 0;
}

/* Writes `data` into the new file `path` with the attributes `attributes`,
** flushed to disk; on failure the file is removed. Returns 0 or a system
** error code. */
static DWORD write_new_file(const std::string &path, const std::string &data,
                            DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE h =
        CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD e = write_all(h, data.data(), data.size());
    if (e == 0 && !FlushFileBuffers(h)) e = GetLastError();
    if (!CloseHandle(h) && e == 0) e = GetLastError();
    if (e != 0) DeleteFileW(wide(path).c_str());
    return e;
}

/* Writes `data` over the file `path` in place, as a copy command does (made
** anew when it is missing); used when another program holds the file open,
** or a file server's client removed it in a rename that then failed. */
static DWORD overwrite_in_place(const std::string &path, const std::string &data)
{
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD e = write_all(h, data.data(), data.size());
    if (e == 0 && !SetEndOfFile(h)) e = GetLastError();
    if (e == 0 && !FlushFileBuffers(h)) e = GetLastError();
    if (!CloseHandle(h) && e == 0) e = GetLastError();
    return e;
}

std::string plat_host_name()
{
    WCHAR name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD n = MAX_COMPUTERNAME_LENGTH + 1;
    std::string raw;
    if (GetComputerNameW(name, &n))
        for (DWORD i = 0; i < n; i++) raw += name[i] < 0x80 ? static_cast<char>(name[i]) : '_';
    return os_name_host(raw);
}

/* A new temporary name beside `path`, of this host and process. */
static std::string temp_beside(const std::string &path)
{
    static const std::string host = plat_host_name();
    return os_temp_name(path, host, GetCurrentProcessId(), os_temp_random());
}

std::string plat_temp_path(const std::string &path)
{
    return temp_beside(path);
}

/* Test hook: with MIPA_FAIL_WRITE set, every write of this layer to a path
** that contains its text fails as on a full disk, before anything is written. */
static bool write_is_refused(const std::string &path, int *err)
{
    static const std::string fail = plat_getenv("MIPA_FAIL_WRITE");
    if (fail.empty() || path.find(fail) == std::string::npos) return false;
    if (err) *err = ERROR_DISK_FULL;
    return true;
}

/* Whether `e` says that another program or computer holds the file open or
** locked for a moment. */
static bool is_busy(DWORD e)
{
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
}

/* Renames `tmp` over `target`. A target that another program or computer
** holds open (a virus scanner, an editor, a file server's other client)
** refuses the rename for a moment: try again for three seconds, then write
** the content in place, also where the failed rename removed the target
** (wine on a share does), so that the file is never left missing. Returns 0
** or a system error code. */
static DWORD move_over(const std::string &tmp, const std::string &target)
{
    for (int attempt = 0; attempt < 60; attempt++) {
        if (MoveFileExW(wide(tmp).c_str(), wide(target).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH | MOVEFILE_COPY_ALLOWED))
            return 0;
        DWORD e = GetLastError();
        if (e != ERROR_ACCESS_DENIED && !is_busy(e)) return e;
        Sleep(50);
    }
    std::string data;
    DWORD e = read_whole_file(tmp, data);
    if (e == 0) e = overwrite_in_place(target, data);
    if (e == 0) DeleteFileW(wide(tmp).c_str());
    return e;
}

/* Writes the temporary file that is to replace `path`, after check_target.
** Sets *tmp to its name. Returns 0 or a system error code (nothing is then
** left). */
static DWORD write_replacement(const std::string &path, const std::string &data, std::string *tmp)
{
    DWORD kept = FILE_ATTRIBUTE_NORMAL;
    DWORD e = check_target(path, &kept);
    if (e != 0) return e;
    *tmp = temp_beside(path);
    return write_new_file(*tmp, data, kept);
}

static HANDLE lock_for_rewrite(const std::string &path, DWORD *e, std::string *now = nullptr);

/* Puts the finished, flushed file `tmp` in place of `path` under the
** rewrite lock of `path`. Returns 0 or a system error code; `tmp` is gone
** either way. */
static DWORD put_in_place(const std::string &tmp, const std::string &path)
{
    DWORD e = 0;
    HANDLE lock = lock_for_rewrite(path, &e);
    if (lock != INVALID_HANDLE_VALUE) {
        e = move_over(tmp, path);
        CloseHandle(lock);
    }
    if (e != 0) DeleteFileW(wide(tmp).c_str());
    return e;
}

/* Puts `data` in place of `path` through a temporary file beside it. */
static DWORD write_file_atomically(const std::string &path, const std::string &data)
{
    std::string tmp;
    DWORD e = write_replacement(path, data, &tmp);
    if (e != 0) return e;
    return put_in_place(tmp, path);
}

int plat_write_file_atomically(const std::string &path, const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    DWORD e = write_file_atomically(path, crlf_text(text));
    if (e != 0) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    return 0;
}

/* `data` as a text-mode stream reads it: CR LF as LF. */
static std::string lf_text(const std::string &data)
{
    std::string out;
    out.reserve(data.size());
    for (size_t i = 0; i < data.size(); i++)
        if (!(data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')) out += data[i];
    return out;
}

/* Takes the rewrite lock of `path`: the file "<path>.lock", opened by one
** process at a time (a sharing mode that a file server keeps between its
** clients) and deleted by the system when it is closed, also when its
** process is killed. Another rewrite holds it for a moment only; a busy lock
** is tried again for os_lock_wait_ms(). With `now`, the file is read under
** the lock into it (a range another computer has locked refuses the read
** for as long). Returns the handle, or INVALID_HANDLE_VALUE with *e set
** (ERROR_LOCK_VIOLATION when it stayed busy). */
static HANDLE lock_for_rewrite(const std::string &path, DWORD *e, std::string *now)
{
    const std::string lock = path + ".lock";
    HANDLE h = INVALID_HANDLE_VALUE;
    const int rc = os_wait_for_lock(path, os_lock_wait_ms(), [&] {
        h = CreateFileW(
            wide(lock).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        /* held, or being deleted by the writer that just let it go */
        if (h == INVALID_HANDLE_VALUE) {
            DWORD le = GetLastError();
            return le == ERROR_SHARING_VIOLATION || le == ERROR_ACCESS_DENIED
                       ? -1
                       : static_cast<int>(le);
        }
        DWORD re = now ? read_whole_file(path, *now) : 0;
        if (re == 0) return 0;
        CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        return is_busy(re) ? -1 : static_cast<int>(re);
    });
    if (rc != 0) *e = rc == -1 ? ERROR_LOCK_VIOLATION : static_cast<DWORD>(rc);
    return h;
}

/* Test hook: with MIPA_PAUSE_REWRITE set, a rewrite of a path that contains
** its text waits, its new content on disk, until the test has removed the
** mark "<path>.paused" (at most 30 seconds). */
static void pause_rewrite(const std::string &path)
{
    static const std::string pause = plat_getenv("MIPA_PAUSE_REWRITE");
    if (pause.empty() || path.find(pause) == std::string::npos) return;
    const std::string mark = path + ".paused";
    if (write_new_file(mark, "") != 0) return;
    for (int waited = 0; waited < 3000 && plat_file_exists(mark); waited++) Sleep(10);
}

int plat_replace_if_unchanged(const std::string &path, const std::string &expected,
                              const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    /* Everything that takes time is done before the comparison: an editor
    ** that saves meanwhile is seen by it. */
    std::string tmp;
    DWORD e = write_replacement(path, crlf_text(text), &tmp);
    if (e != 0) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    pause_rewrite(path);
    std::string now;
    HANDLE lock = lock_for_rewrite(path, &e, &now);
    int rc = 0;
    if (lock == INVALID_HANDLE_VALUE && not_found(e)) {
        DeleteFileW(wide(tmp).c_str());
        return 1; /* removed since it was read */
    }
    if (lock == INVALID_HANDLE_VALUE) {
        DeleteFileW(wide(tmp).c_str());
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    e = 0;
    if (lf_text(now) != expected) rc = 1;
    /* From the comparison to the move nothing is written. */
    if (e == 0 && rc == 0) e = move_over(tmp, path);
    if (e != 0 || rc != 0) DeleteFileW(wide(tmp).c_str());
    CloseHandle(lock);
    if (e != 0) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    return rc;
}

/* Whether process `pid` has ended (a process of another user counts as running). */
static bool process_is_gone(DWORD pid)
{
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool gone = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    CloseHandle(h);
    return gone;
}

/* The age in seconds of a file last written at `written`. */
static double age_of(const FILETIME &written)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER a, b;
    a.LowPart = now.dwLowDateTime;
    a.HighPart = now.dwHighDateTime;
    b.LowPart = written.dwLowDateTime;
    b.HighPart = written.dwHighDateTime;
    if (a.QuadPart < b.QuadPart) return 0.0;
    return static_cast<double>(a.QuadPart - b.QuadPart) / 1e7; /* 100 ns units */
}

void plat_remove_stale_temps(const std::string &dir)
{
    const std::string host = plat_host_name();
    const unsigned long self = GetCurrentProcessId();
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*.tmp.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        TempOwner owner;
        if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!os_parse_temp_name(fd.cFileName, &owner)) continue;
        const bool gone =
            owner.pid <= 0xffffffffUL && process_is_gone(static_cast<DWORD>(owner.pid));
        if (os_temp_is_stale(owner, host, self, gone, age_of(fd.ftLastWriteTime)))
            DeleteFileA((dir + "\\" + fd.cFileName).c_str());
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

int plat_copy_file(const std::string &src, const std::string &dst, int *err)
{
    if (write_is_refused(dst, err)) return -1;
    std::string data;
    DWORD e = read_whole_file(src, data);
    if (not_found(e)) return 0; /* nothing to copy, as a copy command would */
    if (e == 0) e = write_file_atomically(dst, data);
    if (e != 0) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    return 0;
}

int plat_replace_file(const std::string &tmp, const std::string &target, int *err)
{
    if (write_is_refused(target, err)) return -1;
    DWORD kept = FILE_ATTRIBUTE_NORMAL;
    DWORD e = check_target(target, &kept);
    if (e == 0 && kept != FILE_ATTRIBUTE_NORMAL && !SetFileAttributesW(wide(tmp).c_str(), kept))
        e = GetLastError();
    /* Flushed first, as every rewrite: another computer may read it as soon
    ** as it is in place. */
    if (e == 0) {
        HANDLE h = CreateFileW(wide(tmp).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) e = GetLastError();
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    if (e == 0) e = put_in_place(tmp, target);
    if (e != 0) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    return 0;
}

/* Removes `path` and, for a folder, everything below it; a link to a folder
** (a junction or symbolic link) is removed itself, not what it points to.
** Goes on after a failure, as rmdir /s/q does. Returns the first error. */
static DWORD remove_tree(const std::string &path)
{
    DWORD a = GetFileAttributesW(wide(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        DWORD e = GetLastError();
        return not_found(e) ? 0 : e;
    }
    if (a & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(wide(path).c_str(), a & ~FILE_ATTRIBUTE_READONLY);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY))
        return DeleteFileW(wide(path).c_str()) ? 0 : GetLastError();

    DWORD first = 0;
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(wide(path + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (std::wcscmp(fd.cFileName, L".") == 0 || std::wcscmp(fd.cFileName, L"..") == 0)
                    continue;
                const std::string name = ansi_text(fd.cFileName);
                DWORD e = name.empty() ? ERROR_INVALID_NAME : remove_tree(path + "\\" + name);
                if (e != 0 && first == 0) first = e;
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
    }
    if (!RemoveDirectoryW(wide(path).c_str()) && first == 0) first = GetLastError();
    return first;
}

int plat_remove_tree(const std::string &path, int *err)
{
    DWORD e = remove_tree(path);
    if (e != 0) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    return 0;
}

static bool ends_with_nocase(const std::string &s, const std::string &suffix)
{
    if (s.size() < suffix.size()) return false;
    return _strnicmp(s.c_str() + s.size() - suffix.size(), suffix.c_str(), suffix.size()) == 0;
}

/* The full path of `path`, or "" (GetLastError tells why). */
static std::string full_path(const std::string &path)
{
    const std::wstring w = wide(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetFullPathNameW(w.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (n == 0) return std::string();
        if (n < full.size()) {
            full.resize(n);
            return ansi_text(full.c_str());
        }
        full.resize(n); /* the size it needs, with its terminating zero */
    }
}

static void list_below(const std::string &dir, const std::string &suffix,
                       std::vector<std::string> &paths)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(wide(dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (std::wcscmp(fd.cFileName, L".") == 0 || std::wcscmp(fd.cFileName, L"..") == 0) continue;
        const std::string name = ansi_text(fd.cFileName);
        if (name.empty()) continue; /* no name in the program's code page */
        const std::string p = dir + "\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) list_below(p, suffix, paths);
        } else if (ends_with_nocase(name, suffix)) {
            paths.push_back(p);
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

int plat_list_files(const std::string &dir, const std::string &suffix,
                    std::vector<std::string> &paths, int *err)
{
    paths.clear();
    std::string base = full_path(dir);
    if (base.empty() || !plat_dir_exists(base)) {
        if (err) *err = static_cast<int>(base.empty() ? GetLastError() : ERROR_PATH_NOT_FOUND);
        return -1;
    }
    if (base.size() > 3 && base.back() == '\\') base.pop_back();
    list_below(base, suffix, paths);
    std::sort(paths.begin(), paths.end());
    return 0;
}

/* Holes of sparse files read as the NULs they hold. */
long long plat_skip_hole(std::FILE *)
{
    return 0;
}

/* How the file `h` of `size` bytes ends: 0 with a line end (or empty), 1
** with a line cut short, 2 with a line cut between its carriage return and
** line feed. Sets *e to the error of a failed read. */
static int last_line_is_open(HANDLE h, ULONGLONG size, DWORD *e)
{
    if (size == 0) return 0;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(size - 1);
    at.OffsetHigh = static_cast<DWORD>((size - 1) >> 32);
    char last = '\n';
    DWORD got = 0;
    if (!ReadFile(h, &last, 1, &got, &at)) *e = GetLastError();
    if (got != 1 || last == '\n') return 0;
    return last == '\r' ? 2 : 1;
}

/* Takes (`on`) or lets go the lock of the file `h` from `start` on, without
** waiting. Returns 0, -1 while another holds it, or a system error code. */
static int end_lock(HANDLE h, ULONGLONG start, bool on)
{
    OVERLAPPED ov = {};
    ov.Offset = static_cast<DWORD>(start);
    ov.OffsetHigh = static_cast<DWORD>(start >> 32);
    const ULONGLONG length = 0x7fffffffffffffffULL - start;
    const DWORD low = static_cast<DWORD>(length), high = static_cast<DWORD>(length >> 32);
    BOOL ok =
        on ? LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, low, high, &ov)
           : UnlockFileEx(h, 0, low, high, &ov);
    if (ok) return 0;
    DWORD e = GetLastError();
    return is_busy(e) ? -1 : static_cast<int>(e);
}

/* Writes `data` (CR LF line ends) at the end of the open file `h`, under
** the lock of that end; a cut last line is ended first. A write that fails
** takes back what it wrote. Returns 0, -1 (to try again) or a system error
** code. */
static int append_at_end(HANDLE h, const std::string &data)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) return static_cast<int>(GetLastError());
    const ULONGLONG locked = static_cast<ULONGLONG>(size.QuadPart);
    int rc = end_lock(h, locked, true);
    if (rc != 0) return rc;
    /* The end as the lock holder reads it: another writer may have
    ** appended between the size and the lock. */
    DWORD e = 0;
    if (!GetFileSizeEx(h, &size)) e = GetLastError();
    const ULONGLONG end = static_cast<ULONGLONG>(size.QuadPart);
    if (e == 0 && end < locked) rc = -1; /* cut shorter meanwhile: lock the new end */
    /* A last line cut short (a crash, a full disk, an editor) is ended
    ** first, so that the new line starts a line of its own. */
    const int open_end = e == 0 && rc == 0 ? last_line_is_open(h, end, &e) : 0;
    const bool writes = e == 0 && rc == 0;
    if (writes) {
        const std::string line = (open_end == 2 ? "\n" : open_end == 1 ? "\r\n" : "") + data;
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(end);
        at.OffsetHigh = static_cast<DWORD>(end >> 32);
        DWORD done = 0;
        if (!WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &done, &at))
            e = GetLastError();
        else if (done != line.size())
            e = ERROR_DISK_FULL;
        if (e == 0 && !FlushFileBuffers(h)) e = GetLastError();
    }
    if (writes && e != 0) {
        /* Take back a partial line so that the file holds whole lines only:
        ** nobody else writes there while the end is locked. */
        if (SetFilePointerEx(h, size, nullptr, FILE_BEGIN)) SetEndOfFile(h);
    }
    end_lock(h, locked, false);
    if (e != 0) return is_busy(e) ? -1 : static_cast<int>(e);
    return rc;
}

int plat_append_durably(const std::string &path, const std::string &text, int *err)
{
    if (write_is_refused(path, err)) return -1;
    /* Opened for reading and writing: the line goes where the lock holder
    ** reads the end (FILE_APPEND_DATA alone does not append atomically
    ** under wine, nor from a size a file server's client has cached). */
    const std::string data = crlf_text(text);
    HANDLE h = INVALID_HANDLE_VALUE;
    int rc = os_wait_for_lock(path, -1, [&] {
        if (h == INVALID_HANDLE_VALUE) {
            h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                DWORD e = GetLastError();
                return e == ERROR_SHARING_VIOLATION ? -1 : static_cast<int>(e);
            }
        }
        return append_at_end(h, data);
    });
    if (h != INVALID_HANDLE_VALUE && !CloseHandle(h) && rc == 0)
        rc = static_cast<int>(GetLastError());
    if (rc != 0) {
        if (err) *err = rc;
        return -1;
    }
    return 0;
}

int plat_wait_for_lock(const std::string &path, int *err)
{
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (not_found(e)) return 0;
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    int rc = os_wait_for_lock(path, os_lock_wait_ms(), [&] {
        int r = end_lock(h, 0, true);
        if (r == 0) end_lock(h, 0, false);
        return r;
    });
    CloseHandle(h);
    if (rc == -1) return 1;
    if (rc != 0) {
        if (err) *err = rc;
        return -1;
    }
    return 0;
}

/* CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices, also with an extension. */
static bool is_device_name(const std::string &name)
{
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char &ch : stem) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

bool plat_name_is_portable(const std::string &name)
{
    if (name.empty() || is_device_name(name)) return false;
    for (size_t i = 0; i < name.size(); i++) {
        unsigned char ch = static_cast<unsigned char>(name[i]);
        if (is_lead_byte(ch)) {
            if (i + 1 >= name.size()) return false; /* a character cut in half */
            i++;                                    /* the second byte may be any */
            continue;
        }
        if (ch < 0x20 || std::strchr("<>:\"/\\|?*", ch)) return false;
    }
    return name.back() != '.' && name.back() != ' ';
}

PlatFault plat_fault_of(int err)
{
    switch (static_cast<DWORD>(err)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return PLAT_FAULT_DISK_FULL;
    case ERROR_ACCESS_DENIED:
        return PLAT_FAULT_DENIED;
    case ERROR_FILE_READ_ONLY:
    case ERROR_WRITE_PROTECT:
        return PLAT_FAULT_READ_ONLY;
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_VIOLATION:
        return PLAT_FAULT_BUSY;
    default:
        return PLAT_FAULT_UNKNOWN;
    }
}

PlatFault plat_fault_of_errno(int e)
{
    switch (e) {
    case ENOSPC:
        return PLAT_FAULT_DISK_FULL;
    case EACCES:
    case EPERM:
        return PLAT_FAULT_DENIED;
    case EROFS:
        return PLAT_FAULT_READ_ONLY;
    case EISDIR:
        return PLAT_FAULT_FOLDER;
    default:
        return PLAT_FAULT_UNKNOWN;
    }
}

bool plat_is_link(const std::string &path)
{
    DWORD a = GetFileAttributesW(wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string plat_real_path(const std::string &path)
{
    HANDLE h =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::wstring buf(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, &buf[0], static_cast<DWORD>(buf.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= buf.size()) return std::string();
    buf.resize(n);
    if (buf.compare(0, 4, L"\\\\?\\") == 0) buf.erase(0, 4); /* "\\?\C:\..." */
    return ansi_text(buf.c_str());
}

/* ---- Programs ---- */

std::string plat_getenv(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

/* One argument quoted for the C runtime's command-line parser: in quotes
** when it holds a blank or a quote or is empty; a quote, and backslashes
** before a quote or the closing quote, escaped with backslashes. The second
** byte of a two-byte character is never a backslash. */
static std::string quote_arg(const std::string &arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string q = "\"";
    size_t backslashes = 0;
    for (size_t i = 0; i < arg.size(); i++) {
        unsigned char ch = static_cast<unsigned char>(arg[i]);
        if (is_lead_byte(ch) && i + 1 < arg.size()) {
            q += arg[i];
            q += arg[++i];
            backslashes = 0;
        } else if (ch == '\\') {
            q += '\\';
            backslashes++;
        } else if (ch == '"') {
            q.append(backslashes + 1, '\\');
            q += '"';
            backslashes = 0;
        } else {
            q += static_cast<char>(ch);
            backslashes = 0;
        }
    }
    q.append(backslashes, '\\');
    return q + "\"";
}

static std::string command_line(const std::vector<std::string> &argv)
{
    std::string cmd;
    for (const std::string &a : argv) {
        if (!cmd.empty()) cmd += ' ';
        cmd += quote_arg(a);
    }
    return cmd;
}

/* An inheritable copy of a standard handle, or nullptr when there is none. */
static HANDLE inheritable(HANDLE h)
{
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE d = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &d, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return d;
}

static bool program_missing(DWORD e)
{
    return not_found(e) || e == ERROR_BAD_EXE_FORMAT || e == ERROR_INVALID_NAME ||
           e == ERROR_DIRECTORY || e == ERROR_ACCESS_DENIED;
}

/* Whether the working folder is too long to be a started program's: a
** program that is not long-path aware gets MAX_PATH characters for it,
** a backslash and the terminating NUL included, and cannot start beyond. */
static bool work_dir_too_long()
{
    const DWORD n = GetCurrentDirectoryW(0, nullptr); /* the length with its NUL */
    return n + 1 > MAX_PATH;
}

/* The report of a program that does not exist, in the command
** interpreter's words. */
static void report_missing_program(const std::string &name)
{
    plat_flush_output();
    std::fprintf(stderr,
                 "'%s' は、内部コマンドまたは外部コマンド、\n"
                 "操作可能なプログラムまたはバッチ ファイルとして認識されていません。\n",
                 name.c_str());
    std::fflush(stderr);
}

/* Starts argv. With `std_handles` the child gets this process's standard
** handles (standard output the null device when `discard_output`); without,
** it inherits nothing. Returns 0 with *proc set, 127 when the program does
** not exist (not reported here), or -1 with *err. */
static int start_program(const std::vector<std::string> &argv, bool std_handles,
                         bool discard_output, HANDLE *proc, int *err)
{
    std::string cmd = command_line(argv);
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    HANDLE handles[3] = {nullptr, nullptr, nullptr};
    if (std_handles) {
        handles[0] = inheritable(GetStdHandle(STD_INPUT_HANDLE));
        if (discard_output) {
            SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
            handles[1] = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handles[1] == INVALID_HANDLE_VALUE) handles[1] = nullptr;
        } else {
            handles[1] = inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
        }
        handles[2] = inheritable(GetStdHandle(STD_ERROR_HANDLE));
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = handles[0];
        si.hStdOutput = handles[1];
        si.hStdError = handles[2];
    }
    PROCESS_INFORMATION pi;
    std::memset(&pi, 0, sizeof pi);
    plat_flush_output();
    BOOL ok = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, std_handles ? TRUE : FALSE, 0,
                             nullptr, nullptr, &si, &pi);
    DWORD e = ok ? 0 : GetLastError();
    for (HANDLE h : handles)
        if (h) CloseHandle(h);
    if (!ok) {
        if (program_missing(e)) return 127;
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    CloseHandle(pi.hThread);
    *proc = pi.hProcess;
    return 0;
}

static bool is_vbs(const std::string &path)
{
    return ends_with_nocase(path, ".vbs");
}

/* The system folder, or "" when it cannot be read. */
static std::string system_dir()
{
    UINT n = GetSystemDirectoryA(nullptr, 0);
    if (n == 0) return std::string();
    std::string dir(n, '\0');
    n = GetSystemDirectoryA(&dir[0], n);
    if (n == 0 || n >= dir.size()) return std::string();
    dir.resize(n);
    return dir;
}

/* The Windows Script Host of the system folder, not one found elsewhere. */
static std::string script_host()
{
    const std::string dir = system_dir();
    return dir.empty() ? std::string("wscript.exe") : dir + "\\wscript.exe";
}

static void init_com()
{
    static bool done = false;
    if (!done) CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    done = true;
}

/* Starts a program that goes on by itself: 0, 1 (missing, reported) or -1. */
static int start_detached(const std::vector<std::string> &argv, int *err)
{
    HANDLE proc = nullptr;
    int rc = start_program(argv, false, false, &proc, err);
    if (rc == 0) CloseHandle(proc);
    if (rc == 127) report_missing_program(argv[0]);
    return rc == 127 ? 1 : rc;
}

/* A log is not taken here: the shell and the Script Host show their faults
** in windows of their own, not on the console. */
int plat_open_document(const std::string &path, int *err, const std::string &)
{
    std::string opener = plat_getenv("MIPA_OPENER");
    if (!opener.empty()) return start_detached({opener, path}, err);
    /* Scripts run in the Script Host even where .vbs files open in an editor. */
    if (is_vbs(path)) return start_detached({script_host(), path}, err);

    init_com();
    plat_flush_output();
    SHELLEXECUTEINFOA sei;
    std::memset(&sei, 0, sizeof sei);
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_NOASYNC;
    sei.lpVerb = "open";
    sei.lpFile = path.c_str();
    sei.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExA(&sei)) return 0;
    DWORD e = GetLastError();
    if (e == ERROR_NOT_ENOUGH_MEMORY || e == ERROR_OUTOFMEMORY) {
        if (err) *err = static_cast<int>(e);
        return -1;
    }
    char msg[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e, 0, msg,
                   sizeof msg, nullptr);
    plat_flush_output();
    std::fprintf(stderr, "\"%s\"を開けません: %s", path.c_str(), msg);
    std::fflush(stderr);
    return 1;
}

/* Whether `host` can run a .vbs file: it exists, and so does the VBScript
** engine beside it (Windows 11 makes VBScript a feature that can be removed). */
static bool script_host_usable(const std::string &host)
{
    const size_t slash = host.find_last_of("\\/");
    const std::string dir = slash == std::string::npos ? std::string(".") : host.substr(0, slash);
    return plat_file_exists(host) && plat_file_exists(dir + "\\vbscript.dll");
}

int win_open_script(const std::string &script, const std::string &page, int *err)
{
    const std::string host_hook = plat_getenv("MIPA_SCRIPT_HOST");
    if (host_hook.empty() && !plat_getenv("MIPA_OPENER").empty())
        return plat_open_document(script, err);
    const std::string host = host_hook.empty() ? script_host() : host_hook;
    if (script_host_usable(host)) {
        HANDLE proc = nullptr;
        int e = 0;
        if (start_program({host, script}, false, false, &proc, &e) == 0) {
            CloseHandle(proc);
            return 0;
        }
    }
    return plat_open_document(page, err);
}

std::string win_find_program(const std::string &name)
{
    DWORD n = SearchPathA(nullptr, name.c_str(), ".exe", 0, nullptr, nullptr);
    if (n == 0) return std::string();
    std::string path(n, '\0');
    n = SearchPathA(nullptr, name.c_str(), ".exe", n, &path[0], nullptr);
    if (n == 0 || n >= path.size()) return std::string();
    path.resize(n);
    return path;
}

/* The standard error stays the console's also with a log (log->taken false). */
int plat_run_program(const std::vector<std::string> &argv, bool discard_output, int *err,
                     PlatErrorLog *log)
{
    if (log) {
        log->taken = false;
        log->written.clear();
    }
    if (argv.empty() || argv[0].empty()) {
        if (err) *err = ERROR_INVALID_PARAMETER;
        return -1;
    }
    HANDLE proc = nullptr;
    int rc = start_program(argv, true, discard_output, &proc, err);
    if (rc == 127 && work_dir_too_long()) return 126;
    if (rc == 127) report_missing_program(argv[0]);
    if (rc != 0) return rc;
    WaitForSingleObject(proc, INFINITE);
    DWORD status = 0;
    if (!GetExitCodeProcess(proc, &status)) status = 1;
    CloseHandle(proc);
    return static_cast<int>(status);
}

int plat_run_in_foreground(const std::vector<std::string> &argv, int *err)
{
    /* The console is the child's as in plat_run_program, where a missing
    ** program ends as 127 after its report. */
    int rc = plat_run_program(argv, false, err);
    if (rc == 127) {
        if (err) *err = ERROR_FILE_NOT_FOUND;
        return -1;
    }
    return rc;
}

/* ---- Clocks ---- */

void os_sleep_ms(int ms)
{
    Sleep(static_cast<DWORD>(ms));
}

std::uint32_t plat_os_ticks_ms()
{
    return static_cast<std::uint32_t>(GetTickCount());
}

std::tm plat_local_time(std::time_t t)
{
    std::tm out{};
    localtime_s(&out, &t);
    return out;
}

/* ---- Special folders ---- */

/* A known folder of the user, of any length; "" when it has no ANSI name. */
static std::string special_folder(REFKNOWNFOLDERID id)
{
    PWSTR w = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &w)) && w) path = ansi_text(w);
    CoTaskMemFree(w);
    return path;
}

/* The user's application-data folder itself: the plotting program reads its
** settings file wgnuplot.ini there. */
std::string plat_app_data_dir()
{
    std::string dir = special_folder(FOLDERID_RoamingAppData);
    return plat_dir_exists(dir) ? dir : std::string();
}

std::string plat_desktop_dir()
{
    std::string dir = special_folder(FOLDERID_Desktop);
    return plat_dir_exists(dir) ? dir : std::string();
}

std::string plat_program_path(const char *argv0)
{
    /* The name is cut when it does not fit: grow until it does. */
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        std::wstring path(size, L'\0');
        DWORD n = GetModuleFileNameW(nullptr, &path[0], size);
        if (n == 0) break;
        if (n < size) {
            path.resize(n);
            const std::string ansi = ansi_text(path.c_str());
            if (!ansi.empty()) return ansi;
            break;
        }
    }
    return argv0 ? std::string(argv0) : std::string();
}

int plat_enter_program_dir()
{
    /* wide characters: the folder's name need not fit code page 932 */
    WCHAR path[32768];
    DWORD n = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (n == 0 || n >= sizeof path / sizeof path[0]) return -1;
    while (n > 0 && path[n - 1] != L'\\' && path[n - 1] != L'/') n--;
    if (n == 0) return -1;
    path[n] = L'\0'; /* the separator stays: "C:\" is a folder, "C:" is not */
    return SetCurrentDirectoryW(path) ? 0 : -1;
}

/* ---- Interrupts ---- */

static volatile LONG g_interrupted = 0;
static volatile LONG g_catching = 0;
static volatile LONG g_keyboard = 0;      /* the interrupt was Ctrl-C or Ctrl-Break */
static HANDLE g_interrupt_done = nullptr; /* set when the handler has done its work */

/* Ends a console read in progress as if Enter were pressed; the reader then
** sees the interrupt. */
static void press_enter_for_reader()
{
    if (std_handle_is_console(STD_INPUT_HANDLE)) press_enter(GetStdHandle(STD_INPUT_HANDLE));
}

/* Runs on a thread of its own. Ctrl-C and Ctrl-Break are handled here: the
** console read returns and the run ends itself. A closed window, a log-off or
** a shutdown go on to the default handler, which ends the process. */
static BOOL WINAPI note_console_event(DWORD event)
{
    const bool keyboard = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    InterlockedExchange(&g_keyboard, keyboard ? 1 : 0);
    InterlockedExchange(&g_interrupted, 1);
    if (keyboard) press_enter_for_reader();
    SetEvent(g_interrupt_done);
    return keyboard ? TRUE : FALSE;
}

void plat_catch_interrupts(bool on)
{
    if (!g_interrupt_done) g_interrupt_done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (on) {
        InterlockedExchange(&g_interrupted, 0);
        InterlockedExchange(&g_keyboard, 0);
        ResetEvent(g_interrupt_done);
    }
    InterlockedExchange(&g_catching, on ? 1 : 0);
    SetConsoleCtrlHandler(note_console_event, on ? TRUE : FALSE);
}

bool plat_interrupted()
{
    return InterlockedCompareExchange(&g_interrupted, 0, 0) != 0;
}

/* After a read of standard input met its end: whether an interrupt ended
** it. A Ctrl-C ends a console read at once, and its handler is started on a
** thread of its own only then: a moment for it, and once it has noted the
** interrupt, until it has put its Enter into the console's input, so that
** the next flush of the input drops it. A console read ends with nothing
** only by a Ctrl-C or Ctrl-Break: where no handler has come in that moment
** (wine, which delivers them by a signal, at times loses it after such a
** read), the read itself notes the interrupt. */
static bool read_ended_by_interrupt()
{
    if (!InterlockedCompareExchange(&g_catching, 0, 0) || !g_interrupt_done ||
        !std_handle_is_console(STD_INPUT_HANDLE))
        return plat_interrupted();
    if (WaitForSingleObject(g_interrupt_done, 500) != WAIT_OBJECT_0 && plat_interrupted())
        WaitForSingleObject(g_interrupt_done, 1500); /* noted, its Enter not yet put in */
    if (!plat_interrupted()) {
        InterlockedExchange(&g_keyboard, 1);
        InterlockedExchange(&g_interrupted, 1);
    }
    return true;
}

bool plat_interrupt_wants_wait()
{
    return plat_interrupted() && InterlockedCompareExchange(&g_keyboard, 0, 0) != 0;
}

/* ---- Console title (Windows only) ---- */

bool win_console_title(std::string *title)
{
    char buf[1024];
    SetLastError(0);
    DWORD n = GetConsoleTitleA(buf, sizeof buf);
    if (n == 0 && GetLastError() != 0) return false;
    title->assign(buf, std::min<DWORD>(n, sizeof buf - 1));
    return true;
}

void win_set_console_title(const std::string &title)
{
    SetConsoleTitleA(title.c_str());
}

void *win_find_console_window()
{
    char unique[64];
    wsprintfA(unique, "%d/%d", static_cast<int>(GetTickCount()),
              static_cast<int>(GetCurrentProcessId()));
    SetConsoleTitleA(unique);
    Sleep(40);
    return FindWindowA(nullptr, unique);
}

/* ---- Shell link (Windows only) ---- */

static IShellLinkA *shell_link(WinShellLink *l)
{
    return static_cast<IShellLinkA *>(l->link);
}

static IPersistFile *persist_file(WinShellLink *l)
{
    return static_cast<IPersistFile *>(l->file);
}

/* The link path as UTF-16; false when it cannot be converted. */
static bool wide_path(const std::string &path, std::wstring *out)
{
    int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    out->assign(static_cast<size_t>(n), L'\0');
    return MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &(*out)[0], n) > 0;
}

int win_link_create(WinShellLink *l)
{
    init_com();
    IShellLinkA *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void **>(&link))) ||
        !link)
        return -1;
    IPersistFile *file = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))) || !file) {
        link->Release();
        return -1;
    }
    l->link = link;
    l->file = file;
    return 0;
}

int win_link_load(WinShellLink *l, const std::string &path)
{
    std::wstring w;
    if (!persist_file(l) || !wide_path(path, &w)) return -1;
    return SUCCEEDED(persist_file(l)->Load(w.c_str(), STGM_READ)) ? 0 : -1;
}

void win_link_set_target(WinShellLink *l, const std::string &program, const std::string &work_dir)
{
    if (!shell_link(l)) return;
    shell_link(l)->SetPath(program.c_str());
    shell_link(l)->SetWorkingDirectory(work_dir.c_str());
}

void win_link_set_hotkey(WinShellLink *l, int value)
{
    if (shell_link(l)) shell_link(l)->SetHotkey(static_cast<WORD>(value));
}

int win_link_save(WinShellLink *l, const std::string &path)
{
    std::wstring w;
    if (!persist_file(l) || !wide_path(path, &w)) return -1;
    return SUCCEEDED(persist_file(l)->Save(w.c_str(), TRUE)) ? 0 : -1;
}

void win_link_release(WinShellLink *l)
{
    if (persist_file(l)) persist_file(l)->Release();
    if (shell_link(l)) shell_link(l)->Release();
    l->file = nullptr;
    l->link = nullptr;
}
