// Operand draws by digit count (stepped, bounded) and the default draw by a maximum.
#include "problems/operand.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "problems/mt.h"
#include "problems/term_rule.h"

namespace
{

// Checks operand drawing by making many draws from generators with fixed seeds, so a run gives the
// same outcome each time. Rows of the rule tables build their rule here, with the fields not
// passed left at zero, and pair it with a mode and the results it allows. The tests cover ranges
// and trailing zeros, the exact generator words used, rules that leave nothing to draw, and the
// draw by a maximum. Each test seeds its own state.
TermRule rule_of(int keta1, int step1, int keta2, int keta_ans, int ans_min, int ans_max,
                 int ans_step)
{
    TermRule r{};
    r.keta1 = keta1;
    r.step1 = step1;
    r.keta2 = keta2;
    r.keta_ans = keta_ans;
    r.ans_min = ans_min;
    r.ans_max = ans_max;
    r.ans_step = ans_step;
    return r;
}

// Number of trailing zeros of a positive number.
int trailing_zeros(int v)
{
    // Needs v above 0, since 0 % 10 stays 0 and the loop would not end. For 110000 it divides four
    // times and stops at 11.
    int z = 0;
    for (; v % 10 == 0; v /= 10) z++;
    return z;
}

TEST(GetOperand, DrawsTheDigitRangeWithItsStepAndBounds)
{
    // The zero count is exact, which moves the ends: with step 10000 over six digits, 100000 has
    // five zeros, so the smallest result is 110000. reached is false where 20000 draws are too few
    // to count on hitting both ends.
    struct Case {
        const char *what;
        TermRule rule;
        int mode;
        int lo, hi;   // smallest and largest possible result
        int step;     // every result is a multiple of it
        int zeros;    // trailing zeros of every result
        bool reached; // the draws reach both lo and hi
    } cases[] = {
        {"one digit", rule_of(1, 0, 0, 0, 0, 0, 0), 1, 2, 9, 1, 0, true},
        {"two digits", rule_of(0, 0, 2, 0, 0, 0, 0), 2, 11, 99, 1, 0, true},
        {"three digits", rule_of(0, 0, 3, 0, 0, 0, 0), 2, 101, 999, 1, 0, true},
        {"quotient, four digits", rule_of(0, 0, 0, 4, 0, 0, 0), 3, 1001, 9999, 1, 0, false},
        {"step1 10", rule_of(6, 10, 0, 0, 0, 0, 0), 1, 100010, 999990, 10, 1, false},
        {"step1 10000", rule_of(6, 10000, 0, 0, 0, 0, 0), 1, 110000, 990000, 10000, 4, true},
        {"step1 is mode 1 only", rule_of(3, 10, 3, 3, 0, 0, 0), 2, 101, 999, 1, 0, true},
        {"ans_max 500", rule_of(0, 0, 0, 3, 0, 500, 0), 3, 101, 499, 1, 0, true},
        {"ans_min 500", rule_of(0, 0, 0, 3, 500, 0, 0), 3, 501, 999, 1, 0, true},
        {"bounds outside the digits", rule_of(0, 0, 0, 3, 50, 5000, 0), 3, 101, 999, 1, 0, true},
        {"ans_step 8", rule_of(0, 0, 0, 3, 0, 0, 8), 3, 104, 992, 8, 0, true},
        {"ans_step 5", rule_of(0, 0, 0, 3, 0, 0, 5), 3, 105, 995, 5, 0, true},
        {"ans_* are mode 3 only", rule_of(3, 0, 0, 3, 500, 0, 8), 1, 101, 999, 1, 0, true},
    };
    for (const Case &c : cases) {
        MtState st;
        init_MT(2024, &st);
        // Starting at the opposite ends means that low and high match the bounds only if those
        // values were really drawn.
        int low = c.hi, high = c.lo;
        for (int k = 0; k < 20000; k++) {
            int v = get_operand(&st, c.rule, c.mode);
            // This check must come before trailing_zeros, which needs a positive number.
            ASSERT_GE(v, c.lo) << c.what;
            ASSERT_LE(v, c.hi) << c.what;
            ASSERT_EQ(v % c.step, 0) << c.what << ": " << v;
            ASSERT_EQ(trailing_zeros(v), c.zeros) << c.what << ": " << v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (c.reached) {
            EXPECT_EQ(low, c.lo) << c.what;
            EXPECT_EQ(high, c.hi) << c.what;
        }
    }
}

// The exact words consumed fix the problems of a seed. In the stepped draw
// an off-by-one width would only add 125 x 8 = 1000, which is skipped anyway.
TEST(GetOperand, StepDrawsUseTheDescribedWidth)
{
    MtState st;
    init_MT(5, &st);
    // The reference generator has the same seed and must stay in step with st. A rejected try uses
    // up a word too, so one draw too many or too few in either rule shifts all later comparisons.
    std::mt19937 ref(5);
    TermRule step8 = rule_of(0, 0, 0, 3, 0, 0, 8);
    TermRule plain = rule_of(0, 0, 3, 0, 0, 0, 0);
    for (int k = 0; k < 500; k++) {
        long long v;
        do v = 13 + ref() % 112; // 101/8 + 1 .. 999/8
        while (v * 8 % 10 == 0);
        ASSERT_EQ(get_operand(&st, step8, 3), v * 8);
        do v = 101 + ref() % 899;
        while (v % 10 == 0);
        ASSERT_EQ(get_operand(&st, plain, 2), v);
    }
}

TEST(GetOperand, RulesWithNothingToDrawAreProgrammerErrors)
{
    // Each row empties the range in its own way: 500 alone is left but ends in 0, and a multiple
    // of 10 always does.
    struct Case {
        const char *what;
        TermRule rule;
        int mode;
    } cases[] = {
        {"no digits", rule_of(0, 0, 0, 0, 0, 0, 0), 1},
        {"ten digits", rule_of(0, 0, 10, 0, 0, 0, 0), 2},
        {"step of 10 for the quotient", rule_of(0, 0, 0, 3, 0, 0, 10), 3},
        {"bounds cross", rule_of(0, 0, 0, 3, 995, 991, 0), 3},
        {"only 500 left", rule_of(0, 0, 0, 3, 500, 500, 0), 3},
        {"step wider than the range", rule_of(2, 1000, 0, 0, 0, 0, 0), 1},
    };
    for (const Case &c : cases) {
        MtState st;
        init_MT(1, &st);
        // Asserts in test builds; otherwise ends with the smallest operand, never hanging.
        EXPECT_DEBUG_DEATH(EXPECT_EQ(get_operand(&st, c.rule, c.mode), 2), "get_operand") << c.what;
    }
}

TEST(DefaultOperand, DrawsFromATenthPlusTwoToTheMaximum)
{
    // The low end is m / 10 + 2 in whole numbers: 99 gives 9 + 2 = 11, and 5 gives 0 + 2 = 2.
    struct Case {
        int m, lo, hi;
    } cases[] = {
        {99, 11, 99}, {999, 101, 999}, {500, 52, 499}, // 500 itself ends in 0
        {5, 2, 5},    {19, 3, 19},
    };
    for (const Case &c : cases) {
        MtState st;
        init_MT(11, &st);
        int low = c.hi, high = c.lo;
        for (int k = 0; k < 5000; k++) {
            int v = default_operand(&st, c.m);
            ASSERT_NE(v % 10, 0) << c.m;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Equality also catches a draw outside the range, because it would push low or high past
        // the expected end.
        EXPECT_EQ(low, c.lo) << c.m;
        EXPECT_EQ(high, c.hi) << c.m;
    }
}

} // namespace
