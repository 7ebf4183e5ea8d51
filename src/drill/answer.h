/*
** Answer entry: the written-form checks of a typed answer and the judgement
** against the problem's (rounded) answer.
*/
#pragma once

#include <string>

struct DrillConditions;
struct Problem;

/* Checks the typed line (without its line end) for the written form: yen 1
** requires the yen mark before the number, decimals 1 allows a point. Sets
** *typed_ans (0 when rejected) and *typed_exp. Returns 1 accepted, 0 rejected
** after printing the message that points at the fault; digits that do not fit
** an int are rejected without a message (*typed_ans 0, never a correct answer). */
int check_ans(const std::string &line, int *typed_ans, int yen, int decimals, int *typed_exp);

/* The yen and decimals switches of problem i. */
void answer_form(const DrillConditions &c, const Problem &p, int i, int *yen, int *decimals);

/* Converts the typed line of problem i (grade 0: a plain integer, written
** without commas) and judges it; prints the rounding hints of a wrong grade-3
** product and the hint of a grade-0 answer written with commas. Returns true
** when correct. */
bool judge_entry(const DrillConditions &c, const Problem &p, int i, const std::string &line);

/* Judges the typed line of problem i once, printing nothing: a line that
** the written-form checks reject is wrong. Returns true when correct. */
bool judge_entry_silently(const DrillConditions &c, const Problem &p, int i,
                          const std::string &line);

/* Prints the answer of problem i in its written form: the yen mark where
** the answer needs it, comma groups, and at grade 3 the rounded decimals
** (trailing zeros of the fraction left out). No line end. */
void print_written_answer(const DrillConditions &c, const Problem &p, int i);
