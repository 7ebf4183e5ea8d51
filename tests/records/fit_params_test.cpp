// Fit parameters read back from gnuplot's saved files, sum_type, and the fit
// history line.
#include "records/fit_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "../graphs/graph_fixture.h"
#include "records/record.h"

using namespace graph_test;

namespace
{

class FitFiles : public UserFolder
{
};

// What gnuplot's save var writes after a trend script with both fits.
const char *const BOTH_FITS = "#!/usr/bin/gnuplot -persist\n"
                              "#\n"
                              "#    \tG N U P L O T\n"
                              "#    \tVersion 5.4 patchlevel 4\n"
                              "I = {0.0, 1.0}\n"
                              "VoxelDistance = 0.0\n"
                              "a = -38308.775429999\n"
                              "b = 855333319.353443\n"
                              "FIT_CONVERGED = 1\n"
                              "a_err = 968.308232399292\n"
                              "b_err = 93191.9608366434\n"
                              "c = -8380570.32851127\n"
                              "d = 868231422.628196\n"
                              "c_err = 184032.780367063\n"
                              "d_err = 364764.6419511\n"
                              "dur = 75.300003\n"
                              "dur_max = 99.0\n"
                              "dur_min_rec = 74.800003\n"
                              "rec_line = 25\n"
                              "t_st = 850815015\n"
                              "t_ed = 852543903\n";

// A script with the straight line only (fit_mode -1) saves no c and d.
const char *const LINE_ONLY = "a = -1e+06\nb_err = 7\nb = 8.5e8\nrec_line = 3\n";

TEST_F(FitFiles, ReadsTheKeyLinesOnly)
{
    spit("gxdat/taro_5m_fit.txt", BOTH_FITS);
    spit("gxdat/taro_5k_fit.txt", LINE_ONLY);
    FitParams fp;
    fp.cd_a = 7.0;
    read_fit_params("taro", 5, &fp);
    EXPECT_DOUBLE_EQ(fp.m.a, -38308.775429999);
    EXPECT_DOUBLE_EQ(fp.m.b, 855333319.353443);
    EXPECT_DOUBLE_EQ(fp.m.c, -8380570.32851127);
    EXPECT_DOUBLE_EQ(fp.m.d, 868231422.628196);
    EXPECT_DOUBLE_EQ(fp.m.dur, 75.300003);
    EXPECT_DOUBLE_EQ(fp.m.dur_min_rec, 74.800003);
    EXPECT_EQ(fp.m.rec_line, 25);
    EXPECT_EQ(fp.m.t_st, 850815015);
    EXPECT_EQ(fp.m.t_ed, 852543903);
    EXPECT_DOUBLE_EQ(fp.k.a, -1e6);
    EXPECT_DOUBLE_EQ(fp.k.b, 8.5e8);
    EXPECT_EQ(fp.k.c, 0.0);
    EXPECT_EQ(fp.k.rec_line, 3);
    EXPECT_EQ(fp.w.a, 0.0); // no file: not fitted
    EXPECT_EQ(fp.cd_a, 7.0);
}

TEST_F(FitFiles, SumTypeTellsWhatEveryCategoryHas)
{
    struct Case {
        int kyuu;
        const char *m, *k, *w; // nullptr: no file
        int sum_type;
    } cases[] = {
        {5, BOTH_FITS, BOTH_FITS, BOTH_FITS, 2},
        {5, BOTH_FITS, LINE_ONLY, BOTH_FITS, 1},
        {5, LINE_ONLY, LINE_ONLY, LINE_ONLY, 1},
        {5, BOTH_FITS, BOTH_FITS, nullptr, 0},
        {5, BOTH_FITS, "a = 0.0\nb = 5\n", BOTH_FITS, 0},
        {9, BOTH_FITS, BOTH_FITS, nullptr, 2}, // grade 9 has no division
        {9, BOTH_FITS, LINE_ONLY, "garbage\n", 1},
    };
    for (const Case &k : cases) {
        const std::string stem = "gxdat/taro_" + std::to_string(k.kyuu);
        const char *texts[] = {k.m, k.k, k.w};
        const char letters[] = "mkw";
        for (int i = 0; i < 3; i++) {
            const std::string path = stem + letters[i] + "_fit.txt";
            std::filesystem::remove(path);
            if (texts[i]) spit(path, texts[i]);
        }
        FitParams fp;
        EXPECT_EQ(read_fit_params("taro", k.kyuu, &fp), k.sum_type) << &k - cases;
        if (k.kyuu == 9) {
            EXPECT_EQ(fp.w.a, 0.0);
        }
    }
}

TEST_F(FitFiles, HistoryLine)
{
    FitParams fp;
    fp.m.a = -604800.0; // one second a week
    fp.m.c = -8380570.32851127;
    const int t_ed = static_cast<int>(DEC17 + 86400); // 26/12/18 09:30 in Tokyo
    add_fit_his("taro", 5, 'm', fp, T_BASE, t_ed);
    add_fit_his("taro", 5, 'm', fp, T_BASE, t_ed + 3600);
    EXPECT_EQ(slurp("recdat/taro_5m_fit_his.txt"),
              "1.000000\t4.438355\t26/12/18,09:30\n1.000000\t4.438355\t26/12/18,10:30\n");

    // in New York the same practice was on the evening before
    set_tz("America/New_York");
    fp.k = fp.m;
    add_fit_his("taro", 5, 'k', fp, T_BASE, t_ed);
    EXPECT_EQ(slurp("recdat/taro_5k_fit_his.txt"), "1.000000\t4.438355\t26/12/17,19:30\n");
}

TEST_F(FitFiles, HistoryWritesNothingWithoutBothSlopes)
{
    FitParams fp;
    fp.m.a = -604800.0; // straight line only
    fp.k.c = -1e7;      // no straight line
    add_fit_his("taro", 5, 'm', fp, T_BASE, 1);
    add_fit_his("taro", 5, 'k', fp, T_BASE, 1);
    EXPECT_FALSE(exists("recdat/taro_5m_fit_his.txt"));
    EXPECT_FALSE(exists("recdat/taro_5k_fit_his.txt"));

    Outcome o = run_captured([&] { add_fit_his("taro", 5, 'x', fp, T_BASE, 1); });
    EXPECT_EQ(o.out, "存在しない計算種類です。\n");
    EXPECT_EQ(o.status, -1);

    fp.m.c = -1e7;
    std::filesystem::remove_all("recdat");
    o = run_captured([&] { add_fit_his("taro", 5, 'm', fp, T_BASE, 1); });
    EXPECT_EQ(o.out,
              "\"recdat/taro_5m_fit_his.txt\"が開けませんでした。\n\n" + std::string(CLOSING_TEXT));
    EXPECT_EQ(o.status, 1);
}

} // namespace

