// Whole runs of the reports: the record list of all learners ("#"), a
// display-only graded run that reaches the summary page, and the sections
// of that page as the Windows program has them too.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>

#include "../fixtures/page_cases.h"
#include "harness.h"
#include "learners.h"

namespace
{

std::string mip(const char *name, int kyuu, const char *kikan, int m, int k, int w)
{
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "name:%s\nkyuu:%d\nstart:24/01/05\nlatest:24/01/20\nkikan:%s\nm_time:%d\n"
                  "k_time:%d\nw_time:%d\nt_time:%d\n",
                  name, kyuu, kikan, m, k, w, m + k + w);
    return buf;
}

// The cells of one record-list row after the name and grade.
std::string row(const char *name, int kyuu, const char *kikan, const std::string &counts)
{
    return std::string("<tr align=center>\n\t<td>") + name + "</td>\n\t<td>" +
           std::to_string(kyuu) + "</td>\n\t<td>24/01/05</td>\n\t<td>24/01/20</td>\n" +
           "\t<td align=right>" + kikan + "日</td>\n" + counts + "</tr>\n";
}

std::string counts(int m, int k, const std::string &w_cell, int t, const std::string &freq)
{
    return "\t<td align=right>" + std::to_string(m) + "回</td>\n\t<td align=right>" +
           std::to_string(k) + "回</td>\n" + w_cell + "\t<td align=right>" + std::to_string(t) +
           "回</td>\n" + freq;
}

TEST(RecordList, AllSummaryFilesInPathOrder)
{
    Install inst;
    inst.write("dat/taro/recdat/taro_9.mip", mip("taro", 9, "20.0", 30, 10, 0));
    inst.write("dat/taro/recdat/taro_7.mip", mip("taro", 7, "0.5", 2, 1, 1));
    inst.write("dat/hanako/recdat/hanako_8.mip", mip("hanako", 8, "10.0", 10, 10, 5));
    inst.write("dat/taro/recdat/taro_7_body.txt", "not a summary file");
    RunResult r = inst.run("", {"#"}, inst.display_env());
    // the class table follows, its rows from the summary files (no class summaries)
    EXPECT_EQ(r.out,
              "練習一覧のページ: file://" + inst.root + "/dat/rec_list.htm\n\n" +
                  "                       見取算                      掛算\n"
                  "名前     級  最終練習  今週  計  最近  最短  目標  今週  計  最近  最短  目標\n"
                  "hanako*   8  24/01/20        10                          10\n"
                  "taro*     7  24/01/20         2                           1\n"
                  "taro*     9  24/01/20        30                          10\n\n"
                  "             割算                                                  模擬試験\n"
                  "名前     級  今週  計  最近  最短  目標  短縮(秒/週)  合格確率(%)  回数  最新  "
                  "最高  直近10回合格\n"
                  "hanako*   8         5\n"
                  "taro*     7         1\n"
                  "taro*     9\n\n"
                  "*: 一部の記録が読めませんでした\n\n"
                  "クラスの練習記録一覧のページ: file://" +
                  inst.root + "/dat/class.htm\n");
    EXPECT_EQ(r.status, 0);
    const std::string html = inst.read("dat/rec_list.htm");
    const std::string rows =
        row("hanako", 8, "10.0",
            counts(10, 10, "\t<td align=right>5回</td>\n", 25,
                   "\t<td align=right>2.5回/日</td>\n")) +
        row("taro", 7, "0.5",
            counts(2, 1, "\t<td align=right>1回</td>\n", 4, "\t<td bgcolor=#cceeee></td>\n")) +
        row("taro", 9, "20.0",
            counts(30, 10, "\t<td bgcolor=#cccccc></td>\n", 40,
                   "\t<td align=right>2.0回/日</td>\n"));
    const size_t at = html.find("<tr align=center>");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(html.substr(at), rows + "</table>\n\n</body>\n</html>\n");
    EXPECT_EQ(inst.read("dat/rec_list.txt"), inst.root + "/dat/hanako/recdat/hanako_8.mip\n" +
                                                 inst.root + "/dat/taro/recdat/taro_7.mip\n" +
                                                 inst.root + "/dat/taro/recdat/taro_9.mip\n");
    EXPECT_EQ(inst.opened(), "file://" + inst.root + "/dat/rec_list.htm\n");
}

TEST(RecordList, NoSummaryFileShowsNoList)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    RunResult r = inst.run("", {"#"});
    EXPECT_EQ(r.out,
              "一度も練習していないので、練習一覧を表示できません。\n\n" + std::string(CLOSING));
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(inst.exists("dat/rec_list.htm"));
    EXPECT_EQ(inst.opened(), "");
}

// Grade-0 learners have no summary file: with only them (and a graded
// learner who has not practised yet) the list says whom it holds and where
// grade-0 practice is shown.
TEST(RecordList, OnlyGrade0PracticeShowsWhereItIs)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/hanako/hanako.txt", learners::GRADE0);
    inst.write("dat/hanako/hanako_99_99_03_10_3.txt",
               learners::earlier_record(3, 759096000, 10, 3, 3, 99, 99, 30.0));
    RunResult r = inst.run("", {"#"}, inst.display_env());
    EXPECT_EQ(r.out, "9-1級で練習した方がまだいないので、練習一覧を表示できません。\n"
                     "練習一覧には9-1級の練習記録が載ります。\n"
                     "0級(条件詳細設定時)の練習記録は、\"hanako d\"のようにお名前のあとに\"d\"を"
                     "付けると、グラフでご覧になれます。\n\n" +
                         std::string(CLOSING));
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(inst.exists("dat/rec_list.htm"));
    EXPECT_EQ(inst.opened(), "");
}

