// Test helper: a program that records how it was started. Appends to the
// file named by MIPA_RECORD one line with its arguments joined by blanks (as
// the Linux tests' opener does); with MIPA_RECORD_EACH set, instead its
// working folder and then each argument on a line of its own, in brackets.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    const char *path = std::getenv("MIPA_RECORD");
    if (!path) return 2;
    std::string line;
    if (std::getenv("MIPA_RECORD_EACH")) {
        char cwd[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof cwd, cwd);
        line = std::string("cwd ") + cwd + "\n";
        for (int i = 1; i < argc; i++) line += std::string("[") + argv[i] + "]\n";
    } else {
        for (int i = 1; i < argc; i++) line += (i > 1 ? " " : "") + std::string(argv[i]);
        line += "\n";
    }
    FILE *fp = std::fopen(path, "ab");
    if (!fp) return 3;
    std::fwrite(line.data(), 1, line.size(), fp);
    std::fclose(fp);
    return 0;
}
