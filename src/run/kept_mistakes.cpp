/*
** What a finished drill leaves besides its times: the record line's values
** and the wrong entries kept as mistakes, with the kinds they show.
*/
#include "run/kept_mistakes.h"

#include <cstdio>

#include "drill/drill.h"
#include "mistakes/tendencies.h"
#include "settings/conditions.h"

std::string mistakes_path(const DrillConditions &c, const std::string &name)
{
    return mistakes_file_name(name, c.kyuu, is_anzan(c.category));
}

PracticeRecord record_of_drill(const DrillConditions &c, const DrillResult &dr)
{
    PracticeRecord rec;
    rec.end_time = dr.end_time;
    rec.max_num1 = c.max_num1;
    rec.max_num2 = c.max_num2;
    rec.enzan_bits = c.enzan_bits;
    rec.mondai_num = c.mondai_num;
    rec.kou_num = c.kou_num;
    rec.machigai_num = dr.machigai_num;
    rec.ichimon_sec = dr.ichimon_sec;
    rec.zenmon_sec = dr.zenmon_sec;
    return rec;
}

std::vector<Mistake> drill_mistakes(const DrillConditions &c, const DrillResult &r, char source)
{
    std::vector<Mistake> out;
    for (const DrillMiss &miss : r.misses)
        out.push_back(make_mistake(c, miss.p, miss.i, miss.typed, r.end_time, source));
    return out;
}

void print_kind_lines(const std::vector<Mistake> &mistakes)
{
    for (const std::string &line : drill_kind_lines(mistakes)) std::printf("  %s\n", line.c_str());
}
