// The table of examinations: one grade's line read into its rules, and the
// fault of each kind of wrong line.
#include "settings/exam_table.h"

#include <string>

#include <gtest/gtest.h>

namespace
{

TEST(ExamTable, LinesReadIntoRules)
{
    ExamRules r;
    std::string fault;
    // The text after # looks like another part but must be ignored. The parts keep the order of
    // the line, and the total is 20x5 + 20x5 + 10x10 = 300.
    ASSERT_EQ(parse_exam_rules_line("5\tk20x5 w20x5 m10x10\t30\t210\t# 5級 k1x1\n", 5, &r, &fault),
              0)
        << fault;
    ASSERT_EQ(r.parts.size(), 3u);
    EXPECT_EQ(r.parts[0].category, 'k');
    EXPECT_EQ(r.parts[2].category, 'm');
    EXPECT_EQ(r.parts[2].count, 10);
    EXPECT_EQ(r.parts[2].points, 10);
    EXPECT_EQ(r.minutes, 30);
    EXPECT_EQ(r.pass_mark, 210);
    EXPECT_EQ(exam_total(r), 300);
    // one category, the limits themselves, any order of the sheet
    ASSERT_EQ(parse_exam_rules_line("9 m100x100 180 10000", 9, &r, &fault), 0) << fault;
    // The same r is read into again, so its old parts must be replaced: added to the earlier 300
    // the total would be 10300. The pass mark may equal the total.
    EXPECT_EQ(exam_total(r), 10000);
    ASSERT_EQ(parse_exam_rules_line("1 m1x1 w1x1 k1x1 1 1", 1, &r, &fault), 0) << fault;
    EXPECT_EQ(r.parts[1].category, 'w');
}

TEST(ExamTable, FaultsSayWhatIsWrong)
{
    // Each line has one fault to report, and the order of the checks shows: four parts are refused
    // for the layout, before the repeated 'm' is noticed. The grade is compared as text, so 01x is
    // quoted whole. A sign makes a part malformed, not out of range. The upper limit of the pass
    // mark is the line's own total, here 20x5 = 100.
    const struct {
        const char *line;
        int kyuu;
        const char *fault;
    } cases[] = {
        {"", 1, "値は「級 種類と問題数x配点(1-3個) 時間 合格点」の順に書いてください。"},
        {"# 1 k20x5 30 50", 1,
         "値は「級 種類と問題数x配点(1-3個) 時間 合格点」の順に書いてください。"},
        {"1 k1x1 w1x1 m1x1 m1x1 1 1", 1,
         "値は「級 種類と問題数x配点(1-3個) 時間 合格点」の順に書いてください。"},
        {"01x k20x5 30 50", 1, "「級」は01xではなく1にしてください。"},
        {"2 k20x5 30 50", 1, "「級」は2ではなく1にしてください。"},
        {"1 K20x5 30 50", 1,
         "「K20x5」は種類(m,k,w)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。"},
        {"1 k20x 30 50", 1,
         "「k20x」は種類(m,k,w)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。"},
        {"1 kx20 30 50", 1,
         "「kx20」は種類(m,k,w)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。"},
        {"1 k-2x5 30 50", 1,
         "「k-2x5」は種類(m,k,w)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。"},
        {"9 w20x5 30 50", 9,
         "「w20x5」は種類(m,k)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。"},
        {"1 k101x1 30 50", 1, "「k101x1」の問題数は1以上100以下にしてください。"},
        {"1 k10x0 30 50", 1, "「k10x0」の配点は1以上100以下にしてください。"},
        {"1 m1x1 m1x1 1 1", 1, "種類'm'は1回だけにしてください。"},
        {"1 k20x5 0 50", 1, "「時間」は0ではなく1から180までの分にしてください。"},
        {"1 k20x5 30.5 50", 1, "「時間」は30.5ではなく1から180までの分にしてください。"},
        {"1 k20x5 30 101", 1, "「合格点」は101ではなく1以上100以下(満点)にしてください。"},
        {"1 k20x5 30 0", 1, "「合格点」は0ではなく1以上100以下(満点)にしてください。"},
        {"1 k20x5 30 9999999", 1, "「合格点」は9999999ではなく1以上100以下(満点)にしてください。"},
    };
    for (const auto &fc : cases) {
        ExamRules r;
        // A value that no case has as its time, so any write to the rules before the last check
        // has passed would show. The parser may fill them only once the whole line is accepted.
        r.minutes = 7;
        std::string fault;
        EXPECT_EQ(parse_exam_rules_line(fc.line, fc.kyuu, &r, &fault), 1) << fc.line;
        EXPECT_EQ(fault, fc.fault) << fc.line;
        EXPECT_EQ(r.minutes, 7) << "a faulty line leaves the rules as they were";
    }
}

} // namespace
