// Problem display: the number printer, the operator printers and the three layouts.
#include "drill/display.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "problems/mondai.h"
#include "settings/conditions.h"

namespace
{

// Compares the problem display with its expected text, character by character. The number printer
// and operator printers are checked first by themselves, then the one-line, parenthesized and
// column layouts through show_problem. For these, make_problem, rule_of and conditions build a
// ShowCase by hand, and expect_shown runs it inside captured and checks both return code and text.
// The last test feeds an operator that does not exist and expects the display to stop with an
// error code.
std::string captured(const std::function<void()> &f)
{
    std::fflush(stdout);
    // googletest allows one stdout capture at a time, so f must not call captured itself.
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// printc2 prints v x 10^e, dropping zeros at the end of a fraction: 1230 with e -2 is 12.3. Zeros
// of a whole number stay, as in 1,000.
TEST(Printc2, GroupsDigitsAndPlacesThePoint)
{
    struct Case {
        long long v;
        // num_haba counts digits, not columns; the field also gets room for the commas those
        // digits would need. Width 4 is therefore five columns, and 123 gets two blanks. 0 means
        // no field, and a number with more digits than the field is reported and then printed
        // unpadded.
        int num_haba, newline, e;
        const char *text;
        // The length of the number alone: its digits, commas, point and sign, without the padding
        // or the line end.
        int count;
    } cases[] = {
        {1234567, 0, 0, 0, "1,234,567", 9},
        {56, 0, 0, 1, "560", 3},
        {1230, 0, 0, -2, "12.3", 4},
        {123, 0, 0, -4, "0.0123", 6},
        {230000, 0, 0, -4, "23", 2},
        {123450, 0, 0, -6, "0.12345", 7},
        {1234, 0, 0, -2, "12.34", 5},
        {1000, 0, 0, 0, "1,000", 5}, // stripped zeros come back
        {100, 0, 0, 0, "100", 3},
        {0, 0, 0, 0, "0", 1},
        {123, 0, 1, 0, "123\n", 3},      // the line end is not counted
        {123, 4, 1, 0, "  123\n", 3},    // aligned under a field of 5,678
        {123456, 6, 0, 0, "123,456", 7}, // a full field: no blanks
        {12, 7, 0, 0, "       12", 2},   // 7 digits and 2 commas wide
        {12345, 4, 0, 0, "num_haba_alloc < num_haba in printc2()\n12,345", 6},
        {-1234, 0, 0, 0, "-1,234", 6},
        {123, 5, 0, -4, "0.0   123", 6}, // below one: the blanks after its "0.0"
    };
    for (const Case &c : cases) {
        int count = -1;
        std::string out = captured([&] { count = printc2(c.v, c.num_haba, c.newline, c.e); });
        EXPECT_EQ(out, c.text) << c.v << " e " << c.e;
        EXPECT_EQ(count, c.count) << c.v << " e " << c.e;
        // grouped_text takes neither a width nor a line end, so only rows without them can be
        // compared with it.
        if (c.num_haba == 0 && c.newline == 0) EXPECT_EQ(grouped_text(c.v, c.e), c.text);
    }
}

// Valid indices are 0 to 3, so 4 and -1 probe just outside either end. Both loops share one
// capture: the first four characters come from print_op, the last four from print_op2, which
// prints a blank for plus.
TEST(PrintOp, SignsAndImpossibleIndices)
{
    std::string out;
    out = captured([] {
        for (int op = 0; op < 4; op++) EXPECT_EQ(print_op(op), 0);
        for (int op = 0; op < 4; op++) EXPECT_EQ(print_op2(op), 0);
    });
    EXPECT_EQ(out, "+-*/ -*/");
    out = captured([] { EXPECT_EQ(print_op(4), 1); });
    EXPECT_EQ(out, "print_op():存在しない演算子番号です。\n");
    out = captured([] { EXPECT_EQ(print_op2(-1), 1); });
    EXPECT_EQ(out, "print_op2():存在しない演算子番号です。\n");
}

// enzan[k] stands between kou[k] and kou[k + 1], so enzan should be one shorter than kou. acc is
// left unfilled, as the expected texts stop before the answer.
Problem make_problem(std::vector<int> kou, std::vector<int> enzan)
{
    Problem p;
    p.kou_num = static_cast<int>(kou.size());
    for (size_t k = 0; k < kou.size(); k++) p.kou[k] = kou[k];
    for (size_t k = 0; k < enzan.size(); k++) p.enzan[k] = enzan[k];
    return p;
}

TermRule rule_of(int exp1, int exp2, int exp_ans, int dividend_first)
{
    TermRule r{};
    r.exp1 = exp1;
    r.exp2 = exp2;
    r.exp_ans = exp_ans;
    r.dividend_first = dividend_first;
    return r;
}

// hyouji_format picks the layout: 0 for one line, 1 for parentheses, 2 for the column. max_num1
// helps set the column's width, so the one-line cases pass 0.
DrillConditions conditions(int kyuu, int enzan_bits, int format, int mondai_num, int max_num1)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.enzan_bits = enzan_bits;
    c.hyouji_format = format;
    c.mondai_num = mondai_num;
    c.max_num1 = max_num1;
    return c;
}

struct ShowCase {
    const char *what;
    DrillConditions c;
    Problem p;
    int i;
    // Matters in the column layout, where a first display begins with an extra line end and a
    // repeat does not; the one-line rows start the same either way.
    bool first;
    std::string text;
};

void expect_shown(const ShowCase &sc)
{
    int rc = -1;
    std::string out = captured([&] { rc = show_problem(sc.c, sc.p, sc.i, sc.first); });
    EXPECT_EQ(rc, 0) << sc.what;
    EXPECT_EQ(out, sc.text) << sc.what;
}

// The count shown is mondai_num - i, padded to two places: 20 problems at index 11 leave " 9".
// Index 10 is the first to show a yen mark in grade 5.
TEST(ShowProblem, OneLineLayout)
{
    Problem mul = make_problem({123, 456}, {2});
    mul.has_rule = true;
    mul.rule = rule_of(-4, -1, 0, 0);
    Problem yen_mul = make_problem({4321, 125}, {2});
    yen_mul.has_rule = true;
    yen_mul.rule = rule_of(0, -1, 0, 0);
    // When the quotient is drawn first, the dividend's exponent is exp2 + exp_ans, here -2 + -3 =
    // -5, which makes 15375 show as 0.15375. Using exp1 would give 1.5375 instead.
    Problem quot_first = make_problem({15375, 125}, {3}); // 0.123 x 1.25
    quot_first.has_rule = true;
    quot_first.rule = rule_of(-4, -2, -3, 0);
    // With the dividend drawn first exp1 applies directly: 123450 x 10^-6 is 0.123450, shown
    // without its last zero.
    Problem div_first = make_problem({123450, 123}, {3});
    div_first.has_rule = true;
    div_first.rule = rule_of(-6, -3, -3, 1);
    Problem g5 = make_problem({1234, 56}, {2});

    const ShowCase cases[] = {
        {"grade 0", conditions(0, 3, 0, 10, 0), make_problem({123, 45, 67}, {0, 1}), 0, true,
         "残り 10問: 123 + 45 - 67 = "},
        {"grade 3 abstract product", conditions(3, 4, 0, 20, 0), mul, 0, true,
         "残り 20問: 0.0123 * 45.6 = "},
        {"grade 3 yen product", conditions(3, 4, 0, 20, 0), yen_mul, 11, true,
         "残り  9問: " PLAT_YEN " 4,321 * 12.5 = "},
        {"quotient drawn first", conditions(3, 8, 0, 20, 0), quot_first, 2, false,
         "残り 18問: 0.15375 / 1.25 = "},
        {"dividend drawn first", conditions(3, 8, 0, 20, 0), div_first, 4, false,
         "残り 16問: 0.12345 / 0.123 = "},
        {"grade 5 problem 10", conditions(5, 4, 0, 20, 0), g5, 9, true, "残り 11問: 1,234 * 56 = "},
        {"grade 5 problem 11", conditions(5, 4, 0, 20, 0), g5, 10, true,
         "残り 10問: " PLAT_YEN " 1,234 * 56 = "},
    };
    for (const ShowCase &sc : cases) expect_shown(sc);
}

// The product that the one-line layout shows as 0.0123 * 45.6 appears here as its raw integers.
// Parentheses nest from the left, each pair closing over all terms so far.
TEST(ShowProblem, ParenthesizedLayoutIgnoresExponents)
{
    Problem mul = make_problem({123, 456}, {2});
    mul.has_rule = true;
    mul.rule = rule_of(-4, -1, 0, 0);
    const ShowCase cases[] = {
        {"three terms", conditions(0, 3, 1, 10, 0), make_problem({12, 34, 5}, {0, 1}), 0, true,
         "残り 10問: ((12 + 34) - 5) = "},
        {"grade 3, two terms", conditions(3, 4, 1, 20, 0), mul, 0, true,
         "残り 20問: (123 * 456) = "},
    };
    for (const ShowCase &sc : cases) expect_shown(sc);
}

TEST(ShowProblem, ColumnLayout)
{
    Problem ten = make_problem({123, 456, 789, 101, 202, 303, 404, 505, 606, 707},
                               {0, 1, 0, 0, 1, 0, 0, 1, 0});
    // A number's field follows four leading columns. A minus takes the fourth, a plus stays blank,
    // and the yen mark replaces the first blank of the top row. A long term widens the field for
    // all rows: 34,567 needs six columns, so 12 gets four more blanks.
    const ShowCase cases[] = {
        {"grade 0, first display", conditions(0, 1, 2, 10, 9999), make_problem({5678, 123}, {0}), 0,
         true,
         "\n残り 10問: \n\n"
         "    5,678\n"
         "      123\n"
         "─────\n"
         "   "},
        {"grade 8, repeat", conditions(8, 3, 2, 10, 99), make_problem({56, 7, 89}, {1, 0}), 3,
         false,
         "残り  7問: \n\n"
         "    56\n"
         "   - 7\n"
         "    89\n"
         "   ──\n"
         "    "},
        {"grade 4, yen column", conditions(4, 3, 2, 10, 999), ten, 0, false,
         "残り 10問: \n\n" PLAT_YEN "   123\n"
         "    456\n"
         "   -789\n"
         "    101\n"
         "    202\n"
         "   -303\n"
         "    404\n"
         "    505\n"
         "   -606\n"
         "    707\n"
         "────\n"
         "   "},
        // a minuend built backwards passes max_num1: the column takes its width
        {"minuend wider than max_num1", conditions(0, 2, 2, 10, 99), make_problem({1234, 56}, {1}),
         0, false,
         "残り 10問: \n\n"
         "    1,234\n"
         "   -   56\n"
         "─────\n"
         "   "},
        {"a later term wider than max_num1", conditions(0, 1, 2, 10, 99),
         make_problem({12, 34567}, {0}), 0, false,
         "残り 10問: \n\n"
         "        12\n"
         "    34,567\n"
         "──\n"
         "   "},
    };
    for (const ShowCase &sc : cases) expect_shown(sc);
}

TEST(ShowProblem, ImpossibleOperatorStopsTheDisplay)
{
    Problem p = make_problem({12, 34}, {7});
    for (int format = 0; format < 3; format++) {
        // Starts at the success code, so the 1 expected below can only come from show_problem.
        int rc = 0;
        std::string out =
            captured([&] { rc = show_problem(conditions(0, 1, format, 10, 99), p, 0, false); });
        EXPECT_EQ(rc, 1) << format;
        const char *msg = format == 2 ? "print_op2():存在しない演算子番号です。\n"
                                      : "print_op():存在しない演算子番号です。\n";
        // Searched for rather than compared whole, because the heading and first term may be
        // printed before the bad operator is reached.
        EXPECT_NE(out.find(msg), std::string::npos) << format;
        // The equals sign would show that the line was carried on to its end. The column layout
        // prints none in any case, so this check bites for formats 0 and 1.
        EXPECT_EQ(out.find("= "), std::string::npos) << format;
    }
}

} // namespace
