/*
** Problem display: the three layouts, the number printer and the operators.
*/
#pragma once

#include <string>

struct DrillConditions;
struct Problem;

/* Prints v x 10^e with digit grouping, right-aligned in a field of num_haba
** digits (0: no alignment), ending the line when newline is 1. Returns the
** characters printed for the number itself. */
int printc2(long long v, int num_haba, int newline, int e);

/* The number as printc2 prints it without alignment. */
std::string grouped_text(long long v, int e);

/* "+", "-", "*", "/" for 0..3 (print_op2: a blank for 0). Return 0, or 1
** after the message for an impossible index. */
int print_op(int op);
int print_op2(int op);

/* Shows problem i; `first` is false for a repeat after a wrong answer.
** Returns 0, or 1 on an impossible operator (the drill then ends with 1). */
int show_problem(const DrillConditions &c, const Problem &p, int i, bool first);

/* Shows problem i in the layout of c.hyouji_format without the count of
** problems left before it. Returns 0, or 1 on an impossible operator. */
int show_layout(const DrillConditions &c, const Problem &p, int i);
