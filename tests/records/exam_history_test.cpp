// Mock examination history lines: written and read back, lines that are no
// history line or no sitting that can have been, the file read in blocks,
// and the figures of the summary.
#include "records/exam_history.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../fixtures/temp_file.h"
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

// Lines of the history's form whose figures no sheet can give, or whose
// date is none, are skipped; the lines at the bounds are sittings.
TEST(ExamHistory, ImpossibleSittingsAreSkipped)
{
    const std::string at = " 850815015 26/12/17 09:30:15 1503 ";
    const struct {
        std::string line;
        bool read;
    } cases[] = {
        {at + "k18/20 w20/20 m9/10 2147483647 300 240 1", false}, // points beyond the total
        {at + "k18/20 w20/20 m9/10 301 300 240 1", false},
        {at + "k18/20 w20/20 m9/10 300 300 240 1", true}, // full marks
        {at + "k0/20 w0/20 m0/10 -5 300 240 1", false},   // negative points, passed
        {at + "k0/20 w0/20 m0/10 -5 300 240 0", false},
        {at + "k0/20 w0/20 m0/10 0 300 240 0", true},
        {at + "k0/20 0 0 1 0", false},       // total 0
        {at + "k18/20 280 19 1 1", false},   // fewer points than problems
        {at + "k18/20 20 20 20 1", true},    // one point a problem
        {at + "k18/20 2000 2000 1 1", true}, // EXAM_MAX_POINTS a problem
        {at + "k18/20 2001 2001 1 1", false},
        {at + "k18/20 w20/20 m9/10 280 300 -5 1", false}, // pass mark below 1
        {at + "k18/20 w20/20 m9/10 280 300 0 1", false},
        {at + "k18/20 w20/20 m9/10 280 300 1 1", true},
        {at + "k18/20 w20/20 m9/10 280 300 301 0", false}, // above the total
        {at + "k18/20 w20/20 m9/10 280 300 300 0", true},
        {at + "k18/20 w20/20 m9/10 239 300 240 1", false}, // passed below the pass mark
        {at + "k18/20 w20/20 m9/10 240 300 240 0", false}, // failed at the pass mark
        {at + "k18/20 w20/20 m9/10 240 300 240 1", true},
        {at + "k18/2147483647 280 300 240 1", false}, // 2^31 - 1 problems
        {at + "k18/101 280 300 240 1", false},        // more than EXAM_MAX_COUNT
        {at + "k18/100 280 300 240 1", true},
        {at + "k0/0 280 300 240 1", false},
        {at + "k18/20 k20/20 280 300 240 1", false}, // a category twice
        {" 850815015 xx/yy/zz 09:30:15 1503 k18/20 280 300 240 1", false},
        {" 850815015 26/13/17 09:30:15 1503 k18/20 280 300 240 1", false},
        {" 850815015 26/02/29 09:30:15 1503 k18/20 280 300 240 1", false},
        {" 850815015 28/02/29 09:30:15 1503 k18/20 280 300 240 1", true}, // a leap year
        {" 850815015 26/12/00 09:30:15 1503 k18/20 280 300 240 1", false},
        {" 850815015 26/12/7 09:30:15 1503 k18/20 280 300 240 1", false}, // not as written
        {" 850815015 26/12/17 24:00:00 1503 k18/20 280 300 240 1", false},
        {" 850815015 26/12/17 23:60:00 1503 k18/20 280 300 240 1", false},
        {" 850815015 26/12/17 23:59:60 1503 k18/20 280 300 240 1", true}, // a leap second
        {" 850815015 26/12/17 9:30 1503 k18/20 280 300 240 1", false},
        {"-946652400 -1/12/31 15:00:00 1503 k18/20 280 300 240 1", true}, // before 2000
    };
    for (const auto &c : cases) {
        ExamSitting s;
        EXPECT_EQ(read_exam_line(c.line, &s), c.read) << c.line;
    }
}

