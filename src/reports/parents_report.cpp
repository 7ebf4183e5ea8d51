/*
** The figures of the parents' monthly report: the month's practices of
** every category from the practice records, the trend of their times, the
** sittings and flash sessions of the month, read silently so that whatever
** cannot be read leaves a note and not a stop.
*/
#include "reports/parents_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/textfile.h"
#include "flash/flash_record.h"
#include "mistakes/mistake.h"
#include "mistakes/tendencies.h"
#include "platform/platform.h"
#include "records/record.h"
#include "reports/summary.h"
#include "settings/anzan_grade.h"
#include "settings/conditions.h"
#include "settings/user_settings.h"
#include "settings/values.h"

// Goes by the local calendar. Every choice of the month's entries in the report passes through
// here, so practices, sittings, flash sessions and mistakes near midnight are all divided alike.
ReportMonth month_of(std::time_t t)
{
    const std::tm lt = plat_local_time(t);
    ReportMonth m;
    m.year = lt.tm_year + 1900;
    m.month = lt.tm_mon + 1;
    return m;
}

// December 2026 gives "2612". read_month_tag turns it back for the years 2000 to 2099, the range
// that two digits can hold.
std::string month_tag(const ReportMonth &m)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d", (m.year - 2000) % 100, m.month % 100);
    return text;
}

// "2612" gives year 2026 and month 12; "2613" and "612" are refused. *m is written only when the
// whole text is good, so the caller's month survives a refusal.
bool read_month_tag(const std::string &text, ReportMonth *m)
{
    if (text.size() != 4) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    const int month = (text[2] - '0') * 10 + (text[3] - '0');
    if (month < 1 || month > 12) return false;
    m->year = 2000 + (text[0] - '0') * 10 + (text[1] - '0');
    m->month = month;
    return true;
}

static bool same_month(const ReportMonth &a, const ReportMonth &b)
{
    return a.year == b.year && a.month == b.month;
}

std::string trend_words(const MonthTrend &t)
{
    if (t.practices < TREND_MIN_PRACTICES || t.span_days < TREND_MIN_DAYS)
        return "今月の練習がまだ少ないので、傾向はわかりません";
    // A change counts only from this size up, a part of the mean time but at least 0.1 s, the
    // smallest step that the printed times show.
    const double steady = std::max(0.1, TREND_STEADY_PART * t.mean_sec);
    // Written as !(... >= steady) so that a slope that is NaN also reads as hardly changed.
    if (!t.has_line || !(std::fabs(t.faster_per_week) >= steady)) return "ほとんど変わっていません";
    char text[128];
    // The number is printed without its sign and the words carry the direction: -1.5 becomes
    // 「1週間に平均1.5秒遅くなっています」.
    std::snprintf(text, sizeof text, "1週間に平均%.1f秒%s", std::fabs(t.faster_per_week),
                  t.faster_per_week > 0 ? "速くなっています" : "遅くなっています");
    return text;
}

/* A note for the report that `file` had lines that were not read. */
static void note_skipped(ParentsReport *r, const std::string &file, long long skipped)
{
    // Files read in full are not listed, because an entry in r->skipped is enough to put the
    // warning on the sheet.
    if (skipped > 0) r->skipped.push_back({file, skipped});
}

/* The month's practices of the record `rec_file` into *cm. */
static void read_category_month(const std::string &rec_file, const ReportMonth &m,
                                CategoryMonth *cm, ParentsReport *r)
{
    FitSums sums;
    // The first and last entries of the month in the order of the file; the span and the latest
    // time rely on the record running forward in time.
    std::time_t first = 0, last = 0;
    long long skipped = 0;
    read_record_entries(
        rec_file,
        [&](const RecordEntry &e) {
            if (!same_month(month_of(e.end_time), m)) return;
            // The first practice of the month seeds the best time, so that the minimum below never
            // compares with an initial value. It is also the origin of the time axis for the
            // trend.
            if (cm->practices == 0) {
                first = e.end_time;
                cm->best_sec = e.drill_sec;
            }
            cm->practices++;
            last = e.end_time;
            cm->latest_sec = e.drill_sec;
            cm->best_sec = std::min(cm->best_sec, e.drill_sec);
            // Seconds since the month's first practice rather than the raw time: the sums of
            // squares stay small and keep their precision.
            fit_sums_add(&sums, static_cast<long double>(e.end_time - first), e.drill_sec);
        },
        &skipped);
    note_skipped(r, rec_file, skipped);
    MonthTrend &t = cm->trend;
    t.practices = cm->practices;
    // Leaves before the mean, which would divide by zero.
    if (t.practices == 0) return;
    t.span_days = static_cast<double>(last - first) / 86400.0;
    t.mean_sec = static_cast<double>(sums.sy / static_cast<long double>(sums.n));
    double p = 0.0, q = 0.0;
    t.has_line = fit_sums_line(sums, &p, &q);
    // q is the change of the drill time per second of calendar time, and 604800 seconds make a
    // week. A slope of -0.00001 gives 6.048, that many seconds faster per week; the sign is turned
    // so that positive means faster.
    if (t.has_line) t.faster_per_week = -q * 604800.0;
}

