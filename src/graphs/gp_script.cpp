/*
** Text of gnuplot scripts.
*/
#include "graphs/gp_script.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/charset.h"
#include "settings/conditions.h"

void gp_appendf(std::string &s, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char small[512];
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        s.append(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, again);
        s.append(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
}

/* Days since 1970-01-01 of a proleptic Gregorian date. */
static long days_from_civil(long y, long m, long d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long gp_utc_offset(std::time_t t)
{
    const std::tm lt = plat_local_time(t);
    const long wall = days_from_civil(lt.tm_year + 1900L, lt.tm_mon + 1L, lt.tm_mday) * 86400L +
                      lt.tm_hour * 3600L + lt.tm_min * 60L + lt.tm_sec;
    return wall - static_cast<long>(t);
}

/* The bytes a quoted text keeps as they are: letters, digits and
** punctuation that means nothing to gnuplot in any of its passes. */
static bool gp_inert(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr(" -_.,:/+=()[]", c) != nullptr);
}

std::string gp_quote(const std::string &text)
{
    /* gnuplot 5.4 expands @macros on the raw line (always on, tracking
    ** quotes crudely) and runs `commands` even inside double quotes, both
    ** before a string's escapes are read; so no quote, @, backquote,
    ** backslash, line end or byte beyond ASCII (whatever a reader takes for
    ** a multibyte character) is written as itself. An escape beginning with
    ** 0 is read with up to four digits: it is written with four. */
    std::string q = "\"";
    for (unsigned char c : text) {
        if (gp_inert(c)) {
            q.push_back(static_cast<char>(c));
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, c < 0100 ? "\\%04o" : "\\%03o", c);
            q += esc;
        }
    }
    return q + "\"";
}

/* The program's own words as a single-quoted literal (a quote doubled); a
** line break, which no single-quoted string holds, joined in as "\n". */
static std::string own_literal(const std::string &words)
{
    std::string s = "'";
    for (char c : words)
        s += c == '\''   ? std::string("''")
             : c == '\n' ? std::string("' . \"\\n\" . '")
                         : std::string(1, c);
    return s + "'";
}

std::string gp_label_string(const GpLabel &label)
{
    std::string text;
    for (const GpPiece &p : label.text) text += p.text;
    return text;
}

std::string gp_label_cmd(const GpLabel &label)
{
    std::string text;
    for (const GpPiece &p : label.text)
        text += (text.empty() ? "" : " . ") + (p.outside ? gp_quote(p.text) : own_literal(p.text));
    if (!label.value.empty()) text = "sprintf(" + text + "," + label.value + ")";
    std::string s;
    gp_appendf(s, "set label %d %s%s\n", label.tag, text.c_str(), label.place.c_str());
    return s;
}

std::string gp_plot_items(const std::vector<GpPlotItem> &items, GpForm form)
{
    const bool text = form != GpForm::window, cells = form == GpForm::text_cells;
    std::string s;
    for (const GpPlotItem &i : items)
        s += (i.file.empty() ? i.expr : gp_quote(i.file)) +
             (text && !i.text_before.empty() ? i.text_before : i.before) + "t " +
             own_literal(cells ? plat_gp_cells(i.title) : i.title) +
             (text && !i.text_after.empty() ? i.text_after : i.after);
    return s;
}

std::string gp_axis_label_cmd(const char *axis, const GpLabel &label)
{
    return std::string("set ") + axis + "label " + own_literal(gp_label_string(label)) + "\n";
}

std::vector<std::string> gp_titles(const std::vector<GpPlotItem> &items)
{
    std::vector<std::string> titles;
    for (const GpPlotItem &i : items) titles.push_back(i.title);
    return titles;
}

std::string gp_script_head()
{
    return "set encoding " PLAT_GP_ENCODING "\nset termoption noenhanced\n";
}

std::string graph_svg_name(int kyuu, char category, const char *graph)
{
    std::string stem;
    if (category)
        stem = std::to_string(kyuu) + category_tag(category) + "_";
    else if (kyuu != 0)
        stem = std::to_string(kyuu) + "_";
    return stem + graph + ".svg";
}

/* Fonts of the SVG files, the first that the browser has: Japanese fonts of
** Linux (fonts-ipafont-gothic, Noto CJK) and of Windows, then any. */
#define GP_SVG_FONTS "IPAGothic,IPAexGothic,Noto Sans CJK JP,Yu Gothic,Meiryo,MS Gothic,sans-serif"

std::string gp_tics_cmd(const char *axis, double lo, double hi, int most, double least)
{
    const double span = std::isfinite(hi - lo) && hi > lo ? hi - lo : 0.0;
    double step = least;
    for (double ten = least; step * most < span; ten *= 10.0)
        for (double m : {1.0, 2.0, 5.0}) {
            step = m * ten;
            if (step * most >= span) break;
        }
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    std::string s;
    gp_appendf(s, "set %stics %.*f\nset format %s '%%.%df'\n", axis, decimals, step, axis,
               decimals);
    return s;
}

std::string gp_samples(int width, int window_samples)
{
    if (window_samples <= 0) return "";
    std::string s;
    gp_appendf(s, "set samples %d\n", width < window_samples ? width : window_samples);
    return s;
}

std::string gp_svg_output(const std::string &path, const std::string &drawing, int window_samples)
{
    plat_remove_file(path);
    if (plat_file_exists(path) || plat_dir_exists(path)) return "";
    std::string s = "if (strstrt(GPVAL_TERMINALS, ' svg ') > 0) {\n";
    s += "set term push\n";
    s += "set term svg size 1024,768 noenhanced font \"" GP_SVG_FONTS ",12\"\n";
    gp_appendf(s, "set output %s\n", gp_quote(path).c_str());
    s += gp_samples(1024, window_samples);
    s += drawing;
    if (window_samples > 0) gp_appendf(s, "set samples %d\n", window_samples);
    s += "unset output\n";
    s += "set term pop\n";
    s += "}\n";
    return s;
}

void gp_write_script(const std::string &path, const std::string &text)
{
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path, f.fault());
    f.write(text);
    if (!f.close()) end_unopenable(path, f.fault());
}
