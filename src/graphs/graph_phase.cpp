/*
** The graph phase of a run.
*/
#include "graphs/graph_phase.h"

#include <cstdio>

#include "console/console.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/histogram.h"
#include "graphs/trend.h"
#include "platform/platform.h"
#include "records/fit_params.h"
#include "records/record.h"
#include "settings/conditions.h"

/* The fits need a week of practice and 20 practices; before that the fit is
** off for this run, with a notice once there is more than one practice. */
static void fit_gate(DrillConditions *c, const RecordStats &st, int *wait_at_end)
{
    // Both limits must be met: 604800 seconds are 7 days, so 19 practices over a month still
    // switch the fit off. Returning here leaves `fit_disp` as the settings have it.
    if (st.kikan_sec >= 604800 && st.rec_line >= 20) return;
    if (c->use_gp == 1 && c->fit_disp == 1 && st.rec_line >= 2) {
        std::printf("現在、練習開始から%.1f日経過、練習回数は%d回です。\n", st.kikan_sec / 86400.0,
                    st.rec_line);
        std::printf("近似曲線の表示は練習開始から7日後以降で20回練習以降に\n行われます。\n\n");
        *wait_at_end = 1;
    }
    // This happens with or without the notice, so a first practice loses the fit silently.
    c->fit_disp = 0;
}

/* Per-problem times times this are the graphs' times. */
static float time_scale(const DrillConditions &c)
{
    // With 20 problems, 1.5 seconds per problem become 30 for the drill. The target time is passed
    // on unscaled.
    return c.zenmon_time == 1 ? static_cast<float>(c.mondai_num) : 1.0f;
}

/* The histogram's data, markers and script; false when it is off for this run. */
static bool prepare_histogram(const DrillConditions &c, const RecordRead &rec,
                              const GraphFiles &files, const std::string &label1_cmd,
                              const std::string &label2_cmd, const std::string &script,
                              int *wait_at_end)
{
    const RecordStats &st = rec.st;
    // The fourth practice is the first with a histogram. Returning false also makes `graph_phase`
    // remove the SVG file of an earlier run.
    if (st.rec_line <= 3) {
        std::printf("現在の練習回数は%d回です。\n", st.rec_line);
        std::printf("ヒストグラムの表示は練習開始から%d回練習以降に行われます。\n\n", 4);
        *wait_at_end = 1;
        return false;
    }
    const float scale = time_scale(c);
    HistRange range;
    // The best and worst time are scaled to match `rec.times`, whose column `graph_wants` chose by
    // the same setting. On failure `mk_hist_data` has already reported the file.
    if (mk_hist_data(st.rec_line, c.bunkatsu_kaisuu, c.hashira_num, scale * st.best_time,
                     scale * st.worst_time, c.target_time, rec.times, &range, files.hist) != 0)
        return false;
    mk_hist_markers(scale * st.last_time, c.target_time, st.rec_line, files.now, files.trg);
    mk_hist_dem(st.rec_line, c.bunkatsu_kaisuu, c.target_time, range, c.zenmon_time,
                c.bunkatsu_disp, c.graph_wait, label1_cmd, label2_cmd, files.hist, files.now,
                files.trg, script, graph_svg_name(c.kyuu, c.category, "hist"));
    // This is only a notice: with groups of 10 and fewer than 30 practices the histogram of all
    // practices is still shown, so the result stays true.
    if (st.rec_line < 3 * c.bunkatsu_kaisuu) {
        std::printf("現在の練習回数は%d回です。\n", st.rec_line);
        std::printf("ヒストグラムの3分割表示は練習開始から%d回練習以降に\n行われます。\n\n",
                    3 * c.bunkatsu_kaisuu);
        *wait_at_end = 1;
    }
    return true;
}

