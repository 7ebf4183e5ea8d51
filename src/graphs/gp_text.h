/*
** The graphs on gnuplot's text terminal: texts wrapped to the terminal's
** width and stacked above the frame, the key beside it, each graph drawn once.
*/
#pragma once

#include <string>
#include <vector>

#include "graphs/gp_run.h"
#include "graphs/gp_script.h"

/* The text terminal's canvas: gp_text_size() less the row that gnuplot's
** pause prompt takes below the graph, so that no row of it scrolls away. */
GpTextSize gp_text_canvas();

/* A text of a graph: shown as it is, or with `value` (a gnuplot expression)
** in place of the one conversion of `text`, which is then a sprintf format. */
struct GpText {
    std::string text;
    std::string value = "";
    std::string widest = ""; /* when given, the text keeps the rows this one would take */
};

/* `text` in lines of at most `cols` columns (double-width characters count
** two), broken after a blank or a comma where one is near enough, else
** between two characters, and after each line break of its own. A conversion of a format counts as
*`value_cols`
** columns and is never broken. */
std::vector<std::string> gp_wrap(const std::string &text, int cols, int value_cols = 0);

/* Label 1 (the learner's name, its first outside piece, then the grade and
** conditions) as two texts: "お名前:<name>," in the rows that the longest
** name (64 bytes, the name line's limit) would take, and what follows; so
** the learner's name moves no other text from its line. */
std::vector<GpText> gp_name_texts(const GpLabel &label1);

/* A label as a text of the text terminal: its text and its value. */
GpText gp_label_gptext(const GpLabel &label);

/* The columns by which the widest of the key's titles overruns its cells on
** the text terminal: gnuplot gives a double-width character one cell. */
int gp_key_cols(const std::vector<std::string> &titles);

/* A line of text for the text terminal narrowed by `key_cols`: as it is
** where its overrun (gnuplot's cells short of its columns) fits into the
** narrowing, else padded to its columns (plat_gp_cells). */
std::string gp_text_cells(const std::string &line, int key_cols);

/* The commands that lay a graph out on the text terminal of `size`: the
** terminal narrowed by `key_cols` (the double-width characters of the
** longest key title, which gnuplot draws one cell each), its samples per
** curve (gp_samples, for a script that set `window_samples` for the
** window), no other labels, no title and no word beside the vertical axis, `texts` wrapped and
*stacked from
** the top row, `axis` (the vertical axis's word) on the row above the frame,
** and the key outside the frame on the right. *rows_used (when given) is the
** number of rows above the frame, which is also the top margin. */
std::string gp_text_layout(const std::vector<GpText> &texts, const std::string &axis,
                           GpTextSize size, int key_cols, int *rows_used = nullptr,
                           int window_samples = 0);

/* The drawing commands of a graph as the terminal shown takes them: the
** text terminal `text_version`, any other `window_version`. */
std::string gp_shown(const std::string &text_version, const std::string &window_version);
