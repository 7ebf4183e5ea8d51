/*
** The histogram of practice times: data, markers and script.
*/
#include "graphs/histogram.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/gp_script.h"

/* The bars in half-hundredths of a second, where every edge and every time
** of the record (two decimals) is a whole number. */
struct Bars {
    long long width;   /* bin_width, in hundredths */
    long long start_h; /* x_start: left edge of the first bar */
    long long last_h;  /* x_last: left edge of the last bar */
    long long count;   /* number of bars */
};

/* Times beyond a billion seconds count as that bound, so that every edge
** stays a whole number well inside 64 bits. */
constexpr double TIME_BOUND = 1e9;
/* A histogram has at most this many bars (hashira_num counts at most one more). */
constexpr double MAX_BARS = 10000.0;

static long long centis(double v)
{
    if (std::isnan(v)) v = 0.0;
    if (v > TIME_BOUND) v = TIME_BOUND;
    if (v < -TIME_BOUND) v = -TIME_BOUND;
    return std::llround(v * 100.0);
}

static Bars place_bars(float lo, float hi, float hashira_num)
{
    Bars b;
    const long long lo_c = centis(lo), hi_c = centis(hi);
    double hashira = hashira_num;
    if (!(hashira >= 3.0)) hashira = 3.0;
    if (hashira > MAX_BARS + 1.0) hashira = MAX_BARS + 1.0;
    const double per_bar = static_cast<double>(hi_c - lo_c) / (hashira - 1.0);
    /* all times alike: the narrowest bar instead of none */
    b.width = per_bar >= 1.0 ? static_cast<long long>(std::floor(per_bar + 1e-9)) : 1;
    const long long w_h = 2 * b.width;
    /* x_start: the largest width/2 + j * width (j >= 0) not above lo */
    const long long j = 2 * lo_c >= b.width ? (2 * lo_c - b.width) / w_h : 0;
    b.start_h = b.width + j * w_h;
    /* x_last: the largest x_start + k * width (k >= 0) not above hi */
    const long long k = 2 * hi_c >= b.start_h ? (2 * hi_c - b.start_h) / w_h : 0;
    b.last_h = b.start_h + k * w_h;
    b.count = k + 1;
    return b;
}

/* Appends one block: each bar's centre and the number of values in it, then
** the empty line; returns the largest count. */
static int add_block(std::string &text, const Bars &b, const std::vector<float> &values,
                     size_t from, size_t to)
{
    std::vector<int> counts(static_cast<size_t>(b.count), 0);
    for (size_t i = from; i < to; i++) {
        if (std::isnan(values[i])) continue;
        const long long v_h = 2 * centis(values[i]);
        if (v_h < b.start_h) continue;
        const long long bar = (v_h - b.start_h) / (2 * b.width);
        if (bar < b.count) counts[static_cast<size_t>(bar)]++;
    }
    int most = 0;
    for (long long i = 0; i < b.count; i++) {
        const double centre = static_cast<double>(b.start_h + (2 * i + 1) * b.width) / 200.0;
        const int n = counts[static_cast<size_t>(i)];
        gp_appendf(text, "%.2f\t%d\n", centre, n);
        if (n > most) most = n;
    }
    text += "\n";
    return most;
}

static int histogram_unopenable(const std::string &path)
{
    report_unopenable(path);
    return 1;
}

/* One time per record line; a line that does not convert repeats the one before. */
static int read_times(const std::string &rec_file, int rec_line, int zenmon_time,
                      std::vector<float> *values)
{
    TextFile f(rec_file, "r");
    if (!f.is_open()) return histogram_unopenable(rec_file);
    const char *fmt = zenmon_time == 1
                          ? "%*ld %*d/%*d/%*d %*d:%*d:%*d %*d %*d %*d %*d %*d %*d %*f %f"
                          : "%*ld %*d/%*d/%*d %*d:%*d:%*d %*d %*d %*d %*d %*d %*d %f %*f";
    values->assign(static_cast<size_t>(rec_line), 0.0f);
    std::string line;
    float v = 0.0f;
    for (size_t i = 0; i < values->size(); i++) {
        if (f.read_line(line)) std::sscanf(line.c_str(), fmt, &v);
        (*values)[i] = v;
    }
    return 0;
}

int mk_hist_data(int rec_line, int n, float hashira_num, int zenmon_time, float low, float high,
                 float target_time, const std::string &rec_file, HistRange *range,
                 const std::string &hist_file)
{
    const float lo = target_time < low ? target_time : low;
    const float hi = target_time > high ? target_time : high;
    const Bars b = place_bars(lo, hi, hashira_num);
    range->hist_lo = static_cast<double>(b.start_h - b.width) / 200.0;
    range->hist_hi = static_cast<double>(b.last_h + 3 * b.width) / 200.0;

    std::vector<float> values;
    if (read_times(rec_file, rec_line, zenmon_time, &values) != 0) return 1;
    std::string text;
    range->ymax_all = add_block(text, b, values, 0, values.size()) + 1;
    if (n > 0 && rec_line >= 3 * n) {
        const size_t r = static_cast<size_t>(rec_line), g = static_cast<size_t>(n);
        int most = 0;
        for (size_t first = r - 3 * g; first < r; first += g) {
            const int m = add_block(text, b, values, first, first + g);
            if (m > most) most = m;
        }
        range->ymax_split = most + 1;
    }
    TextFile f(hist_file, "w");
    if (!f.is_open()) return histogram_unopenable(hist_file);
    f.write(text);
    if (!f.close()) return histogram_unopenable(hist_file);
    return 0;
}

