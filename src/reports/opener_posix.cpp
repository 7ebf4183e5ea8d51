/*
** Opening the finished pages on Linux: the desktop's opener shows the page
** when a display can be reached; the page's address is printed in any case,
** and where the page cannot be shown the summary's table is printed as text.
*/
#include "reports/opener.h"

#include <cstdio>

#include "console/console.h"
#include "platform/platform.h"
#include "reports/page.h"

/* Hands `target` (the file `file` of the current folder) to the desktop's
** opener when a display can be reached; what the opener and the browser
** print goes to `log`. Returns true when the opener was started and did not
** fail at once; a start or an opener that failed is reported. */
static bool open_when_shown(const std::string &file, const std::string &target,
                            const std::string &log = HELPERS_LOG)
{
    if (!plat_display_available()) return false;
    int err = 0;
    const int rc = plat_open_document(target, &err, log);
    if (rc == -1) report_start_failure("start " + file, err);
    if (rc == 2 && log == PLAT_NULL_DEVICE)
        std::printf("ブラウザでページを開けませんでした(終了コード%d)。\n", err);
    else if (rc == 2)
        std::printf("ブラウザでページを開けませんでした(終了コード%d)。"
                    "詳しくは\"%s\"をご覧ください。\n",
                    err, (plat_current_dir() + PLAT_SEP + log).c_str());
    return rc == 0; /* 1: there is no opener, as told on standard error */
}

/* `label`, then the file URL of `file` of the current folder, in one line. */
static void print_address(const char *label, const std::string &file)
{
    std::printf("%s: %s\n", label, file_url(plat_current_dir() + PLAT_SEP + file).c_str());
}

/* The terminal stays when a run ends: no page needs the closing wait. */
bool open_summary_page(const std::string &name, int kyuu, const std::string &yymm,
                       const std::string &console_text)
{
    const std::string page = page_name(name, kyuu, yymm);
    if (!open_when_shown(page, file_url(plat_current_dir() + PLAT_SEP + page)))
        std::printf("\n%s", console_text.c_str()); /* apart from the last graph's prompt */
    print_address("練習記録のページ", page);
    return false;
}

bool open_record_list()
{
    open_when_shown("rec_list.htm", file_url(plat_current_dir() + PLAT_SEP "rec_list.htm"));
    print_address("練習一覧のページ", "rec_list.htm");
    return false;
}

bool open_help_page()
{
    /* no learner's folder, and the help page leaves nothing behind */
    open_when_shown("help.htm", plat_current_dir() + PLAT_SEP "help.htm", PLAT_NULL_DEVICE);
    print_address("コマンド一覧のページ", "help.htm");
    return false;
}

std::string page_address(const std::string &file)
{
    return file_url(plat_current_dir() + PLAT_SEP + file);
}

void open_paper_page(const std::string &file)
{
    open_report_page(file, "試験用紙のページ");
}

bool open_report_page(const std::string &file, const char *label)
{
    open_when_shown(file, file_url(plat_current_dir() + PLAT_SEP + file));
    print_address(label, file);
    return false;
}

const char *record_listing_command()
{
    return "find . -name *.mip | sort > rec_list.txt";
}
