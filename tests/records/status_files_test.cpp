// The renrec status file.
#include "records/status_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../graphs/graph_fixture.h"
#include "records/graph_data.h"

using namespace graph_test;

namespace
{

// Fills the drill conditions, statistics and dates by hand, has write_renrec turn them into a file
// and compares that file byte for byte. The same call is then repeated with no folder to write
// into, where it must print a message and end the run.
class Renrec : public UserFolder
{
};

TEST_F(Renrec, TenLinesWithDrillSecondsWhateverTheUnit)
{
    DrillConditions c = grade5m();
    c.zenmon_time = 0; // per-problem graphs: the file still counts whole drills
    RecordStats st;
    st.rec_line = 25, st.t_st = 850815015, st.t_ed = 852543903;
    // Times go in per problem and come out ten times as large: 8.5 is written as 85.000000 and
    // 7.25 as 72.500000.
    st.last_time = 8.5f, st.best_time = 7.25f, st.cont_right_max = 4, st.cont_right_there = 2;
    GraphDates d;
    d.str_st = "26/12/17", d.str_now = "27/01/06";
    write_renrec(c, "taro", st, d);
    EXPECT_EQ(slurp("recdat/taro_5_m_renrec.txt"),
              "850815015\t# t1: 練習記録開始秒 2000年基準 for gp\n"
              "852543903\t# t3: 練習記録最新秒 2000年基準 for gp\n"
              "26/12/17\t# str_st: 練習記録開始日時文字列\n"
              "27/01/06\t# str_now: 練習記録最新日時文字列\n"
              "25\t# rec_line: 練習回数\n"
              "85.000000\t# dur: 最新記録 [sec]\n"
              "72.500000\t# dur_min: 最短記録 [sec]\n"
              "600.000000\t# trg_tm: 目標時間 [sec]\n"
              "4\t# cont_right_max: 最大連続正解数\n"
              "2\t# cont_right_there: 現在連続正解数\n");

    // With recdat gone the file cannot be opened, so the second call has to end with status 1.
    std::filesystem::remove_all("recdat");
    Outcome o = run_captured([&] { write_renrec(c, "taro", st, d); });
    EXPECT_EQ(o.out,
              "\"recdat/taro_5_m_renrec.txt\"が開けませんでした。\n\n" + std::string(CLOSING_TEXT));
    EXPECT_EQ(o.status, 1);
}

} // namespace
