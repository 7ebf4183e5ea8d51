// A learner with a full month for the parents' report: December 2026 of
// grade 5 with its three categories, 暗算3級, mock examinations of both,
// flash sessions and a history of sums for the pass probability.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "../fixtures/month_lines.h"
#include "../mistakes/mistake_cases.h"
#include "flash/flash_record.h"
#include "harness.h"

namespace month_learner
{

// The run's clock: 2026-12-28 10:00 in Japan.
inline std::time_t now()
{
    return 1798419600;
}

// Calendar time of a moment of December 2026 in Japan (the test's own lines
// are written in Japan's time, as the runs read them).
inline std::time_t december(int day, int hour = 18)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    std::tm tm{};
    tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = day, tm.tm_hour = hour, tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Twelve practices from December 2 to 24, `step` seconds faster every two
// days, and one of November that the month leaves out.
inline std::string month_record(double first, double step, int mondai)
{
    std::string text = month_lines::practice(december(1) - 5 * 86400, first + 40, mondai);
    for (int i = 0; i < 12; i++)
        text += month_lines::practice(december(2 + 2 * i), first - step * i, mondai, i % 3 == 0);
    return text;
}

inline std::string sitting(int day, int points, bool anzan)
{
    return month_lines::sitting(december(day, 19), points, anzan);
}

// Writes the learner `name` (targets 5, 3 and 4 minutes).
inline void write(const Install &inst, const std::string &name)
{
    const std::string dir = "dat/" + name + "/";
    inst.write(dir + name + ".txt",
               "5\t# kyuu\n5.0\t# 見取り算目標時間\n3.0\t# 掛算目標時間\n4.0\t# 割算目標時間\n");
    inst.write(dir + name + "_5m.txt", month_record(320.0, 3.0, 10));  // 10.5 s a week faster
    inst.write(dir + name + "_5k.txt", month_record(190.0, -1.0, 20)); // 3.5 s a week slower
    inst.write(dir + name + "_5w.txt", month_record(230.0, 0.1, 20));  // 0.35 s a week: steady
    inst.write(dir + name + "_anzan.txt", "3\t# 暗算の級\n");
    inst.write(dir + name + "_3am.txt", month_record(100.0, 0.0, 20));
    inst.write(dir + name + "_5_exam.txt",
               sitting(5, 228, false) + sitting(12, 246, false) + sitting(19, 262, false));
    inst.write(dir + name + "_3a_exam.txt", sitting(20, 415, true));
    std::string flash;
    FlashSession fs;
    fs.sets = 10;
    for (int d : {6, 13, 20}) {
        fs.end_time = december(d, 17);
        fs.level = d / 3;
        fs.right = d % 2 ? 7 : 8;
        flash += format_flash_line(fs);
    }
    inst.write(dir + name + "_flash.txt", flash);
    inst.write(dir + name + "_flash_level.txt", "7\n");
    std::string mistakes;
    for (const Mistake &m :
         {mistake(5, 'm', 1, {4523, 876, 1290, 45}, "+-+", NO_RULE, "4154", december(4)),
          mistake(5, 'm', 2, {4523, 876, 1290, 45}, "+-+", NO_RULE, "41,54", december(8)),
          mistake(5, 'm', 3, {4523, 876, 1290, 45}, "+-+", NO_RULE, "4,109", december(8)),
          mistake(5, 'k', 1, {4321, 56}, "*", NO_RULE, "241976", december(9))})
        mistakes += format_mistake_line(m);
    inst.write(dir + mistakes_file_name(name, 5), mistakes);
    std::string his;
    for (int i = 0; i < 30; i++)
        his += std::to_string(1500 + 10 * (i % 7)) + ".0\t26/12/20,18:00\n";
    inst.write(dir + name + "_5_nowd_all_his.txt", his);
}

// The texts the report of that learner shows, each of them whole.
inline const char *const TEXTS[] = {
    "2026年12月の練習のご報告",
    "見取り算",
    "12回",
    "4分47.0秒",
    "1週間に平均10.5秒速くなっています",
    "5分00.0秒",
    "掛算",
    "3分21.0秒",
    "3分10.0秒",
    "1週間に平均3.5秒遅くなっています",
    "目標まであと10.0秒",
    "3分00.0秒",
    "割算",
    "3分48.9秒",
    "ほとんど変わっていません",
    "4分00.0秒",
    "みとり暗算",
    "1分40.0秒",
    "5級: 3回 (合格2回、最高262点 / 300点)",
    "暗算3級: 1回 (合格1回、最高415点 / 500点)",
    "12月5日 19:00",
    "228点 / 300点",
    "不合格",
    "12月19日 19:00",
    "262点 / 300点",
    "合格",
    "415点 / 500点",
    "5級の検定(30分)に合格する確率の目安",
    "現在のレベル7。今月は3回練習し、30問中23問正解でした(77%)。",
    "まちがいの傾向",
    "見取り算(今月のまちがい3回): 書き方(コンマ) 2回、4項目の抜け 1回",
    "掛算(今月のまちがい1回): 書き方(コンマ) 1回",
    "先生からのコメント",
};

} // namespace month_learner
