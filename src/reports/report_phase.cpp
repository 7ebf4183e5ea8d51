/*
** The reports of a graded run, in their order: summary, fit history, legend,
** category sum graph, mock examinations, and the summary page opened in the browser.
*/
#include "reports/report_phase.h"

#include <cstdio>

#include "console/console.h"
#include "graphs/gp_run.h"
#include "platform/platform.h"
#include "records/fit_params.h"
#include "records/record.h"
#include "reports/exam_section.h"
#include "reports/flash_section.h"
#include "reports/legend.h"
#include "reports/opener.h"
#include "reports/page.h"
#include "reports/sum_graph.h"
#include "reports/summary.h"
#include "reports/summary_text.h"
#include "settings/conditions.h"

/* Runs one pass of the sum graph; a gnuplot that cannot be started ends the
** run. gnuplot's output is discarded, except for a final pass drawn as text
** in the terminal (no display), which is the graph itself. */
static void run_sum_pass(const DrillConditions &c, const std::string &script, bool final_pass)
{
    int err = 0;
    const bool discard = !final_pass || plat_display_available();
    if (run_gp(c.gp_file, script, discard, &err) == -1) {
        std::printf("\"gp %s\"で実行エラー%dが起きました。\n", script.c_str(), err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
}

/* The measuring pass, the range it saved, then the final pass. */
static void sum_graph(const DrillConditions &c, const std::string &name, const FitParams &fp,
                      int sum_type)
{
    const std::string base = name + "_" + std::to_string(c.kyuu);
    SumPass pass;
    pass.script = base + "_sum.dem";
    pass.range_file = "gxdat" PLAT_SEP + base + "_range.dem";
    if (mk_sum_dem(sum_type, name, c, fp, T_BASE, pass) != 0) end_run(1);
    run_sum_pass(c, pass.script, false);
    if (read_sum_range(pass.range_file, &pass.x_lo, &pass.x_hi) != 0)
        end_unopenable(pass.range_file);
    pass.pass_mode = 0;
    if (mk_sum_dem(sum_type, name, c, fp, T_BASE, pass) != 0) end_run(1);
    run_sum_pass(c, pass.script, true);
}

/* Examinations that the pass probability takes. */
static constexpr int HIS_NUM = 30;

/* The summary as the console shows it when the page cannot be shown: the
** page's table, from the files that the page was made from. */
static std::string console_summary(const DrillConditions &c, const std::string &name)
{
    SummaryTable table;
    if (!read_summary_table(HIS_NUM, name, c, T_BASE, &table)) return std::string();
    return summary_text(table);
}

void report_phase(const DrillConditions &c, const std::string &name, const RecordStats &st,
                  const GraphDates &dates, int *wait_at_end)
{
    if (mk_htm_summary(HIS_NUM, name, c, T_BASE, wait_at_end) != 0) end_run(1);
    FitParams fp;
    const int sum_type = read_fit_params(name, c.kyuu, &fp);
    if (!c.disp_only)
        add_fit_his(name, c.kyuu, c.category, fp, T_BASE, st.t_ed);
    mk_leg(name, c.kyuu);
    if (sum_type == 1 || sum_type == 2) sum_graph(c, name, fp, sum_type);
    std::string exam_text;
    if (exam_report(c, name, &exam_text, wait_at_end) != 0) end_run(1);
    std::string flash_text;
    flash_report(name, &flash_text, wait_at_end);

    if (cat_htm(name, c.kyuu, dates.yymm) != 0) {
        std::printf("cat_htm()で実行エラーが起きました。\n");
        std::printf("終了するにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
    if (open_summary_page(name, c.kyuu, dates.yymm,
                          console_summary(c, name) + exam_text + flash_text))
        *wait_at_end = 1;
}
