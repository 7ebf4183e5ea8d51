/*
** The reports of a graded run, in their order: summary, fit history, legend,
** category sum graph, mock examinations, and the summary page opened in the browser.
*/
#include "reports/report_phase.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "graphs/gp_run.h"
#include "graphs/sum_graph.h"
#include "platform/platform.h"
#include "records/exam_history.h"
#include "records/fit_params.h"
#include "records/record.h"
#include "reports/class_summary.h"
#include "reports/exam_section.h"
#include "reports/flash_section.h"
#include "reports/legend.h"
#include "reports/mistakes_section.h"
#include "reports/opener.h"
#include "reports/page.h"
#include "reports/summary.h"
#include "reports/summary_text.h"
#include "settings/anzan_grade.h"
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

/* The summary as the console shows it when the page cannot be shown: the
** page's table, from the files that the page was made from. */
static std::string console_summary(const DrillConditions &c, const std::string &name)
{
    SummaryTable table;
    if (!read_summary_table(PASS_HIS_NUM, name, c, T_BASE, &table)) return std::string();
    return summary_text(table);
}

/* The learner's 暗算 grade, 0 when none is kept. */
static int learner_anzan_kyuu(const std::string &name)
{
    return peek_anzan_grade(name + "_anzan.txt"); /* its faults are the 暗算 commands' to tell */
}

/* The 暗算 sections' console text of 暗算 grade `kyuu` (0: none, ""): its
** categories' rows with the pass probability `pass_p`, then its sittings,
** whose graph and page piece are made here with c's graph settings. */
static std::string anzan_reports(const DrillConditions &c, const std::string &name, int kyuu,
                                 double pass_p, int *wait_at_end)
{
    if (kyuu == 0) return std::string();
    std::string exam_text;
    if (exam_report(c, name, kyuu, true, &exam_text, wait_at_end) != 0) end_run(1);
    std::string mistakes_text;
    mistakes_report(name, kyuu, true, &mistakes_text, wait_at_end);
    return anzan_summary_text(name, kyuu, T_BASE, pass_p) + exam_text + mistakes_text;
}

/* The conditions of the 暗算 categories of 暗算 grade `kyuu`, as their
** summaries read them. */
static DrillConditions anzan_grade_conditions(int kyuu)
{
    DrillConditions a;
    a.kyuu = kyuu;
    a.category = anzan_category('m');
    return a;
}

/* Rewrites the learner's class summary of grade c.kyuu whole: the drill's
** figures (one practice in c.category at record second `practised`, 0 for
** none), the sittings, the 暗算 grade's figures, the flash level and the
** marked paper sheets. */
static void write_class_summary(const DrillConditions &c, const std::string &name,
                                std::int32_t practised, int anzan_kyuu, double anzan_pass_p)
{
    const std::string path = class_summary_path("", name, c.kyuu);
    ClassSummary old, fresh;
    read_class_summary_file(path, &old);
    fresh.name = name;
    fresh.kyuu = c.kyuu;
    class_drill_part(name, c, practised, old, &fresh);
    class_exam_part(exam_history_file(name, c.kyuu), &fresh.exam);
    if (anzan_kyuu) {
        class_anzan_part(name, anzan_grade_conditions(anzan_kyuu), 0, anzan_pass_p, old, &fresh);
        class_exam_part(exam_history_file(name, anzan_kyuu, true), &fresh.anzan_exam);
    }
    std::vector<FlashLevelStats> stats;
    long long skipped = 0;
    if (!read_flash_figures("", name, &fresh.flash_level, &stats, &skipped)) fresh.flash_level = 0;
    class_exam_part(paper_history_file(name, c.kyuu), &fresh.paper, true);
    if (update_class_summary(path,
                             {ClassPart::drill, ClassPart::exam, ClassPart::anzan,
                              ClassPart::anzan_exam, ClassPart::flash, ClassPart::paper},
                             fresh) != 0)
        end_run(1);
}

/* The reports of the written grade c.kyuu and the page, which holds the
** sections of 暗算 grade `anzan_kyuu` (0: none) too. */
static void page_reports(const DrillConditions &c, const std::string &name, const RecordStats &st,
                         const GraphDates &dates, int *wait_at_end, int anzan_kyuu,
                         double anzan_pass_p)
{
    if (mk_htm_summary(PASS_HIS_NUM, name, c, T_BASE, wait_at_end) != 0) end_run(1);
    FitParams fp;
    const int sum_type = read_fit_params(name, c.kyuu, &fp);
    if (!c.disp_only)
        add_fit_his(name, c.kyuu, c.category, fp, T_BASE, st.t_ed);
    mk_leg(name, c.kyuu);
    write_class_summary(c, name, c.disp_only ? 0 : st.t_ed, anzan_kyuu, anzan_pass_p);
    if (sum_type == 1 || sum_type == 2) sum_graph(c, name, fp, sum_type);
    std::string exam_text;
    if (exam_report(c, name, c.kyuu, false, &exam_text, wait_at_end) != 0) end_run(1);
    std::string mistakes_text;
    mistakes_report(name, c.kyuu, false, &mistakes_text, wait_at_end);
    const std::string anzan_text = anzan_reports(c, name, anzan_kyuu, anzan_pass_p, wait_at_end);
    std::string flash_text;
    flash_report(name, &flash_text, wait_at_end);

    if (cat_htm(name, c.kyuu, dates.yymm) != 0) {
        std::printf("cat_htm()で実行エラーが起きました。\n");
        std::printf("終了するにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
    if (open_summary_page(name, c.kyuu, dates.yymm,
                          console_summary(c, name) + exam_text + mistakes_text + anzan_text +
                              flash_text))
        *wait_at_end = 1;
}

void report_phase(const DrillConditions &c, const std::string &name, const RecordStats &st,
                  const GraphDates &dates, int *wait_at_end)
{
    const int anzan_kyuu = learner_anzan_kyuu(name);
    const double anzan_p =
        anzan_kyuu ? anzan_pass_probability(PASS_HIS_NUM, name, anzan_kyuu) : -1.0;
    page_reports(c, name, st, dates, wait_at_end, anzan_kyuu, anzan_p);
}

void anzan_report_phase(const DrillConditions &anzan, const DrillConditions &written,
                        const std::string &name, const RecordStats &st, const GraphDates &dates,
                        int *wait_at_end)
{
    const double p = anzan_sheet_probability(PASS_HIS_NUM, name, anzan, T_BASE, wait_at_end);
    ClassSummary old, fresh;
    read_class_summary_file(class_summary_path("", name, written.kyuu), &old);
    class_anzan_part(name, anzan, anzan.disp_only ? 0 : st.t_ed, p, old, &fresh);
    if (update_learner_class_summaries("", name, written.kyuu, ClassPart::anzan, fresh) != 0)
        end_run(1);
    GradeStatus gs;
    if (read_grade_status(name, written, T_BASE, &gs)) {
        page_reports(written, name, st, dates, wait_at_end, anzan.kyuu, p);
        return;
    }
    std::printf("%s", anzan_reports(anzan, name, anzan.kyuu, p, wait_at_end).c_str());
    *wait_at_end = 1;
}
