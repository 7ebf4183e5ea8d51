// Practice record lines and the statistics read back from them.
#include "records/record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        char tmpl[] = "/tmp/mipa-rec-XXXXXX";
        ASSERT_NE(mkstemp(tmpl), -1);
        path = tmpl;
    }
    void TearDown() override { std::remove(path.c_str()); }
    void write(const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
    // A line with the given record second, wrong answers and per-problem time.
    static std::string line(long sec, int mis, double ich)
    {
        PracticeRecord r;
        r.end_time = sec + T_BASE;
        r.max_num1 = 99, r.max_num2 = 99, r.enzan_bits = 3, r.mondai_num = 10, r.kou_num = 5;
        r.machigai_num = mis, r.ichimon_sec = ich, r.zenmon_sec = ich * 10;
        return format_record_line(r);
    }
    std::string path;
};

TEST_F(RecordFile, LineHasTheFixedColumns)
{
    PracticeRecord r;
    r.end_time = 1797467415;  // 2026-12-17 09:30:15 at UTC+9
    r.max_num1 = 999, r.max_num2 = 99, r.enzan_bits = 3, r.mondai_num = 10, r.kou_num = 5;
    r.machigai_num = 1, r.ichimon_sec = 12.34, r.zenmon_sec = 123.4;
    EXPECT_EQ(format_record_line(r), " 850815015 26/12/17 09:30:15 999 99 3 10 5 1  12.34 123.40\n");
}

TEST_F(RecordFile, AppendKeepsEarlierLines)
{
    write(line(100, 0, 9.0));
    PracticeRecord r;
    r.end_time = 200 + T_BASE, r.mondai_num = 10, r.ichimon_sec = 8.0;
    ASSERT_EQ(add_record(path, r), 0);
    RecordStats st;
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.rec_line, 2);
    EXPECT_EQ(st.t_st, 100);
    EXPECT_EQ(st.t_ed, 200);
}

TEST_F(RecordFile, UnopenableFileIsReported)
{
    RecordStats st;
    EXPECT_EQ(read_record_stats("/nonexistent/dir/x.txt", &st), -1);
    testing::internal::CaptureStdout();
    PracticeRecord r;
    r.end_time = T_BASE + 5;
    EXPECT_EQ(add_record("/nonexistent/dir/x.txt", r), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"/nonexistent/dir/x.txt\"に練習記録を書き込めませんでした。"), std::string::npos);
    EXPECT_NE(out.find(format_record_line(r)), std::string::npos);  // the learner can keep it
}

TEST_F(RecordFile, Statistics)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, double>> lines;  // wrong answers, seconds per problem
        int cont_max, cont_there, best_line;
        float best, beat, worst, last;
    } cases[] = {
        {"first practice", {{0, 8.5}}, 1, 1, 1, 8.5f, 8.5f, 8.5f, 8.5f},
        {"first practice with a mistake", {{2, 8.5}}, 0, 0, 1, 8.5f, 8.5f, 8.5f, 8.5f},
        {"new best at the end", {{0, 9.0}, {1, 10.0}, {0, 8.0}}, 1, 1, 3, 8.0f, 9.0f, 10.0f, 8.0f},
        {"equal to the best is no new best", {{0, 9.0}, {0, 10.0}, {0, 9.0}}, 3, 3, 1, 9.0f, 9.0f, 10.0f, 9.0f},
        {"runs 0,0,1,0", {{0, 9.0}, {0, 9.0}, {1, 9.0}, {0, 9.0}}, 2, 1, 1, 9.0f, 9.0f, 9.0f, 9.0f},
    };
    for (const Case &c : cases) {
        std::string text;
        long sec = 1000;
        for (auto &l : c.lines) text += line(sec += 60, l.first, l.second);
        write(text);
        RecordStats st;
        ASSERT_EQ(read_record_stats(path, &st), 0);
        EXPECT_EQ(st.rec_line, static_cast<int>(c.lines.size())) << c.what;
        EXPECT_EQ(st.cont_right_max, c.cont_max) << c.what;
        EXPECT_EQ(st.cont_right_there, c.cont_there) << c.what;
        EXPECT_EQ(st.best_line, c.best_line) << c.what;
        EXPECT_FLOAT_EQ(st.best_time, c.best) << c.what;
        EXPECT_FLOAT_EQ(st.beat_time, c.beat) << c.what;
        EXPECT_FLOAT_EQ(st.worst_time, c.worst) << c.what;
        EXPECT_FLOAT_EQ(st.last_time, c.last) << c.what;
    }
}

TEST_F(RecordFile, PeriodFlagTurnsAtOneWeek)
{
    for (int span : {604799, 604800}) {
        write(line(5000, 0, 9.0) + line(5000 + span, 0, 9.0));
        RecordStats st;
        ASSERT_EQ(read_record_stats(path, &st), 0);
        EXPECT_EQ(st.kikan_sec, span);
        EXPECT_EQ(st.kikan_flag, span >= 604800 ? 2 : 1);
    }
}

TEST_F(RecordFile, UnreadableLineRepeatsThePreviousValuesAndStillCounts)
{
    write(line(100, 1, 9.0) + "\n" + "garbage\n");
    RecordStats st;
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.rec_line, 3);
    EXPECT_EQ(st.t_ed, 100);
    EXPECT_EQ(st.cont_right_max, 0);
    EXPECT_FLOAT_EQ(st.last_time, 9.0f);
}

// Lines edited by hand beyond what the program writes: a record second that
// does not fit 32 bits and a time that is no number keep the previous values;
// the widest period of 32-bit seconds does not wrap around.
TEST_F(RecordFile, ValuesBeyondTheRecordsRangeKeepThePreviousOnes)
{
    write(line(100, 0, 9.0) + " 99999999999 26/12/17 09:30:15 99 99 3 10 5 0   8.00  80.00\n" +
          " 200 26/12/17 09:30:15 99 99 3 10 5 0    nan    inf\n");
    RecordStats st;
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.rec_line, 3);
    EXPECT_EQ(st.t_ed, 200);
    EXPECT_EQ(st.kikan_sec, 100);
    EXPECT_FLOAT_EQ(st.last_time, 8.0f);
    EXPECT_FLOAT_EQ(st.best_time, 8.0f);

    write("-2147483648 00/01/01 00:00:00 5 5 1 10 1 0   1.00  10.00\n"
          " 2147483647 99/12/31 23:59:59 5 5 1 10 1 0   1.00  10.00\n");
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.kikan_sec, 2147483647); /* 2^32 - 1 seconds, clamped */
    EXPECT_EQ(st.kikan_flag, 2);
}

TEST_F(RecordFile, EmptyFileHasTheInitialValues)
{
    write("");
    RecordStats st;
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.rec_line, 0);
    EXPECT_FLOAT_EQ(st.best_time, 10000.0f);
}

}  // namespace
