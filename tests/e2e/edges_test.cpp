// Whole runs at the edges a learner meets without looking for them: grade-0
// problems past 32 bits, drills that cannot be built, drills left before
// their end (input closed, interrupted), a start from another folder or from
// an installation folder with odd characters, and the full-width space.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>

#include "../fixtures/drill_answers.h"
#include "harness.h"
#include "learners.h"

namespace
{

namespace fs = std::filesystem;

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string SETTINGS = "dat/taro/taro.txt";
const std::string ABANDONED = "この練習は記録しません。\n";

// A grade-0 settings file without graphs.
std::string grade0(int max1, int max2, const char *ops, int kou, int format)
{
    return "0\t# kyuu\n" + std::to_string(max1) + "\t# max1\n" + std::to_string(max2) +
           "\t# max2\n" + ops + "\t# ops\n10\t# mondai\n" + std::to_string(kou) + "\t# kou\n" +
           std::to_string(format) +
           "\t# format\n0\t# use_gp\ngnuplot\n1\n1\n1\n10.0\n1\n10\n-1\n0.0\n";
}

DrillConditions grade0_conditions(int max1, int max2, int bits, int kou)
{
    DrillConditions c;
    c.max_num1 = max1, c.max_num2 = max2, c.enzan_bits = bits;
    c.mondai_num = 10, c.kou_num = kou;
    return c;
}

// The template's maxima with * and 5 terms give products of 101^5 and more:
// the problems show them exactly, and the exact answers are taken.
TEST(Edges, Grade0AnswersPast32BitsAreExact)
{
    Install inst;
    inst.write(SETTINGS, grade0(999, 999, "*", 5, 0));
    std::vector<long long> ans = exact_answers(grade0_conditions(999, 999, 4, 5), NOW);
    for (long long a : ans) ASSERT_GT(a, INT_MAX);
    RunResult r = inst.run(answer_lines(ans), {"taro"}, learners::clocks(NOW));
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("全問正解です。"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(learners::count_lines(inst.read("dat/taro/taro_999_999_04_10_5.txt")), 1u);
}

// Grouped answers are refused at grade 0 with a hint; the plain answer is right.
TEST(Edges, Grade0AnswerWithCommasGetsItsHint)
{
    Install inst;
    inst.write(SETTINGS, grade0(999, 999, "*", 5, 0));
    std::vector<long long> ans = exact_answers(grade0_conditions(999, 999, 4, 5), NOW);
    RunResult r =
        inst.run(grouped(ans[0]) + "\n" + answer_lines(ans), {"taro"}, learners::clocks(NOW));
    EXPECT_NE(r.out.find("= 0級の答はコンマ(,)を付けずに入力してください。\nもう一度\n\a"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1回まちがえました。"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

// A minuend built backwards is wider than max_num1: the column takes its width.
TEST(Edges, ColumnOfASubtractionDrillFitsItsTerms)
{
    Install inst;
    inst.write(SETTINGS, grade0(99, 99, "-", 10, 2));
    std::vector<long long> ans = exact_answers(grade0_conditions(99, 99, 2, 10), NOW);
    RunResult r = inst.run(answer_lines(ans), {"taro"}, learners::clocks(NOW));
    EXPECT_EQ(r.out.find("num_haba"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("全問正解です。"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

// Conditions whose smallest terms already pass 64 bits are refused before the
// first problem, in a moment, naming the file and the line to change.
TEST(Edges, DrillThatCannotFitIsRefusedBeforeItsFirstProblem)
{
    Install inst;
    inst.write(SETTINGS, grade0(999, 999, "*", 20, 0));
    const auto t0 = std::chrono::steady_clock::now();
    RunResult r = inst.run("", {"taro"}, learners::clocks(NOW));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    const std::string refusal =
        "\"dat/taro/taro.txt\"で「問題中の項数」は20ではなく9以下にしてください。\n"
        "(計算の途中の値が9223372036854775807を超えないように)\n\n" +
        std::string(CLOSING);
    ASSERT_GE(r.out.size(), refusal.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - refusal.size()), refusal);
    EXPECT_EQ(r.out.find("所要時間計測"), std::string::npos);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(inst.exists("dat/taro/taro_999_999_04_10_20.txt"));
}

// SIGINT and SIGTERM to a drill waiting for an answer: the drill ends with
// its short message, records nothing, shows no statistics, status 1.
TEST(Edges, InterruptedDrillRecordsNothing)
{
    for (int sig : {SIGINT, SIGTERM}) {
        Install inst;
        inst.write(SETTINGS, learners::GRADE0);
        Install::Running run = inst.start({"taro"}, learners::clocks(NOW));
        inst.feed(run, learners::grade0_answers(NOW)[0]);
        ASSERT_TRUE(inst.wait_for(run, "残り  9問: ")) << inst.output(run);
        kill(run.pid, sig);
        EXPECT_TRUE(inst.wait_for(run, ABANDONED)) << sig;
        RunResult r = inst.finish(run);
        const std::string tail = "= \n練習が中断されました。" + ABANDONED;
        ASSERT_GE(r.out.size(), tail.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << sig;
        EXPECT_EQ(r.status, 1) << sig;
        EXPECT_FALSE(inst.exists(std::string("dat/taro/") + learners::GRADE0_RECORD)) << sig;
    }
    // outside the drill an interrupt still ends the program at once
    Install inst;
    Install::Running run = inst.start({}, {});
    ASSERT_TRUE(inst.wait_for(run, "お名前は？: "));
    kill(run.pid, SIGTERM);
    RunResult r = inst.finish(run);
    EXPECT_EQ(r.status, -1); /* killed by the signal */
}

// Started from any folder, the program works in its installation folder.
TEST(Edges, StartedFromAnotherFolderUsesItsOwnInstallation)
{
    Install inst;
    inst.write(SETTINGS, learners::GRADE0);
    const std::string elsewhere = fs::path(inst.root).parent_path().string() + "/elsewhere";
    fs::create_directories(elsewhere);
    RunResult r = inst.run_argv({"/usr/bin/env", "-C", elsewhere, inst.root + "/mipa", "taro"},
                                learners::grade0_input(NOW), learners::clocks(NOW));
    EXPECT_NE(r.out.find("全問正解です。"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(learners::count_lines(inst.read(std::string("dat/taro/") + learners::GRADE0_RECORD)),
              1u);
}

// A newline or tab in the installation path is escaped in the desktop entry:
// the entry keeps its lines.
TEST(Edges, OddInstallationPathCannotAddLinesToTheDesktopEntry)
{
    Install inst;
    const std::string odd = fs::path(inst.root).parent_path().string() + "/mi\npa\tx";
    fs::copy(inst.root, odd, fs::copy_options::recursive);
    fs::remove(odd + "/no_shortcut");
    RunResult r = inst.run_argv({odd + "/mipa"}, "y\n\nn\n\n", {{"XDG_CURRENT_DESKTOP", "KDE"}});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string escaped = fs::path(inst.root).parent_path().string() + "/mi\\npa\\tx";
    std::ifstream in(inst.home + "/Desktop/mipa.desktop");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exec=\"" + escaped + "/mipa\"\nPath=" + escaped + "\nTerminal=true\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\npa"), std::string::npos) << text;
}

// 「太郎　m」, typed with an input method's full-width space, practises
// 見取り算 for 太郎, typed or given as one argument.
TEST(Edges, FullWidthSpaceSeparatesTheNameLine)
{
    for (bool typed : {true, false}) {
        Install inst;
        inst.write("dat/太郎/太郎.txt", graded_settings(5));
        RunResult r = typed ? inst.run("太郎　m\n") : inst.run("", {"太郎　m"});
        EXPECT_NE(r.out.find("5級の見取り算\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("入力が終わったので練習を中断しました。" + ABANDONED),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{"太郎"});
    }
}

} // namespace
