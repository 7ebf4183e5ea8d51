/*
** Drill conditions: the sixteen configured settings of a drill, read from the
** grade's configuration file or from a grade-0 settings file, and the values
** the run sets around them.
*/
#pragma once

#include <string>
#include <vector>

class TextFile;

/* The most terms a problem has: the largest kou_num the configuration takes. */
constexpr int KOU_MAX = 20;

/* Operator bits of enzan_bits; operator indices 0..3 follow the bit numbers. */
enum : int { OP_ADD = 1, OP_SUB = 2, OP_MUL = 4, OP_DIV = 8 };

/* The 暗算 (mental) categories are held as their letter in upper case: 'M'
** みとり暗算, 'K' かけ暗算, 'W' わり暗算. Their files carry "a" and the letter
** where a written category's carry the letter alone. */
bool is_anzan(char category);
char anzan_category(char letter);         /* 'm' -> 'M' */
char category_letter(char category);      /* 'M' -> 'm', a written one as it is */
std::string category_tag(char category);  /* "m" or "am" */
const char *category_word(char category); /* 見取り算 ... わり暗算 */

/* The 暗算 grades run from 10級 to 1級; 7-10級 have みとり暗算 only. */
constexpr int ANZAN_KYUU_MAX = 10;
bool anzan_has_category(int kyuu, char letter);

/* Problems of one term count in a set that mixes term counts. */
struct KouPart {
    int kou = 0;
    int count = 0;
};

/* Invariants once read: every range of the configuration holds, enzan_bits is
** 1..15, category is set exactly for grades 1..9 (a 暗算 one for 暗算 grades
** 1..10) and is never 'w' at grade 9, and at grades 1..9 of a written
** category target_time is the learner's own target when that is not 0. When
** kou_parts is not empty its counts add up to mondai_num and kou_num is its
** largest term count. */
struct DrillConditions {
    /* configured, in file order */
    int max_num1 = 0;
    int max_num2 = 0;
    std::string enzan_str;
    int enzan_bits = 0;
    int mondai_num = 0;
    int kou_num = 0;
    int hyouji_format = 0;
    int use_gp = 0;
    std::string gp_file;
    int zenmon_time = 0;
    int fit_disp = 0;
    int hist_disp = 0;
    float hashira_num = 0.0f;
    int bunkatsu_disp = 0;
    int bunkatsu_kaisuu = 0;
    int graph_wait = 0;
    float target_time = 0.0f;
    std::vector<KouPart> kou_parts; /* term counts in the sheet's order; empty: kou_num */
    /* set by the run */
    int kyuu = 0;
    char category = 0; /* 'm', 'k', 'w', 'M', 'K', 'W', or 0 for none */
    float target_sec_m = 0.0f;
    float target_sec_k = 0.0f;
    float target_sec_w = 0.0f;
    int disp_only = 0;
    int disp_days = 1;
    std::string conf_file;
    std::string rec_file;
};

/* Number of configured settings and their labels, in file order. */
constexpr int SETTING_COUNT = 16;
extern const char *const SETTING_LABELS[SETTING_COUNT];

/* Reads the conditions into `c`, whose kyuu, category and targets are set.
** For grades 1..9 the open settings file is closed and
** kyuu_conf/<grade><letter>.txt is read (for a 暗算 category, whose grade is
** 1..10, kyuu_conf/anzan/<grade><letter>.txt, whose term count may be a list
** such as 3x15,4x15,5x20); for grade 0 reading goes on in
** `user_file` from its line 2. Returns 0, or 1 after a setting's fault was
** reported and Enter waited for. Every file it opened or received is closed.
** It ends the run itself in three cases: `pending_max` > 0 (grade 0 only)
** rewrites both maxima, the settings file replaced in one step once every
** line has passed (status 0, or 1 when the rewrite fails); grade 9 with 'w',
** which has no division (status 1); a missing configuration file (status 1). */
int read_conditions(DrillConditions *c, TextFile &user_file, const std::string &user_path,
                    int pending_max);

/* The grade the problem, display and answer code sees in a 暗算 drill: a
** graded drill (graded draws, whole answers grouped by threes) with none of
** the kinds, layouts and yen amounts of a written grade. */
constexpr int KYUU_ANZAN_PROBLEMS = -1;

/* The conditions as the problem, display and answer code takes them: `c`
** itself, or for a 暗算 category `c` with kyuu KYUU_ANZAN_PROBLEMS. */
DrillConditions problem_conditions(const DrillConditions &c);

/* The term count of problem i (0-based): kou_num, or its part's in kou_parts
** (the last part's beyond them). */
int kou_of_problem(const DrillConditions &c, int i);

/* The record file's name for these conditions and learner. */
std::string form_rec_file(const DrillConditions &c, const std::string &name);
