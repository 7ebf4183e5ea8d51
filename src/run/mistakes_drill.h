/*
** The drill of the learner's own mistakes (x): the kept problems of one
** category that are still open, newest first, filled with new ones, timed
** and judged as any drill and recorded apart from the grade's practice.
*/
#pragma once

#include <string>

struct DrillConditions;

/* The record of the drill of one's own mistakes under the conditions:
** "<name>_<grade><tag>_x.txt", beside the practice record that its
** statistics and graphs never read. */
std::string mistakes_drill_record(const DrillConditions &c, const std::string &name);

/* Runs the drill of the learner's own mistakes of c.category in the
** learner's folder (its record c.rec_file, mistakes_drill_record): its
** problems, the drill, its record line, its mistakes and right answers, and
** what is left open. Ends the run: status 0, or 1 after a reported fault
** (a drill left before its end records nothing). */
[[noreturn]] void mistakes_drill_phase(const DrillConditions &c, const std::string &name);
