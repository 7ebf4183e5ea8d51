/*
** The histogram of practice times: bars of all practices and, once there are
** enough, of the three latest groups of practices, with the reference lines.
*/
#pragma once

#include <string>

#include "graphs/trend.h"
#include "records/record.h"

/* What mk_hist_data found for the script: the horizontal range (half a bar
** outside the outer bars) and one more than the largest bar of block 0 and
** of blocks 1..3 (ymax_split only when those blocks were written). */
struct HistRange {
    double hist_lo = 0.0;
    double hist_hi = 0.0;
    int ymax_all = 0;
    int ymax_split = 0;
};

/* Bins the times of the record (the graph's column, as read_record kept
** them) into `hist_file`: block 0 of all practices, and with rec_line >= 3 * n
** the blocks 1..3 of the three latest groups of n practices, oldest first
** (times.latest must then hold at least the 3 * n latest times). `low` and
** `high` are the best and worst time in the graph's unit; the bar width
** comes from them and the target, and the bars span them, the target and
** every practice of the record (each with a number falls in exactly one
** bar). Bars are 0.01 s wide at the least. Returns 0, or 1 after
** the message and a wait when the file cannot be written. */
int mk_hist_data(int rec_line, int n, float hashira_num, float low, float high, float target_time,
                 const RecordTimes &times, HistRange *range, const std::string &hist_file);

/* Writes the latest marker file (and, with a target, the target marker): a
** vertical line from 0 to rec_line practices. A file that cannot be written
** ends the run (status 1) after its message. */
void mk_hist_markers(float latest, float target_time, int rec_line, const std::string &now_file,
                     const std::string &trg_file);

/* What the histogram script draws: rec_line practices in groups of n, the
** bars placed by mk_hist_data, the reference lines, the trend graph's labels. */
struct HistDem {
    int rec_line = 0;
    int n = 0;
    float target_time = 0.0f;
    HistRange range;
    int zenmon_time = 0;
    int bunkatsu_disp = 0;
    int graph_wait = 0;
    GraphLabels labels;
    std::string hist_file;
    std::string now_file;
    std::string trg_file;
    std::string script;
    std::string svg_file;
};

/* Writes the histogram script h.script: the split view of four panels with
** rec_line >= 3 * n and bunkatsu_disp 1, else one panel of all practices,
** drawn on the terminal shown and into h.svg_file (gp_svg_output). */
void mk_hist_dem(const HistDem &h);
