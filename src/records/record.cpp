/*
** Practice record lines: the append after each drill and the read-back
** into RecordStats.
*/
#include "records/record.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "console/textfile.h"
#include "platform/platform.h"

std::string format_record_line(const PracticeRecord &r)
{
    std::tm lt = plat_local_time(r.end_time);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%10ld %02d/%02d/%02d %02d:%02d:%02d %d %d %d %d %d %d %6.2f %6.2f\n",
                  static_cast<long>(r.end_time - T_BASE), lt.tm_year - 100, lt.tm_mon + 1, lt.tm_mday,
                  lt.tm_hour, lt.tm_min, lt.tm_sec, r.max_num1, r.max_num2, r.enzan_bits,
                  r.mondai_num, r.kou_num, r.machigai_num, r.ichimon_sec, r.zenmon_sec);
    return buf;
}

int add_record(const std::string &rec_file, const PracticeRecord &r)
{
    const std::string line = format_record_line(r);
    int err = 0;
    if (plat_append_durably(rec_file, line, &err) == 0) return 0;
    std::printf("\"%s\"に練習記録を書き込めませんでした。(エラー%d)\n", rec_file.c_str(), err);
    std::printf("今回の記録は次のとおりです。必要なら書き留めてください。\n%s\n", line.c_str());
    return 1;
}

/* The fields of a record line that the statistics use; a field that does
** not convert keeps the previous line's value, and so does a record time
** beyond 32 bits or a time that is no finite number. */
static void convert_line(const std::string &line, int *rec_sec, int *machigai, float *ichimon)
{
    long sec;
    int mis;
    float ich;
    int n = std::sscanf(line.c_str(), "%ld %*d/%*d/%*d %*d:%*d:%*d %*d %*d %*d %*d %*d %d %f %*f",
                        &sec, &mis, &ich);
    if (n >= 1 && sec >= INT_MIN && sec <= INT_MAX) *rec_sec = static_cast<int>(sec);
    if (n >= 2) *machigai = mis;
    if (n >= 3 && std::isfinite(ich)) *ichimon = ich;
}

int read_record_stats(const std::string &rec_file, RecordStats *st)
{
    if (plat_dir_exists(rec_file)) return -1; /* a folder in its place holds no record */
    TextFile f(rec_file, "r");
    if (!f.is_open()) return -1;
    *st = RecordStats();
    int rec_sec = 0; /* a first line that does not convert counts from 0 */
    int machigai = 0;
    float ichimon = 0.0f;
    int run = 0, best_run = 0;
    std::string line;
    while (f.read_line(line)) {
        st->rec_line++;
        convert_line(line, &rec_sec, &machigai, &ichimon);
        if (st->rec_line == 1) st->t_st = rec_sec;
        st->t_ed = rec_sec;
        st->last_time = ichimon;
        if (machigai == 0) {
            run++;
            if (run > best_run) best_run = run;
        } else {
            run = 0;
        }
        if (ichimon < st->best_time) {
            st->prev_best_time = st->rec_line == 1 ? ichimon : st->best_time;
            st->best_time = ichimon;
            st->best_line = st->rec_line;
        }
        if (ichimon > st->worst_time) st->worst_time = ichimon;
    }
    st->cont_right_max = best_run;
    st->cont_right_there = run;
    st->beat_time = (st->best_line == st->rec_line && st->rec_line != 1) ? st->prev_best_time
                                                                          : st->best_time;
    const long long kikan = static_cast<long long>(st->t_ed) - st->t_st; /* may pass 32 bits */
    st->kikan_sec = kikan > INT_MAX ? INT_MAX : kikan < INT_MIN ? INT_MIN : static_cast<int>(kikan);
    st->kikan_flag = st->kikan_sec >= 604800 ? 2 : 1;
    return 0;
}

std::string date_string(std::time_t t)
{
    std::tm lt = plat_local_time(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", lt.tm_year - 100, lt.tm_mon + 1, lt.tm_mday);
    return buf;
}

std::string date_time_string(std::time_t t)
{
    std::tm lt = plat_local_time(t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d,%02d:%02d", lt.tm_year - 100, lt.tm_mon + 1,
                  lt.tm_mday, lt.tm_hour, lt.tm_min);
    return buf;
}
