/*
** Running gnuplot on a script of the current folder.
*/
#include "graphs/gp_run.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphs/gp_program.h"
#include "graphs/plot_settings.h"
#include "platform/platform.h"

/* A size from the environment, between 10 and 1000 (else `fallback`). */
static int env_size(const char *name, int fallback)
{
    const std::string v = plat_getenv(name);
    const int n = std::atoi(v.c_str());
    return n >= 10 && n <= 1000 ? n : fallback;
}

GpTextSize gp_text_size()
{
    GpTextSize size;
    int cols = 0, rows = 0;
    if (plat_terminal_size(&cols, &rows)) {
        size.cols = cols, size.rows = rows;
    } else {
        size.cols = env_size("COLUMNS", size.cols);
        size.rows = env_size("LINES", size.rows);
    }
    return size;
}

/* The terminal command given before the script: the dumb terminal sized to
** the learner's terminal when no window can be shown (a window terminal
** would wait forever for its display), and also when a display exists but
** this gnuplot has no window terminal. */
static std::string terminal_command(bool display)
{
    const GpTextSize size = gp_text_size();
    char dumb[64];
    std::snprintf(dumb, sizeof dumb, "set term dumb size %d,%d", size.cols, size.rows);
    if (!display) return dumb;
    return std::string("if (GPVAL_TERM eq 'unknown') ") + dumb;
}

/* The file that names gnuplot, and whether the notice of a missing gnuplot
** was printed in this run. */
static std::string g_conf_file;
static bool g_missing_noticed = false;

void gp_set_conf_file(const std::string &conf_file)
{
    g_conf_file = conf_file;
}

int gp_run_program(const std::string &gp_file, const std::vector<std::string> &args,
                   bool discard_output, int *err)
{
    std::vector<std::string> argv = {gp_program(gp_file)};
    argv.insert(argv.end(), args.begin(), args.end());
    int rc = plat_run_program(argv, discard_output, err);
    if (rc == 127 && !g_missing_noticed) {
        g_missing_noticed = true;
        gp_print_missing_notice(g_conf_file);
    }
    return rc;
}

int run_gp(const std::string &gp_file, const std::string &script, bool discard_output, int *err)
{
    std::vector<std::string> argv;
    const std::string settings = plot_settings_path();
    if (!settings.empty() && plat_file_exists(settings)) argv.push_back(settings);
    argv.push_back("-e");
    argv.push_back(terminal_command(plat_display_available()));
    argv.push_back("." PLAT_SEP + script); /* a name that begins with "-" is no option */
    int e = 0;
    if (gp_run_program(gp_file, argv, discard_output, &e) == -1) {
        if (err) *err = e;
        return -1;
    }
    return 0;
}

void report_gp_failure(const std::string &script, int err)
{
    std::printf("\"gp %s\"で実行エラー%dが起きました。\n", script.c_str(), err);
}
