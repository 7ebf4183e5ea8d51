/*
** What the common desktop code and its two operating-system parts share:
** the link's file name and the texts of the hotkey dialogue.
*/
#pragma once

#include <string>

/* The desktop link's file name, in templete/ and on the desktop. */
extern const char *const LINK_NAME;

/* The hotkey question, asked once the link could be loaded: on an answer
** beginning with "y" also the letter question. Returns the upper-case letter
** A..Z, or 0 when no hotkey was wanted. */
char ask_hotkey_letter();

/* The texts that confirm the hotkey Alt+Ctrl+letter. */
void print_hotkey_set(char letter);

/* The report of a link that could not be saved: it would not start the
** program, and how to get a new one. */
void print_link_not_saved(const std::string &link_path);
