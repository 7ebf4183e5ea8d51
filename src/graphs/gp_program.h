/*
** The operating system's part of running gnuplot: where its program is found
** and what a learner is told when it is found nowhere.
*/
#pragma once

#include <string>

/* The program started for the gnuplot command `gp_file` of the conditions:
** the command itself, unless on Windows it is a bare name that is not on the
** PATH; then the first of its own name, gnuplot.exe and wgnuplot.exe in the
** folder gnuplot\bin of the standard installation folders (%ProgramFiles%,
** %ProgramW6432%, %ProgramFiles(x86)%, %LOCALAPPDATA%\Programs), else the
** command again (its start then reports it missing). */
std::string gp_program(const std::string &gp_file);

/* Prints, after the report of a gnuplot that could not be found, that one in
** the installer's default folder is found by itself, what the graphs need and
** on which line of `conf_file` the learner names gnuplot (nothing on Linux,
** whose report says the command's name). */
void gp_print_missing_notice(const std::string &conf_file);

/* Prints that gnuplot cannot start in the working folder `folder` because
** its path is too long, and what the learner can do (Windows only). */
void gp_print_folder_too_long(const std::string &folder);
