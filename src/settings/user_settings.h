/*
** The learner's settings file dat/<name>/<name>.txt: the grade and the three
** target times, and the dialogue that creates the file for a new learner.
*/
#pragma once

#include <string>

class TextFile;

/* Grade and targets of one learner. Targets are seconds; 0 means none (and
** targets that were not read: all three at grade 0, the division one at 9). */
struct UserSettings {
    int kyuu = 0;
    float target_sec_m = 0.0f;
    float target_sec_k = 0.0f;
    float target_sec_w = 0.0f;
};

/* Reads lines 1 to 4 (line 1 only for grade 0; lines 1 to 3 for grade 9)
** from the open file, leaving it after the last line read. Returns 0, or 1
** after printing the fault's message with `path` and waiting for Enter. */
int read_user_settings(TextFile &file, const std::string &path, UserSettings *out);

/* The file at `path` read silently, for the reports of every learner at
** once: 0 when it reads as read_user_settings takes it; 1 when its grade
** reads but a target does not (the targets from there on left 0); 2 when
** there is no file or no grade 0..9 in its first line (nothing set). */
int peek_user_settings(const std::string &path, UserSettings *out);

/* The new-learner dialogue for a settings file that does not exist, `path`
** being dat/<name>/<name>.txt. The learner's folder dat/<name> is made only
** to write the file, and removed again when it was new and the file could not
** be written: a declined, refused or abandoned dialogue leaves no folder. A
** grade outside 1..9 is refused. Always ends the run. */
[[noreturn]] void create_user_settings(const std::string &name, const std::string &path);
