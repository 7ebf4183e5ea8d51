/*
** Decimal pairs of grade-3 answers: rounding, trailing-zero reduction and
** the kind of a number (whole, below one, mixed).
*/
#pragma once

#include "problems/term_rule.h"

/* Characters of v written in decimal, "-" included. */
int num_keta(long long v);

/* Raw result v of a grade-3 problem rounded half up to p places (p is -2 or
** 0). Its exponent is exp1 + exp2 for a product (quotient 0), exp1 - exp2 for
** a quotient of a dividend drawn first (quotient 1). */
DecPair round_ans(long long v, const TermRule &rule, int p, int quotient);

/* The same for a quotient drawn first, whose exponent is exp_ans. */
DecPair round_ans_q(long long v, const TermRule &rule, int p);

/* Drops a trailing "00" (cut_zero2) or a single trailing "0" that is not
** part of "00" (cut_zero1). Return 1 with *d reduced, or 0 with *d unchanged. */
int cut_zero2(DecPair *d);
int cut_zero1(DecPair *d);

/* 1 whole number, 2 below one, 3 whole part and fraction. */
int dec_type(int keta, int e);
int dec_type_val(long long v, int e);
