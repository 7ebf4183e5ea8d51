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

}  // namespace
