/*
** The examination graph: one point per sitting (its points), the pass mark
** as a line, drawn on the screen and into the SVG file of the page; the
** marked paper sheets' graph the same way from their own files.
*/
#include "graphs/exam_graph.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/gp_text.h"
#include "platform/platform.h"
#include "records/exam_history.h"

/* A local date and time as the data and the ranges write it. */
static std::string gp_date(std::time_t t)
{
    std::tm lt = plat_local_time(t);
    std::string s;
    gp_appendf(s, "%02d/%02d/%02d %02d:%02d:%02d", lt.tm_year % 100, lt.tm_mon + 1, lt.tm_mday,
               lt.tm_hour, lt.tm_min, lt.tm_sec);
    return s;
}

/* One line per sitting: its local date and time, the points, the pass mark. */
static std::string graph_data(const std::vector<ExamSitting> &sittings)
{
    std::string text;
    for (const ExamSitting &s : sittings)
        gp_appendf(text, "%s %d %d\n", gp_date(s.end_time).c_str(), s.points, s.pass_mark);
    return text;
}

/* The local date of `t` at midnight, as the ranges write it. */
static std::string gp_midnight(std::time_t t)
{
    std::tm lt = plat_local_time(t);
    std::string s;
    gp_appendf(s, "%02d/%02d/%02d 00:00:00", lt.tm_year % 100, lt.tm_mon + 1, lt.tm_mday);
    return s;
}

/* Dates on the time axis at most this many. */
constexpr long EXAM_MAX_DATES = 8;

/* The axes for any terminal: the time axis from the midnight before the first
** sitting to the one after the last, its tics at midnights a whole number of
** days apart, so that each date is written once; then the points' axis. */
static std::string graph_axes(const std::vector<ExamSitting> &sittings)
{
    int top = 0;
    for (const ExamSitting &s : sittings)
        if (s.total > top) top = s.total;
    std::string s = "set xdata time\nset timefmt '%y/%m/%d %H:%M:%S'\nset format x '%m/%d'\n";
    const std::time_t first = sittings.front().end_time, last = sittings.back().end_time;
    const long days = static_cast<long>((last - first) / 86400) + 2;
    const long step = (days + EXAM_MAX_DATES - 1) / EXAM_MAX_DATES;
    gp_appendf(s, "set xrange ['%s':'%s']\nset xtics %ld\n", gp_midnight(first).c_str(),
               gp_midnight(last + 86400).c_str(), step * 86400);
    gp_appendf(s, "set yrange [0:%d]\nset grid\nunset mouse\n", top);
    return s;
}

std::string exam_svg_name(int kyuu, bool anzan)
{
    return anzan ? std::to_string(kyuu) + "a_exam.svg" : graph_svg_name(kyuu, 0, "exam");
}

/* The graph of `sittings` with its data gxdat/<base>.dat, its script
** <base>.dem and its SVG file `svg`, under `title`. */
static int points_graph(const std::string &gp_file, int graph_wait, const std::string &base,
                        const std::string &svg, const char *title,
                        const std::vector<ExamSitting> &sittings)
{
    const std::string data = "gxdat" PLAT_SEP + base + ".dat";
    {
        TextFile f(data, "w");
        if (!f.is_open() || !f.write(graph_data(sittings)) || !f.close()) {
            report_unopenable(data, f.fault());
            return 1;
        }
    }
    /* The pass mark joins the sittings; sittings all at one moment give it a
    ** single point, which no line is drawn through: it is then drawn across
    ** the whole range. */
    const bool one_moment = sittings.front().end_time == sittings.back().end_time;
    const GpPlotItem pass_mark =
        one_moment ? GpPlotItem{"", std::to_string(sittings.back().pass_mark), " with lines lw 2 ",
                                "合格点", "\n"}
                   : GpPlotItem{"", "''", " using 1:4 with lines lw 2 ", "合格点", "\n"};
    const std::vector<GpPlotItem> items = {
        {data, "", " using 1:3 with linespoints pt 7 ", "得点", ", "}, pass_mark};
    const std::string plot = "plot " + gp_plot_items(items);

    std::string window;
    gp_appendf(window,
               "set title '%s'\nset xlabel '日付' offset 0,0.5\nset ylabel '得点'\nset key below\n",
               title);
    window += plot;
    const int key_cols = 0; /* the titles are padded: the key takes its columns */
    std::string text = gp_text_layout({{title, ""}}, "得点", gp_text_canvas(), key_cols);
    gp_appendf(text, "set xlabel %s\n", gp_quote(gp_text_cells("日付", key_cols)).c_str());
    text += "plot " + gp_plot_items(items, GpForm::text_cells);

    std::string s = gp_script_head() + graph_axes(sittings);
    s += gp_svg_output(svg, window);
    s += gp_shown(text, window);
    gp_appendf(s, "pause %d \"Enterキーを押してください\"\n", graph_wait);
    const std::string script = base + ".dem";
    gp_write_script(script, s);

    int err = 0;
    if (run_gp(gp_file, script, plat_display_available(), &err) == -1) {
        report_gp_failure(script, err);
        std::printf("続けるにはEnterキーを押してください");
        con_wait();
        return 1;
    }
    return 0;
}

int exam_graph(const std::string &gp_file, int graph_wait, const std::string &name, int kyuu,
               bool anzan, const std::vector<ExamSitting> &sittings)
{
    char title[64];
    std::snprintf(title, sizeof title, anzan ? "暗算%d級の試験の得点" : "%d級の試験の得点", kyuu);
    return points_graph(gp_file, graph_wait,
                        name + "_" + std::to_string(kyuu) + (anzan ? "a_exam" : "_exam"),
                        exam_svg_name(kyuu, anzan), title, sittings);
}

std::string paper_svg_name(int kyuu)
{
    return graph_svg_name(kyuu, 0, "paper_exam");
}

int paper_graph(const std::string &gp_file, int graph_wait, const std::string &name, int kyuu,
                const std::vector<ExamSitting> &sittings)
{
    char title[64];
    std::snprintf(title, sizeof title, "%d級の紙の試験の得点", kyuu);
    return points_graph(gp_file, graph_wait, name + "_" + std::to_string(kyuu) + "_paper_exam",
                        paper_svg_name(kyuu), title, sittings);
}
