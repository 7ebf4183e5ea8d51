/*
** The summary page's table as console text, for a run that cannot show the
** page: the same status data, fit histories and pass probability.
*/
#pragma once

#include <string>

#include "reports/legend.h"
#include "reports/summary.h"

struct DrillConditions;

/* Everything the page's table shows. pass_p is -1.0 when not shown. */
struct SummaryTable {
    std::string name;
    GradeStatus status;
    LegendValues legend[3];
    double pass_p = -1.0;
};

/* Reads the table of grade c.kyuu (1..9) of `name` from the files that
** mk_htm_summary and mk_leg read, in the learner's folder, the pass
** probability from the latest his_num examinations. Returns false when no
** category has been practised; a renrec file not of ten lines ends the run. */
bool read_summary_table(int his_num, const std::string &name, const DrillConditions &c, long t_base,
                        SummaryTable *t);

/* The table as console lines: the title, the pass probability when known,
** the practice period, then one row per line of the page's table with the
** categories and their sum in aligned columns ("-" where the page shows
** nothing yet, blank where a value does not apply, "なし" where the fit shows
** no speed-up). Ends with a blank line, so that further sections can be
** appended in the same manner. */
std::string summary_text(const SummaryTable &t);

/* The rows of the 暗算 categories of 暗算 grade `kyuu` (practices, frequency,
** latest and best times, runs without a wrong answer) in the same manner,
** under their own title and the pass probability `pass_p` of the 暗算
** examination when it is known (not -1.0); "" when none has been practised. */
std::string anzan_summary_text(const std::string &name, int kyuu, long t_base, double pass_p);
