// Problem sets: the per-drill marks, the grade-3 kind tables, forward and
// backward builds, and the refusal of drills that could never be built.
#include "problems/mondai.h"

#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fixtures/temp_file.h"
#include "problems/mt.h"
#include "settings/conditions.h"

namespace
{


// Builds the conditions the tests below vary. `bits` is a mask with one bit for each operator
// number: 1 is +, 2 is -, 4 is * and 8 is /, so 3 allows + and -, and 15 allows all four.
// `conf_file` matters to the refusal tests, which expect this path inside the printed message.
DrillConditions conds(int kyuu, int bits, int kou, int max1 = 99, int max2 = 99)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.enzan_bits = bits;
    c.kou_num = kou;
    c.max_num1 = max1;
    c.max_num2 = max2;
    c.mondai_num = 20;
    c.conf_file = "kyuu_conf/test.txt";
    return c;
}

// Problems 0..count-1 of a drill seeded with `seed`, as the drill builds them.
std::vector<Problem> drill(const DrillConditions &c, std::uint32_t seed, int count,
                           DrillMarks *marks_out = nullptr)
{
    // One generator state serves the whole drill, and make_slots draws from it before the first
    // problem does. Building a problem earlier, or seeding again between problems, would give
    // other numbers for the same seed.
    MtState st;
    init_MT(seed, &st);
    DrillMarks marks;
    make_slots(&st, c, &marks);
    std::vector<Problem> problems;
    for (int i = 0; i < count; i++) {
        Problem p;
        // A non-fatal check, since ASSERT_ macros work only in functions returning void; after a
        // failure the loop goes on and the vector still gets its `count` entries.
        EXPECT_EQ(make_mondai(&st, c, marks, i, &p), 0);
        problems.push_back(p);
    }
    // Callers that compare problems with their marks pass a pointer; for the others the default
    // null skips the copy. With a count of 0 the marks are still drawn, which the keta_slot test
    // uses.
    if (marks_out) *marks_out = marks;
    return problems;
}

// Divides by ten until one digit is left: 345 becomes 34, then 3, and n is 3. Zero counts as one
// digit, and so does a negative value, because the loop does not run for it.
int digits(long long v)
{
    int n = 1;
    for (; v >= 10; v /= 10) n++;
    return n;
}

// A problem of n terms has n - 1 operators, enzan[k] standing between kou[k] and kou[k + 1].
// Writing the bound as k + 1 < kou_num keeps the loop off the unused entry after the last operator
// and gives false for a problem of one term.
bool has_op(const Problem &p, int op)
{
    for (int k = 0; k + 1 < p.kou_num; k++)
        if (p.enzan[k] == op) return true;
    return false;
}

// Compares field by field, so a field added to TermRule takes no part in the kind and same-seed
// tests until it is listed here.
bool same_rule(const TermRule &a, const TermRule &b)
{
    return a.keta1 == b.keta1 && a.exp1 == b.exp1 && a.step1 == b.step1 && a.keta2 == b.keta2 &&
           a.exp2 == b.exp2 && a.keta_ans == b.keta_ans && a.exp_ans == b.exp_ans &&
           a.ans_min == b.ans_min && a.ans_max == b.ans_max && a.ans_step == b.ans_step &&
           a.dividend_first == b.dividend_first;
}

// Compares the parts of two problems that are in use: kou_num terms and running values, and one
// operator fewer. The rule is compared even when has_rule is false on both sides, so problems
// without a kind must also carry equal rule fields to count as the same.
bool same_problem(const Problem &a, const Problem &b)
{
    if (a.kou_num != b.kou_num || a.has_rule != b.has_rule || !same_rule(a.rule, b.rule))
        return false;
    for (int k = 0; k < a.kou_num; k++) {
        if (a.kou[k] != b.kou[k] || a.acc[k] != b.acc[k]) return false;
        if (k + 1 < a.kou_num && a.enzan[k] != b.enzan[k]) return false;
    }
    return true;
}

/* ---- calc_op ---- */

TEST(CalcOp, ComputesExactlyIn64BitsAndFlagsInexactDivisionAndOverflow)
{
    // `flag` is the value expected after the call when it was -1 before: still -1 for an exact
    // result, 0 for a division with a remainder, 2 for a result outside 64 bits. The
    // multiplication limit lies between two neighbours: 3037000499 squared is 9223372030926249001
    // and fits, while 3037000500 squared is 9223372037000250000, past LLONG_MAX.
    struct Case {
        long long a, b;
        int op;
        long long result;
        int flag;
    } cases[] = {
        {7, 2, OPI_ADD, 9, -1},
        {7, 2, OPI_SUB, 5, -1},
        {7, 2, OPI_MUL, 14, -1},
        {8, 2, OPI_DIV, 4, -1},
        {7, 2, OPI_DIV, 3, 0},
        {-7, 2, OPI_DIV, -3, 0}, // truncated toward zero
        // the 32-bit range is passed exactly
        {INT_MAX, 1, OPI_ADD, 2147483648LL, -1},
        {INT_MIN, 1, OPI_SUB, -2147483649LL, -1},
        {65536, 65536, OPI_MUL, 4294967296LL, -1},
        {100000, 100000, OPI_MUL, 10000000000LL, -1},
        {INT_MIN, -1, OPI_DIV, 2147483648LL, -1},
        // 64 bits are the limit: a result beyond them is flagged 2, never wrapped
        {LLONG_MAX - 1, 1, OPI_ADD, LLONG_MAX, -1},
        {LLONG_MAX, 1, OPI_ADD, 0, 2},
        {LLONG_MIN, 1, OPI_SUB, 0, 2},
        {3037000499LL, 3037000499LL, OPI_MUL, 9223372030926249001LL, -1},
        {3037000500LL, 3037000500LL, OPI_MUL, 0, 2},
        {LLONG_MIN, -1, OPI_DIV, 0, 2},
    };
    for (const Case &c : cases) {
        // Set again for each row, so that a flag raised by one row cannot pass for the result of
        // the next.
        int flag = -1;
        EXPECT_EQ(calc_op(c.a, c.b, c.op, &flag), c.result) << c.a << " op" << c.op << " " << c.b;
        EXPECT_EQ(flag, c.flag) << c.a << " op" << c.op << " " << c.b;
    }
}

