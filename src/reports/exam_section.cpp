/*
** The examination section of the summary page: a table of the sittings'
** figures and the points graph; the same figures as console text. The
** marked paper sheets' figures follow in a section of their own.
*/
#include "reports/exam_section.h"

#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/exam_graph.h"
#include "platform/platform.h"
#include "records/exam_history.h"
#include "records/record.h"
#include "settings/conditions.h"

// Turns a learner's examination history into console text, an HTML table piece in recdat and, with
// use_gp, a points graph. exam_report derives the figures once and hands the same ones to both
// formatters, so page and console agree. A history that gives no sittings is a normal outcome with
// return value 0; a failing graph or piece returns 1.
std::string exam_section_file(const std::string &name, int kyuu, bool anzan)
{
    return name + "_" + std::to_string(kyuu) + (anzan ? "a_exam_sec.txt" : "_exam_sec.txt");
}

std::string paper_section_file(const std::string &name, int kyuu)
{
    return name + "_" + std::to_string(kyuu) + "_paper_sec.txt";
}

std::string exam_section_html(const ExamStats &st, int pass_mark)
{
    char buf[1024];
    // recent comes first among the arguments because the heading row that names it precedes the
    // row of figures.
    std::snprintf(buf, sizeof buf,
                  "<center><table border=\"1\">\n"
                  "<tr><th>回数</th><th>最新の得点</th><th>最高の得点</th>"
                  "<th>直近%d回の合格</th><th>合格点</th></tr>\n"
                  "<tr><td align=\"right\">%d回</td><td align=\"right\">%d点 / %d点</td>"
                  "<td align=\"right\">%d点</td><td align=\"right\">%d回</td>"
                  "<td align=\"right\">%d点</td></tr>\n</table></center>\n",
                  st.recent, st.count, st.latest, st.latest_total, st.best, st.recent_passes,
                  pass_mark);
    return buf;
}

std::string exam_section_text(const ExamStats &st, int pass_mark, bool anzan)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%s: %d回  最新 %d点 / %d点  最高 %d点  直近%d回の合格 %d回  (合格点 %d点)\n\n",
                  anzan ? "暗算の試験" : "試験", st.count, st.latest, st.latest_total, st.best,
                  st.recent, st.recent_passes, pass_mark);
    return buf;
}

std::string paper_section_text(const ExamStats &st, int pass_mark)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "紙の試験: %d回  最新 %d点 / %d点  最高 %d点  直近%d回の合格 %d回  (合格点 "
                  "%d点)\n\n",
                  st.count, st.latest, st.latest_total, st.best, st.recent, st.recent_passes,
                  pass_mark);
    return buf;
}

/* Writes a page piece whole. Returns 0, or 1 after the message. */
static int write_piece(const std::string &piece, const std::string &html)
{
    TextFile f(piece, "w");
    if (!f.is_open() || !f.write(html) || !f.close()) {
        report_unopenable(piece, f.fault());
        return 1;
    }
    return 0;
}

/* The sittings of a history (a paper one with `paper`), its lines that are
** none told in one line; false when it has none. */
static bool read_sittings(const std::string &history, bool paper,
                          std::vector<ExamSitting> *sittings, int *wait_at_end)
{
    long long skipped = 0;
    const int read = read_exam_history(history, sittings, &skipped, paper);
    if (report_skipped_lines(history, skipped, paper ? "紙の試験の記録" : "試験の記録"))
        *wait_at_end = 1;
    return read == 0;
}

/* The marked paper sheets of the grade: their graph drawn (when c.use_gp),
** their piece written and *text set to their line, or the piece removed
** and *text "" without any. */
static int paper_report(const DrillConditions &c, const std::string &name, int kyuu,
                        std::string *text, int *wait_at_end)
{
    text->clear();
    const std::string piece = "recdat" PLAT_SEP + paper_section_file(name, kyuu);
    std::vector<ExamSitting> sittings;
    if (!read_sittings(paper_history_file(name, kyuu), true, &sittings, wait_at_end)) {
        plat_remove_file(piece);
        return 0;
    }
    const ExamStats st = exam_stats(sittings);
    const int pass_mark = sittings.back().pass_mark;
    *text = paper_section_text(st, pass_mark);
    if (c.use_gp && paper_graph(c.gp_file, c.graph_wait, name, kyuu, sittings) != 0) return 1;
    return write_piece(piece, exam_section_html(st, pass_mark));
}

int exam_report(const DrillConditions &c, const std::string &name, int kyuu, bool anzan,
                std::string *text, int *wait_at_end)
{
    text->clear();
    const std::string piece = "recdat" PLAT_SEP + exam_section_file(name, kyuu, anzan);
    std::vector<ExamSitting> sittings;
    if (!read_sittings(exam_history_file(name, kyuu, anzan), false, &sittings, wait_at_end)) {
        plat_remove_file(piece);
    } else {
        const ExamStats st = exam_stats(sittings);
        const int pass_mark = sittings.back().pass_mark;
        *text = exam_section_text(st, pass_mark, anzan);
        if (c.use_gp && exam_graph(c.gp_file, c.graph_wait, name, kyuu, anzan, sittings) != 0)
            return 1;
        if (write_piece(piece, exam_section_html(st, pass_mark)) != 0) return 1;
    }
    if (anzan) return 0;
    std::string paper_text;
    if (paper_report(c, name, kyuu, &paper_text, wait_at_end) != 0) return 1;
    *text += paper_text;
    return 0;
}
