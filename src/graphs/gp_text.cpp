/*
** The graphs on gnuplot's text terminal.
*/
#include "graphs/gp_text.h"

#include <algorithm>
#include <cstdio>

#include "graphs/gp_script.h"
#include "platform/charset.h"

GpTextSize gp_text_canvas()
{
    GpTextSize size = gp_text_size();
    // A 24-row terminal gives a canvas of 23 rows, while one of 10 rows or fewer keeps them all,
    // since there a lost row costs too much of the graph.
    if (size.rows > 10) size.rows -= 1;
    return size;
}

/* The pieces of a text that wrapping keeps together: characters, and in a
** format its conversion ("%.2f") or "%%". */
static std::vector<std::string> text_pieces(const std::string &text, bool format)
{
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        // The index moves on by this length, so a multibyte character stays in one piece and
        // wrapping cannot cut through its bytes.
        size_t len = plat_char_at(text, i).size();
        if (format && text[i] == '%') {
            len = 1;
            if (i + 1 < text.size() && text[i + 1] == '%') {
                len = 2;
            } else {
                while (i + len < text.size() &&
                       std::string("-+ #.0123456789").find(text[i + len]) != std::string::npos)
                    len++;
                // For "%.2f" the scan takes "%", then ".2", then this letter: 4 bytes in one
                // piece. A text that ends before the letter keeps what it has.
                if (i + len < text.size()) len++; /* the conversion's letter */
            }
        }
        pieces.push_back(text.substr(i, len));
        i += len;
    }
    return pieces;
}

/* Whether a line of a format holds its conversion. */
static bool has_conversion(const std::string &line)
{
    // The step of 2 passes both halves of "%%", so the second is not taken for the start of a
    // conversion: in "100%% %.2f" the search goes on from index 5 and finds the "%" at 6.
    for (size_t i = 0; (i = line.find('%', i)) != std::string::npos; i += 2)
        if (i + 1 >= line.size() || line[i + 1] != '%') return true;
    return false;
}

static int piece_cols(const std::string &piece, int value_cols)
{
    // Only a format yields pieces longer than one byte that begin with "%"; in plain text a "%" is
    // a piece of its own and is measured as a character.
    if (piece.size() > 1 && piece[0] == '%') return piece == "%%" ? 1 : value_cols;
    return static_cast<int>(plat_text_width(piece));
}

static bool breaks_after(const std::string &piece)
{
    return piece == " " || piece == "," || piece == "、" || piece == "。" || piece == "，";
}

