// The graph phase with the real gnuplot on its dumb terminal: what gnuplot
// fits and saves, in record seconds in any time zone, and records that give
// a fit trouble.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "graph_fixture.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/graph_phase.h"
#include "graphs/trend.h"
#include "records/fit_params.h"

using namespace graph_test;

namespace
{

class RealGnuplot : public UserFolder
{
  protected:
    void SetUp() override
    {
        if (!exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
        UserFolder::SetUp();
    }
    // Writes the practices as this zone records them and runs the phase.
    Outcome phase(const DrillConditions &c, const std::vector<Practice> &ps)
    {
        spit(c.rec_file, record_text(ps, c.mondai_num));
        RecordRead rec;
        EXPECT_EQ(read_record(c.rec_file, graph_wants(c, "taro"), &rec), 0);
        st = rec.st;
        int wait = 0;
        GraphDates dates;
        return run_captured([&] { graph_phase(c, "taro", rec, st.t_ed + T_BASE, &wait, &dates); });
    }
    RecordStats st;
};

struct Saved {
    double a = 0, b = 0, c = 0, d = 0, t_st = 0, t_ed = 0, rec_line = 0;
    bool has_c = false;
};

Saved read_saved(const std::string &path)
{
    const std::string text = slurp(path);
    Saved s;
    saved_value(text, "a", &s.a);
    saved_value(text, "b", &s.b);
    s.has_c = saved_value(text, "c", &s.c);
    saved_value(text, "d", &s.d);
    saved_value(text, "t_st", &s.t_st);
    saved_value(text, "t_ed", &s.t_ed);
    saved_value(text, "rec_line", &s.rec_line);
    return s;
}

// The straight line by least squares of time on date: time = (date - b) / a.
void least_squares_line(const std::vector<Practice> &ps, double *a, double *b)
{
    double n = ps.size(), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Practice &p : ps) {
        const double x = p.sec - DEC17, y = p.ichimon; // relative: no cancellation
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double icept = (sy - slope * sx) / n;
    *a = 1.0 / slope;
    *b = DEC17 - icept / slope;
}

// How far (c, d) is from a least-squares optimum of time = 10^((date - d) / c):
// the largest cosine between the residuals and a column of the Jacobian.
double log_fit_gradient(const std::vector<Practice> &ps, double c, double d)
{
    double rr = 0, rjc = 0, rjd = 0, jcjc = 0, jdjd = 0;
    for (const Practice &p : ps) {
        const double h = std::pow(10.0, (p.sec - d) / c);
        const double r = p.ichimon - h;
        const double jd = -h * std::log(10.0) / c, jc = jd * (p.sec - d) / c;
        rr += r * r, rjc += r * jc, rjd += r * jd, jcjc += jc * jc, jdjd += jd * jd;
    }
    return std::max(std::fabs(rjc) / std::sqrt(rr * jcjc), std::fabs(rjd) / std::sqrt(rr * jdjd));
}

TEST_F(RealGnuplot, FitsAreSavedInRecordSecondsInAnyZone)
{
    DrillConditions c = grade5m();
    c.zenmon_time = 0, c.target_time = 9.0f;
    const std::vector<Practice> ps = improving(25, 20.0);
    double line_a, line_b;
    least_squares_line(ps, &line_a, &line_b);

    std::vector<Saved> zones;
    for (const char *tz : {"Asia/Tokyo", "America/New_York"}) {
        set_tz(tz);
        const auto t0 = std::chrono::steady_clock::now();
        Outcome o = phase(c, ps);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << tz;
        EXPECT_EQ(o.status, -1) << tz;
        EXPECT_NE(o.out.find("所要時間履歴"), std::string::npos) << tz; // the trend graph
        EXPECT_NE(o.out.find("頻度"), std::string::npos) << tz;         // the histogram

        Saved s = read_saved("gxdat/taro_5m_fit.txt");
        EXPECT_LT(s.a, 0.0) << tz;
        EXPECT_NEAR(s.a, line_a, 1e-6 * std::fabs(line_a)) << tz;
        EXPECT_NEAR(s.b, line_b, 1.0) << tz;
        ASSERT_TRUE(s.has_c) << tz;
        EXPECT_LT(s.c, 0.0) << tz;
        EXPECT_LT(log_fit_gradient(ps, s.c, s.d), 1e-4)
            << tz; // 1.6e-3 when fitted on absolute dates
        // about 2 % a practice, 1.2 practices a day: 10 % in some 4 days
        const double days_10 = std::log10(0.9) * s.c / 86400.0;
        EXPECT_GT(days_10, 3.0) << tz;
        EXPECT_LT(days_10, 6.0) << tz;
        EXPECT_EQ(s.t_st, st.t_st) << tz;
        EXPECT_EQ(s.t_ed, st.t_ed) << tz;
        EXPECT_EQ(s.rec_line, 25) << tz;
        zones.push_back(s);

        EXPECT_FALSE(exists("fit.log")) << tz;
        EXPECT_FALSE(exists("nul")) << tz;
        EXPECT_FALSE(exists("taro_5_cd.dem")) << tz;
        EXPECT_TRUE(exists("gxdat/taro_5m_cd.txt")) << tz;
        EXPECT_TRUE(exists("recdat/taro_5_m_renrec.txt")) << tz;
    }
    EXPECT_DOUBLE_EQ(zones[0].a, zones[1].a);
    EXPECT_DOUBLE_EQ(zones[0].b, zones[1].b);
    EXPECT_DOUBLE_EQ(zones[0].c, zones[1].c);
    EXPECT_DOUBLE_EQ(zones[0].d, zones[1].d);
}

TEST_F(RealGnuplot, WholeDrillsAreFittedFromColumn11)
{
    DrillConditions c = grade5m(); // zenmon_time 1, target 600 s
    const std::vector<Practice> ps = improving(25, 20.0);
    phase(c, ps);
    double line_a, line_b;
    least_squares_line(ps, &line_a, &line_b);
    Saved s = read_saved("gxdat/taro_5m_fit.txt");
    EXPECT_NEAR(s.a, line_a / 10.0, 1e-6 * std::fabs(line_a)); // ten problems a drill
    EXPECT_TRUE(s.has_c);
    double dur;
    ASSERT_TRUE(saved_value(slurp("gxdat/taro_5m_fit.txt"), "dur", &dur));
    EXPECT_NEAR(dur, 10.0 * ps.back().ichimon, 1e-4);
}

TEST_F(RealGnuplot, GradeZeroKeepsBothFitsInOneFile)
{
    DrillConditions c = grade5m();
    c.kyuu = 0, c.category = 0, c.zenmon_time = 0, c.target_time = 0.0f;
    c.rec_file = "taro_9999_9999_03_10_10.txt";
    phase(c, improving(25, 20.0));
    // the pre-fit and the fit share gxdat/<name>_0; the fit saved last
    Saved s = read_saved("gxdat/taro_0");
    EXPECT_TRUE(s.has_c);
    EXPECT_EQ(s.t_ed, st.t_ed);
    EXPECT_TRUE(exists("gxdat/taro_rec.txt"));
    EXPECT_TRUE(std::filesystem::is_empty("recdat"));
}

TEST_F(RealGnuplot, DateStringsAndRecordSecondsMeetOnTheAxis)
{
    // gnuplot's reading of a record line's local date and time equals its
    // record second plus the scripts' time base, in any zone
    for (const char *tz : {"Asia/Tokyo", "America/New_York", "UTC"}) {
        set_tz(tz);
        const Practice p{DEC17 + 3 * 86400 + 1234, 0, 9.0};
        const std::string line = record_text({p});
        char date[32], time[32];
        ASSERT_EQ(std::sscanf(line.c_str(), "%*s %31s %31s", date, time), 2);
        spit("check.dem", "set print 'check.txt'\nprint strptime('%y/%m/%d %H:%M:%S', '" +
                              std::string(date) + " " + time + "') - " +
                              std::to_string(p.sec + gp_time_of_rec0(p.sec + T_BASE)) + "\n");
        int err = 0;
        ASSERT_EQ(run_gp("gnuplot", "check.dem", true, &err), 0);
        EXPECT_EQ(slurp("check.txt"), "0.0\n") << tz;
    }
}

TEST_F(RealGnuplot, RecordsThatGiveTheFitTrouble)
{
    struct Case {
        const char *what;
        std::vector<Practice> ps;
        bool fitted;      // a fit parameter file is saved
        const char *line; // in the trend script
    };
    std::vector<Practice> constant = improving(25, 20.0), slower = improving(25, 20.0);
    for (Practice &p : constant) p.ichimon = 10.0;
    for (size_t i = 0; i < slower.size(); i++) slower[i].ichimon = 5.0 + 0.3 * i;
    Case cases[] = {
        // the straight line runs off to no slope: no pre-fit line, no fit
        {"constant times", constant, false, "plot \"gxdat/taro_5m_rec.txt\" using 10:2 t"},
        {"slower and slower", slower, true,
         "set label 3 '直線フィッティングでは速くなっていません。'"},
        {"20 practices in exactly 7 days", improving(20, 7.0), true, "fit h(x) \"gxdat/"},
    };
    DrillConditions c = grade5m();
    c.zenmon_time = 0, c.target_time = 0.0f;
    for (const Case &k : cases) {
        std::filesystem::remove("gxdat/taro_5m_fit.txt");
        const auto t0 = std::chrono::steady_clock::now();
        Outcome o = phase(c, k.ps);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << k.what;
        EXPECT_EQ(o.status, -1) << k.what;
        EXPECT_NE(o.out.find("所要時間履歴"), std::string::npos) << k.what;
        EXPECT_EQ(exists("gxdat/taro_5m_fit.txt"), k.fitted) << k.what;
        EXPECT_NE(slurp("taro_5_henka.dem").find(k.line), std::string::npos) << k.what;
    }
}

// The quoted form: inert bytes as they are, the rest as octal escapes, four
// digits where the escape begins with 0 (gnuplot reads up to four there).
TEST(GpQuote, InertBytesStayAndTheRestAreEscaped)
{
    const struct {
        const char *text, *quoted;
    } cases[] = {
        {"", "\"\""},
        {"gxdat/taro_5m-rec.txt", "\"gxdat/taro_5m-rec.txt\""},
        {"a b,c:d+e=f(g)[h]", "\"a b,c:d+e=f(g)[h]\""},
        {"o'h\"", "\"o\\0047h\\0042\""},
        {"\n1", "\"\\00121\""},                 // not \0121, which gnuplot reads as "Q"
        {"@`\\$", "\"\\100\\140\\134\\0044\""}, // 0100 and above: three digits
        {"あ", "\"\\343\\201\\202\""},
        {"\x83\x5c", "\"\\203\\134\""}, // a Shift_JIS character ending in "\\"
    };
    for (const auto &k : cases) EXPECT_EQ(gp_quote(k.text), k.quoted) << k.text;
}

// Texts that gnuplot would read as more than text: quotes of both kinds,
// macros (GPVAL_PWD holds the current folder, here named like the worst of
// them), backquotes, system(), backslashes and escapes, "$", line ends, a
// comment, Japanese and a Shift_JIS character whose second byte is "\".
const std::vector<std::string> HOSTILE_TEXTS = {
    "o'hara",
    "a''b",
    "'x",
    "'",
    "say \"hi\"",
    "\"",
    "@GPVAL_PWD",
    "o'@GPVAL_PWD",
    "\"@GPVAL_PWD\"",
    "`touch pwned`",
    "\"`touch pwned`\"",
    "'.system(\"touch pwned\").'",
    "\".system(\"touch pwned\").\"",
    "A'.system(\"touch${IFS}PWNED\").\"'\"'@GPVAL_PWD",
    "a\\b",
    "back\\",
    "\\0123\\\"",
    "$HOME ${IFS} $1",
    "line\nbreak",
    "cr\r",
    "\n1",
    "# a comment",
    "%s %d %%",
    "お名前「漢字」",
    "\x83\x5c'",
};

// Each text gnuplot prints and names a file with comes back byte for byte,
// and nothing is run.
TEST_F(RealGnuplot, QuotedTextsAreOnlyText)
{
    const std::string folder = HOSTILE_TEXTS[13];
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    for (const std::string &text : HOSTILE_TEXTS) {
        std::string s = gp_script_head();
        s += "set print " + gp_quote("printed.txt") + "\n";
        s += "print " + gp_quote(text) + "\n";
        s += "unset print\n";
        s += "set print " + gp_quote("named" + text) + "\n";
        s += "print 1\n";
        s += "unset print\n";
        spit("quoted.dem", s);
        std::filesystem::remove("printed.txt");
        int err = 0;
        run_captured([&] { EXPECT_EQ(run_gp("gnuplot", "quoted.dem", true, &err), 0); });
        EXPECT_EQ(slurp("printed.txt"), text + "\n") << text;
        EXPECT_EQ(slurp("named" + text), "1\n") << text;
        EXPECT_FALSE(exists("pwned") || exists("PWNED")) << text;
        std::filesystem::remove("named" + text);
    }
}

TEST_F(RealGnuplot, RunGpShowsTheGraphOnTheTerminal)
{
    // the plotting settings come first; the terminal is chosen after them
    std::filesystem::create_directories("../home/.config/mipa");
    spit("../home/.config/mipa/gnuplotrc", "set term unknown\n");
    spit("-x.dem", "plot x\n"); // a name that looks like an option
    Outcome o = run_captured([] {
        int err = 0;
        EXPECT_EQ(run_gp("gnuplot", "-x.dem", false, &err), 0);
    });
    ASSERT_NE(o.out.find("+-----"), std::string::npos) << o.out;
    size_t widest = 0, start = 0;
    for (size_t nl; (nl = o.out.find('\n', start)) != std::string::npos; start = nl + 1)
        widest = std::max(widest, nl - start - (o.out[start] == '\f')); // a page starts with \f
    EXPECT_EQ(widest, 79u); // standard output is no terminal: 79 columns

    o = run_captured([] {
        int err = 0;
        EXPECT_EQ(run_gp("gnuplot", "-x.dem", true, &err), 0);
    });
    EXPECT_EQ(o.out, ""); // discarded
}

} // namespace
