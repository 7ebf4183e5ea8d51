/*
** The timed drill: headline, clock, every problem shown and answered until
** correct, and the printed times.
*/
#pragma once

#include <ctime>

struct DrillConditions;

/* What a finished drill hands to the practice record. */
struct DrillResult {
    std::time_t end_time = 0;
    int machigai_num = 0;
    double ichimon_sec = 0.0;
    double zenmon_sec = 0.0;
};

/* Prints the conditions at the start of a drill (also of a display-only run). */
void print_headline(const DrillConditions &c);

/* Runs the drill and prints its times. Returns 0; 1 when the conditions
** cannot be drilled (reported, the run ends with the closing texts); 2 when
** an impossible operator was met, or when input ended or the run was
** interrupted before the last answer (reported; the run ends at once with
** status 1 and records nothing). Interrupts are caught only while problems
** are answered. */
int run_drill(const DrillConditions &c, DrillResult *result);
