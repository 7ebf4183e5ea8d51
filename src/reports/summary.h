/*
** Practice summary of a grade: status of every category, the history of
** examination sums with the pass probability, the HTML pieces and the .mip file.
*/
#pragma once

#include <cstdint>
#include <string>

struct DrillConditions;

/* What the renrec file of one category says; all 0 when it is absent, except
** trg, which is always the caller's target (the learner's settings). */
struct CategoryStatus {
    bool present = false;
    std::int32_t t1 = 0; /* record seconds of the first and the latest practice */
    std::int32_t t3 = 0;
    int rec_line = 0;
    float dur = 0.0f; /* seconds of the latest and the best drill, target */
    float dur_min = 0.0f;
    float trg = 0.0f;
    int cont_right_max = 0;
    int cont_right_there = 0;
};

/* The status of every category of a grade, as the summary's table shows it:
** categories in the order m, k, w; the practice period from the first to the
** latest practice of any category. */
struct GradeStatus {
    int kyuu = 0;
    bool anzan = false; /* the 暗算 categories of 暗算 grade kyuu */
    CategoryStatus cs[3];
    std::int32_t t_first = 2147483647; /* record seconds */
    std::int32_t t_latest = 0;
    std::string start; /* date strings of t_first and t_latest */
    std::string latest;
    float days = 0.0f;
};

/* Sums (examinations) that the pass probability takes. */
constexpr int PASS_HIS_NUM = 30;

/* Summarises grade c.kyuu (1..9) of `name` from recdat/<name>_<kyuu>_<c>_renrec.txt
** of every category, in the user's folder. Unless c.disp_only, a practice that
** completes the categories of the grade appends its sum to
** <name>_<kyuu>_nowd_all_his.txt; the latest his_num sums give the pass
** probability. Writes recdat/<name>_head.txt, <name>_foot.txt,
** <name>_<kyuu>_body.txt and <name>_<kyuu>.mip. The targets of c (seconds)
** show for every category. Sets *notice when it printed a notice.
** Returns 0, or 1 after a file could not be opened (reported, Enter waited).
** A renrec file not of ten lines, or no renrec file at all, ends the run. */
int mk_htm_summary(int his_num, const std::string &name, const DrillConditions &c, long t_base,
                   int *notice);

/* Reads recdat/<name>_<kyuu>_<c>_renrec.txt of every category of grade
** c.kyuu (1..9) into *gs, with c's targets for every category; when
** c.category is a 暗算 one, those of the 暗算 categories of 暗算 grade c.kyuu.
** Returns false when no category has been practised. A renrec file not of
** ten lines ends the run. */
bool read_grade_status(const std::string &name, const DrillConditions &c, long t_base,
                       GradeStatus *gs);

/* The pass probability of grade `kyuu` from the latest his_num sums of the
** history file <name>_<kyuu>_nowd_all_his.txt (0..1), or -1.0 when the
** history is missing or shorter; prints nothing. */
double grade_pass_probability(int his_num, const std::string &name, int kyuu);

/* The pass probability of 暗算 grade `kyuu` (its 12-minute sheet) from the
** latest his_num sums of <name>_<kyuu>a_nowd_all_his.txt, as
** grade_pass_probability; prints nothing. */
double anzan_pass_probability(int his_num, const std::string &name, int kyuu);

/* For the 暗算 categories of 暗算 grade c.kyuu (c.category a 暗算 one): unless
** c.disp_only, a practice that completes the grade's categories appends its
** sum to <name>_<kyuu>a_nowd_all_his.txt, kept apart from the written
** grade's. Returns the pass probability as anzan_pass_probability, -1.0
** when it is not known yet (the shortfall is then told and *notice set) or
** nothing has been practised. A file that cannot be written ends the run. */
double anzan_sheet_probability(int his_num, const std::string &name, const DrillConditions &c,
                               long t_base, int *notice);

/* A time of the summary's table in minutes and seconds: a category's with
** tenths (5'04.3"), a sum in whole seconds (15'04"). */
std::string summary_time_text(double seconds, bool sum);

/* The standard normal distribution function by its power series, carried in
** extended precision: 0 below -38 and for NaN, 1 above 38, and the series'
** side (0 or 1) when it does not settle within 99 further terms. */
double norm_cdf(double z);
