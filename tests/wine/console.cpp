// Test helper of the console tests: runs a program in this console, with the
// console's output and input code pages first set to CP when it is given,
// and with --read-only-input on a handle of the console's input that can
// only be read (nothing can be put into the input through it), and then
// prints the code pages the program left behind and its status:
//   mipa_wine_console.exe [--cp CP] [--read-only-input] PROGRAM [ARGS...]
// A Ctrl-C typed meanwhile ends the program, not this helper.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static BOOL WINAPI keep_running(DWORD)
{
    return TRUE;
}

int main(int argc, char **argv)
{
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--cp") == 0) {
        UINT cp = static_cast<UINT>(std::atoi(argv[2]));
        if (!SetConsoleOutputCP(cp) || !SetConsoleCP(cp)) {
            std::printf("code page %u cannot be set\n", cp);
            return 2;
        }
        first = 3;
    }
    HANDLE read_only = INVALID_HANDLE_VALUE;
    if (first < argc && std::strcmp(argv[first], "--read-only-input") == 0) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        read_only = CreateFileA("CONIN$", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, OPEN_EXISTING, 0, nullptr);
        if (read_only == INVALID_HANDLE_VALUE) {
            std::printf("no read-only console input\n");
            return 2;
        }
        first++;
    }
    if (first >= argc) return 2;
    std::string cmd;
    for (int i = first; i < argc; i++)
        cmd += std::string(i > first ? " \"" : "\"") + argv[i] + "\"";
    SetConsoleCtrlHandler(keep_running, TRUE);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    if (read_only != INVALID_HANDLE_VALUE) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = read_only;
        si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION pi = {};
    /* wine's process creation now and then fails at once on a loaded
    ** machine; a start is tried three times */
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; attempt++) {
        if (attempt > 0) Sleep(500);
        started = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                                 &pi);
    }
    if (!started) {
        std::printf("cannot start %s (error %lu)\n", cmd.c_str(),
                    static_cast<unsigned long>(GetLastError()));
        return 2;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::printf("\n[code pages after the run: output %u, input %u; status %lu]\n",
                GetConsoleOutputCP(), GetConsoleCP(), static_cast<unsigned long>(status));
    return 0;
}
