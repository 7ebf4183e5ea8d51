/*
** The record list of all learners (the name "#"): one HTML table of every
** summary file below dat, opened in the browser.
*/
#pragma once

/* Shows the record list; the working directory is the installation folder.
** Always ends the run. */
[[noreturn]] void show_record_list();

/* Writes rec_list.htm from rec_list.txt in the current folder (dat).
** Returns 0, or 1 after a reported failure (the wait is done). */
int mk_rec_list();