/* The target of a 暗算 kind: the last of the settings (目標時間の値, seconds)
** of kyuu_conf/anzan/<grade><letter>.txt of the installation two folders up;
** 0 when it is none or cannot be read (the 暗算 commands tell its faults). */
static double anzan_target(int kyuu, char letter)
{
    const std::string path = ".." PLAT_SEP ".." PLAT_SEP "kyuu_conf" PLAT_SEP "anzan" PLAT_SEP +
                             std::to_string(kyuu) + letter + ".txt";
    TextFile f(path, "r");
    std::string line;
    // Each turn overwrites the line, so after the loop it holds the last setting, the target. A
    // file that is missing or too short gives 0, which the page shows as a dash.
    for (int i = 0; i < SETTING_COUNT; i++)
        if (!f.is_open() || !f.read_line(line)) return 0.0;
    float v = 0.0f;
    // Only a target above 0 and up to an hour is accepted; anything else counts as none.
    return read_float_value(line, &v) && v > 0.0f && v <= 3600.0f ? v : 0.0;
}

/* The categories of written grade `kyuu`, or of 暗算 grade `kyuu` with `anzan`. */
static void read_grade_months(const std::string &name, int kyuu, bool anzan, const UserSettings &us,
                              const ReportMonth &m, std::vector<CategoryMonth> *out,
                              ParentsReport *r)
{
    // Same order as the letters below, since one index picks from both.
    const float targets[3] = {us.target_sec_m, us.target_sec_k, us.target_sec_w};
    const char letters[3] = {'m', 'k', 'w'};
    for (int i = 0; i < 3; i++) {
        // Written grade 9 has no division; for 暗算 the grade itself tells which categories it has.
        if (anzan ? !anzan_has_category(kyuu, letters[i]) : letters[i] == 'w' && kyuu == 9)
            continue;
        DrillConditions c;
        c.kyuu = kyuu;
        c.category = anzan ? anzan_category(letters[i]) : letters[i];
        CategoryMonth cm;
        cm.label = category_word(c.category);
        cm.target_sec = anzan ? anzan_target(kyuu, letters[i]) : targets[i];
        // The row is added whether or not the month has practices, so the parents also see a
        // category that was left out.
        read_category_month(form_rec_file(c, name), m, &cm, r);
        out->push_back(cm);
    }
}

/* The operators of a grade-0 drill as the learner writes them. */
static std::string operator_words(int bits)
{
    static const char *const SIGNS[4] = {"+", "-", "×", "÷"};
    std::string s;
    // Each of the four low bits stands for one sign, so 5 (1 + 4) gives "+×".
    for (int k = 0; k < 4; k++)
        if (bits & (1 << k)) s += SIGNS[k];
    return s;
}

/* The conditions of a grade-0 record's name after the learner's,
** "_<max1>_<max2>_<bits>_<count>_<terms>.txt", each a number of 1 to 9 digits. */
static bool read_grade0_tail(const std::string &tail, DrillConditions *c)
{
    // In the order of the numbers in the file name; the loop below fills them one after another.
    int *const fields[5] = {&c->max_num1, &c->max_num2, &c->enzan_bits, &c->mondai_num,
                            &c->kou_num};
    size_t at = 0;
    for (int *field : fields) {
        if (at >= tail.size() || tail[at] != '_') return false;
        size_t digits = 0;
        int v = 0;
        // The first step moves past the underscore, the later ones along the digits. Stopping at
        // nine digits keeps v within int; a tenth digit is left where the next underscore or
        // ".txt" is expected, so such a name is refused. "_99_9_3_10_5.txt" gives 99, 9, 3, 10 and
        // 5.
        while (++at < tail.size() && tail[at] >= '0' && tail[at] <= '9' && digits < 9)
            v = v * 10 + (tail[at] - '0'), digits++;
        if (digits == 0) return false;
        *field = v;
    }
    return tail.compare(at, std::string::npos, ".txt") == 0;
}

