/*
** The learner's 暗算 grade, kept apart from the written grade in
** dat/<name>/<name>_anzan.txt: the value and a comment, like the settings file.
*/
#pragma once

#include <string>

/* "dat/<name>/<name>_anzan.txt", from the installation folder. */
std::string anzan_grade_path(const std::string &name);

/* Reads the grade from its first line into *kyuu (1..ANZAN_KYUU_MAX).
** Returns 0; 1 when the file does not exist (nothing printed); 2 after the
** fault's message (no value, a value outside 1..10) and the wait for Enter. */
int read_anzan_grade(const std::string &path, int *kyuu);

/* The grade of the file at `path` as read_anzan_grade reads it, silently:
** 1..ANZAN_KYUU_MAX, or 0 when the file is missing or holds no such grade. */
int peek_anzan_grade(const std::string &path);

/* Writes the file with grade `kyuu` in one step. Returns 0, or 1 after
** the message that it could not be written. */
int write_anzan_grade(const std::string &path, int kyuu);
