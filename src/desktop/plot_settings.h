/*
** The program's own plotting settings (a Japanese font and a 1024x768
** window), kept in its application-data folder and given to every gnuplot run.
*/
#pragma once

#include <string>

/* The settings file in the application-data folder, or "" when that folder
** is unavailable. The file itself may be missing. */
std::string plot_settings_path();
