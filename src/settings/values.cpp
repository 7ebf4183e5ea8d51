/*
** Readers of leading values and line rests of settings lines.
*/
#include "settings/values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Gives the index of the first character that is not white space, or the length when there is
// none; c_str() plus that index then points at the terminating zero, where no number starts.
static size_t skip_blanks(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                            s[i] == '\v' || s[i] == '\f'))
        i++;
    return i;
}

// Text behind the number is ignored, so "5 # x" gives 5. *value is written only on success.
bool read_int_value(const std::string &line, int *value)
{
    const char *start = line.c_str() + skip_blanks(line);
    char *end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older ERANGE would make a good
    // number fail.
    errno = 0;
    long v = std::strtol(start, &end, 10);
    // Where long has 64 bits, 3000000000 gets through strtol and only the int limits stop it;
    // where it has 32 bits, ERANGE does.
    if (end == start || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

/* strtod accepts forms a settings file never means (hexadecimal, inf, nan):
** only a decimal number with an optional exponent counts. */
static bool starts_decimal(const char *p)
{
    // A sign and then a point may stand before the first digit: "-.5" passes, "-inf" and "." do
    // not.
    if (*p == '+' || *p == '-') p++;
    if (*p == '.') p++;
    return *p >= '0' && *p <= '9';
}

bool read_double_value(const std::string &line, double *value)
{
    const char *start = line.c_str() + skip_blanks(line);
    if (!starts_decimal(start)) return false;
    const char *p = start;
    if (*p == '+' || *p == '-') p++;
    // Without this branch strtod would read "0x10" as 16.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        *value = 0.0; /* "0x.." reads as the number 0 followed by text */
        return true;
    }
    char *end = nullptr;
    double v = std::strtod(start, &end);
    // A number too large for a double, such as 1e999, comes back infinite and is refused here.
    if (end == start || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool read_float_value(const std::string &line, float *value)
{
    double d;
    if (!read_double_value(line, &d)) return false;
    float f = static_cast<float>(d);
    // 1e39 is finite as a double but not as a float, so the narrowed value needs its own check.
    if (!std::isfinite(f)) return false;
    *value = f;
    return true;
}

int get_int_rest(const std::string &line, std::string *rest)
{
    int v = 0;
    if (!read_int_value(line, &v)) v = 0;
    // The rest is located by the value's plain form, not by where reading stopped: "007 a" gives 7
    // and the rest " a".
    std::string digits = std::to_string(v);
    size_t at = line.find(digits);
    if (rest) *rest = at == std::string::npos ? std::string() : line.substr(at + digits.size());
    return v;
}

double get_double_rest(const std::string &line, std::string *rest)
{
    double v = 0.0;
    if (!read_double_value(line, &v)) v = 0.0;
    static const char set[] = "0123456789.+-";
    size_t first = line.find_first_of(set);
    if (rest) {
        if (first == std::string::npos) {
            *rest = std::string();
        } else {
            size_t after = line.find_first_not_of(set, first);
            *rest = after == std::string::npos ? std::string() : line.substr(after);
        }
    }
    return v;
}

/* value + rest, or value + tab + rest when `read_len` of the joined line is
** not the value's length. */
static std::string join_rest(const std::string &value, const std::string &rest,
                             size_t (*read_len)(const char *))
{
    // With the value "5" and the rest "3 a" the joined line "53 a" has a number of two characters
    // instead of one, so a tab goes between them.
    const std::string line = value + rest;
    return read_len(line.c_str()) == value.size() ? line : value + "\t" + rest;
}

static size_t int_len(const char *s)
{
    char *end = nullptr;
    std::strtol(s, &end, 10);
    return static_cast<size_t>(end - s);
}

static size_t double_len(const char *s)
{
    char *end = nullptr;
    std::strtod(s, &end);
    return static_cast<size_t>(end - s);
}

std::string join_int_rest(const std::string &value, const std::string &rest)
{
    return join_rest(value, rest, int_len);
}

std::string join_double_rest(const std::string &value, const std::string &rest)
{
    return join_rest(value, rest, double_len);
}

int atoi_value(const std::string &text)
{
    const char *start = text.c_str() + skip_blanks(text);
    errno = 0;
    long v = std::strtol(start, nullptr, 10);
    // Only a long wider than int can get past these limits; a narrower one was already held at its
    // own limits by strtol.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
