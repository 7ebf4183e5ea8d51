// The parents' report of mipa.exe under wine: the page is written in
// Shift_JIS and declares it, opened itself (no opener script); `# h` prints
// the addresses; `taro help` opens the help page as "?" does.
#include <gtest/gtest.h>

#include "../fixtures/expected_texts.h"
#include "../fixtures/month_lines.h"
#include "harness_win.h"

namespace
{

const std::time_t NOW = 1798419600; // 2026-12-28 10:00 at UTC+9

TEST(WineParentsReport, TheMonthsReportInShiftJisOpensItself)
{
    Install inst;
    inst.write("dat/taro/taro.txt", "5\n5.0\n3.0\n4.0\n");
    inst.write("dat/taro/taro_5m.txt", month_lines::practice(NOW - 3 * 86400, 312.5) +
                                           month_lines::practice(NOW - 86400, 298.0));
    inst.write("dat/taro/taro_5_exam.txt", month_lines::sitting(NOW - 2 * 86400, 251, false));
    RunResult r = inst.run("", {"taro", "h"}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    const std::string page = "dat\\taro\\taro_5_report_2612.htm";
    EXPECT_EQ(inst.opened(), inst.root + "\\" + page + "\n");
    const std::string html = inst.read("dat/taro/taro_5_report_2612.htm");
    for (const char *text : {"<meta charset=\"Shift_JIS\">", "2026年12月の練習のご報告",
                             "<td>見取り算</td><td>2回</td><td>4分58.0秒</td>",
                             "5級: 1回 (合格1回、最高251点 / 300点)", "先生からのコメント"})
        EXPECT_NE(html.find(text), std::string::npos) << text << "\n" << html;

    // a name whose Shift_JIS second byte is the separator's byte is one learner
    inst.write("dat/表/表.txt", "5\n5.0\n3.0\n4.0\n");
    r = inst.run("", {"#", "h"}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
    EXPECT_TRUE(inst.exists("dat/表/表_5_report_2612.htm")) << r.out;
    // one address a line, which keeps a name's bytes together: 表 is %95%5C, not %95/
    const std::string taro = "/dat/taro/taro_5_report_2612.htm\n";
    const size_t at = r.out.find(taro);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string top = r.out.substr(0, at);
    EXPECT_EQ(top.rfind("file:///", 0), 0u) << r.out;
    EXPECT_EQ(r.out, top + taro + top + "/dat/%95%5C/%95%5C_5_report_2612.htm\n\n" + CLOSING);
    EXPECT_EQ(r.status, 0);

    r = inst.run("", {"taro", "help"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), inst.root + "\\" + page + "\n" + inst.root + "\\help.htm\n");
}

} // namespace
