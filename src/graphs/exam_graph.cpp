/*
** The examination graph: one point per sitting (its points), the pass mark
** as a line, drawn to SVG for the page and on the screen.
*/
#include "graphs/exam_graph.h"

#include "console/textfile.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "platform/platform.h"
#include "records/exam_history.h"

std::string exam_graph_file(const std::string &name, int kyuu)
{
    return name + "_" + std::to_string(kyuu) + "_exam.svg";
}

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

/* The plot itself, for any terminal; sittings all at one moment get a day
** on either side (gnuplot cannot scale an empty range). */
static std::string graph_plot(const std::string &data, int kyuu,
                              const std::vector<ExamSitting> &sittings)
{
    int top = 0;
    for (const ExamSitting &s : sittings)
        if (s.total > top) top = s.total;
    std::string s;
    gp_appendf(s,
               "set xdata time\nset timefmt '%%y/%%m/%%d %%H:%%M:%%S'\nset format x '%%m/%%d'\n");
    const std::time_t first = sittings.front().end_time, last = sittings.back().end_time;
    if (first == last)
        gp_appendf(s, "set xrange ['%s':'%s']\n", gp_date(first - 86400).c_str(),
                   gp_date(last + 86400).c_str());
    gp_appendf(s, "set yrange [0:%d]\nset grid\nset key below\n", top);
    gp_appendf(s, "set title '%d級の試験の得点'\nset xlabel '日付'\nset ylabel '得点'\n", kyuu);
    gp_appendf(s,
               "plot '%s' using 1:3 with linespoints pt 7 title '得点', "
               "'' using 1:4 with lines lw 2 title '合格点'\n",
               gp_quote(data).c_str());
    return s;
}

int exam_graph(const std::string &gp_file, int graph_wait, const std::string &name, int kyuu,
               const std::vector<ExamSitting> &sittings)
{
    const std::string base = name + "_" + std::to_string(kyuu) + "_exam";
    const std::string data = "gxdat" PLAT_SEP + base + ".dat";
    {
        TextFile f(data, "w");
        if (!f.is_open() || !f.write(graph_data(sittings)) || !f.close()) {
            std::printf("\"%s\"が開けませんでした。\n", data.c_str());
            return 1;
        }
    }
    const std::string plot = graph_plot(data, kyuu, sittings);

    const std::string svg_script = base + "_svg.dem";
    gp_write_script(svg_script, gp_script_head() + "set term svg size 640,400 dynamic\n" +
                                    "set output '" + gp_quote(exam_graph_file(name, kyuu)) + "'\n" +
                                    plot + "set output\n");
    const std::string screen_script = base + ".dem";
    std::string screen = gp_script_head() + plot;
    gp_appendf(screen, "pause %d \"Enterキーを押してください\"\n", graph_wait);
    gp_write_script(screen_script, screen);

    int err = 0;
    if (run_gp(gp_file, svg_script, true, &err) == -1 ||
        run_gp(gp_file, screen_script, plat_display_available(), &err) == -1) {
        report_gp_failure(svg_script, err);
        return 1;
    }
    return 0;
}
