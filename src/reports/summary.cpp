/*
** Practice summary of a grade and the probability of passing its examination.
*/
#include "reports/summary.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/record.h"
#include "records/status_files.h"
#include "reports/html.h"
#include "settings/conditions.h"
#include "settings/values.h"

static const char CATEGORIES[3] = {'m', 'k', 'w'};
static constexpr int RENREC_LINES = 10;

static void read_renrec_long(const std::string &line, std::int32_t *field)
{
    int v;
    if (read_int_value(line, &v)) *field = v;
}

static void read_renrec_int(const std::string &line, int *field)
{
    int v;
    if (read_int_value(line, &v)) *field = v;
}

static void read_renrec_float(const std::string &line, float *field)
{
    float v;
    if (read_float_value(line, &v)) *field = v;
}

/* Reads the renrec file of one category into *cs; a missing file leaves it
** absent. A file not of exactly ten lines ends the run. The target stays the
** caller's: the renrec file holds the target of the category's latest drill,
** which a target change since then has made old. */
static void read_renrec(const std::string &path, CategoryStatus *cs)
{
    TextFile f(path, "r");
    if (!f.is_open()) return;
    cs->present = true;
    std::vector<std::string> lines;
    std::string line;
    while (f.read_line(line)) {
        lines.push_back(line);
        if (lines.size() > RENREC_LINES) {
            std::printf("mk_htm_summary()で\"%s\"の行数がおかしいです。\n", path.c_str());
            std::printf("プログラムを終了します。\n");
            pause_and_exit();
        }
    }
    if (lines.size() < RENREC_LINES) {
        std::printf("mk_htm_summary()で\"%s\"の行数がおかしいです2。\n", path.c_str());
        std::printf("プログラムを終了します。\n\n");
        pause_and_exit();
    }
    read_renrec_long(lines[0], &cs->t1);
    read_renrec_long(lines[1], &cs->t3);
    /* lines 3 and 4 (the date strings) are not used here */
    read_renrec_int(lines[4], &cs->rec_line);
    read_renrec_float(lines[5], &cs->dur);
    read_renrec_float(lines[6], &cs->dur_min);
    /* line 8, the target of the latest drill, is not used here */
    read_renrec_int(lines[8], &cs->cont_right_max);
    read_renrec_int(lines[9], &cs->cont_right_there);
}

/* The leading numbers of the history file's lines; lines without one are no
** examination and are left out. Returns false when the file cannot be opened. */
static bool read_history(const std::string &path, std::vector<double> *sums)
{
    TextFile f(path, "r");
    if (!f.is_open()) return false;
    std::string line;
    while (f.read_line(line)) {
        double v;
        if (read_double_value(line, &v)) sums->push_back(v);
    }
    return true;
}

/* Examination time of the grade in seconds. */
static int exam_seconds(int kyuu)
{
    if (kyuu >= 7) return 1200;
    if (kyuu >= 1) return 1800;
    return 0;
}

/* The 暗算 examination's time in seconds, at every 暗算 grade. */
static constexpr int ANZAN_EXAM_SECONDS = 720;

/* Pass probability of a sheet of `seconds` from the latest his_num sums of
** the history, or -1.0 when the history is missing or too short (the
** shortfall is then told in `shortfall`'s words, unless notice is nullptr). */
static double
pass_probability(const std::string &his_path, int his_num, int seconds, int *notice,
                 const char *shortfall = "あと%d回練習すると合格確率が表示されます。\n\n")
{
    std::vector<double> sums;
    if (!read_history(his_path, &sums)) return -1.0;
    int n = static_cast<int>(sums.size());
    if (n < his_num) {
        if (!notice) return -1.0;
        std::printf(shortfall, his_num - n);
        *notice = 1;
        return -1.0;
    }
    double sum = 0.0, sum2 = 0.0;
    for (int i = n - his_num; i < n; i++) {
        sum += sums[i];
        sum2 += sums[i] * sums[i];
    }
    double big_n = his_num;
    double mean = sum / big_n;
    double var = ((sum2 / big_n - mean * mean) * big_n) / (big_n - 1.0);
    double sd = std::sqrt(var);
    return norm_cdf((seconds - mean) / sd);
}

