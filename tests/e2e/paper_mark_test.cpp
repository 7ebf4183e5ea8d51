// Marked paper sheets in whole runs of the Linux program: their figures on
// the summary page and its console text, apart from the screen sittings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/exam_cases.h"
#include "harness.h"
#include "learners.h"

namespace
{

using namespace exam_cases;

const std::string SCREEN_LINE =
    " 850000000 26/12/07 23:06:40 1800 k15/20 w12/20 m6/10 195 300 210 0\n";
const std::string PAPER_LINES =
    " 850100000 26/12/09 02:53:20 0 k20/20 w18/20 m9/10 280 300 210 1 5-1234-K7\n"
    " 850200000 26/12/10 06:40:00 1500 k10/20 w10/20 m5/10 150 300 210 0 5-0099-AB\n";

const std::string PAPER_TEXT =
    "紙の試験: 2回  最新 150点 / 300点  最高 280点  直近2回の合格 1回  (合格点 210点)\n\n";
const std::string PAPER_HTML =
    "<h4><center>紙の試験 (採点した問題用紙)</center></h4>\n"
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

// The screen sittings' line and section as they were, the paper sheets'
// after them under their own heading; each history's lines that are none
// (a screen line in the paper history, a paper line in the screen one) told
// and left out of its figures.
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
