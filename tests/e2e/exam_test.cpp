// Whole mock examinations of the Linux program: the cases shared with the
// Windows suite, and the time limit of a sitting that waits for input, grade
// 0, a missing table, an unwritable history and the sittings on the summary page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "../fixtures/exam_cases.h"
#include "harness.h"
#include "learners.h"
#include "reports/class_summary.h"


namespace
{

using namespace exam_cases;

const char *const YEN = "¥";

TEST(Exam, AllRightGivesFullPointsAndPasses)
{
    for (int kyuu : {9, 5, 3}) {
        SCOPED_TRACE(kyuu);
        Install inst;
        all_right_passes(inst, kyuu, YEN);
        // the sitting's figures in the grade's class summary
        ClassSummary s;
        EXPECT_TRUE(read_class_summary_file(
            inst.root + "/dat/taro/recdat/taro_" + std::to_string(kyuu) + "_class.txt", &s));
        const int full = kyuu == 9 ? 200 : 300;
        EXPECT_EQ(s.exam.count, 1);
        EXPECT_EQ(s.exam.latest, full);
        EXPECT_EQ(s.exam.best, full);
        EXPECT_EQ(s.exam.passes, 1);
    }
}

TEST(Exam, PlannedMistakesGiveTheirPointsAndTheReviewListsThem)
{
    for (const PlannedSitting &ps : PLANNED) {
        SCOPED_TRACE(ps.kyuu);
        Install inst;
        planned_mistakes_score_and_review(inst, ps, YEN);
    }
}

TEST(Exam, EndOfInputRecordsNothing)
{
    Install inst;
    end_of_input_records_nothing(inst, YEN);
}

TEST(Exam, TableFaultsNameTheFileAndLine)
{
    Install inst;
    table_faults_name_the_file_and_line(inst, "kyuu_conf/exam.txt");
    std::remove((inst.root + "/kyuu_conf/exam.txt").c_str());
    RunResult r = inst.run("\n", {"taro", "s"}, clocks());
    EXPECT_EQ(r.out, "\"kyuu_conf/exam.txt\"がありません。\n" + std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 1);
}

// Five minutes pass at every reading of the clock: the sitting waits for
// the second answer on an open pipe until its twenty minutes are up.
TEST(Exam, TimeLimitEndsASittingThatWaitsForInput)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    std::vector<Item> items = sheet(9, YEN);
    Install::Running run = inst.start({"taro", "s"}, clocks("0,300000"));
    inst.feed(run, "\n" + items[0].right + "\n");
    inst.wait_for(run, CLOSING);
    RunResult r = inst.finish(run);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("残り29問: 45 * 9 = \n\n時間切れです。\n\n9級の試験の結果\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("得点: 5点 / 200点 (合格点 120点) 不合格\n所要時間: 20分00秒\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(review_of(r.out).empty()) << r.out;
    EXPECT_NE(r.out.find("見直し (まちがえた問題と答えなかった問題)\n"
                         "答えなかった問題 (29問): 乗算 第2-20問、見取算 第1-10問\n\n"
                         "得点: 5点 / 200点 (合格点 120点) 不合格\n\n" +
                         std::string(CLOSING)),
              std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read(history_file(9)), NOW_FIELDS + "1200 k1/20 m0/10 5 200 120 0\n");
}

TEST(Exam, GradeZeroHasNoExamination)
{
    Install inst;
    inst.write("dat/taro/taro.txt", grade0_settings());
    RunResult r = inst.run("\n", {"taro", "s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0級には試験がありません。\n\n" + std::string(CLOSING));
}

// A history that cannot be written: the result stays on the screen and the
// line is printed for the learner to keep.
TEST(Exam, UnwritableHistoryShowsTheLine)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    std::string input = "\n";
    for (const Item &it : sheet(9, YEN)) input += it.right + "\n";
    auto env = clocks();
    env["MIPA_FAIL_WRITE"] = "_exam.txt";
    RunResult r = inst.run(input + "\n", {"taro", "s"}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("得点: 200点 / 200点 (合格点 120点) 合格\n"), std::string::npos);
    std::regex kept(
        "\"dat/taro/taro_9_exam.txt\"に試験の記録を書き込めませんでした。\\(エラー28\\)\n"
        "今回の記録は次のとおりです。必要なら書き留めてください。\n" +
        NOW_FIELDS + "[0-9]+ k20/20 m10/10 200 200 120 1\n\n" + CLOSING + "$");
    EXPECT_TRUE(std::regex_search(r.out, kept)) << r.out;
    EXPECT_FALSE(inst.exists(history_file(9)));
}

// A grade-5 learner with twelve 掛算 practices and the examination history `history`.
void grade5_examinee(const Install &inst, const std::string &history)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_5k.txt",
               learners::earlier_record(12, NOW - T_BASE - 86400, 20, 2, 4, 9999, 99, 12.0));
    inst.write(history_file(5), history);
}

