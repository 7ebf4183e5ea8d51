/*
** TermRule: how the operands of one grade-3 multiplication or division
** problem are drawn, shown and rounded.
*/
#pragma once

/* Eleven fields, in this order (the kind tables are written in it). */
struct TermRule {
    int keta1;          /* digits of the first operand (dividend or multiplicand), mode 1 */
    int exp1;           /* decimal exponent of the first operand */
    int step1;          /* not 0: the first operand is step1 x v, v not a multiple of 10 */
    int keta2;          /* digits of the second operand (divisor or multiplier), mode 2 */
    int exp2;           /* decimal exponent of the second operand */
    int keta_ans;       /* digits of a quotient drawn first (mode 3) */
    int exp_ans;        /* decimal exponent of that quotient */
    int ans_min;        /* not 0 and above the digit range's low end: the quotient's lower bound */
    int ans_max;        /* not 0 and below the digit range's high end: its upper bound */
    int ans_step;       /* not 0: the quotient is ans_step x v, never a multiple of 10 */
    int dividend_first; /* 1: dividend drawn first, quotient rounded; 0: quotient drawn first */
};

/* A decimal pair: the value v x 10^e. */
struct DecPair {
    long long v;
    int e;
};
