/*
** The graph of mock examination points over time, with the pass mark as a
** line: on the screen like the other graphs, and as SVG for the summary page.
*/
#pragma once

#include <string>
#include <vector>

struct ExamSitting;

/* The graph's SVG file beside the page: graph_svg_name(kyuu, 0, "exam"),
** for the 暗算 examination (`anzan`) "<kyuu>a_exam.svg". */
std::string exam_svg_name(int kyuu, bool anzan);

/* Writes the graph's data (gxdat/<name>_<grade>_exam.dat, of the 暗算
** examination gxdat/<name>_<grade>a_exam.dat) and its script and runs
** `gp_file` on it once: the graph in a window or, without a display, on the
** text terminal, waiting `graph_wait` seconds there (-1: until Enter), and
** drawn into exam_svg_name(kyuu, anzan) as well. Returns 0, or 1 after the
** message and the wait when the data cannot be written or gnuplot cannot
** be started (the run then ends, as for the other graphs). */
int exam_graph(const std::string &gp_file, int graph_wait, const std::string &name, int kyuu,
               bool anzan, const std::vector<ExamSitting> &sittings);

/* The marked paper sheets' graph beside the page: graph_svg_name(kyuu, 0,
** "paper_exam"). */
std::string paper_svg_name(int kyuu);

/* The graph of the marked paper sheets of grade `kyuu`, drawn as
** exam_graph draws the sittings, from gxdat/<name>_<grade>_paper_exam.dat
** and <name>_<grade>_paper_exam.dem into paper_svg_name(kyuu). Returns as
** exam_graph. */
int paper_graph(const std::string &gp_file, int graph_wait, const std::string &name, int kyuu,
                const std::vector<ExamSitting> &sittings);
