/*
** Text of gnuplot scripts.
*/
#include "graphs/gp_script.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"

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

std::string gp_quote(const std::string &text)
{
    /* gnuplot 5.4 reads a doubled quote as one only between other characters
    ** (two pairs in a row, or a pair at the start, end the string), so the
    ** literal is closed around each quote and joined to a double-quoted one. */
    std::string q;
    for (char c : text) {
        if (c == '\'')
            q += "' . \"'\" . '";
        else
            q.push_back(c);
    }
    return q;
}

std::string gp_script_head()
{
    return "set encoding " PLAT_GP_ENCODING "\nset termoption noenhanced\n";
}

void gp_write_script(const std::string &path, const std::string &text)
{
    TextFile f(path, "w");
    if (!f.is_open()) end_unopenable(path);
    f.write(text);
    if (!f.close()) end_unopenable(path);
}
