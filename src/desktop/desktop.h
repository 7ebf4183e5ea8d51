/*
** Desktop integration: the terminal window's title, the first-run offer of
** a desktop link with its Ctrl+Alt hotkey, and the plotting settings.
*/
#pragma once

#include <string>

/* The revision shown in the window title. */
#define MIPA_REVISION_TEXT " rev. " "2.17"

/* Sets the terminal window's title to the program's title and revision
** (only when standard output is a terminal; its old title is saved). On
** Windows the console's own title is kept and the revision appended to it. */
void set_title();

/* Gives the terminal its saved title back (only on a terminal). */
void restore_title();

/* The first-run offer of the desktop link, skipped when `no_shortcut`
** exists, the desktop already holds the link, or there is no desktop.
** Declining writes `no_shortcut`; creating the link ends the run. */
void offer_desktop_link(const std::string &desktop_dir, const std::string &program_path);

/* Points the desktop entry (on Windows the shell link) at `link_path` to the
** program and its folder and offers the Ctrl+Alt hotkey, which is confirmed
** once the link is saved. Returns 0 when the link was saved, else -1 after
** the report that it was not (then the run ends with the closing text). */
int set_hotkey(const std::string &link_path, const std::string &program_path,
               const std::string &work_dir);

/* The hotkey value of a letter: 0x0600 (Ctrl and Alt) plus its code. */
int hotkey_value(char letter);

/* The name "@": asks whether the plotting settings should be reset. Ends the run. */
[[noreturn]] void ask_plot_settings_reset();

/* Puts the program's plotting settings in the application-data folder when
** they are missing there (the working directory is the learner's folder).
** On Windows gnuplot (`gp_file`, when given) first runs templete/dumb.dem
** once, so that what it writes there is then replaced; a gnuplot that cannot
** be started ends the run. Returns 0, or 1 after reporting a failed copy. */
int prepare_plot_settings(const std::string &gp_file = std::string());
