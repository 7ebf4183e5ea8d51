/*
** The graph of mock examination points over time, with the pass mark as a
** line: an SVG picture for the summary page, and the same graph on the screen.
*/
#pragma once

#include <string>
#include <vector>

struct ExamSitting;

/* The picture's file name in the learner's folder ("<name>_<grade>_exam.svg"). */
std::string exam_graph_file(const std::string &name, int kyuu);

/* Writes the graph's data (gxdat/<name>_<grade>_exam.dat) and scripts and
** runs `gp_file`: once drawing the SVG picture, once in a window or, without
** a display, as text in the terminal, waiting `graph_wait` seconds there
** (-1: until Enter). Returns 0, or 1 after the message when gnuplot could
** not be started (the picture is then missing). */
int exam_graph(const std::string &gp_file, int graph_wait, const std::string &name, int kyuu,
               const std::vector<ExamSitting> &sittings);
