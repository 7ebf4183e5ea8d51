/*
** The renrec status file of a category.
*/
#include "records/status_files.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/graph_data.h"
#include "records/record.h"
#include "settings/conditions.h"

// Names a category's status file and overwrites it with ten lines drawn from one set of record
// statistics and date strings. write_renrec formats the whole text in memory first, then opens,
// writes and closes the file; a failed open or close ends the run through end_unopenable. The path
// is relative, so the learner's folder must be current and hold recdat.
std::string renrec_path(const std::string &name, int kyuu, char category)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, "_%d_%s_renrec.txt", kyuu, category_tag(category).c_str());
    return "recdat" PLAT_SEP + name + tail;
}

void write_renrec(const DrillConditions &c, const std::string &name, const RecordStats &st,
                  const GraphDates &dates)
{
    const std::string path = renrec_path(name, c.kyuu, c.category);
    /* the summary reads whole drills: per-problem times times the problem count */
    const float dur = static_cast<float>(c.mondai_num) * st.last_time;
    // With 20 problems and a best_time of 3.5 this gives 70 seconds.
    const float dur_min = static_cast<float>(c.mondai_num) * st.best_time;
    char buf[1024];
    // The arguments follow the order of the lines in the format, so a new line needs its value at
    // the same position.
    std::snprintf(buf, sizeof buf,
                  "%ld\t# t1: 練習記録開始秒 2000年基準 for gp\n"
                  "%ld\t# t3: 練習記録最新秒 2000年基準 for gp\n"
                  "%s\t# str_st: 練習記録開始日時文字列\n"
                  "%s\t# str_now: 練習記録最新日時文字列\n"
                  "%d\t# rec_line: 練習回数\n"
                  "%f\t# dur: 最新記録 [sec]\n"
                  "%f\t# dur_min: 最短記録 [sec]\n"
                  "%f\t# trg_tm: 目標時間 [sec]\n"
                  "%d\t# cont_right_max: 最大連続正解数\n"
                  "%d\t# cont_right_there: 現在連続正解数\n",
                  static_cast<long>(st.t_st), static_cast<long>(st.t_ed), dates.str_st.c_str(),
                  dates.str_now.c_str(), st.rec_line, dur, dur_min, c.target_time,
                  st.cont_right_max, st.cont_right_there);
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path, f.fault());
    f.write(buf);
    if (!f.close()) end_unopenable(path, f.fault());
}
