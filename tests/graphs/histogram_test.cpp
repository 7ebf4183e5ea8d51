// The histogram: bars of the record's times, marker files and the script.
#include "graphs/histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "graph_fixture.h"
#include "window_script.h"

using namespace graph_test;

namespace
{

class Histogram : public UserFolder
{
};

// Record lines with these seconds per problem, one a day.
std::string times(const std::vector<double> &ts)
{
    std::vector<Practice> ps;
    for (size_t i = 0; i < ts.size(); i++) ps.push_back({DEC17 + 86400L * long(i), 0, ts[i]});
    return record_text(ps);
}

// The times of a record as its one read keeps them for the histogram (groups of 10).
RecordTimes kept(const std::string &path, int zenmon)
{
    RecordWants w;
    w.time_column = zenmon ? 11 : 10;
    w.keep_latest = 30;
    RecordRead r;
    EXPECT_EQ(read_record(path, w, &r), 0);
    return r.times;
}

TEST_F(Histogram, BarsOfTheWorkedExamples)
{
    spit("rec.txt", times({10.00, 11.00, 13.99, 20.00}));
    struct Case {
        float low, high, target, hashira;
        const char *block;
        double lo, hi;
        int ymax_all;
    } cases[] = {
        // no target: the bars start at the first grid point above zero
        {10.0f, 20.0f, 0.0f, 11.0f,
         "2.00\t0\n4.00\t0\n6.00\t0\n8.00\t0\n10.00\t1\n12.00\t1\n14.00\t1\n16.00\t0\n18.00\t0\n"
         "20.00\t1\n\n",
         0.0, 22.0, 2},
        // a target inside the times changes nothing; 11.00 is a left edge and counts there
        {10.0f, 20.0f, 12.0f, 6.0f,
         "10.00\t1\n12.00\t1\n14.00\t1\n16.00\t0\n18.00\t0\n20.00\t1\n\n", 8.0, 22.0, 2},
        // a target below the times widens the bars' span down to it
        {10.0f, 20.0f, 4.0f, 5.0f, "4.00\t0\n8.00\t0\n12.00\t3\n16.00\t0\n20.00\t1\n\n", 0.0, 24.0,
         4},
        // whole drills: the same record read from column 11
        {100.0f, 200.0f, 0.0f, 3.0f, "100.00\t3\n200.00\t1\n\n", 0.0, 300.0, 4},
    };
    for (const Case &k : cases) {
        HistRange r;
        const int zenmon = k.low >= 100.0f ? 1 : 0;
        ASSERT_EQ(mk_hist_data(4, 10, k.hashira, k.low, k.high, k.target, kept("rec.txt", zenmon),
                               &r, "hist.txt"),
                  0);
        EXPECT_EQ(slurp("hist.txt"), k.block) << k.hashira;
        EXPECT_DOUBLE_EQ(r.hist_lo, k.lo) << k.hashira;
        EXPECT_DOUBLE_EQ(r.hist_hi, k.hi) << k.hashira;
        EXPECT_EQ(r.ymax_all, k.ymax_all) << k.hashira;
        EXPECT_EQ(r.ymax_split, 0);
    }
}

TEST_F(Histogram, EqualTimesGiveOneNarrowBar)
{
    // all times and the target alike: the bar width would truncate to 0
    spit("rec.txt", times({10.00, 10.00, 10.00, 10.00}));
    HistRange r;
    ASSERT_EQ(mk_hist_data(4, 10, 10.0f, 10.0f, 10.0f, 10.0f, kept("rec.txt", 0), &r, "hist.txt"),
              0);
    EXPECT_EQ(slurp("hist.txt"), "10.00\t4\n\n");
    EXPECT_DOUBLE_EQ(r.hist_lo, 9.99);
    EXPECT_DOUBLE_EQ(r.hist_hi, 10.01);
}

// One bar of a data file's block: its left edge and width in half-hundredths
// of a second (where every edge is whole), and its count.
struct Bar {
    long long left, width, count;
};

// The bars of block 0 as written, their edges from the range's half-bar
// margins (hist_lo is half a bar before the first, hist_hi one and a half
// after the last's left edge); each centre as written lies in the middle.
std::vector<Bar> block0_bars(const std::string &text, HistRange r)
{
    std::vector<Bar> bars;
    std::istringstream in(text);
    std::string line;
    std::vector<double> centres;
    while (std::getline(in, line) && !line.empty()) {
        double centre = 0.0;
        long long count = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf\t%lld", &centre, &count), 2) << line;
        centres.push_back(centre);
        bars.push_back({0, 0, count});
    }
    const long long lo = std::llround(r.hist_lo * 200.0), hi = std::llround(r.hist_hi * 200.0);
    const long long n = static_cast<long long>(bars.size());
    const long long half = (hi - lo) / (2 * n + 2); // half a bar
    for (long long i = 0; i < n; i++) {
        Bar &b = bars[static_cast<size_t>(i)];
        b.width = 2 * half, b.left = lo + half + i * b.width;
        EXPECT_NEAR(centres[static_cast<size_t>(i)], (b.left + half) / 200.0, 0.0051) << text;
    }
    return bars;
}

// Sets of times, each with the best and worst time passed as the run passes
// them (or, for a record whose columns disagree, other values), the target
// and the number of bars: every practice falls in exactly one bar of the
// width that the best and worst time and the target give, and the bars'
// counts are the practices in them.
TEST_F(Histogram, EveryPracticeFallsInExactlyOneBar)
{
    struct Case {
        const char *what;
        std::vector<double> ts;
        float low, high, target, hashira;
        long long width; // in hundredths; 0: wider than that, for want of bars
    } cases[] = {
        {"below half a bar", {76.6, 10.53, 10.50, 10.53}, 10.50f, 76.6f, 210.0f, 10.0f, 2216},
        {"the same without a target", {76.6, 10.53, 10.50, 10.53}, 10.50f, 76.6f, 0.0f, 10.0f, 851},
        {"all equal, the target too", {10.0, 10.0, 10.0, 10.0}, 10.0f, 10.0f, 10.0f, 10.0f, 1},
        {"all equal, no target", {10.0, 10.0, 10.0, 10.0}, 10.0f, 10.0f, 0.0f, 10.0f, 111},
        {"a single outlier", {10.0, 10.1, 10.2, 10.1, 500.0}, 10.0f, 500.0f, 0.0f, 10.0f, 5555},
        {"outlier and target", {10.0, 10.1, 10.2, 10.1, 500.0}, 10.0f, 500.0f, 10.1f, 4.5f, 14000},
        {"a time of zero", {0.0, 5.0, 7.0, 9.0}, 0.0f, 9.0f, 0.0f, 10.0f, 100},
        {"a negative time", {-3.0, 2.0, 4.0, 8.0}, -3.0f, 8.0f, 0.0f, 10.0f, 122},
        {"beyond the best and worst", {10.0, 12.0, 40.0, 9.01}, 10.0f, 20.0f, 15.0f, 10.0f, 111},
        {"one beyond all reason", {10.0, 12.0, 1e9, 20.0}, 10.0f, 20.0f, 15.0f, 10.0f, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        spit("rec.txt", times(k.ts));
        HistRange r;
        ASSERT_EQ(mk_hist_data(4, 10, k.hashira, k.low, k.high, k.target, kept("rec.txt", 0), &r,
                               "hist.txt"),
                  0);
        const std::string text = slurp("hist.txt");
        const std::vector<Bar> bars = block0_bars(text, r);
        ASSERT_FALSE(bars.empty()) << text;
        if (k.width != 0) {
            EXPECT_EQ(bars[0].width, 2 * k.width) << text;
        } else {
            EXPECT_LE(bars.size(), 20001u);
        }
        std::vector<long long> in_bar(bars.size(), 0);
        for (double t : k.ts) {
            const long long c = 2 * std::llround(t * 100.0);
            int found = 0;
            for (size_t i = 0; i < bars.size(); i++)
                if (bars[i].left <= c && c < bars[i].left + bars[i].width) found++, in_bar[i]++;
            EXPECT_EQ(found, 1) << t << "\n" << text;
        }
        long long sum = 0;
        for (size_t i = 0; i < bars.size(); i++) {
            EXPECT_EQ(bars[i].count, in_bar[i]) << i << "\n" << text;
            sum += bars[i].count;
        }
        EXPECT_EQ(sum, static_cast<long long>(k.ts.size())) << text;
        EXPECT_EQ(r.ymax_all, *std::max_element(in_bar.begin(), in_bar.end()) + 1);
    }
}

TEST_F(Histogram, OutlandishTimesAndBarCounts)
{
    // a time of no number falls in no bar; one beyond all reason counts as a
    // billion seconds (the short times lie below the grid's first bar of
    // 5e8 s, so the bars start at 0)
    spit("rec.txt", times({10.0, 12.0, NAN, 1e12}));
    HistRange r;
    ASSERT_EQ(mk_hist_data(4, 10, 3.0f, 10.0f, 1e12f, 0.0f, kept("rec.txt", 0), &r, "hist.txt"), 0);
    EXPECT_EQ(slurp("hist.txt"), "250000000.00\t2\n750000000.00\t0\n1250000000.00\t1\n\n");
    // bars asked for by the million: 10000 at the most, and the one more
    // that the short times need
    ASSERT_EQ(mk_hist_data(4, 10, 1e6f, 10.0f, 1e12f, 0.0f, kept("rec.txt", 0), &r, "hist.txt"), 0);
    const std::string text = slurp("hist.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10001 + 1);
}

TEST_F(Histogram, ThreeLatestGroupsOnceThereAreEnough)
{
    std::vector<double> ts(10, 20.0); // oldest group
    ts.insert(ts.end(), 10, 15.0);
    ts.insert(ts.end(), 9, 10.0);
    ts.push_back(11.0); // latest group
    spit("rec.txt", times(ts));
    // bars of 2 s centred at 2..20: a block with the given counts at 10, 12, 16 and 20
    auto block = [](int at10, int at12, int at16, int at20) {
        std::string s;
        for (int centre = 2; centre <= 20; centre += 2) {
            int n = centre == 10   ? at10
                    : centre == 12 ? at12
                    : centre == 16 ? at16
                    : centre == 20 ? at20
                                   : 0;
            s += std::to_string(centre) + ".00\t" + std::to_string(n) + "\n";
        }
        return s + "\n";
    };
    HistRange r;
    ASSERT_EQ(mk_hist_data(30, 10, 11.0f, 10.0f, 20.0f, 0.0f, kept("rec.txt", 0), &r, "hist.txt"),
              0);
    EXPECT_EQ(slurp("hist.txt"),
              block(9, 1, 10, 10) + block(0, 0, 0, 10) + block(0, 0, 10, 0) + block(9, 1, 0, 0));
    EXPECT_EQ(r.ymax_all, 11);
    EXPECT_EQ(r.ymax_split, 11);

    // one practice short of three groups: block 0 only
    spit("rec.txt", times(std::vector<double>(ts.begin(), ts.end() - 1)));
    ASSERT_EQ(mk_hist_data(29, 10, 11.0f, 10.0f, 20.0f, 0.0f, kept("rec.txt", 0), &r, "hist.txt"),
              0);
    EXPECT_EQ(slurp("hist.txt"), block(9, 0, 10, 10));
}

TEST_F(Histogram, MarkersAndAnUnwritableDataFile)
{
    mk_hist_markers(85.0f, 600.0f, 25, "gxdat/n.txt", "gxdat/t.txt");
    EXPECT_EQ(slurp("gxdat/n.txt"), "85.00\t0\n85.00\t25\n");
    EXPECT_EQ(slurp("gxdat/t.txt"), "600.00\t0\n600.00\t25\n");
    mk_hist_markers(7.5f, 0.0f, 4, "gxdat/n.txt", "gxdat/t0.txt");
    EXPECT_EQ(slurp("gxdat/n.txt"), "7.50\t0\n7.50\t4\n");
    EXPECT_FALSE(exists("gxdat/t0.txt"));

    // the data file cannot be opened: reported with the wait, the run goes on
    spit("rec.txt", times({10.0, 11.0, 12.0, 13.0}));
    HistRange r;
    int rc = 0;
    Outcome o = run_captured([&] {
        rc = mk_hist_data(4, 10, 10.0f, 10.0f, 13.0f, 0.0f, kept("rec.txt", 0), &r, "no/hist.txt");
    });
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(o.out, "\"no/hist.txt\"が開けませんでした。\n\n" + std::string(CLOSING_TEXT));
}

class HistScript : public UserFolder
{
  protected:
    std::string script(int rec_line, float target, HistRange r, int zenmon, int bunkatsu)
    {
        const GraphLabels labels = {{1, {{"L1"}}}, {2, {{"L2"}}}};
        mk_hist_dem({rec_line, 10, target, r, zenmon, bunkatsu, -1, labels, "h.txt", "n.txt",
                     "t.txt", "hist.dem", "hist.svg"});
        return window_script(slurp("hist.dem"));
    }
};

TEST_F(HistScript, SplitView)
{
    HistRange r;
    r.hist_lo = 0.0, r.hist_hi = 22.0, r.ymax_all = 31, r.ymax_split = 11;
    const std::string markers =
        "\"n.txt\" u 1:2 w l lt 1 lw 2 t '最新記録', \"t.txt\" u 1:2 w l lt 2 lw 2 t '目標時間'\n";
    EXPECT_EQ(script(30, 9.0f, r, 0, 1),
              "set encoding utf8\n"
              "set termoption noenhanced\n"
              "set grid\n"
              "unset mouse\n"
              "set label 1 'L1'\n"
              "set label 2 'L2'\n"
              "\n"
              "set label 5 '頻度'at screen 0.015,0.5 rotate\n"
              "set xtics 5\n"
              "set format x '%.0f'\n"
              "set xlabel '所要時間[秒]'\n"
              "set multiplot\n"
              "set format y '%3.0f'\n"
              "set size 1.0,0.275\n"
              "set origin .0,0\n"
              "p [0.00:22.00][0:31] \"h.txt\" ev :::0::0 u 1:2 w boxes lt 10 lw 2 fs so 0.3 t "
              "'全体30回', " +
                  markers +
                  "set origin .0,0.225\n"
                  "unset label\n"
                  "set format x ''\n"
                  "unset xlabel\n"
                  "set ytics 2, 2\n"
                  "p [0.00:22.00][0:11] \"h.txt\" ev :::1::1 u 1:2 w boxes lt 3 lw 2 fs pa 4 t "
                  "'最新の21-30回'," +
                  markers +
                  "set origin .0,0.45\n"
                  "p [0.00:22.00][0:11] \"h.txt\" ev :::2::2 u 1:2 w boxes lt 3 lw 2 fs pa 4 t "
                  "'最新の11-20回'," +
                  markers +
                  "set origin .0,0.675\n"
                  "p [0.00:22.00][0:11] \"h.txt\" ev :::3::3 u 1:2 w boxes lt 3 lw 2 fs pa 4 t "
                  "'最新の1-10回'   ," +
                  markers +
                  "unset multiplot\n"
                  "pause -1 \"Enterキーを押してください\"\n");
}

TEST_F(HistScript, SingleViewsAndRanges)
{
    HistRange r;
    r.hist_lo = 60.0, r.hist_hi = 660.0, r.ymax_all = 5, r.ymax_split = 3;
    struct Case {
        int rec_line;
        float target;
        int zenmon, bunkatsu;
        const char *plot;
    } cases[] = {
        // split switched off: one panel although there are three groups
        {30, 0.0f, 0, 0,
         "p [60.00:660.00][0:5] \"h.txt\" ev :::0::0 u 1:2 w boxes lt 10 lw 2 fs so 0.3 t '', "
         "\"n.txt\" u 1:2 w l lt 1 lw 2 t '最新記録'\n"},
        // too few practices for the split
        {29, 0.0f, 0, 1,
         "p [60.00:660.00][0:5] \"h.txt\" ev :::0::0 u 1:2 w boxes lt 10 lw 2 fs so 0.3 t '', "
         "\"n.txt\" u 1:2 w l lt 1 lw 2 t '最新記録'\n"},
        // a target outside the bars widens the range to hold its line
        {4, 700.0f, 0, 1,
         "p [60.00:700.10][0:5] \"h.txt\" ev :::0::0 u 1:2 w boxes lt 10 lw 2 fs so 0.3 t '', "
         "\"n.txt\" u 1:2 w l lt 1 lw 2 t '最新記録', \"t.txt\" u 1:2 w l lt 2 lw 2 t "
         "'目標時間'\n"},
        {4, 30.0f, 1, 1,
         "p [0.50:11.00][0:5] \"h.txt\" ev :::0::0 u ($1/60.0):2 w boxes lt 10 lw 2 fs so 0.3 t "
         "'', "
         "\"n.txt\" u ($1/60.0):2 w l lt 1 lw 2 t '最新記録', \"t.txt\" u ($1/60.0):2 w l lt 2 lw "
         "2 "
         "t '目標時間'\n"},
    };
    for (const Case &k : cases) {
        const std::string s = script(k.rec_line, k.target, r, k.zenmon, k.bunkatsu);
        EXPECT_NE(s.find("\nset size 1.0,0.95\n" + std::string(k.plot) +
                         "pause -1 \"Enterキーを押してください\"\n"),
                  std::string::npos)
            << s;
        EXPECT_EQ(s.find("multiplot"), std::string::npos);
        EXPECT_NE(s.find(k.zenmon ? "'所要時間[分]'" : "'所要時間[秒]'"), std::string::npos);
    }
    // the split panels' ticks: a quarter of the height, at least 1
    EXPECT_NE(script(30, 0.0f, r, 0, 1).find("\nset ytics 1, 1\n"), std::string::npos);
}

} // namespace
