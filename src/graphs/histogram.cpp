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

/* The lowest and highest time of the record's practices, or false when none has a number. */
static bool time_span(const std::map<float, long long> &times, float *lowest, float *highest)
{
    bool any = false;
    for (const auto &t : times) {
        if (std::isnan(t.first)) continue;
        if (!any || t.first < *lowest) *lowest = t.first;
        if (!any || t.first > *highest) *highest = t.first;
        any = true;
    }
    return any;
}

/* floor(a / b) for b > 0. */
static long long floor_div(long long a, long long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

/* The bars of the given width from the grid of centres at whole multiples of
** the width: the first bar's left edge the largest grid edge not above lo.
** Where that edge lies above the lowest practice (lo below half a bar, as with
** no target), the bars start at the largest whole multiple of the width not
** above the lowest practice instead. The last bar holds hi. */
static Bars bars_of_width(long long width, long long lo_c, long long hi_c, long long lowest_c)
{
    Bars b;
    b.width = width;
    const long long w_h = 2 * b.width;
    /* x_start: the largest width/2 + j * width (j >= 0) not above lo */
    const long long j = 2 * lo_c >= b.width ? (2 * lo_c - b.width) / w_h : 0;
    b.start_h = b.width + j * w_h;
    if (b.start_h > 2 * lowest_c) b.start_h = floor_div(lowest_c, b.width) * w_h;
    /* x_last: the largest x_start + k * width (k >= 0) not above hi */
    const long long k = 2 * hi_c >= b.start_h ? (2 * hi_c - b.start_h) / w_h : 0;
    b.last_h = b.start_h + k * w_h;
    b.count = k + 1;
    return b;
}

/* The bars over lo..hi (the best and worst time and the target), which every
** practice of the record falls in: the width from lo..hi and hashira_num,
** the span widened to the lowest and highest practice where they lie outside
** (the graph's column and the best and worst time come from different
** columns when whole drills are drawn). */
static Bars place_bars(float lo, float hi, float hashira_num,
                       const std::map<float, long long> &times)
{
    long long lo_c = centis(lo), hi_c = centis(hi);
    double hashira = hashira_num;
    if (!(hashira >= 3.0)) hashira = 3.0;
    if (hashira > MAX_BARS + 1.0) hashira = MAX_BARS + 1.0;
    const double per_bar = static_cast<double>(hi_c - lo_c) / (hashira - 1.0);
    /* all times alike: the narrowest bar instead of none */
    long long width = per_bar >= 1.0 ? static_cast<long long>(std::floor(per_bar + 1e-9)) : 1;
    float lowest = lo, highest = hi;
    if (time_span(times, &lowest, &highest)) {
        if (centis(lowest) < lo_c) lo_c = centis(lowest);
        if (centis(highest) > hi_c) hi_c = centis(highest);
    }
    Bars b = bars_of_width(width, lo_c, hi_c, centis(lowest));
    /* practices far outside the best and worst time (a record whose columns
    ** disagree): wider bars rather than more than twice the most */
    if (b.count > 2 * static_cast<long long>(MAX_BARS)) {
        width = (hi_c - lo_c) / static_cast<long long>(MAX_BARS) + 1;
        b = bars_of_width(width, lo_c, hi_c, centis(lowest));
    }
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
    const Bars b = place_bars(lo, hi, hashira_num, times.counts);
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

/* Where the panels are drawn: in the window, or on the text terminal of
** `size` below the `top` rows of the texts. */
struct HistForm {
    bool text;
    GpTextSize size;
    int top;
};

static bool hist_split(const HistDem &h)
{
    return h.rec_line >= 3 * h.n && h.bunkatsu_disp == 1;
}

/* The elements of panel k: the bars of block k and the reference lines
** (without their titles where `ref_titles` is false). */
static std::vector<GpPlotItem> hist_items(const HistDem &h, int k, bool ref_titles)
{
    const char *x = h.zenmon_time == 1 ? "($1/60.0)" : "1";
    std::string bars, text_bars, title;
    gp_appendf(bars, " ev :::%d::%d u %s:2 w boxes %s", k, k, x,
               k == 0 ? "lt 10 lw 2 fs so 0.3 " : "lt 3 lw 2 fs pa 4 ");
    gp_appendf(text_bars, " ev :::%d::%d u %s:2 w boxes %s", k, k, x, k == 0 ? "lt 7 " : "lt 4 ");
    if (hist_split(h) && k == 0)
        gp_appendf(title, "全体%d回", h.rec_line);
    else if (hist_split(h)) /* the groups of n, oldest lowest */
        gp_appendf(title, "最新の%d-%d回", (3 - k) * h.n + 1, (4 - k) * h.n);
    const char *after = k == 0 ? ", " : k < 3 ? "," : "   ,";
    const bool target = h.target_time != 0.0f;
    const std::string refs = std::string(" u ") + x + ":2 w l lt ";
    std::vector<GpPlotItem> items = {{h.hist_file, "", bars, title, after, text_bars}};
    items.push_back(
        {h.now_file, "", refs + "1 lw 2 ", ref_titles ? "最新記録" : "", target ? ", " : "\n"});
    if (target)
        items.push_back({h.trg_file, "", refs + "2 lw 2 ", ref_titles ? "目標時間" : "", "\n"});
    return items;
}

/* Screen height of a label's row in the window. */
constexpr double LABEL_ROW = 0.03;

/* The top of the window's panels: below label 2 and the rows that it takes
** below its first (its line breaks). */
static double panels_top(const HistDem &h)
{
    const std::string counts = gp_label_string(h.labels.counts);
    return 0.95 - LABEL_ROW * static_cast<double>(std::count(counts.begin(), counts.end(), '\n'));
}

/* The lines that put panel k of the split view in place: in the window four
** bands of the same height up to `top`, each overlapping the next by its
** margins; on the text terminal fixed rows below the texts, the lowest
** taking what the others leave, at least five rows, with the tics and the
** axis word below it. */
static std::string panel_place(const HistForm &f, int k, double top)
{
    std::string s;
    if (!f.text) {
        const double step = (top - 0.05) / 4.0;
        if (k == 0) gp_appendf(s, "set size 1.0,%.4g\n", step + 0.05);
        gp_appendf(s, "set origin .0,%.4g\n", step * k);
        return s;
    }
    const int bottom = 2, panels = 4;
    const int rows = f.size.rows - f.top - bottom, upper = (rows - 5) / (panels - 1);
    const int first = k == 0 ? bottom : f.size.rows - f.top - upper * (panels - k);
    const double y0 = first,
                 y1 = k == 0 ? first + rows - upper * (panels - 1) - 1 : first + upper - 1;
    gp_appendf(s, "set bmargin at screen %.4f\n", y0 / (f.size.rows - 1));
    gp_appendf(s, "set tmargin at screen %.4f\n", y1 / (f.size.rows - 1));
    return s;
}

/* The panels in the window or on the text terminal, where the reference
** lines' titles stand only beside the lowest panel, for want of rows. */
static std::string hist_panels(const HistDem &h, const HistForm &f, double lo, double hi)
{
    const double top = panels_top(h);
    auto panel = [&](int k, bool ref_titles) {
        std::string s;
        gp_appendf(s, "p [%.2f:%.2f][0:%d] ", lo, hi,
                   k == 0 ? h.range.ymax_all : h.range.ymax_split);
        return s +
               gp_plot_items(hist_items(h, k, ref_titles), f.text ? GpForm::text : GpForm::window);
    };
    if (!hist_split(h)) {
        std::string size;
        if (!f.text) gp_appendf(size, "set size 1.0,%.2f\n", top);
        return size + panel(0, true);
    }
    const int ytics = h.range.ymax_split / 4 > 1 ? h.range.ymax_split / 4 : 1;
    std::string s = "set multiplot\n";
    s += "set format y '%3.0f'\n";
    for (int k = 0; k < 4; k++) {
        s += panel_place(f, k, top);
        if (k == 1) { /* the texts and the time axis's word once, with the lowest panel */
            s += "unset label\n";
            s += "set format x ''\n";
            s += "unset xlabel\n";
            /* from the first step: a 0 would stand on the top number of the panel below */
            gp_appendf(s, "set ytics %d, %d\n", ytics, ytics);
        }
        s += panel(k, !f.text || k == 0);
    }
    return s + "unset multiplot\n";
}

void mk_hist_dem(const HistDem &h)
{
    const bool whole = h.zenmon_time == 1;
    const GpLabel axis = {5, {{"頻度"}}, "", "at screen 0.015,0.5 rotate"};
    const GpLabel time = {6, {{whole ? "所要時間[分]" : "所要時間[秒]"}}};
    std::string s = gp_script_head();
    s += "set grid\n";
    s += "unset mouse\n";
    s += gp_label_cmd(h.labels.name);
    s += gp_label_cmd(h.labels.counts) + "\n";
    s += gp_label_cmd(axis);
    double lo = h.range.hist_lo, hi = h.range.hist_hi;
    if (h.target_time != 0.0f) { /* the target line lies inside */
        if (h.target_time - 0.1 < lo) lo = h.target_time - 0.1;
        if (h.target_time + 0.1 > hi) hi = h.target_time + 0.1;
    }
    if (whole) lo /= 60.0, hi /= 60.0;
    s += gp_tics_cmd("x", lo, hi, 10, 0.01);
    /* the time axis's word below its numbers, where gnuplot leaves room for it */
    const std::string window =
        gp_axis_label_cmd("x", time) + hist_panels(h, {false, {}, 0}, lo, hi);

    /* on the text terminal: the labels above, the panels stacked below them,
    ** the key of each beside it */
    std::vector<std::string> titles;
    for (int k = 0; k < (hist_split(h) ? 4 : 1); k++)
        for (const std::string &t : gp_titles(hist_items(h, k, true))) titles.push_back(t);
    const int key_cols = gp_key_cols(titles);
    std::vector<GpText> texts = gp_name_texts(h.labels.name);
    texts.push_back(gp_label_gptext(h.labels.counts));
    HistForm text_form = {true, gp_text_canvas(), 0};
    std::string text =
        gp_text_layout(texts, gp_label_string(axis), text_form.size, key_cols, &text_form.top);
    gp_appendf(text, "set xlabel %s\n",
               gp_quote(gp_text_cells(gp_label_string(time), key_cols)).c_str());
    text += hist_panels(h, text_form, lo, hi);

    s += gp_svg_output(h.svg_file, window);
    s += gp_shown(text, window);
    gp_appendf(s, "pause %d \"Enterキーを押してください\"\n", h.graph_wait);
    gp_write_script(h.script, s);
}
