/*
** The table of examinations (kyuu_conf/exam.txt): per grade the sheet's
** categories in order with their problems and points, the minutes and the pass mark.
*/
#pragma once

#include <string>
#include <vector>

/* One category of a sheet: 'm' 見取算, 'k' 乗算, 'w' 除算. */
struct ExamPart {
    char category = 0;
    int count = 0;  /* problems, 1..EXAM_MAX_COUNT */
    int points = 0; /* points per problem, 1..EXAM_MAX_POINTS */
};

/* The examination of one grade. Invariants once read: 1 to 3 parts, each
** category at most once and never 除算 at grade 9, minutes 1..EXAM_MAX_MINUTES,
** pass mark 1..the total. */
struct ExamRules {
    int kyuu = 0;
    std::vector<ExamPart> parts; /* in the order of the sheet */
    int minutes = 0;
    int pass_mark = 0;
};

constexpr int EXAM_MAX_COUNT = 100;
constexpr int EXAM_MAX_POINTS = 100;
constexpr int EXAM_MAX_MINUTES = 180;

/* The table's place in the installation folder, and that of the 暗算
** examination (kyuu_conf/anzan_exam.txt: grades 1..10, only みとり暗算 at 7..10). */
extern const char *const EXAM_TABLE_FILE;
extern const char *const ANZAN_EXAM_TABLE_FILE;

/* The points of the whole sheet. */
int exam_total(const ExamRules &r);

/* The category's name on the sheet ("見取算", "乗算", "除算"; with `anzan`
** "みとり暗算", "かけ暗算", "わり暗算"). */
const char *exam_category_name(char category, bool anzan = false);

/* Reads line `kyuu` (1..9, or 1..10 of the 暗算 table with `anzan`) of the
** table: its values before the first '#'. Returns 0, or 1 with *fault set to
** the message of the fault found (without the file and line, which the
** caller names). */
int parse_exam_rules_line(const std::string &line, int kyuu, ExamRules *out, std::string *fault,
                          bool anzan = false);

/* Reads the whole table at `path` (line n holds grade n) and keeps the rules
** of grade `kyuu`. Returns 0, or 1 after the message of the first fault,
** which names the file and the line, and the wait for Enter. */
int read_exam_rules(const std::string &path, int kyuu, ExamRules *out, bool anzan = false);
