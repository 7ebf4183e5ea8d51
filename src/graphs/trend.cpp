/*
** The trend graph: pre-fit and trend script.
*/
#include "graphs/trend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/gp_text.h"
#include "platform/platform.h"
#include "records/graph_data.h"
#include "records/record.h"
#include "records/status_files.h"
#include "settings/conditions.h"

/* The pre-fit line is time = (t - b) / a with t in record seconds, so a is the
** record seconds in which the time falls by one second. Below this a the time
** falls by less than 0.01 s per week (604800 s / 0.01 s). */
static const double NOT_FASTER_A = -60480000.0;

long gp_time_of_rec0(std::time_t at)
{
    return T_BASE + gp_utc_offset(at);
}

int mk_cd_fit(int kyuu, const std::string &name, char category, FitParams *fp, int t_st,
              int zenmon_time, const std::string &rec_copy, const std::string &script,
              const std::string &gp_file)
{
    const std::string cd_file = graph_files(name, kyuu, category).cd;
    std::string s = gp_script_head();
    s += "f(x)=a*x+b\n";
    s += "g(x)=(x-b)/a\n";
    if (fp->start.line) { /* the least-squares line itself: gnuplot only confirms it */
        gp_appendf(s, "a=%.17g\n", fp->start.a);
        gp_appendf(s, "b=%.17g\n", fp->start.b);
    } else {
        s += "a=-1.0e+006\n";
        gp_appendf(s, "b=%ld.0\n", static_cast<long>(t_st));
    }
    s += GP_FIT_SETTINGS;
    gp_appendf(s, "fit g(x) %s using 1:%d via a,b\n", gp_quote(rec_copy).c_str(),
               zenmon_time == 1 ? 11 : 10);
    s += "if (!FIT_CONVERGED) undefine a b\n"; /* no start values from a fit that stopped short */
    plat_remove_file(cd_file);
    gp_appendf(s, "save var %s\n", gp_quote(cd_file).c_str());
    gp_write_script(script, s);

    int err = 0;
    if (run_gp(gp_file, script, false, &err) == -1) {
        report_gp_failure(script, err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
        return 1;
    }
    TextFile f(cd_file, "r");
    std::string line;
    while (f.is_open() && f.read_line(line)) {
        if (line.compare(0, 4, "a = ") == 0) std::sscanf(line.c_str(), "a = %lf", &fp->cd_a);
        if (line.compare(0, 4, "b = ") == 0) std::sscanf(line.c_str(), "b = %lf", &fp->cd_b);
    }
    f.close();
    /* less than 0.01 s gained a week, or time lost (a slope above 0) */
    if (fp->cd_a < NOT_FASTER_A || fp->cd_a > 0.0) fp->not_faster = 1;
    plat_remove_file(script);
    return 0;
}

/* Start values of the logarithmic fit: the least-squares line of log10 of
** the times when the record has one, else the curve through the straight
** line's points at the first and the latest practice. False when neither is
** defined (the line gives no positive time there, or the same time at both). */
static bool log_start_values(const FitParams &fp, int t_st, int t_ed, double *c0, double *d0)
{
    if (fp.start.log && std::fabs(fp.start.c) >= 1e-6) { /* "%lf" writes it as no zero */
        *c0 = fp.start.c;
        *d0 = fp.start.d;
        return true;
    }
    const double ts = (t_st - fp.cd_b) / fp.cd_a, te = (t_ed - fp.cd_b) / fp.cd_a;
    if (!(ts > 0.0 && te > 0.0)) return false;
    const double ls = std::log10(ts), le = std::log10(te);
    if (!(ls != le) || !std::isfinite(ls) || !std::isfinite(le)) return false;
    *d0 = (t_ed * ls - t_st * le) / (ls - le);
    *c0 = (t_st - t_ed) / (ls - le); /* = (t_st - d0) / ls, also where ls is 0 */
    return std::isfinite(*c0) && std::isfinite(*d0) && *c0 != 0.0;
}

/* The fit mode that fp's pre-fit line can start: no fit without it, the
** straight line only without start values for the logarithm. */
static int usable_fit_mode(int fit_mode, const FitParams &fp, const RecordStats &st, double *c0,
                           double *d0)
{
    if (fit_mode == 0) return 0;
    /* a slope that the script's "%lf" writes as 0 would divide by zero in g(x) */
    if (!(std::fabs(fp.cd_a) >= 0.5e-6) || !std::isfinite(fp.cd_a) || !std::isfinite(fp.cd_b))
        return 0;
    if (fit_mode == 1 && !log_start_values(fp, st.t_st, st.t_ed, c0, d0)) return -1;
    return fit_mode;
}

/* Per-problem times times this are the graph's times (single precision). */
static float time_scale(const DrillConditions &c)
{
    return c.zenmon_time == 1 ? static_cast<float>(c.mondai_num) : 1.0f;
}

/* A time in seconds as minutes and seconds; 59.5 seconds and more make the
** next minute. A time that is no number, or beyond a billion seconds, shows
** as 0 or as that bound. */
static void min_sec(double t, int *min, double *sec)
{
    if (std::isnan(t)) t = 0.0;
    t = std::fmax(-1e9, std::fmin(t, 1e9));
    *min = static_cast<int>(std::floor(t / 60.0));
    *sec = (t / 60.0 - *min) * 60.0;
    if (*sec >= 59.5) {
        *sec = 0.0;
        *min += 1;
    }
}

static GpLabel name_label(const DrillConditions &c, const std::string &name)
{
    std::string conditions;
    if (c.kyuu >= 1 && (c.kyuu <= 9 || is_anzan(c.category))) {
        const char *word = category_word(c.category);
        gp_appendf(conditions, ", %d級相当%s", c.kyuu, word);
    }
    gp_appendf(conditions, ", 最大値:%d, %d 問題数:%d, 項数:%d, 演算:「", c.max_num1, c.max_num2,
               c.mondai_num, c.kou_num);
    return {1,
            {{"お名前:"}, {name, true}, {conditions}, {c.enzan_str, true}, {"」"}},
            "",
            " at screen 0.05, 0.98"};
}

static GpLabel counts_label(const DrillConditions &c, const RecordStats &st)
{
    const float scale = time_scale(c);
    int now_m, best_m;
    double now_s, best_s;
    min_sec(scale * st.last_time, &now_m, &now_s);
    min_sec(scale * st.beat_time, &best_m, &best_s);
    std::string text;
    if (st.rec_line <= 1) {
        gp_appendf(text, "所要時間 今回: %d'%02.0f\", 総練習回数:%d回です。", now_m, now_s,
                   st.rec_line);
        return {2, {{text}}, "", " at screen 0.05, 0.95"};
    }
    const double span = static_cast<double>(st.t_ed) - st.t_st;
    const double days = span / 86400.0;
    std::string frequency; /* as on the summary page: none over 0.1 day or less */
    if (days > 0.1) gp_appendf(frequency, "%0.1f回/日, ", st.rec_line / days);
    /* on a line of its own: with it the counts would run past the window's edge */
    if (st.last_time < st.beat_time) text = "(^_^) 最速値を更新しました (^_^)\n";
    gp_appendf(text,
               "所要時間 今回: %d'%02.0f\", 以前最速値: %d'%02.0f\", 総練習回数:%d回, %0.1f日, "
               "%s最大連続正解数:%d回, 現在連続正解数:%d回 です。",
               now_m, now_s, best_m, best_s, st.rec_line, days, frequency.c_str(),
               st.cont_right_max, st.cont_right_there);
    return {2, {{text}}, "", " at screen 0.05, 0.95"};
}

/* The rows that label 2 takes below its first (its line breaks). */
static int counts_rows_below(const GpLabel &counts)
{
    const std::string text = gp_label_string(counts);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

/* Screen height of a label's row in the window. */
constexpr double LABEL_ROW = 0.03;

/* Labels 3 and 4: what the fits found, their values from the fitted
** parameters; below label 2 and the rows it takes below its first. */
static std::vector<GpLabel> fit_labels(int fit_mode, const FitParams &fp, int rows_below)
{
    std::vector<GpLabel> labels;
    if (fit_mode == 0) return labels;
    std::string line, log;
    gp_appendf(line, " at screen 0.08, %.2f", 0.92 - LABEL_ROW * rows_below);
    gp_appendf(log, " at screen 0.08, %.2f", 0.89 - LABEL_ROW * rows_below);
    if (fp.not_faster == 0) {
        labels.push_back({3,
                          {{"直線フィッティングでは %.2f [秒/週] 速くなっています。"}},
                          "-1.0/a*3600*24*7",
                          line});
        if (fit_mode == 1)
            labels.push_back(
                {4, {{"所要時間10%%減期は%.2f[日]です。"}}, " log10(0.90)*c/3600.0/24", log});
    } else {
        labels.push_back({3, {{"直線フィッティングでは速くなっていません。"}}, "", line});
        if (fit_mode == 1) labels.push_back({4, {{"所要時間10%減期はありません。"}}, "", log});
    }
    return labels;
}

/* The elements of the plot: the practices, the fitted lines, the reference lines. */
static std::vector<GpPlotItem> trend_items(const DrillConditions &c, int fit_mode,
                                           const FitParams &fp, const GraphFiles &files)
{
    const bool whole = c.zenmon_time == 1;
    const bool target = c.target_time != 0.0f;
    std::vector<GpPlotItem> items;
    const std::string rec = whole ? " using ($11/60.0):2 " : " using 10:2 ";
    items.push_back({files.rec_copy, "", rec, "所要時間履歴", " w linesp lt 3 pt 7 ps 1, ", "",
                     " w linesp lt 7 pt 'o', "});
    if (fit_mode != 0 && fp.not_faster != 1) {
        items.push_back({"", whole ? "f(x*60.0)" : "f(x)", " lw 3 ", "直線フィッティング", ", "});
        if (c.disp_days != 0 && fit_mode == 1)
            items.push_back(
                {"", whole ? "k(x*60.0)" : "k(x)", " ", "対数フィッティング", " lt 4, "});
    }
    const std::string refs = std::string(" u ") + (whole ? "($1/60.0)" : "1") + ":2 w l lt ";
    items.push_back({files.nowd, "", refs + "1 lw 2 ", "最新記録", target ? ", " : "\n"});
    if (target) items.push_back({files.trgd, "", refs + "2 lw 2 ", "目標時間", "\n"});
    return items;
}

/* The lower end of the time axis (drills timed whole): the smallest of the
** target and the straight line's time at the end of the plotted period and
** the best time, each rounded down to 10 seconds; never below 0. */
static double time_axis_min(const DrillConditions &c, const FitParams &fp, const RecordStats &st)
{
    const double t_end = st.t_ed + static_cast<double>(c.disp_days) * 86400.0;
    const double e = 10.0 * std::trunc(((t_end - fp.cd_b) / fp.cd_a - 0.1) * 0.1);
    const double best = time_scale(c) * st.best_time;
    const double f = 10.0 * std::trunc((best - 0.1) * 0.1);
    double x_min = e < f ? e : f;
    if (c.target_time < x_min) x_min = c.target_time;
    if (!(x_min >= 0.0)) x_min = 0.0;
    return x_min;
}

/* The fits of the script: the straight line and, in fit mode 1, the logarithm. */
static std::string fit_commands(const TrendDem &t, int fit_mode, double c0, double d0)
{
    const int tcol = t.c.zenmon_time == 1 ? 11 : 10;
    const std::string rec = gp_quote(t.files.rec_copy);
    /* the fitted lines are in record seconds, the date axis in gnuplot's time */
    const long rec0 = gp_time_of_rec0(static_cast<std::time_t>(t.st.t_ed) + T_BASE);
    std::string s;
    if (fit_mode != 0) {
        gp_appendf(s, "f(x)=a*x+b+%ld.0\n", rec0);
        s += "g(x)=(x-b)/a\n";
        gp_appendf(s, "a=%lf\n", t.fp.cd_a);
        gp_appendf(s, "b=%lf\n", t.fp.cd_b);
        s += GP_FIT_SETTINGS;
        gp_appendf(s, "fit g(x) %s using 1:%d via a,b\n", rec.c_str(), tcol);
        s += "fit_lin_ok=FIT_CONVERGED\n";
    }
    if (fit_mode == 1) {
        gp_appendf(s, "c=%lf\n", c0);
        gp_appendf(s, "d=%lf\n", d0);
        if (t.c.disp_days != 0) gp_appendf(s, "k(x)=c*log10(x)+d+%ld.0\n", rec0);
        s += "h(x)=10.0**((x-d)/c)\n";
        s += GP_FIT_SETTINGS;
        /* fitted from the first practice on: dates near 1e9 leave the
        ** logarithm's fit badly conditioned; d is moved back afterwards */
        const long x0 = t.st.t_st;
        gp_appendf(s, "d=d-%ld.0\n", x0);
        gp_appendf(s, "fit h(x) %s using ($1-%ld.0):%d via c,d\n", rec.c_str(), x0, tcol);
        gp_appendf(s, "d=d+%ld.0\n", x0);
        s += "fit_log_ok=FIT_CONVERGED\n";
    }
    return s;
}

/* The lower end of the time axis where the plot fixes it (drills timed
** whole, with a fit; the straight line alone leaves it at 0), else -1. */
static double plot_x_min(const TrendDem &t, int fit_mode)
{
    if (fit_mode == 0 || t.c.zenmon_time != 1) return -1.0;
    return fit_mode == 1 ? time_axis_min(t.c, t.fp, t.st) : 0.0;
}

/* The time axis of both forms: a margin on either side, so that neither
** the fastest nor the slowest practice nor the target lies on the frame,
** and tics chosen from the times shown. */
static std::string time_axis(const TrendDem &t, int fit_mode)
{
    const DrillConditions &c = t.c;
    const double unit = c.zenmon_time == 1 ? 60.0 : 1.0, x_min = plot_x_min(t, fit_mode);
    double lo = time_scale(c) * t.st.best_time;
    const double hi = std::fmax(time_scale(c) * t.st.worst_time, c.target_time);
    if (c.target_time > 0.0f) lo = std::fmin(lo, c.target_time);
    if (x_min >= 0.0) lo = std::fmin(lo, x_min);
    return "set offsets graph 0.04, graph 0.02, 0, 0\n" +
           gp_tics_cmd("x", lo / unit, hi / unit, 10, 0.01);
}

/* The plot command of the window (`text` false) or of the text terminal,
** where the time axis begins a little before the fastest practice, so that
** no point lies on the frame. */
static std::string trend_plot(const TrendDem &t, int fit_mode, const std::string &items, bool text)
{
    const DrillConditions &c = t.c;
    const double x_min = plot_x_min(t, fit_mode);
    if (x_min < 0.0) return "plot " + items;
    double lo = x_min;
    if (text) {
        const double hi = std::fmax(time_scale(c) * t.st.worst_time, c.target_time);
        lo = std::fmax(0.0, std::fmin(x_min, time_scale(c) * t.st.best_time - 0.04 * (hi - x_min)));
    }
    std::string s;
    gp_appendf(s, "plot [%.3lf:*] %s", lo / 60.0, items.c_str());
    return s;
}

/* The fit's results that the summary page reads, kept only where they converged. */
static std::string fit_results(const TrendDem &t, int fit_mode)
{
    const float scale = time_scale(t.c);
    std::string s;
    gp_appendf(s, "dur = %f\n", scale * t.st.last_time);
    gp_appendf(s, "dur_min_rec = %f\n", scale * t.st.beat_time);
    gp_appendf(s, "rec_line = %d\n", t.st.rec_line);
    gp_appendf(s, "t_st = %ld\n", static_cast<long>(t.st.t_st));
    gp_appendf(s, "t_ed = %ld\n", static_cast<long>(t.st.t_ed));
    s += "if (!fit_lin_ok) undefine a b\n";
    if (fit_mode == 1) s += "if (!fit_log_ok) undefine c d\n";
    gp_appendf(s, "save var %s\n", gp_quote(t.files.fit).c_str());
    return s;
}

GraphLabels mk_henka_dem(const TrendDem &t)
{
    const DrillConditions &c = t.c;
    const RecordStats &st = t.st;
    if (c.kyuu >= 1 && (c.kyuu <= 9 || is_anzan(c.category))) write_renrec(c, t.name, st, t.dates);
    double c0 = 0.0, d0 = 0.0;
    const int fit_mode = usable_fit_mode(t.fit_mode, t.fp, st, &c0, &d0);
    const GraphLabels labels = {name_label(c, t.name), counts_label(c, st)};
    const int rows_below = counts_rows_below(labels.counts);
    const std::vector<GpLabel> fits = fit_labels(fit_mode, t.fp, rows_below);
    const GpLabel axis = {7, {{"日時"}}};

    std::string s = gp_script_head();
    gp_appendf(s, "set size 1.0,%.2f\n", 0.90 - LABEL_ROW * rows_below);
    s += st.kikan_flag == 1 ? "set format y \"%y/%m/%d %H:%M\"\n" : "set format y \"%y/%m/%d\"\n";
    s += gp_label_cmd(labels.name);
    s += fit_commands(t, fit_mode, c0, d0);
    for (const GpLabel &l : fits) s += gp_label_cmd(l);
    s += gp_label_cmd(labels.counts);
    s += "set ydata time\n";
    s += "set timefmt '%y/%m/%d %H:%M:%S'\n";
    const int samples = c.disp_days != 0 ? GP_WINDOW_SAMPLES : 0; /* none: gnuplot's 100 */
    if (samples) gp_appendf(s, "set sample %d\n", samples);
    gp_appendf(s, "set yrange ['%s':'%s']\n", t.dates.str_st.c_str(), t.dates.end_date.c_str());
    s += "set grid\n";
    s += "unset mouse\n";
    s += c.zenmon_time == 1 ? "set xlabel '所要時間[分]'\n" : "set xlabel '所要時間[秒]'\n";
    s += gp_axis_label_cmd("y", axis); /* beside the dates, where gnuplot leaves room for it */
    s += time_axis(t, fit_mode);

    /* the window's drawing and the text terminal's, from the same labels and elements */
    const std::vector<GpPlotItem> items = trend_items(c, fit_mode, t.fp, t.files);
    const std::string window = trend_plot(t, fit_mode, gp_plot_items(items), false);
    std::vector<GpText> texts = gp_name_texts(labels.name);
    texts.push_back(gp_label_gptext(labels.counts));
    for (const GpLabel &l : fits) texts.push_back(gp_label_gptext(l));
    const int key_cols = gp_key_cols(gp_titles(items));
    const std::string text_version =
        gp_text_layout(texts, gp_label_string(axis), gp_text_canvas(), key_cols, nullptr, samples) +
        trend_plot(t, fit_mode, gp_plot_items(items, GpForm::text), true);
    const std::string svg = graph_svg_name(c.kyuu, c.category, "henka");

    if (fit_mode != 0) {
        plat_remove_file(t.files.fit);
        s += "set xrange [] writeback\n";
        s += gp_svg_output(svg, window, samples);
        s += gp_shown(text_version, window);
        s += "set xrange restore\n";
        s += fit_results(t, fit_mode);
    } else {
        s += gp_svg_output(svg, window, samples);
        s += gp_shown(text_version, window);
        plat_remove_file("fit.log");
    }
    gp_appendf(s, "pause %d \"Enterキーを押してください\"\n", c.graph_wait);
    gp_write_script(t.script, s);
    return labels;
}
