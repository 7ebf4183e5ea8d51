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
** turned from 1 into 30), with the sections of the learner's 暗算 grade.
** Sets *wait_at_end when it printed a notice. Faults end the run here. */
void report_phase(const DrillConditions &c, const std::string &name, const RecordStats &st,
                  const GraphDates &dates, int *wait_at_end);

/* The reports after the graphs of a 暗算 category, of the conditions
** `anzan` (its 暗算 grade and category): the pass probability of its sheet,
** with the practice's sum added to its history unless anzan.disp_only; when
** the learner has practised the written grade of `written` (its conditions
** with disp_only set, so that nothing is added to the written grade's
** histories), its summary page with the 暗算 sections, as report_phase
** makes and shows it; else only the console text of the 暗算 sections. */
void anzan_report_phase(const DrillConditions &anzan, const DrillConditions &written,
                        const std::string &name, const RecordStats &st, const GraphDates &dates,
                        int *wait_at_end);
