// Marked paper sheets in whole runs of the Linux program: planned answers
// typed from a sheet of a fixed code and their points counted here, the
// result, the review and the paper history's line; a code whose problems
// are no longer those printed; the end of input; their figures on the
// summary page and its console text, apart from the screen sittings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../fixtures/exam_cases.h"
#include "../fixtures/paper_mark_cases.h"
#include "exam/sheet.h"
#include "harness.h"
#include "learners.h"
#include "paper/sheet_code.h"

namespace
{

using namespace exam_cases;
using namespace paper_mark_cases;

const std::string SCREEN_LINE =
    " 850000000 26/12/07 23:06:40 1800 k15/20 w12/20 m6/10 195 300 210 0\n";
const std::string PAPER_LINES =
    " 850100000 26/12/09 02:53:20 0 k20/20 w18/20 m9/10 280 300 210 1 5-1234-K7\n"
    " 850200000 26/12/10 06:40:00 1500 k10/20 w10/20 m5/10 150 300 210 0 5-0099-AB\n";

const std::string PAPER_TEXT =
    "紙の試験: 2回  最新 150点 / 300点  最高 280点  直近2回の合格 1回  (合格点 210点)\n\n";
const std::string PAPER_HTML =
    "<h4><center>紙の試験 (採点した試験用紙)</center></h4>\n"
    "<p><center><a href=\"5_paper_exam.svg\"><img src=\"5_paper_exam.svg\" "
    "alt=\"紙の試験の得点の推移\" width=\"1024\" height=\"768\" "
    "style=\"max-width:100%; height:auto\"></a></center></p>\n"
    "<center><table border=\"1\">\n"
    "<tr><th>回数</th><th>最新の得点</th><th>最高の得点</th><th>直近2回の合格</th>"
    "<th>合格点</th></tr>\n"
    "<tr><td align=\"right\">2回</td><td align=\"right\">150点 / 300点</td>"
    "<td align=\"right\">280点</td><td align=\"right\">1回</td>"
    "<td align=\"right\">210点</td></tr>\n</table></center>\n";

void grade5_learner(const Install &inst)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_5k.txt",
               learners::earlier_record(12, NOW - T_BASE - 86400, 20, 2, 4, 9999, 99, 12.0));
}

const char *const YEN = "¥";

// Each planned sheet marked by a learner of another grade: the points as
// counted here from the plan, each part's line, the score, the review of
// exactly the wrong and empty boxes with their right answers, what was
// typed and why, the empty boxes' numbers, and the line of the paper
// history with the sheet's code.
TEST(PaperMark, PlannedAnswersGiveTheirPointsAndTheReview)
{
    for (const PlannedSheet &ps : PLANNED_SHEETS) {
        SCOPED_TRACE(ps.kyuu);
        Install inst;
        planned_sheet_marked(inst, ps, YEN);
    }
}

// The right answers of a whole sheet, one line each.
std::string right_answers(const std::vector<Item> &items)
{
    std::string input;
    for (const Item &it : items) input += it.right + "\n";
    return input;
}

