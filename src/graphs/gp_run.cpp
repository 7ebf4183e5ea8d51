/*
** Running gnuplot on a script of the current folder.
*/
#include "graphs/gp_run.h"

#include <cstdio>
#include <vector>

#include "desktop/plot_settings.h"
#include "platform/platform.h"

/* The terminal command given before the script: the dumb terminal sized to
** the learner's terminal when no window can be shown (a window terminal
** would wait forever for its display), and also when a display exists but
** this gnuplot has no window terminal. */
static std::string terminal_command(bool display)
{
    int cols = 79, rows = 24;
    if (!plat_terminal_size(&cols, &rows)) cols = 79, rows = 24;
    char dumb[64];
    std::snprintf(dumb, sizeof dumb, "set term dumb size %d,%d", cols, rows);
    if (!display) return dumb;
    return std::string("if (GPVAL_TERM eq 'unknown') ") + dumb;
}

int run_gp(const std::string &gp_file, const std::string &script, bool discard_output, int *err)
{
    std::vector<std::string> argv = {gp_file};
    const std::string settings = plot_settings_path();
    if (!settings.empty() && plat_file_exists(settings)) argv.push_back(settings);
    argv.push_back("-e");
    argv.push_back(terminal_command(plat_display_available()));
    argv.push_back("." PLAT_SEP + script); /* a name that begins with "-" is no option */
    int e = 0;
    if (plat_run_program(argv, discard_output, &e) == -1) {
        if (err) *err = e;
        return -1;
    }
    return 0;
}

void report_gp_failure(const std::string &script, int err)
{
    std::printf("\"gp %s\"で実行エラー%dが起きました。\n", script.c_str(), err);
}
