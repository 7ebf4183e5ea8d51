/*
** The summary page's table as console text.
*/
#include "reports/summary_text.h"

#include <array>
#include <cstdio>
#include <vector>

#include "platform/charset.h"
#include "settings/conditions.h"

/* Cells that show no value: nothing yet, does not apply, no speed-up. */
static const char *const NOT_YET = "-";
static const char *const NOT_APPLIED = "";
static const char *const NO_SPEED_UP = "なし";

// The index i of this array also selects GradeStatus::cs[i] and SummaryTable::legend[i], so the
// order m, k, w has to stay the same in all three.
static const char CATEGORIES[3] = {'m', 'k', 'w'};

/* One line of the table: its label, the three categories and the sum. */
struct TextRow {
    // Category i sits in cells[i + 1], between the label in cells[0] and the sum in cells[4]; the
    // row builders below all rely on this.
    std::string cells[5];
};

// The status is read first because it decides whether there is a table at all. On false, the name
// and status in *t may already have been written, while legend and pass_p keep what they held
// before.
bool read_summary_table(int his_num, const std::string &name, const DrillConditions &c, long t_base,
                        SummaryTable *t)
{
    t->name = name;
    if (!read_grade_status(name, c, t_base, &t->status)) return false;
    read_legend_values(name, c.kyuu, t->legend);
    t->pass_p = grade_pass_probability(his_num, name, c.kyuu);
    return true;
}

