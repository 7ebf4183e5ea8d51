// Whole display-only runs of a grade-5 見取り算 learner with a practice record:
// the graph phase's files and notices, with the real gnuplot on its text terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "harness.h"

namespace
{

const std::string REC = "dat/taro/taro_5m.txt";
// Unix time of 2000-01-01 00:00 in Tokyo, the zero of record seconds: 850815015 + 946652400 =
// 1797467415.
const long T_BASE = 946652400L;
const long DEC17 = 850815015L; // 2026-12-17 09:30:15 in Tokyo, in record seconds

// One drill of the made-up record: its time in record seconds and its seconds per problem. The
// time for the whole drill is not kept, since it follows as ten times ichimon.
struct Line {
    long sec;
    double ichimon;
};

// `n` 10-problem drills over `days` days from DEC17, getting faster, as the
// drill records them in Tokyo (the harness's zone).
std::vector<Line> practices(int n, double days)
{
    std::vector<Line> v;
    for (int i = 0; i < n; i++) {
        // The decay gives the trend and the second term a scatter of -0.2 to +0.2 s that repeats
        // every five drills. Drill 0 gets 12.0 - 0.2 = 11.80; drill 24 gets 7.43 + 0.1 = 7.53.
        const double t = 12.0 * std::exp(-0.02 * i) + ((i * 7) % 5 - 2) * 0.1;
        // Drills are evenly spaced with the last exactly `days` after the first: 25 over 20 days
        // ends 1728000 s after DEC17. A single drill divides by 1 instead of 0.
        v.push_back({DEC17 + static_cast<long>(i * days * 86400.0 / (n > 1 ? n - 1 : 1)),
                     std::round(t * 100.0) / 100.0});
    }
    // Times are rounded to the two decimals that record() prints, so expected values worked out
    // from v agree with what the program reads back.
    return v;
}

std::string tokyo_date(long sec, const char *fmt)
{
    // Adding nine hours and then using gmtime_r gives Tokyo wall-clock time whatever the zone of
    // the test process.
    std::time_t t = sec + T_BASE + 9 * 3600;
    std::tm tm;
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

std::string record(const std::vector<Line> &v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); i++) {
        char buf[160];
        // Fixed-width fields keep the line length unchanged when only a time changes. Drills 1, 4,
        // 7 and so on carry one mistake; drill 0 ends in "0  11.80 118.00".
        std::snprintf(buf, sizeof buf, "%10ld %s 9999 9999 3 10 10 %d %6.2f %6.2f\n", v[i].sec,
                      tokyo_date(v[i].sec, "%y/%m/%d %H:%M:%S").c_str(), i % 3 == 1 ? 1 : 0,
                      v[i].ichimon, v[i].ichimon * 10);
        s += buf;
    }
    return s;
}

// Writes the settings and the record anew on each call, so a test that needs an untouched record
// must call inst.run itself.
RunResult display_run(Install &inst, const std::vector<Line> &v)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write(REC, record(v));
    return inst.run("", {"taro", "d", "m"});
}

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Both conditions must hold for the fits: 25 drills over 20 days meet them, 5 over 3 days meet
// neither.
const char *const FIT_LATER =
    "近似曲線の表示は練習開始から7日後以降で20回練習以降に\n行われます。\n\n";

TEST(GraphRun, FilesOfAGradedDisplayRun)
{
    Install inst;
    // Enough drills and days for the fits, but short of the 30 drills for the histogram in three
    // parts, so just that notice is due.
    const std::vector<Line> v = practices(25, 20.0);
    RunResult r = display_run(inst, v);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "現在の練習回数は25回です。\nヒストグラムの3分割表示は練習開始から30回"
                           "練習以降に\n行われます。\n\n"));
    EXPECT_FALSE(has(r.out, FIT_LATER));
    EXPECT_TRUE(has(r.out, "所要時間履歴")); // both graphs were drawn on the text terminal
    EXPECT_TRUE(has(r.out, "頻度"));

    const std::string last = tokyo_date(v.back().sec, "%y/%m/%d");
    // The level lines run from the first day to the day after the last drill, here 26/12/17 to
    // 27/01/07.
    const std::string end = tokyo_date(v.back().sec + 86400, "%y/%m/%d");
    char latest[16];
    std::snprintf(latest, sizeof latest, "%.2f", 10 * v.back().ichimon);
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_nowd.txt"),
              std::string(latest) + "\t26/12/17\n" + latest + "\t" + end + "\n");
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_trgd.txt"),
              "600.00\t26/12/17\n600.00\t" + end + "\n");
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_rec.txt"), record(v));

    const std::string fit = inst.read("dat/taro/gxdat/taro_5m_fit.txt");
    // The leading newline ties each name to the start of a line. For a and c only the minus sign
    // is checked, not the fitted value.
    EXPECT_TRUE(has(fit, "\nt_st = 850815015\n")) << fit;
    EXPECT_TRUE(has(fit, "\nt_ed = " + std::to_string(v.back().sec) + "\n"));
    EXPECT_TRUE(has(fit, "\nrec_line = 25\n"));
    EXPECT_TRUE(has(fit, "\na = -"));
    EXPECT_TRUE(has(fit, "\nc = -"));

    const std::string renrec = inst.read("dat/taro/recdat/taro_5_m_renrec.txt");
    // The text is cut before the dur_min label, so it ends with that value: 10 x 7.48 s from drill
    // 23, which is faster than the latest drill.
    EXPECT_EQ(renrec.substr(0, renrec.find("\t# dur_min:")),
              "850815015\t# t1: 練習記録開始秒 2000年基準 for gp\n" + std::to_string(v.back().sec) +
                  "\t# t3: 練習記録最新秒 2000年基準 for gp\n"
                  "26/12/17\t# str_st: 練習記録開始日時文字列\n" +
                  last +
                  "\t# str_now: 練習記録最新日時文字列\n"
                  "25\t# rec_line: 練習回数\n"
                  "75.300003\t# dur: 最新記録 [sec]\n" // 10 x 7.53 s in single precision
                  "74.800003");
    EXPECT_TRUE(has(renrec, "\n600.000000\t# trg_tm: 目標時間 [sec]\n"));

    EXPECT_TRUE(inst.exists("dat/taro/taro_5_henka.dem"));
    EXPECT_TRUE(inst.exists("dat/taro/taro_5_hist.dem"));
    EXPECT_TRUE(inst.exists("dat/taro/gxdat/taro_5m_hist.txt"));
    EXPECT_FALSE(inst.exists("dat/taro/taro_5_cd.dem"));
    EXPECT_FALSE(inst.exists("dat/taro/fit.log"));
}

