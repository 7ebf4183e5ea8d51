// Ready-made learners for the whole-run tests of crashes, concurrent runs and
// outside names: settings files, earlier practice records and the answers of
// a grade-0 drill, and the check that a record holds whole lines only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <regex>
#include <string>

#include "../fixtures/drill_answers.h"
#include "harness.h"
#include "records/record.h"
#include "settings/conditions.h"

namespace learners
{

// A grade-0 learner: 10 problems of 3 terms, numbers up to 99, no graphs.
inline const std::string GRADE0 = grade0_settings();
inline const char *const GRADE0_RECORD = "taro_99_99_03_10_3.txt";

// The clocks of a run: fixed calendar time, ticks from `start` by `step`.
inline std::map<std::string, std::string> clocks(long now, const std::string &ticks = "1000,83456")
{
    return {{"MIPA_FAKE_NOW", std::to_string(now)}, {"MIPA_FAKE_TICKS", ticks}};
}

// The answers of the grade-0 drill seeded at `now`, one line each; `max`
// stands for both maxima.
inline std::vector<std::string> grade0_answers(long now, int max = 99)
{
    DrillConditions c;
    c.max_num1 = max, c.max_num2 = max, c.enzan_str = "+-", c.enzan_bits = 3;
    c.mondai_num = 10, c.kou_num = 3, c.hyouji_format = 1;
    std::vector<std::string> v;
    for (int a : drill_answers(c, static_cast<std::uint32_t>(now)))
        v.push_back(std::to_string(a) + "\n");
    return v;
}

// The same answers as one input.
inline std::string grade0_input(long now, int max = 99)
{
    std::string text;
    for (const std::string &a : grade0_answers(now, max)) text += a;
    return text;
}

// `n` earlier practices of one category over 40 days up to `last` (record
// seconds), a little faster each time, as the program writes them.
inline std::string earlier_record(int n, long last, int mondai, int kou, int bits, int max1,
                                  int max2, double first)
{
    std::string text;
    for (int i = 0; i < n; i++) {
        PracticeRecord r;
        r.end_time =
            static_cast<std::time_t>(last - (n - 1 - i) * (40L * 86400 / (n - 1)) + T_BASE);
        r.max_num1 = max1, r.max_num2 = max2, r.enzan_bits = bits;
        r.mondai_num = mondai, r.kou_num = kou;
        r.machigai_num = i % 4 == 0;
        r.ichimon_sec = first * (1.0 - 0.006 * i) + ((i * 7) % 5) * 0.1;
        r.zenmon_sec = r.ichimon_sec * mondai;
        text += format_record_line(r);
    }
    return text;
}

// Whether every line of a practice record is whole: the eleven fields of
// the record line and its line end.
inline bool whole_record_lines(const std::string &text)
{
    static const std::regex line(
        " *-?[0-9]+ [0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}( -?[0-9]+){6} "
        "+[0-9]+\\.[0-9]{2} +[0-9]+\\.[0-9]{2}");
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        if (!std::regex_match(text.substr(at, end - at), line)) return false;
        at = end + 1;
    }
    return true;
}

inline size_t count_lines(const std::string &s)
{
    size_t n = 0;
    for (char ch : s) n += ch == '\n';
    return n;
}

// 35 practices of one category over 40 days up to 24/01/20 20:00 (Japan), a
// little faster each time; per-problem seconds from `first`.
inline std::string improving_record(int mondai, int kou, int bits, int max1, int max2,
                                    double first)
{
    const long last = 759096000; // 24/01/20 20:00 at UTC+9, record seconds
    std::string text;
    for (int i = 0; i < 35; i++) {
        long sec = last - (34 - i) * (40L * 86400 / 34);
        std::time_t jst = sec + T_BASE + 9 * 3600;
        std::tm tm;
        gmtime_r(&jst, &tm);
        double ichimon = first * (1.0 - 0.006 * i) + ((i * 7) % 5) * 0.1;
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "%10ld %02d/%02d/%02d %02d:%02d:%02d %d %d %d %d %d %d %6.2f %6.2f\n", sec,
                      tm.tm_year - 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                      max1, max2, bits, mondai, kou, i % 4 == 0 ? 1 : 0, ichimon, ichimon * mondai);
        text += buf;
    }
    return text;
}

// A grade-5 learner with 35 practices of each category and a history of 30
// examination sums: every graph and the pass probability can be drawn.
inline void grade5_reports_learner(const Install &inst)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_5m.txt", improving_record(10, 10, 3, 9999, 9999, 30.0));
    inst.write("dat/taro/taro_5k.txt", improving_record(20, 2, 4, 9999, 99, 12.0));
    inst.write("dat/taro/taro_5w.txt", improving_record(20, 2, 8, 999, 99, 14.0));
    std::string his;
    for (int i = 0; i < 30; i++)
        his += std::to_string(1500 + 10 * (i % 7)) + ".0\t24/01/" + std::to_string(10 + i % 10) +
               ",20:00\n";
    inst.write("dat/taro/taro_5_nowd_all_his.txt", his);
}

// What "#" prints after the record list's address for taro's record-list
// file of grade 9 (3 and 2 practices, latest 24/01/20) without a class
// summary: the class table of its one row from that file, marked, and the
// class page's address.
inline std::string taro9_class_table(const std::string &root)
{
    return "\n"
           "                     見取算                      掛算\n"
           "名前   級  最終練習  今週  計  最近  最短  目標  今週  計  最近  最短  目標\n"
           "taro*   9  24/01/20         3                           2\n"
           "\n"
           "           割算                                                  模擬試験\n"
           "名前   級  今週  計  最近  最短  目標  短縮(秒/週)  合格確率(%)  回数  最新  最高  "
           "直近10回合格\n"
           "taro*   9\n"
           "\n"
           "*: 一部の記録が読めませんでした\n"
           "\n"
           "クラスの練習記録一覧のページ: file://" +
           root + "/dat/class.htm\n";
}

} // namespace learners
