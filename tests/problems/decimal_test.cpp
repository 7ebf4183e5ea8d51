// Decimal pairs: digit counts, rounding of grade-3 results, zero reduction, kinds.
#include "problems/decimal.h"

#include <climits>

#include <gtest/gtest.h>

namespace
{

TermRule product_rule(int exp1, int exp2)
{
    TermRule r{};
    r.exp1 = exp1;
    r.exp2 = exp2;
    return r;
}

TEST(NumKeta, CountsSignAndDigits)
{
    EXPECT_EQ(num_keta(0), 1);
    EXPECT_EQ(num_keta(9999), 4);
    EXPECT_EQ(num_keta(10000), 5);
    EXPECT_EQ(num_keta(-45), 3);
    EXPECT_EQ(num_keta(INT_MIN), 11); // "-2147483648"
    EXPECT_EQ(num_keta(LLONG_MIN), 20);
}

TEST(RoundAns, RoundsHalfUpToTheAskedPlaces)
{
    struct Case {
        int v, exp1, exp2, p, quotient;
        DecPair want;
    } cases[] = {
        {270, -2, -1, -2, 0, {27, -2}},     // e -3: exact in two places
        {4, -2, -1, -2, 0, {0, -2}},        // below half a unit
        {5, -2, -1, -2, 0, {1, -2}},        // exactly half rounds up
        {56088, -4, -1, -2, 0, {56, -2}},   // 0.0123 * 45.6
        {5111, 0, -1, 0, 0, {511, 0}},      // e -1 to whole
        {540125, 0, -1, 0, 0, {54013, 0}},  // 4,321 * 12.5 = 54,012.5
        {123, -1, 0, -2, 0, {123, -1}},     // fewer places than asked: kept
        {56, 0, 1, -2, 0, {560, 0}},        // e > 0 written out
        {1234, -1, -3, -2, 1, {123400, 0}}, // quotient: e = -1 - (-3) = 2
        {12345, -6, -3, -2, 1, {1235, -2}}, // quotient: e = exp1 - exp2 = -3
        {7, -20, 0, 0, 0, {0, 0}},          // far below a unit, no overflow
    };
    for (const Case &c : cases) {
        DecPair d = round_ans(c.v, product_rule(c.exp1, c.exp2), c.p, c.quotient);
        EXPECT_EQ(d.v, c.want.v) << c.v;
        EXPECT_EQ(d.e, c.want.e) << c.v;
    }
}

TEST(RoundAnsQ, UsesTheQuotientExponent)
{
    TermRule r{};
    r.exp1 = -4; // ignored: only exp_ans counts
    r.exp2 = -3;
    r.exp_ans = -1;
    DecPair d = round_ans_q(123, r, -2);
    EXPECT_EQ(d.v, 123);
    EXPECT_EQ(d.e, -1);
    r.exp_ans = -3;
    d = round_ans_q(4995, r, -2);
    EXPECT_EQ(d.v, 500);
    EXPECT_EQ(d.e, -2);
    r.exp_ans = 1;
    d = round_ans_q(25, r, 0);
    EXPECT_EQ(d.v, 250);
    EXPECT_EQ(d.e, 0);
}

TEST(CutZero, DropsTwoZerosOrALoneOne)
{
    struct Case {
        DecPair in;
        int r2;
        DecPair out2;
        int r1;
        DecPair out1;
    } cases[] = {
        {{1200, -2}, 1, {12, 0}, 0, {1200, -2}},  {{150, -2}, 0, {150, -2}, 1, {15, -1}},
        {{1500, -3}, 1, {15, -1}, 0, {1500, -3}}, {{56, -2}, 0, {56, -2}, 0, {56, -2}},
        {{1000, -2}, 1, {10, 0}, 0, {1000, -2}}, // only one reduction step
        {{0, -2}, 0, {0, -2}, 0, {0, -2}},       // a zero keeps its one digit
    };
    for (const Case &c : cases) {
        DecPair d2 = c.in, d1 = c.in;
        EXPECT_EQ(cut_zero2(&d2), c.r2) << c.in.v;
        EXPECT_EQ(d2.v, c.out2.v) << c.in.v;
        EXPECT_EQ(d2.e, c.out2.e) << c.in.v;
        EXPECT_EQ(cut_zero1(&d1), c.r1) << c.in.v;
        EXPECT_EQ(d1.v, c.out1.v) << c.in.v;
        EXPECT_EQ(d1.e, c.out1.e) << c.in.v;
    }
}

TEST(DecType, WholeBelowOneOrMixed)
{
    EXPECT_EQ(dec_type(6, 0), 1);
    EXPECT_EQ(dec_type(4, -4), 2);
    EXPECT_EQ(dec_type(5, -4), 3);
    EXPECT_EQ(dec_type(6, -4), 3);

    EXPECT_EQ(dec_type_val(123, 1), 1);
    EXPECT_EQ(dec_type_val(123000, -3), 1); // fraction all zeros
    EXPECT_EQ(dec_type_val(123001, -3), 3);
    EXPECT_EQ(dec_type_val(12345, -5), 2); // as many digits as places
    EXPECT_EQ(dec_type_val(123, -5), 2);
    EXPECT_EQ(dec_type_val(13000, -3), 1);  // 104 x 0.125
    EXPECT_EQ(dec_type_val(100010, -5), 3); // a zero in the middle of the fraction
}

} // namespace