static void write_marker(const std::string &path, float value, int rec_line)
{
    std::string text;
    gp_appendf(text, "%.2f\t0\n%.2f\t%d\n", value, value, rec_line);
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path);
    f.write(text);
    if (!f.close()) end_unopenable(path);
}

void mk_hist_markers(float latest, float target_time, int rec_line, const std::string &now_file,
                     const std::string &trg_file)
{
    write_marker(now_file, latest, rec_line);
    if (target_time != 0.0f) write_marker(trg_file, target_time, rec_line);
}

/* One panel: the bars of block k and the reference lines. `bars` holds the
** style and title of the bars up to the comma before the latest marker. */
static std::string panel(double lo, double hi, int ymax, int k, const std::string &bars, bool whole,
                         float target_time, const std::string &hist_file,
                         const std::string &now_file, const std::string &trg_file)
{
    const char *x = whole ? "($1/60.0)" : "1";
    std::string s;
    gp_appendf(s, "p [%.2f:%.2f][0:%d] '%s' ev :::%d::%d u %s:2 w boxes %s", lo, hi, ymax,
               gp_quote(hist_file).c_str(), k, k, x, bars.c_str());
    gp_appendf(s, "'%s' u %s:2 w l lt 1 lw 2 t '最新記録'", gp_quote(now_file).c_str(), x);
    if (target_time != 0.0f)
        gp_appendf(s, ", '%s' u %s:2 w l lt 2 lw 2 t '目標時間'", gp_quote(trg_file).c_str(), x);
    return s + "\n";
}

void mk_hist_dem(int rec_line, int n, float target_time, HistRange range, int zenmon_time,
                 int bunkatsu_disp, int graph_wait, const std::string &label1_cmd,
                 const std::string &label2_cmd, const std::string &hist_file,
                 const std::string &now_file, const std::string &trg_file,
                 const std::string &script)
{
    const bool whole = zenmon_time == 1;
    std::string s = gp_script_head();
    s += "set grid\n";
    s += "unset mouse\n";
    s += label1_cmd + "\n";
    s += label2_cmd + "\n";
    s += "set label 5 '頻度'at screen 0.03,0.5 rotate\n";
    s += whole ? "set label 6 '所要時間[分]' at screen 0.85, 0.015\n"
               : "set label 6 '所要時間[秒]' at screen 0.85, 0.015\n";
    double lo = range.hist_lo, hi = range.hist_hi;
    if (target_time != 0.0f) { /* the target line lies inside */
        if (target_time - 0.1 < lo) lo = target_time - 0.1;
        if (target_time + 0.1 > hi) hi = target_time + 0.1;
    }
    if (whole) lo /= 60.0, hi /= 60.0;
    auto add = [&](int ymax, int k, const std::string &bars) {
        s += panel(lo, hi, ymax, k, bars, whole, target_time, hist_file, now_file, trg_file);
    };
    if (rec_line >= 3 * n && bunkatsu_disp == 1) {
        std::string t;
        s += "set multiplot\n";
        s += "set format y '%3.0f'\n";
        s += "set size 1.0,0.28\n";
        s += "set origin .0,.0\n";
        gp_appendf(t, "lt 10 lw 2 fs so 0.3 t '全体%d回', ", rec_line);
        add(range.ymax_all, 0, t);
        s += "set origin .0,.23\n";
        s += "set format x ''\n";
        gp_appendf(s, "set ytics %d\n", range.ymax_split / 4 > 1 ? range.ymax_split / 4 : 1);
        t.clear();
        gp_appendf(t, "lt 3 lw 2 fs pa 4 t '最新の%d-%d回',", 2 * n + 1, 3 * n);
        add(range.ymax_split, 1, t);
        s += "set origin .0,.46\n";
        t.clear();
        gp_appendf(t, "lt 3 lw 2 fs pa 4 t '最新の%d-%d回',", n + 1, 2 * n);
        add(range.ymax_split, 2, t);
        s += "set origin .0,.69\n";
        t.clear();
        gp_appendf(t, "lt 3 lw 2 fs pa 4 t '最新の1-%d回'   ,", n);
        add(range.ymax_split, 3, t);
        s += "unset multiplot\n";
    } else {
        s += "set size 1.0,0.95\n";
        add(range.ymax_all, 0, "lt 10 lw 2 fs so 0.3 t '', ");
    }
    gp_appendf(s, "pause %d \"Enterキーを押してください\"\n", graph_wait);
    gp_write_script(script, s);
}
