// Runs of the installed Windows program under wine for the whole-run tests.
#include "harness_win.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>


// Converts in two calls: the first, without a buffer, only returns the length, the second fills
// the string. The explicit size means no terminator is counted and NUL bytes inside the text
// survive. An empty string returns early because the API treats a length of zero as an error.
static std::wstring widen(const std::string &s, UINT cp)
{
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

// The reverse of widen, with the same two calls. A character the code page cannot express is
// replaced without any report, so text bound for code page 932 should hold only characters that
// exist there.
static std::string narrow(const std::wstring &w, UINT cp)
{
    if (w.empty()) return std::string();
    int n = WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

// Paths and arguments stay UTF-8 in std::string and are widened only at the call of a wide API, so
// Japanese names do not depend on the process's ANSI code page.
static std::wstring W(const std::string &utf8)
{
    return widen(utf8, CP_UTF8);
}

// Goes through UTF-16, since the Windows conversion calls only translate between a code page and
// wide characters.
std::string to_sjis(const std::string &utf8)
{
    return narrow(widen(utf8, CP_UTF8), 932);
}

std::string from_sjis(const std::string &sjis)
{
    return narrow(widen(sjis, 932), CP_UTF8);
}

// Drops a CR only directly before an LF; a lone CR stays visible to the tests. "a\r\nb\rc" becomes
// "a\nb\rc".
std::string lf_lines(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Puts a CR before every LF without looking at what precedes it, so the text must come with bare
// LF: "\r\n" would turn into "\r\r\n".
static std::string crlf_lines(const std::string &text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

// Returns the bytes unconverted. A file that cannot be opened gives the same empty string as an
// empty file; Install::exists tells the two apart.
std::string slurp(const std::string &path)
{
    // Sharing for writing lets the file be read while a program that is still running holds it
    // open for output.
    HANDLE h = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

static void make_dirs(const std::string &path)
{
    // The search starts at index 3 to step over the drive root: for "C:\a\b" it creates "C:\a"
    // here and the whole path after the loop. Folders that exist already just make the call fail,
    // which is ignored.
    for (size_t p = path.find('\\', 3); p != std::string::npos; p = path.find('\\', p + 1))
        CreateDirectoryW(W(path.substr(0, p)).c_str(), nullptr);
    CreateDirectoryW(W(path).c_str(), nullptr);
}

// Makes missing parent folders first and replaces an existing file. The path must use backslashes,
// because the parent is cut off at the last one.
void spit(const std::string &path, const std::string &bytes)
{
    make_dirs(path.substr(0, path.rfind('\\')));
    HANDLE h = CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // Throws so that a test stops here and does not go on with a missing input file.
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

// Merges into an existing folder: files of the same name are overwritten, files only in `to` stay.
// The unzip test relies on both. A missing `from` leaves just an empty `to`.
void copy_tree(const std::string &from, const std::string &to)
{
    make_dirs(to);
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(W(from + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = narrow(fd.cFileName, CP_UTF8);
        // These entries stand for the folder itself and its parent; following them would recurse
        // without end.
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copy_tree(from + "\\" + name, to + "\\" + name);
        else
            CopyFileW(W(from + "\\" + name).c_str(), W(to + "\\" + name).c_str(), FALSE);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

// Works from the inside out, since RemoveDirectoryW only takes an empty folder. A missing path is
// no error.
static void remove_tree(const std::string &path)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(W(path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = narrow(fd.cFileName, CP_UTF8);
            if (name == "." || name == "..") continue;
            std::string p = path + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(p);
            else
                DeleteFileW(W(p).c_str());
        } while (FindNextFileW(h, &fd));
        // The search handle has to be closed before the folder is removed, as an open one keeps
        // the folder in use.
        FindClose(h);
    }
    RemoveDirectoryW(W(path).c_str());
}

static std::string special_folder(int csidl)
{
    WCHAR path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path))) return std::string();
    return narrow(path, CP_UTF8);
}

std::string desktop_dir()
{
    return special_folder(CSIDL_DESKTOPDIRECTORY);
}

std::string app_data_dir()
{
    return special_folder(CSIDL_APPDATA);
}

// Wine maps drive Z: to the Unix root, so "/build/x.exe" becomes "Z:\build\x.exe". A relative path
// only has its slashes turned.
std::string build_path(const char *unix_path)
{
    std::string p = unix_path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p[0] == '\\' ? "Z:" + p : p;
}

// One argument quoted for the C runtime's parser.
static std::wstring quote(const std::wstring &arg)
{
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring q = L"\"";
    size_t backslashes = 0;
    for (wchar_t ch : arg) {
        if (ch == L'\\') {
            backslashes++;
        } else if (ch == L'"') {
            // The backslashes before the quote are already copied once; adding as many again plus
            // one yields literal backslashes and an escaped quote. One backslash and a quote
            // become three backslashes and a quote.
            q.append(backslashes + 1, L'\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        q += ch;
    }
    q.append(backslashes, L'\\');
    return q + L"\"";
}

// The environment of this process with `env` laid over it, as a block.
static std::wstring environment_block(const std::map<std::string, std::string> &env)
{
    // Variable names ignore case on Windows, so the upper-case key makes an override of "PATH"
    // replace an inherited "Path". The map also keeps the block sorted by name.
    std::map<std::wstring, std::wstring> vars; // upper-case name -> "Name=value"
    WCHAR *block = GetEnvironmentStringsW();
    for (WCHAR *p = block; *p; p += wcslen(p) + 1) {
        std::wstring entry = p;
        // The search starts at 1 because Windows keeps per-drive folders in entries such as
        // "=C:=C:\dir", whose name itself begins with "=".
        size_t eq = entry.find(L'=', 1);
        if (eq == std::wstring::npos) continue;
        std::wstring key = entry.substr(0, eq);
        CharUpperW(&key[0]);
        vars[key] = entry;
    }
    FreeEnvironmentStringsW(block);
    for (const auto &kv : env) {
        std::wstring key = W(kv.first);
        CharUpperW(&key[0]);
        // An empty value removes the variable instead of setting it to nothing; the gnuplot tests
        // hide the install folders this way.
        if (kv.second.empty())
            vars.erase(key);
        else
            vars[key] = W(kv.first) + L"=" + W(kv.second);
    }
    std::wstring out;
    for (const auto &kv : vars) out += kv.second + L'\0';
    // Each entry carries its own NUL; this additional one marks the end of the block.
    return out + L'\0';
}

static HANDLE open_inheritable(const std::string &path, bool write)
{
    // The handle must be inheritable for the started program to use it as a standard stream.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(W(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `program` with stdin from `in_path` (or, with `piped`, from a pipe
// holding that file's bytes, left open for `open_ms`), waiting at most 60 seconds.
static RunResult run_with_input(const std::string &program, const std::vector<std::string> &args,
                                const std::string &cwd, const std::string &in_path,
                                const std::map<std::string, std::string> &env, bool piped = false,
                                DWORD open_ms = 0)
{
    const std::string out_path = in_path + ".out", err_path = in_path + ".err";
    std::wstring cmd = quote(W(program));
    for (const std::string &a : args) cmd += L" " + quote(W(a));
    std::wstring block = environment_block(env);

    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    HANDLE pipe_in = nullptr;
    if (piped) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        // The input is written before the program starts, when nobody reads yet, so it should fit
        // in this buffer size.
        if (!CreatePipe(&si.hStdInput, &pipe_in, &sa, 65536))
            throw std::runtime_error("cannot create a pipe");
        // The program must not inherit the write end: holding it open itself, it would never see
        // the end of input.
        SetHandleInformation(pipe_in, HANDLE_FLAG_INHERIT, 0);
        const std::string bytes = slurp(in_path);
        DWORD written = 0;
        WriteFile(pipe_in, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    } else {
        si.hStdInput = open_inheritable(in_path, false);
    }
    si.hStdOutput = open_inheritable(out_path, true);
    si.hStdError = open_inheritable(err_path, true);
    PROCESS_INFORMATION pi = {};
    /* wine's process creation now and then fails at once on a loaded
    ** machine (seen under parallel builds); a start is tried three times */
    BOOL ok = FALSE;
    DWORD start_error = 0;
    for (int attempt = 0; attempt < 3 && !ok; attempt++) {
        if (attempt > 0) Sleep(500);
        // CreateProcessW may change the command line in place, hence the writable buffer. The flag
        // is needed because the environment block is in wide characters.
        ok = CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                            &block[0], W(cwd).c_str(), &si, &pi);
        // Saved at once, since later API calls such as CloseHandle can overwrite the last error.
        if (!ok) start_error = GetLastError();
    }
    CloseHandle(si.hStdInput);
    CloseHandle(si.hStdOutput);
    CloseHandle(si.hStdError);
    RunResult r;
    if (!ok)
        throw std::runtime_error("cannot start " + program + " (error " +
                                 std::to_string(start_error) + ")");
    // Waits up to open_ms with the pipe open. If the program ends sooner, the write end is closed
    // further down.
    if (pipe_in && WaitForSingleObject(pi.hProcess, open_ms) != WAIT_OBJECT_0) {
        CloseHandle(pipe_in); /* the end of input */
        pipe_in = nullptr;
    }
    // The 60 seconds start after the pipe phase, so a piped run may take open_ms longer. On a
    // timeout the status is -1, not the 255 given to TerminateProcess.
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 255);
        WaitForSingleObject(pi.hProcess, 5000);
        r.status = -1;
    } else {
        DWORD status = 0;
        GetExitCodeProcess(pi.hProcess, &status);
        r.status = static_cast<int>(status);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (pipe_in) CloseHandle(pipe_in);
    r.raw = slurp(out_path);
    r.out = lf_lines(from_sjis(r.raw));
    r.err = lf_lines(from_sjis(slurp(err_path)));
    return r;
}

RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const std::string &cwd, const std::map<std::string, std::string> &env)
{
    WCHAR tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // The name is the same for every call in this process, so calls must not overlap. The results
    // are read into `r` before the files are deleted.
    const std::string in_path =
        narrow(tmp, CP_UTF8) + "mipa-wine-" + std::to_string(GetCurrentProcessId()) + ".in";
    spit(in_path, "");
    RunResult r = run_with_input(program, args, cwd, in_path, env);
    DeleteFileW(W(in_path).c_str());
    DeleteFileW(W(in_path + ".out").c_str());
    DeleteFileW(W(in_path + ".err").c_str());
    return r;
}

Install::Install()
{
    static int count = 0;
    WCHAR tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // Wine reuses process ids at once, and a program the last test started
    // may still hold its folder: the counter of the performance clock keeps
    // this folder apart from that one.
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    base = narrow(tmp, CP_UTF8) + "mipa-wine-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(now.QuadPart) + "-" + std::to_string(++count);
    remove_tree(base);
    root = base + "\\みぱ ソフト"; // ソ ends in the byte 0x5C
    copy_tree(build_path(MIPA_STAGE_DIR), root);
    make_dirs(root + "\\dat");
    spit(root + "\\no_shortcut", "");
    // The shared wine user: no link on the desktop, no plotting settings yet.
    make_dirs(desktop_dir());
    DeleteFileW(W(desktop_dir() + "\\mipa.lnk").c_str());
    DeleteFileW(W(app_data_dir() + "\\wgnuplot.ini").c_str());
}

Install::~Install()
{
    remove_tree(base);
}

RunResult Install::run(const std::string &input, const std::vector<std::string> &args,
                       const std::map<std::string, std::string> &env) const
{
    // A file of its own for every run: an opener the last run started may
    // still hold that run's input open. Runs may be made from several threads.
    static std::atomic<int> runs{0};
    const std::string in_path = base + "\\stdin" + std::to_string(++runs) + ".txt";
    spit(in_path, to_sjis(input));
    std::map<std::string, std::string> vars = {
        {"TZ", "JST-9"},
        {"MIPA_OPENER", build_path(MIPA_RECORD_EXE)},
        {"MIPA_RECORD", base + "\\opened.txt"},
    };
    // The caller's values win over the defaults above, and an empty one removes the variable from
    // the program's environment.
    for (const auto &kv : env) vars[kv.first] = kv.second;
    return run_with_input(root + "\\mipa.exe", args, root, in_path, vars);
}

RunResult Install::run_piped(const std::string &input, const std::vector<std::string> &args,
                             const std::map<std::string, std::string> &env, unsigned open_ms) const
{
    // A plain counter, unlike the atomic one in run: call this from one thread at a time. The
    // recording opener is not set up here either.
    static int runs = 0;
    const std::string in_path = base + "\\piped" + std::to_string(++runs) + ".txt";
    spit(in_path, to_sjis(input));
    std::map<std::string, std::string> vars = {{"TZ", "JST-9"}};
    for (const auto &kv : env) vars[kv.first] = kv.second;
    return run_with_input(root + "\\mipa.exe", args, root, in_path, vars, true, open_ms);
}

void Install::write(const std::string &rel, const std::string &utf8) const
{
    // Line ends are converted first, then the encoding; read undoes both in the opposite order.
    write_raw(rel, to_sjis(crlf_lines(utf8)));
}

void Install::write_raw(const std::string &rel, const std::string &bytes) const
{
    std::string p = root + "\\" + rel;
    // Tests may write "dat/taro" or "dat\\taro". Replacing bytes is sound in UTF-8, where "/"
    // never occurs inside a longer character.
    std::replace(p.begin(), p.end(), '/', '\\');
    spit(p, bytes);
}

std::string Install::read(const std::string &rel) const
{
    return lf_lines(from_sjis(read_raw(rel)));
}

std::string Install::read_raw(const std::string &rel) const
{
    std::string p = root + "\\" + rel;
    std::replace(p.begin(), p.end(), '/', '\\');
    return slurp(p);
}

bool Install::exists(const std::string &rel) const
{
    std::string p = root + "\\" + rel;
    std::replace(p.begin(), p.end(), '/', '\\');
    // True for folders as well as files.
    return GetFileAttributesW(W(p).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Install::remove(const std::string &rel) const
{
    std::string p = root + "\\" + rel;
    std::replace(p.begin(), p.end(), '/', '\\');
    DeleteFileW(W(p).c_str());
}

std::vector<std::string> Install::list(const std::string &rel) const
{
    std::string p = root + "\\" + rel;
    std::replace(p.begin(), p.end(), '/', '\\');
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(W(p + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = narrow(fd.cFileName, CP_UTF8);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    // The order of a folder search depends on the file system; sorting gives tests a fixed list to
    // compare.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Install::opened() const
{
    // The opener runs on by itself after the program ended: give it a moment.
    const std::string path = base + "\\opened.txt";
    // Polls for the file for up to 100 * 50 ms, about five seconds. If it never appears, the
    // result is an empty string, so a test expecting no opened document waits the full time.
    for (int i = 0; i < 100 && GetFileAttributesW(W(path).c_str()) == INVALID_FILE_ATTRIBUTES; i++)
        Sleep(50);
    // The file can appear before its text is written, so the opener gets a little longer to
    // finish.
    Sleep(50);
    return lf_lines(from_sjis(slurp(path)));
}

