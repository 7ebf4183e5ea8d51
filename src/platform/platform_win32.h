/*
** Windows-only part of the operating-system layer: the console window's
** title and the shell link (.lnk) with its hotkey. Strings are ANSI
** (code page 932 on the Japanese Windows the program is made for).
*/
#pragma once

#include <string>

/* ---- Console title ---- */

/* Reads the console window's title (at most 1023 bytes) into *title.
** Returns false when the process has no console. */
bool win_console_title(std::string *title);

/* Sets the console window's title. */
void win_set_console_title(const std::string &title);

/* Finds the console window: the title becomes for a moment "%d/%d" of the
** tick count and the process id, a text no other window has, and after 40 ms
** the top-level window of exactly that title is looked up. Returns its
** handle, or nullptr; the caller sets the title it wants afterwards. */
void *win_find_console_window();

/* ---- Programs ---- */

/* The full path of the program `name` as starting it would find it (the
** program's folder, the current and the system folders, then PATH; ".exe"
** added when it has no extension), or "" when there is none. */
std::string win_find_program(const std::string &name);

/* Starts the opener script `script` in the Windows Script Host of the system
** folder without waiting. When the host or its VBScript engine (vbscript.dll
** beside it) is missing or the host cannot be started, opens `page`, the page
** the script would show, as plat_open_document does. Test hooks:
** MIPA_SCRIPT_HOST names another host; MIPA_OPENER alone receives the script.
** Returns 0, 1 (nothing could open, reported on standard error) or -1 with
** *err when no child process can be started at all. */
int win_open_script(const std::string &script, const std::string &page, int *err);

/* ---- Shell link ---- */

/* One shell link object being edited: its IShellLinkA and IPersistFile. */
struct WinShellLink {
    void *link = nullptr;
    void *file = nullptr;
};

/* Initialises COM for the thread and creates the shell link object with its
** persist-file interface. Returns 0, or -1 with nothing held. */
int win_link_create(WinShellLink *l);

/* Loads the link file `path` for reading. Returns 0 or -1. */
int win_link_load(WinShellLink *l, const std::string &path);

/* Points the link at `program` with `work_dir` as its working directory. */
void win_link_set_target(WinShellLink *l, const std::string &program, const std::string &work_dir);

/* Sets the link's hotkey (low byte the virtual key, high byte the modifiers). */
void win_link_set_hotkey(WinShellLink *l, int value);

/* Saves the link to `path` and remembers it as the link's file. Returns 0,
** or -1 when it could not be saved. */
int win_link_save(WinShellLink *l, const std::string &path);

/* Releases both interfaces (either may be missing). */
void win_link_release(WinShellLink *l);
