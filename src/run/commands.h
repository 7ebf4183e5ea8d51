/*
** The name-line commands: category, display only, grade change, target time,
** edit, remove, mock examination and the grade-0 maximum value.
*/
#pragma once

#include <string>

#include "run/name_line.h"

class TextFile;
struct UserSettings;

/* What the commands hand on to the reading of the conditions. */
struct CommandResult {
    char category = 0; /* 'm', 'k', 'w' or 0 when unset */
    int disp_only = 0;
    int disp_days = 1; /* 1 means not given */
    int pending_max = 0; /* a confirmed new grade-0 maximum, 0 for none */
    int exam = 0;        /* 1: sit the grade's mock examination */
    int anzan_kyuu = 0;  /* a 暗算 command: the learner's 暗算 grade 1..10 */
    int flash = 0;       /* 1: a flash session; its words follow "f" on the name line */
    int mistakes = 0;    /* 1: a drill of the learner's own mistakes of `category` (x) */
    int paper = 0;       /* 1: make a printed examination sheet */
    std::string paper_what; /* after "p": a sheet's code or a grade; empty: a new sheet */
    int mark = 0;        /* 1: mark a printed sheet; its code (if any) follows "t" */
};

/* Carries out the name line's command (the 暗算 ones a, am, ak, aw, as,
** d am and c a matched by their whole token) (or, for a name alone at grades 1..9,
** asks for the category). Commands that end the run do so here; the others
** fill `out`. `settings` is the learner's open settings file at `path`. */
void dispatch_commands(NameLine &line, const UserSettings &us, TextFile &settings,
                       const std::string &path, CommandResult *out);

/* Whether `word`, the word after the name, can stand for a command: it
** begins with a command's letter or reads as a number. */
bool names_a_command(const std::string &word);

/* Says that `word` after the name is no command, with the commands of a
** graded learner (or of grade 0), and ends the run (status 1). */
[[noreturn]] void refuse_unknown_word(const std::string &word, bool graded);

/* Display days beyond a century show nothing more, and the graphs add them
** to calendar times: the name line's days are clamped to this. */
constexpr int DISP_DAYS_MAX = 36500;

/* The display days typed on the name line: the integer at the start of
** `text` (0 when there is none), a negative value counting as 0, and at
** most DISP_DAYS_MAX, however large the number typed. */
int read_disp_days(const std::string &text);

/* Asks for the category; returns 'm', 'k' or 'w', or ends the run (status 1). */
char input_category(int kyuu);

/* Asks for a new grade; returns its first character as text, or ends the run. */
std::string input_kyuu();
