/*
** The category sum graph: script and data files of its two gnuplot passes,
** and the horizontal range read back between them.
*/
#include "reports/sum_graph.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/gp_text.h"
#include "platform/platform.h"
#include "records/record.h"
#include "settings/conditions.h"

/* Calendar time `t` moved back to the local midnight of its day. */
static std::time_t local_midnight(std::time_t t)
{
    // The broken-down local time gives the hours, minutes and seconds since midnight, and taking
    // them off t leaves 00:00:00 of that day. At 14:30:05 that is 52205 seconds.
    std::tm tm = plat_local_time(t);
    return t - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
}

/* Minutes and the seconds beyond them, as the labels show a time. */
/* `v` inside the int range (0 for NaN): times come from files gnuplot saved,
** which a learner may also edit. */
static double int_range(double v)
{
    // NaN is the one value that does not equal itself, so this test catches it before the range
    // comparisons, which are false for NaN and would let it through.
    if (!(v == v)) return 0.0;
    // Converting a double outside int's range to int is undefined in C++, so split_minutes passes
    // its minutes through these limits before the cast.
    return v < -2147483648.0 ? -2147483648.0 : v > 2147483647.0 ? 2147483647.0 : v;
}

// Floors the minutes and turns the fraction left over back into seconds: 125.5 gives *min = 2 and
// *rest = 5.5. The rest is taken from the unclamped quotient, so it stays below 60 even when the
// minutes were limited.
static void split_minutes(double sec, int *min, double *rest)
{
    double x = sec / 60.0;
    double q = std::floor(x);
    *min = static_cast<int>(int_range(q));
    *rest = (x - q) * 60.0;
}

/* A data file of two lines "%.1f\t%s\n". Returns false when it cannot be
** written, after its report (report_unopenable). */
static bool write_pair(const std::string &path, double v1, const std::string &d1, double v2,
                       const std::string &d2)
{
    // Success needs both the open and the close, since buffered data may fail to reach the disk
    // only at the close. Either failure falls through to the one report below.
    TextFile f(path, "w");
    if (f.is_open()) {
        std::fprintf(f.fp(), "%.1f\t%s\n", v1, d1.c_str());
        std::fprintf(f.fp(), "%.1f\t%s\n", v2, d2.c_str());
        if (f.close()) return true;
    }
    report_unopenable(path, f.fault());
    return false;
}

/* Labels 2 to 5: counts, latest, best and target times with their sums. */
static void write_sum_labels(std::string &fp, int kyuu, const FitBlock *b[3], const double best[3],
                             const float trg[3], float days)
{
    // Grade 9 has no division, so the third block is neither counted nor printed there.
    const int n = kyuu == 9 ? 2 : 3;
    long long count = 0; /* counts come from saved files: no overflow */
    for (int i = 0; i < n; i++) count += b[i]->rec_line;
    if (n == 2)
        gp_appendf(fp, "set label 2 '総練習回数:%d+%d=%lld回/%.1lf日' at screen 0.05, 0.95\n",
                   b[0]->rec_line, b[1]->rec_line, count, static_cast<double>(days));
    else
        gp_appendf(fp, "set label 2 '総練習回数:%d+%d+%d=%lld回/%.1lf日' at screen 0.05, 0.95\n",
                   b[0]->rec_line, b[1]->rec_line, b[2]->rec_line, count,
                   static_cast<double>(days));

    // HEADS and TAILS are the two ends of one gnuplot string. The loop writes the times between
    // them, so the quote opened in HEADS[row] is closed by TAILS[row].
    static const char *const HEADS[3] = {
        "set label 3 '所要時間　　　　　今回: ", "set label 4 '所要時間　最短時間の和: ",
        "set label 5 '目標時間　　　　　　　: "};
    static const char *const TAILS[3] = {"' at screen 0.06, 0.92\n", "' at screen 0.06, 0.89\n",
                                         "' at screen 0.06, 0.86\n"};
    for (int row = 0; row < 3; row++) {
        gp_appendf(fp, "%s", HEADS[row]);
        double sum = 0.0;
        for (int i = 0; i < n; i++) {
            // Row 0 shows the latest times, row 1 the best times and row 2 the targets.
            double v = row == 0 ? b[i]->dur : row == 1 ? best[i] : trg[i];
            sum += v;
            int q;
            double r;
            split_minutes(v, &q, &r);
            gp_appendf(fp, "%s%02d''%04.1lf\"", i > 0 ? " + " : "", q, r);
        }
        // The target sum is added in float, as mk_sum_dem adds sum_trg, so the label agrees with
        // the line drawn from nowd_trg.txt.
        if (row == 2) sum = static_cast<double>(trg[0] + trg[1] + trg[2]);
        int q;
        double r;
        // The parts show tenths but the sum shows whole seconds: 125.5 + 130.0 = 255.5 seconds is
        // split into 4 minutes and 15.5 seconds before rounding.
        split_minutes(sum, &q, &r);
        gp_appendf(fp, " = %02d''%02.0lf\"", q, r);
        gp_appendf(fp, "%s", TAILS[row]);
    }
}