/* One value in `fmt`; room for every digit of the largest double. */
static std::string format(const char *fmt, double v)
{
    // The largest double has 309 digits before the point, so with a sign, decimals and a short
    // unit it still fits; snprintf would cut off anything longer.
    char text[400];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

static std::string count_text(long long n)
{
    return std::to_string(n) + "回";
}

/* The cell of a category with nothing to show: division does not apply at grade 9. */
static const char *absent_text(int i, const GradeStatus &gs)
{
    // A mental grade decides by its own category list, so the grade 9 rule below holds for the
    // written table alone.
    if (gs.anzan) return anzan_has_category(gs.kyuu, CATEGORIES[i]) ? NOT_YET : NOT_APPLIED;
    return CATEGORIES[i] == 'w' && gs.kyuu == 9 ? NOT_APPLIED : NOT_YET;
}

// The pointer to member lets one routine build the rows for practices, longest run and current
// run; the caller picks the int field of CategoryStatus.
static TextRow count_row(const char *label, const GradeStatus &gs, int CategoryStatus::*field)
{
    TextRow row;
    row.cells[0] = label;
    long long sum = 0;
    for (int i = 0; i < 3; i++) {
        const CategoryStatus &cs = gs.cs[i];
        row.cells[i + 1] = cs.present ? count_text(cs.*field) : absent_text(i, gs);
        // An absent category holds 0 in its counts, so it can be added without a test.
        sum += cs.*field;
    }
    row.cells[4] = count_text(sum);
    return row;
}

// Each count is divided by the same period, that of the whole grade and not of the category, so
// the three frequencies add up to the sum cell apart from rounding. With 12, 8 and 4 practices in
// 4.0 days the cells are 3.0, 2.0 and 1.0, and the sum is 6.0.
static TextRow frequency_row(const GradeStatus &gs)
{
    TextRow row;
    row.cells[0] = "練習頻度";
    long long sum = 0;
    for (int i = 0; i < 3; i++) {
        const CategoryStatus &cs = gs.cs[i];
        // The limit of 0.1 days keeps a zero or tiny period, as after a single practice, from
        // giving an infinite or absurd frequency. A practised category then shows the same text as
        // an absent one.
        row.cells[i + 1] = cs.present && gs.days > 0.1 ? format("%.1f回/日", cs.rec_line / gs.days)
                                                       : absent_text(i, gs);
        sum += cs.rec_line;
    }
    row.cells[4] =
        gs.days > 0.1 ? format("%.1f回/日", static_cast<float>(sum) / gs.days) : NOT_APPLIED;
    return row;
}

// Category cells carry tenths but the sum is in whole seconds. It adds the unrounded values, and
// absent categories add 0, so it covers the practised ones alone.
static TextRow time_row(const char *label, const GradeStatus &gs, float CategoryStatus::*field)
{
    TextRow row;
    row.cells[0] = label;
    float sum = 0.0f;
    for (int i = 0; i < 3; i++) {
        const CategoryStatus &cs = gs.cs[i];
        row.cells[i + 1] = cs.present ? summary_time_text(cs.*field, false) : absent_text(i, gs);
        sum += cs.*field;
    }
    row.cells[4] = summary_time_text(sum, true);
    return row;
}

/* Targets show whether practised or not; division has none at grade 9. */
static TextRow target_row(const GradeStatus &gs)
{
    // cs[i].present is not tested here, because trg is filled from the caller's conditions even
    // when the category has no record.
    TextRow row;
    row.cells[0] = "目標時間";
    float sum = 0.0f;
    for (int i = 0; i < 3; i++) {
        const bool none = CATEGORIES[i] == 'w' && gs.kyuu == 9;
        row.cells[i + 1] = none ? NOT_APPLIED : summary_time_text(gs.cs[i].trg, false);
        sum += gs.cs[i].trg;
    }
    row.cells[4] = summary_time_text(sum, true);
    return row;
}

/* The cell of a category without a legend value: no speed-up when the fit
** history exists, else as a category not practised yet. */
static std::string no_legend_text(const LegendValues &lv, int i, const GradeStatus &gs)
{
    return lv.present ? NO_SPEED_UP : absent_text(i, gs);
}

static TextRow speed_row(const SummaryTable &t)
{
    TextRow row;
    row.cells[0] = "短縮速度";
    const int kyuu = t.status.kyuu;
    for (int i = 0; i < 3; i++) {
        const LegendValues &lv = t.legend[i];
        row.cells[i + 1] = legend_shows_speed(lv) ? format("%.1f\"/週", lv.sec_per_week)
                                                  : no_legend_text(lv, i, t.status);
    }
    // At grade 9 division is left out of the total, so its missing speed cannot hold back the sum
    // of the other two.
    const int shown = kyuu == 9 ? 2 : 3;
    bool all = true;
    double sum = 0.0;
    for (int i = 0; i < shown; i++) {
        all = all && legend_shows_speed(t.legend[i]);
        sum += t.legend[i].sec_per_week;
    }
    // The total appears only when every counted category shows a speed: 3.0, 2.0 and 1.5 give 6.5,
    // but if one of them has none the cell is NOT_YET, since a partial sum would pass for the
    // whole grade's.
    row.cells[4] = all ? format("%.1f\"/週", sum) : NOT_YET;
    return row;
}

static TextRow period_row(const SummaryTable &t)
{
    TextRow row;
    row.cells[0] = "10%減期";
    for (int i = 0; i < 3; i++) {
        const LegendValues &lv = t.legend[i];
        row.cells[i + 1] = legend_shows_speed(lv) ? format("%.1f日", lv.days_10pct)
                                                  : no_legend_text(lv, i, t.status);
    }
    // The periods run side by side, so adding their days would mean nothing and the sum cell stays
    // blank.
    row.cells[4] = NOT_APPLIED;
    return row;
}

/* `text` padded with blanks to `width` columns, on the left or the right. */
static std::string pad(const std::string &text, size_t width, bool left)
{
    // The width is counted in display columns, not bytes: the Japanese text takes several bytes a
    // character, and size() would throw the columns out of line.
    const size_t w = plat_text_width(text);
    // Both values are unsigned, so the comparison must come before the subtraction; a text wider
    // than the column would otherwise ask for a huge number of blanks.
    const std::string blanks(w < width ? width - w : 0, ' ');
    return left ? blanks + text : text + blanks;
}

/* The rows in aligned columns, one line each. */
static std::string rows_text(const std::vector<TextRow> &rows)
{
    // The widths need a first pass over all rows, heading included, before any line can be padded.
    size_t widths[5] = {0, 0, 0, 0, 0};
    for (const TextRow &row : rows)
        for (int j = 0; j < 5; j++) {
            const size_t w = plat_text_width(row.cells[j]);
            if (w > widths[j]) widths[j] = w;
        }

    std::string text;
    for (const TextRow &row : rows) {
        std::string out = pad(row.cells[0], widths[0], false);
        for (int j = 1; j < 5; j++) out += "  " + pad(row.cells[j], widths[j], true);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        // The blanks trimmed above come from the padding of empty cells at the end of a row, such
        // as the sum cell of period_row.
        text += out + "\n";
    }
    return text;
}

/* The heading (the grade and the three categories' names) and the rows of
** practices, frequency and times that the written and the mental tables share. */
static std::vector<TextRow> timed_rows(const std::string &grade,
                                       const std::array<const char *, 3> &names,
                                       const GradeStatus &gs)
{
    // The heading is a TextRow like the others, so the category names take part in the column
    // widths and line up with their values.
    TextRow head;
    head.cells[0] = grade;
    for (int j = 0; j < 3; j++) head.cells[j + 1] = names[static_cast<size_t>(j)];
    head.cells[4] = "和";
    return {head, count_row("練習回数", gs, &CategoryStatus::rec_line), frequency_row(gs),
            time_row("所要時間(最近)", gs, &CategoryStatus::dur),
            time_row("所要時間(最短)", gs, &CategoryStatus::dur_min)};
}

std::string summary_text(const SummaryTable &t)
{
    const GradeStatus &gs = t.status;
    std::vector<TextRow> rows =
        timed_rows(std::to_string(gs.kyuu) + "級", {"見取算", "掛算", "割算"}, gs);
    rows.push_back(target_row(gs));
    rows.push_back(count_row("最大連続正解数", gs, &CategoryStatus::cont_right_max));
    rows.push_back(count_row("現在連続正解数", gs, &CategoryStatus::cont_right_there));
    rows.push_back(speed_row(t));
    rows.push_back(period_row(t));

    // The name is joined as a string and not printed into the fixed buffer below, so a long one is
    // not cut off.
    std::string text = "\"" + t.name + "\"さんの練習記録\n";
    char line[256];
    // A probability of 0 is a known result and is printed as 0.00%; the negative value alone means
    // unknown. 0.8534 is printed as 85.34%.
    if (t.pass_p >= 0) {
        std::snprintf(line, sizeof line, "%d級(試験時間%d分)の合格確率： %.2f%%\n", gs.kyuu,
                      gs.kyuu >= 1 && gs.kyuu <= 6 ? 30 : 20, t.pass_p * 100);
        text += line;
    }
    std::snprintf(line, sizeof line, "練習期間 %s～%s： %.1f日間\n\n", gs.start.c_str(),
                  gs.latest.c_str(), gs.days);
    text += line;
    return text + rows_text(rows) + "\n";
}

std::string anzan_summary_text(const std::string &name, int kyuu, long t_base, double pass_p)
{
    // The conditions exist only to choose what read_grade_status reads: any mental category
    // selects all three of the grade, so 'm' stands for the set. The targets in c are not the
    // learner's, and no row built here shows them.
    DrillConditions c;
    c.kyuu = kyuu;
    c.category = anzan_category('m');
    GradeStatus gs;
    // An empty text lets the caller append the result without asking whether there was anything to
    // show.
    if (!read_grade_status(name, c, t_base, &gs)) return std::string();
    std::vector<TextRow> rows = timed_rows("暗算" + std::to_string(kyuu) + "級",
                                           {"みとり暗算", "かけ暗算", "わり暗算"}, gs);
    rows.push_back(count_row("最大連続正解数", gs, &CategoryStatus::cont_right_max));
    rows.push_back(count_row("現在連続正解数", gs, &CategoryStatus::cont_right_there));
    std::string text = "\"" + name + "\"さんの暗算の練習記録\n";
    char line[256];
    if (pass_p >= 0) {
        std::snprintf(line, sizeof line, "暗算%d級(試験時間12分)の合格確率： %.2f%%\n", kyuu,
                      pass_p * 100);
        text += line;
    }
    std::snprintf(line, sizeof line, "練習期間 %s～%s： %.1f日間\n\n", gs.start.c_str(),
                  gs.latest.c_str(), gs.days);
    return text + line + rows_text(rows) + "\n";
}
