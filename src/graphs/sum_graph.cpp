/*
** The category sum graph: script and data files of its two gnuplot passes,
** and the horizontal range read back between them.
*/
#include "graphs/sum_graph.h"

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
    std::tm tm = plat_local_time(t);
    return t - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
}

/* Minutes and the seconds beyond them, as the labels show a time. */
/* `v` inside the int range (0 for NaN): times come from files gnuplot saved,
** which a learner may also edit. */
static double int_range(double v)
{
    if (!(v == v)) return 0.0;
    return v < -2147483648.0 ? -2147483648.0 : v > 2147483647.0 ? 2147483647.0 : v;
}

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
    TextFile f(path, "w");
    if (f.is_open()) {
        std::fprintf(f.fp(), "%.1f\t%s\n", v1, d1.c_str());
        std::fprintf(f.fp(), "%.1f\t%s\n", v2, d2.c_str());
        if (f.close()) return true;
    }
    report_unopenable(path, f.fault());
    return false;
}

/* The categories of a grade in the order the graph draws them: the letter
** of their fit parameters, the key's word, line type, target file and the
** width of its line. Grade 9 has the first two. */
static const struct {
    char letter;
    const char *word;
    int lt;
    const char *target_file;
    int target_lw;
} SUM_CATEGORIES[3] = {
    {'m', "見取り算", 1, "mitori_trg.txt", 3},
    {'k', "掛算", 2, "kake_trg.txt", 2},
    {'w', "割算", 3, "wari_trg.txt", 1},
};

/* What the labels and data files show of the categories' fits. */
struct SumTotals {
    int n = 0; /* categories of the grade */
    long t_min = 0, t_max = 0;
    double best[3] = {0.0, 0.0, 0.0};
    double sum_latest = 0.0, sum_best = 0.0;
    float days = 0.0f;
};

static SumTotals sum_totals(int kyuu, const FitBlock *const b[3])
{
    SumTotals t;
    t.n = kyuu == 9 ? 2 : 3;
    t.t_min = b[0]->t_st, t.t_max = b[0]->t_ed;
    for (int i = 0; i < t.n; i++) {
        if (b[i]->t_st < t.t_min) t.t_min = b[i]->t_st;
        if (b[i]->t_ed > t.t_max) t.t_max = b[i]->t_ed;
        t.best[i] = b[i]->dur < b[i]->dur_min_rec ? b[i]->dur : b[i]->dur_min_rec;
        t.sum_latest += b[i]->dur;
        t.sum_best += t.best[i];
    }
    t.days = static_cast<float>(static_cast<double>(t.t_max - t.t_min) *
                                static_cast<double>(1.1574074e-05f));
    return t;
}

/* Labels 1 to 5: the name and grade, the counts, latest, best and target
** times with their sums. */
static std::vector<GpLabel> sum_labels(const std::string &name, int kyuu,
                                       const FitBlock *const b[3], const SumTotals &t,
                                       const float trg[3])
{
    std::vector<GpLabel> labels;
    std::string grade;
    gp_appendf(grade, ", %d級相当", kyuu);
    labels.push_back(
        {1, {{"お名前:"}, {name, true}, {grade}}, "", " at screen 0.05, 0.98 noenhanced"});

    long long count = 0; /* counts come from saved files: no overflow */
    std::string counts = "総練習回数:";
    for (int i = 0; i < t.n; i++) {
        count += b[i]->rec_line;
        gp_appendf(counts, "%s%d", i > 0 ? "+" : "", b[i]->rec_line);
    }
    gp_appendf(counts, "=%lld回/%.1lf日", count, static_cast<double>(t.days));
    labels.push_back({2, {{counts}}, "", " at screen 0.05, 0.95"});

    static const char *const HEADS[3] = {
        "所要時間　　　　　今回: ", "所要時間　最短時間の和: ", "目標時間　　　　　　　: "};
    static const char *const PLACES[3] = {" at screen 0.06, 0.92", " at screen 0.06, 0.89",
                                          " at screen 0.06, 0.86"};
    for (int row = 0; row < 3; row++) {
        std::string text = HEADS[row];
        double sum = 0.0;
        for (int i = 0; i < t.n; i++) {
            double v = row == 0 ? b[i]->dur : row == 1 ? t.best[i] : trg[i];
            sum += v;
            int q;
            double r;
            split_minutes(v, &q, &r);
            gp_appendf(text, "%s%02d'%04.1lf\"", i > 0 ? " + " : "", q, r);
        }
        if (row == 2) sum = static_cast<double>(trg[0] + trg[1] + trg[2]);
        int q;
        double r;
        split_minutes(sum, &q, &r);
        gp_appendf(text, " = %02d'%02.0lf\"", q, r);
        labels.push_back({3 + row, {{text}}, "", PLACES[row]});
    }
    return labels;
}

