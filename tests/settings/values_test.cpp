// Leading-value readers and the line rests that rewrites keep.
#include "settings/values.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadIntValue, LeadingIntegerOnly)
{
    struct Case {
        const char *line;
        bool ok;
        int value;
    } cases[] = {
        {"5", true, 5},
        {"  42\t\t# comment\n", true, 42},
        {"-3 x", true, -3},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},  // largest 32-bit int
        {"2147483648", false, 0},          // one beyond: not an int
        {"-2147483648", true, -2147483647 - 1},
        {"# 5", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"12abc", true, 12},
    };
    for (const Case &c : cases) {
        int v = 0;
        EXPECT_EQ(read_int_value(c.line, &v), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.line;
        }
    }
}

TEST(ReadFloatValue, DecimalNumbersButNoSpecialForms)
{
    struct Case {
        const char *line;
        bool ok;
        float value;
    } cases[] = {
        {"10.0\t\t# m", true, 10.0f}, {" .5", true, 0.5f}, {"-1.5e1", true, -15.0f},
        {"3.5.5", true, 3.5f},        {"nan", false, 0},   {"inf", false, 0},
        {"1e400", false, 0},          {"x1", false, 0},    {"", false, 0},
    };
    for (const Case &c : cases) {
        float v = 0;
        EXPECT_EQ(read_float_value(c.line, &v), c.ok) << c.line;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.line;
        }
    }
}

TEST(GetIntRest, RestFollowsFirstOccurrenceOfTheDigits)
{
    struct Case {
        const char *line;
        int value;
        const char *rest;
    } cases[] = {
        {"5\t\t\t\t# kyuu\n", 5, "\t\t\t\t# kyuu\n"},
        {"  99\t# max 99\n", 99, "\t# max 99\n"},
        {"007 x\n", 7, " x\n"},
        {"-5 rest\n", -5, " rest\n"},
        {"# none\n", 0, ""},
        {"9", 9, ""},
    };
    for (const Case &c : cases) {
        std::string rest;
        EXPECT_EQ(get_int_rest(c.line, &rest), c.value) << c.line;
        EXPECT_EQ(rest, c.rest) << c.line;
    }
}

TEST(GetDoubleRest, RestFollowsFirstRunOfNumberCharacters)
{
    struct Case {
        const char *line;
        double value;
        const char *rest;
    } cases[] = {
        {"10.0\t\t\t\t# 見取り算目標時間\n", 10.0, "\t\t\t\t# 見取り算目標時間\n"},
        {"  3.5-x\n", 3.5, "x\n"},
        {"x 2.0 y\n", 0.0, " y\n"},  // no leading number: the run is still skipped
        {"no digits\n", 0.0, ""},
    };
    for (const Case &c : cases) {
        std::string rest;
        EXPECT_DOUBLE_EQ(get_double_rest(c.line, &rest), c.value) << c.line;
        EXPECT_EQ(rest, c.rest) << c.line;
    }
}

// A new value before the rest of an old line reads back as that value: a
// rest that would continue the number is set off by a tab, any other is
// joined as it stands.
TEST(JoinRest, NewValueReadsBackBeforeTheOldRest)
{
    struct Case {
        const char *value;
        const char *rest;
        const char *line;
    } ints[] =
        {
            {"3", "\t\t\t\t# kyuu\n", "3\t\t\t\t# kyuu\n"},
            {"3", "0x\n", "3\t0x\n"},   // the rest of "00x", whose 0 occurs first
            {"120", ".5\n", "120.5\n"}, // still reads as 120
            {"3", "", "3"},
        },
      doubles[] = {
          {"3.500000", "\t# 見取り算目標時間\n", "3.500000\t# 見取り算目標時間\n"},
          {"3.500000", "E6666666662", "3.500000\tE6666666662"}, // a second exponent
          {"3.500000", "e-5 min\n", "3.500000\te-5 min\n"},
          {"3.500000", "e\n", "3.500000e\n"},       // no exponent without digits
          {"3.500000", "x1p3\n", "3.500000x1p3\n"}, // not hexadecimal after a decimal start
          {"3.500000", "\r\n", "3.500000\r\n"},
      };
    for (const Case &c : ints) {
        EXPECT_EQ(join_int_rest(c.value, c.rest), c.line) << c.rest;
        int v = 0;
        EXPECT_TRUE(read_int_value(c.line, &v));
        EXPECT_EQ(std::to_string(v), c.value);
    }
    for (const Case &c : doubles) {
        EXPECT_EQ(join_double_rest(c.value, c.rest), c.line) << c.rest;
        double v = 0.0;
        EXPECT_TRUE(read_double_value(c.line, &v));
        EXPECT_DOUBLE_EQ(v, 3.5);
    }
}

}  // namespace
