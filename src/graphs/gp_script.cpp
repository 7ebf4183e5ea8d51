/*
** Text of gnuplot scripts.
*/
#include "graphs/gp_script.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "records/status_files.h"
#include "run/textfile.h"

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

std::string gp_quote(const std::string &text)
{
    std::string q;
    for (char c : text) {
        q.push_back(c);
        if (c == '\'') q.push_back('\'');
    }
    return q;
}

std::string gp_script_head()
{
    return "set encoding utf8\nset termoption noenhanced\n";
}

void gp_write_script(const std::string &path, const std::string &text)
{
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path);
    f.write(text);
}
