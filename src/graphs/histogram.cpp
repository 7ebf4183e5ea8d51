/*
** The histogram of practice times: data, markers and script.
*/
#include "graphs/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/gp_text.h"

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

/* Counts the times [from, to) into the bars. */
static void count_latest(std::vector<long long> &counts, const Bars &b,
                         const std::deque<float> &values, size_t from, size_t to)
{
    for (size_t i = from; i < to; i++) {
        const long long v_h = 2 * centis(values[i]);
        if (v_h < b.start_h) continue;
        const long long bar = (v_h - b.start_h) / (2 * b.width);
        if (bar < b.count) counts[static_cast<size_t>(bar)]++;
    }
}

/* Counts every practice into the bars, one distinct time at a time. */
static void count_all(std::vector<long long> &counts, const Bars &b,
                      const std::map<float, long long> &times)
{
    for (const auto &t : times) {
        if (std::isnan(t.first)) continue;
        const long long v_h = 2 * centis(t.first);
        if (v_h < b.start_h) continue;
        const long long bar = (v_h - b.start_h) / (2 * b.width);
        if (bar < b.count) counts[static_cast<size_t>(bar)] += t.second;
    }
}

/* Appends one block: each bar's centre and its count, then the empty line;
** returns the largest count. */
static long long add_block(std::string &text, const Bars &b, const std::vector<long long> &counts)
{
    long long most = 0;
    for (long long i = 0; i < b.count; i++) {
        const double centre = static_cast<double>(b.start_h + (2 * i + 1) * b.width) / 200.0;
        const long long n = counts[static_cast<size_t>(i)];
        gp_appendf(text, "%.2f\t%lld\n", centre, n);
        if (n > most) most = n;
    }
    text += "\n";
    return most;
}

static int histogram_unopenable(const std::string &path, PlatFault fault)
{
    report_unopenable(path, fault);
    return 1;
}

int mk_hist_data(int rec_line, int n, float hashira_num, float low, float high, float target_time,
                 const RecordTimes &times, HistRange *range, const std::string &hist_file)
{
    const float lo = target_time < low ? target_time : low;
    const float hi = target_time > high ? target_time : high;
    const Bars b = place_bars(lo, hi, hashira_num);
    range->hist_lo = static_cast<double>(b.start_h - b.width) / 200.0;
    range->hist_hi = static_cast<double>(b.last_h + 3 * b.width) / 200.0;

    std::string text;
    std::vector<long long> counts(static_cast<size_t>(b.count), 0);
    count_all(counts, b, times.counts);
    range->ymax_all = static_cast<int>(add_block(text, b, counts) + 1);
    const size_t g = n > 0 ? static_cast<size_t>(n) : 0;
    if (g > 0 && rec_line >= 3LL * n && times.latest.size() >= 3 * g) {
        long long most = 0;
        const size_t r = times.latest.size();
        for (size_t first = r - 3 * g; first < r; first += g) {
            std::fill(counts.begin(), counts.end(), 0);
            count_latest(counts, b, times.latest, first, first + g);
            const long long m = add_block(text, b, counts);
            if (m > most) most = m;
        }
        range->ymax_split = static_cast<int>(most + 1);
    }
    TextFile f(hist_file, "w");
    if (!f.is_open()) return histogram_unopenable(hist_file, f.fault());
    f.write(text);
    if (!f.close()) return histogram_unopenable(hist_file, f.fault());
    return 0;
}

static void write_marker(const std::string &path, float value, int rec_line)
{
    std::string text;
    gp_appendf(text, "%.2f\t0\n%.2f\t%d\n", value, value, rec_line);
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path, f.fault());
    f.write(text);
    if (!f.close()) end_unopenable(path, f.fault());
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
                         const std::string &now_file, const std::string &trg_file,
                         bool ref_titles = true)
{
    const char *x = whole ? "($1/60.0)" : "1";
    std::string s;
    gp_appendf(s, "p [%.2f:%.2f][0:%d] %s ev :::%d::%d u %s:2 w boxes %s", lo, hi, ymax,
               gp_quote(hist_file).c_str(), k, k, x, bars.c_str());
    gp_appendf(s, "%s u %s:2 w l lt 1 lw 2 t '%s'", gp_quote(now_file).c_str(), x,
               ref_titles ? "最新記録" : "");
    if (target_time != 0.0f)
        gp_appendf(s, ", %s u %s:2 w l lt 2 lw 2 t '%s'", gp_quote(trg_file).c_str(), x,
                   ref_titles ? "目標時間" : "");
    return s + "\n";
}