// Defines the curves as functions of record seconds that return a practice time in seconds. The g
// functions invert t = a*y + b, and the h functions invert t = c*log10(y) + d. With a = -1000 and
// b = 600000, the linear curve gives 600 seconds at t = 0.
static void write_functions(FILE *fp, int sum_type, const FitParams &fp_)
{
    std::fprintf(fp, "gm(x)=(x-bm)/am\n");
    std::fprintf(fp, "gk(x)=(x-bk)/ak\n");
    std::fprintf(fp, "gw(x)=(x-bw)/aw\n");
    std::fprintf(fp, "hm(x)=10.0**((x-dm)/cm)\n");
    std::fprintf(fp, "hk(x)=10.0**((x-dk)/ck)\n");
    std::fprintf(fp, "hw(x)=10.0**((x-dw)/cw)\n");
    std::fprintf(fp, "\n");
    std::fprintf(fp, "am = %lf\n", fp_.m.a);
    std::fprintf(fp, "bm = %lf\n", fp_.m.b);
    std::fprintf(fp, "ak = %lf\n", fp_.k.a);
    std::fprintf(fp, "bk = %lf\n", fp_.k.b);
    std::fprintf(fp, "aw = %lf\n", fp_.w.a);
    std::fprintf(fp, "bw = %lf\n", fp_.w.b);
    std::fprintf(fp, "\n");
    // The h functions are defined in either case, but plot_elements calls them only for sum_type
    // 2. gnuplot looks up their constants when they are called, so a linear script can do without
    // them.
    if (sum_type == 2) {
        std::fprintf(fp, "cm = %lf\n", fp_.m.c);
        std::fprintf(fp, "dm = %lf\n", fp_.m.d);
        std::fprintf(fp, "ck = %lf\n", fp_.k.c);
        std::fprintf(fp, "dk = %lf\n", fp_.k.d);
        std::fprintf(fp, "cw = %lf\n", fp_.w.c);
        std::fprintf(fp, "dw = %lf\n", fp_.w.d);
        std::fprintf(fp, "\n");
    }
}

