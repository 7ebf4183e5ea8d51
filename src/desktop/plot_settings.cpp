/*
** The program's own plotting settings file.
*/
#include "desktop/plot_settings.h"

#include "platform/platform.h"

std::string plot_settings_path()
{
    std::string dir = plat_app_data_dir();
    return dir.empty() ? std::string() : dir + PLAT_SEP "gnuplotrc";
}
