/*
** Operand draws: by digit count for the grade-3 kinds, and the default draw
** by a configured maximum.
*/
#pragma once

struct MtState;
struct TermRule;

/* A positive operand drawn by `rule`: mode 1 first operand, 2 second
** operand, 3 quotient drawn first. A rule that leaves nothing to draw (digit
** count outside 1..9, an empty bounded or stepped range, a step whose every
** result ends in 0) is a programmer error: it asserts, and otherwise gives 2. */
int get_operand(MtState *st, const TermRule &rule, int mode);

/* The default draw of maximum m: m/10 + 2 .. m, never a multiple of 10. */
int default_operand(MtState *st, int m);