// A display run of an unchanged record leaves the record copy of the run
// before as it was (the same file, not written); a record changed in place,
// its size and time kept, or one with a practice more, is copied anew.
TEST(GraphRun, RecordCopyIsWrittenOnlyForAChangedRecord)
{
    Install inst;
    const std::string copy = inst.root + "/dat/taro/gxdat/taro_5m_rec.txt";
    const std::string rec = inst.root + "/" + REC;
    std::vector<Line> v = practices(25, 20.0);
    ASSERT_EQ(display_run(inst, v).status, 0);
    struct stat first = {}, st = {};
    ASSERT_EQ(stat(copy.c_str(), &first), 0);

    // Run directly, because display_run would write the record again and change its modification
    // time.
    RunResult r = inst.run("", {"taro", "d", "m"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "所要時間履歴"));
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    // The same inode together with the same time to the nanosecond rules out both a replaced copy
    // and one rewritten in place.
    EXPECT_EQ(st.st_ino, first.st_ino);
    EXPECT_EQ(st.st_mtim.tv_sec, first.st_mtim.tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_rec.txt"), record(v));

    const auto when = std::filesystem::last_write_time(rec);
    v[3].ichimon += 1.0; // 11.xx for 10.xx: the same number of characters
    ASSERT_EQ(record(v).size(), std::filesystem::file_size(rec));
    inst.write(REC, record(v));
    // With size and modification time both as before, neither of them can reveal the changed
    // drill.
    std::filesystem::last_write_time(rec, when);
    ASSERT_EQ(inst.run("", {"taro", "d", "m"}).status, 0);
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    // A different inode means the copy is a new file put in place of the old one, not the old one
    // overwritten.
    EXPECT_NE(st.st_ino, first.st_ino);
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_rec.txt"), record(v));

    v.push_back({v.back().sec + 3600, 9.0});
    inst.write(REC, record(v));
    ASSERT_EQ(inst.run("", {"taro", "d", "m"}).status, 0);
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_rec.txt"), record(v));
    EXPECT_TRUE(has(inst.read("dat/taro/gxdat/taro_5m_fit.txt"), "\nrec_line = 26\n"));
}

TEST(GraphRun, NoticesBeforeTheFitsAndTheHistogram)
{
    // Each case lies below the limits for the fits; `hist` tells whether the histogram script is
    // expected, which takes at least 4 drills.
    struct Case {
        int n;
        double days;
        std::string notices;
        bool hist;
    } cases[] = {
        {5, 3.0,
         "現在、練習開始から3.0日経過、練習回数は5回です。\n" + std::string(FIT_LATER) +
             "現在の練習回数は5回です。\nヒストグラムの3分割表示は練習開始から30回練習以降に\n"
             "行われます。\n\n",
         true},
        {3, 1.0,
         "現在、練習開始から1.0日経過、練習回数は3回です。\n" + std::string(FIT_LATER) +
             "現在の練習回数は3回です。\nヒストグラムの表示は練習開始から4回練習以降に行われます。"
             "\n\n",
         false},
    };
    for (const Case &k : cases) {
        Install inst;
        RunResult r = display_run(inst, practices(k.n, k.days));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(has(r.out, k.notices)) << k.n << "\n" << r.out;
        EXPECT_TRUE(has(r.out, CLOSING)); // the notices make the run end with the wait
        EXPECT_FALSE(inst.exists("dat/taro/gxdat/taro_5m_fit.txt"));
        EXPECT_EQ(inst.exists("dat/taro/taro_5_hist.dem"), k.hist);
        // The summary of the record is written even when there are too few drills for the fits or
        // the histogram.
        EXPECT_TRUE(inst.exists("dat/taro/recdat/taro_5_m_renrec.txt"));
    }
}

} // namespace
