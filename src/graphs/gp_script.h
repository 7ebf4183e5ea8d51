/*
** Text of gnuplot scripts: formatted appends, quoting of outside text, and
** the script file itself.
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"

#if defined(__GNUC__)
#define GP_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define GP_PRINTF_LIKE(f, a)
#endif

/* Settings before every fit: the fit log goes to the null device, the fit
** reports nothing on the console, and it stops after a bounded number of
** iterations (then FIT_CONVERGED is 0). */
#define GP_FIT_SETTINGS "set fit logfile \"" PLAT_NULL_DEVICE "\"\nset fit quiet maxiter 200\n"

/* Seconds that local time is ahead of UTC at calendar time `t`. gnuplot reads
** date strings as UTC wall-clock time, so a local date string stands for
** its calendar time plus this offset. */
long gp_utc_offset(std::time_t t);

/* Appends the printf-formatted text to `s`. */
void gp_appendf(std::string &s, const char *fmt, ...) GP_PRINTF_LIKE(2, 3);

/* `text` as a double-quoted gnuplot string that stands for exactly its
** bytes: letters, digits and " -_.,:/+=()[]" as they are, every other byte
** as an octal escape, so that neither the macro and backquote expansion of
** the line nor the string's reader can find anything in it but text. The
** one way outside text (a name, a settings value, a file name) enters a
** script; on every line it stays a string of its own. */
std::string gp_quote(const std::string &text);

/* A piece of a graph's text: the program's own words, or outside text (a
** name, a settings value), which stays raw here and is quoted by gp_quote
** only when a script line is written. */
struct GpPiece {
    std::string text;
    bool outside = false;
};

/* A label of a graph as data: it shows its pieces joined or, with `value`
** (a gnuplot expression), that text as a sprintf format whose one
** conversion shows the value. `place` is what follows the text on the
** window's command (" at screen 0.05, 0.98"); `value` is written there as it
** stands after the format's comma. */
struct GpLabel {
    int tag = 0;
    std::vector<GpPiece> text;
    std::string value = "";
    std::string place = "";
};

/* The text the label shows, its pieces joined (a format where it has a value). */
std::string gp_label_string(const GpLabel &label);

/* The window's command of the label with its line end: the program's words
** single-quoted, outside text through gp_quote, joined by " . "; with a
** value, "sprintf(<text>,<value>)". */
std::string gp_label_cmd(const GpLabel &label);

/* The window's command that writes the text of `label` as the word of the
** axis `axis` ("x", "y"), which gnuplot places beside the axis's numbers. */
std::string gp_axis_label_cmd(const char *axis, const GpLabel &label);

/* An element of a plot command as data: what it draws (the data file `file`,
** quoted when written, or else the expression `expr`), what stands before
** its key title, the title (the program's words) and what follows up to the
** next element (style, separator or line end), each as written. */
struct GpPlotItem {
    std::string file = "";
    std::string expr = "";
    std::string before = "";
    std::string title = "";
    std::string after = "";
    /* what stands before and after the title on the text terminal, where
    ** it differs: there a line type is drawn with a character of its own,
    ** which the key repeats */
    std::string text_before = "";
    std::string text_after = "";
};

/* The form a plot command is written for: the window (and the SVG file),
** the text terminal, or the text terminal with a key that needs no
** narrowing, where each title is padded to its columns (plat_gp_cells). */
enum class GpForm { window, text, text_cells };

/* The elements as the plot command of `form` writes them, one after another. */
std::string gp_plot_items(const std::vector<GpPlotItem> &items, GpForm form = GpForm::window);

/* The key titles of the elements, in order. */
std::vector<std::string> gp_titles(const std::vector<GpPlotItem> &items);

/* The lines every script of the program starts with: UTF-8 text, and labels
** and titles shown as written (no enhanced-text markup). */
std::string gp_script_head();

/* The SVG file of a graph in the learner's folder, beside the page (the
** folder names the learner): "<kyuu><category>_<graph>.svg", for grade 0
** "<graph>.svg", for a graph of the whole grade (no category)
** "<kyuu>_<graph>.svg"; a 暗算 category's carry "a" before its letter. */
std::string graph_svg_name(int kyuu, char category, const char *graph);

/* The tics of the axis `axis` ("x", "y") over lo..hi: a step of 1, 2 or 5
** times a power of ten that puts at most `most` tics there, never below
** `least` (the data's own resolution), and numbers written with the
** decimals the step needs, so that neither many tics nor long numbers come
** from a narrow range. */
std::string gp_tics_cmd(const char *axis, double lo, double hi, int most, double least);

/* Samples per curve in the window, where a script draws a curve that needs
** more than gnuplot's 100. */
constexpr int GP_WINDOW_SAMPLES = 10000;

/* The line that sets the samples per curve of an output `width` points wide
** (the SVG file's pixels, the text terminal's columns): a sample for each,
** never more than the window's `window_samples`; none where the script set
** none for the window (0), so that gnuplot's 100 stay. */
std::string gp_samples(int width, int window_samples);

/* Script lines that draw `drawing` (commands as the window takes them) into
** the SVG file `path` as well, with the same texts in the script's encoding
** and a list of Japanese fonts, and then return to the terminal shown. The
** old file is removed first; when it cannot be, or gnuplot has no SVG
** terminal, nothing is drawn, so that the graph shown never depends on it.
** Where the script set `window_samples` samples per curve for the window
** (0: it set none), the SVG file's curves take as many as its width needs,
** and the window's count is set again after it. */
std::string gp_svg_output(const std::string &path, const std::string &drawing,
                          int window_samples = 0);

/* Writes the script file; one that cannot be created ends the run (status 1)
** after its message. */
void gp_write_script(const std::string &path, const std::string &text);
