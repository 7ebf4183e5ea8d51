/*
** Fitted trend parameters of the categories of a grade, read back from what
** gnuplot saved, and the fit history that keeps one line per practice.
*/
#pragma once

#include <string>

/* Fit parameters of one category; all zero when not fitted. Dates are
** record seconds (from T_BASE); times per problem or per drill as the
** conditions counted them. */
struct FitBlock {
    double a = 0.0; /* linear: date = a * time + b */
    double b = 0.0;
    double c = 0.0; /* logarithmic: date = c * log10(time) + d */
    double d = 0.0;
    double dur = 0.0;         /* time of the latest practice */
    double dur_min_rec = 0.0; /* best time before the latest practice */
    int rec_line = 0;
    int t_st = 0;
    int t_ed = 0;
};

/* Start values of the fits: the least-squares lines of the record, the
** straight one exactly (date = a * time + b) and the logarithmic one through
** log10 of the times (date = c * log10(time) + d); `line` and `log` tell
** whether each is defined. */
struct FitStart {
    bool line = false;
    double a = 0.0, b = 0.0;
    bool log = false;
    double c = 0.0, d = 0.0;
};

struct RecordTimes;

/* The start values from the sums of one read of the record whose first
** practice is at record second t_st. */
FitStart fit_start_values(const RecordTimes &times, int t_st);

/* The three categories, then the pre-fit line of the current one and the
** start values of the current category's fits.
** not_faster is 1 when cd_a < -60480000 (less than 0.01 s gained per week)
** or cd_a > 0 (time lost). */
struct FitParams {
    FitBlock m;
    FitBlock k;
    FitBlock w;
    double cd_a = 0.0;
    double cd_b = 0.0;
    int not_faster = 0;
    FitStart start;
};

/* The block of category letter 'm', 'k' or 'w'. */
FitBlock &fit_block(FitParams &fp, char category);
const FitBlock &fit_block(const FitParams &fp, char category);

/* Fills the blocks from gxdat/<name>_<kyuu><letter>_fit.txt of each category
** of the grade (no division at grade 9). Returns sum_type: 2 when every
** category has both fits, 1 when every one has at least the linear fit, else 0. */
int read_fit_params(const std::string &name, int kyuu, FitParams *fp);

/* Appends the category's speed (s/week) and 10% period (days) to
** recdat/<name>_<kyuu><letter>_fit_his.txt, unless its a or c is 0. A file
** that cannot be opened ends the run (status 1) after its message. */
void add_fit_his(const std::string &name, int kyuu, char category, const FitParams &fp,
                 long t_base, int t_ed);
