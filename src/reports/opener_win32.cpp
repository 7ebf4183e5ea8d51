/*
** Opening the finished pages on Windows: opener scripts that the Windows
** Script Host runs while the program ends, or the pages themselves where
** VBScript is gone.
*/
#include "reports/opener.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "platform/platform_win32.h"
#include "reports/page.h"

/* Writes the opener script <name>.vbs: two lines that name the page by its
** file URL, then the template. Returns 0, or 1 after a file could not be
** opened (reported, Enter waited). */
static int cat_vbs(const std::string &name, int kyuu, const std::string &yymm)
{
    const std::string script = name + ".vbs";
    TextFile out(script, "w");
    if (!out.is_open()) {
        report_unopenable(script, out.fault());
        return 1;
    }
    char url[512];
    std::snprintf(url, sizeof url,
                  "FileURL = \"file:///\" & objWshShell.CurrentDirectory & \"/%s_%1d_%s.htm\"\n",
                  name.c_str(), kyuu, yymm.c_str());
    out.write("Set objWshShell = CreateObject(\"WScript.Shell\")\n");
    out.write(url);
    std::fflush(out.fp());
    const std::string tmpl = "..\\..\\templete\\Open_vbs.txt";
    TextFile in(tmpl, "r");
    if (!in.is_open()) {
        report_unopenable(tmpl);
        return 1;
    }
    std::string line;
    while (in.read_line(line)) out.write(line);
    if (!out.close()) {
        report_unopenable(script, out.fault());
        return 1;
    }
    return 0;
}

bool open_summary_page(const std::string &name, int kyuu, const std::string &yymm,
                       const std::string &)
{
    if (cat_vbs(name, kyuu, yymm) != 0) {
        std::printf("cat_vbs()で実行エラーが起きました。\n");
        std::printf("終了するにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
    plat_flush_output();
    int err = 0;
    const std::string dir = plat_current_dir() + "\\";
    const int rc = win_open_script(dir + name + ".vbs", dir + page_name(name, kyuu, yymm), &err);
    if (rc == -1) {
        report_start_failure("start " + name + ".vbs", err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
    return rc == 1; /* no program opens the page: its report is to be read */
}

bool open_record_list()
{
    int err = 0;
    if (!plat_file_exists("rec_list.vbs") &&
        plat_copy_file("..\\templete\\rec_list.vbs", "rec_list.vbs", &err) != 0) {
        report_start_failure("copy ..\\templete\\rec_list.vbs .", err);
        end_with_closing(1);
    }
    plat_flush_output();
    const std::string dir = plat_current_dir() + "\\";
    if (win_open_script(dir + "rec_list.vbs", dir + "rec_list.htm", &err) == -1) {
        report_start_failure("start rec_list.vbs", err);
        end_with_closing(1);
    }
    return true; /* the console from the shortcut stays until the learner is done */
}

bool open_help_page()
{
    int err = 0;
    const int rc = plat_open_document(plat_current_dir() + PLAT_SEP "help.htm", &err);
    if (rc == -1) {
        report_start_failure("start help.htm", err);
        end_with_closing(1);
    }
    return rc == 1; /* no program opens the page: its report is to be read */
}

std::string page_address(const std::string &file)
{
    return plat_current_dir() + PLAT_SEP + file;
}

void open_paper_page(const std::string &file)
{
    open_report_page(file, nullptr);
    std::printf("試験用紙のページ: %s\n", page_address(file).c_str());
}

bool open_report_page(const std::string &file, const char *)
{
    int err = 0;
    plat_flush_output();
    const int rc = plat_open_document(plat_current_dir() + PLAT_SEP + file, &err);
    if (rc == -1) {
        report_start_failure("start " + file, err);
        end_with_closing(1);
    }
    return rc == 1; /* no program opens the page: its report is to be read */
}

const char *record_listing_command()
{
    return "dir /s/b *.mip | sort > rec_list.txt";
}
