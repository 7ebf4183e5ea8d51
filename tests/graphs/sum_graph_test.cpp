// The category sum graph: its script and data files, both passes run by the
// real gnuplot, the range read back, and record seconds against date strings.
#include "graphs/sum_graph.h"

#include <sys/wait.h>

#include <cmath>

#include "../reports/report_dir.h"
#include "records/record.h"
#include "settings/conditions.h"
#include "window_script.h"

namespace
{

// Record seconds of 24/01/05 09:00 and 24/01/15 12:30, Japan's local time.
const long JAN05_0900 = 757760400;
const long JAN15_1230 = JAN05_0900 + 10 * 86400 + 3 * 3600 + 1800;

// A learner near `sec` seconds per drill who gains one second a week and 10%
// in 30 days, practising from 30 days before Jan 5 to Jan 15.
FitBlock block(double sec, int rec_line)
{
    FitBlock b;
    b.t_st = JAN05_0900 - 30 * 86400;
    b.t_ed = JAN15_1230;
    b.a = -604800.0;
    b.b = b.t_ed - b.a * sec;
    b.c = 30 * 86400 / std::log10(0.9);
    b.d = b.t_ed - b.c * std::log10(sec);
    b.dur = sec;
    b.dur_min_rec = sec + 5;
    b.rec_line = rec_line;
    return b;
}

FitParams params()
{
    FitParams fp;
    fp.m = block(300, 40);
    fp.k = block(240, 35);
    fp.w = block(360, 30);
    return fp;
}

class SumGraph : public ReportDir
{
  protected:
    int sum_dem(int sum_type, const std::string &name, int kyuu, FitParams fp, int pass_mode,
                float x_lo = 0, float x_hi = 0, float w_trg = 540)
    {
        script = name + "_" + std::to_string(kyuu) + "_sum.dem";
        range = "gxdat/" + name + "_" + std::to_string(kyuu) + "_range.dem";
        DrillConditions c;
        c.kyuu = kyuu;
        c.target_sec_m = 600;
        c.target_sec_k = 480;
        c.target_sec_w = w_trg;
        c.disp_days = 30;
        SumPass pass;
        pass.pass_mode = pass_mode;
        pass.script = script;
        pass.range_file = range;
        pass.x_lo = x_lo;
        pass.x_hi = x_hi;
        return mk_sum_dem(sum_type, name, c, fp, T_BASE, pass);
    }
    // gnuplot on the script with input at its end; returns its exit status.
    int gnuplot(const std::string &before = "")
    {
        std::string quoted;
        for (char ch : script) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        // In a UTF-8 locale, as a learner's terminal is: in the C locale gnuplot
        // warns that it cannot convert its degree sign to the terminal's set.
        std::string cmd =
            "LC_ALL=C.UTF-8 gnuplot " + before + " '" + quoted + "' < /dev/null > gp.out 2> gp.err";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string script, range;
};

TEST_F(SumGraph, BothPassesRunInGnuplot)
{
    write("taro_5_nowd_all_his.txt", "905.0\t24/01/10,20:15\n900.0\t24/01/15,12:30\n");
    ASSERT_EQ(sum_dem(2, "taro", 5, params(), 1), 0);
    ASSERT_EQ(gnuplot(), 0) << read("gp.err");
    float x_lo = -1, x_hi = -1;
    ASSERT_EQ(read_sum_range(range, &x_lo, &x_hi), 0);
    // The sum of the curves reaches 15 minutes; the targets lie near 8 to 10.
    EXPECT_LE(x_lo, 4.0f);
    EXPECT_GE(x_hi, 15.0f);

    ASSERT_EQ(sum_dem(2, "taro", 5, params(), 0, x_lo, x_hi), 0);
    EXPECT_EQ(gnuplot("-e 'set term dumb'"), 0) << read("gp.err");
    EXPECT_EQ(read("gp.err").find("arning"), std::string::npos) << read("gp.err");
    char hor[128];
    std::snprintf(hor, sizeof hor, "%.1f\t24/01/15\n%.1f\t24/01/15\n", x_lo, x_hi);
    EXPECT_EQ(read("gxdat/taro_5_nowd_hor.txt"), hor);
    const std::string s = graph_test::window_script(read(script));
    EXPECT_NE(
        s.find("\"./taro_5_nowd_all_his.txt\" u ($1/60.0):2 w linesp lt 4 lw 1 pt 7 ps 1  "
               "t '最新練習の和の履歴', \\\n\"gxdat/taro_5_nowd_hor.txt\" u 1:2 w l lt 5 lw 2 "
               "t '最新練習日'\n\npause -1 'Enterキーを押してください'\n\n"),
        std::string::npos);
}

TEST_F(SumGraph, Grade9LinearWithoutHistory)
{
    FitParams fp = params();
    fp.m.dur = 125.0;         // 02''05.0"
    fp.k.dur = 234.6;         // the sum of 359.6 s shows 05''60"
    fp.m.dur_min_rec = 130.0; // the latest is the best
    fp.k.dur_min_rec = 200.0;
    fp.w = FitBlock();
    // Two quotes in a row: gnuplot would end a string at a doubled pair there.
    const std::string name = "o''neil";
    ASSERT_EQ(sum_dem(1, name, 9, fp, 1, 0, 0, 0), 0);
    ASSERT_EQ(gnuplot(), 0) << read("gp.err");
    float x_lo = 0, x_hi = 0;
    ASSERT_EQ(read_sum_range(range, &x_lo, &x_hi), 0);
    EXPECT_LT(x_lo, x_hi);

    const std::string s = read(script);
    EXPECT_NE(
        s.find("set label 1 'お名前:' . \"o\\0047\\0047neil\" . ', 9級相当' at screen 0.05, 0.98"),
        std::string::npos);
    EXPECT_NE(s.find("set label 2 '総練習回数:40+35=75回/40.1日' at screen 0.05, 0.95\n"),
              std::string::npos);
    EXPECT_NE(s.find("set label 3 '所要時間　　　　　今回: 02''05.0\" + 03''54.6\" = 05''60\"' "
                     "at screen 0.06, 0.92\n"),
              std::string::npos);
    EXPECT_NE(s.find("set label 4 '所要時間　最短時間の和: 02''05.0\" + 03''20.0\" = 05''25\"' "
                     "at screen 0.06, 0.89\n"),
              std::string::npos);
    EXPECT_NE(s.find("set label 5 '目標時間　　　　　　　: 10''00.0\" + 08''00.0\" = 18''00\"' "
                     "at screen 0.06, 0.86\n"),
              std::string::npos);
    EXPECT_EQ(s.find("cm = "), std::string::npos);
    EXPECT_EQ(s.find("割算"), std::string::npos);
    EXPECT_EQ(s.find("hm(t)/60.0"), std::string::npos);
    // The plot ends with the sum of the linear curves; the range is saved after it.
    EXPECT_NE(s.find("\"gxdat/o\\0047\\0047neil_9_nowd_min_sum.txt\" u ($1/60.0):2 w l lt 0 lw 2 "
                     "t '最短時間の和', \\\n(gm(t)+gk(t))/60.0,"),
              std::string::npos);
    EXPECT_NE(s.find(" lt 4 lw 4 t '近似曲線の和'\nset xrange res\n"
                     "save set \"gxdat/o\\0047\\0047neil_9_range.dem\"\n\n\n"),
              std::string::npos);
    EXPECT_EQ(read("gxdat/o''neil_9_wari_trg.txt"), "0.0\t23/12/06\n0.0\t24/02/14\n");
    EXPECT_EQ(read("gxdat/o''neil_9_nowd_all.txt"), "359.6\t23/12/06\n359.6\t24/02/14\n");
    EXPECT_EQ(read("gxdat/o''neil_9_nowd_min_sum.txt"), "325.0\t23/12/06\n325.0\t24/02/14\n");
}

TEST_F(SumGraph, DateAxisRunsFromFirstMidnightToMidnightAfterDisplayDays)
{
    ASSERT_EQ(sum_dem(2, "taro", 5, params(), 1), 0);
    const std::string s = read(script);
    EXPECT_NE(s.find("set yrange [ '23/12/06' : '24/02/14' ]\n"), std::string::npos);
    const long t_lo = JAN05_0900 - 30 * 86400 - 9 * 3600;
    const long t_hi = JAN15_1230 + 30 * 86400 - 12 * 3600 - 1800;
    EXPECT_NE(s.find("p [" + std::to_string(t_lo) + ":" + std::to_string(t_hi) + "] \\\n"),
              std::string::npos);
    EXPECT_EQ(read("gxdat/taro_5_nowd_trg.txt"), "1620.0\t23/12/06\n1620.0\t24/02/14\n");
    EXPECT_EQ(read("gxdat/taro_5_mitori_trg.txt"), "600.0\t23/12/06\n600.0\t24/02/14\n");
    EXPECT_NE(s.find("cm = "), std::string::npos);
}

// gnuplot reads a local date string as UTC wall-clock time from 1970: the
// script's shift must put a record second where its date string lands.
TEST_F(SumGraph, RecordSecondsMeetTheirDateStringsInAnyTimeZone)
{
    for (const char *tz : {"Asia/Tokyo", "UTC", "America/New_York", "Australia/Adelaide"}) {
        setenv("TZ", tz, 1);
        tzset();
        ASSERT_EQ(sum_dem(2, "taro", 5, params(), 1), 0);
        const std::string s = read(script);
        size_t at = s.find("\nt_shift = ");
        ASSERT_NE(at, std::string::npos);
        long shift = std::atol(s.c_str() + at + 11);
        const std::string when = date_time_string(JAN15_1230 + T_BASE);
        write("check.dem", "print strptime('%y/%m/%d,%H:%M', '" + when + "') - (" +
                               std::to_string(shift) + " + " + std::to_string(JAN15_1230) + ")\n");
        script = "check.dem";
        ASSERT_EQ(gnuplot(), 0);
        EXPECT_EQ(read("gp.err"), "0.0\n") << tz;
    }
}

TEST_F(SumGraph, RangeFileWithoutXrangeGivesZero)
{
    write("gxdat/r.dem",
          "set yrange [ 1.0 : 2.0 ]\nset xrange [ 1.5 : 12.25 ] noreverse writeback\n");
    float x_lo = 0, x_hi = 0;
    ASSERT_EQ(read_sum_range("gxdat/r.dem", &x_lo, &x_hi), 0);
    EXPECT_EQ(x_lo, 1.5f);
    EXPECT_EQ(x_hi, 12.25f);
    write("gxdat/r.dem", "set yrange [ 1.0 : 2.0 ]\n");
    ASSERT_EQ(read_sum_range("gxdat/r.dem", &x_lo, &x_hi), 0);
    EXPECT_EQ(x_lo, 0.0f);
    EXPECT_EQ(x_hi, 0.0f);
    EXPECT_EQ(read_sum_range("gxdat/missing.dem", &x_lo, &x_hi), -1);
}

} // namespace
