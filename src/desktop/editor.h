/*
** Opening the learner's settings file for editing: the name-line command e.
*/
#pragma once

#include <string>

/* Opens `path` (of the current folder) for editing. On Linux at a terminal
** the editor of $VISUAL, else of $EDITOR (split on blanks into program and
** arguments), else the system's choice (sensible-editor, editor, vi, the
** first found on PATH), runs on the console until it ends; otherwise, or
** when none can be started, the desktop's opener is given the file when a
** display can be reached; when nothing could be started, the file's path is
** printed with the text that no editor was found. On Windows the file is
** opened with its associated program. Every start that fails is reported.
** Returns 0 when an editor ended well or the opener was started, else 1
** after the report. */
int edit_settings_file(const std::string &path);
