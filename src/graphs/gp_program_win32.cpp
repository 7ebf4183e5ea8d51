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

/* Where gnuplot's installer puts it by default: the 64-bit Program Files
** where there is one; "" when neither folder is known. */
static std::string default_install_folder()
{
    std::string dir = plat_getenv("ProgramW6432");
    if (dir.empty()) dir = plat_getenv("ProgramFiles");
    return dir.empty() ? dir : dir + "\\gnuplot";
}

void gp_print_missing_notice(const std::string &conf_file)
{
    const std::string folder = default_install_folder();
    if (folder.empty())
        std::fprintf(stderr, "gnuplot for Windowsは、標準の場所にインストールすれば"
                             "自動で見つかります。\n");
    else
        std::fprintf(stderr,
                     "gnuplot for Windowsは、標準の場所(\"%s\")にインストールすれば"
                     "自動で見つかります。\n",
                     folder.c_str());
    std::fprintf(stderr,
                 "グラフの表示に必要ですので、インストールしてください。ほかの場所に"
                 "インストールしたときは、\"%s\"の「gpファイル名」の行にgnuplot.exeのパスを"
                 "書いてください(空白を含むパスは\"\"で囲みます)。練習と記録には影響ありません。\n",
                 conf_file.c_str());
    std::fflush(stderr);
}

void gp_print_folder_too_long(const std::string &folder)
{
    std::fprintf(stderr,
                 "gnuplotの作業フォルダ\"%s\"のパスが長すぎるため、gnuplotを起動できません。"
                 "mipaのフォルダを短いパスの場所(例: C:\\mipa)に移してください。"
                 "練習と記録には影響ありません。\n",
                 folder.c_str());
    std::fflush(stderr);
}