double grade_pass_probability(int his_num, const std::string &name, int kyuu)
{
    const std::string his_path = name + "_" + std::to_string(kyuu) + "_nowd_all_his.txt";
    return pass_probability(his_path, his_num, exam_seconds(kyuu), nullptr);
}

static std::string anzan_his_path(const std::string &name, int kyuu)
{
    return name + "_" + std::to_string(kyuu) + "a_nowd_all_his.txt";
}

double anzan_pass_probability(int his_num, const std::string &name, int kyuu)
{
    return pass_probability(anzan_his_path(name, kyuu), his_num, ANZAN_EXAM_SECONDS, nullptr);
}

double norm_cdf(double z)
{
    if (z < -38.0 || std::isnan(z)) return 0.0;
    if (z > 38.0) return 1.0;
    const double z2 = z * z;
    long double phi = std::exp(-static_cast<long double>(z2) / 2.0L) /
                      std::sqrt(static_cast<long double>(6.283185307179586));
    long double t = z * phi;
    long double s = t;
    for (int n = 3; n <= 199; n += 2) {
        t = t * z2 / n;
        if (s + t == s) return static_cast<double>(s + 0.5L);
        s = s + t;
    }
    return z > 0 ? 1.0 : 0.0;
}

/* ---- The pieces ---- */

/* The seconds are rounded without carry into the minutes. */
std::string summary_time_text(double v, bool sum)
{
    double x = v * 0.016666666666666666;
    /* times come from status files a learner may edit: keep them in the int range */
    if (!(x == x)) x = 0.0;
    x = x < -2147483648.0 ? -2147483648.0 : x > 2147483647.0 ? 2147483647.0 : x;
    int q = static_cast<int>(x);
    double r = (x - q) * 60;
    char text[64];
    if (sum)
        std::snprintf(text, sizeof text, "%d'%02.0lf\"", q, r);
    else
        std::snprintf(text, sizeof text, "%d'%04.1lf\"", q, r);
    return text;
}

/* Minutes and seconds of a time: a category cell with tenths, a sum cell in
** whole seconds. */
static void write_time_cell(FILE *fp, double v, bool sum)
{
    std::fprintf(fp, "\t<td>%s</td>\n", summary_time_text(v, sum).c_str());
}

/* The cell of a category with nothing to show: division does not apply at grade 9. */
static const char *absent_cell(char category, int kyuu)
{
    return category == 'w' && kyuu == 9 ? CELL_GREY : CELL_BLUE;
}

/* The page's pieces, each written into `f` opened at `path`: false when it
** could not be written whole (f.fault() tells why). */
static bool write_head(TextFile &f, const std::string &path, const std::string &name, int kyuu,
                       double p)
{
    if (!f.open(path, "w")) return false;
    FILE *fp = f.fp();
    std::string title = html_escape(name);
    std::fprintf(fp, "<html>\n");
    std::fprintf(fp, "<head>\n");
    std::fprintf(fp, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\n",
                 PLAT_CHARSET);
    std::fprintf(fp, "<title>\"%s\"さんの練習記録</title>\n", title.c_str());
    std::fprintf(fp, "<style type=\"text/css\">\n");
    std::fprintf(fp, "<!--\n");
    std::fprintf(fp, "BODY, TH, TD { font-family: \"MS UI Gothic\"; font-size: 11pt;}\n");
    std::fprintf(fp, "-->\n");
    std::fprintf(fp, "</style>\n");
    std::fprintf(fp, "</head>\n\n");
    std::fprintf(fp, "<body>\n");
    std::fprintf(fp, "<h3><center>\"%s\"さんの練習記録</center></h3>\n\n", title.c_str());
    if (p >= 0)
        std::fprintf(fp, "<center>%d級(試験時間%d分)の合格確率： <b>%.2lf%%</b></center>\n\n", kyuu,
                     exam_seconds(kyuu) / 60, p * 100);
    return f.close(); /* false when the data could not all be written */
}

