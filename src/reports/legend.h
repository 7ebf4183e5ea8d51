/*
** Legend rows of the summary page: the shortening speed and the 10% reduction
** period of every category, from the latest line of its fit history.
*/
#pragma once

#include <string>

/* The latest fit history values of one category. */
struct LegendValues {
    bool present = false; /* the history file exists, even if empty */
    double sec_per_week = 0.0;
    double days_10pct = 0.0;
};

/* Reads the last line of recdat/<name>_<kyuu><c>_fit_his.txt of each
** category into lv (m, k, w); a missing file leaves its values absent. */
void read_legend_values(const std::string &name, int kyuu, LegendValues lv[3]);

/* Whether the category's fit shows a speed-up worth a value in the legend
** rows (at least 0.01 s per week); else its cells stay empty. */
bool legend_shows_speed(const LegendValues &lv);

/* Writes the two table rows recdat/<name>_<kyuu>_leg.txt (grade 1..9) from
** recdat/<name>_<kyuu><c>_fit_his.txt of each category. A piece that cannot
** be written ends the run after its message. */
void mk_leg(const std::string &name, int kyuu);
