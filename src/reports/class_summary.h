/*
** The class summary of a learner and grade, recdat/<name>_<grade>_class.txt:
** every figure of the learner's row of the class table in one small file,
** which each run that changes some of them rewrites in its own part.
*/
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DrillConditions;

/* Practices of one day: the day counted from 2000-01-01 (record seconds / 86400). */
struct ClassDay {
    int day = 0;
    int count = 0;
};

/* The figures of one category (written, or a 暗算 kind). */
struct ClassCategory {
    bool present = false; /* practised at least once */
    long long total = 0;
    std::vector<ClassDay> days; /* the days of the last week with practices, oldest first */
    float latest = 0.0f;        /* seconds of the latest and the best drill */
    float best = 0.0f;
    bool has_target = false;
    float target = 0.0f;
};

/* The figures of the mock examinations of one grade. */
struct ClassExam {
    int count = 0; /* 0: no sitting (the other figures unset) */
    int latest = 0;
    int best = 0;
    int recent = 0; /* sittings among the last ten and the passes among them */
    int passes = 0;
};

/* Every figure of a row. A part missing from the file leaves its figures
** unset (no category present, no sitting, grade 0, level 0, probability -1). */
struct ClassSummary {
    std::string name;
    int kyuu = 0;
    /* the written grade's practice */
    std::int32_t last = 0; /* record seconds of the latest practice, 0 for none */
    ClassCategory cat[3];  /* m, k, w */
    bool has_trend = false;
    double trend = 0.0; /* seconds per week the sheet gets shorter, by the fits */
    double pass = -1.0; /* pass probability 0..1, -1 when not known */
    ClassExam exam;
    /* the learner's 暗算 grade */
    int anzan_kyuu = 0;
    std::int32_t anzan_last = 0;
    ClassCategory anzan[3];
    double anzan_pass = -1.0;
    ClassExam anzan_exam;
    int flash_level = 0;
    ClassExam paper; /* the marked paper sheets of the grade */
};

/* The runs that write the file, each its own lines. */
enum class ClassPart { drill, exam, anzan, anzan_exam, flash, paper };

/* "<folder>/recdat/<name>_<kyuu>_class.txt" ("recdat/..." for folder ""). */
std::string class_summary_path(const std::string &folder, const std::string &name, int kyuu);

/* The file's text: "name:", "kyuu:", then the lines of every part that
** `s` holds, each "<key>:<value>", and the last line "end:". */
std::string format_class_summary(const ClassSummary &s);

/* Reads the text of a class summary into *s, every line that reads; lines
** of keys it does not know are left alone. Returns false when something was
** missing or could not be read: no name or grade, a value that is none, a
** line without a key, or no "end:" line (a file cut short). */
bool read_class_summary(const std::string &text, ClassSummary *s);

/* Rewrites the summary at `path` (atomically) with the lines of `parts`
** taken from `fresh` and every other part's lines kept as the file had
** them, name and grade from `fresh`. A missing file is made. Returns 0, or
** 1 after the message that it could not be written (report_unopenable). */
int update_class_summary(const std::string &path, const std::vector<ClassPart> &parts,
                         const ClassSummary &fresh);

/* The number of practices of a category in the 7 days up to and including
** the day of record second `now` (the days before it are its week). */
long long class_week_count(const ClassCategory &c, std::int32_t now);

/* The drill's part of the summary of grade c.kyuu (1..9), in the learner's
** folder (the current one): the categories' figures from their status and
** fit files, the pass probability from the sums' history, the days of the
** last week carried from `old` and one practice added on the day of
** record second `practised` in category c.category (0: none, a display
** run); a category that `old` has no days of has them counted from its
** record. Returns false when no category has been practised. */
bool class_drill_part(const std::string &name, const DrillConditions &c, std::int32_t practised,
                      const ClassSummary &old, ClassSummary *out);

/* The 暗算 part of 暗算 grade a.kyuu (a.category a 暗算 one) in the same
** way, with the pass probability `pass_p` of its sheet. */
void class_anzan_part(const std::string &name, const DrillConditions &a, std::int32_t practised,
                      double pass_p, const ClassSummary &old, ClassSummary *out);

/* The figures of the sittings in the history at `path` (of the marked
** paper sheets with `paper`) into *out (count 0 without a history). */
void class_exam_part(const std::string &path, ClassExam *out, bool paper = false);

/* Reads the summary file at `path` (missing: an empty summary and false). */
bool read_class_summary_file(const std::string &path, ClassSummary *s);

/* For the learner `name` of `folder` ("" the current one), whose written
** grade is `kyuu`: rewrites `part` from `fresh` in the summary of grade
** `kyuu` and in every other grade's summary that exists, as the 暗算 and
** flash figures belong to the learner, not to a grade. Returns 0, or 1 after
** the message of a file that could not be written. */
int update_learner_class_summaries(const std::string &folder, const std::string &name, int kyuu,
                                   ClassPart part, const ClassSummary &fresh);

/* After a recorded sitting of grade `exam_kyuu` (of the 暗算 examination
** with `anzan`) of the learner `name` of `folder`, whose written grade is
** `kyuu`: its figures into the summaries, as above. Returns 0, or 1 after
** the message of a file that could not be written. */
int class_after_exam(const std::string &folder, const std::string &name, int kyuu, int exam_kyuu,
                     bool anzan);

/* After a marked paper sheet of grade `paper_kyuu` of the learner `name`
** of `folder`: the figures of the grade's paper history into its summary.
** Returns 0, or 1 after the message that it could not be written. */
int class_after_paper(const std::string &folder, const std::string &name, int paper_kyuu);

/* After a flash session: the learner's level into the summaries, as above. */
int class_after_flash(const std::string &folder, const std::string &name, int kyuu);