/* The time curves of the categories: straight lines g<x>, logarithmic h<x>. */
static std::string sum_functions(int sum_type, const FitBlock *const b[3])
{
    std::string s;
    for (const auto &k : SUM_CATEGORIES)
        gp_appendf(s, "g%c(x)=(x-b%c)/a%c\n", k.letter, k.letter, k.letter);
    for (const auto &k : SUM_CATEGORIES)
        gp_appendf(s, "h%c(x)=10.0**((x-d%c)/c%c)\n", k.letter, k.letter, k.letter);
    s += "\n";
    for (int i = 0; i < 3; i++)
        gp_appendf(s, "a%c = %lf\nb%c = %lf\n", SUM_CATEGORIES[i].letter, b[i]->a,
                   SUM_CATEGORIES[i].letter, b[i]->b);
    s += "\n";
    if (sum_type == 2) {
        for (int i = 0; i < 3; i++)
            gp_appendf(s, "c%c = %lf\nd%c = %lf\n", SUM_CATEGORIES[i].letter, b[i]->c,
                       SUM_CATEGORIES[i].letter, b[i]->d);
        s += "\n";
    }
    return s;
}

/* The elements of the plot command, in order, one to a line. `t_shift`
** puts record seconds where gnuplot reads the local date strings. */
static std::vector<GpPlotItem> sum_items(int sum_type, int n, bool measuring, const std::string &gx,
                                         const std::string &his)
{
    const char *f = sum_type == 2 ? "h" : "g";
    const std::string minutes = " u ($1/60.0):2 w l lt ";
    std::vector<GpPlotItem> items;
    std::string sum = "(";
    for (int i = 0; i < n; i++) {
        const auto &k = SUM_CATEGORIES[i];
        const std::string curve = f + std::string(1, k.letter) + "(t)";
        sum += (i > 0 ? "+" : "") + curve;
        items.push_back(
            {"", curve + "/60.0,t_shift+t", " lt " + std::to_string(k.lt) + " lw 1 ", k.word, ""});
        items.push_back(
            {gx + k.target_file, "",
             minutes + std::to_string(k.lt) + " lw " + std::to_string(k.target_lw) + " ",
             k.word + std::string("目標値"), ""});
    }
    items.push_back({gx + "nowd_all.txt", "", minutes + "14 lw 4 ", "最新練習の和", ""});
    items.push_back({gx + "nowd_trg.txt", "", minutes + "15 lw 3 ", "目標値の和", ""});
    items.push_back({gx + "nowd_min_sum.txt", "", minutes + "0 lw 2 ", "最短時間の和", ""});
    items.push_back({"", sum + ")/60.0,t_shift+t", " lt 4 lw 4 ", "近似曲線の和", ""});
    if (!his.empty())
        items.push_back(
            {his, "", " u ($1/60.0):2 w linesp lt 4 lw 1 pt 7 ps 1  ", "最新練習の和の履歴", ""});
    if (!measuring)
        items.push_back({gx + "nowd_hor.txt", "", " u 1:2 w l lt 5 lw 2 ", "最新練習日", ""});
    for (size_t i = 0; i < items.size(); i++)
        items[i].after = i + 1 < items.size() ? ", \\\n" : "\n";
    return items;
}

static const char *const SUM_TITLE = "近似曲線の和による所要時間の推移";

/* The final pass on the text terminal: title and labels above the frame (the
** counts beside the grade, a row for the key), the horizontal range widened
** a little, so that no point lies on the frame. */
static std::string text_version(const std::vector<GpLabel> &labels, const std::string &range,
                                const std::vector<GpPlotItem> &items, float x_lo, float x_hi)
{
    std::vector<GpText> texts = {{SUM_TITLE, ""}};
    for (const GpText &t : gp_name_texts(labels[0])) texts.push_back(t);
    texts.back().text += "  " + gp_label_string(labels[1]);
    for (size_t i = 2; i < labels.size(); i++) texts.push_back(gp_label_gptext(labels[i]));
    const int key_cols = 0; /* the titles are padded: the key takes its columns */
    std::string s =
        gp_text_layout(texts, "日時", gp_text_canvas(), key_cols, nullptr, GP_WINDOW_SAMPLES);
    gp_appendf(s, "set xlabel %s\n", gp_quote(gp_text_cells("所要時間[分]", key_cols)).c_str());
    const double m = (static_cast<double>(x_hi) - x_lo) * 0.03;
    gp_appendf(s, "set xrange [ %f : %f ]\n", x_lo - m, x_hi + m);
    return s + range + gp_plot_items(items, GpForm::text_cells);
}

/* The data files of the reference lines, from the first practice to the end
** of the date axis, and in the final pass the latest practice's across the
** range. Returns false after the report of one that cannot be written. */
static bool write_sum_data(const std::string &gx, const SumTotals &t, const float trg[3],
                           const std::string &d_min, const std::string &d_end, long t_base,
                           const SumPass &pass)
{
    const struct {
        const char *suffix;
        double value;
    } files[] = {
        {"nowd_trg.txt", trg[0] + trg[1] + trg[2]},
        {"nowd_all.txt", t.sum_latest},
        {"nowd_min_sum.txt", t.sum_best},
        {"mitori_trg.txt", trg[0]},
        {"kake_trg.txt", trg[1]},
        {"wari_trg.txt", trg[2]},
    };
    for (const auto &df : files)
        if (!write_pair(gx + df.suffix, df.value, d_min, df.value, d_end)) return false;
    const std::string d_max = date_string(t.t_max + t_base);
    return pass.pass_mode == 1 ||
           write_pair(gx + "nowd_hor.txt", pass.x_lo, d_max, pass.x_hi, d_max);
}

