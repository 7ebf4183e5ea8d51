/*
** The category's status file (renrec) that the trend script writes for the
** practice summary, and the end of a run whose graph files cannot be written.
*/
#pragma once

#include <string>

struct DrillConditions;
struct GraphDates;
struct RecordStats;

/* "recdat/<name>_<kyuu>_<letter>_renrec.txt" ("_a<letter>_" for a 暗算
** category): ten lines of a value, a tab and
** a comment (times as seconds per drill whatever zenmon_time says). */
std::string renrec_path(const std::string &name, int kyuu, char category);

/* Writes the renrec file of the conditions' category (grades 1..9, 暗算 grades 1..10). A file
** that cannot be opened ends the run (status 1) after its message. */
void write_renrec(const DrillConditions &c, const std::string &name, const RecordStats &st,
                  const GraphDates &dates);

