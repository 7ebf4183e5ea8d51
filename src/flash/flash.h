/*
** フラッシュ暗算: a session of ten flashed sets at a level of the table (or
** a free set), the sums typed at a prompt, the ladder of levels and the record.
*/
#pragma once

#include <string>
#include <vector>

/* How a session ended, for the run. */
enum FlashEnd {
    FLASH_FINISHED = 0,    /* every set answered; a level session recorded */
    FLASH_REFUSED = 1,     /* a fault of the table or of the name line: told */
    FLASH_LEFT = 2,        /* end of input: told, nothing recorded */
    FLASH_INTERRUPTED = 3, /* an interrupt: told (and waited where the platform wants it) */
    FLASH_UNRECORDED = 4,  /* a level session whose line could not be written: shown to keep */
};

/* Sets in a session and the right answers that pass its level. */
constexpr int FLASH_SETS = 10;
constexpr int FLASH_PASS = 7;

/* Runs a session for learner `name`, whose folder dat/<name> exists, from
** the installation folder. `args` are the name line's words after "f":
** none (the learner's level), a level's number, or "<digits>x<count>
** <seconds>" (a free set, not recorded). The terminal's screen and cursor
** are given back on every end. */
FlashEnd run_flash(const std::string &name, const std::vector<std::string> &args);