/* The script's settings, labels and functions up to the date axis. gnuplot
** reads a local date string as if it were UTC and counts from 1970: record
** second 0 lies at `t_shift`, the time base plus the local offset there. */
static std::string sum_head(int sum_type, const std::vector<GpLabel> &labels,
                            const FitBlock *const b[3], long t_shift)
{
    std::string s = "set encoding " PLAT_GP_ENCODING "\n";
    s += "set size 1.0,0.96\n";
    s += "set grid\n";
    s += "set ydata time\n";
    s += "set format y '%y/%m/%d' # 表示フォーマット\n";
    s += "set timefmt '%y/%m/%d,%H:%M' # 読み取りフォーマット\n";
    for (const GpLabel &l : labels) s += gp_label_cmd(l);
    s += "\n";
    s += "unset mouse\n";
    gp_appendf(s, "set sample %d\n", GP_WINDOW_SAMPLES);
    s += "set xlabel '所要時間[分]'\n";
    s += "set label 7 '日時' at screen 0.04, 0.5 rotate\n";
    s += "\n";
    s += sum_functions(sum_type, b);
    gp_appendf(s, "t_shift = %ld # 記録秒0の時刻(gnuplot)\n", t_shift);
    s += "\n";
    return s;
}

int mk_sum_dem(int sum_type, const std::string &name, const DrillConditions &c, FitParams fp,
               long t_base, const SumPass &pass)
{
    const int kyuu = c.kyuu;
    TextFile f(pass.script, "w");
    if (!f.is_open()) {
        report_unopenable(pass.script, f.fault());
        return 1;
    }
    const bool measuring = pass.pass_mode == 1;
    const FitBlock *const b[3] = {&fp.m, &fp.k, &fp.w};
    const SumTotals t = sum_totals(kyuu, b);
    const float trg[3] = {c.target_sec_m, c.target_sec_k, c.target_sec_w};
    const std::vector<GpLabel> labels = sum_labels(name, kyuu, b, t, trg);

    const long t_shift = t_base + gp_utc_offset(static_cast<std::time_t>(t.t_max + t_base));
    std::string s = sum_head(sum_type, labels, b, t_shift);
    const std::string d_min = date_string(t.t_min + t_base);
    const long t_lo = static_cast<long>(local_midnight(t.t_min + t_base)) - t_base;
    const long e = t.t_max + c.disp_days * 86400L;
    const std::string d_end = date_string(e + t_base);
    const long t_hi = static_cast<long>(local_midnight(e + t_base)) - t_base;
    gp_appendf(s, "set yrange [ '%s' : '%s' ]\n", d_min.c_str(), d_end.c_str());
    const std::string gx = "gxdat" PLAT_SEP + name + "_" + std::to_string(kyuu) + "_";
    if (!write_sum_data(gx, t, trg, d_min, d_end, t_base, pass)) return 1;

    s += "set parametric\n";
    s += "\n";
    gp_appendf(s, "set title \"%s\"\n", SUM_TITLE);
    if (measuring) {
        s += "set term dumb\n";
        s += "set xrange [] writeback\n";
    } else {
        gp_appendf(s, "set xrange [ %f : %f ]\n", pass.x_lo, pass.x_hi);
    }

    const std::string his = name + "_" + std::to_string(kyuu) + "_nowd_all_his.txt";
    const std::vector<GpPlotItem> items =
        sum_items(sum_type, t.n, measuring, gx, plat_file_exists(his) ? "." PLAT_SEP + his : "");
    std::string range;
    gp_appendf(range, "p [%ld:%ld] \\\n", t_lo, t_hi);
    const std::string plot = range + gp_plot_items(items);
    if (measuring) {
        s += plot;
        s += "set xrange res\n";
        gp_appendf(s, "save set %s\n", gp_quote(pass.range_file).c_str());
    } else {
        s += gp_svg_output(graph_svg_name(kyuu, 0, "sum"), plot, GP_WINDOW_SAMPLES);
        s += gp_shown(text_version(labels, range, items, pass.x_lo, pass.x_hi), plot);
    }
    s += "\n";
    if (!measuring) s += "pause -1 'Enterキーを押してください'\n";
    s += "\n";
    f.write(s);
    if (!f.close()) {
        report_unopenable(pass.script, f.fault());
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
        if (line.compare(0, 12, "set xrange [") == 0)
            std::sscanf(line.c_str(), "set xrange [ %f : %f ]", x_lo, x_hi);
    }
    return 0;
}
