/*
** Legend rows of the summary page.
*/
#include "reports/legend.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "reports/html.h"

// Writes the two legend rows, speed and period, from the last fit values of the categories m, k
// and w. mk_leg has read_legend_values fill three entries, whose index matches this array, and
// legend_shows_speed then decides for both rows whether a figure or a coloured cell appears. The
// speed row ends with a total.
static const char CATEGORIES[3] = {'m', 'k', 'w'};

/* Every line overwrites what it converts, so the last line's values remain. */
static void read_fit_his(const std::string &path, LegendValues *lv)
{
    TextFile f(path, "r");
    // present stays false here, which later selects a blue or grey cell instead of a pink one.
    if (!f.is_open()) return;
    lv->present = true;
    std::string line;
    while (f.read_line(line)) {
        double speed, period;
        // The count of converted values guards each field: a line with only a speed updates that
        // and keeps the period of an earlier line, and an empty line changes nothing.
        int n = std::sscanf(line.c_str(), "%lf\t%lf", &speed, &period);
        if (n >= 1) lv->sec_per_week = speed;
        if (n >= 2) lv->days_10pct = period;
    }
}

void read_legend_values(const std::string &name, int kyuu, LegendValues lv[3])
{
    const std::string base = "recdat" PLAT_SEP + name + "_" + std::to_string(kyuu);
    for (int i = 0; i < 3; i++) {
        // Resetting first keeps a caller's old values from showing when the history is missing.
        lv[i] = LegendValues();
        read_fit_his(base + CATEGORIES[i] + "_fit_his.txt", &lv[i]);
    }
}

bool legend_shows_speed(const LegendValues &lv)
{
    // Zero and negative speeds fail this test too.
    return lv.present && lv.sec_per_week >= 0.01;
}

/* The cell of a category without a value: pink when the fit shows no
** speed-up, else blue (grey for division at grade 9). */
static const char *no_value_cell(const LegendValues &lv, char category, int kyuu)
{
    // Tested first, so division at grade 9 turns pink rather than grey once it has a history.
    if (lv.present) return CELL_PINK;
    return category == 'w' && kyuu == 9 ? CELL_GREY : CELL_BLUE;
}

void mk_leg(const std::string &name, int kyuu)
{
    LegendValues lv[3];
    read_legend_values(name, kyuu, lv);

    const std::string path = "recdat" PLAT_SEP + name + "_" + std::to_string(kyuu) + "_leg.txt";
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path, f.fault());
    FILE *fp = f.fp();

    std::fprintf(fp, "<tr align=center>\n");
    std::fprintf(fp, "\t<td align=left>短縮速度</td>\n");
    for (int i = 0; i < 3; i++) {
        if (legend_shows_speed(lv[i]))
            std::fprintf(fp, "\t<td>%.1f\"/週</td>\n", lv[i].sec_per_week);
        else
            std::fprintf(fp, "%s", no_value_cell(lv[i], CATEGORIES[i], kyuu));
    }
    // At grade 9 the total covers m and k only; this works because w is last in the array.
    const int shown = kyuu == 9 ? 2 : 3;
    bool all = true;
    double sum = 0.0;
    for (int i = 0; i < shown; i++) {
        // One category without a shown speed voids the total: 1.2, 0.8 and 0.5 give 2.5, but with
        // 0.005 in place of 0.5 the cell is blue.
        all = all && legend_shows_speed(lv[i]);
        sum += lv[i].sec_per_week;
    }
    if (all)
        std::fprintf(fp, "\t<td>%.1f\"/週</td>\n", sum);
    else
        std::fprintf(fp, "%s", CELL_BLUE);
    std::fprintf(fp, "</tr>\n");

    std::fprintf(fp, "<tr align=center>\n");
    std::fprintf(fp, "\t<td align=left>10%%減期</td>\n");
    for (int i = 0; i < 3; i++) {
        if (legend_shows_speed(lv[i]))
            std::fprintf(fp, "\t<td>%.1f日</td>\n", lv[i].days_10pct);
        else
            std::fprintf(fp, "%s", no_value_cell(lv[i], CATEGORIES[i], kyuu));
    }
    // Periods are not summed across categories, so the total column is grey in this row.
    std::fprintf(fp, "%s", CELL_GREY);
    std::fprintf(fp, "</tr>\n");
    if (!f.close()) end_unopenable(path, f.fault());
}