static bool write_foot(TextFile &f, const std::string &path)
{
    if (!f.open(path, "w")) return false;
    FILE *fp = f.fp();
    std::fprintf(fp, "</table>\n");
    std::fprintf(fp, "<br>\n");
    std::fprintf(fp, "<center>\n");
    std::fprintf(fp, "<a href=\"../../help.htm\" Target=\"_blank\">コマンド一覧</a>&nbsp;\n");
    std::fprintf(fp, "<a href=\"../../tips.htm\" Target=\"_blank\">TIPS</a>&nbsp;\n");
    std::fprintf(fp, "<a href=\"../../nomen.htm\" Target=\"_blank\">用語</a>\n");
    std::fprintf(fp, "</center>\n");
    std::fprintf(fp, "<p>\n\n");
    std::fprintf(fp, "</body>\n");
    std::fprintf(fp, "</html>\n");
    return f.close(); /* false when the data could not all be written */
}

/* A row of counts: per category "%d回" (absent cell when not practised), and the sum. */
static void write_count_row(FILE *fp, const char *label, const CategoryStatus cs[3], int kyuu,
                            int CategoryStatus::*field)
{
    std::fprintf(fp, "<tr align=center>\n");
    std::fprintf(fp, "%s", label);
    long long sum = 0; /* counts come from files a learner may edit: no overflow */
    for (int i = 0; i < 3; i++) {
        if (cs[i].present)
            std::fprintf(fp, "\t<td>%d回</td>\n", cs[i].*field);
        else
            std::fprintf(fp, "%s", absent_cell(CATEGORIES[i], kyuu));
        sum += cs[i].*field;
    }
    std::fprintf(fp, "\t<td>%lld回</td>\n", sum);
    std::fprintf(fp, "</tr>\n");
}

/* A row of times of the practised categories, with their sum. */
static void write_time_row(FILE *fp, const char *label, const CategoryStatus cs[3], int kyuu,
                           float CategoryStatus::*field)
{
    std::fprintf(fp, "<tr align=center>\n");
    std::fprintf(fp, "%s", label);
    float sum = 0.0f;
    for (int i = 0; i < 3; i++) {
        if (cs[i].present)
            write_time_cell(fp, cs[i].*field, false);
        else
            std::fprintf(fp, "%s", absent_cell(CATEGORIES[i], kyuu));
        sum += cs[i].*field;
    }
    write_time_cell(fp, sum, true);
    std::fprintf(fp, "</tr>\n");
}

static void write_frequency_row(FILE *fp, const CategoryStatus cs[3], int kyuu, float days)
{
    std::fprintf(fp, "<tr align=center>\n");
    std::fprintf(fp, "\t<td align=left>練習頻度</td>\n");
    long long sum = 0;
    for (int i = 0; i < 3; i++) {
        if (cs[i].present && days > 0.1)
            std::fprintf(fp, "\t<td>%.1f回/日</td>\n", cs[i].rec_line / days);
        else
            std::fprintf(fp, "%s", absent_cell(CATEGORIES[i], kyuu));
        sum += cs[i].rec_line;
    }
    if (days > 0.1)
        std::fprintf(fp, "\t<td>%.1f回/日</td>\n", static_cast<float>(sum) / days);
    else
        std::fprintf(fp, "%s", CELL_GREY);
    std::fprintf(fp, "</tr>\n");
}

/* Targets show whether practised or not; division has none at grade 9. */
static void write_target_row(FILE *fp, const CategoryStatus cs[3], int kyuu)
{
    std::fprintf(fp, "<tr align=center>\n");
    std::fprintf(fp, "\t<td align=left>目標時間</td>\n");
    float sum = 0.0f;
    for (int i = 0; i < 3; i++) {
        if (CATEGORIES[i] == 'w' && kyuu == 9)
            std::fprintf(fp, "%s", CELL_GREY);
        else
            write_time_cell(fp, cs[i].trg, false);
        sum += cs[i].trg;
    }
    write_time_cell(fp, sum, true);
    std::fprintf(fp, "</tr>\n");
}

