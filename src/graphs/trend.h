/*
** The trend graph (henka): every practice as time against date, the
** reference lines, and the straight and logarithmic fits with their labels.
*/
#pragma once

#include <ctime>
#include <string>

#include "records/fit_params.h"

struct DrillConditions;
struct GraphDates;
struct GraphFiles;
struct RecordStats;

/* gnuplot reads date strings as UTC wall-clock time: the value it gives the
** local date and time of record second 0 on this machine, T_BASE plus the
** local UTC offset at the calendar time `at`. The scripts add it to the
** record seconds of the fitted lines to draw them beside the dates. */
long gp_time_of_rec0(std::time_t at);

/* The pre-fit: fits the straight line once through gnuplot (script `script`),
** starting from fp->start's least-squares line when it is defined, and sets
** fp->cd_a, cd_b and not_faster from what it saved in the category's pre-fit
** file, which stay 0 when nothing was saved (no converged fit). The
** script is removed after the run. Returns 0, or 1 when gnuplot could not be
** started (reported, with a wait; the script is kept). */
int mk_cd_fit(int kyuu, const std::string &name, char category, FitParams *fp, int t_st,
              int zenmon_time, const std::string &rec_copy, const std::string &script,
              const std::string &gp_file);

/* Writes the trend script `script` (and, for grades 1..9, the category's
** renrec file) with fit_mode 1 (both fits), -1 (the straight line only) or 0
** (no fit). A fit that cannot start from fp's pre-fit line is written as the
** mode that can: no fit without a pre-fit line, the straight line only when
** fp.start has no logarithmic line and the straight one gives no positive
** times at the first and the latest practice.
** Fills *label1_cmd (the label-1 command, no line end) and *label2_cmd (the
** label-2 command with its line end) for the histogram. */
void mk_henka_dem(const DrillConditions &c, const std::string &name, FitParams fp, int fit_mode,
                  const RecordStats &st, const GraphDates &dates, const GraphFiles &files,
                  const std::string &script, std::string *label1_cmd, std::string *label2_cmd);
