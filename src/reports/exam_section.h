/*
** The mock examinations on the summary page and in its text version:
** the number of sittings, the latest and best points, the passes of the last
** ten, and the graph of points over time.
*/
#pragma once

#include <string>

struct DrillConditions;
struct ExamStats;

/* The page piece's name in recdat ("<name>_<grade>_exam_sec.txt", of the
** 暗算 examination with `anzan` "<name>_<grade>a_exam_sec.txt"). */
std::string exam_section_file(const std::string &name, int kyuu, bool anzan);

/* The page piece of the marked paper sheets of a grade
** ("<name>_<grade>_paper_sec.txt"): their figures in exam_section_html's table. */
std::string paper_section_file(const std::string &name, int kyuu);

/* The figures as the page shows them below the points graph: a table of
** the number of sittings, the latest and best points, the passes of the
** last ten and the pass mark. */
std::string exam_section_html(const ExamStats &st, int pass_mark);

/* The text version of the section, to follow the summary's console text
** (one line, then a blank line); `anzan` names the 暗算 examination. */
std::string exam_section_text(const ExamStats &st, int pass_mark, bool anzan);

/* Their text version, one line and a blank line as exam_section_text's. */
std::string paper_section_text(const ExamStats &st, int pass_mark);

/* For a learner with sittings of grade `kyuu` (of the 暗算 examination with
** `anzan`): draws the graph (when c.use_gp, with c's gnuplot and wait; its
** SVG file is exam_svg_name(kyuu, anzan)), writes the page piece and sets
** *text to the section's text version. A learner without sittings gets nothing (*text ""), and no
** piece is left from before. Of a written grade the marked paper sheets of
** paper_history_file follow, apart: their text after the screen's, their
** own graph (paper_graph) and piece (paper_section_file). History lines that are none are told in
*one
** line, and *wait_at_end set. Returns 0, or 1 after the message of a piece
** or graph file that cannot be written, or of a gnuplot that cannot be started. */
int exam_report(const DrillConditions &c, const std::string &name, int kyuu, bool anzan,
                std::string *text, int *wait_at_end);
