/*
** The program's own plotting settings file on Linux: a gnuplot script given
** to every run of gnuplot.
*/
#include "desktop/plot_settings.h"

#include "platform/platform.h"

std::string plot_settings_file()
{
    std::string dir = plat_app_data_dir();
    return dir.empty() ? std::string() : dir + PLAT_SEP "gnuplotrc";
}

std::string plot_settings_path()
{
    return plot_settings_file();
}
