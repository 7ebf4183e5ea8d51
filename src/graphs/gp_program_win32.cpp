/*
** Running gnuplot on Windows: its installer puts it below Program Files and
** not on the PATH, so a bare command that the PATH does not know is looked
** for there.
*/
#include "graphs/gp_program.h"

#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_win32.h"

/* The folders where gnuplot's installer puts gnuplot\bin: for all users (the
** 64-bit and the 32-bit Program Files) or for this user only. */
static std::vector<std::string> install_roots()
{
    std::vector<std::string> roots;
    for (const char *var : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"}) {
        const std::string dir = plat_getenv(var);
        if (!dir.empty()) roots.push_back(dir);
    }
    const std::string local = plat_getenv("LOCALAPPDATA");
    if (!local.empty()) roots.push_back(local + "\\Programs");
    return roots;
}

std::string gp_program(const std::string &gp_file)
{
    if (gp_file.empty() || gp_file.find_first_of("\\/:") != std::string::npos) return gp_file;
    if (!win_find_program(gp_file).empty()) return gp_file; /* started as configured */
    const std::string own = gp_file.find('.') == std::string::npos ? gp_file + ".exe" : gp_file;
    for (const std::string &root : install_roots())
        for (const std::string &name :
             {own, std::string("gnuplot.exe"), std::string("wgnuplot.exe")}) {
            const std::string path = root + "\\gnuplot\\bin\\" + name;
            if (plat_file_exists(path)) return path;
        }
    return gp_file;
}

void gp_print_missing_notice(const std::string &conf_file)
{
    std::fprintf(stderr,
                 "グラフの表示にはgnuplot for Windowsが必要です。インストールして、\"%s\"の"
                 "「gpファイル名」の行にgnuplot.exeのパスを書いてください(空白を含むパスは"
                 "\"\"で囲みます)。練習と記録には影響ありません。\n",
                 conf_file.c_str());
    std::fflush(stderr);
}