/* The grade-0 records of the folder, "<name>_<max1>_<max2>_<bits>_<count>_<terms>.txt"
** as form_rec_file names them, each one row of its conditions. */
static void read_grade0_months(const std::string &name, const ReportMonth &m,
                               std::vector<CategoryMonth> *out, ParentsReport *r)
{
    std::vector<std::string> paths;
    int err = 0;
    if (plat_list_files(".", ".txt", paths, &err) != 0) return;
    const std::string here = plat_current_dir() + PLAT_SEP;
    for (const std::string &path : paths) {
        if (path.compare(0, here.size(), here) != 0) continue;
        const std::string file = path.substr(here.size());
        // The underscore is part of the comparison, so the records of a longer name that begins
        // alike are passed over. It stays in the tail, where read_grade0_tail expects it.
        if (file.compare(0, name.size() + 1, name + "_") != 0) continue;
        DrillConditions c;
        if (!read_grade0_tail(file.substr(name.size()), &c)) continue;
        if (form_rec_file(c, name) != file) continue; /* only the names the drill gives */
        CategoryMonth cm;
        char label[160];
        std::snprintf(label, sizeof label, "%s 最大%d・%d %d問%d口",
                      operator_words(c.enzan_bits).c_str(), c.max_num1, c.max_num2, c.mondai_num,
                      c.kou_num);
        cm.label = label;
        read_category_month(file, m, &cm, r);
        // Unlike the categories of a grade, conditions not practised this month are dropped;
        // otherwise every old record would take one of the few rows.
        if (cm.practices > 0) out->push_back(cm);
    }
}

/* The sittings of the month of the history `file` into r->sittings. */
static void read_month_sittings(const std::string &file, bool anzan, const ReportMonth &m,
                                ParentsReport *r, bool paper = false)
{
    std::vector<ExamSitting> all;
    long long skipped = 0;
    read_exam_history(file, &all, &skipped, paper);
    note_skipped(r, file, skipped);
    // The whole history is read and only the month kept. The 暗算 flag is stored beside each sitting
    // because all histories end up in one list.
    for (const ExamSitting &s : all)
        if (same_month(month_of(s.end_time), m)) r->sittings.push_back({s, anzan});
}

static void read_flash_month(const std::string &name, const ReportMonth &m, FlashMonth *f,
                             ParentsReport *r)
{
    std::vector<FlashSession> sessions;
    long long skipped = 0;
    const std::string file = flash_record_file(name);
    const bool any = read_flash_record(file, &sessions, &skipped) == 0;
    note_skipped(r, file, skipped);
    // The skipped lines are noted first, so they are told even when the record gives no section.
    if (!any) return;
    f->present = true;
    const int level = read_flash_level(flash_level_file(name));
    // A level that could not be read counts as 1.
    f->level = level > 0 ? level : 1;
    for (const FlashSession &s : sessions) {
        if (!same_month(month_of(s.end_time), m)) continue;
        f->sessions++;
        f->sets += s.sets;
        f->right += s.right;
    }
}

/* The month's mistakes of the file `file` (of written grade `kyuu`, or of
** 暗算 grade `kyuu` with `anzan`), counted by kind for each category. */
static void read_month_mistakes(const std::string &file, int kyuu, bool anzan, const ReportMonth &m,
                                ParentsReport *r)
{
    std::vector<Mistake> all, month;
    std::vector<MistakeRight> rights;
    long long skipped = 0;
    const bool kept = read_mistakes(file, &all, &rights, &skipped) == 0;
    note_skipped(r, file, skipped);
    if (!kept) return;
    // Never set back, so one readable file is enough when both a written and a 暗算 file are tried.
    r->mistakes_kept = true;
    std::time_t latest = 0;
    for (const Mistake &mi : all) {
        if (!same_month(month_of(mi.when), m)) continue;
        month.push_back(mi);
        // The newest mistake of the month, not the time of the report, ends the period examined
        // below; otherwise the report of an earlier month would find nothing.
        latest = std::max(latest, mi.when);
    }
    // Grade 0 has no categories and is counted as one, under the value 0. For the others the
    // choice matches that of read_grade_months.
    std::vector<char> categories;
    if (kyuu == 0)
        categories = {0};
    else
        for (char letter : {'m', 'k', 'w'})
            if (anzan ? anzan_has_category(kyuu, letter) : letter != 'w' || kyuu != 9)
                categories.push_back(anzan ? anzan_category(letter) : letter);
    for (char category : categories) {
        /* every mistake of the month lies within 31 days before its latest */
        std::vector<MistakeTendency> kinds = mistake_tendencies(month, category, latest, 31);
        if (kinds.empty()) continue;
        MonthTendency t;
        t.label = category ? category_word(category) : "0級の練習";
        // Summed before the list is cut, so the total includes the kinds that are not named.
        for (const MistakeTendency &k : kinds) t.misses += k.count;
        if (kinds.size() > TENDENCY_KINDS_SHOWN) {
            t.more_kinds = static_cast<int>(kinds.size() - TENDENCY_KINDS_SHOWN);
            kinds.resize(TENDENCY_KINDS_SHOWN);
        }
        t.summary = tendency_summary(kinds);
        r->tendencies.push_back(t);
    }
}

