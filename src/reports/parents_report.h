/*
** The monthly report for a learner's parents: one page made for printing on
** A4 with the month's practices per category, the times against the target,
** the trend in plain words, the mock examinations of the month, the pass
** probability, the flash level and an empty box for the teacher's comment.
** `name h` makes the learner's, `# h` every learner's.
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "records/exam_history.h"

struct UserSettings;

/* A calendar month (year 2000..2099, month 1..12). */
struct ReportMonth {
    int year = 2000;
    int month = 1;
};

/* The month of calendar time `t` in local time. */
ReportMonth month_of(std::time_t t);

/* "%02d%02d" (year - 2000, month): the month as the file names carry it. */
std::string month_tag(const ReportMonth &m);

/* Reads a month written as month_tag writes it ("2612": December 2026);
** false for anything else. */
bool read_month_tag(const std::string &text, ReportMonth *m);

/* What the practices of one category in the month show. */
struct MonthTrend {
    int practices = 0;
    double span_days = 0.0;       /* from the month's first practice to its last */
    double mean_sec = 0.0;        /* the month's average time of a drill */
    bool has_line = false;        /* the times have a slope against the date */
    double faster_per_week = 0.0; /* seconds a week less (negative: more) */
};

/* The fewest practices, and the fewest days from the first to the last,
** from which a month's trend is told. */
constexpr int TREND_MIN_PRACTICES = 5;
constexpr double TREND_MIN_DAYS = 7.0;

/* Below this part of the month's average time per week (and below 0.1 s) a
** trend counts as no change. */
constexpr double TREND_STEADY_PART = 0.005;

/* The trend in plain words: 「1週間に平均3.2秒速くなっています」,
** 「…遅くなっています」, 「ほとんど変わっていません」, or that the
** practices of the month are too few to tell. */
std::string trend_words(const MonthTrend &t);

/* The month's figures of one category (one set of conditions at grade 0). */
struct CategoryMonth {
    std::string label;       /* 見取算, みとり暗算, or a grade-0 drill's conditions */
    double target_sec = 0.0; /* 0: none */
    int practices = 0;       /* in the month */
    double latest_sec = 0.0; /* the month's latest and best drill */
    double best_sec = 0.0;
    MonthTrend trend;
};

/* The flash sessions of the month and the learner's level. */
struct FlashMonth {
    bool present = false; /* the learner has a flash record */
    int level = 1;        /* the level the next session starts at */
    int sessions = 0;     /* in the month */
    long long sets = 0;
    long long right = 0;
};

/* A sitting of the month and whether it was of the 暗算 examination. */
struct MonthSitting {
    ExamSitting sitting;
    bool anzan = false;
};

/* The kinds of the month's mistakes of one category. */
struct MonthTendency {
    std::string label;   /* the category's word (the grade's at grade 0) */
    int misses = 0;      /* the month's mistakes of the category */
    std::string summary; /* its most frequent kinds: 「十の位のくり上がり 3回、…」 */
    int more_kinds = 0;  /* kinds beyond those of the summary */
};

/* How many kinds a category's line of the tendencies names. */
constexpr size_t TENDENCY_KINDS_SHOWN = 3;

/* A file of the learner with lines that are none of its form. */
struct SkippedLines {
    std::string file;
    long long lines = 0;
};

/* Everything one report shows. */
struct ParentsReport {
    std::string name;
    int kyuu = -1; /* the written grade, -1 when the settings cannot tell it */
    int anzan_kyuu = 0;
    ReportMonth month;
    bool current = false; /* the month of the run's clock: the pass probabilities are shown */
    std::time_t made = 0;
    std::vector<CategoryMonth> written;
    std::vector<CategoryMonth> anzan;
    std::vector<MonthSitting> sittings; /* oldest first */
    double pass_p = -1.0;               /* -1: not known */
    double anzan_pass_p = -1.0;
    FlashMonth flash;
    std::vector<MonthTendency> tendencies; /* categories with mistakes in the month */
    bool mistakes_kept = false;            /* the learner has a mistakes file */
    std::vector<std::string> faults;       /* the settings' faults, in words */
    std::vector<SkippedLines> skipped;     /* files with lines that were not read */
};

/* Reads the report of `name` for month `m` from the files of the current
** folder (the learner's), silently. `us` holds the grade and targets read
** from the settings file, `settings_fault` what peek_user_settings said
** of it (0 read, 1 a target unread, 2 no grade). */
void read_parents_report(const std::string &name, const UserSettings &us, int settings_fault,
                         const ReportMonth &m, std::time_t now, ParentsReport *r);

/* The page: HTML for printing on one A4 sheet, every outside text escaped. */
std::string parents_report_html(const ParentsReport &r);

/* The page's file name in the learner's folder:
** "<name>_<grade>_report_<yymm>.htm", "<name>_report_<yymm>.htm" when the
** grade is not known. */
std::string parents_report_file(const std::string &name, int kyuu, const ReportMonth &m);

/* `name h` (with `args` the words after h: none, or the month "2612"): makes
** the report of the learner of the current folder and opens it, or prints
** its address where no display can be reached. Always ends the run. */
[[noreturn]] void show_parents_report(const std::string &name, const UserSettings &us,
                                      const std::vector<std::string> &args);

/* `# h`: makes the report of this month of every learner below dat (the
** current folder is the installation folder), each from what can be read,
** and prints their addresses, one a line. Always ends the run. */
[[noreturn]] void make_all_parents_reports();
