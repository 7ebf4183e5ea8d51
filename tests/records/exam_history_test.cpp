// Mock examination history lines: written and read back, lines that are no
// history line, and the figures of the summary.
#include "records/exam_history.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "records/record.h"

namespace
{

ExamSitting sitting(long record_sec, int points, bool passed)
{
    ExamSitting s;
    s.end_time = record_sec + T_BASE;
    s.used_sec = 1503;
    s.scores = {{'k', 18, 20}, {'w', 20, 20}, {'m', 9, 10}};
    s.points = points;
    s.total = 300;
    s.pass_mark = 240;
    s.passed = passed;
    return s;
}

TEST(ExamHistory, LineWrittenAndReadBack)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const ExamSitting s = sitting(850815015, 280, true);
    const std::string line = format_exam_line(s);
    EXPECT_EQ(line, " 850815015 26/12/17 09:30:15 1503 k18/20 w20/20 m9/10 280 300 240 1\n");
    ExamSitting back;
    ASSERT_TRUE(read_exam_line(line, &back));
    EXPECT_EQ(format_exam_line(back), line);
    ASSERT_TRUE(read_exam_line("0 00/01/01 00:00:00 0 k0/20 m10/10 100 200 140 0\r\n", &back));
    EXPECT_EQ(back.scores.size(), 2u);
    EXPECT_FALSE(back.passed);
}

TEST(ExamHistory, OtherLinesAreSkipped)
{
    const char *const lines[] = {
        "",
        " 850815015 26/12/17 09:30:15 1503 280 300 240 1", // no category
        " 850815015 26/12/17 09:30:15 1503 k18/20 w20/20 m9/10 k1/1 280 300 240 1",
        " 850815015 26/12/17 09:30:15 1503 k21/20 280 300 240 1", // more right than asked
        " 850815015 26/12/17 09:30:15 1503 x18/20 280 300 240 1",
        " 850815015 26/12/17 09:30:15 -1 k18/20 280 300 240 1",
        " 850815015 26/12/17 09:30:15 1503 k18/20 280 300 240 2",
        " 850815015 26/12/17 09:30:15 1503 k18/20 280 300 240",
        " 99999999999 26/12/17 09:30:15 1503 k18/20 280 300 240 1", // beyond the int range
        " 850815015 26/12/17 09:30:15 1503 k18/20 28o 300 240 1",
    };
    for (const char *line : lines) {
        ExamSitting s;
        EXPECT_FALSE(read_exam_line(line, &s)) << line;
    }
}

TEST(ExamHistory, FiguresOfTheSittings)
{
    std::vector<ExamSitting> v;
    for (int k = 0; k < 12; k++) v.push_back(sitting(1000 + k, 200 + 5 * k, k % 3 == 0));
    v[3].points = 295; // the best is not the latest
    ExamStats st = exam_stats(v);
    EXPECT_EQ(st.count, 12);
    EXPECT_EQ(st.latest, 255);
    EXPECT_EQ(st.latest_total, 300);
    EXPECT_EQ(st.best, 295);
    EXPECT_EQ(st.recent, 10);
    EXPECT_EQ(st.recent_passes, 3); // sittings 3, 6, 9 of 2..11
    v.resize(2);
    st = exam_stats(v);
    EXPECT_EQ(st.recent, 2);
    EXPECT_EQ(st.recent_passes, 1);
    EXPECT_EQ(exam_stats({}).count, 0);
}

} // namespace