void read_parents_report(const std::string &name, const UserSettings &us, int settings_fault,
                         const ReportMonth &m, std::time_t now, ParentsReport *r)
{
    *r = ParentsReport();
    // Every file below is sought in the current folder, which has to be the learner's.
    r->name = name;
    r->month = m;
    r->made = now;
    r->current = same_month(month_of(now), m);
    // With fault 2 the grade in us is not used. With fault 1 only the target times are in doubt,
    // so the grade still leads to the records.
    if (settings_fault == 2) {
        r->faults.push_back("設定ファイルが読めないので、級と練習の記録がわかりません。");
    } else {
        r->kyuu = us.kyuu;
        if (settings_fault == 1)
            r->faults.push_back(
                "設定ファイルの目標時間が読めないので、目標時間は表示していません。");
    }
    if (r->kyuu == 0) {
        read_grade0_months(name, m, &r->written, r);
        read_month_mistakes(mistakes_file_name(name, 0), 0, false, m, r);
    }
    if (r->kyuu >= 1) {
        read_grade_months(name, r->kyuu, false, us, m, &r->written, r);
        read_month_sittings(exam_history_file(name, r->kyuu), false, m, r);
        read_month_sittings(paper_history_file(name, r->kyuu), false, m, r, true);
        read_month_mistakes(mistakes_file_name(name, r->kyuu), r->kyuu, false, m, r);
        // Looked for only with a written grade of 1 or above, so a grade-0 report has no 暗算 rows
        // or sittings.
        r->anzan_kyuu = peek_anzan_grade(name + "_anzan.txt");
    }
    if (r->anzan_kyuu > 0) {
        read_grade_months(name, r->anzan_kyuu, true, us, m, &r->anzan, r);
        read_month_sittings(exam_history_file(name, r->anzan_kyuu, true), true, m, r);
        read_month_mistakes(mistakes_file_name(name, r->anzan_kyuu, true), r->anzan_kyuu, true, m,
                            r);
    }
    // The histories were appended one after another. The page takes the end of this list as the
    // latest sittings, so it has to run by time across all of them; equal times keep the order of
    // reading.
    std::stable_sort(r->sittings.begin(), r->sittings.end(),
                     [](const MonthSitting &a, const MonthSitting &b) {
                         return a.sitting.end_time < b.sitting.end_time;
                     });
    // Worked out from the latest practices up to today, so it would say nothing true about an
    // earlier month.
    if (r->current && r->kyuu >= 1) r->pass_p = grade_pass_probability(PASS_HIS_NUM, name, r->kyuu);
    if (r->current && r->anzan_kyuu > 0)
        r->anzan_pass_p = anzan_pass_probability(PASS_HIS_NUM, name, r->anzan_kyuu);
    // Does not depend on the grade, so it is read even when the settings could not be.
    read_flash_month(name, m, &r->flash, r);
}

std::string parents_report_file(const std::string &name, int kyuu, const ReportMonth &m)
{
    // An unknown grade is left out of the name: "taro_report_2612.htm" beside
    // "taro_3_report_2612.htm". The word in the middle keeps both apart from the summary page,
    // "taro_3_2612.htm".
    if (kyuu < 0) return name + "_report_" + month_tag(m) + ".htm";
    return name + "_" + std::to_string(kyuu) + "_report_" + month_tag(m) + ".htm";
}
