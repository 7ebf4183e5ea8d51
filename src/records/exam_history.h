/*
** The history of mock examinations: one line per sitting in
** <name>_<grade>_exam.txt, appended after the sitting, and its read-back;
** the marked paper sheets in <name>_<grade>_paper.txt, the same line with
** the sheet's code at its end.
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

/* Right answers of one category of a sitting. */
struct ExamScore {
    char category = 0; /* 'm', 'k' or 'w' */
    int right = 0;
    int count = 0;
};

/* One sitting as its history line holds it. */
struct ExamSitting {
    std::time_t end_time = 0;      /* calendar time at the end of the sitting */
    int used_sec = 0;              /* seconds from the start to the end */
    std::vector<ExamScore> scores; /* in the order of the sheet */
    int points = 0;
    int total = 0;
    int pass_mark = 0;
    bool passed = false;
    std::string code; /* the marked paper sheet's code ("5-1234-K7"); "" on screen */
};

/* Figures of a whole history for the summary. */
struct ExamStats {
    int count = 0;         /* sittings */
    int latest = 0;        /* points of the latest sitting */
    int latest_total = 0;  /* and its total */
    int best = 0;          /* the most points of any sitting */
    int recent = 0;        /* sittings among the last ten */
    int recent_passes = 0; /* passes among them */
};

/* The history file's name of a learner and grade ("<name>_<grade>_exam.txt";
** of a 暗算 grade with `anzan`, "<name>_<grade>a_exam.txt"). */
std::string exam_history_file(const std::string &name, int kyuu, bool anzan = false);

/* The history file of the learner's marked paper sheets of a grade
** ("<name>_<grade>_paper.txt"). */
std::string paper_history_file(const std::string &name, int kyuu);

/* The characters of a code's check value (as CHECK_ALPHABET of
** src/paper/sheet_code.h, which records cannot include). */
constexpr const char EXAM_CODE_CHECK_CHARS[] = "23456789ABCDEFGHJKMNPQRSTVWXYZ";

/* Whether a word is a sheet's code as format_sheet_code writes it: the
** grade (1 or 2 digits, no leading zero), '-', the seed in exactly four
** digits, '-' and two characters of EXAM_CODE_CHECK_CHARS. */
bool exam_code_form(const std::string &word);

/* The history line of a sitting, line end included:
** "%10ld %02d/%02d/%02d %02d:%02d:%02d <used seconds> <k18/20 ...> <points> <total> <pass mark>
*<1|0>", and " <code>" before the line end when the sitting has a code (a
** marked paper sheet, whose used seconds are 0 when not given). */
std::string format_exam_line(const ExamSitting &s);

/* Reads one history line; false when it is not one (it is then skipped):
** not of the line's form, or figures that no sitting can have had. A line
** holds a real date and time of day as "%02d/%02d/%02d %02d:%02d:%02d"
** writes them; 1 to 3 categories, each once, each of 1 to EXAM_MAX_COUNT
** problems with 0 to that many right; a total that gives every problem 1
** to EXAM_MAX_POINTS points; 0 <= points <= total, 1 <= pass mark <= total,
** and the verdict 1 exactly when points >= pass mark. With `paper` the
** line ends in a word of the code's form (exam_code_form), kept in s->code;
** without it a line may not have one (a paper line in a screen history is
** skipped, and a screen line in a paper history). */
bool read_exam_line(const std::string &line, ExamSitting *s, bool paper = false);

/* Appends the sitting's line in one durable write. Returns 0, or 1 after
** the message and the line for the learner to keep. */
int add_exam_sitting(const std::string &path, const ExamSitting &s);

/* Reads every sitting of the file in order, in blocks (the holes of a
** sparse file stepped over); *skipped counts the lines that are no history
** line (a byte-order mark before the first line is none of them). Returns
** 0, or -1 when there is no history (no file, or no line that reads).
** With `paper` the lines are read as a paper history's (read_exam_line). */
int read_exam_history(const std::string &path, std::vector<ExamSitting> *out, long long *skipped,
                      bool paper = false);

/* The figures of the sittings, oldest first. */
ExamStats exam_stats(const std::vector<ExamSitting> &sittings);
