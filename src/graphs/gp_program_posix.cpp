/*
** Running gnuplot on Linux: the command as the grade file names it, looked
** up on the PATH when it is a bare name.
*/
#include "graphs/gp_program.h"

std::string gp_program(const std::string &gp_file)
{
    return gp_file;
}

void gp_print_missing_notice(const std::string &) {}

void gp_print_folder_too_long(const std::string &) {}