RecordWants graph_wants(const DrillConditions &c, const std::string &name)
{
    RecordWants w;
    // This choice must agree with `time_scale`: column 11 goes with times scaled to the whole
    // drill, column 10 with times per problem.
    w.time_column = c.zenmon_time == 1 ? 11 : 10;
    // Groups of 10 keep the latest 30 times; with fewer kept, `mk_hist_data` would leave out the
    // three group blocks. The test for a positive count also keeps a negative one from turning
    // into a huge size.
    if (c.hist_disp == 1 && c.bunkatsu_kaisuu > 0)
        w.keep_latest = 3 * static_cast<size_t>(c.bunkatsu_kaisuu);
    const GraphFiles files = graph_files(name, c.kyuu, c.category);
    w.copy = files.rec_copy;
    w.copy_stamp = files.rec_id;
    return w;
}

void graph_phase(const DrillConditions &cond, const std::string &name, const RecordRead &rec,
                 std::time_t now_time, int *wait_at_end, GraphDates *dates)
{
    const RecordStats &st = rec.st;
    DrillConditions c = cond; /* the fit gate switches the fit off for this run */
    // The gate must come first, since the graph data, the pre-fit and the trend script below all
    // take the settings from this copy.
    fit_gate(&c, st, wait_at_end);

    const GraphFiles files = graph_files(name, c.kyuu, c.category);
    *dates = write_graph_data(c, st, now_time, files);

    // The stem holds no category, unlike the SVG file's name, so the categories of one grade share
    // these script names.
    const std::string stem = name + "_" + std::to_string(c.kyuu);
    const std::string cd_script = stem + "_cd.dem", henka = stem + "_henka.dem",
                      hist = stem + "_hist.dem";
    FitParams fp;
    // The pre-fit gets `fp` by pointer; when it is skipped, these start values go to the trend
    // script as they are.
    fp.start = fit_start_values(rec.times, st.t_st);
    if (c.fit_disp == 1)
        mk_cd_fit(c.kyuu, name, c.category, &fp, st.t_st, c.zenmon_time, files.rec_copy, cd_script,
                  c.gp_file);

    std::string label1_cmd, label2_cmd;
    // This must run before the histogram is prepared, because it fills the two label commands that
    // the histogram's script reuses.
    mk_henka_dem(c, name, fp, c.fit_disp == 1 ? 1 : 0, st, *dates, files, henka, &label1_cmd,
                 &label2_cmd);
    const bool hist_on = c.hist_disp == 1 && prepare_histogram(c, rec, files, label1_cmd,
                                                               label2_cmd, hist, wait_at_end);
    if (!hist_on) plat_remove_file(graph_svg_name(c.kyuu, c.category, "hist")); /* no stale one */

    /* the trend graph, falling back to the straight line alone, then to no fit */
    static const struct {
        int fit_mode;
        const char *notice;
    } fallbacks[] = {
        {-1, "線形近似だけを表示し、指数近似は表示しません。\n\n"},
        {0, "近似曲線を表示しません。\n\n"},
    };
    int err = 0;
    bool shown = run_gp(c.gp_file, henka, false, &err) != -1;
    // Each failure is reported before the script is written again under the same name with less in
    // it: mode -1 first, then 0. A run that succeeds ends the loop at its next pass.
    for (const auto &f : fallbacks) {
        if (shown) break;
        report_gp_failure(henka, err);
        std::printf("%s", f.notice);
        mk_henka_dem(c, name, fp, f.fit_mode, st, *dates, files, henka, &label1_cmd, &label2_cmd);
        shown = run_gp(c.gp_file, henka, false, &err) != -1;
    }
    // The loop reports only failures that a retry follows, so the last one is reported here. The
    // run then goes on to the histogram.
    if (!shown) {
        report_gp_failure(henka, err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
    }

    // The histogram has no simpler form to fall back on, so its failure ends the run with status 1
    // once Enter is pressed.
    if (hist_on && run_gp(c.gp_file, hist, false, &err) == -1) {
        report_gp_failure(hist, err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
        end_run(1);
    }
}
