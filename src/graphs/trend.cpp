/*
** The trend graph: pre-fit and trend script.
*/
#include "graphs/trend.h"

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

static std::string label1(const DrillConditions &c, const std::string &name)
{
    std::string l;
    const std::string qname = gp_quote(name);
    if (c.kyuu >= 1 && (c.kyuu <= 9 || is_anzan(c.category))) {
        const char *word = category_word(c.category);
        gp_appendf(l,
                   "set label 1 'お名前:' . %s . ', %d級相当%s, 最大値:%d, %d 問題数:%d, 項数:%d,",
                   qname.c_str(), c.kyuu, word, c.max_num1, c.max_num2, c.mondai_num, c.kou_num);
    } else {
        gp_appendf(l, "set label 1 'お名前:' . %s . ', 最大値:%d, %d 問題数:%d, 項数:%d,",
                   qname.c_str(), c.max_num1, c.max_num2, c.mondai_num, c.kou_num);
    }
    gp_appendf(l, " 演算:「' . %s . '」", gp_quote(c.enzan_str).c_str());
    return l + "' at screen 0.05, 0.98";
}

static std::string label2(const DrillConditions &c, const RecordStats &st)
{
    const float scale = time_scale(c);
    int now_m, best_m;
    double now_s, best_s;
    min_sec(scale * st.last_time, &now_m, &now_s);
    min_sec(scale * st.beat_time, &best_m, &best_s);
    std::string l;
    if (st.rec_line <= 1) {
        gp_appendf(l,
                   "set label 2 '所要時間 今回: %d''%02.0f\", 総練習回数:%d回です。' at screen "
                   "0.05, 0.95\n",
                   now_m, now_s, st.rec_line);
        return l;
    }
    const double span = static_cast<double>(st.t_ed) - st.t_st;
    const double days = span / 86400.0;
    std::string frequency; /* as on the summary page: none over 0.1 day or less */
    if (days > 0.1) gp_appendf(frequency, "%0.1f回/日, ", st.rec_line / days);
    std::string text;
    gp_appendf(text,
               "所要時間 今回: %d''%02.0f\", 以前最速値: %d''%02.0f\", 総練習回数:%d回, %0.1f日, "
               "%s最大連続正解数:%d回, 現在連続正解数:%d回 です。' at screen 0.05, 0.95\n",
               now_m, now_s, best_m, best_s, st.rec_line, days, frequency.c_str(),
               st.cont_right_max, st.cont_right_there);
    if (st.last_time < st.beat_time)
        gp_appendf(l, "set label 2 '(^_^) 最速値を更新しました (^_^)  %s", text.c_str());
    else
        gp_appendf(l, "set label 2 '%s", text.c_str());
    return l;
}

/* Title and style of the practices in the plot command. */
static const char *const HISTORY = "t '所要時間履歴' w linesp lt 3 pt 7 ps 1, ";