void mk_hist_dem(int rec_line, int n, float target_time, HistRange range, int zenmon_time,
                 int bunkatsu_disp, int graph_wait, const std::string &label1_cmd,
                 const std::string &label2_cmd, const std::string &hist_file,
                 const std::string &now_file, const std::string &trg_file,
                 const std::string &script, const std::string &svg_file)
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
    auto add = [&](std::string &to, int ymax, int k, const std::string &bars, bool refs = true) {
        to += panel(lo, hi, ymax, k, bars, whole, target_time, hist_file, now_file, trg_file, refs);
    };
    const bool split = rec_line >= 3 * n && bunkatsu_disp == 1;
    std::string bars[4];
    if (split) {
        gp_appendf(bars[0], "lt 10 lw 2 fs so 0.3 t '全体%d回', ", rec_line);
        gp_appendf(bars[1], "lt 3 lw 2 fs pa 4 t '最新の%d-%d回',", 2 * n + 1, 3 * n);
        gp_appendf(bars[2], "lt 3 lw 2 fs pa 4 t '最新の%d-%d回',", n + 1, 2 * n);
        gp_appendf(bars[3], "lt 3 lw 2 fs pa 4 t '最新の1-%d回'   ,", n);
    } else {
        bars[0] = "lt 10 lw 2 fs so 0.3 t '', ";
    }
    const int ytics = range.ymax_split / 4 > 1 ? range.ymax_split / 4 : 1;

    std::string window; /* the window's panels */
    if (split) {
        static const char *const ORIGINS[4] = {".0", ".23", ".46", ".69"};
        window += "set multiplot\n";
        window += "set format y '%3.0f'\n";
        window += "set size 1.0,0.28\n";
        for (int k = 0; k < 4; k++) {
            gp_appendf(window, "set origin .0,%s\n", ORIGINS[k]);
            if (k == 1) {
                window += "set format x ''\n";
                gp_appendf(window, "set ytics %d\n", ytics);
            }
            add(window, k == 0 ? range.ymax_all : range.ymax_split, k, bars[k]);
        }
        window += "unset multiplot\n";
    } else {
        window += "set size 1.0,0.95\n";
        add(window, range.ymax_all, 0, bars[0]);
    }

    /* on the text terminal: the labels above, the panels stacked below them
    ** between fixed rows, the key of each beside it (the reference lines'
    ** titles only beside the lowest, for want of rows) */
    const GpTextSize size = gp_text_canvas();
    std::vector<std::string> titles = {"最新記録", "目標時間"};
    for (const std::string &b : bars) {
        const size_t t = b.find("t '");
        if (t != std::string::npos) titles.push_back(b.substr(t + 3, b.find('\'', t + 3) - t - 3));
    }
    int top = 0;
    const int key_cols = gp_key_cols(titles);
    std::vector<GpText> texts = gp_name_texts(gp_label_text(label1_cmd));
    texts.push_back({gp_label_text(label2_cmd), ""});
    std::string text = gp_text_layout(texts, "頻度", size, key_cols, &top);
    gp_appendf(text, "set xlabel %s\n",
               gp_quote(gp_text_cells(whole ? "所要時間[分]" : "所要時間[秒]", key_cols)).c_str());
    if (split) {
        const int bottom = 2, panels = 4; /* the tics and the axis word below the lowest */
        const int rows = size.rows - top - bottom, upper = (rows - 5) / (panels - 1);
        text += "set multiplot\n";
        text += "set format y '%3.0f'\n";
        for (int k = 0; k < panels; k++) {
            /* the lowest takes what the others leave, at least five rows */
            const int first = k == 0 ? bottom : size.rows - top - upper * (panels - k);
            const double y0 = first,
                         y1 = k == 0 ? first + rows - upper * (panels - 1) - 1 : first + upper - 1;
            gp_appendf(text, "set bmargin at screen %.4f\n", y0 / (size.rows - 1));
            gp_appendf(text, "set tmargin at screen %.4f\n", y1 / (size.rows - 1));
            if (k == 1) {
                text += "set format x ''\n";
                text += "unset xlabel\n";
                gp_appendf(text, "set ytics %d\n", ytics);
            }
            add(text, k == 0 ? range.ymax_all : range.ymax_split, k, bars[k], k == 0);
        }
        text += "unset multiplot\n";
    } else {
        add(text, range.ymax_all, 0, bars[0]);
    }
    s += gp_svg_output(svg_file, window);
    s += gp_shown(text, window);
    gp_appendf(s, "pause %d \"Enterキーを押してください\"\n", graph_wait);
    gp_write_script(script, s);
}
