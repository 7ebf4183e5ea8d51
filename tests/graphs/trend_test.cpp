// The trend script and its labels for every branch, and the time base that
// puts record seconds on gnuplot's date axis.
#include "graphs/trend.h"

#include <gtest/gtest.h>

#include <functional>

#include "graph_fixture.h"
#include "graphs/gp_text.h"
#include "records/graph_data.h"
#include "window_script.h"

using namespace graph_test;

namespace
{

// Fixture whose members are the complete input of one trend script: conditions, record statistics,
// pre-fit line and dates. A test changes the members it cares about and then calls script(), which
// writes henka.dem, returns its text and leaves the matching label commands in label1 and label2.
// Those two strings are therefore valid only after script() has run, and they describe the latest
// run alone.
class TrendScript : public UserFolder
{
  public:
    // A grade-5 見取り算 learner timed per problem, 25 practices over 20 days,
    // a target of 9 s, and the pre-fit line through the record.
    void SetUp() override
    {
        UserFolder::SetUp();
        reset();
    }
    // Puts every input back to the base learner. SetUp() uses it once per test, and Branches calls
    // it again before each of its cases, since each case's setup edits the same members and would
    // otherwise leak into the next. A new input member has to be given its value here too.
    void reset()
    {
        c = grade5m();
        // Zero selects the time per problem, which the script reads from column 10 of the record.
        // With 1 it turns to column 11, the time of the whole drill, and draws it in minutes.
        c.zenmon_time = 0;
        c.target_time = 9.0f;
        st.rec_line = 25, st.t_st = DEC17, st.t_ed = DEC17 + 20 * 86400;
        // The best time is held twice, because the outputs differ: beat_time is the earlier best
        // that label 2 quotes and compares with last_time, while best_time takes part in choosing
        // where the axis of whole drills starts. Equal values here keep the base case plain; the
        // tests below change them separately.
        st.last_time = 7.53f, st.beat_time = 7.48f, st.best_time = 7.48f, st.worst_time = 12.1f;
        st.cont_right_max = 3, st.cont_right_there = 1, st.kikan_sec = 20 * 86400;
        // With 2 the date axis shows only year, month and day; with 1, used below for a span under
        // a week, it also shows hours and minutes.
        st.kikan_flag = 2;
        fp = FitParams();
        // The line gives the date from the time, date = cd_a * time + cd_b in record seconds, so a
        // negative cd_a means that times get shorter. It passes 11.88 s at the first practice,
        // (850815015 - 855366583.49) / -383191.21, and 7.37 s at the last one, 20 days later.
        fp.cd_a = -383191.214779, fp.cd_b = 855366583.491275;
        dates.str_st = "26/12/17", dates.str_now = "27/01/06", dates.end_date = "27/01/08";
    }
    // Runs the script writer on the current members. fit_mode 1 asks for the straight line and the
    // logarithm, -1 for the straight line only and 0 for no fit. The name goes into the file names
    // as well as into the label.
    std::string script(int fit_mode, const std::string &name = "taro")
    {
        files = graph_files(name, c.kyuu, c.category);
        const GraphLabels labels =
            mk_henka_dem({c, name, fp, fit_mode, st, dates, files, "henka.dem"});
        label1 = gp_label_cmd(labels.name);
        label1.pop_back(); /* the command without its line end */
        label2 = gp_label_cmd(labels.counts);
        return slurp("henka.dem");
    }
    DrillConditions c;
    RecordStats st;
    FitParams fp;
    GraphDates dates;
    GraphFiles files;
    std::string label1, label2;
};

// Pins the whole window script, so that any change of wording or order shows. The starting c and d
// are derived from the pre-fit line: the logarithmic curve takes the line's times at both ends of
// the record, 11.878 s and 7.369 s. So c = -1728000 / log10(11.878 / 7.369), about -8333222, and d
// follows from either point.
TEST_F(TrendScript, BothFitsPerProblem)
{
    // f and k give a date for a time, as the plot needs with time on the x axis; g and h are their
    // inverses, because the fits take the date as the independent variable. Around the second fit
    // both the dates and d are lowered by t_st. As h uses only x - d, its values stay the same,
    // while d is fitted near 8956094 instead of 859771109. The undefine lines must come before
    // save var, or the parameters of a fit that did not converge would be saved as well.
    EXPECT_EQ(window_script(script(1)),
              "set encoding utf8\n"
              "set termoption noenhanced\n"
              "set size 1.0,0.90\n"
              "set format y \"%y/%m/%d\"\n"
              "set label 1 'お名前:' . \"taro\" . ', 5級相当見取り算, 最大値:9999, 9999 問題数:10, "
              "項数:10, "
              "演算:「' . \"+-\" . '」' at screen 0.05, 0.98\n"
              "f(x)=a*x+b+946684800.0\n"
              "g(x)=(x-b)/a\n"
              "a=-383191.214779\n"
              "b=855366583.491275\n"
              "set fit logfile \"/dev/null\"\n"
              "set fit quiet maxiter 200\n"
              "fit g(x) \"gxdat/taro_5m_rec.txt\" using 1:10 via a,b\n"
              "fit_lin_ok=FIT_CONVERGED\n"
              "c=-8333222.600157\n"
              "d=859771108.811913\n"
              "k(x)=c*log10(x)+d+946684800.0\n"
              "h(x)=10.0**((x-d)/c)\n"
              "set fit logfile \"/dev/null\"\n"
              "set fit quiet maxiter 200\n"
              "d=d-850815015.0\n"
              "fit h(x) \"gxdat/taro_5m_rec.txt\" using ($1-850815015.0):10 via c,d\n"
              "d=d+850815015.0\n"
              "fit_log_ok=FIT_CONVERGED\n"
              "set label 3 sprintf('直線フィッティングでは %.2f [秒/週] 速くなっています。',"
              "-1.0/a*3600*24*7) at screen 0.08, 0.92\n"
              "set label 4 sprintf('所要時間10%%減期は%.2f[日]です。', log10(0.90)*c/3600.0/24) "
              "at screen 0.08, 0.89\n"
              "set label 2 '所要時間 今回: 0''08\", 以前最速値: 0''07\", 総練習回数:25回, 20.0日, "
              "1.2回/日, 最大連続正解数:3回, 現在連続正解数:1回 です。' at screen 0.05, 0.95\n"
              "set ydata time\n"
              "set timefmt '%y/%m/%d %H:%M:%S'\n"
              "set sample 10000\n"
              "set yrange ['26/12/17':'27/01/08']\n"
              "set grid\n"
              "unset mouse\n"
              "set xlabel '所要時間[秒]'\n"
              "set ylabel '日時'\n"
              "set offsets graph 0.04, graph 0.02, 0, 0\n"
              "set xtics 0.5\n"
              "set format x '%.1f'\n"
              "set xrange [] writeback\n"
              "plot \"gxdat/taro_5m_rec.txt\" using 10:2 t '所要時間履歴' w linesp lt 3 pt 7 ps 1, "
              "f(x) lw 3 t '直線フィッティング', k(x) t '対数フィッティング' lt 4, "
              "\"gxdat/taro_5m_nowd.txt\" u 1:2 w l lt 1 lw 2 t '最新記録', "
              "\"gxdat/taro_5m_trgd.txt\" u 1:2 w l lt 2 lw 2 t '目標時間'\n"
              "set xrange restore\n"
              "dur = 7.530000\n"
              "dur_min_rec = 7.480000\n"
              "rec_line = 25\n"
              "t_st = 850815015\n"
              "t_ed = 852543015\n"
              "if (!fit_lin_ok) undefine a b\n"
              "if (!fit_log_ok) undefine c d\n"
              "save var \"gxdat/taro_5m_fit.txt\"\n"
              "pause -1 \"Enterキーを押してください\"\n");
    EXPECT_EQ(label1,
              "set label 1 'お名前:' . \"taro\" . ', 5級相当見取り算, 最大値:9999, 9999 問題数:10, "
              "項数:10, 演算:「' . \"+-\" . '」' at screen 0.05, 0.98");
    // Unlike label1, label2 keeps its line end, so a search for it in the script also proves that
    // nothing follows it on its line.
    EXPECT_EQ(label2.back(), '\n');
    EXPECT_TRUE(exists("recdat/taro_5_m_renrec.txt"));
}

// Every entry of `want` is a whole line of the script (or begins one, when it
// ends in " *"); no line contains an entry of `unwanted`.
void expect_lines(const std::string &s, const std::vector<std::string> &want,
                  const std::vector<std::string> &unwanted, const std::string &what)
{
    for (const std::string &w : want) {
        // Only the star is cut off below, so the blank before it still has to match.
        const bool prefix = w.size() > 2 && w.compare(w.size() - 2, 2, " *") == 0;
        // The leading line end ties the entry to the start of a line. The script gets one in front
        // as well, or its first line could never match.
        const std::string line = "\n" + (prefix ? w.substr(0, w.size() - 1) : w + "\n");
        EXPECT_NE(("\n" + s).find(line), std::string::npos) << what << ": " << w;
    }
    // These are plain substrings, found anywhere in a line. That is why "fit " has its blank: it
    // catches the fit commands but not a file name such as taro_5m_fit.txt.
    for (const std::string &u : unwanted)
        EXPECT_EQ(s.find(u), std::string::npos) << what << ": " << u;
}

// Each case states what changes from the base learner, the fit mode, and the lines that must or
// must not appear. Two cases turn on the line itself: without a pre-fit line no fit is made, and
// with cd_b at day 10 the line's time at day 20 is 864000 / -383191, or -2.25 s, which has no
// logarithm, so only the straight fit remains. The label "10%%減期" has a doubled percent sign
// because it goes through sprintf; the plain string of the case without gain has a single one.
TEST_F(TrendScript, Branches)
{
    const std::string history = "t '所要時間履歴' w linesp lt 3 pt 7 ps 1, ";
    struct Case {
        const char *what;
        // Runs after reset() and edits the fixture in place, so a case names only its differences.
        std::function<void(TrendScript &)> setup;
        int fit_mode;
        std::vector<std::string> want, unwanted;
    } cases[] = {
        {"straight line only",
         [](TrendScript &) {},
         -1,
         {"fit g(x) \"gxdat/taro_5m_rec.txt\" using 1:10 via a,b",
          "set label 3 sprintf('直線フィッティングでは %.2f [秒/週] 速くなっています。',"
          "-1.0/a*3600*24*7) at screen 0.08, 0.92",
          "plot \"gxdat/taro_5m_rec.txt\" using 10:2 " + history +
              "f(x) lw 3 t '直線フィッティング', \"gxdat/taro_5m_nowd.txt\" u 1:2 w l lt 1 lw 2 t "
              "'最新記録', \"gxdat/taro_5m_trgd.txt\" u 1:2 w l lt 2 lw 2 t '目標時間'",
          "save var \"gxdat/taro_5m_fit.txt\""},
         {"c=", "h(x)", "k(x)", "label 4", "fit_log_ok"}},
        {"no fit",
         [](TrendScript &) {},
         0,
         {"plot \"gxdat/taro_5m_rec.txt\" using 10:2 " + history +
              "\"gxdat/taro_5m_nowd.txt\" u 1:2 w l lt 1 lw 2 t '最新記録', "
              "\"gxdat/taro_5m_trgd.txt\" "
              "u 1:2 w l lt 2 lw 2 t '目標時間'",
          "pause -1 \"Enterキーを押してください\""},
         {"fit ", "f(x)", "label 3", "save var", "writeback", "rep"}},
        {"no gain: fits run, no curve",
         [](TrendScript &t) { t.fp.not_faster = 1; },
         1,
         {"set label 3 '直線フィッティングでは速くなっていません。' at screen 0.08, 0.92",
          "set label 4 '所要時間10%減期はありません。' at screen 0.08, 0.89",
          "fit h(x) \"gxdat/taro_5m_rec.txt\" using ($1-850815015.0):10 via c,d",
          "plot \"gxdat/taro_5m_rec.txt\" using 10:2 " + history +
              "\"gxdat/taro_5m_nowd.txt\" u 1:2 w l lt 1 lw 2 t '最新記録', "
              "\"gxdat/taro_5m_trgd.txt\" u 1:2 w l lt 2 lw 2 t '目標時間'",
          "save var \"gxdat/taro_5m_fit.txt\""},
         {"sprintf", "f(x) lw"}},
        {"display days 0: the logarithm is fitted, not drawn",
         [](TrendScript &t) { t.c.disp_days = 0; },
         1,
         {"fit h(x) \"gxdat/taro_5m_rec.txt\" using ($1-850815015.0):10 via c,d",
          "if (!fit_log_ok) undefine c d"},
         {"k(x)", "set sample"}},
        {"whole drills in minutes, under a week",
         [](TrendScript &t) {
             // With ten problems a drill takes ten times as long, 75.3 s for 7.53 s, so the line's
             // slope below is divided by ten to keep the line near the times. It then reads 73.7 s
             // at the latest practice instead of 7.37 s.
             t.c.zenmon_time = 1, t.c.target_time = 60.0f, t.st.kikan_flag = 1;
             t.fp.cd_a /= 10; // the line of whole drills: 71 s a day after the latest
         },
         1,
         {"set format y \"%y/%m/%d %H:%M\"",
          "fit g(x) \"gxdat/taro_5m_rec.txt\" using 1:11 via a,b",
          "fit h(x) \"gxdat/taro_5m_rec.txt\" using ($1-850815015.0):11 via c,d",
          "set xlabel '所要時間[分]'",
          // the axis starts at the target, below the line's and the best time's 70 s
          "plot [1.000:*] \"gxdat/taro_5m_rec.txt\" using ($11/60.0):2 " + history +
              "f(x*60.0) lw 3 t '直線フィッティング', k(x*60.0) t '対数フィッティング' lt 4, "
              "\"gxdat/taro_5m_nowd.txt\" u ($1/60.0):2 w l lt 1 lw 2 t '最新記録', "
              "\"gxdat/taro_5m_trgd.txt\" u ($1/60.0):2 w l lt 2 lw 2 t '目標時間'",
          "set label 2 '所要時間 今回: 1''15\", 以前最速値: 1''15\", 総練習回数:25回, 20.0日, "
          "1.2回/日, 最大連続正解数:3回, 現在連続正解数:1回 です。' at screen 0.05, 0.95",
          "dur = 75.300003", "dur_min_rec = 74.800003"},
         {}},
        {"whole drills: the axis starts below the line's time",
         [](TrendScript &t) {
             // The target of 100 s and the best drill of 90 s, ten times 9.0 s, both lie above the
             // line, which falls to 71.4 s a day after the latest practice. The line therefore
             // decides the start of the axis: 1.167 minutes is 70 s.
             t.c.zenmon_time = 1, t.c.target_time = 100.0f, t.st.best_time = 9.0f;
             t.fp.cd_a /= 10;
         },
         1,
         {"plot [1.167:*] \"gxdat/taro_5m_rec.txt\" *"},
         {}},
        {"whole drills, no target: the axis starts at 0",
         [](TrendScript &t) { t.c.zenmon_time = 1, t.c.target_time = 0.0f; },
         1,
         {"plot [0.000:*] \"gxdat/taro_5m_rec.txt\" using ($11/60.0):2 " + history +
          "f(x*60.0) lw 3 t '直線フィッティング', k(x*60.0) t '対数フィッティング' lt 4, "
          "\"gxdat/taro_5m_nowd.txt\" u ($1/60.0):2 w l lt 1 lw 2 t '最新記録'"},
         {"trgd"}},
        {"whole drills, no fit",
         [](TrendScript &t) { t.c.zenmon_time = 1; },
         0,
         {"plot \"gxdat/taro_5m_rec.txt\" using ($11/60.0):2 " + history +
          "\"gxdat/taro_5m_nowd.txt\" u ($1/60.0):2 w l lt 1 lw 2 t '最新記録', "
          "\"gxdat/taro_5m_trgd.txt\" u ($1/60.0):2 w l lt 2 lw 2 t '目標時間'"},
         {"fit "}},
        {"no pre-fit line: no fit",
         [](TrendScript &t) { t.fp = FitParams(); },
         1,
         {"plot \"gxdat/taro_5m_rec.txt\" using 10:2 " + history +
          "\"gxdat/taro_5m_nowd.txt\" u 1:2 w l lt 1 lw 2 t '最新記録', \"gxdat/taro_5m_trgd.txt\" "
          "u 1:2 w l lt 2 lw 2 t '目標時間'"},
         {"fit ", "a=0"}},
        {"the line reaches no positive time at the latest practice: straight line only",
         [](TrendScript &t) { t.fp.cd_b = DEC17 + 10 * 86400; },
         1,
         {"fit g(x) \"gxdat/taro_5m_rec.txt\" using 1:10 via a,b",
          "save var \"gxdat/taro_5m_fit.txt\""},
         {"h(x)", "label 4"}},
        {"grade 0",
         [](TrendScript &t) { t.c.kyuu = 0, t.c.category = 0; },
         1,
         {"set label 1 'お名前:' . \"taro\" . ', 最大値:9999, 9999 問題数:10, 項数:10, 演算:「' . "
          "\"+-\" . '」' at "
          "screen 0.05, 0.98",
          "fit g(x) \"gxdat/taro_rec.txt\" using 1:10 via a,b", "save var \"gxdat/taro_0\""},
         {}},
        {"掛算",
         [](TrendScript &t) { t.c.category = 'k'; },
         0,
         {"set label 1 'お名前:' . \"taro\" . ', 5級相当掛算, 最大値:9999, 9999 問題数:10, "
          "項数:10, "
          "演算:「' . \"+-\" . '」' at screen 0.05, 0.98"},
         {}},
        {"割算",
         [](TrendScript &t) { t.c.category = 'w'; },
         0,
         {"set label 1 'お名前:' . \"taro\" . ', 5級相当割算, 最大値:9999, 9999 問題数:10, "
          "項数:10, "
          "演算:「' . \"+-\" . '」' at screen 0.05, 0.98"},
         {}},
    };
    for (Case &k : cases) {
        // Must come before the setup, which relies on the base values: cd_a /= 10, for one, would
        // add up from case to case.
        reset();
        k.setup(*this);
        expect_lines(script(k.fit_mode), k.want, k.unwanted, k.what);
    }
}

// The window keeps the samples its script sets; the SVG file draws a curve
// with a sample per pixel column and then sets the window's count again,
// the text terminal with one per column; without drawn curves none is set.
TEST_F(TrendScript, SamplesOfEachOutput)
{
    const GpTextSize size = gp_text_canvas();
    const std::string s = script(1);
    // If a block's opening is missing, its position is npos, and a search from there gives npos
    // again. Asserting the two ends below is thus enough to make the substr calls valid.
    const size_t svg = s.find("set term svg "), svg_end = s.find("set term pop\n", svg);
    const size_t text = s.find("set term dumb size "), text_end = s.find("} else {\n", text);
    ASSERT_NE(svg_end, std::string::npos);
    ASSERT_NE(text_end, std::string::npos);
    const std::string svg_block = s.substr(svg, svg_end - svg);
    EXPECT_NE(svg_block.find("set samples 1024\nplot "), std::string::npos) << svg_block;
    EXPECT_NE(svg_block.find("\nset samples 10000\nunset output\n"), std::string::npos)
        << svg_block;
    const std::string text_block = s.substr(text, text_end - text);
    int cols = 0, rows = 0, samples = 0; // the terminal narrowed by the key's wide titles
    // The three numbers are read only if the sample count follows directly after the terminal's
    // size, so a result of 3 checks the order of the two commands too.
    ASSERT_EQ(std::sscanf(text_block.c_str(), "set term dumb size %d,%d noenhanced\nset samples %d",
                          &cols, &rows, &samples),
              3)
        << text_block;
    EXPECT_GT(cols, size.cols - 10);
    EXPECT_EQ(rows, size.rows);
    EXPECT_EQ(samples, cols);
    EXPECT_NE(window_script(s).find("set sample 10000\n"), std::string::npos);
    // The window's own command is spelled "set sample", the ones added for the other outputs "set
    // samples". Finding no plural here shows that window_script() has removed both of those
    // blocks.
    EXPECT_EQ(window_script(s).find("set samples"), std::string::npos);

    c.disp_days = 0; // no logarithm drawn: gnuplot's 100 samples everywhere
    // Searches the whole script, not just the window's part, and the singular matches both
    // spellings.
    EXPECT_EQ(script(1).find("set sample"), std::string::npos);
}

TEST_F(TrendScript, FilesBesideTheScript)
{
    // a fit run deletes the old parameters (gnuplot saves new ones)
    spit("gxdat/taro_5m_fit.txt", "a = 1\n");
    // The file has to go before gnuplot runs: save var writes it only at the end of the script, so
    // parameters of an earlier run could otherwise be taken for the result of this one.
    script(1);
    EXPECT_FALSE(exists("gxdat/taro_5m_fit.txt"));
    // a run without fit leaves them in force and removes gnuplot's fit log
    spit("gxdat/taro_5m_fit.txt", "a = 1\n");
    spit("fit.log", "log\n");
    script(0);
    EXPECT_TRUE(exists("gxdat/taro_5m_fit.txt"));
    EXPECT_FALSE(exists("fit.log"));
    // grade 0 has no renrec file
    std::filesystem::remove_all("recdat");
    // The folder was removed just before, so its absence after the run shows that script() did not
    // create it again.
    c.kyuu = 0, c.category = 0;
    script(1);
    EXPECT_FALSE(exists("recdat"));
}

// Covers the wording of label 2 from a single practice to several. Times are rounded to whole
// seconds before they are split into minutes, so 59.6 s reads 1'00" and 59.4 s reads 0'59". The
// apostrophe is doubled because the text is a single-quoted gnuplot string. The frequency is
// practices over days: 3 in 43200 s gives 6.0 a day, and 3 in 8641 s gives 29.997, shown as 30.0.
TEST_F(TrendScript, Label2)
{
    struct Case {
        int rec_line;
        int t_st, t_ed;
        float last, beat;
        const char *label2;
    } cases[] = {
        {1, DEC17, DEC17, 9.0f, 9.0f,
         "set label 2 '所要時間 今回: 0''09\", 総練習回数:1回です。' at screen 0.05, 0.95\n"},
        {3, DEC17, DEC17 + 43200, 59.6f, 70.0f, // a new best; 59.6 s is a whole minute
         "set label 2 '(^_^) 最速値を更新しました (^_^)' . \"\\n\" . '所要時間 今回: 1''00\", "
         "以前最速値: "
         "1''10\", 総練習回数:3回, 0.5日, 6.0回/日, 最大連続正解数:3回, 現在連続正解数:1回 "
         "です。' at screen 0.05, 0.95\n"},
        {3, DEC17, DEC17 + 86400, 59.4f, 59.4f, // equal to the best: no new best
         "set label 2 '所要時間 今回: 0''59\", 以前最速値: 0''59\", 総練習回数:3回, 1.0日, "
         "3.0回/日, 最大連続正解数:3回, 現在連続正解数:1回 です。' at screen 0.05, 0.95\n"},
        // within 0.1 day no frequency, as on the summary page: three practices
        // in one second, in 8640 s (0.1 day), then in 8641 s
        {3, DEC17, DEC17, 8.0f, 8.0f,
         "set label 2 '所要時間 今回: 0''08\", 以前最速値: 0''08\", 総練習回数:3回, 0.0日, "
         "最大連続正解数:3回, 現在連続正解数:1回 です。' at screen 0.05, 0.95\n"},
        {3, DEC17, DEC17 + 8640, 8.0f, 8.0f,
         "set label 2 '所要時間 今回: 0''08\", 以前最速値: 0''08\", 総練習回数:3回, 0.1日, "
         "最大連続正解数:3回, 現在連続正解数:1回 です。' at screen 0.05, 0.95\n"},
        {3, DEC17, DEC17 + 8641, 8.0f, 8.0f,
         "set label 2 '所要時間 今回: 0''08\", 以前最速値: 0''08\", 総練習回数:3回, 0.1日, "
         "30.0回/日, 最大連続正解数:3回, 現在連続正解数:1回 です。' at screen 0.05, 0.95\n"},
    };
    for (const Case &k : cases) {
        // No reset() is needed between the cases, since each one sets all five members that vary
        // here; the runs of right answers stay at 3 and 1 from the base.
        st.rec_line = k.rec_line, st.t_st = k.t_st, st.t_ed = k.t_ed;
        st.last_time = k.last, st.beat_time = k.beat;
        const std::string s = script(0);
        EXPECT_EQ(label2, k.label2);
        // The line end in front makes sure that the label is a command of its own in the script,
        // not part of another line.
        EXPECT_NE(s.find("\n" + label2), std::string::npos);
    }
}

TEST_F(TrendScript, OutsideTextCannotLeaveItsQuotes)
{
    // The name and the settings value are strings of their own, their quotes
    // as escapes; the constant text around them stays single-quoted.
    c.enzan_str = "+'-";
    // Two quotes in a row tell escaping from doubling: a doubled quote stands for one quote in a
    // single-quoted string, so a writer that treated the pair as one would lose a character of the
    // name.
    const std::string s = script(1, "o''hara");
    // Octal 47 is 39, the code of the single quote. The C++ literal doubles the backslash, so the
    // script holds one backslash and the digits.
    const std::string q = "\\0047";
    EXPECT_EQ(label1, "set label 1 'お名前:' . \"o" + q + q +
                          "hara\" . ', 5級相当見取り算, 最大値:9999, "
                          "9999 問題数:10, 項数:10, 演算:「' . \"+" +
                          q + "-\" . '」' at screen 0.05, 0.98");
    // The name is also part of the data files' names, so the fit, the saved parameters and the
    // plot need the same escapes as the label.
    EXPECT_NE(s.find("fit g(x) \"gxdat/o" + q + q + "hara_5m_rec.txt\" using 1:10 via a,b\n"),
              std::string::npos);
    EXPECT_NE(s.find("save var \"gxdat/o" + q + q + "hara_5m_fit.txt\"\n"), std::string::npos);
    EXPECT_NE(s.find("\"gxdat/o" + q + q + "hara_5m_nowd.txt\" u 1:2"), std::string::npos);
}

// gnuplot shows times without a time zone, so the base that is added to record seconds must
// already hold the local offset. The offset is the one in force at the given moment, not at second
// zero: New York gives -5 hours for a record in December and -4 hours for one 180 days later,
// though both count from the same second.
TEST(GpTime, RecordSecondZeroOnTheDateAxis)
{
    struct Case {
        const char *tz;
        long rec_sec;
        long rec0;
    } cases[] = {
        {"Asia/Tokyo", DEC17, T_BASE + 9 * 3600},
        {"UTC", DEC17, T_BASE},
        {"America/New_York", DEC17, T_BASE - 5 * 3600},                // winter
        {"America/New_York", DEC17 + 180 * 86400L, T_BASE - 4 * 3600}, // June: daylight time
    };
    for (const Case &k : cases) {
        set_tz(k.tz);
        EXPECT_EQ(gp_time_of_rec0(k.rec_sec + T_BASE), k.rec0) << k.tz;
    }
    // The zone belongs to the whole process, so it is set back for the tests that follow. The loop
    // uses EXPECT, which does not leave the function, so this line is reached after a failed case
    // too.
    set_tz("Asia/Tokyo");
}

} // namespace
