// Target time texts: their two forms, their values and the minutes shown.
#include "settings/editing.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

TEST(ReadTargetText, FormsAndValues)
{
    struct Case {
        const char *text;
        int rc; /* 0 read, 1 neither form, 2 seconds of 60 or more */
        double minutes;
    } cases[] = {
        {"3.5", 0, 3.5},
        {"3'30\"", 0, 3.5},
        {"3.5.5", 0, 3.5},
        {"'\"", 0, 0.0},
        {"3'59\"x", 0, 3.0 + 59.0 / 60},
        {"3'60\"", 2, 0},
        {"3'75\"", 2, 0},
        {"3m30", 1, 0},
        {"30\"3'", 1, 0},
        {"yes", 1, 0},
        {"", 1, 0},
        {"-3", 1, 0},
    };
    for (const Case &c : cases) {
        double minutes = -1.0;
        EXPECT_EQ(read_target_text(c.text, &minutes), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_DOUBLE_EQ(minutes, c.minutes) << c.text;
        }
    }
}

TEST(SplitMinutes, WholeMinutesAndSeconds)
{
    struct Case {
        double minutes;
        int whole;
        double seconds;
    } cases[] = {
        {3.5, 3, 30.0},
        {75.0, 75, 0.0},
        {2147483646.5, 2147483646, 30.0}, /* the largest whole minutes an int holds */
        {1e11, INT_MAX, 0.0},             /* a typed 99999999999: more than an int */
        {1e300, INT_MAX, 0.0},
    };
    for (const Case &c : cases) {
        int whole = 0;
        double seconds = -1.0;
        split_minutes(c.minutes, &whole, &seconds);
        EXPECT_EQ(whole, c.whole) << c.minutes;
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.minutes;
    }
}

} // namespace
