/*
** The kept mistakes: every wrong entry of a drill and every wrong or empty
** answer of a sitting, one line each in the learner's mistakes file of the
** grade, with the problem as shown, its right answer and what was typed. The
** kinds of a mistake are not kept: they are worked out when the file is read
** (mistakes/kinds.h), so that a better rule reclassifies old mistakes.
**
** The file (mistakes_file_name) holds two kinds of line, fields parted by
** one tab, each line ending in "\n" (a "\r" before it is read as none):
**
**   <seconds>\t<source>\t<grade><tag>\t<number>\t<problem>\t<rule>\t<answer>\t<typed>
**   <seconds>\to\t<grade><tag>\t<number>\t<problem>\t<rule>
**
** The first is a mistake, the second a right answer to a kept problem in
** the drill of one's own mistakes. <seconds> counts from T_BASE (as the
** practice record's first column; all entries of one drill or sitting share
** it); <source> is d (a drill), s (a sitting on the screen), p (a printed
** sheet marked afterwards) or x (the drill of one's own mistakes); <grade>
** and <tag> are the grade and category_tag ("5m", "3k", "2am"; grade 0 has
** no tag: "0"); <number> is the problem's number in its drill or sheet from
** 1. <problem> is the terms as shown, without grouping commas, each operator
** one of + - * / between them ("1234+567-89", "0.0123*45.6"); <rule> is "-",
** or at grade 3 for 乗算 and 除算 the eleven numbers of the problem's kind
** (TermRule order) parted by commas; <answer> is the right answer written
** as the drill writes it ("¥12,345", "0.56"). <typed> is the typed line
** with every byte that could break the line or the file escaped as \xHH
** (two upper-case hex digits): control bytes, tabs, the backslash itself,
** a byte-order mark and every byte that starts no well-formed character of
** the platform's encoding. Examples:
**
**   853564200	d	5m	3	4523+876-1290+45	-	4,154	4,145
**   853564200	s	3k	12	4321*0.567	4,0,0,3,-3,0,0,0,0,0,0	¥2,450	2450
**   853564200	o	5m	3	4523+876-1290+45	-
**
** A line is read only when it is exactly what format_mistake_line or
** format_right_line writes for what it holds: the problem's values are
** recomputed from its terms (every step within the grade's value range, no
** division by zero, a remainder only where a grade-3 kind rounds its
** quotient) and its written answer must be <answer>.
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "problems/mondai.h"

struct DrillConditions;

/* Where a mistake was made. */
enum MistakeSource : char {
    MISTAKE_DRILL = 'd',   /* a drill of the grade */
    MISTAKE_SITTING = 's', /* a mock examination on the screen */
    MISTAKE_PAPER = 'p',   /* a printed sheet, marked afterwards */
    MISTAKE_REVIEW = 'x',  /* the drill of one's own mistakes */
};

/* Where a mistake was made, in words: 練習, 試験, 試験(用紙), まちがえた問題の練習. */
const char *mistake_source_word(char source);

/* The longest typed text kept, in bytes (a console line holds no more). */
constexpr size_t MISTAKE_TYPED_MAX = 255;

/* The longest line of the mistakes file that is read (a grade-0 problem of
** twenty long terms and a typed line all of escaped bytes fit). */
constexpr size_t MISTAKE_LINE_MAX = 4096;

/* One kept mistake. `problem` holds the terms, operators, running values and
** the grade-3 kind as the drill built them. */
struct Mistake {
    std::time_t when = 0; /* the end of its drill or sitting */
    char source = MISTAKE_DRILL;
    int kyuu = 0;      /* the grade: 0..9, or the 暗算 grade 1..10 */
    char category = 0; /* 'm', 'k', 'w', or 'M', 'K', 'W' for 暗算; 0 at grade 0 */
    int index = 0;     /* the problem's number in its drill or sheet, from 0 */
    Problem problem;
    std::string answer;  /* the right answer in its written form */
    std::string typed;   /* what was typed, as typed; "" for an empty answer */
    long long order = 0; /* set by the reader: its place among the file's lines */
};