/* The elements of the plot command, in order. `t_shift` puts record seconds
** where gnuplot reads the local date strings. */
static std::vector<std::string> plot_elements(int sum_type, int kyuu, bool measuring,
                                              const std::string &gx, const std::string &his)
{
    // The chosen letter must match the constants that write_functions wrote: h needs c and d, g
    // needs a and b. In parametric mode each curve is an x,y pair, here minutes and the shifted
    // date.
    const bool lg = sum_type == 2;
    std::vector<std::string> e;
    e.push_back(std::string(lg ? "hm" : "gm") + "(t)/60.0,t_shift+t lt 1 lw 1 t '見取り算'");
    e.push_back(gp_quote(gx + "mitori_trg.txt") +
                " u ($1/60.0):2 w l lt 1 lw 3 t '見取り算目標値'");
    e.push_back(std::string(lg ? "hk" : "gk") + "(t)/60.0,t_shift+t lt 2 lw 1 t '掛算'");
    e.push_back(gp_quote(gx + "kake_trg.txt") + " u ($1/60.0):2 w l lt 2 lw 2 t '掛算目標値'");
    if (kyuu != 9) {
        e.push_back(std::string(lg ? "hw" : "gw") + "(t)/60.0,t_shift+t lt 3 lw 1 t '割算'");
        e.push_back(gp_quote(gx + "wari_trg.txt") + " u ($1/60.0):2 w l lt 3 lw 1 t '割算目標値'");
    }
    e.push_back(gp_quote(gx + "nowd_all.txt") + " u ($1/60.0):2 w l lt 14 lw 4 t '最新練習の和'");
    e.push_back(gp_quote(gx + "nowd_trg.txt") + " u ($1/60.0):2 w l lt 15 lw 3 t '目標値の和'");
    e.push_back(gp_quote(gx + "nowd_min_sum.txt") +
                " u ($1/60.0):2 w l lt 0 lw 2 t '最短時間の和'");
    const char *f = lg ? "h" : "g";
    std::string sum = std::string("(") + f + "m(t)+" + f + "k(t)";
    if (kyuu != 9) sum += std::string("+") + f + "w(t)";
    e.push_back(sum + ")/60.0,t_shift+t lt 4 lw 4 t '近似曲線の和'");
    // `his` is empty when there is no history file yet. Naming a missing file in the plot command
    // would make gnuplot fail.
    if (!his.empty())
        e.push_back(gp_quote(his) +
                    " u ($1/60.0):2 w linesp lt 4 lw 1 pt 7 ps 1  t '最新練習の和の履歴'");
    // This line runs from x_lo to x_hi, which are known only after the measuring pass. mk_sum_dem
    // writes its file under the same condition.
    if (!measuring)
        e.push_back(gp_quote(gx + "nowd_hor.txt") + " u 1:2 w l lt 5 lw 2 t '最新練習日'");
    return e;
}

/* The final pass on the text terminal: title and labels above the frame,
** the horizontal range widened a little, so that no point lies on the frame. */
static std::string text_version(const std::string &labels, const std::string &plot, float x_lo,
                                float x_hi, int kyuu)
{
    std::vector<GpText> texts = {{"近似曲線の和による所要時間の推移", ""}};
    int label = 0;
    // Takes the labels apart line by line, so it depends on the order in which mk_sum_dem builds
    // them: the name and grade first, the counts second, then the three rows of times.
    for (size_t at = 0; at < labels.size(); label++) {
        const size_t nl = labels.find('\n', at);
        // Without a final newline nl is npos. The count is then huge and substr stops at the end
        // of the string.
        const std::string text = gp_label_text(labels.substr(at, nl - at));
        if (label == 0) {
            for (const GpText &t : gp_name_texts(text)) texts.push_back(t);
        } else if (label == 1) {
            texts.back().text += "  " + text; /* the counts beside the grade: a row for the key */
        } else {
            texts.push_back({text, ""});
        }
        at = nl == std::string::npos ? labels.size() : nl + 1;
    }
    std::vector<std::string> titles = {
        "見取り算",   "見取り算目標値", "掛算",         "掛算目標値",         "最新練習の和",
        "目標値の和", "最短時間の和",   "近似曲線の和", "最新練習の和の履歴", "最新練習日"};
    if (kyuu != 9) titles.insert(titles.end(), {"割算", "割算目標値"});
    const int key_cols = 0; /* the titles are padded: the key takes its columns */
    std::string s =
        gp_text_layout(texts, "日時", gp_text_canvas(), key_cols, nullptr, GP_WINDOW_SAMPLES);
    gp_appendf(s, "set xlabel %s\n", gp_quote(gp_text_cells("所要時間[分]", key_cols)).c_str());
    // The margin is 3% of the width on each side: a range of 5 to 15 minutes becomes 4.7 to 15.3.
    const double m = (static_cast<double>(x_hi) - x_lo) * 0.03;
    gp_appendf(s, "set xrange [ %f : %f ]\n", x_lo - m, x_hi + m);
    return s + gp_text_titles(plot, titles);
}

