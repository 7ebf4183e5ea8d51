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

    r = inst.run("", {"#", "h"}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
    EXPECT_EQ(r.out.rfind("file:///", 0), 0u) << r.out;
    const std::string tail = "/dat/taro/taro_5_report_2612.htm\n\n" + std::string(CLOSING);
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(r.status, 0);

    r = inst.run("", {"taro", "help"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), inst.root + "\\" + page + "\n" + inst.root + "\\help.htm\n");
}

} // namespace