static bool write_body(TextFile &f, const std::string &path, int kyuu, const CategoryStatus cs[3],
                       const std::string &start, const std::string &latest, float days)
{
    if (!f.open(path, "w")) return false;
    FILE *fp = f.fp();
    std::fprintf(fp, "<center>練習期間 %s～%s：&nbsp%.1f日間</center>\n", start.c_str(),
                 latest.c_str(), days);
    std::fprintf(fp, "<table border=2 align=center cellpadding=3 cellspacing=0>\n");
    std::fprintf(fp, "<tr bgcolor=#00dddd>\n");
    std::fprintf(fp, "\t<th>%d級</th>\n", kyuu);
    std::fprintf(fp, "\t<th>見取算</th>\n");
    std::fprintf(fp, "\t<th>&nbsp;掛算&nbsp;</th>\n");
    std::fprintf(fp, "\t<th>&nbsp;割算&nbsp;</th>\n");
    std::fprintf(fp, "\t<th>&nbsp;和&nbsp;&nbsp;</th>\n");
    std::fprintf(fp, "</tr>\n");
    write_count_row(fp, "\t<td align=left>練習回数</td>\n", cs, kyuu, &CategoryStatus::rec_line);
    write_frequency_row(fp, cs, kyuu, days);
    write_time_row(fp, "\t<td align=left>所要時間(最近)</td>\n", cs, kyuu, &CategoryStatus::dur);
    write_time_row(fp, "\t<td align=left>所要時間(最短)</td>\n", cs, kyuu,
                   &CategoryStatus::dur_min);
    write_target_row(fp, cs, kyuu);
    write_count_row(fp, "\t<td align=left>最大連続正解数</td>\n", cs, kyuu,
                    &CategoryStatus::cont_right_max);
    write_count_row(fp, "\t<td align=left>現在連続正解数</td>\n", cs, kyuu,
                    &CategoryStatus::cont_right_there);
    return f.close(); /* false when the data could not all be written */
}

static bool write_mip(TextFile &f, const std::string &path, const std::string &name, int kyuu,
                      const CategoryStatus cs[3], const std::string &start,
                      const std::string &latest, float days)
{
    if (!f.open(path, "w")) return false;
    FILE *fp = f.fp();
    std::fprintf(fp, "name:%s\n", name.c_str());
    std::fprintf(fp, "kyuu:%d\n", kyuu);
    std::fprintf(fp, "start:%s\n", start.c_str());
    std::fprintf(fp, "latest:%s\n", latest.c_str());
    std::fprintf(fp, "kikan:%.1f\n", days);
    std::fprintf(fp, "m_time:%d\n", cs[0].rec_line);
    std::fprintf(fp, "k_time:%d\n", cs[1].rec_line);
    std::fprintf(fp, "w_time:%d\n", cs[2].rec_line);
    std::fprintf(fp, "t_time:%lld\n",
                 static_cast<long long>(cs[0].rec_line) + cs[1].rec_line + cs[2].rec_line);
    return f.close(); /* false when the data could not all be written */
}

bool read_grade_status(const std::string &name, const DrillConditions &c, long t_base,
                       GradeStatus *gs)
{
    *gs = GradeStatus();
    gs->kyuu = c.kyuu;
    gs->anzan = is_anzan(c.category);
    CategoryStatus *cs = gs->cs;
    cs[0].trg = c.target_sec_m;
    cs[1].trg = c.target_sec_k;
    cs[2].trg = c.target_sec_w;
    bool any = false;
    for (int i = 0; i < 3; i++) {
        const char category = gs->anzan ? anzan_category(CATEGORIES[i]) : CATEGORIES[i];
        read_renrec(renrec_path(name, c.kyuu, category), &cs[i]);
        any = any || cs[i].present;
    }
    if (!any) return false;
    for (int i = 0; i < 3; i++) {
        if (!cs[i].present) continue;
        if (cs[i].t3 > gs->t_latest) gs->t_latest = cs[i].t3;
        if (cs[i].t1 < gs->t_first) gs->t_first = cs[i].t1;
    }
    const std::int64_t span = static_cast<std::int64_t>(gs->t_latest) - gs->t_first;
    gs->days = static_cast<float>(static_cast<double>(span) * static_cast<double>(1.1574074e-05f));
    gs->start = date_string(gs->t_first + t_base);
    gs->latest = date_string(gs->t_latest + t_base);
    return true;
}

