/*
** The trend graph (henka): every practice as time against date, the
** reference lines, and the straight and logarithmic fits with their labels.
*/
#pragma once

#include <ctime>
#include <string>

#include "graphs/gp_script.h"
#include "records/fit_params.h"
#include "records/graph_data.h"
#include "records/record.h"
#include "settings/conditions.h"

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

/* The labels of the learner and of the counts: the trend graph's, shown
** again by the histogram. */
struct GraphLabels {
    GpLabel name;   /* label 1: the name, the grade and its conditions */
    GpLabel counts; /* label 2: the latest and best times, the counts */
};

/* What the trend script draws: the learner's conditions, name and record,
** the pre-fit line in fp, the dates and files of the graph phase. */
struct TrendDem {
    DrillConditions c;
    std::string name;
    FitParams fp;
    int fit_mode = 0; /* 1 both fits, -1 the straight line only, 0 no fit */
    RecordStats st;
    GraphDates dates;
    GraphFiles files;
    std::string script;
};

/* Writes the trend script t.script (and, for grades 1..9, the category's
** renrec file) in t.fit_mode. A fit that cannot start from fp's pre-fit line
** is written as the mode that can: no fit without a pre-fit line, the
** straight line only when fp.start has no logarithmic line and the straight
** one gives no positive times at the first and the latest practice.
** Returns labels 1 and 2 for the histogram. */
GraphLabels mk_henka_dem(const TrendDem &t);
