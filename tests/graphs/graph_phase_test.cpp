// The graph phase without a real gnuplot: its gates and notices in order,
// and the reactions to a gnuplot that cannot be started.
#include "graphs/graph_phase.h"

#include <gtest/gtest.h>

#include "graph_fixture.h"

using namespace graph_test;

namespace
{

class GraphPhase : public UserFolder
{
  protected:
    // Runs the phase on `n` improving practices over `days` days.
    Outcome run(DrillConditions c, int n, double days)
    {
        spit(c.rec_file, record_text(improving(n, days)));
        RecordRead rec;
        EXPECT_EQ(read_record(c.rec_file, graph_wants(c, "taro"), &rec), 0);
        wait_at_end = 0;
        return run_captured(
            [&] { graph_phase(c, "taro", rec, rec.st.t_ed + T_BASE, &wait_at_end, &dates); });
    }
    int wait_at_end = 0;
    GraphDates dates;
};

const char *const HIST_FROM_4 = "ヒストグラムの表示は練習開始から4回練習以降に行われます。\n\n";
const char *const SPLIT_FROM_30 =
    "ヒストグラムの3分割表示は練習開始から30回練習以降に\n行われます。\n\n";
const char *const FIT_LATER =
    "近似曲線の表示は練習開始から7日後以降で20回練習以降に\n行われます。\n\n";

TEST_F(GraphPhase, NoticesOfTheGates)
{
    struct Case {
        int n;
        double days;
        int fit_disp, hist_disp;
        std::string out;
    } cases[] = {
        {19, 10.0, 1, 1,
         "現在、練習開始から10.0日経過、練習回数は19回です。\n" + std::string(FIT_LATER) +
             "現在の練習回数は19回です。\n" + SPLIT_FROM_30},
        {25, 6.0, 1, 0,
         "現在、練習開始から6.0日経過、練習回数は25回です。\n" + std::string(FIT_LATER)},
        {25, 6.0, 0, 0, ""}, // no fit wanted: no notice
        {20, 7.0, 1, 0, ""}, // a week and 20: the fit is on
        {1, 0.0, 1, 1,
         "現在の練習回数は1回です。\n" + std::string(HIST_FROM_4)}, // one practice: no fit notice
        {3, 0.5, 0, 1, "現在の練習回数は3回です。\n" + std::string(HIST_FROM_4)},
        {4, 0.5, 0, 1, "現在の練習回数は4回です。\n" + std::string(SPLIT_FROM_30)},
        {30, 20.0, 1, 1, ""},
    };
    for (const Case &k : cases) {
        DrillConditions c = grade5m();
        c.gp_file = "true"; // runs and shows nothing
        c.fit_disp = k.fit_disp, c.hist_disp = k.hist_disp;
        Outcome o = run(c, k.n, k.days);
        EXPECT_EQ(o.out, k.out) << k.n << " in " << k.days;
        EXPECT_EQ(o.status, -1);
        EXPECT_EQ(wait_at_end, k.out.empty() ? 0 : 1) << k.n;
        EXPECT_EQ(exists("taro_5_hist.dem"), k.hist_disp == 1 && k.n > 3) << k.n;
        std::filesystem::remove("taro_5_hist.dem");
    }
    EXPECT_EQ(dates.str_st, "26/12/17");
    EXPECT_EQ(dates.yymm, "2701");
}

TEST_F(GraphPhase, GnuplotThatCannotBeStarted)
{
    DrillConditions c = grade5m();
    c.gp_file = std::string(300, 'g'); // too long a name: nothing can be started
    Outcome o = run(c, 25, 20.0);
    const std::string henka = "\"gp taro_5_henka.dem\"で実行エラー36が起きました。\n";
    EXPECT_EQ(o.out, "\"gp taro_5_cd.dem\"で実行エラー36が起きました。\n"
                     "続けるにはEnterキーを押してください"
                     "現在の練習回数は25回です。\n" +
                         std::string(SPLIT_FROM_30) + henka +
                         "線形近似だけを表示し、指数近似は表示しません。\n\n" + henka +
                         "近似曲線を表示しません。\n\n" + henka +
                         "続けるにはEnterキーを押してください"
                         "\"gp taro_5_hist.dem\"で実行エラー36が起きました。\n"
                         "続けるにはEnterキーを押してください");
    EXPECT_EQ(o.status, 1);               // the histogram's failure ends the run
    EXPECT_TRUE(exists("taro_5_cd.dem")); // the pre-fit script stays
    // without a pre-fit line the last script has no fit
    EXPECT_EQ(slurp("taro_5_henka.dem").find("fit "), std::string::npos);
}

} // namespace
