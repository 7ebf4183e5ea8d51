/*
** Problem sets: the per-drill marks and kind tables, and the build of each
** problem forwards from its first term or backwards from its answer.
*/
#pragma once

#include "problems/term_rule.h"
#include "settings/conditions.h" /* KOU_MAX */

struct MtState;

/* Operator indices of Problem::enzan; they follow the bit numbers of the
** operator bits OP_ADD .. OP_DIV of enzan_bits. */
enum : int { OPI_ADD = 0, OPI_SUB = 1, OPI_MUL = 2, OPI_DIV = 3 };

/* The largest value a term or running value of a problem may take: grade-0
** problems are exact in 64 bits, graded ones within the int range of the
** written-form reader. Answers are read to the same range. */
constexpr long long MONDAI_VALUE_MAX = 9223372036854775807LL;
constexpr long long MONDAI_GRADED_MAX = 2147483647LL;

/* One problem. acc[k] is the running value after term k, evaluated strictly
** left to right; the answer is acc[kou_num - 1]. Every term and running value
** is exact, 2..MONDAI_VALUE_MAX or MONDAI_GRADED_MAX (a grade-3 kind's raw operands and results),
** and every division exact except in the grade-3 kinds whose quotient is
** rounded. For grade-3 multiplication and division `rule` is the kind the
** problem was built from (has_rule). */
struct Problem {
    long long kou[KOU_MAX] = {};
    int enzan[KOU_MAX - 1] = {};
    long long acc[KOU_MAX] = {};
    int kou_num = 0;
    bool has_rule = false;
    TermRule rule = {};
};

/* Marks drawn once per drill: which problems hold a subtraction, which
** operand sizes each multiplication or division gets, and the shuffled
** grade-3 kind tables (problems 1-10 use the first of each pair). */
struct DrillMarks {
    int minus_slot[20] = {};
    int keta_slot[20] = {};
    int swap_slot[20] = {};
    TermRule kake_mumei[10] = {};
    TermRule kake_mei[10] = {};
    TermRule wari_mumei[10] = {};
    TermRule wari_mei[10] = {};
};

/* Draws the marks and shuffles the tables, right after seeding. */
void make_slots(MtState *st, const DrillConditions &c, DrillMarks *marks);

/* Builds problem i (0-based) of conditions that conditions_are_drillable
** accepted into *p and returns 0. Its term count is kou_of_problem's; below 1
** it gives one term (kou_num 1).
** Problems beyond the marks reuse them: minus_slot of i mod 10, keta_slot,
** swap_slot and the kind tables of i mod 20. An impossible operator returns 1
** after calc_op's message; the caller then ends the run (status 1). Every
** value of *p is exact and within the grade's maximum: a term that would pass it
** is drawn from the range that leaves room for the steps after it. */
int make_mondai(MtState *st, const DrillConditions &c, const DrillMarks &marks, int i, Problem *p);

/* a op b on 64-bit integers; an inexact division sets *flag to 0, a result
** beyond 64 bits sets it to 2 (and gives 0). An op outside 0..3 prints its
** message, sets *flag to 1 and returns -1 (the drill then waits for one
** character and ends the run). */
long long calc_op(long long a, long long b, int op, int *flag);

/* Whether a configuration can be drilled, every problem built in a moment
** within the grade's maximum value: refused are graded + - with fewer than two terms,
** graded + - of two terms whose first term can never exceed the second by 2,
** grade-3 division with more than two terms, grade-5 multiplication with
** max_num1 below 1002, and more terms than even the smallest draws can take
** without passing that maximum. Prints the reason, naming the file and
** the setting, and an empty line, and returns false when it cannot. */
bool conditions_are_drillable(const DrillConditions &c);