/* Whether category i belongs to the grade's sheet. */
static bool on_sheet(const GradeStatus &gs, int i)
{
    if (gs.anzan) return anzan_has_category(gs.kyuu, CATEGORIES[i]);
    return CATEGORIES[i] != 'w' || gs.kyuu != 9;
}

/* When every category of the sheet has been practised, appends the sum of
** their latest times, as one sitting of the sheet, to the history at
** `his_path`. Returns 0, or 1 after the message that it could not be written. */
static int add_sheet_sum(const std::string &his_path, const GradeStatus &gs, long t_base)
{
    float exam = 0.0f;
    for (int i = 0; i < 3; i++) {
        if (!on_sheet(gs, i)) continue;
        if (!gs.cs[i].present) return 0;
        exam += gs.cs[i].dur;
    }
    const std::string now_str = date_time_string(gs.t_latest + t_base);
    char line[96];
    std::snprintf(line, sizeof line, "%.1lf\t%s\n", static_cast<double>(exam), now_str.c_str());
    int err = 0;
    if (plat_append_durably(his_path, line, &err) != 0) { /* a whole line or none */
        report_unopenable(his_path, plat_fault_of(err));
        return 1;
    }
    return 0;
}

double anzan_sheet_probability(int his_num, const std::string &name, const DrillConditions &c,
                               long t_base, int *notice)
{
    GradeStatus gs;
    if (!read_grade_status(name, c, t_base, &gs)) return -1.0;
    const std::string his_path = anzan_his_path(name, c.kyuu);
    if (!c.disp_only && add_sheet_sum(his_path, gs, t_base) != 0) end_run(1);
    return pass_probability(his_path, his_num, ANZAN_EXAM_SECONDS, notice,
                            "あと%d回練習すると暗算の合格確率が表示されます。\n\n");
}

int mk_htm_summary(int his_num, const std::string &name, const DrillConditions &c, long t_base,
                   int *notice)
{
    const int kyuu = c.kyuu, disp_only = c.disp_only;
    double p = -1.0;
    GradeStatus gs;
    if (!read_grade_status(name, c, t_base, &gs)) {
        std::printf("1回も練習していないので、練習記録を表示できません。");
        std::printf("プログラムを終了します。\n");
        pause_and_exit();
    }
    const CategoryStatus *cs = gs.cs;
    const std::string &start = gs.start, &latest = gs.latest;
    const float days = gs.days;

    const std::string base = name + "_" + std::to_string(kyuu);
    const std::string his_path = base + "_nowd_all_his.txt";
    if (!disp_only && add_sheet_sum(his_path, gs, t_base) != 0) return 1;
    p = pass_probability(his_path, his_num, exam_seconds(kyuu), notice);

    const std::string head = "recdat" PLAT_SEP + name + "_head.txt";
    const std::string foot = "recdat" PLAT_SEP + name + "_foot.txt";
    const std::string body = "recdat" PLAT_SEP + base + "_body.txt";
    const std::string mip = "recdat" PLAT_SEP + base + ".mip";
    const char *failed = nullptr;
    TextFile f;
    if (!write_head(f, head, name, kyuu, p))
        failed = head.c_str();
    else if (!write_foot(f, foot))
        failed = foot.c_str();
    else if (!write_body(f, body, kyuu, cs, start, latest, days))
        failed = body.c_str();
    else if (!write_mip(f, mip, name, kyuu, cs, start, latest, days))
        failed = mip.c_str();
    if (failed) {
        report_unopenable(failed, f.fault());
        return 1;
    }
    return 0;
}
