// Whole mock examinations of mipa.exe under wine: the cases of the Linux
// suite with the yen mark as Shift_JIS writes it (the byte 0x5C), and the
// time limit of a sitting that waits at an open pipe.
#include <gtest/gtest.h>

#include "../fixtures/exam_cases.h"
#include "harness_win.h"

namespace
{

using namespace exam_cases;

const char *const YEN = "\\";

TEST(WineExam, AllRightGivesFullPointsAndPasses)
{
    for (int kyuu : {9, 5, 3}) {
        SCOPED_TRACE(kyuu);
        Install inst;
        all_right_passes(inst, kyuu, YEN);
    }
}

TEST(WineExam, PlannedMistakesGiveTheirPointsAndTheReviewListsThem)
{
    for (const PlannedSitting &ps : PLANNED) {
        SCOPED_TRACE(ps.kyuu);
        Install inst;
        planned_mistakes_score_and_review(inst, ps, YEN);
    }
}

TEST(WineExam, EndOfInputRecordsNothing)
{
    Install inst;
    end_of_input_records_nothing(inst, YEN);
}

TEST(WineExam, TableFaultsNameTheFileAndLine)
{
    Install inst;
    table_faults_name_the_file_and_line(inst, "kyuu_conf\\exam.txt");
}

// The pipe stays open for three seconds after the first answer; five minutes
// pass at every reading of the clock, so the twenty minutes run out while the
// sitting waits (the closing wait then ends with the pipe).
TEST(WineExam, TimeLimitEndsASittingThatWaitsAtAPipe)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    std::vector<Item> items = sheet(9, YEN);
    RunResult r =
        inst.run_piped("\n" + items[0].right + "\n", {"taro", "s"}, clocks("0,300000"), 3000);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("残り29問: 45 * 9 = \n\n時間切れです。\n\n9級の試験の結果\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read(history_file(9)), NOW_FIELDS + "1200 k1/20 m0/10 5 200 120 0\n");
}

} // namespace