// The operators are numbered 0 to 3, so 4 is the first number that names none. The call is
// expected to print its message, return -1 and set the flag to 1, and to leave standard input
// alone.
TEST(CalcOp, ImpossibleOperatorWaitsForOneCharacter)
{
    const TempFile input("stdin.txt"); /* removed with its folder; stdin keeps it open */
    FILE *fp = std::fopen(input.path.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs("xy\n", fp);
    std::fclose(fp);
    // Standard input now comes from a file with known text, so a character taken by calc_op would
    // show in the check below, and the test cannot hang on a terminal.
    ASSERT_NE(std::freopen(input.path.c_str(), "r", stdin), nullptr);

    int flag = -1;
    testing::internal::CaptureStdout();
    int r = calc_op(5, 3, 4, &flag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "calc_op():存在しない演算子番号です。\n");
    EXPECT_EQ(r, -1);
    EXPECT_EQ(flag, 1);
    // The file begins with "xy"; getting 'y' here would mean that calc_op had taken one character
    // itself.
    EXPECT_EQ(std::getchar(), 'x') << "calc_op reads nothing: its caller waits";
}

/* ---- make_slots ---- */

// The kind tables in stored order, as the operands print in display format 0
// (d a digit); division kinds name the dividend's kind and the quotient's bounds.
const char *const KIND_FORMS[4][10] = {
    {"dddd * dd0", "ddddd * dd", "0.0ddd * dd.d", "dddd * ddd", "0.dddd * 0.ddd", "dd.d * ddd.d",
     "dddd * ddd", "dddd * 0.0dd", "dddd * ddd", "dddd * d.dd"},
    {"dddd * ddd", "ddd * dddd", "dddd * 0.ddd", "dddd * ddd", "dddd * dd.d", "dddd * dd.d",
     "dddd * 0.0dd", "ddddd * dd", "dddd * 0.ddd", "dddd * ddd"},
    {"whole / ddd = ddd", "whole / ddd = ddd", "below one / d.dd = 0.ddd (up to 500)",
     "whole / dddd = dd", "0.ddddd / 0.ddd, quotient rounded", "whole / ddd = ddd",
     "mixed / 0.0dd = dd.d (from 500)", "mixed / d.d = d.ddd", "whole / dd0 = ddd",
     "mixed / ddd = 0.ddd"},
    {"whole / ddd = ddd", "whole / dd = dddd", "whole / 0.ddd = ddd (a multiple of 8)",
     "whole / ddd = ddd", "dd / 0.0dd, quotient rounded", "whole / dddd = dd", "whole / ddd = ddd",
     "whole / dd.d = dd0", "whole / 0.ddd = ddd (a multiple of 8)",
     "whole / dd.d = ddd (a multiple of 5)"},
};

// Writes a number of `keta` digits times 10^e with every digit as d. Three digits with e 1 give
// "ddd0", four with e -2 give "dd.dd", two with e -3 give "0.0dd".
std::string digit_form(int keta, int e)
{
    std::string d(static_cast<size_t>(keta), 'd');
    if (e >= 0) return d + std::string(static_cast<size_t>(e), '0');
    int f = -e;
    // Strictly more digits than places are needed for a whole part. With as many digits as places,
    // such as three digits and e -3, the last line is reached and adds no zeros: "0.ddd".
    if (keta > f)
        return d.substr(0, static_cast<size_t>(keta - f)) + "." +
               d.substr(static_cast<size_t>(keta - f));
    return "0." + std::string(static_cast<size_t>(f - keta), '0') + d;
}

// Turns a rule into the text used in KIND_FORMS, so that a shuffled table can be compared with the
// stored order without knowing the raw fields. The wording must match those strings character for
// character, or table_order shows '?'.
std::string form_of(const TermRule &r, bool division)
{
    std::string divisor = digit_form(r.keta2, r.exp2);
    if (!division) return digit_form(r.keta1, r.exp1) + " * " + divisor;
    if (r.dividend_first) {
        int z = 0;
        // Counts the zeros at the end of step1, which are also at the end of every dividend drawn
        // in that step, and moves them from the digits into the exponent. With keta1 5, exp1 -3
        // and step1 1000, z becomes 3 and the dividend is written "dd" instead of "dd.ddd".
        for (int s = r.step1; s >= 10 && s % 10 == 0; s /= 10) z++;
        return digit_form(r.keta1 - z, r.exp1 + z) + " / " + divisor + ", quotient rounded";
    }
    // keta1 digits with -exp1 decimal places leave something before the point only when there are
    // more digits than places. The grade-3 problem test derives the expected kind by the same
    // comparison.
    std::string kind = r.exp1 >= 0 ? "whole" : r.keta1 > -r.exp1 ? "mixed" : "below one";
    std::string s = kind + " / " + divisor + " = " + digit_form(r.keta_ans, r.exp_ans);
    // Zero in ans_min, ans_max or ans_step means that the quotient has no such limit, so nothing
    // is added to the text.
    if (r.ans_min) s += " (from " + std::to_string(r.ans_min) + ")";
    if (r.ans_max) s += " (up to " + std::to_string(r.ans_max) + ")";
    if (r.ans_step) s += " (a multiple of " + std::to_string(r.ans_step) + ")";
    return s;
}

// Slot marks as text: 1, 0 and -1 as '1', '0' and '-'.
std::string slot_text(const int *slots)
{
    std::string t;
    // Anything other than 1 and 0 becomes '-', so this text alone does not tell -1 from a stray
    // value; the test that counts the keta_slot values does.
    for (int j = 0; j < 20; j++) t += slots[j] == 1 ? '1' : slots[j] == 0 ? '0' : '-';
    return t;
}

// A shuffled kind table as the positions of its records in the stored order
// (records of the same kind all show the first position of that kind).
std::string table_order(const TermRule *table, int t)
{
    std::string order;
    for (int j = 0; j < 10; j++) {
        // Tables 0 and 1 hold multiplications, 2 and 3 divisions, in the order of KIND_FORMS and
        // of the `tables` array in the test below.
        const std::string form = form_of(table[j], t >= 2);
        int k = 0;
        while (k < 10 && form != KIND_FORMS[t][k]) k++;
        // The search stops at the first equal form. In the first table the records 3, 6 and 8 all
        // read "dddd * ddd", so each shows as 3, and "9133054723" has three of them. A form not
        // found gives '?', which no expected row contains.
        order += k < 10 ? static_cast<char>('0' + k) : '?';
    }
    return order;
}

// The marks and shuffled tables that fixed seeds give, and the generator's
// next word after them: drawing the marks in another order, another number of
// times or with other counts changes the row.
TEST(MakeSlots, FixedSeedsGiveTheseMarksAndTables)
{
    // Rows with equal seeds check each other. Grade 0 with + -, grade 6 with * and grade 3 with /
    // leave minus_slot and keta_slot at zero, and share the same swap marks, tables and next word.
    // Grade 7 with + - and grade 4 with * fill different marks, yet agree from swap_slot on, so
    // both fillings must use up the same amount of the generator's output.
    struct Case {
        int kyuu, bits;
        std::uint32_t seed;
        const char *minus, *keta, *swap;
        const char *tables[4]; // kake_mumei, kake_mei, wari_mumei, wari_mei
        std::uint32_t next;
    } cases[] = {
        {0, 3, 1u, "00000000000000000000", "00000000000000000000", "00011100110111000011",
         {"9133054723", "0042021746", "6792403800", "9520401702"},
         3561158865u},
        {0, 3, 2024u, "00000000000000000000", "00000000000000000000", "11111000000101100101",
         {"3307325941", "2004247601", "7023406098", "7950240210"},
         2056494078u},
        {7, 3, 1u, "10001000110000000000", "00000000000000000000", "01110000111011001001",
         {"1335720439", "2070442061", "6284907003", "9200071425"},
         254447594u},
        {7, 3, 2024u, "10100100010000000000", "00000000000000000000", "11010001011100100110",
         {"3039721435", "2024467001", "7396008024", "2029175040"},
         2927367559u},
        {6, 4, 1u, "00000000000000000000", "00000000000000000000", "00011100110111000011",
         {"9133054723", "0042021746", "6792403800", "9520401702"},
         3561158865u},
        {6, 4, 2024u, "00000000000000000000", "00000000000000000000", "11111000000101100101",
         {"3307325941", "2004247601", "7023406098", "7950240210"},
         2056494078u},
        {5, 4, 1u, "00000000000000000000", "0111111-111111101-11", "10110110000101010011",
         {"4315039327", "2400062471", "8437200960", "0410722095"},
         315096729u},
        {5, 4, 2024u, "00000000000000000000", "111110-11111-1101111", "11000101100010110101",
         {"2373045319", "2601424007", "2378409006", "0794022015"},
         189047484u},
        {4, 4, 1u, "00000000000000000000", "0000-1000000000000-1", "01110000111011001001",
         {"1335720439", "2070442061", "6284907003", "9200071425"},
         254447594u},
        {4, 4, 2024u, "00000000000000000000", "0010-00000100-000000", "11010001011100100110",
         {"3039721435", "2024467001", "7396008024", "2029175040"},
         2927367559u},
        {4, 8, 1u, "00000000000000000000", "0111111-111111101-11", "10110110000101010011",
         {"4315039327", "2400062471", "8437200960", "0410722095"},
         315096729u},
        {4, 8, 2024u, "00000000000000000000", "111110-11111-1101111", "11000101100010110101",
         {"2373045319", "2601424007", "2378409006", "0794022015"},
         189047484u},
        {3, 8, 1u, "00000000000000000000", "00000000000000000000", "00011100110111000011",
         {"9133054723", "0042021746", "6792403800", "9520401702"},
         3561158865u},
        {3, 8, 2024u, "00000000000000000000", "00000000000000000000", "11111000000101100101",
         {"3307325941", "2004247601", "7023406098", "7950240210"},
         2056494078u},
    };
    for (const Case &c : cases) {
        MtState st;
        init_MT(c.seed, &st);
        DrillMarks m;
        // Called directly and not through drill(), because the generator state is needed
        // afterwards for the check of its next word.
        make_slots(&st, conds(c.kyuu, c.bits, 2), &m);
        SCOPED_TRACE("kyuu " + std::to_string(c.kyuu) + " bits " + std::to_string(c.bits) +
                     " seed " + std::to_string(c.seed));
        EXPECT_EQ(slot_text(m.minus_slot), c.minus);
        EXPECT_EQ(slot_text(m.keta_slot), c.keta);
        EXPECT_EQ(slot_text(m.swap_slot), c.swap);
        const TermRule *tables[4] = {m.kake_mumei, m.kake_mei, m.wari_mumei, m.wari_mei};
        for (int t = 0; t < 4; t++) EXPECT_EQ(table_order(tables[t], t), c.tables[t]) << t;
        // Must stay the first draw after make_slots. It catches a change in the number of draws
        // even where the marks and tables happen to come out the same.
        EXPECT_EQ(gen_MT(&st), c.next);
    }
}

TEST(MakeSlots, KetaSlotHoldsEachValueInFixedNumbersPerTen)
{
    // The three counts of each row add up to ten, so a block that meets them has no room for any
    // other value.
    struct Case {
        int kyuu, bits;
        int ones, zeros, minus_ones;
    } cases[] = {{5, 4, 8, 1, 1}, {4, 4, 1, 8, 1}, {4, 8, 8, 1, 1}};
    for (const Case &c : cases) {
        for (std::uint32_t seed = 1; seed <= 10; seed++) {
            DrillMarks m;
            // No problem is built here; the call is made for its marks alone.
            drill(conds(c.kyuu, c.bits, 2), seed, 0, &m);
            // The two halves of the twenty marks are counted apart, since a total of 16, 2 and 2
            // could hide an uneven split. Looking up a value the map does not hold gives 0, so a
            // missing mark fails as a wrong count.
            for (int base : {0, 10}) {
                std::map<int, int> count;
                for (int j = base; j < base + 10; j++) count[m.keta_slot[j]]++;
                EXPECT_EQ(count[1], c.ones) << c.kyuu << " " << c.bits << " from " << base;
                EXPECT_EQ(count[0], c.zeros) << c.kyuu << " " << c.bits << " from " << base;
                EXPECT_EQ(count[-1], c.minus_ones) << c.kyuu << " " << c.bits << " from " << base;
            }
        }
    }
}

/* ---- make_mondai ---- */

// Every problem's running values follow calc_op; forward builds never go
// below 2, backward builds divide exactly; terms are drawn from their ranges.
TEST(MakeMondai, ProblemsKeepTheirRunningValuesAndRanges)
{
    // The lower bounds of these rows are the maximum divided by ten, plus two: 20 gives 4, 99
    // gives 11 and 999 gives 101. The upper bound is the maximum itself, except that terms ending
    // in zero are not drawn, so 20 gives 19. The rows marked backward are those with neither + nor
    // * among their operators.
    struct Case {
        const char *what;
        DrillConditions c;
        bool backward;
        int first_lo, first_hi; // kou[0] forwards, the answer backwards
        int later_lo, later_hi;
    } cases[] = {
        {"grade 0, + -, small first terms", conds(0, 3, 10, 20, 99), false, 4, 19, 11, 99},
        {"grade 0, all four", conds(0, 15, 5, 999, 99), false, 101, 999, 11, 99},
        {"grade 0, + /", conds(0, 9, 3, 99, 99), false, 11, 99, 11, 99},
        {"grade 0, * -", conds(0, 6, 4, 99, 99), false, 11, 99, 11, 99},
        {"grade 8, + -", conds(8, 3, 5, 999, 999), false, 101, 999, 101, 999},
        {"grade 0, - only", conds(0, 2, 4, 99, 99), true, 11, 99, 11, 99},
        {"grade 0, / only, three terms", conds(0, 8, 3, 99, 999), true, 11, 99, 101, 999},
        {"grade 0, - /", conds(0, 10, 4, 99, 20), true, 11, 99, 4, 19},
        {"grade 6, / only", conds(6, 8, 2, 999, 99), true, 101, 999, 11, 99},
    };
    for (const Case &tc : cases) {
        for (std::uint32_t seed = 1; seed <= 5; seed++) {
            std::vector<Problem> ps = drill(tc.c, seed, 30);
            for (const Problem &p : ps) {
                SCOPED_TRACE(tc.what);
                ASSERT_EQ(p.kou_num, tc.c.kou_num);
                EXPECT_FALSE(p.has_rule);
                int n = p.kou_num;
                // A backward build takes its answer from the range of max_num1, and the first term
                // follows from it and may be far larger. The range therefore applies to the last
                // running value there, and to kou[0] in a forward build.
                int first = tc.backward ? p.acc[n - 1] : p.kou[0];
                EXPECT_GE(first, tc.first_lo);
                EXPECT_LE(first, tc.first_hi);
                EXPECT_NE(first % 10, 0);
                EXPECT_EQ(p.acc[0], p.kou[0]);
                for (int k = 0; k + 1 < n; k++) {
                    EXPECT_TRUE(tc.c.enzan_bits & (1 << p.enzan[k])) << "op " << p.enzan[k];
                    EXPECT_GE(p.kou[k + 1], tc.later_lo);
                    EXPECT_LE(p.kou[k + 1], tc.later_hi);
                    EXPECT_NE(p.kou[k + 1] % 10, 0);
                    int flag = -1;
                    // Recomputes each step from the stored running value, so one wrong entry in
                    // acc, kou or enzan shows at its own step instead of only in the final answer.
                    EXPECT_EQ(calc_op(p.acc[k], p.kou[k + 1], p.enzan[k], &flag), p.acc[k + 1]);
                    EXPECT_EQ(flag, -1) << "every division exact";
                    // Backward problems need no such check: their steps only subtract or divide,
                    // so each earlier running value is larger than the answer, whose lower bound
                    // has been checked above.
                    if (!tc.backward) {
                        EXPECT_GE(p.acc[k + 1], 2);
                    }
                }
            }
        }
    }
}

TEST(MakeMondai, GradedPlusMinusHasTwoSubtractionProblemsPerFive)
{
    // With two terms there is a single operator, so a marked problem has to be a subtraction as a
    // whole; with five terms the minus may stand in any of four places.
    for (int kou : {2, 5}) {
        for (std::uint32_t seed = 1; seed <= 10; seed++) {
            DrillMarks m;
            std::vector<Problem> ps = drill(conds(7, 3, kou), seed, 30, &m);
            for (int base = 0; base < 30; base += 5) {
                int with_minus = 0;
                for (int i = base; i < base + 5; i++) {
                    bool marked = m.minus_slot[i % 10] == 1; // later problems reuse the ten marks
                    // Checked in both directions: a marked problem must contain a subtraction, and
                    // an unmarked one must not, although the conditions allow both operators.
                    EXPECT_EQ(has_op(ps[i], OPI_SUB), marked) << "problem " << i;
                    with_minus += has_op(ps[i], OPI_SUB);
                }
                EXPECT_EQ(with_minus, 2) << "kou " << kou << " problems from " << base;
            }
        }
    }
}

// Digit counts of the answer (division) or first term, then of the later terms.
std::string shape(const Problem &p, bool division)
{
    // For a division the answer's size is the one that is fixed, not the dividend's: a three-digit
    // quotient with a two-digit divisor gives "3:2", whatever the length of the dividend. A
    // multiplication of the same sizes gives "3x2".
    std::string s = std::to_string(digits(division ? p.acc[p.kou_num - 1] : p.kou[0]));
    for (int k = 1; k < p.kou_num; k++)
        s += (division ? ":" : "x") + std::to_string(digits(p.kou[k]));
    return s;
}

TEST(MakeMondai, GradedOperandSizesComeInFixedNumbersPerTen)
{
    struct Case {
        const char *what;
        DrillConditions c;
        // The expected counts of each row add up to ten. In the two-term rows of grades 5 and 4
        // that split 8, 1 and 1, the rare shapes move a digit from one operand to the other: 3x3
        // becomes 4x2 or 2x4, and the digits still total six.
        std::map<std::string, int> per_ten;
        int two_digit_min; // smallest two-digit term
    } cases[] = {
        {"grade 6 *", conds(6, 4, 2, 999, 99), {{"3x2", 5}, {"2x3", 5}}, 11},
        {"grade 5 *", conds(5, 4, 2, 9999, 99), {{"3x3", 8}, {"4x2", 1}, {"2x4", 1}}, 31},
        {"grade 4 *", conds(4, 4, 2, 99999, 99999), {{"4x3", 8}, {"5x2", 1}, {"3x4", 1}}, 11},
        {"grade 5 /", conds(5, 8, 2, 999, 99), {{"3:2", 5}, {"2:3", 5}}, 11},
        {"grade 4 /", conds(4, 8, 2, 9999, 9999), {{"3:3", 8}, {"4:2", 1}, {"2:4", 1}}, 11},
        // more terms: the answers keep their sizes, divisors take the default of max_num2
        {"grade 5 /, three terms", conds(5, 8, 3, 999, 99), {{"3:2:2", 5}, {"2:2:2", 5}}, 11},
        {"grade 4 /, three terms",
         conds(4, 8, 3, 9999, 999),
         {{"3:3:3", 8}, {"4:3:3", 1}, {"2:3:3", 1}},
         11},
    };
    for (const Case &tc : cases) {
        // The rows here have either * alone or / alone, so the mask tells which form of shape()
        // applies.
        bool division = tc.c.enzan_bits == 8;
        for (std::uint32_t seed = 1; seed <= 10; seed++) {
            std::vector<Problem> ps = drill(tc.c, seed, 40);
            for (int base = 0; base < 20; base += 10) {
                std::map<std::string, int> count;
                for (int i = base; i < base + 10; i++) count[shape(ps[i], division)]++;
                // Comparing whole maps also fails on a shape that should not occur at all, not
                // only on a wrong count of an expected one.
                EXPECT_EQ(count, tc.per_ten) << tc.what << " seed " << seed << " from " << base;
            }
            for (int i = 20; i < 40; i++) // beyond twenty the marks of i mod 20 hold
                EXPECT_EQ(shape(ps[i], division), shape(ps[i - 20], division))
                    << tc.what << " " << i;
            for (const Problem &p : ps)
                for (int k = 0; k < p.kou_num; k++)
                    if (digits(p.kou[k]) == 2) {
                        EXPECT_GE(p.kou[k], tc.two_digit_min) << tc.what;
                    }
        }
    }
}

// Whole (1), below one (2) or mixed (3): the kind v x 10^e shows as.
int shown_kind(int v, int e)
{
    // Without decimal places every value is whole, and the steps below can rely on a negative e.
    if (e >= 0) return 1;
    if (digits(v) <= -e) return 2;
    // An int that gets past the line above has more digits than decimal places, hence at most nine
    // places, so unit stops at 1000000000 and fits an int.
    int unit = 1;
    for (int j = 0; j < -e; j++) unit *= 10;
    // The remainder is the part after the point. 13000 with e -3 leaves 0 and shows as 13, whole;
    // 13500 leaves 500 and shows as 13.5, mixed.
    return v % unit != 0 ? 3 : 1;
}

TEST(MakeMondai, GradeThreeProblemsFollowTheirKind)
{
    for (int bits : {4, 8}) {
        for (std::uint32_t seed = 1; seed <= 20; seed++) {
            DrillMarks m;
            // Forty problems go through both tables of the operator twice, so the return to the
            // first table after twenty is covered too.
            std::vector<Problem> ps = drill(conds(3, bits, 2), seed, 40, &m);
            for (int i = 0; i < 40; i++) {
                const Problem &p = ps[i];
                const TermRule &r = p.rule;
                SCOPED_TRACE("bits " + std::to_string(bits) + " problem " + std::to_string(i));
                ASSERT_TRUE(p.has_rule);
                int j = i % 20; // problems 1-10 of every twenty: the first table
                const TermRule *table = bits == 4 ? (j < 10 ? m.kake_mumei : m.kake_mei)
                                                  : (j < 10 ? m.wari_mumei : m.wari_mei);
                // The tables are used in their shuffled order: problem index 33 gives j 13 and
                // must carry record 3 of the second table.
                EXPECT_TRUE(same_rule(r, table[j % 10]));
                int flag = -1;
                // Also sets `flag`, which the two division branches below read: 0 where the
                // quotient has to be rounded, -1 where the division is exact.
                ASSERT_EQ(calc_op(p.kou[0], p.kou[1], p.enzan[0], &flag), p.acc[1]);
                EXPECT_EQ(p.enzan[0], bits == 4 ? OPI_MUL : OPI_DIV);
                EXPECT_EQ(digits(p.kou[1]), r.keta2);
                EXPECT_NE(p.kou[1] % 10, 0);
                if (bits == 4) {
                    EXPECT_EQ(digits(p.kou[0]), r.keta1);
                    EXPECT_NE(p.kou[0] % 10, 0);
                } else if (r.dividend_first) {
                    EXPECT_EQ(flag, 0) << "the quotient must need rounding";
                    EXPECT_EQ(digits(p.kou[0]), r.keta1);
                    // A dividend drawn first is a multiple of step1, and what is left after
                    // dividing by the step must not end in zero, so the written form has exactly
                    // the digits of its kind.
                    EXPECT_EQ(p.kou[0] % r.step1, 0);
                    EXPECT_NE(p.kou[0] / r.step1 % 10, 0);
                    EXPECT_GE(p.acc[1], 2);
                } else {
                    // Here the quotient obeys the limits of the kind and the dividend is its
                    // product with the divisor, so the digit count and the bounds are tested on
                    // the quotient.
                    int q = p.acc[1];
                    EXPECT_EQ(flag, -1);
                    EXPECT_EQ(digits(q), r.keta_ans);
                    if (r.ans_min) {
                        EXPECT_GE(q, r.ans_min);
                    }
                    if (r.ans_max) {
                        EXPECT_LE(q, r.ans_max);
                    }
                    if (r.ans_step) {
                        EXPECT_EQ(q % r.ans_step, 0);
                    }
                    EXPECT_NE(q % 10, 0);
                    int want = r.exp1 >= 0 ? 1 : r.keta1 > -r.exp1 ? 3 : 2;
                    // The raw dividend is quotient times divisor, so its exponent is the sum of
                    // theirs. A quotient 1234 with e -3 and a divisor 12 with e -1 give 14808 with
                    // e -4, which is 1.4808 and mixed.
                    EXPECT_EQ(shown_kind(p.kou[0], r.exp_ans + r.exp2), want) << p.kou[0];
                    if (r.ans_step == 8) { // e.g. 104 / 0.125 = 13: three raw trailing zeros
                        EXPECT_EQ(p.kou[0] % 1000, 0) << p.kou[0];
                    }
                }
            }
        }
    }
    EXPECT_FALSE(drill(conds(3, 3, 5), 1, 1)[0].has_rule) << "only * and / have kinds";
}

TEST(MakeMondai, OneTermProblemsAreTheirFirstTermOrAnswer)
{
    struct Case {
        const char *what;
        DrillConditions c;
        // Grade 4 multiplication must reach at least 101 although conds() leaves max_num1 at 99,
        // so its bounds come from the grade's digit counts and not from that maximum.
        int lo, hi;
    } cases[] = {
        {"forward", conds(0, 1, 1, 99, 999), 11, 99},
        {"backward", conds(0, 2, 1, 999, 99), 101, 999},
        {"no terms", conds(0, 8, 0, 99, 999), 11, 99},
        {"negative count", conds(0, 15, -3, 99, 999), 11, 99},
        {"graded multiplication", conds(4, 4, 1), 101, 99999},
        {"grade 3 division", conds(3, 8, 1), 2, 999999},
    };
    for (const Case &tc : cases) {
        for (std::uint32_t seed = 1; seed <= 5; seed++) {
            for (const Problem &p : drill(tc.c, seed, 20)) {
                // Term counts of 0 and -3 must also come out as one term; has_op, shape and the
                // other loops over terms rely on kou_num for their bounds.
                ASSERT_EQ(p.kou_num, 1) << tc.what;
                EXPECT_EQ(p.acc[0], p.kou[0]) << tc.what;
                EXPECT_GE(p.kou[0], tc.lo) << tc.what;
                EXPECT_LE(p.kou[0], tc.hi) << tc.what;
            }
        }
    }
}

TEST(MakeMondai, SameSeedGivesTheSameDrill)
{
    const DrillConditions all[] = {conds(0, 15, 5, 999, 99), conds(7, 3, 5), conds(3, 8, 2),
                                   conds(4, 4, 2, 99999, 99999)};
    for (const DrillConditions &c : all) {
        // drill() seeds a generator of its own on each call, so `a` and `b` can agree only if
        // nothing carries over from one drill to the next.
        std::vector<Problem> a = drill(c, 77, 25), b = drill(c, 77, 25), other = drill(c, 78, 25);
        bool differs = false;
        for (int i = 0; i < 25; i++) {
            EXPECT_TRUE(same_problem(a[i], b[i])) << "kyuu " << c.kyuu << " problem " << i;
            // One difference among the 25 problems is enough, since two seeds may well give an
            // equal problem in some place.
            differs = differs || !same_problem(a[i], other[i]);
        }
        EXPECT_TRUE(differs) << "kyuu " << c.kyuu;
    }
}

// The problem as shown, evaluated left to right in 128 bits independently of
// acc: every running value must be exact (equal to acc), 2..max, and every
// division exact. Returns "" or what is wrong.
std::string inexact_value(const Problem &p, long long max)
{
    // Value and term are both held to `max`, at most LLONG_MAX, before they are multiplied, so a
    // product stays below 2^126 and the 128-bit arithmetic cannot overflow.
    __int128 v = p.kou[0];
    for (int k = 0; k < p.kou_num; k++) {
        // Comes before the term is used: a term of at least 2 also rules out a division by zero
        // below.
        if (p.kou[k] < 2 || p.kou[k] > max) return "term " + std::to_string(k);
        if (k > 0) {
            const __int128 t = p.kou[k];
            switch (p.enzan[k - 1]) {
            case OPI_ADD:
                v += t;
                break;
            case OPI_SUB:
                v -= t;
                break;
            case OPI_MUL:
                v *= t;
                break;
            default:
                if (v % t != 0) return "inexact division at term " + std::to_string(k);
                v /= t;
            }
        }
        // Applied to the first term as well as after each step, so the next multiplication starts
        // from a value within `max`. The range is tested before acc, so a value that left it is
        // reported as such and not as a mismatch.
        if (v < 2 || v > max) return "running value out of range at term " + std::to_string(k);
        if (v != p.acc[k]) return "acc differs at term " + std::to_string(k);
    }
    return "";
}

// Near the limit of a grade's range terms are drawn from what leaves room for
// the steps after them: every problem stays exact and is built at once.
TEST(MakeMondai, EveryValueIsExactWithinTheGradesRange)
{
    // Each row is large enough to come near a limit, yet its smallest terms still fit. In the last
    // one, max_num2 999999999 gives terms from 100000001 up, so a difference of at least 2 needs a
    // first term of 100000003 or 100000004, the top two values that max_num1 allows.
    const DrillConditions cases[] = {
        conds(0, 4, 5, 999, 999), // the template's maxima with *
        conds(0, 4, 19, 9, 9),    // 9^19 would pass 64 bits
        conds(0, 4, 2, INT_MAX, INT_MAX),
        conds(0, 5, 20, INT_MAX, INT_MAX), // + and * at the integer range
        conds(0, 6, 20, 9, 9),             // - and *: no + to fall back on
        conds(0, 12, 20, 9, 9),            // * and /
        conds(0, 14, 10, 99, 99),
        conds(0, 15, 20, INT_MAX, INT_MAX),
        conds(0, 1, 20, INT_MAX, INT_MAX), // sums never come near 64 bits
        conds(0, 8, 3, INT_MAX, 99999),    // backwards: dividends
        conds(0, 8, 18, 99, 99),
        conds(0, 10, 20, INT_MAX, INT_MAX), // - and / backwards
        conds(0, 2, 20, INT_MAX, INT_MAX),
        conds(5, 4, 3, 9999, 99), // graded: within the int range
        conds(4, 8, 5, 99, 99),
        conds(1, 3, 10, 199999999, 199999999),
        conds(7, 1, 10, 300000000, 300000000), // sums that would pass the int range
        conds(6, 2, 10, 300000000, 300000000), // minuends that would
        conds(5, 3, 2, 99, 99),                // two terms with a subtraction
        conds(5, 3, 2, 100000004, 999999999),  // only the largest first terms take one
    };
    for (const DrillConditions &c : cases) {
        SCOPED_TRACE("kyuu " + std::to_string(c.kyuu) + " bits " + std::to_string(c.enzan_bits) +
                     " kou " + std::to_string(c.kou_num) + " max " + std::to_string(c.max_num1) +
                     " " + std::to_string(c.max_num2));
        testing::internal::CaptureStdout();
        const bool drillable = conditions_are_drillable(c);
        const std::string refusal = testing::internal::GetCapturedStdout();
        // Stops before any drill is built for conditions that were refused, and shows the refusal
        // text in the failure.
        ASSERT_TRUE(drillable) << refusal;
        // Grade 0 may use the full 64 bits, while the graded drills must keep every running value
        // within an int.
        const long long max = c.kyuu == 0 ? LLONG_MAX : INT_MAX;
        for (std::uint32_t seed : {7u, 1797467415u}) {
            std::vector<Problem> problems = drill(c, seed, 40);
            for (size_t i = 0; i < problems.size(); i++)
                ASSERT_EQ(inexact_value(problems[i], max), "") << "problem " << i;
        }
    }
    // the issue's own example reaches past 32 bits: 101^5 at least
    for (const Problem &p : drill(conds(0, 4, 5, 999, 999), 7, 10)) EXPECT_GT(p.acc[4], INT_MAX);
}

/* ---- conditions_are_drillable ---- */

TEST(ConditionsAreDrillable, RefusesOnlyDrillsThatCouldNeverBeBuilt)
{
    // Several rows form pairs around a limit: max_num1 1001 and 1002 for grade 5 multiplication,
    // 12 and 13 for its subtraction. The grade 0 rows repeat refused settings to show that the
    // limits on marks belong to the graded drills.
    struct Case {
        DrillConditions c;
        bool drillable;
    } cases[] = {
        {conds(5, 3, 1), false}, // a minus_slot mark needs two terms
        {conds(5, 3, 0), false},
        {conds(5, 3, 2), true},
        {conds(0, 3, 1), true},  // grade 0 has no minus_slot marks
        {conds(5, 1, 1), true},  // additions only
        {conds(3, 8, 3), false}, // the dividend-kind check needs two terms
        {conds(3, 8, 2), true},
        {conds(3, 8, 1), true},
        {conds(3, 4, 5), false}, // ddd x dddd x dddd ... passes the int range of grade 3
        {conds(3, 4, 2), true},
        {conds(5, 4, 2, 1001, 99), false}, // 1001..max_num1 would be empty
        {conds(5, 4, 2, 1002, 99), true},
        {conds(5, 4, 1, 99, 99), true},
        {conds(5, 3, 2, 12, 99), false}, // 12 - 11 leaves less than 2
        {conds(5, 3, 2, 13, 99), true},
        {conds(0, 3, 2, 12, 99), true}, // grade 0 needs no subtraction
    };
    for (const Case &tc : cases) {
        testing::internal::CaptureStdout();
        bool ok = conditions_are_drillable(tc.c);
        std::string out = testing::internal::GetCapturedStdout();
        SCOPED_TRACE("kyuu " + std::to_string(tc.c.kyuu) + " bits " +
                     std::to_string(tc.c.enzan_bits) + " kou " + std::to_string(tc.c.kou_num) +
                     " max1 " + std::to_string(tc.c.max_num1));
        EXPECT_EQ(ok, tc.drillable);
        if (ok) {
            // Accepted conditions must print nothing, so any text from the check counts as a
            // refusal or a mistake.
            EXPECT_EQ(out, "");
        } else {
            EXPECT_NE(out.find("\"kyuu_conf/test.txt\"で"), std::string::npos) << out;
            EXPECT_EQ(out.substr(out.size() - 2), "\n\n") << out;
        }
    }
}

// A drill whose smallest terms already pass the grade's range is refused before
// its first problem, naming the file and the setting to change.
TEST(ConditionsAreDrillable, RefusesWhatCannotStayWithinTheRange)
{
    // The limits named follow from the smallest terms. For * and / at INT_MAX these are 214748366:
    // the square, about 4.6 x 10^16, fits 64 bits and the cube does not, hence 2 terms. For grade
    // 7, nine such terms add up to 1932735294, while ten reach 2147483660, just past 2147483647.
    // With max_num2 99 the smallest subtrahend is 11, so the first term must be able to reach 13.
    struct Case {
        DrillConditions c;
        const char *message;
    } cases[] = {
        {conds(0, 4, 20, 999, 999), // 101^9 fits 64 bits, 101^10 does not
         "\"kyuu_conf/test.txt\"で「問題中の項数」は20ではなく9以下にしてください。\n"
         "(計算の途中の値が9223372036854775807を超えないように)\n\n"},
        {conds(0, 8, 20, 99, 99), // dividends: 11^18 fits, 11^19 does not
         "\"kyuu_conf/test.txt\"で「問題中の項数」は20ではなく18以下にしてください。\n"
         "(計算の途中の値が9223372036854775807を超えないように)\n\n"},
        {conds(0, 12, 3, INT_MAX, INT_MAX),
         "\"kyuu_conf/test.txt\"で「問題中の項数」は3ではなく2以下にしてください。\n"
         "(計算の途中の値が9223372036854775807を超えないように)\n\n"},
        {conds(7, 1, 10, INT_MAX, INT_MAX), // 214748366 x 10 passes the int range
         "\"kyuu_conf/test.txt\"で「問題中の項数」は10ではなく9以下にしてください。\n"
         "(計算の途中の値が2147483647を超えないように)\n\n"},
        {conds(4, 4, 5, 99, 99), // graded answers are read within the int range
         "\"kyuu_conf/test.txt\"で「問題中の項数」は5ではなく3以下にしてください。\n"
         "(計算の途中の値が2147483647を超えないように)\n\n"},
        {conds(5, 3, 2, 5, 99),
         "\"kyuu_conf/test.txt\"で「演算する数の最大値1」は5ではなく13以上にしてください。\n"
         "(引算の答が2以上になる問題を作れるように)\n\n"},
        {conds(5, 3, 2, 9, 79), // 7 + 2 is a ten: 11 is the first that draws 9
         "\"kyuu_conf/test.txt\"で「演算する数の最大値1」は9ではなく11以上にしてください。\n"
         "(引算の答が2以上になる問題を作れるように)\n\n"},
    };
    for (const Case &tc : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(conditions_are_drillable(tc.c));
        // The whole text is compared, so a wrong limit fails as surely as a wrong setting name; a
        // change of wording has to be made here too.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), tc.message);
    }
}

} // namespace
