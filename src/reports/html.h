/*
** Pieces shared by the HTML reports: the fixed empty cells, escaping of texts
** placed into a page, and the report of a file that cannot be opened.
*/
#pragma once

#include <string>

/* Empty cells: nothing to show yet, does not apply, no speed-up in the fit. */
extern const char *const CELL_BLUE;
extern const char *const CELL_GREY;
extern const char *const CELL_PINK;

/* `text` with & < > " ' written as character references, so that it shows
** as typed and cannot change the page around it. */
std::string html_escape(const std::string &text);

/* Appends `ch` to a URL as %XX. */
void url_add_percent(std::string &url, unsigned char ch);

/* A relative link (file names joined by "/") for an href: characters that
** would end or change it are percent-encoded; other text, also non-ASCII,
** is kept, and the page's encoding names it. */
std::string html_link(const std::string &relative);
