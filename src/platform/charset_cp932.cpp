/*
** Text in Shift_JIS, code page 932 (Windows): a lead byte 0x81-0x9F or
** 0xE0-0xFC and any second byte 0x40-0xFC except 0x7F make one character.
*/
#include "platform/charset.h"
#include "platform/os_charset.h"

static bool is_lead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

static bool is_trail(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

/* The length of the character that starts at i: 2 for a well-formed pair. */
static size_t char_len(const std::string &s, size_t i)
{
    if (is_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
        is_trail(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 1;
}

std::string plat_char_at(const std::string &s, size_t k)
{
    /* Character boundaries are only known from the start of the text. */
    size_t i = 0;
    for (;;) {
        size_t len = char_len(s, i);
        if (k < i + len) return s.substr(i, len);
        i += len;
    }
}

bool plat_has_ascii(const std::string &s, char ch)
{
    for (size_t i = 0; i < s.size(); i += char_len(s, i))
        if (s[i] == ch) return true;
    return false;
}

size_t plat_char_len(const std::string &s, size_t i)
{
    return char_len(s, i);
}

bool plat_char_is_printable(const std::string &s, size_t i)
{
    unsigned char b = static_cast<unsigned char>(s[i]);
    return b >= 0x20 && b != 0x7F;
}

bool plat_char_is_well_formed(const std::string &s, size_t i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    return char_len(s, i) == 2 || b < 0x80 || (b >= 0xA1 && b <= 0xDF);
}

size_t plat_text_width(const std::string &s)
{
    /* The console shows a two-byte character in two columns and a one-byte
    ** one (ASCII, half-width katakana) in one. */
    return s.size();
}

std::string plat_gp_cells(const std::string &s)
{
    return s; /* gnuplot keeps Shift_JIS byte by byte: two cells for two columns */
}

int plat_gp_cell_count(const std::string &s)
{
    return static_cast<int>(s.size());
}

/* Shift_JIS: ０-９ are 0x824F..0x8258; － is 0x817C (U+FF0D in code page 932). */
const FoldedChar OS_FOLDED_CHARS[] = {
    {"\x82\x4F", '0'}, {"\x82\x50", '1'}, {"\x82\x51", '2'}, {"\x82\x52", '3'}, {"\x82\x53", '4'},
    {"\x82\x54", '5'}, {"\x82\x55", '6'}, {"\x82\x56", '7'}, {"\x82\x57", '8'}, {"\x82\x58", '9'},
    {"\x81\x43", ','}, {"\x81\x44", '.'}, {"\x81\x7C", '-'}, {"\x81\x40", ' '},
};
const size_t OS_FOLDED_COUNT = sizeof OS_FOLDED_CHARS / sizeof OS_FOLDED_CHARS[0];

size_t plat_lost_char_at(const std::string &s)
{
    /* Windows converts a character outside code page 932 to "?" (one for each
    ** half of a surrogate pair), in the command line and the console alike. */
    for (size_t i = 0; i < s.size(); i += char_len(s, i))
        if (s[i] == '?') return i;
    return std::string::npos;
}
