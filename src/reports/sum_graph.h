/*
** The category sum graph: the fitted time curves of the categories of a grade
** and their sum against the date, drawn by gnuplot in a measuring and a final pass.
*/
#pragma once

#include <string>

#include "records/fit_params.h"

/* Writes the gnuplot script `script` and its data files in gxdat for grade
** `kyuu` of `name`, from the fits of `fp` (sum_type 2: logarithmic curves,
** 1: linear ones) and the targets in seconds. pass_mode 1 (measuring) draws on
** the text terminal and saves gnuplot's settings to `range_file`; pass_mode 0
** (final) fixes the horizontal range at x_lo..x_hi (minutes) and draws the
** line of the latest practice across it. The date axis ends at midnight
** disp_days after the latest practice. Returns 0, or 1 after a file could not
** be opened (reported, Enter waited). */
int mk_sum_dem(int sum_type, const std::string &name, int kyuu, FitParams fp, float target_sec_m,
               float target_sec_k, float target_sec_w, long t_base, int disp_days, int pass_mode,
               const std::string &script, const std::string &range_file, float x_lo, float x_hi);

/* Takes x_lo and x_hi from the "set xrange [" line of a range file saved by
** the measuring pass (both 0 when there is none). Returns 0, or -1 when the
** file cannot be opened. */
int read_sum_range(const std::string &range_file, float *x_lo, float *x_hi);
