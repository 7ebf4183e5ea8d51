/*
** One run of the trainer: the phases from the name line to the end.
*/
#pragma once

/* Runs the trainer with the installation folder as the working directory
** and returns the exit status (0 or 1). */
int run_main(int argc, char **argv);
