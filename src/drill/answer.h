/*
** Answer entry: the written-form checks of a typed answer and the judgement
** against the problem's (rounded) answer.
*/
#pragma once

#include <string>

struct DrillConditions;
struct Problem;

/* What the judgement of one typed answer found: the first fault, in the
** order the checks run, or ANSWER_RIGHT. */
enum AnswerFault {
    ANSWER_RIGHT = 0,       /* correct (of the form alone: accepted) */
    ANSWER_EMPTY,           /* nothing typed */
    ANSWER_NO_NUMBER,       /* no digit or sign in the line */
    ANSWER_TEXT_BEFORE,     /* something before a number that takes no yen mark */
    ANSWER_YEN_MISSING,     /* nothing but blanks before a yen amount */
    ANSWER_YEN_DOUBLED,     /* two or more yen marks and nothing else */
    ANSWER_YEN_OTHER,       /* something besides yen marks before a yen amount */
    ANSWER_POINT_IN_WHOLE,  /* a decimal point where the answer is whole */
    ANSWER_LAST_NOT_DIGIT,  /* the whole part does not end in a digit */
    ANSWER_COMMA_MISSING,   /* `place`: the comma belongs left of that digit */
    ANSWER_COMMA_MISPLACED, /* `place`: a comma that stands there */
    ANSWER_NOT_DIGIT,       /* `place` and `shown`: a character that is no digit */
    ANSWER_TOO_LARGE,       /* more than an int holds; no message */
    ANSWER_GRADE0_COMMAS,   /* grade 0: a number written with commas */
    ANSWER_WRONG_VALUE,     /* the form is right, the value is not; no message */
};

/* The rounding rule that the typed places break, for a wrong grade-3
** product (its hint is shown after the fault's message). */
enum RoundingHint {
    ROUNDING_NONE = 0,
    ROUNDING_YEN_WHOLE,   /* a yen product typed with decimals */
    ROUNDING_TWO_PLACES,  /* an abstract product not typed to two places */
    ROUNDING_STAYS_WHOLE, /* a whole abstract product typed with decimals */
};

/* The judgement of one typed answer. `typed` and `typed_exp` are the typed
** number as a decimal pair (typed x 10^typed_exp); `typed` is 0 when the
** form was rejected, and typed_exp is set once a decimal point was found.
** `place` counts from the right of the whole part, in bytes. */
struct Judgement {
    AnswerFault fault = ANSWER_RIGHT;
    RoundingHint rounding = ROUNDING_NONE;
    int place = 0;
    std::string shown; /* ANSWER_NOT_DIGIT: the character, multi-byte ones whole */
    long long typed = 0;
    int typed_exp = 0;
};

/* Checks the typed line (without its line end) for the written form: yen 1
** requires the yen mark before the number, decimals 1 allows a point. Sets
** *typed_ans (0 when rejected) and *typed_exp. Returns 1 accepted, 0 rejected
** after printing the message that points at the fault; digits that do not fit
** an int are rejected without a message (*typed_ans 0, never a correct answer). */
int check_ans(const std::string &line, int *typed_ans, int yen, int decimals, int *typed_exp);

/* The yen and decimals switches of problem i. */
void answer_form(const DrillConditions &c, const Problem &p, int i, int *yen, int *decimals);

/* Judges the typed line of problem i once, printing nothing: at grade 0 the
** plain integer at the start of the line, written without commas; at the
** other grades the written form, then the value. A line that the form
** rejects is wrong whatever it reads as (no correct answer is 0), and still
** gets the rounding hint its places call for. */
Judgement judge_answer(const DrillConditions &c, const Problem &p, int i, const std::string &line);

/* Prints the messages of a judgement, each on its own line after `indent`:
** the fault's, then the rounding hint's. A right answer, a wrong value and a
** number too large print nothing of their own. */
void print_judgement(const Judgement &j, const char *indent = "");

/* The drill's judgement: judge_answer, its messages printed. Returns true
** when correct. */
bool judge_entry(const DrillConditions &c, const Problem &p, int i, const std::string &line);

/* Prints the answer of problem i in its written form: the yen mark where
** the answer needs it, comma groups, and at grade 3 the rounded decimals
** (trailing zeros of the fraction left out). No line end. */
void print_written_answer(const DrillConditions &c, const Problem &p, int i);

/* The answer of problem i as print_written_answer prints it. */
std::string written_answer_text(const DrillConditions &c, const Problem &p, int i);
