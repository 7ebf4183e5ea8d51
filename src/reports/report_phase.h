/*
** The reports of a graded run: practice summary with the pass probability,
** fit history, legend rows, category sum graph and the summary page.
*/
#pragma once

#include <string>

#include "records/graph_data.h"

struct DrillConditions;
struct RecordStats;

/* Runs the reports for grades 1..9 after the graphs (c.disp_days already
** turned from 1 into 30). Sets *wait_at_end when it printed a notice.
** Faults end the run here. */
void report_phase(const DrillConditions &c, const std::string &name, const RecordStats &st,
                  const GraphDates &dates, int *wait_at_end);