// After an earlier sitting (and a line that is none), a sitting with full
// marks; the display-only run of 乗算 then shows both in the summary's text
// (no display here) and on the summary page after the practice graphs, with
// the points graph drawn by gnuplot as SVG for the page and on the terminal.
TEST(Exam, SittingsOnTheSummaryPage)
{
    Install inst;
    grade5_examinee(inst, " 850000000 26/12/07 23:06:40 1800 k15/20 w12/20 m6/10 195 300 210 0\n"
                          "not a sitting\n");
    std::string input = "\n";
    for (const Item &it : sheet(5, YEN)) input += it.right + "\n";
    RunResult r = inst.run(input + "\n", {"taro", "s"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out;

    r = inst.run("", {"taro", "d", "k"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // the text version follows the summary's table, before the page's address
    EXPECT_NE(r.out.find("10%減期  "), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("試験: 2回  最新 300点 / 300点  最高 300点  直近2回の合格 1回  (合格点 210点)\n"
                   "\n練習記録のページ: file://"),
        std::string::npos)
        << r.out;
    // the terminal's graph, its double-width characters padded to gnuplot's cells
    std::string shown = r.out;
    for (size_t at; (at = shown.find("\u200b")) != std::string::npos;) shown.erase(at, 3);
    EXPECT_NE(shown.find("5級の試験の得点"), std::string::npos) << r.out;
    EXPECT_NE(shown.find("#######合格点"), std::string::npos) << r.out;

    // on the page: the practice graphs, then the examination's graph and figures
    const std::string html = inst.read("dat/taro/taro_5_2612.htm");
    const size_t graphs = html.find("<h4><center>種目の和</center></h4>\n");
    const size_t section = html.find("<h4><center>試験</center></h4>\n");
    ASSERT_NE(section, std::string::npos) << html;
    EXPECT_LT(graphs, section);
    const std::string expected =
        "<h4><center>試験</center></h4>\n"
        "<p><center><a href=\"5_exam.svg\"><img src=\"5_exam.svg\" alt=\"試験の得点の推移\" "
        "width=\"1024\" height=\"768\" style=\"max-width:100%; height:auto\"></a></center></p>\n"
        "<center><table border=\"1\">\n"
        "<tr><th>回数</th><th>最新の得点</th><th>最高の得点</th><th>直近2回の合格</th>"
        "<th>合格点</th></tr>\n"
        "<tr><td align=\"right\">2回</td><td align=\"right\">300点 / 300点</td>"
        "<td align=\"right\">300点</td><td align=\"right\">1回</td>"
        "<td align=\"right\">210点</td></tr>\n</table></center>\n<br>\n<center>";
    EXPECT_EQ(html.substr(section, expected.size()), expected);
    const std::string svg = inst.read("dat/taro/5_exam.svg");
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("5級の試験の得点"), std::string::npos);
    EXPECT_NE(svg.find("合格点"), std::string::npos);
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5_exam.dat"),
              "26/12/07 23:06:40 195 210\n26/12/17 09:30:15 300 210\n");
}

// A first sitting is a single point of the points graph: the pass mark is
// still drawn as a line across the graph (a line through its one point would
// be none), on the page's SVG as on the terminal.
TEST(Exam, PassMarkLineOfASingleSitting)
{
    Install inst;
    grade5_examinee(inst, " 850000000 26/12/07 23:06:40 1800 k15/20 w12/20 m6/10 195 300 210 0\n");
    RunResult r = inst.run("", {"taro", "d", "k"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string svg = inst.read("dat/taro/5_exam.svg");
    const size_t group = svg.find("id=\"gnuplot_plot_2\"");
    ASSERT_NE(group, std::string::npos) << svg;
    const size_t path = svg.find(" d='", group);
    ASSERT_NE(path, std::string::npos) << svg;
    const std::string d = svg.substr(path, svg.find('\'', path + 4) - path);
    // the key's sample is one stroke; the line across the graph adds more
    EXPECT_GT(std::count(d.begin(), d.end(), 'L'), 2) << d;
    // the dates under the graph, each marked once
    std::vector<std::string> dates;
    for (size_t at = 0; (at = svg.find("<text>", at)) != std::string::npos; at++) {
        const std::string label = svg.substr(at + 6, svg.find('<', at + 6) - at - 6);
        if (label.size() == 5 && label[2] == '/') dates.push_back(label);
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"12/07", "12/08"})) << svg;
    std::string shown = r.out;
    for (size_t at; (at = shown.find("\u200b")) != std::string::npos;) shown.erase(at, 3);
    const size_t graph = shown.find("5級の試験の得点");
    ASSERT_NE(graph, std::string::npos) << r.out;
    EXPECT_NE(shown.find("####################", graph), std::string::npos) << r.out;
}

// Lines of the history that no sitting can have written (and a sparse hole)
// are told once and reach neither the summary nor the graph; the sittings
// around them do.
TEST(Exam, ImpossibleHistoryLinesAreToldOnceAndLeftOut)
{
    Install inst;
    grade5_examinee(
        inst, "\xEF\xBB\xBF 850000000 26/12/07 23:06:40 1800 k15/20 w12/20 m6/10 195 300 210 0\n"
              " 850100000 26/12/09 02:53:20 1800 k15/20 w12/20 m6/10 2147483647 300 210 1\n"
              " 850100000 26/12/09 02:53:20 1800 k0/20 w0/20 m0/10 -50 300 210 1\n"
              " 850100000 26/12/09 02:53:20 1800 k15/20 w12/20 m6/10 195 0 210 0\n"
              " 850100000 26/12/09 02:53:20 1800 k15/20 w12/20 m6/10 195 300 -5 1\n"
              " 850100000 26/12/09 02:53:20 1800 k15/2147483647 195 300 210 0\n"
              " 850100000 xx/yy/zz 02:53:20 1800 k15/20 w12/20 m6/10 195 300 210 0\n");
    const std::string path = inst.root + "/" + history_file(5);
    std::filesystem::resize_file(path, 512LL << 20); // a hole of half a gigabyte
    std::ofstream(path, std::ios::app)
        << "\n 850400000 26/12/12 14:13:20 1750 k20/20 w18/20 m9/10 280 300 210 1\n";
    RunResult r = inst.run("", {"taro", "d", "k"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string told =
        "\"taro_5_exam.txt\"の7行は試験の記録の形をしていないので読み飛ばしました。\n\n";
    EXPECT_EQ(r.out.find("読み飛ばしました"), r.out.rfind("読み飛ばしました")) << r.out;
    EXPECT_NE(r.out.find(told), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(
                  "試験: 2回  最新 280点 / 300点  最高 280点  直近2回の合格 1回  (合格点 210点)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5_exam.dat"),
              "26/12/07 23:06:40 195 210\n26/12/12 14:13:20 280 210\n");
    EXPECT_EQ(r.out.find("2147483647"), std::string::npos);
}

// At a terminal the time runs out while the learner is typing: the read
// ends at once, the typed part is dropped with the rest typed ahead, and
// the terminal's input is left as it was found.
TEST(Exam, TimeRunsOutWhileTypingAtATerminal)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    const std::vector<Item> items = sheet(9, YEN);
    // forty seconds a reading, one reading per tenth of a second of waiting:
    // the twenty minutes are up some three seconds after the first problem
    TerminalRun run(inst, {"taro", "s"}, clocks("0,40000"));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for("始めるにはEnterキーを押してください。")) << run.shown;
    run.type("\n");
    ASSERT_TRUE(run.wait_for("残り30問: ")) << run.shown;
    run.type(items[0].right + "\n");
    ASSERT_TRUE(run.wait_for("残り29問: 45 * 9 = ")) << run.shown;
    run.type("12");
    ASSERT_TRUE(run.wait_for("45 * 9 = 12")) << run.shown; // echoed while it waits
    ASSERT_TRUE(run.wait_for("時間切れです。")) << run.shown;
    ASSERT_TRUE(run.wait_for(PRESS_ENTER)) << run.shown;
    run.type("\n");
    EXPECT_EQ(run.finish(), 0) << run.shown;
    EXPECT_NE(run.shown.find("得点: 5点 / 200点 (合格点 120点) 不合格\r\n所要時間: 20分00秒"),
              std::string::npos)
        << run.shown;
    EXPECT_EQ(run.shown.find("あなたの答: 12"), std::string::npos);
    EXPECT_FALSE(run.left_non_blocking());
    EXPECT_EQ(inst.read(history_file(9)), NOW_FIELDS + "1200 k1/20 m0/10 5 200 120 0\n");
}

// The remaining time of the last problem shown, in seconds ("残り時間 MM:SS").
int last_time_left(const std::string &shown)
{
    const size_t at = shown.rfind("残り時間 ");
    if (at == std::string::npos) return -1;
    const std::string mm_ss = shown.substr(at + std::strlen("残り時間 "), 5);
    return std::stoi(mm_ss.substr(0, 2)) * 60 + std::stoi(mm_ss.substr(3, 2));
}

// An interrupt at the rules or during the sitting, typed at the terminal or
// sent: the sitting says it was left, records nothing and ends with status 1
// at once (no wait for Enter), giving the terminal its title back. In the
// last case Ctrl-Z first stops the run for two seconds, which count against
// the sitting's limit, before it is continued and answers one problem.
TEST(Exam, InterruptedSittingRecordsNothing)
{
    struct Case {
        const char *what;
        bool at_rules;   // before the first problem
        bool stop_first; // Ctrl-Z, two seconds, SIGCONT, one answer
        int sig;         // sent; 0: Ctrl-C typed
    } cases[] = {
        {"Ctrl-C at the rules", true, false, 0},
        {"Ctrl-C", false, false, 0},
        {"SIGTERM", false, false, SIGTERM},
        {"SIGHUP", false, false, SIGHUP},
        {"Ctrl-Z, SIGCONT, Ctrl-C", false, true, 0},
    };
    const std::string said = "試験が中断されました。記録はしません。\r\n";
    const std::string title_back = "\033[23;0t";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(9));
        const std::vector<Item> items = sheet(9, YEN);
        TerminalRun run(inst, {"taro", "s"}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.wait_for("始めるにはEnterキーを押してください。")) << run.shown;
        if (!c.at_rules) {
            run.type("\n");
            ASSERT_TRUE(run.wait_for("残り30問: ")) << run.shown;
        }
        if (c.stop_first) {
            const int left_before = last_time_left(run.shown);
            run.type("\x1a");
            ASSERT_TRUE(run.wait_stopped()) << run.shown;
            std::this_thread::sleep_for(std::chrono::seconds(2));
            run.signal_run(SIGCONT);
            run.type(items[0].right + "\n");
            ASSERT_TRUE(run.wait_for("残り29問: ")) << run.shown;
            EXPECT_LE(last_time_left(run.shown), left_before - 2) << run.shown;
        }
        if (c.sig != 0)
            run.signal_run(c.sig);
        else
            run.type("\x03");
        EXPECT_EQ(run.finish(), 1) << run.shown;
        const std::string title_set = "\033[22;0t\033]0;mipa";
        EXPECT_EQ(run.shown.compare(0, title_set.size(), title_set), 0) << run.shown;
        const std::string tail = said + title_back;
        ASSERT_GE(run.shown.size(), tail.size()) << run.shown;
        EXPECT_EQ(run.shown.substr(run.shown.size() - tail.size()), tail) << run.shown;
        EXPECT_FALSE(inst.exists(history_file(9)));
    }
}