static std::string trimmed(const std::string &s)
{
    // A string of blanks alone has no first non-blank, so it becomes empty before `e` is used.
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> gp_wrap(const std::string &text, int cols, int value_cols)
{
    const size_t end = text.find('\n');
    if (end != std::string::npos) { /* a line break of the text's own */
        // Each side is wrapped on its own, and an empty side still gives one empty line, so two
        // line breaks in a row leave an empty row.
        std::vector<std::string> lines = gp_wrap(text.substr(0, end), cols, value_cols);
        for (const std::string &l : gp_wrap(text.substr(end + 1), cols, value_cols))
            lines.push_back(l);
        return lines;
    }
    const std::vector<std::string> pieces = text_pieces(text, value_cols > 0);
    std::vector<std::string> lines;
    std::string line;
    int used = 0;
    size_t brk = std::string::npos; /* bytes of `line` up to its last break */
    int brk_cols = 0;
    for (const std::string &p : pieces) {
        const int w = piece_cols(p, value_cols);
        // The test for an empty line lets a piece wider than `cols` stand alone instead of pushing
        // empty lines before it.
        if (used + w > cols && !line.empty()) {
            std::string rest;
            // With 40 columns a break after column 20 is used, but one after column 18 is not: the
            // line is then cut between characters rather than left more than half empty.
            if (brk != std::string::npos && brk_cols * 2 >= cols) { /* a break near enough */
                rest = line.substr(brk);
                line.resize(brk);
            }
            lines.push_back(trimmed(line));
            line = trimmed(rest).empty() ? "" : rest.substr(rest.find_first_not_of(' '));
            used = static_cast<int>(plat_text_width(line));
            brk = std::string::npos;
        }
        if (line.empty() && p == " ") continue;
        line += p;
        used += w;
        // Both marks are taken after the piece is added, so a comma stays at the end of the upper
        // line.
        if (breaks_after(p)) brk = line.size(), brk_cols = used;
    }
    // A blank remainder adds no line, but a text that is blank throughout still gives one, so
    // callers get at least one row.
    if (!trimmed(line).empty() || lines.empty()) lines.push_back(trimmed(line));
    return lines;
}

std::string gp_text_cells(const std::string &line, int key_cols)
{
    const bool overruns =
        static_cast<int>(plat_text_width(line)) - plat_gp_cell_count(line) > key_cols;
    return overruns ? plat_gp_cells(line) : line;
}

std::vector<GpText> gp_name_texts(const GpLabel &label1)
{
    std::string name; /* up to the name's end, with the comma that follows it */
    size_t i = 0;
    while (i < label1.text.size() && !label1.text[i].outside) name += label1.text[i++].text;
    // Without an outside piece there is no name to set apart, and the whole label comes back as a
    // single text.
    if (i == label1.text.size()) return {{gp_label_string(label1), ""}};
    name += label1.text[i++].text + ",";
    std::string rest;
    while (i < label1.text.size()) rest += label1.text[i++].text;
    const std::string widest = "お名前:" + std::string(64, 'x') + ",";
    // The comma was already put after the name, so one that opens the rest is dropped here.
    return {{name, "", widest}, {trimmed(rest.substr(rest.compare(0, 1, ",") == 0)), ""}};
}

GpText gp_label_gptext(const GpLabel &label)
{
    /* the window's command may write the value after a blank */
    const size_t v = label.value.find_first_not_of(' ');
    // A value of blanks alone counts as none, which also keeps `substr` from being called with
    // npos.
    return {gp_label_string(label), v == std::string::npos ? "" : label.value.substr(v)};
}

/* One line of a text as a label command on `row` (counted from the top). */
static std::string text_line(int tag, const std::string &line, const std::string &value, int row,
                             GpTextSize size, int key_cols)
{
    std::string s, cells = gp_text_cells(line, key_cols);
    // Rows count down from the top but gnuplot's character coordinates count up from the bottom:
    // on 23 rows, row 0 is y 22.
    const int y = size.rows - 1 - row;
    // Wrapping may spread a format over several lines; only the one that holds the conversion may
    // go through sprintf with the value.
    if (!value.empty() && has_conversion(line)) {
        gp_appendf(s, "set label %d sprintf(%s, %s) at character 0, %d\n", tag,
                   gp_quote(cells).c_str(), value.c_str(), y);
        return s;
    }
    // After one "%" of a pair is erased, `at++` steps over the other, so "%%%%" becomes "%%" and
    // not "%".
    for (size_t at = 0; !value.empty() && (at = cells.find("%%", at)) != std::string::npos; at++)
        cells.erase(at, 1); /* no sprintf on this line: "%%" shows as "%" */
    gp_appendf(s, "set label %d %s at character 0, %d\n", tag, gp_quote(cells).c_str(), y);
    return s;
}

int gp_key_cols(const std::vector<std::string> &titles)
{
    int most = 0;
    for (const std::string &t : titles) {
        const int over = static_cast<int>(plat_text_width(t)) - plat_gp_cell_count(t);
        if (over > most) most = over;
    }
    return most;
}

std::string gp_text_layout(const std::vector<GpText> &texts, const std::string &axis,
                           GpTextSize size, int key_cols, int *rows_used, int window_samples)
{
    const int cols = size.cols - key_cols;
    std::string s;
    gp_appendf(s, "set term dumb size %d,%d noenhanced\n", cols, size.rows);
    s += gp_samples(cols, window_samples);
    s += "unset label\n";
    s += "unset title\n";
    s += "unset ylabel\n"; /* the axis's word stands above the frame */
    // Each line gets a tag of its own, from 101 up, because a label set again under the same tag
    // replaces the earlier one.
    int row = 0, tag = 100;
    for (const GpText &t : texts) {
        /* a value of up to 12 characters, as "%.2f" writes 123456789.00 */
        std::vector<std::string> lines = gp_wrap(t.text, cols - 1, t.value.empty() ? 0 : 12);
        // Taking the larger count means no line is lost; the added empty lines still use up rows,
        // which holds the following texts in place.
        if (!t.widest.empty())
            lines.resize(std::max(lines.size(), gp_wrap(t.widest, cols - 1).size()));
        for (const std::string &line : lines)
            s += text_line(++tag, line, t.value, row++, size, key_cols);
    }
    if (!axis.empty()) s += text_line(++tag, axis, "", row++, size, key_cols);
    // The margin equals the rows used, padding and axis word included, so the frame begins below
    // the last text.
    gp_appendf(s, "set tmargin %d\n", row);
    s += "set size 1,1\n";
    if (rows_used) *rows_used = row;
    s += "set key outside right top vertical Left reverse\n";
    return s;
}

std::string gp_shown(const std::string &text_version, const std::string &window_version)
{
    // The terminal is tested once, before the text version's own "set term dumb" runs. Both
    // versions must end with a line end, or the closing brace would join their last command.
    return "if (GPVAL_TERM eq 'dumb') {\n" + text_version + "} else {\n" + window_version + "}\n";
}
