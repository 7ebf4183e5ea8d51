// Practice record lines and the statistics read back from them.
#include "records/record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Tests the practice record as text on disk: lines are formatted, written to a temporary file,
// read back and compared with the expected statistics. The fixture fixes the time zone and gives
// each test its own file, which the tests overwrite for every case. Most tests build their lines
// with the same formatter that appending uses, while the tests of the line's limits spell them out
// by hand. A line that does not fit the form is expected to raise the skipped count and leave the
// figures of the other practices alone.
class RecordFile : public ::testing::Test {
  protected:
    // The zone must be set before any line is formatted, because the date and time columns are
    // local time. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        // mkstemp replaces the six X in place, so this has to be a writable array, and path can
        // only be taken from it afterwards.
        char tmpl[] = "/tmp/mipa-rec-XXXXXX";
        ASSERT_NE(mkstemp(tmpl), -1);
        path = tmpl;
    }
    void TearDown() override { std::remove(path.c_str()); }
    // Replaces the whole file. Binary mode keeps CRLF and NUL bytes as given, and the temporary
    // stream closes at the end of the statement, so the text is on file before the next read.
    void write(const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
    // A line with the given record second, wrong answers and per-problem time.
    static std::string line(long sec, int mis, double ich)
    {
        // The caller's sec comes back as the first column, because the formatter takes T_BASE off
        // again. The whole time is ten times the time per problem, to agree with the 10 problems.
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
    // The first column is 1797467415 less T_BASE, which is 850815015. The order of the columns
    // matters to readers that pick a time by its column number: 10 is the time per problem, 11 the
    // whole time.
    PracticeRecord r;
    r.end_time = 1797467415;  // 2026-12-17 09:30:15 at UTC+9
    r.max_num1 = 999, r.max_num2 = 99, r.enzan_bits = 3, r.mondai_num = 10, r.kou_num = 5;
    r.machigai_num = 1, r.ichimon_sec = 12.34, r.zenmon_sec = 123.4;
    EXPECT_EQ(format_record_line(r), " 850815015 26/12/17 09:30:15 999 99 3 10 5 1  12.34 123.40\n");
}

TEST_F(RecordFile, AppendKeepsEarlierLines)
{
    // The practice already on file must survive the append: t_st still comes from it, while t_ed
    // comes from the new line.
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
    // Reading and appending report failure differently: the read returns -1, the append returns 1
    // and prints a message.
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
    // A practice with mistakes still counts for best and worst; it only breaks the run of
    // faultless ones. best_line counts from 1 and names the first line with the best time.
    // beat_time is the best that the current one replaced: 9.0, 10.0, 8.0 gives 9.0. Without a
    // replacement it equals the best. Wrong answers 0, 0, 1, 0 give a longest run of 2 and a run
    // of 1 at the end.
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
        // Each line ends 60 seconds after the one before, starting at 1060, so the file is in time
        // order.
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
    // 604800 is 7 x 86400. The flag is 1 up to one second short of a week and 2 from the full week
    // on.
    for (int span : {604799, 604800}) {
        write(line(5000, 0, 9.0) + line(5000 + span, 0, 9.0));
        RecordStats st;
        ASSERT_EQ(read_record_stats(path, &st), 0);
        EXPECT_EQ(st.kikan_sec, span);
        EXPECT_EQ(st.kikan_flag, span >= 604800 ? 2 : 1);
    }
}

// Lines that do not have the record line's form take no part in the
// statistics and are counted; the practices around them keep their order.
TEST_F(RecordFile, LinesNotOfTheRecordsFormAreSkippedAndCounted)
{
    // The two good lines differ in mistakes and time, so each leaves its own trace: the first
    // gives the worst time 9.0, the second the best time 8.0 and the only faultless run.
    const std::string good = line(100, 1, 9.0), later = line(200, 0, 8.0);
    const std::string body = good.substr(0, good.size() - 1); // without its line end
    // skipped counts lines, not bytes: the 100000 NULs are one line, while the ten random bytes
    // hold three line ends and count as three. The explicit length there makes the string
    // independent of its content.
    struct Case {
        const char *what;
        std::string between;
        long long skipped;
    } cases[] = {
        {"a blank line", "\n", 1},
        {"garbage", "garbage\n", 1},
        {"a half line, then the next append", good.substr(0, 30) + "\n", 1},
        {"a time with one decimal", body.substr(0, body.size() - 1) + "\n", 1},
        {"a field too many", body + " 7\n", 1},
        {"a NUL block", std::string(100000, '\0') + "\n", 1},
        {"NULs inside a line", body.substr(0, 10) + std::string(3, '\0') + body.substr(13) + "\n",
         1},
        {"a record second beyond 32 bits",
         " 99999999999 26/12/17 09:30:15 99 99 3 10 5 0   8.00  80.00\n", 1},
        {"times of no number", " 150 26/12/17 09:30:15 99 99 3 10 5 0    nan    inf\n", 1},
        {"random bytes", std::string("\x93\xfa\x96{\n\x01\x02\xff\n\n", 10), 3},
        {"a line of the record's form with CRLF and blanks", body + " \r\n", 0},
    };
    for (const Case &c : cases) {
        write(good + c.between + later);
        RecordRead r;
        ASSERT_EQ(read_record(path, RecordWants(), &r), 0) << c.what;
        EXPECT_EQ(r.skipped, c.skipped) << c.what;
        // The CRLF line repeats the first practice and is counted, which makes three. Its figures
        // equal those of the first line, so the checks below hold for it as well.
        const int n = c.skipped == 0 ? 3 : 2;
        EXPECT_EQ(r.st.rec_line, n) << c.what;
        EXPECT_EQ(r.st.t_st, 100) << c.what;
        EXPECT_EQ(r.st.t_ed, 200) << c.what;
        EXPECT_EQ(r.st.kikan_sec, 100) << c.what;
        EXPECT_EQ(r.st.cont_right_max, 1) << c.what;
        EXPECT_FLOAT_EQ(r.st.best_time, 8.0f) << c.what;
        EXPECT_FLOAT_EQ(r.st.worst_time, 9.0f) << c.what;
    }
    // a last line cut short is skipped too; one whole but for its line end counts
    write(good + later.substr(0, 40));
    RecordRead r;
    ASSERT_EQ(read_record(path, RecordWants(), &r), 0);
    EXPECT_EQ(r.st.rec_line, 1);
    EXPECT_EQ(r.skipped, 1);
    // Only the line end is missing here, so the practice is complete and must count.
    write(good + later.substr(0, later.size() - 1));
    ASSERT_EQ(read_record(path, RecordWants(), &r), 0);
    EXPECT_EQ(r.st.rec_line, 2);
    EXPECT_EQ(r.skipped, 0);
}

// The limits of the record line's form: digits of the whole numbers that
// are read, of the times, their fraction and sign. Each line is the record's only one.
TEST_F(RecordFile, LimitsOfTheLinesForm)
{
    // The columns between the record second and the wrong answers. Each case adds its own values
    // around them.
    const std::string date = " 26/12/17 09:30:15 99 99 3 10 5 ";
    // Two limits apply to the whole numbers that are read: at most 18 digits, and a value within
    // 32 bits. So 100 padded with zeros to 19 digits is refused although its value would fit. The
    // date and the conditions are not held to these limits, and overlong digits there do no harm.
    struct Case {
        const char *what;
        std::string line;
        bool read;
        int sec;
        float time;
    } cases[] = {
        {"record seconds of 18 digits", " 000000000000000100" + date + "0   9.00  90.00", true, 100,
         9.0f},
        {"record seconds of 19 digits", " 0000000000000000100" + date + "0   9.00  90.00", false, 0,
         0.0f},
        {"record seconds 2^31 - 1", " 2147483647" + date + "0   9.00  90.00", true, 2147483647,
         9.0f},
        {"record seconds 2^31", " 2147483648" + date + "0   9.00  90.00", false, 0, 0.0f},
        {"record seconds -2^31", "-2147483648" + date + "0   9.00  90.00", true, INT_MIN, 9.0f},
        {"record seconds -2^31 - 1", "-2147483649" + date + "0   9.00  90.00", false, 0, 0.0f},
        {"wrong answers of 18 digits", " 100" + date + "000000000000000001   9.00  90.00", true,
         100, 9.0f},
        {"wrong answers of 19 digits", " 100" + date + "0000000000000000001   9.00  90.00", false,
         0, 0.0f},
        {"wrong answers 2^31", " 100" + date + "2147483648   9.00  90.00", false, 0, 0.0f},
        {"a date and conditions of any digits",
         " 100 0000000000000000000000026/12/17 09:30:15 99 99 3 10 99999999999999999999 0   9.00  "
         "90.00",
         true, 100, 9.0f},
        {"a time of 15 digits", " 100" + date + "0 999999999999999.99  90.00", true, 100,
         std::strtof("999999999999999.99", nullptr)},
        {"a time of 16 digits", " 100" + date + "0 1000000000000000.00  90.00", false, 0, 0.0f},
        {"a time with one decimal", " 100" + date + "0   9.0  90.00", false, 0, 0.0f},
        {"a time with three decimals", " 100" + date + "0   9.000  90.00", false, 0, 0.0f},
        {"a time with an exponent", " 100" + date + "0   9.00e1  90.00", false, 0, 0.0f},
        {"a time with a plus", " 100" + date + "0  +9.00  90.00", false, 0, 0.0f},
        {"a negative time", " 100" + date + "0  -1.50  90.00", true, 100, -1.5f},
        {"-0.00, the time 0 without sign", " 100" + date + "0  -0.00  90.00", true, 100, 0.0f},
        {"a byte-order mark before the first line", "\xEF\xBB\xBF 100" + date + "0   9.00  90.00",
         true, 100, 9.0f},
    };
    for (const Case &c : cases) {
        write(c.line + "\n");
        RecordRead r;
        // A refused line is no read error: the call still returns 0 and the line shows up only in
        // skipped.
        ASSERT_EQ(read_record(path, RecordWants(), &r), 0) << c.what;
        EXPECT_EQ(r.st.rec_line, c.read ? 1 : 0) << c.what;
        EXPECT_EQ(r.skipped, c.read ? 0 : 1) << c.what;
        // Without a practice, t_st and last_time hold nothing from this line to compare.
        if (!c.read) continue;
        EXPECT_EQ(r.st.t_st, c.sec) << c.what;
        EXPECT_EQ(r.st.last_time, c.time) << c.what;
        // -0.0 and 0.0 compare equal, so the check above cannot tell them apart and the sign needs
        // its own.
        EXPECT_EQ(std::signbit(r.st.last_time), std::signbit(c.time)) << c.what; // -0.00 is 0
    }
}

// A record saved with a byte-order mark keeps its first practice, also in
// the copy for the graphs; the mark before a later line is no record line.
TEST_F(RecordFile, ByteOrderMarkBeforeTheFirstLine)
{
    const std::string bom = "\xEF\xBB\xBF";
    write(bom + line(100, 0, 9.0) + line(200, 0, 8.0));
    RecordWants w;
    w.copy = path + ".copy";
    RecordRead r;
    ASSERT_EQ(read_record(path, w, &r), 0);
    EXPECT_EQ(r.st.rec_line, 2);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.st.t_st, 100);
    // Read back as bytes, to show that the copy has both lines but not the mark.
    std::ifstream copy(w.copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
              line(100, 0, 9.0) + line(200, 0, 8.0));
    // TearDown removes only the record itself, so the copy has to go here.
    std::remove(w.copy.c_str());
    // Now the mark stands in front of the second line, which is refused as a whole; only the
    // practice at 100 remains.
    write(line(100, 0, 9.0) + bom + line(200, 0, 8.0));
    ASSERT_EQ(read_record(path, RecordWants(), &r), 0);
    EXPECT_EQ(r.st.rec_line, 1);
    EXPECT_EQ(r.skipped, 1);
}

