/*
** Opening the finished pages in the browser without waiting for it: on
** Linux the page itself, on Windows through an opener script that the Script
** Host runs.
*/
#pragma once

#include <string>

/* Opens the summary page page_name(name, kyuu, yymm) of the current folder
** (the learner's). On Windows cat_vbs first writes the opener script
** <name>.vbs from two lines of its own and ..\..\templete\Open_vbs.txt. Ends
** the run with status 1 after its report when the script cannot be written
** or the opener cannot be started; returns when the opener was started.
** Where the Script Host or VBScript is missing, the page itself is opened. */
void open_summary_page(const std::string &name, int kyuu, const std::string &yymm);

/* Opens rec_list.htm of the current folder (dat). On Windows its opener
** rec_list.vbs is copied there from ..\templete once (a learner's changes to
** it stay) and started. Ends the run with status 1 after its report when
** that fails; returns when the opener was started (rec_list.htm itself where
** the Script Host or VBScript is missing). */
void open_record_list();

/* The command that the record list's listing stands for in messages. */
const char *record_listing_command();