// The sheet of 5-1234 after an edit of the installation folder since it was
// printed: an edit that changes the problems (a maximum of a grade file, a
// count of the exam table) refuses the code and records nothing; an edit
// that leaves them (a target time, the pass mark) marks the sheet, at the
// pass mark of today's table.
TEST(PaperMark, ACodeWhoseProblemsChangedIsRefused)
{
    const std::vector<Item> items = sheet(5, YEN, 1234);
    const std::string code = code_of(5, 1234, items);
    const std::string refused =
        "コード\"" + code +
        "\"の用紙は、今の設定では同じ問題になりません。\n"
        "用紙を印刷したあとで、試験の表\"kyuu_conf/exam.txt\"か5級の設定ファイル"
        "(\"kyuu_conf\"フォルダの\"5m.txt\"など)が変更されたようです。\n\n" +
        CLOSING;
    const struct {
        const char *file, *from, *to;
        bool marked;
    } cases[] = {
        {"kyuu_conf/5k.txt", "9999\t", "9998\t", false},
        {"kyuu_conf/5m.txt", "10\t\t\t\t# 問題中", "9\t\t\t\t# 問題中", false}, // 見取算's terms
        {"kyuu_conf/exam.txt", "5\tk20x5 w20x5", "5\tk19x5 w20x5", false},
        {"kyuu_conf/exam.txt", "5\tk20x5 w20x5 m10x10", "5\tw20x5 k20x5 m10x10", false},
        {"kyuu_conf/5k.txt", "600\t", "500\t", true},
        {"kyuu_conf/exam.txt", "5\tk20x5 w20x5 m10x10\t30\t210", "5\tk20x5 w20x5 m10x10\t30\t200",
         true},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(std::string(cs.file) + ": " + cs.to);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        std::string text = inst.read(cs.file);
        const size_t at = text.find(cs.from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::strlen(cs.from), cs.to);
        inst.write(cs.file, text);
        RunResult r = inst.run(right_answers(items) + "\n\n", {"taro", "t", code}, clocks());
        if (!cs.marked) {
            EXPECT_EQ(r.out, refused);
            EXPECT_EQ(r.status, 1);
            EXPECT_FALSE(inst.exists("dat/taro/taro_5_paper.txt"));
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.out;
        const int pass_mark = std::strstr(cs.to, "200") ? 200 : 210;
        EXPECT_NE(r.out.find("得点: 300点 / 300点 (合格点 " + std::to_string(pass_mark) +
                             "点) 合格\n\n全問正解です。\n\n" + CLOSING),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(inst.read("dat/taro/taro_5_paper.txt"),
                  NOW_FIELDS + "0 k20/20 w20/20 m10/10 300 300 " + std::to_string(pass_mark) +
                      " 1 " + code + "\n");
    }
}

// What comes before the first box: the code written after t, typed when
// asked, or refused; a grade-0 learner marks a sheet as any other does.
TEST(PaperMark, TheCodeAndWhoMarks)
{
    const std::vector<Item> items = sheet(5, YEN, 1234);
    const std::string code = code_of(5, 1234, items);
    std::string lower = code;
    for (char &ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    const std::string asked = "試験用紙のコードを入力してください。(例: 5-1234-K7): \n";
    const std::string head = "5級の試験用紙 " + code + " を採点します。\n";
    const std::string all = right_answers(items) + "\n\n";
    const struct {
        bool grade0;
        std::vector<std::string> args;
        std::string input;
        std::string out_start; // "" : the whole output is `out`
        std::string out;
        int status;
    } cases[] = {
        {false, {"taro", "t", code}, all, head, "", 0},
        {true, {"taro", "t", code}, all, head, "", 0},
        {false, {"taro", "t", " " + lower + " "}, all, head, "", 0},
        {false, {"taro", "t"}, code + "\n" + all, asked + head, "", 0},
        {false,
         {"taro", "t"},
         "\n",
         "",
         asked + "コードが入力されなかったので採点しません。\n\n" + CLOSING,
         1},
        {false,
         {"taro", "t"},
         "",
         "",
         "試験用紙のコードを入力してください。(例: 5-1234-K7): "
         "\n\n入力が終わったので採点を中止しました。記録はしません。\n\n" +
             std::string(CLOSING),
         1},
        {false,
         {"taro", "t", "5-1234"},
         "",
         "",
         "\"5-1234\"は試験用紙のコードではありません。\n"
         "コードは用紙の右上に\"5-1234-K7\"のように印刷されています(級、4桁の数字、英数字2文字)"
         "。\n\n" +
             std::string(CLOSING),
         1},
        {false,
         {"taro", "t", "0-1234-K7"},
         "",
         "",
         "コード\"0-1234-K7\"の0級には試験がありません。試験があるのは9級から1級です。\n\n" +
             std::string(CLOSING),
         1},
        {false,
         {"taro", "t", code, "x"},
         "",
         "",
         "「t」のあとには、試験用紙のコードを1つだけ書いてください。\n\n" + std::string(CLOSING),
         1},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.args.size() > 2 ? cs.args[2] : cs.input);
        Install inst;
        inst.write("dat/taro/taro.txt", cs.grade0 ? grade0_settings() : graded_settings(7));
        RunResult r = inst.run(cs.input, cs.args, clocks());
        EXPECT_EQ(r.status, cs.status) << r.out;
        if (cs.out_start.empty()) {
            EXPECT_EQ(r.out, cs.out);
            EXPECT_FALSE(inst.exists("dat/taro/taro_5_paper.txt"));
            continue;
        }
        EXPECT_EQ(r.out.rfind(cs.out_start, 0), 0u) << r.out;
        EXPECT_EQ(inst.read("dat/taro/taro_5_paper.txt"),
                  NOW_FIELDS + "0 k20/20 w20/20 m10/10 300 300 210 1 " + code + "\n");
    }
}

// The minutes' question: a whole number of 1 to three times the sheet's 30
// minutes, full-width digits read as theirs, Enter for none; anything else
// asked again, and after the last refusal no time is kept.
TEST(PaperMark, TheMinutesTheSheetTook)
{
    const std::vector<Item> items = sheet(5, YEN, 1234);
    const std::string code = code_of(5, 1234, items);
    const std::string ask = "\nこの試験用紙にかかった時間を分で入力してください。"
                            "(入力しないときはEnterキー): ";
    const std::string again = "時間は1から90までの分で入力してください。\n";
    const struct {
        std::string typed;
        std::string said;
        int used_sec;
    } cases[] = {
        {"25\n", ask, 1500},
        {"  ９０ \n", ask, 5400},
        {"1\n", ask, 60},
        {"\n", ask, 0},
        {"0\n91\n", ask + again + ask + again + ask, 0},
        {"25分\n-3\n2.5\n30\n", ask + again + ask + again + ask + again + ask, 1800},
        {"x\nx\nx\nx\n",
         ask + again + ask + again + ask + again + ask + again + "かかった時間は記録しません。\n",
         0},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.typed);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        RunResult r =
            inst.run(right_answers(items) + cs.typed + "\n", {"taro", "t", code}, clocks());
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string result =
            "見取算 10: " + cs.said + "\n5級の試験用紙 " + code + " の採点結果\n";
        EXPECT_NE(r.out.find(result), std::string::npos) << r.out;
        const std::string took = "かかった時間: " + std::to_string(cs.used_sec / 60) + "分\n";
        EXPECT_EQ(r.out.find(took) != std::string::npos, cs.used_sec > 0) << r.out;
        EXPECT_EQ(inst.read("dat/taro/taro_5_paper.txt"),
                  NOW_FIELDS + std::to_string(cs.used_sec) +
                      " k20/20 w20/20 m10/10 300 300 210 1 " + code + "\n");
    }
}

// Input that ends among the boxes or at the minutes, and Ctrl-C on a
// terminal: the marking is abandoned and nothing is recorded.
TEST(PaperMark, AbandonedMarkingRecordsNothing)
{
    const std::vector<Item> items = sheet(5, YEN, 1234);
    const std::string code = code_of(5, 1234, items);
    for (const std::string &input :
         {std::string(), items[0].right + "\n\n" + items[2].right + "\n", right_answers(items)}) {
        SCOPED_TRACE(input);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        RunResult r = inst.run(input, {"taro", "t", code}, clocks());
        EXPECT_EQ(r.status, 1) << r.out;
        const std::string said = "\n\n入力が終わったので採点を中止しました。記録はしません。\n\n";
        ASSERT_GE(r.out.size(), said.size() + std::strlen(CLOSING));
        EXPECT_EQ(r.out.substr(r.out.size() - said.size() - std::strlen(CLOSING)), said + CLOSING);
        EXPECT_EQ(r.out.find("得点: "), std::string::npos);
        EXPECT_FALSE(inst.exists("dat/taro/taro_5_paper.txt"));
    }
    for (bool at_minutes : {false, true}) {
        SCOPED_TRACE(at_minutes);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        TerminalRun run(inst, {"taro", "t", code}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.wait_for("乗算 1: ")) << run.shown;
        if (at_minutes) {
            for (const Item &it : items) run.type(it.right + "\n");
            ASSERT_TRUE(run.wait_for("(入力しないときはEnterキー): ")) << run.shown;
        } else {
            run.type(items[0].right + "\n");
            ASSERT_TRUE(run.wait_for("乗算 2: ")) << run.shown;
        }
        run.type("\x03");
        EXPECT_EQ(run.finish(), 1) << run.shown;
        EXPECT_NE(run.shown.find("採点が中断されました。記録はしません。\r\n"), std::string::npos)
            << run.shown;
        EXPECT_EQ(run.shown.find("得点: "), std::string::npos) << run.shown;
        EXPECT_FALSE(inst.exists("dat/taro/taro_5_paper.txt"));
    }
}

// A paper history that cannot be written: the result stays on the screen
// and the line, code included, is printed for the learner to keep.
TEST(PaperMark, UnwritableHistoryShowsTheLine)
{
    const std::vector<Item> items = sheet(5, YEN, 1234);
    const std::string code = code_of(5, 1234, items);
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    auto env = clocks();
    env["MIPA_FAIL_WRITE"] = "_paper.txt";
    RunResult r = inst.run(right_answers(items) + "12\n\n", {"taro", "t", code}, env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("得点: 300点 / 300点 (合格点 210点) 合格\n"), std::string::npos);
    const std::string kept =
        "\"dat/taro/taro_5_paper.txt\"に試験の記録を書き込めませんでした。(エラー28)\n"
        "今回の記録は次のとおりです。必要なら書き留めてください。\n" +
        NOW_FIELDS + "720 k20/20 w20/20 m10/10 300 300 210 1 " + code + "\n\n" + CLOSING;
    ASSERT_GE(r.out.size(), kept.size());
    EXPECT_EQ(r.out.substr(r.out.size() - kept.size()), kept) << r.out;
    EXPECT_FALSE(inst.exists("dat/taro/taro_5_paper.txt"));
}

// The screen sittings' line and section as they were, the paper sheets'
// after them under their own heading with their own points graph; each history's lines that are
// none (a screen line in the paper history, a paper line in the screen one) told and left out of
// its figures.
TEST(PaperSection, PaperSittingsApartFromTheScreensOnes)
{
    const struct {
        std::string screen, paper;
        bool screen_shown, paper_shown;
        std::vector<std::string> told;
    } cases[] = {
        {SCREEN_LINE, "", true, false, {}},
        {"", PAPER_LINES, false, true, {}},
        {SCREEN_LINE, PAPER_LINES, true, true, {}},
        {SCREEN_LINE + PAPER_LINES,
         PAPER_LINES + SCREEN_LINE,
         true,
         true,
         {"\"taro_5_exam.txt\"の2行は試験の記録の形をしていないので読み飛ばしました。\n\n",
          "\"taro_5_paper.txt\"の1行は紙の試験の記録の形をしていないので読み飛ばしました。\n\n"}},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.screen + cs.paper);
        Install inst;
        grade5_learner(inst);
        if (!cs.screen.empty()) inst.write(history_file(5), cs.screen);
        if (!cs.paper.empty()) inst.write("dat/taro/taro_5_paper.txt", cs.paper);
        RunResult r = inst.run("\n", {"taro", "d", "k"}, clocks());
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::string screen_text =
            cs.screen_shown
                ? "試験: 1回  最新 195点 / 300点  最高 195点  直近1回の合格 0回  (合格点 210点)\n\n"
                : "";
        const std::string text =
            screen_text + (cs.paper_shown ? PAPER_TEXT : "") + "練習記録のページ: file://";
        EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
        for (const std::string &told : cs.told)
            EXPECT_NE(r.out.find(told), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("読み飛ばしました") != std::string::npos, !cs.told.empty()) << r.out;
        EXPECT_EQ(r.out.find("紙の試験") != std::string::npos, cs.paper_shown) << r.out;

        const std::string html = inst.read("dat/taro/taro_5_2612.htm");
        const size_t screen = html.find("<h4><center>試験</center></h4>\n");
        const size_t paper = html.find(PAPER_HTML);
        EXPECT_EQ(screen != std::string::npos, cs.screen_shown) << html;
        EXPECT_EQ(paper != std::string::npos, cs.paper_shown) << html;
        if (cs.screen_shown && cs.paper_shown) {
            EXPECT_LT(screen, paper);
        }
        if (cs.paper_shown) {
            EXPECT_EQ(html.find("<br>\n<center>", paper), paper + PAPER_HTML.size()) << html;
        }
        EXPECT_EQ(inst.exists("dat/taro/recdat/taro_5_paper_sec.txt"), cs.paper_shown);
        if (!cs.paper_shown) {
            EXPECT_FALSE(inst.exists("dat/taro/5_paper_exam.svg"));
            continue;
        }
        // the paper sheets' own graph, on the terminal and as SVG, from their own data
        std::string shown = r.out;
        for (size_t at; (at = shown.find("\u200b")) != std::string::npos;) shown.erase(at, 3);
        EXPECT_NE(shown.find("5級の紙の試験の得点"), std::string::npos) << r.out;
        const std::string svg = inst.read("dat/taro/5_paper_exam.svg");
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
        EXPECT_NE(svg.find("5級の紙の試験の得点"), std::string::npos);
        EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5_paper_exam.dat"),
                  "26/12/09 02:53:20 280 210\n26/12/10 06:40:00 150 210\n");
        if (cs.screen_shown) {
            EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5_exam.dat"), "26/12/07 23:06:40 195 210\n");
        }
    }
}

// The paper piece goes once the paper history does: a page made later has no
// paper section left from before.
TEST(PaperSection, NoPieceLeftWhenThePaperHistoryIsGone)
{
    Install inst;
    grade5_learner(inst);
    inst.write("dat/taro/taro_5_paper.txt", PAPER_LINES);
    RunResult r = inst.run("\n", {"taro", "d", "k"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(inst.exists("dat/taro/recdat/taro_5_paper_sec.txt"));
    inst.write("dat/taro/taro_5_paper.txt", "");
    r = inst.run("\n", {"taro", "d", "k"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(inst.exists("dat/taro/recdat/taro_5_paper_sec.txt"));
    EXPECT_EQ(inst.read("dat/taro/taro_5_2612.htm").find("紙の試験"), std::string::npos);
}

} // namespace