/* A right answer to a kept problem in the drill of one's own mistakes. */
struct MistakeRight {
    std::time_t when = 0;
    int kyuu = 0;
    char category = 0;
    int index = 0;
    Problem problem;
    long long order = 0; /* set by the reader, as Mistake::order */
};

/* The mistakes file of a learner and grade: "<name>_<grade>_mistakes.txt",
** of a 暗算 grade with `anzan` "<name>_<grade>a_mistakes.txt". */
std::string mistakes_file_name(const std::string &name, int kyuu, bool anzan = false);

/* The mistake of problem i of a drill or sitting under the run's conditions
** `c` (as read_conditions gave them: the 暗算 grade in kyuu, not those of
** problem_conditions), answered with `typed` (cut to MISTAKE_TYPED_MAX bytes,
** at a character's start) at `when`. */
Mistake make_mistake(const DrillConditions &c, const Problem &p, int i, const std::string &typed,
                     std::time_t when, char source = MISTAKE_DRILL);

/* The right answer to problem i in the drill of one's own mistakes. */
MistakeRight make_mistake_right(const DrillConditions &c, const Problem &p, int i,
                                std::time_t when);

/* The conditions under which a kept problem is shown as text and judged
** again: its grade (KYUU_ANZAN_PROBLEMS for a 暗算 one), category and
** operators, the yen amount of a 見取算 column as its answer says. */
DrillConditions mistake_conditions(const Mistake &m);

/* The problem under the drill's conditions `c` (the run's, as for
** make_mistake) into *p and its number in its drill into *i, for the drill
** of one's own mistakes; false when it does not belong to them (another
** grade or category, an operator they do not take, a grade-3 kind where
** they have none or none where they need one). */
bool rebuild_problem(const Mistake &m, const DrillConditions &c, Problem *p, int *i);

/* What tells one kept problem from another: the grade and tag, the number,
** the problem and its rule fields of its line. A right answer names the
** problem it answers with the same key. */
std::string mistake_key(const Mistake &m);
std::string mistake_key(const MistakeRight &r);

/* The problem in one line as the drill's one-line layout shows it, with
** grouping commas, a yen amount after its yen mark (a 見取算 column too):
** "4,523 + 876 - 1,290 + 45", "¥ 4,321 * 0.567". */
std::string mistake_problem_text(const Mistake &m);

/* `typed` escaped for the line, and back; unescape_typed is false for a
** text that escape_typed cannot have written. */
std::string escape_typed(const std::string &typed);
bool unescape_typed(const std::string &field, std::string *typed);

/* The lines, with their line ends. */
std::string format_mistake_line(const Mistake &m);
std::string format_right_line(const MistakeRight &r);

/* Reads one line of the mistakes file (without its "\n"; a "\r" at its end
** is dropped) into *m or *r: returns 1 for a mistake, 2 for a right answer,
** 0 for a line of neither form (nothing set). */
int read_mistakes_line(const std::string &line, Mistake *m, MistakeRight *r);

/* Appends the lines of a drill's or sitting's mistakes and right answers
** (mistakes first) to `path` in one durable write, as the practice record is
** written; nothing when both are empty. Returns 0, or 1 after the message
** and the lines for the learner to keep. */
int add_mistake_lines(const std::string &path, const std::vector<Mistake> &mistakes,
                      const std::vector<MistakeRight> &rights);
int add_mistakes(const std::string &path, const std::vector<Mistake> &mistakes);

/* The kind of file for report_skipped_lines. */
extern const char *const MISTAKES_FILE_KIND;

/* Reads every line of the mistakes file in order, in blocks; *skipped counts
** the lines of neither form. Returns 0, or -1 when there is no file. */
int read_mistakes(const std::string &path, std::vector<Mistake> *mistakes,
                  std::vector<MistakeRight> *rights, long long *skipped);
