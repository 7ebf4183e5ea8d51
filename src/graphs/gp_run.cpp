/*
** Running gnuplot on a script of the current folder.
*/
#include "graphs/gp_run.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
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

/* The text of the scripts' pause lines: gnuplot prints it on its standard
** error, where it is the only text the learner is to see. */
static const char *const GP_PAUSE_TEXT = "Enterキーを押してください";

/* The last line gnuplot wrote that is not blank: the line of its error. */
static std::string last_line(const std::string &text)
{
    size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos) return "";
    const size_t start = text.find_last_of('\n', end);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return text.substr(from, end + 1 - from);
}

/* A gnuplot that ended with a failure status: its error in one line and
** where all of its messages are. */
static void report_gp_error(const std::string &script, const std::string &written)
{
    const std::string line = last_line(written);
    const std::string log = plat_current_dir() + PLAT_SEP + HELPERS_LOG;
    if (line.empty())
        std::printf("\"gp %s\"でgnuplotのエラーが起きました(詳しくは\"%s\"をご覧ください)。\n",
                    script.c_str(), log.c_str());
    else
        std::printf("\"gp %s\"でgnuplotのエラーが起きました: %s (詳しくは\"%s\"をご覧ください)\n",
                    script.c_str(), line.c_str(), log.c_str());
}

/* The file that names gnuplot, and the program found missing in this run
** ("" while none was). */
static std::string g_conf_file;
static std::string g_missing;

void gp_set_conf_file(const std::string &conf_file)
{
    g_conf_file = conf_file;
}

int gp_run_program(const std::string &gp_file, const std::vector<std::string> &args,
                   bool discard_output, int *err, PlatErrorLog *log)
{
    std::vector<std::string> argv = {gp_program(gp_file)};
    if (argv[0] == g_missing) return 127; /* told once, before or after the drill */
    argv.insert(argv.end(), args.begin(), args.end());
    int rc = plat_run_program(argv, discard_output, err, log);
    if (rc == 126) { /* the working folder, not gnuplot, is the cause */
        if (g_missing.empty()) gp_print_folder_too_long(plat_current_dir());
        g_missing = argv[0];
        return 127;
    }
    if (rc == 127 && g_missing.empty()) {
        g_missing = argv[0];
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
    PlatErrorLog log;
    log.path = HELPERS_LOG;
    log.shown = GP_PAUSE_TEXT;
    const int rc = gp_run_program(gp_file, argv, discard_output, &e, &log);
    if (rc == -1) {
        if (err) *err = e;
        return -1;
    }
    if (log.taken && rc != 0 && rc != 127 && rc < 128) report_gp_error(script, log.written);
    return 0;
}

void report_gp_failure(const std::string &script, int err)
{
    std::printf("\"gp %s\"で実行エラー%dが起きました。\n", script.c_str(), err);
}
