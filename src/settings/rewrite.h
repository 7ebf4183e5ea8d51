/*
** Rewrites of the learner's settings file: its content as this run read it,
** split into whole lines, and its replacement, which never overwrites what
** another run (or an editor) changed in the meantime.
*/
#pragma once

#include <string>
#include <vector>

class TextFile;

/* The settings file as this run read it: every byte, and the lines with
** their line ends (a byte-order mark before the first one left out). A line
** is kept whole however long it is, so a rewrite never cuts one. */
struct SettingsText {
    std::string read;
    std::vector<std::string> lines;
};

/* Reads the open settings file from its start to its end. Returns 0, or -1
** when it could not be read (*out is then empty). */
int read_settings_text(TextFile &file, SettingsText *out);

/* The message that the settings file at `path` changed since this run read
** it, so that it was not rewritten. */
void report_settings_changed(const std::string &path);

/* Puts `text` in place of the settings file at `path` when the file still
** holds what `read` was read from. A settings file that is a link is
** rewritten where the link leads, the link kept, when that lies inside the
** "dat" folder. Returns 0; 1 after the message that the file changed since
** this run read it, or that it is a link that leads out of "dat" (it is
** then left as it was); -1 after the message that it could not be written
** and why (report_copy_failure; on Windows as the command "copy <tmp_name>
** <path>" of the temporary file "dum2" or "dum"). */
int replace_settings_file(const std::string &path, const SettingsText &read,
                          const std::string &text, const char *tmp_name);
