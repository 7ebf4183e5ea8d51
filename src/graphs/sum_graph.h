/*
** The category sum graph: the fitted time curves of the categories of a grade
** and their sum against the date, drawn by gnuplot in a measuring and a final pass.
*/
#pragma once

#include <string>

#include "records/fit_params.h"

struct DrillConditions;

/* One gnuplot pass of the category sum graph: measuring (pass_mode 1) or
** final (pass_mode 0, horizontal range x_lo..x_hi in minutes). */
struct SumPass {
    int pass_mode = 1;
    std::string script;
    std::string range_file;
    float x_lo = 0.0f;
    float x_hi = 0.0f;
};

/* Writes the gnuplot script pass.script and its data files in gxdat for grade
** c.kyuu of `name`, from the fits of `fp` (sum_type 2: logarithmic curves,
** 1: linear ones) and the targets of c in seconds. The measuring pass draws on
** the text terminal and saves gnuplot's settings to pass.range_file; the final
** pass fixes the horizontal range at x_lo..x_hi (minutes) and draws the line
** of the latest practice across it. The date axis ends at midnight
** c.disp_days after the latest practice. Returns 0, or 1 after a file could
** not be opened (reported, Enter waited). */
int mk_sum_dem(int sum_type, const std::string &name, const DrillConditions &c, FitParams fp,
               long t_base, const SumPass &pass);

/* Takes x_lo and x_hi from the "set xrange [" line of a range file saved by
** the measuring pass (both 0 when there is none). Returns 0, or -1 when the
** file cannot be opened. */
int read_sum_range(const std::string &range_file, float *x_lo, float *x_hi);
