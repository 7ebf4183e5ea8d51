/*
** Desktop integration: the terminal window's title, the first-run offer of
** a desktop link with its Ctrl+Alt hotkey, and the plotting settings.
*/
#pragma once

#include <string>

/* The revision shown in the window title. */
#define MIPA_REVISION_TEXT " rev. " "2.17"

/* Sets the terminal window's title to the program's title and revision
** (only when standard output is a terminal; its old title is saved). */
void set_title();

/* Gives the terminal its saved title back (only on a terminal). */
void restore_title();

/* The first-run offer of the desktop link, skipped when `no_shortcut`
** exists, the desktop already holds the link, or there is no desktop.
** Declining writes `no_shortcut`; creating the link ends the run. */
void offer_desktop_link(const std::string &desktop_dir, const std::string &program_path);

/* Points the desktop entry at `link_path` to the program and its folder and
** offers the Ctrl+Alt hotkey. Returns 0 when the entry was saved, else -1. */
int set_hotkey(const std::string &link_path, const std::string &program_path,
               const std::string &work_dir);

/* The hotkey value of a letter: 0x0600 (Ctrl and Alt) plus its code. */
int hotkey_value(char letter);

/* The name "@": asks whether the plotting settings should be reset. Ends the run. */
[[noreturn]] void ask_plot_settings_reset();

/* Puts the program's plotting settings in the application-data folder when
** they are missing there (the working directory is the learner's folder).
** Returns 0, or 1 after reporting a failed copy. */
int prepare_plot_settings();
