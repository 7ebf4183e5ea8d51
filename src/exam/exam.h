/*
** The mock examination (試験): the rules of the grade's sheet, one timed
** sitting answered once per problem, the result with its review, the history line.
*/
#pragma once

#include <string>

/* How a sitting ended, for the run. */
enum ExamEnd {
    EXAM_RECORDED = 0, /* the result was shown and its line appended */
    EXAM_WAITED = 1,   /* a fault of the table or a configuration: told, waited for Enter */
    EXAM_CLOSING = 2, /* told (end of input, an unwritable history, a sheet that cannot be drawn) */
    EXAM_INTERRUPTED = 3, /* left on an interrupt: told (and waited where the platform wants it) */
};

/* Runs the examination of grade `kyuu` (1..9) for learner `name`, whose
** folder dat/<name> exists, from the installation folder; with `anzan` the
** 暗算 examination of 暗算 grade `kyuu` (1..10) from its own table, kept in
** its own history. */
ExamEnd run_exam(int kyuu, const std::string &name, bool anzan = false);