// The file is read in blocks: a byte-order mark before the first sitting,
// lines that are none counted, a sparse hole of 2 GiB stepped over and the
// sitting appended after it kept.
TEST(ExamHistory, HistoryReadInBlocks)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    TempFile file("exam.txt");
    const std::string first = format_exam_line(sitting(850000000, 280, true));
    const std::string later = format_exam_line(sitting(850815015, 200, false));
    std::ofstream(file.path, std::ios::binary) << "\xEF\xBB\xBF" + first + "junk\n\n";
    std::vector<ExamSitting> v;
    long long skipped = 0;
    ASSERT_EQ(read_exam_history(file.path, &v, &skipped), 0);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(format_exam_line(v[0]), first);
    EXPECT_EQ(skipped, 2);

    std::filesystem::resize_file(file.path, 2LL << 30);
    ASSERT_EQ(add_exam_sitting(file.path, sitting(850815015, 200, false)), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(read_exam_history(file.path, &v, &skipped), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(format_exam_line(v[1]), later);
    EXPECT_EQ(skipped, 3); // the line of the hole too
    EXPECT_LT(took, std::chrono::seconds(2)) << "the hole was read";

    std::ofstream(file.path, std::ios::binary) << "";
    EXPECT_EQ(read_exam_history(file.path, &v, &skipped), -1);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(read_exam_history(file.path + ".none", &v, &skipped), -1);
}

// A marked paper sheet's line is the screen line with the sheet's code at
// its end; each history takes only its own lines, and a code must be of the
// code's form exactly.
TEST(ExamHistory, PaperLinesCarryTheSheetsCode)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    ExamSitting s = sitting(850815015, 280, true);
    s.used_sec = 0; // minutes not given
    s.code = "5-1234-K7";
    const std::string line = format_exam_line(s);
    EXPECT_EQ(line, " 850815015 26/12/17 09:30:15 0 k18/20 w20/20 m9/10 280 300 240 1 5-1234-K7\n");
    ExamSitting back;
    ASSERT_TRUE(read_exam_line(line, &back, true));
    EXPECT_EQ(back.code, "5-1234-K7");
    EXPECT_EQ(format_exam_line(back), line);
    EXPECT_FALSE(read_exam_line(line, &back)) << "a paper line in a screen history";
    s.code.clear();
    EXPECT_FALSE(read_exam_line(format_exam_line(s), &back, true)) << "a screen line, no code";

    const std::string at = " 850815015 26/12/17 09:30:15 600 k18/20 w20/20 m9/10 280 300 240 1 ";
    const struct {
        std::string code;
        bool read;
    } cases[] = {
        {"1-0000-22", true},
        {"99-9999-ZZ", true},  // the last grade and seed
        {"5-12345-K7", false}, // the seed in four digits exactly
        {"5-123-K7", false},
        {"100-1234-K7", false},
        {"0-1234-K7", false},
        {"05-1234-K7", false}, // a leading zero of the grade
        {"5-1234-k7", false},  // check characters outside the alphabet
        {"5-1234-K0", false},
        {"5-1234-I7", false},
        {"5-1234-U7", false},
        {"5-1234-K", false},
        {"5-1234-K77", false},
        {"5-1234K7", false},
        {"5--1234-K7", false},
        {"-5-1234-K7", false},
        {"+5-1234-K7", false},
        {"5-+123-K7", false},
        {"5-12 4-K7", false},
        {"5-1234-K7-", false},
        {"5-1234_K7", false},
        {"５-1234-K7", false}, // full width
        {"5-1234-K7 5-1234-K7", false},
        {"280 5-1234-K7", false}, // a word too many before the code
    };
    for (const auto &c : cases) {
        EXPECT_EQ(exam_code_form(c.code), c.read) << c.code;
        EXPECT_EQ(read_exam_line(at + c.code, &back, true), c.read) << c.code;
    }
    std::string nul = at + "5-1234-K7";
    nul[nul.size() - 1] = '\0';
    EXPECT_FALSE(read_exam_line(nul, &back, true));
    EXPECT_EQ(paper_history_file("taro", 5), "taro_5_paper.txt");
}

// A paper history is read with the paper lines' rule: the screen lines in
// it are skipped and counted, and the other way round.
TEST(ExamHistory, EachHistoryReadsItsOwnLines)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    TempFile file("paper.txt");
    ExamSitting paper = sitting(850815015, 280, true);
    paper.code = "5-0077-AB";
    const std::string screen = format_exam_line(sitting(850000000, 200, false));
    std::ofstream(file.path, std::ios::binary) << screen + format_exam_line(paper) + screen;
    std::vector<ExamSitting> v;
    long long skipped = 0;
    ASSERT_EQ(read_exam_history(file.path, &v, &skipped, true), 0);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].code, "5-0077-AB");
    EXPECT_EQ(skipped, 2);
    ASSERT_EQ(read_exam_history(file.path, &v, &skipped), 0);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(skipped, 1);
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
