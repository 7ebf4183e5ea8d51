/*
** The timed drill: headline, clock, every problem shown and answered until
** correct, and the printed times.
*/
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "problems/mondai.h"

struct DrillConditions;

/* One wrong entry of a drill: where in the drill it was typed (`at`, from
** 0), the problem's own number `i` (which decides its written form), the
** problem and the line as typed (without its line end; "" for an empty line). */
struct DrillMiss {
    int at = 0;
    int i = 0;
    Problem p;
    std::string typed;
};

/* What a finished drill hands to the practice record, and its wrong entries
** in the order they were typed (every retry of a problem is an entry). */
struct DrillResult {
    std::time_t end_time = 0;
    int machigai_num = 0;
    double ichimon_sec = 0.0;
    double zenmon_sec = 0.0;
    std::vector<DrillMiss> misses;
};

/* A problem handed to the drill instead of drawn: its own number `i` in the
** drill or sitting it came from, and the problem. */
struct GivenProblem {
    int i = 0;
    Problem p;
};

/* What a drill may be given besides its conditions. */
struct DrillPlan {
    /* the problems to answer, in this order, instead of mondai_num drawn
    ** ones; the count shown before each is that of the list */
    const std::vector<GivenProblem> *given = nullptr;
    /* called with the result right under the count of wrong answers, before
    ** the empty line that ends the result; not called when all were right */
    std::function<void(const DrillResult &)> under_misses;
};

/* Prints the conditions at the start of a drill (also of a display-only run). */
void print_headline(const DrillConditions &c);

/* Runs the drill and prints its times. Returns 0; 1 when the conditions
** cannot be drilled (reported, the run ends with the closing texts); 2 when
** an impossible operator was met, or when input ended or the run was
** interrupted before the last answer (reported; the run ends at once with
** status 1 and records nothing). Interrupts are caught only while problems
** are answered. */
int run_drill(const DrillConditions &c, DrillResult *result, const DrillPlan &plan = DrillPlan());
