/*
** Practice summary of a grade: status of every category, the history of
** examination sums with the pass probability, the HTML pieces and the .mip file.
*/
#pragma once

#include <string>

struct DrillConditions;

/* Summarises grade c.kyuu (1..9) of `name` from recdat/<name>_<kyuu>_<c>_renrec.txt
** of every category, in the user's folder. Unless c.disp_only, a practice that
** completes the categories of the grade appends its sum to
** <name>_<kyuu>_nowd_all_his.txt; the latest his_num sums give the pass
** probability. Writes recdat/<name>_head.txt, <name>_foot.txt,
** <name>_<kyuu>_body.txt and <name>_<kyuu>.mip. The targets of c (seconds)
** show for categories not practised yet. Sets *notice when it printed a notice.
** Returns 0, or 1 after a file could not be opened (reported, Enter waited).
** A renrec file not of ten lines, or no renrec file at all, ends the run. */
int mk_htm_summary(int his_num, const std::string &name, const DrillConditions &c, long t_base,
                   int *notice);

/* The standard normal distribution function by its power series, carried in
** extended precision: 0 below -38 and for NaN, 1 above 38, and the series'
** side (0 or 1) when it does not settle within 99 further terms. */
double norm_cdf(double z);