/* The reference lines that end each plot command. */
static std::string reference_lines(const DrillConditions &c, const GraphFiles &files)
{
    const char *x = c.zenmon_time == 1 ? "($1/60.0)" : "1";
    std::string s;
    gp_appendf(s, "%s u %s:2 w l lt 1 lw 2 t '最新記録'", gp_quote(files.nowd).c_str(), x);
    if (c.target_time != 0.0f)
        gp_appendf(s, ", %s u %s:2 w l lt 2 lw 2 t '目標時間'", gp_quote(files.trgd).c_str(), x);
    return s + "\n";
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

void mk_henka_dem(const DrillConditions &c, const std::string &name, FitParams fp, int fit_mode,
                  const RecordStats &st, const GraphDates &dates, const GraphFiles &files,
                  const std::string &script, std::string *label1_cmd, std::string *label2_cmd)
{
    if (c.kyuu >= 1 && (c.kyuu <= 9 || is_anzan(c.category))) write_renrec(c, name, st, dates);
    double c0 = 0.0, d0 = 0.0;
    fit_mode = usable_fit_mode(fit_mode, fp, st, &c0, &d0);
    const bool whole = c.zenmon_time == 1;
    const int tcol = whole ? 11 : 10;
    const std::string rec = gp_quote(files.rec_copy);
    /* the fitted lines are in record seconds, the date axis in gnuplot's time */
    const long rec0 = gp_time_of_rec0(static_cast<std::time_t>(st.t_ed) + T_BASE);

    *label1_cmd = label1(c, name);
    std::string s = gp_script_head();
    s += "set size 1.0,0.90\n";
    s += st.kikan_flag == 1 ? "set format y \"%y/%m/%d %H:%M\"\n" : "set format y \"%y/%m/%d\"\n";
    s += *label1_cmd + "\n";

    double x_min = 0.0; /* the straight line alone leaves the axis at 0 */
    if (fit_mode != 0) {
        gp_appendf(s, "f(x)=a*x+b+%ld.0\n", rec0);
        s += "g(x)=(x-b)/a\n";
        gp_appendf(s, "a=%lf\n", fp.cd_a);
        gp_appendf(s, "b=%lf\n", fp.cd_b);
        s += GP_FIT_SETTINGS;
        gp_appendf(s, "fit g(x) %s using 1:%d via a,b\n", rec.c_str(), tcol);
        s += "fit_lin_ok=FIT_CONVERGED\n";
    }
    if (fit_mode == 1) {
        x_min = time_axis_min(c, fp, st);
        gp_appendf(s, "c=%lf\n", c0);
        gp_appendf(s, "d=%lf\n", d0);
        if (c.disp_days != 0) gp_appendf(s, "k(x)=c*log10(x)+d+%ld.0\n", rec0);
        s += "h(x)=10.0**((x-d)/c)\n";
        s += GP_FIT_SETTINGS;
        /* fitted from the first practice on: dates near 1e9 leave the
        ** logarithm's fit badly conditioned; d is moved back afterwards */
        const long x0 = st.t_st;
        gp_appendf(s, "d=d-%ld.0\n", x0);
        gp_appendf(s, "fit h(x) %s using ($1-%ld.0):%d via c,d\n", rec.c_str(), x0, tcol);
        gp_appendf(s, "d=d+%ld.0\n", x0);
        s += "fit_log_ok=FIT_CONVERGED\n";
    }
    if (fit_mode != 0 && fp.not_faster == 0) {
        s += "set label 3 sprintf('直線フィッティングでは %.2f [秒/週] 速くなっています。',"
             "-1.0/a*3600*24*7) at screen 0.08, 0.92\n";
        if (fit_mode == 1)
            s += "set label 4 sprintf('所要時間10%%減期は%.2f[日]です。', "
                 "log10(0.90)*c/3600.0/24) at screen 0.08, 0.89\n";
    } else if (fit_mode != 0) {
        s += "set label 3 '直線フィッティングでは速くなっていません。' at screen 0.08, 0.92\n";
        if (fit_mode == 1)
            s += "set label 4 '所要時間10%減期はありません。' at screen 0.08, 0.89\n";
    }
    *label2_cmd = label2(c, st);
    s += *label2_cmd;

    s += "set ydata time\n";
    s += "set timefmt '%y/%m/%d %H:%M:%S'\n";
    const int samples = c.disp_days != 0 ? GP_WINDOW_SAMPLES : 0; /* none: gnuplot's 100 */
    if (samples) gp_appendf(s, "set sample %d\n", samples);
    gp_appendf(s, "set yrange ['%s':'%s']\n", dates.str_st.c_str(), dates.end_date.c_str());
    s += "set grid\n";
    s += "unset mouse\n";
    s += whole ? "set xlabel '所要時間[分]'\n" : "set xlabel '所要時間[秒]'\n";
    s += "set label 7 '日時' at screen 0.04, 0.5 rotate\n";

    /* the plot's elements after its range, and the titles of its key */
    std::string elements;
    std::vector<std::string> titles = {"所要時間履歴", "最新記録"};
    if (whole)
        gp_appendf(elements, "%s using ($11/60.0):2 %s", rec.c_str(), HISTORY);
    else
        gp_appendf(elements, "%s using 10:2 %s", rec.c_str(), HISTORY);
    if (fit_mode != 0 && fp.not_faster != 1) {
        elements += whole ? "f(x*60.0) lw 3 t '直線フィッティング', "
                          : "f(x) lw 3 t '直線フィッティング', ";
        titles.push_back("直線フィッティング");
        if (c.disp_days != 0 && fit_mode == 1) {
            elements += whole ? "k(x*60.0) t '対数フィッティング' lt 4, "
                              : "k(x) t '対数フィッティング' lt 4, ";
            titles.push_back("対数フィッティング");
        }
    }
    elements += reference_lines(c, files);
    if (c.target_time != 0.0f) titles.push_back("目標時間");

    /* the window's plot; on the text terminal the time axis begins a little
    ** before the fastest practice, so that no point lies on the frame */
    std::string window = "plot " + elements, text = "set offsets graph 0.04, graph 0.02, 0, 0\n";
    if (fit_mode != 0 && whole) {
        window.clear();
        gp_appendf(window, "plot [%.3lf:*] %s", x_min / 60.0, elements.c_str());
        const double hi = std::fmax(time_scale(c) * st.worst_time, c.target_time);
        const double lo =
            std::fmax(0.0, std::fmin(x_min, time_scale(c) * st.best_time - 0.04 * (hi - x_min)));
        gp_appendf(text, "plot [%.3lf:*] %s", lo / 60.0, elements.c_str());
    } else {
        text += "plot " + elements;
    }
    const std::string axis = "日時";
    std::vector<GpText> texts = gp_name_texts(gp_label_text(*label1_cmd));
    texts.push_back({gp_label_text(*label2_cmd), ""});
    if (fit_mode != 0 && fp.not_faster == 0) {
        texts.push_back(
            {"直線フィッティングでは %.2f [秒/週] 速くなっています。", "-1.0/a*3600*24*7"});
        if (fit_mode == 1)
            texts.push_back({"所要時間10%%減期は%.2f[日]です。", "log10(0.90)*c/3600.0/24"});
    } else if (fit_mode != 0) {
        texts.push_back({"直線フィッティングでは速くなっていません。", ""});
        if (fit_mode == 1) texts.push_back({"所要時間10%減期はありません。", ""});
    }
    const std::string text_version =
        gp_text_layout(texts, axis, gp_text_canvas(), gp_key_cols(titles), nullptr, samples) + text;
    const std::string svg = graph_svg_name(c.kyuu, c.category, "henka");

    if (fit_mode != 0) {
        plat_remove_file(files.fit);
        s += "set xrange [] writeback\n";
        s += gp_svg_output(svg, window, samples);
        s += gp_shown(text_version, window);
        s += "set xrange restore\n";
        const float scale = time_scale(c);
        gp_appendf(s, "dur = %f\n", scale * st.last_time);
        gp_appendf(s, "dur_min_rec = %f\n", scale * st.beat_time);
        gp_appendf(s, "rec_line = %d\n", st.rec_line);
        gp_appendf(s, "t_st = %ld\n", static_cast<long>(st.t_st));
        gp_appendf(s, "t_ed = %ld\n", static_cast<long>(st.t_ed));
        /* a fit that stopped short is not kept as a result */
        s += "if (!fit_lin_ok) undefine a b\n";
        if (fit_mode == 1) s += "if (!fit_log_ok) undefine c d\n";
        gp_appendf(s, "save var %s\n", gp_quote(files.fit).c_str());
    } else {
        s += gp_svg_output(svg, window, samples);
        s += gp_shown(text_version, window);
        plat_remove_file("fit.log");
    }
    gp_appendf(s, "pause %d \"Enterキーを押してください\"\n", c.graph_wait);
    gp_write_script(script, s);
}
