/*
** Changes made from the name line: a target time or the grade (the learner's
** settings file rewritten through the temporary file "dum2").
*/
#pragma once

#include <string>

class TextFile;

/* Changes the target time of category `letter` ('m', 'k', 'w') to the time
** `text` (minutes as "3.5" or minutes and seconds as 3'30"), after the
** learner's confirmation, or the grade (`letter` 'c', `text` the new grade).
** `settings` is the open settings file at `path`. Always ends the run with
** status 1, as every change from the name line does. */
[[noreturn]] void change_target_time(int kyuu, char letter, const std::string &text,
                                     TextFile &settings, const std::string &path,
                                     const std::string &name);

/* Reads a target time text: minutes as "3.5" (digits and points only; the
** text is read as far as it is a number) or minutes and seconds as 3'30".
** Returns 0 with *minutes set, 1 when the text has neither form (or its
** double quote comes before its apostrophe), 2 when its seconds are 60 or more. */
int read_target_text(const std::string &text, double *minutes);

/* Splits minutes into whole minutes and the remaining seconds. */
void split_minutes(double minutes, int *whole, double *seconds);
