/*
** Pieces shared by the HTML reports.
*/
#include "reports/html.h"

#include <cstdio>

#include "console/console.h"

// Supplies fixed empty table cells and two encoders that are not interchangeable: html_escape for
// text shown in a page, html_link for a relative address in an href. Both go byte by byte and pass
// bytes from 0x80 up unchanged, so multibyte characters stay whole.
const char *const CELL_BLUE = "\t<td bgcolor=#cceeee></td>\n";
const char *const CELL_GREY = "\t<td bgcolor=#cccccc></td>\n";
const char *const CELL_PINK = "\t<td bgcolor=#ffeeee></td>\n";

std::string html_escape(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

void url_add_percent(std::string &url, unsigned char ch)
{
    // The upper four bits pick the first digit, the lower four the second: '#' (0x23) becomes %23.
    // An unsigned ch keeps the index within 0 to 15.
    static const char HEX[] = "0123456789ABCDEF";
    url += '%';
    url += HEX[ch >> 4];
    url += HEX[ch & 15];
}

std::string html_link(const std::string &relative)
{
    // '/' is absent so that folder separators survive.
    static const std::string SPECIAL = "\"#%&'<>?\\`^{|}";
    std::string url;
    for (unsigned char ch : relative) {
        if (ch >= 0x80 ||
            (ch > 0x20 && ch < 0x7F && SPECIAL.find(static_cast<char>(ch)) == std::string::npos))
            url += static_cast<char>(ch);
        else
            url_add_percent(url, ch);
    }
    return url;
}
