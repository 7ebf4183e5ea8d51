/*
** The program's own plotting settings file on Linux: a gnuplot script given
** to every run of gnuplot.
*/
#include "graphs/plot_settings.h"

#include "console/textfile.h"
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

/* The family of the first font "name,size" (or 'name') of a script line that
** is no comment; "" when the line gives none. */
static std::string font_of_line(const std::string &line)
{
    const size_t text = line.find_first_not_of(" \t");
    if (text == std::string::npos || line[text] == '#') return std::string();
    for (size_t at = line.find("font "); at != std::string::npos; at = line.find("font ", at + 1)) {
        const size_t open = line.find_first_not_of(' ', at + 5);
        if (open == std::string::npos || (line[open] != '"' && line[open] != '\'')) continue;
        const size_t end = line.find_first_of(std::string(",") + line[open], open + 1);
        if (end == std::string::npos) continue;
        std::string family = line.substr(open + 1, end - open - 1);
        while (!family.empty() && family.back() == ' ') family.pop_back();
        if (!family.empty()) return family;
    }
    return std::string();
}

std::string plot_settings_font()
{
    TextFile in("gnuplot" PLAT_SEP "gnuplotrc", "r");
    std::string line;
    while (in.is_open() && in.read_line(line)) {
        const std::string family = font_of_line(line);
        if (!family.empty()) return family;
    }
    return std::string();
}
