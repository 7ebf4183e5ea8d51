/*
** Running gnuplot on a script of the current folder.
*/
#pragma once

#include <string>
#include <vector>

struct PlatErrorLog;

/* Columns and rows of gnuplot's text terminal in this run. */
struct GpTextSize {
    int cols = 79;
    int rows = 24;
};

/* The size run_gp gives the text terminal: the learner's terminal; when
** standard output is none, COLUMNS and LINES of the environment where they
** hold a size, else 79x24. Scripts lay out their texts for it. */
GpTextSize gp_text_size();

/* Runs `gp_file` on `script` (a file of the current folder) and waits for it,
** with the program's plotting settings and a terminal that can be shown where
** the run takes place; with discard_output gnuplot's standard output goes to
** the null device. Its standard error goes to HELPERS_LOG of the current
** folder, all but the scripts' pause texts; when gnuplot ends with a failure
** status its last message follows in one line on standard output. Returns 0
** (whatever gnuplot's own exit status), or -1 with *err when gnuplot could
** not be started at all. */
int run_gp(const std::string &gp_file, const std::string &script, bool discard_output, int *err);

/* Runs gnuplot as the command `gp_file` names it (see gp_program.h) with
** `args` and waits for it, as plat_run_program does. When it cannot be found,
** the report of the missing program is followed by a notice of what the
** graphs need and where gnuplot is named (on Windows), once in a run: the
** program found missing is not started again (127 without a report). A
** working folder too long for gnuplot (Windows) is told once in the same way,
** and the result is 127.
** Returns what plat_run_program returns (`log` as it takes it). */
int gp_run_program(const std::string &gp_file, const std::vector<std::string> &args,
                   bool discard_output, int *err, PlatErrorLog *log = nullptr);

/* Names the file whose 「gpファイル名」 line sets gnuplot, for that notice. */
void gp_set_conf_file(const std::string &conf_file);

/* Prints the report of a gnuplot run that could not be started:
** "\"gp %s\"で実行エラー%dが起きました。\n" with the script name. */
void report_gp_failure(const std::string &script, int err);
