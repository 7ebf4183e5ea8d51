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
    if (size.rows > 10) size.rows -= 1;
    return size;
}

/* The pieces of a text that wrapping keeps together: characters, and in a
** format its conversion ("%.2f") or "%%". */
static std::vector<std::string> text_pieces(const std::string &text, bool format)
{
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        size_t len = plat_char_at(text, i).size();
        if (format && text[i] == '%') {
            len = 1;
            if (i + 1 < text.size() && text[i + 1] == '%') {
                len = 2;
            } else {
                while (i + len < text.size() &&
                       std::string("-+ #.0123456789").find(text[i + len]) != std::string::npos)
                    len++;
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
    for (size_t i = 0; (i = line.find('%', i)) != std::string::npos; i += 2)
        if (i + 1 >= line.size() || line[i + 1] != '%') return true;
    return false;
}

static int piece_cols(const std::string &piece, int value_cols)
{
    if (piece.size() > 1 && piece[0] == '%') return piece == "%%" ? 1 : value_cols;
    return static_cast<int>(plat_text_width(piece));
}

static bool breaks_after(const std::string &piece)
{
    return piece == " " || piece == "," || piece == "、" || piece == "。" || piece == "，";
}

static std::string trimmed(const std::string &s)
{
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> gp_wrap(const std::string &text, int cols, int value_cols)
{
    const std::vector<std::string> pieces = text_pieces(text, value_cols > 0);
    std::vector<std::string> lines;
    std::string line;
    int used = 0;
    size_t brk = std::string::npos; /* bytes of `line` up to its last break */
    int brk_cols = 0;
    for (const std::string &p : pieces) {
        const int w = piece_cols(p, value_cols);
        if (used + w > cols && !line.empty()) {
            std::string rest;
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
        if (breaks_after(p)) brk = line.size(), brk_cols = used;
    }
    if (!trimmed(line).empty() || lines.empty()) lines.push_back(trimmed(line));
    return lines;
}

/* Appends the text of the string literal at `i` of a script line to `text`:
** a single-quoted one (a doubled quote stands for one) or a double-quoted
** one with octal escapes (as gp_quote writes it; gnuplot reads up to four
** digits after a 0, else up to three). Returns the index after its closing
** quote, or npos when no literal begins at `i`. */
static size_t read_literal(const std::string &s, size_t i, std::string &text)
{
    if (i >= s.size() || (s[i] != '\'' && s[i] != '"')) return std::string::npos;
    const char quote = s[i++];
    while (i < s.size()) {
        if (s[i] == quote && !(quote == '\'' && s.compare(i, 2, "''") == 0)) return i + 1;
        if (s[i] == quote) { /* a doubled single quote */
            text += quote;
            i += 2;
        } else if (quote == '"' && s[i] == '\\' && i + 1 < s.size()) {
            const size_t most = s[i + 1] == '0' ? 4 : 3;
            size_t n = 0;
            int byte = 0;
            while (n < most && i + 1 + n < s.size() && s[i + 1 + n] >= '0' && s[i + 1 + n] <= '7')
                byte = byte * 8 + (s[i + 1 + n++] - '0');
            text += n > 0 ? static_cast<char>(byte) : s[i + 1];
            i += 1 + (n > 0 ? n : 1);
        } else {
            text += s[i++];
        }
    }
    return std::string::npos;
}

std::string gp_label_text(const std::string &label_cmd)
{
    /* the text is one literal or several joined by " . " */
    std::string text;
    size_t i = label_cmd.find_first_of("'\"");
    while ((i = read_literal(label_cmd, i, text)) != std::string::npos &&
           label_cmd.compare(i, 3, " . ") == 0)
        i += 3;
    return text;
}

std::string gp_text_cells(const std::string &line, int key_cols)
{
    const bool overruns =
        static_cast<int>(plat_text_width(line)) - plat_gp_cell_count(line) > key_cols;
    return overruns ? plat_gp_cells(line) : line;
}

std::vector<GpText> gp_name_texts(const std::string &text)
{
    /* the name ends before the grade ("5級相当") or, at grade 0, before the maximum */
    const size_t grade = text.rfind("級相当");
    size_t end = grade != std::string::npos ? text.rfind(", ", grade) : text.rfind(", 最大値:");
    if (end == std::string::npos) return {{text, ""}};
    end += 1; /* the comma stays with the name */
    const std::string widest = "お名前:" + std::string(64, 'x') + ",";
    return {{text.substr(0, end), "", widest}, {trimmed(text.substr(end)), ""}};
}

/* One line of a text as a label command on `row` (counted from the top). */
static std::string text_line(int tag, const std::string &line, const std::string &value, int row,
                             GpTextSize size, int key_cols)
{
    std::string s, cells = gp_text_cells(line, key_cols);
    const int y = size.rows - 1 - row;
    if (!value.empty() && has_conversion(line)) {
        gp_appendf(s, "set label %d sprintf(%s, %s) at character 0, %d\n", tag,
                   gp_quote(cells).c_str(), value.c_str(), y);
        return s;
    }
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

std::string gp_text_titles(std::string plot, const std::vector<std::string> &titles)
{
    for (const std::string &t : titles) {
        const std::string from = "t '" + t + "'", to = "t '" + plat_gp_cells(t) + "'";
        for (size_t at = 0; (at = plot.find(from, at)) != std::string::npos; at += to.size())
            plot.replace(at, from.size(), to);
    }
    return plot;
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
    int row = 0, tag = 100;
    for (const GpText &t : texts) {
        /* a value of up to 12 characters, as "%.2f" writes 123456789.00 */
        std::vector<std::string> lines = gp_wrap(t.text, cols - 1, t.value.empty() ? 0 : 12);
        if (!t.widest.empty())
            lines.resize(std::max(lines.size(), gp_wrap(t.widest, cols - 1).size()));
        for (const std::string &line : lines)
            s += text_line(++tag, line, t.value, row++, size, key_cols);
    }
    if (!axis.empty()) s += text_line(++tag, axis, "", row++, size, key_cols);
    gp_appendf(s, "set tmargin %d\n", row);
    s += "set size 1,1\n";
    if (rows_used) *rows_used = row;
    s += "set key outside right top vertical Left reverse\n";
    return s;
}

std::string gp_shown(const std::string &text_version, const std::string &window_version)
{
    return "if (GPVAL_TERM eq 'dumb') {\n" + text_version + "} else {\n" + window_version + "}\n";
}
