/*
** Operand draws: numbers of a digit count that never end in 0 (grade-3
** kinds, optionally stepped or bounded), and the default draw by a maximum.
*/
#include "problems/operand.h"

#include <cassert>
#include <cstdint>

#include "problems/mt.h"
#include "problems/term_rule.h"

/* Result of a rule that leaves nothing to draw: the smallest operand, which
** keeps every later division defined. The built-in tables never give one. */
static const int OPERAND_FALLBACK = 2;

/* Whether a draw of v in vlo..vhi can succeed: v x step (or v itself when
** step_in_v is false) must not end in 0. That depends only on v mod 10, so
** ten consecutive values decide it. */
static bool operand_range_drawable(long long vlo, long long vhi, long long step, bool step_in_v)
{
    for (long long v = vlo; v <= vhi && v < vlo + 10; v++) {
        long long shown = step_in_v ? v * step : v;
        if (shown % 10 != 0) return true;
    }
    return false;
}

/* Draws v in (lo / s + 1) .. hi / s and returns v x s, repeating while the
** checked value (v x s, or v when step_in_v is false) is a multiple of 10. */
static int operand_draw_stepped(MtState *st, long long lo, long long hi, long long s,
                                bool step_in_v)
{
    long long vlo = lo / s + 1;
    long long width = hi / s - lo / s;
    if (!(width > 0 && operand_range_drawable(vlo, vlo + width - 1, s, step_in_v))) {
        assert(!"get_operand: step leaves no operand to draw");
        return OPERAND_FALLBACK;
    }
    for (;;) {
        long long v = vlo + static_cast<long long>(gen_MT(st) % static_cast<std::uint32_t>(width));
        long long checked = step_in_v ? v * s : v;
        if (checked % 10 != 0) return static_cast<int>(v * s);
    }
}

int get_operand(MtState *st, const TermRule &rule, int mode)
{
    int d = mode == 1 ? rule.keta1 : mode == 2 ? rule.keta2 : rule.keta_ans;
    if (mode < 1 || mode > 3 || d < 1 || d > 9) { /* 10 digits do not fit an int */
        assert(!"get_operand: mode or digit count out of range");
        return OPERAND_FALLBACK;
    }
    long long pow10 = 1;
    for (int j = 0; j < d; j++) pow10 *= 10;
    long long hi = pow10 - 1;
    long long lo = pow10 / 10 + 1;

    if (mode == 3) {
        if (rule.ans_min != 0 && rule.ans_min > lo) lo = rule.ans_min;
        if (rule.ans_max != 0 && rule.ans_max < hi) hi = rule.ans_max;
        if (rule.ans_step != 0) return operand_draw_stepped(st, lo, hi, rule.ans_step, true);
    } else if (mode == 1 && rule.step1 != 0) {
        return operand_draw_stepped(st, lo, hi, rule.step1, false);
    }

    if (!(lo <= hi && operand_range_drawable(lo, hi, 1, false))) {
        assert(!"get_operand: bounds leave no operand to draw");
        return OPERAND_FALLBACK;
    }
    std::uint32_t width = static_cast<std::uint32_t>(hi - lo + 1);
    for (;;) {
        long long v = lo + static_cast<long long>(gen_MT(st) % width);
        if (v % 10 != 0) return static_cast<int>(v);
    }
}

int default_operand(MtState *st, int m)
{
    return get_MTran(st, m / 10 + 2, m, 1);
}