// A list that cannot be written whole is reported with its cause and not
// opened: the last list stays as it was.
TEST(RecordList, UnwritableListIsReportedAndNotOpened)
{
    for (const char *file : {"rec_list.txt", "rec_list.htm"}) {
        Install inst;
        inst.write("dat/taro/recdat/taro_9.mip", mip("taro", 9, "20.0", 30, 10, 0));
        inst.write("dat/rec_list.htm", "last list\n");
        std::map<std::string, std::string> env = inst.display_env();
        env["MIPA_FAIL_WRITE"] = file;
        RunResult r = inst.run("", {"#"}, env);
        EXPECT_EQ(r.out, "\"" + std::string(file) +
                             "\"が開けませんでした。\nディスクに空きがありません。\n\n" + CLOSING)
            << file;
        EXPECT_EQ(inst.read("dat/rec_list.htm"), "last list\n") << file;
        EXPECT_EQ(inst.opened(), "") << file;
    }
}

// A damaged 暗算 grade file is the 暗算 commands' to tell: the written
// reports go on without a word or a wait, and the page has no 暗算 part.
TEST(GradedReports, ADamagedMentalGradeFileLeavesTheWrittenReportsAlone)
{
    Install inst;
    learners::grade5_reports_learner(inst);
    inst.write("dat/taro/taro_anzan.txt", "x\t\t\t\t# 暗算の級  (10-1級)\n");
    RunResult r = inst.run("", {"taro", "d", "k"}, inst.display_env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("暗算の級"), std::string::npos) << r.out;
    EXPECT_EQ(inst.read("dat/taro/taro_5_2401.htm").find("暗算"), std::string::npos);
}

TEST(GradedReports, DisplayOnlyRunReachesThePage)
{
    Install inst;
    learners::grade5_reports_learner(inst);
    const std::string his = inst.read("dat/taro/taro_5_nowd_all_his.txt");

    // The runs for k and w leave their status and fit files; the run for m
    // then has every category of the grade and draws the sum graph.
    for (const char *c : {"k", "w", "m"}) {
        RunResult r = inst.run("", {"taro", "d", c}, inst.display_env());
        ASSERT_EQ(r.status, 0) << c << "\n" << r.out << r.err;
    }
    const std::string page = "dat/taro/taro_5_2401.htm";
    const std::string url = "file://" + inst.root + "/" + page + "\n";
    EXPECT_EQ(inst.opened(), url + url + url);

    const std::string html = inst.read(page);
    EXPECT_EQ(html.substr(0, 15), "<html>\n<head>\n<");
    EXPECT_NE(html.find("<h3><center>\"taro\"さんの練習記録</center></h3>\n\n"
                        "<center>5級(試験時間30分)の合格確率： <b>"),
              std::string::npos);
    EXPECT_NE(html.find("\t<td align=left>練習回数</td>\n\t<td>35回</td>\n\t<td>35回</td>\n"
                        "\t<td>35回</td>\n\t<td>105回</td>\n"),
              std::string::npos);
    EXPECT_NE(html.find("\t<td align=left>短縮速度</td>\n"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
    EXPECT_EQ(inst.read("dat/taro/taro_5_nowd_all_his.txt"), his); // display only

    // The final pass of the sum graph fixes the range that gnuplot measured.
    const std::string sum = inst.read("dat/taro/taro_5_sum.dem");
    float lo = 0, hi = 0;
    const size_t at = sum.find("\nset xrange [ ");
    ASSERT_NE(at, std::string::npos) << sum;
    ASSERT_EQ(std::sscanf(sum.c_str() + at, "\nset xrange [ %f : %f ]", &lo, &hi), 2);
    EXPECT_LT(lo, hi);
    EXPECT_TRUE(inst.exists("dat/taro/gxdat/taro_5_range.dem"));
    EXPECT_EQ(inst.read("dat/taro/recdat/taro_5.mip"),
              "name:taro\nkyuu:5\nstart:23/12/11\nlatest:24/01/20\nkikan:40.0\nm_time:35\n"
              "k_time:35\nw_time:35\nt_time:105\n");
}

TEST(GradedReports, PageHoldsEverySection)
{
    Install inst;
    page_cases::page_holds_every_section(inst);
}

TEST(GradedReports, PageHoldsTheMentalSections)
{
    Install inst;
    const std::string out = page_cases::page_holds_mental_sections(inst);
    EXPECT_NE(inst.read("dat/taro/taro_5_2612.htm").find("<img src=\"3a_exam.svg\""),
              std::string::npos);
    // without a display the page's text follows on the console
    EXPECT_NE(out.find("暗算3級(試験時間12分)の合格確率： "), std::string::npos) << out;
    EXPECT_NE(out.find("暗算の試験: 1回  最新 340点 / 500点  最高 340点  直近1回の合格 0回  "
                       "(合格点 400点)\n"),
              std::string::npos)
        << out;
}

} // namespace
