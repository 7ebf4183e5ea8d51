/*
** Opening the finished pages on Linux: the desktop's opener shows the page.
*/
#include "reports/opener.h"

#include <cstdio>

#include "console/console.h"
#include "reports/page.h"

void open_summary_page(const std::string &name, int kyuu, const std::string &yymm)
{
    const std::string page = page_name(name, kyuu, yymm);
    int err = 0;
    if (open_in_browser(page, &err) != 0) {
        report_start_failure("start " + page, err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
}

void open_record_list()
{
    int err = 0;
    if (open_in_browser("rec_list.htm", &err) != 0) {
        report_start_failure("start rec_list.htm", err);
        end_with_closing(1);
    }
}

const char *record_listing_command()
{
    return "find . -name *.mip | sort > rec_list.txt";
}
