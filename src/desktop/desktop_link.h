/*
** What the common desktop code and its two operating-system parts share:
** the link's file name and the texts of the hotkey dialogue.
*/
#pragma once

#include <string>

/* The desktop link's file name, in templete/ and on the desktop. */
extern const char *const LINK_NAME;

/* The texts of the link offer and the hotkey dialogue that name what this
** platform has: the link (a shortcut, a desktop entry) and the program. */
struct LinkWords {
    const char *offer;      /* the offer's head and what the link is for */
    const char *created;    /* the link is on the desktop */
    const char *keep_link;  /* in the hotkey question: keep the link */
    const char *start_over; /* how to choose another hotkey */
    const char *next_start; /* at the end of the run that made the link */
};
extern const LinkWords LINK_WORDS;

/* The hotkey question, asked once the link could be loaded: on an answer
** beginning with "y" also the letter question. Returns the upper-case letter
** A..Z, or 0 when no hotkey was wanted. */
char ask_hotkey_letter();

/* The texts that confirm the hotkey Alt+Ctrl+letter. */
void print_hotkey_set(char letter);

/* The report of a link that could not be saved: it would not start the
** program, and how to get a new one. */
void print_link_not_saved(const std::string &link_path);
