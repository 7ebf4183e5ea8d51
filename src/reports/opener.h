/*
** Opening the finished pages in the browser without waiting for it: on
** Linux the page itself (with its address printed, and without a display
** the summary as text instead), on Windows through an opener script that the
** Script Host runs.
*/
#pragma once

#include <string>

/* Opens the summary page page_name(name, kyuu, yymm) of the current folder
** (the learner's). On Linux the page's file URL follows in one line; when no
** display can be reached, the opener cannot be started or it fails at once
** (told in one line), `console_text` (the summary as text) is printed before
** it instead; what the opener and the browser print goes to HELPERS_LOG. On Windows cat_vbs
** first writes the opener script <name>.vbs from two lines of its own and
** ..\..\templete\Open_vbs.txt; where the Script Host or VBScript is missing,
** the page itself is opened. The run ends with status 1 after its report
** when the script cannot be written or the opener cannot be started.
** Returns true when the learner is to read what it printed before the
** console closes (Windows: the page could not be opened), so that the run
** ends with the closing wait. */
bool open_summary_page(const std::string &name, int kyuu, const std::string &yymm,
                       const std::string &console_text = std::string());

/* Opens rec_list.htm of the current folder (dat); on Linux when a display can
** be reached, and its file URL follows in one line in any case. On Windows
** its opener rec_list.vbs is copied there from ..\templete once (a learner's
** changes to it stay) and started (rec_list.htm itself where the Script Host
** or VBScript is missing), and the run ends with status 1 after its report
** when that fails. Returns true when the run is to end with the closing wait:
** always on Windows, where the console may close with the run. */
bool open_record_list();

/* Opens help.htm of the current folder (the installation folder) as
** open_record_list opens the record list. Returns true when the run is to
** end with the closing wait (Windows: the page could not be opened). */
bool open_help_page();

/* How a page `file` of the current folder is named to the learner after
** its label: its file URL on Linux, where a terminal opens it; its full
** path on Windows. */
std::string page_address(const std::string &file);

/* Opens the printed sheet's page `file` of the current folder (the
** learner's, or dat for a sheet without a learner) as open_record_list
** opens the record list: on Linux when a display can be reached, with its
** file URL in one line in any case; on Windows the page itself, the run
** ending with status 1 after its report when that fails. */
void open_paper_page(const std::string &file);

/* Opens the page `file` of the current folder (the learner's) in the
** browser as the summary page opens; on Linux when a display can be
** reached, and `label` and its file URL follow in one line in any case. On
** Windows the page itself is opened. Returns true when the run is to end
** with the closing wait (Windows: the page could not be opened). */
bool open_report_page(const std::string &file, const char *label);

/* The command that the record list's listing stands for in messages. */
const char *record_listing_command();
