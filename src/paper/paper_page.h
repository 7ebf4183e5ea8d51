/*
** The printed examination sheet as one HTML page for A4 paper: the sheet's
** pages (heading with the grade, the time and the points, boxes for the
** name, the date and the score, the code; 乗算 and 除算 in numbered rows with
** an answer box each, 見取算 as numbered columns with the answer row under
** them), then the key on pages of its own, every page as paper_layout.h
** places it.
*/
#pragma once

#include <string>

struct Sheet;
struct SheetCode;
struct PaperLayout;

/* The page's file name: "<name>_<kyuu>_paper_<code>.htm" in the learner's
** folder, "paper_<code>.htm" in dat for a sheet without a learner (`name` empty). */
std::string paper_file_name(const std::string &name, const SheetCode &code);

/* The page of the drawn sheet `sh` with code `code`, laid out as `layout`,
** in this platform's page encoding. */
std::string paper_page_html(const Sheet &sh, const SheetCode &code, const PaperLayout &layout);
