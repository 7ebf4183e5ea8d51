/*
** The program's own plotting settings (a Japanese font and a 1024x768
** window), kept in the application-data folder.
*/
#pragma once

#include <string>

/* The settings file that every gnuplot run is given before its script, or
** "" when there is none to give: the application-data folder is unavailable,
** or (Windows) gnuplot reads its settings file from that folder by itself.
** The file itself may be missing. */
std::string plot_settings_path();

/* The font that the program's own plotting settings give the graphs, as
** the name "@" names it: on Linux the first font of gnuplot/gnuplotrc of the
** installation folder (the working directory), "" when it names none; on
** Windows "MS ゴシック", the font of its wgnuplot.ini. */
std::string plot_settings_font();

/* The program's settings file in the application-data folder, which the
** name "@" removes and the next run puts back: gnuplotrc, on Windows
** wgnuplot.ini. "" when that folder is unavailable. */
std::string plot_settings_file();