// The widest period of 32-bit record seconds does not wrap around.
TEST_F(RecordFile, WidestPeriodIsClamped)
{
    write("-2147483648 00/01/01 00:00:00 5 5 1 10 1 0   1.00  10.00\n"
          " 2147483647 99/12/31 23:59:59 5 5 1 10 1 0   1.00  10.00\n");
    RecordStats st;
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.kikan_sec, 2147483647); /* 2^32 - 1 seconds, clamped */
    EXPECT_EQ(st.kikan_flag, 2);
}

// The skipped lines are told once, with the file and their number.
TEST_F(RecordFile, SkippedLinesAreReportedInOneLine)
{
    // A count of 0 returns false and prints nothing: the captured text holds just the message for
    // the 12 lines.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(report_skipped_lines("taro_5m.txt", 0, "練習記録"));
    EXPECT_TRUE(report_skipped_lines("taro_5m.txt", 12, "練習記録"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\"taro_5m.txt\"の12行は練習記録の形をしていないので読み飛ばしました。\n\n");
}

// A record cut inside its last line (a crash, a full disk, an editor): the
// next append starts a line of its own, and both practices count.
TEST_F(RecordFile, AppendAfterACutLastLineStartsANewLine)
{
    const std::string good = line(100, 0, 9.0);
    // Three ways to end without a newline: inside the line, just before its line end, and after a
    // lone carriage return.
    for (const std::string &cut : {good.substr(0, 25), good.substr(0, good.size() - 1),
                                   good.substr(0, good.size() - 1) + "\r"}) {
        write(good + cut);
        PracticeRecord r;
        r.end_time = 300 + T_BASE, r.mondai_num = 10, r.ichimon_sec = 8.0;
        ASSERT_EQ(add_record(path, r), 0);
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // The append may not alter what was there: the cut text stays byte for byte, and a newline
        // goes between it and the new practice.
        EXPECT_EQ(text, good + cut + "\n" + format_record_line(r));
        RecordRead rr;
        ASSERT_EQ(read_record(path, RecordWants(), &rr), 0);
        EXPECT_EQ(rr.st.t_ed, 300);
        // The 25-character piece is no valid line, which leaves the first and the new practice.
        // The other two cuts are complete lines and count, making three.
        EXPECT_EQ(rr.st.rec_line, cut.size() < 30 ? 2 : 3);
    }
}

// The times the graphs take from the record: every practice counted by its
// time, the latest ones kept in order, and the sums of the straight lines.
TEST_F(RecordFile, TimesForTheGraphs)
{
    // The whole times are 90, 80, 80 and 65 at seconds 0, 100, 300 and 400. The junk line must not
    // show up in the counts, the latest times or the sums.
    write(line(0, 0, 9.0) + line(100, 0, 8.0) + "junk\n" + line(300, 0, 8.0) + line(400, 0, 6.5));
    RecordWants w;
    // Column 11 is the whole time, so the values are ten times those passed to line().
    w.time_column = 11;
    w.keep_latest = 3;
    RecordRead r;
    ASSERT_EQ(read_record(path, w, &r), 0);
    EXPECT_EQ(r.times.counts, (std::map<float, long long>{{65.0f, 1}, {80.0f, 2}, {90.0f, 1}}));
    // Of the four times the oldest, 90, has dropped out, and the rest stand oldest first.
    EXPECT_EQ(r.times.latest, (std::deque<float>{80.0f, 80.0f, 65.0f}));
    EXPECT_EQ(r.times.line.n, 4);
    double p, q;
    // p is the value at second 0 and q the slope: 78.75 + 0.05 x 200 = 88.75.
    ASSERT_TRUE(fit_sums_line(r.times.line, &p, &q));
    EXPECT_NEAR(q, -0.05, 1e-15); // by hand: -5000 / 100000 around (200, 78.75)
    EXPECT_NEAR(p, 88.75, 1e-12);
    EXPECT_EQ(r.times.log_line.n, 4);
}

TEST_F(RecordFile, EmptyFileHasTheInitialValues)
{
    // An empty file reads successfully, unlike one that cannot be opened. best_time then still has
    // its starting value of 10000 and stands for no practice, so check rec_line before using it.
    write("");
    RecordStats st;
    ASSERT_EQ(read_record_stats(path, &st), 0);
    EXPECT_EQ(st.rec_line, 0);
    EXPECT_FLOAT_EQ(st.best_time, 10000.0f);
}

}  // namespace