namespace
{

// The start values of the fits against an independent least-squares
// computation (two passes, centred on the means, in double) of the same
// record lines: ten years of daily practice, the dates near 1e9 seconds.
// Slopes agree within 1e-9 relative, intercepts within 0.01 record seconds.
TEST_F(FitFiles, StartValuesAreTheLeastSquaresLines)
{
    std::vector<Practice> ps;
    for (int i = 0; i < 20000; i++) {
        const double t = 8.0 + 20.0 * std::exp(-3.0 * i / 20000.0) + ((i * 37) % 201 - 100) / 100.0;
        ps.push_back({DEC17 - 315360000L + i * 15768L, 0, std::round(t * 100.0) / 100.0});
    }
    spit("rec.txt", record_text(ps));
    RecordWants w;
    w.time_column = 10;
    RecordRead r;
    ASSERT_EQ(read_record("rec.txt", w, &r), 0);
    const FitStart s = fit_start_values(r.times, r.st.t_st);

    // date = slope * v + offset by least squares of v on the date
    auto line = [&](bool log, double *slope, double *offset) {
        double mx = 0, my = 0;
        for (const Practice &p : ps) mx += p.sec, my += log ? std::log10(p.ichimon) : p.ichimon;
        mx /= ps.size(), my /= ps.size();
        double sxx = 0, sxy = 0;
        for (const Practice &p : ps) {
            const double v = log ? std::log10(p.ichimon) : p.ichimon;
            sxx += (p.sec - mx) * (p.sec - mx), sxy += (p.sec - mx) * (v - my);
        }
        const double q = sxy / sxx;
        *slope = 1.0 / q;
        *offset = mx - my / q;
    };
    double a, b, c, d;
    line(false, &a, &b);
    line(true, &c, &d);
    ASSERT_TRUE(s.line);
    ASSERT_TRUE(s.log);
    EXPECT_NEAR(s.a, a, 1e-9 * std::fabs(a));
    EXPECT_NEAR(s.b, b, 0.01);
    EXPECT_NEAR(s.c, c, 1e-9 * std::fabs(c));
    EXPECT_NEAR(s.d, d, 0.01);

    // one practice, or all at one time: no line, so the pre-fit starts as before
    spit("rec.txt", record_text({ps[0]}));
    ASSERT_EQ(read_record("rec.txt", w, &r), 0);
    EXPECT_FALSE(fit_start_values(r.times, r.st.t_st).line);
    for (Practice &p : ps) p.ichimon = 9.5;
    spit("rec.txt", record_text(std::vector<Practice>(ps.begin(), ps.begin() + 50)));
    ASSERT_EQ(read_record("rec.txt", w, &r), 0);
    const FitStart flat = fit_start_values(r.times, r.st.t_st);
    EXPECT_FALSE(flat.line);
    EXPECT_FALSE(flat.log);
}

} // namespace
