/*
** Decimal pairs of grade-3 answers: rounding to the asked places, dropping
** written trailing zeros and telling whole numbers from fractions.
*/
#include "problems/decimal.h"

#include <cassert>
#include <cstdio>

/* 10^k for 0 <= k <= 18. */
static long long dec_pow10(int k)
{
    long long p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

int num_keta(long long v)
{
    char buf[32];
    return std::snprintf(buf, sizeof buf, "%lld", v);
}

/* Rounds v x 10^e half up to p places (p <= 0). Raw results are positive;
** the digit counts and exponents of every grade-3 kind keep v x 10^e far
** within 64 bits. */
static DecPair round_places(long long v, int e, int p)
{
    if (e >= 0) {
        assert(e <= 9 && v <= 9223372036854775807LL / dec_pow10(e));
        return DecPair{v * dec_pow10(e), 0};
    }
    if (p < e) return DecPair{v, e}; /* fewer places than asked: exact */
    long long k = static_cast<long long>(p) - e;
    if (k > 18) return DecPair{0, p}; /* far below half a unit of the last place */
    long long unit = dec_pow10(static_cast<int>(k));
    /* half up as (v + unit / 2) / unit, which could pass 64 bits */
    return DecPair{v / unit + (v % unit >= unit - unit / 2 ? 1 : 0), p};
}

DecPair round_ans(long long v, const TermRule &rule, int p, int quotient)
{
    int e = quotient ? rule.exp1 - rule.exp2 : rule.exp1 + rule.exp2;
    return round_places(v, e, p);
}

DecPair round_ans_q(long long v, const TermRule &rule, int p)
{
    return round_places(v, rule.exp_ans, p);
}

/* A zero has no trailing zero to drop: its one digit is the number. */
int cut_zero2(DecPair *d)
{
    if (d->v == 0 || d->v % 100 != 0) return 0;
    d->v /= 100;
    d->e += 2;
    return 1;
}

int cut_zero1(DecPair *d)
{
    if (d->v % 10 != 0 || d->v % 100 == 0) return 0; /* no "0", or part of "00" */
    d->v /= 10;
    d->e += 1;
    return 1;
}

int dec_type(int keta, int e)
{
    if (e >= 0) return 1;
    return keta > -e ? 3 : 2;
}

int dec_type_val(long long v, int e)
{
    if (e >= 0) return 1;
    int n = num_keta(v);
    if (n + e <= 0) return 2;
    /* here -e < n <= 20; 10^19 would not fit, but v % 10^19 is v itself */
    long long frac = -e > 18 ? v : v % dec_pow10(-e);
    return frac != 0 ? 3 : 1;
}
