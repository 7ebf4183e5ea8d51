/*
** Legend rows of the summary page: the shortening speed and the 10% reduction
** period of every category, from the latest line of its fit history.
*/
#pragma once

#include <string>

/* Writes the two table rows recdat/<name>_<kyuu>_leg.txt (grade 1..9) from
** recdat/<name>_<kyuu><c>_fit_his.txt of each category. A piece that cannot
** be written ends the run after its message. */
void mk_leg(const std::string &name, int kyuu);