// At a terminal the time runs out with most of the sheet unanswered: the
// review shows each wrong answer with why it is wrong, the unanswered
// problems by their numbers in one line, and the score once more at its end.
TEST(Exam, ReviewOfASittingWhoseTimeRanOut)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    const std::vector<Item> items = sheet(9, YEN);
    // thirty seconds a reading: the twenty minutes are up some two seconds
    // after the sixth problem
    TerminalRun run(inst, {"taro", "s"}, clocks("0,30000"));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for("始めるにはEnterキーを押してください。")) << run.shown;
    run.type("\n");
    // 乗算 1 right, 2 a wrong number, 3 skipped, 4 right, 5 no number at its end
    const struct {
        const char *shown;
        std::string typed;
    } answers[] = {{"残り30問: ", items[0].right},
                   {"残り29問: ", "1"},
                   {"残り28問: ", ""},
                   {"残り28問: ", items[3].right},
                   {"残り27問: ", "12a"}};
    std::string shown; // what the terminal showed before run.shown
    for (const auto &a : answers) {
        ASSERT_TRUE(run.wait_for(a.shown)) << shown << run.shown;
        shown += run.shown, run.shown.clear(); // the next prompt may read the same
        run.type(a.typed + "\n");
    }
    ASSERT_TRUE(run.wait_for("残り26問: ")) << shown << run.shown;
    ASSERT_TRUE(run.wait_for("時間切れです。")) << shown << run.shown;
    ASSERT_TRUE(run.wait_for(PRESS_ENTER)) << shown << run.shown;
    run.type("\n");
    EXPECT_EQ(run.finish(), 0) << shown << run.shown;

    std::string out = shown + run.shown;
    for (size_t at; (at = out.find("\r\n")) != std::string::npos;) out.erase(at, 1);
    const std::map<ProblemKey, Reviewed> reviewed = review_of(out);
    ASSERT_EQ(reviewed.size(), 2u) << out;
    EXPECT_EQ(reviewed.at({"乗算", 2}).typed, "1");
    EXPECT_EQ(reviewed.at({"乗算", 2}).why, "答の数値が違います。");
    EXPECT_EQ(reviewed.at({"乗算", 2}).right, items[1].right);
    EXPECT_EQ(reviewed.at({"乗算", 5}).typed, "12a");
    EXPECT_EQ(reviewed.at({"乗算", 5}).why, "答の最後の文字は数値として下さい。");
    const std::string end = "    答の最後の文字は数値として下さい。\n"
                            "答えなかった問題 (26問): 乗算 第3, 6-20問、見取算 第1-10問\n\n"
                            "得点: 10点 / 200点 (合格点 120点) 不合格\n\n" +
                            std::string(CLOSING);
    EXPECT_NE(out.find(end), std::string::npos) << out;
    EXPECT_NE(out.find("得点: 10点 / 200点 (合格点 120点) 不合格\n所要時間: 20分00秒\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(inst.read(history_file(9)), NOW_FIELDS + "1200 k2/20 m0/10 10 200 120 0\n");
}

} // namespace
