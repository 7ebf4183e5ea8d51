/*
** The program's own plotting settings file on Windows: wgnuplot.ini in the
** application-data folder, where gnuplot for Windows reads it by itself.
*/
#include "graphs/plot_settings.h"

#include "platform/platform.h"

std::string plot_settings_file()
{
    std::string dir = plat_app_data_dir();
    return dir.empty() ? std::string() : dir + PLAT_SEP "wgnuplot.ini";
}

std::string plot_settings_font()
{
    return "MS ゴシック";
}

std::string plot_settings_path()
{
    return std::string(); /* nothing to pass: gnuplot finds wgnuplot.ini itself */
}