// Writes the whole script anew on each call. The caller runs the measuring script, puts the range
// from read_sum_range into `pass`, and calls again with pass_mode 0, which overwrites the script.
// After a return of 1 the script may be incomplete and must not be run.
int mk_sum_dem(int sum_type, const std::string &name, const DrillConditions &c, FitParams fp,
               long t_base, const SumPass &pass)
{
    const int kyuu = c.kyuu, disp_days = c.disp_days, pass_mode = pass.pass_mode;
    const float target_sec_m = c.target_sec_m, target_sec_k = c.target_sec_k,
                target_sec_w = c.target_sec_w;
    const std::string &script = pass.script, &range_file = pass.range_file;
    const float x_lo = pass.x_lo, x_hi = pass.x_hi;
    TextFile f(script, "w");
    if (!f.is_open()) {
        report_unopenable(script, f.fault());
        return 1;
    }
    FILE *out = f.fp();
    const bool measuring = pass_mode == 1;

    // These point into this function's own copy of the fits, in the order addition,
    // multiplication, division that best and trg share.
    const FitBlock *b[3] = {&fp.m, &fp.k, &fp.w};
    const int n = kyuu == 9 ? 2 : 3;
    long t_min = b[0]->t_st, t_max = b[0]->t_ed;
    double best[3] = {0.0, 0.0, 0.0};
    double sum_latest = 0.0, sum_best = 0.0;
    // Finds the span from the earliest start to the latest end over the grade's categories, and
    // the sums of their latest and best times.
    for (int i = 0; i < n; i++) {
        if (b[i]->t_st < t_min) t_min = b[i]->t_st;
        if (b[i]->t_ed > t_max) t_max = b[i]->t_ed;
        // The latest time counts as the best when it beats the recorded minimum: 300 against 310
        // gives 300.
        best[i] = b[i]->dur < b[i]->dur_min_rec ? b[i]->dur : b[i]->dur_min_rec;
        sum_latest += b[i]->dur;
        sum_best += best[i];
    }
    const float trg[3] = {target_sec_m, target_sec_k, target_sec_w};
    const float sum_trg = target_sec_m + target_sec_k + target_sec_w;
    // The factor is 1/86400, seconds to days: a span of 864000 seconds gives 10.0 days.
    const float days = static_cast<float>(static_cast<double>(t_max - t_min) *
                                          static_cast<double>(1.1574074e-05f));

    std::fprintf(out, "set encoding " PLAT_GP_ENCODING "\n");
    std::fprintf(out, "set size 1.0,0.96\n");
    std::fprintf(out, "set grid\n");
    std::fprintf(out, "set ydata time\n");
    std::fprintf(out, "set format y '%%y/%%m/%%d' # 表示フォーマット\n");
    std::fprintf(out, "set timefmt '%%y/%%m/%%d,%%H:%%M' # 読み取りフォーマット\n");
    // The labels are collected in a string because the final pass needs them twice, in the script
    // here and in text_version.
    std::string labels;
    // noenhanced keeps characters such as _ and ^ in a learner's name from being read as markup.
    // The name is a quoted string of its own, joined by gnuplot's dot operator.
    gp_appendf(labels,
               "set label 1 'お名前:' . %s . ', %d級相当' at screen 0.05, 0.98 noenhanced\n",
               gp_quote(name).c_str(), kyuu);
    write_sum_labels(labels, kyuu, b, best, trg, days);
    std::fprintf(out, "%s", labels.c_str());
    std::fprintf(out, "\n");
    std::fprintf(out, "unset mouse\n");
    std::fprintf(out, "set sample %d\n", GP_WINDOW_SAMPLES);
    std::fprintf(out, "set xlabel '所要時間[分]'\n");
    std::fprintf(out, "set label 7 '日時' at screen 0.04, 0.5 rotate\n");
    std::fprintf(out, "\n");
    write_functions(out, sum_type, fp);

    /* gnuplot reads a local date string as if it were UTC and counts from
    ** 1970: record second 0 lies at t_base plus the local offset there. */
    std::fprintf(out, "t_shift = %ld # 記録秒0の時刻(gnuplot)\n",
                 t_base + gp_utc_offset(static_cast<std::time_t>(t_max + t_base)));
    std::fprintf(out, "\n");

    const std::string d_min = date_string(t_min + t_base);
    // t_lo and t_hi bound gnuplot's parameter t in record seconds, so t_base is taken off again.
    // Both lie on local midnights, and the curves therefore start at the beginning of the first
    // practice day.
    const long t_lo = static_cast<long>(local_midnight(t_min + t_base)) - t_base;
    const std::string d_max = date_string(t_max + t_base);
    const long e = t_max + disp_days * 86400L;
    const std::string d_end = date_string(e + t_base);
    const long t_hi = static_cast<long>(local_midnight(e + t_base)) - t_base;
    std::fprintf(out, "set yrange [ '%s' : '%s' ]\n", d_min.c_str(), d_end.c_str());

    const std::string gx = "gxdat" PLAT_SEP + name + "_" + std::to_string(kyuu) + "_";
    struct DataFile {
        const char *suffix;
        double value;
    } files[] = {
        {"nowd_trg.txt", sum_trg},      {"nowd_all.txt", sum_latest},
        {"nowd_min_sum.txt", sum_best}, {"mitori_trg.txt", target_sec_m},
        {"kake_trg.txt", target_sec_k}, {"wari_trg.txt", target_sec_w},
    };
    // The same value at both dates makes each file a vertical line over the whole date axis. The
    // values are in seconds, which the plot command divides by 60.
    for (const DataFile &df : files) {
        if (!write_pair(gx + df.suffix, df.value, d_min, df.value, d_end)) return 1;
    }
    // A horizontal line at the latest practice. Its x values are already minutes, so its plot
    // element uses column 1 undivided.
    if (!measuring && !write_pair(gx + "nowd_hor.txt", x_lo, d_max, x_hi, d_max)) return 1;

    std::fprintf(out, "set parametric\n");
    std::fprintf(out, "\n");
    std::fprintf(out, "set title \"近似曲線の和による所要時間の推移\"\n");
    // The text terminal needs no window. writeback makes gnuplot store the range that autoscaling
    // finds, so it has to be set before the plot.
    if (measuring) {
        std::fprintf(out, "set term dumb\n");
        std::fprintf(out, "set xrange [] writeback\n");
    } else {
        std::fprintf(out, "set xrange [ %f : %f ]\n", x_lo, x_hi);
    }

    // The file to which mk_htm_summary adds the sheet's sum. report_phase.cpp calls that first, so
    // a new sum is already in this graph.
    const std::string his = name + "_" + std::to_string(kyuu) + "_nowd_all_his.txt";
    const std::vector<std::string> elements = plot_elements(
        sum_type, kyuu, measuring, gx, plat_file_exists(his) ? "." PLAT_SEP + his : "");
    std::string plot;
    // In parametric mode the first range of the plot command applies to t, not to x.
    gp_appendf(plot, "p [%ld:%ld] \\\n", t_lo, t_hi);
    for (size_t i = 0; i < elements.size(); i++)
        plot += elements[i] + (i + 1 < elements.size() ? ", \\\n" : "\n");
    if (measuring) {
        std::fprintf(out, "%s", plot.c_str());
    } else {
        std::fprintf(
            out, "%s",
            gp_svg_output(graph_svg_name(kyuu, 0, "sum"), plot, GP_WINDOW_SAMPLES).c_str());
        std::fprintf(out, "%s",
                     gp_shown(text_version(labels, plot, x_lo, x_hi, kyuu), plot).c_str());
    }
    // Must follow the plot: restoring brings back the range that writeback stored, and the saved
    // settings then hold it as numbers for read_sum_range.
    if (measuring) {
        std::fprintf(out, "set xrange res\n");
        std::fprintf(out, "save set %s\n", gp_quote(range_file).c_str());
    }
    std::fprintf(out, "\n");
    // Only the final script waits for Enter; the measuring pass runs through by itself.
    if (!measuring) std::fprintf(out, "pause -1 'Enterキーを押してください'\n");
    std::fprintf(out, "\n");
    // A failed close can mean a cut-off script, so it counts as a failure like a failed open.
    if (!f.close()) {
        report_unopenable(script, f.fault());
        return 1;
    }
    return 0;
}

int read_sum_range(const std::string &range_file, float *x_lo, float *x_hi)
{
    *x_lo = 0.0f;
    *x_hi = 0.0f;
    TextFile f(range_file, "r");
    if (!f.is_open()) return -1;
    std::string line;
    while (f.read_line(line)) {
        // Twelve characters are compared, up to the bracket, so x2range and other settings do not
        // match. A line "set xrange [ 3.0 : 12.0 ]" gives 3 and 12; with * for the limits nothing
        // is converted and the values stay as they were. If several lines match, the last one
        // converted wins.
        if (line.compare(0, 12, "set xrange [") == 0)
            std::sscanf(line.c_str(), "set xrange [ %f : %f ]", x_lo, x_hi);
    }
    return 0;
}
