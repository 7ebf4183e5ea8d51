/*
** Marking a printed examination sheet (採点): its code draws the sheet again,
** the answers written on it are typed in its order and judged as the sitting
** judges them; the result, the review and the line of the paper history.
*/
#pragma once

#include <string>

struct Sheet;

/* How a marking ended, for the run. */
enum MarkEnd {
    MARK_RECORDED = 0,    /* the result was shown and its line appended */
    MARK_WAITED = 1,      /* a fault of the table or a grade file: told, waited for Enter */
    MARK_CLOSING = 2,     /* told (no code, a check that differs, end of input, an
                          ** unwritable history) */
    MARK_INTERRUPTED = 3, /* left on an interrupt: told (and waited where the platform wants it) */
};

/* The longest time a sheet may be said to have taken: this many times its
** examination's minutes. */
constexpr int MARK_MINUTES_FACTOR = 3;

/* Marks the sheet of the code `typed` (as written after "t"; "" asks for
** it) for learner `name`, whose folder dat/<name> exists, at the grade the
** code names, whatever the learner's own. Refused with a message when the
** code is none or today's problems of its grade and seed do not give its
** check. A marked sheet is appended to dat/<name>/<name>_<grade>_paper.txt
** and left in *marked: every item with what was typed ("" for an empty box,
** answered false) and its judgement. */
MarkEnd run_marking(const std::string &name, const std::string &typed, Sheet *marked);
