/*
** Text in UTF-8 (Linux).
*/
#include "platform/charset.h"

std::string plat_char_at(const std::string &s, size_t k)
{
    auto byte = [&](size_t j) { return static_cast<unsigned char>(s[j]); };
    if (byte(k) < 0x80) return s.substr(k, 1);
    size_t lead = k;
    while (lead > 0 && k - lead < 3 && (byte(lead) & 0xC0) == 0x80) lead--;
    unsigned char b = byte(lead);
    size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || lead + len <= k || lead + len > s.size()) return s.substr(k, 1);
    for (size_t j = lead + 1; j < lead + len; j++)
        if ((byte(j) & 0xC0) != 0x80) return s.substr(k, 1);
    return s.substr(lead, len);
}

bool plat_has_ascii(const std::string &s, char ch)
{
    return s.find(ch) != std::string::npos; /* UTF-8 never repeats ASCII inside a character */
}

/* The code point of the well-formed character `ch` (plat_char_at's result). */
static unsigned long code_point(const std::string &ch)
{
    const unsigned char b = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return b;
    unsigned long cp = b & (0x7F >> ch.size());
    for (size_t i = 1; i < ch.size(); i++) cp = cp << 6 | (static_cast<unsigned char>(ch[i]) & 0x3F);
    return cp;
}

static bool is_wide(unsigned long cp)
{
    static const unsigned long RANGES[][2] = {
        {0x1100, 0x115F},   /* Hangul Jamo */
        {0x2E80, 0x303E},   /* CJK radicals, symbols and punctuation */
        {0x3041, 0x33FF},   /* kana, CJK compatibility */
        {0x3400, 0x4DBF},   /* CJK extension A */
        {0x4E00, 0x9FFF},   /* CJK unified ideographs */
        {0xA000, 0xA4CF},   /* Yi */
        {0xAC00, 0xD7A3},   /* Hangul syllables */
        {0xF900, 0xFAFF},   /* CJK compatibility ideographs */
        {0xFE30, 0xFE4F},   /* CJK compatibility forms */
        {0xFF00, 0xFF60},   /* fullwidth forms */
        {0xFFE0, 0xFFE6},   /* fullwidth signs */
        {0x20000, 0x3FFFD}, /* CJK extensions B and later */
    };
    for (const auto &r : RANGES)
        if (cp >= r[0] && cp <= r[1]) return true;
    return false;
}

static const char ZERO_WIDTH_SPACE[] = "\xE2\x80\x8B";

int plat_text_columns(const std::string &s)
{
    int cols = 0;
    for (size_t i = 0; i < s.size();) {
        const std::string ch = plat_char_at(s, i);
        const unsigned long cp = code_point(ch);
        cols += is_wide(cp) ? 2 : cp == 0x200B ? 0 : 1;
        i += ch.size();
    }
    return cols;
}

std::string plat_gp_cells(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const std::string ch = plat_char_at(s, i);
        out += ch;
        if (is_wide(code_point(ch))) out += ZERO_WIDTH_SPACE;
        i += ch.size();
    }
    return out;
}

int plat_gp_cell_count(const std::string &s)
{
    int cells = 0;
    for (size_t i = 0; i < s.size(); i += plat_char_at(s, i).size()) cells++;
    return cells;
}
