/*
** Graph data of a run: dates and reference line files (the record copy is
** written by the one read of the record, read_record).
*/
#include "records/graph_data.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/record.h"
#include "settings/conditions.h"

// Works out the span of the graphs, builds the file names from learner, grade and category, and
// writes the reference lines. write_graph_data takes its dates from graph_dates and puts the same
// value at the first practice and at the end date, so two points make a level line. The names come
// in from the caller, as graph_files builds them.
GraphDates graph_dates(const DrillConditions &c, const RecordStats &st, std::time_t now_time)
{
    GraphDates d;
    d.str_st = date_string(static_cast<std::time_t>(st.t_st) + T_BASE);
    d.str_now = date_string(now_time);
    std::tm lt = plat_local_time(now_time);
    char buf[32];
    // tm_year counts from 1900 and tm_mon from 0: March 2025 is 125 and 2, which gives "2503".
    std::snprintf(buf, sizeof buf, "%02d%02d", lt.tm_year - 100, lt.tm_mon + 1);
    d.yymm = buf;
    // A setting of 7 ends the graph 8 days after now; 1 or less ends it one day after.
    const int days = c.disp_days > 1 ? c.disp_days + 1 : 1;
    d.end_time = now_time + static_cast<std::time_t>(86400) * days;
    d.end_date = date_string(d.end_time);
    return d;
}

GraphFiles graph_files(const std::string &name, int kyuu, char category)
{
    const std::string g = "gxdat" PLAT_SEP + name;
    std::string stem = g; /* grade 0: the learner's name alone */
    if (category) stem += "_" + std::to_string(kyuu) + category_tag(category);
    GraphFiles f;
    f.nowd = stem + "_nowd.txt";
    f.trgd = stem + "_trgd.txt";
    f.rec_copy = stem + "_rec.txt";
    f.rec_id = stem + "_rec_id.txt";
    f.hist = stem + "_hist.txt";
    f.now = stem + "_now.txt";
    f.trg = stem + "_trg.txt";
    if (category) {
        f.cd = stem + "_cd.txt";
        f.fit = stem + "_fit.txt";
    } else {
        // Built from g because the stem has no grade in it without a category.
        f.cd = f.fit = g + "_" + std::to_string(kyuu);
    }
    return f;
}

/* One point of a reference line: the value and a date. */
static std::string line_point(float value, const std::string &date)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f\t%s\n", value, date.c_str());
    return buf;
}

GraphDates write_graph_data(const DrillConditions &c, const RecordStats &st, std::time_t now_time,
                            const GraphFiles &files)
{
    const GraphDates d = graph_dates(c, st, now_time);
    // last_time is per problem; when whole drills are shown, 20 problems at 1.5 s give 30.
    const float latest =
        c.zenmon_time == 1 ? static_cast<float>(c.mondai_num) * st.last_time : st.last_time;
    {
        TextFile f(files.nowd, "w");
        if (!f.is_open()) end_unopenable(files.nowd, f.fault());
        f.write(line_point(latest, d.str_st) + line_point(latest, d.end_date));
        if (!f.close()) end_unopenable(files.nowd, f.fault());
    }
    // A target of 0 means none, and a target file already there is then left as it is.
    if (c.target_time != 0.0f) {
        TextFile f(files.trgd, "w");
        if (!f.is_open()) end_unopenable(files.trgd, f.fault());
        f.write(line_point(c.target_time, d.str_st) + line_point(c.target_time, d.end_date));
        if (!f.close()) end_unopenable(files.trgd, f.fault());
    }
    return d;
}
