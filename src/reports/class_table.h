/*
** The class table of the record list: one row per learner and grade from
** the class summaries below dat, as the page class.htm, as console text and
** as a CSV file for a spreadsheet. The table is kept as data; each form is
** written from it.
*/
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/class_summary.h"

/* One cell: its text ("" for an empty one) and, for a number, its value. */
struct ClassCell {
    std::string text;
    bool number = false;
    double value = 0.0;
};

/* One column: the group over it ("" for none: 見取算 over 今週, 計, ...) and its heading. */
struct ClassColumn {
    std::string group;
    std::string head;
};

struct ClassTable {
    std::vector<ClassColumn> columns;
    std::vector<std::vector<ClassCell>> rows; /* by name, then grade */
    bool marked = false; /* some row has the mark of a summary not read whole */
    std::string date;    /* the day the table is of, "yy/mm/dd" */
};

/* One learner's row as it is read: the summary and whether it was read whole. */
struct ClassRowSource {
    ClassSummary summary;
    bool whole = true;
    std::string
        latest; /* the latest practice's date from the summary file, without a class summary */
};

/* The sources of the rows below the current folder (dat): every class
** summary <name>/recdat/<name>_<grade>_class.txt, and for each summary file
** of `mip_paths` (the record list's) without one a row from what that file
** holds, marked. Sorted by name, then grade. */
std::vector<ClassRowSource> read_class_rows(const std::vector<std::string> &mip_paths);

/* The table of `rows` as the record list shows it at record second `now`
** (the week's practices are those of the 7 days up to its day). Of the
** 暗算 and flash columns only those are there that some row has a figure in. */
ClassTable build_class_table(const std::vector<ClassRowSource> &rows, std::int32_t now);

/* The page: the table with sortable headings (a click sorts by the column,
** numbers as numbers, empty cells last), and the mark's note. */
std::string class_table_html(const ClassTable &t);

/* The table as console text in blocks that each fit `width` columns: the
** name and grade begin every block, the columns of a group stay together,
** texts aligned by their display width; then the mark's note. */
std::string class_table_text(const ClassTable &t, size_t width);

/* One CSV field: a text cell beginning with = + - or @ gets a ' before it,
** so that no spreadsheet takes it for a formula (a number cell stays a
** number, also when negative); a field holding ", comma, CR or LF is quoted
** with its quotes doubled. */
std::string csv_field(const std::string &text, bool number);

/* The table as CSV: a UTF-8 byte-order mark, the header row, one row per
** learner and grade, every line ending in CR LF. `to_utf8` turns the
** platform's texts into UTF-8. */
std::string class_table_csv(const ClassTable &t, std::string (*to_utf8)(const std::string &));

/* The width of the terminal the console text is laid out for. */
constexpr size_t CLASS_TEXT_WIDTH = 100;

/* Writes class.htm in the current folder (dat) from the learners below it
** and sets *text to the table's console text, with the page's address.
** Returns false after the message that the page could not be written. */
bool mk_class_table(std::string *text);

/* `# csv`: writes dat/class_<yymmdd>.csv of today and prints its path.
** Always ends the run. */
[[noreturn]] void show_class_csv();

/* The note of the mark ("*" in the page and the console text, the note itself in the CSV file). */
extern const char *const CLASS_MARK_NOTE;
