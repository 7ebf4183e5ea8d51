/*
** The summary page: the four HTML pieces joined into one page per user,
** grade and month, and the opening of a page in the browser.
*/
#pragma once

#include <string>

/* "<name>_<kyuu>_<yymm>.htm", the page of that grade and month. */
std::string page_name(const std::string &name, int kyuu, const std::string &yymm);

/* Writes the page from recdat/<name>_head.txt, <name>_<kyuu>_body.txt,
** <name>_<kyuu>_leg.txt and <name>_foot.txt, each copied unchanged; after the
** foot's line that ends the table come the graphs of the grade (the SVG files
** of the folder, each with its alternative text, or one line that says why
** it is missing). Returns 0,
** or 1 after a file could not be opened (reported, Enter waited); the page is
** then left as far as it got. */
int cat_htm(const std::string &name, int kyuu, const std::string &yymm);

/* The file URL of an absolute path: folders separated by "/", every byte
** other than the unreserved characters, "/" and ":" percent-encoded. */
std::string file_url(const std::string &abs_path);

/* Opens `file` of the current folder in the browser without waiting for it.
** Returns 0, or -1 with *err when the opener could not be started at all. */
int open_in_browser(const std::string &file, int *err);
