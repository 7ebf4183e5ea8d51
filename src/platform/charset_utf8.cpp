/*
** Text in UTF-8 (Linux).
*/
#include "platform/charset.h"
#include "platform/os_charset.h"

// Finds character boundaries in UTF-8 text and derives lengths, widths and cell counts from them.
// Two scanners do the work: plat_char_at takes the index of any byte and steps back to the lead,
// while utf8_len needs the index of a first byte and backs the length, printable and well-formed
// tests. The width and gnuplot functions walk the text by the size of what plat_char_at returns,
// which is at least 1, so stray bytes cannot stall them. No state is kept between calls.
std::string plat_char_at(const std::string &s, size_t k)
{
    auto byte = [&](size_t j) { return static_cast<unsigned char>(s[j]); };
    if (byte(k) < 0x80) return s.substr(k, 1);
    // At most three steps back, since a character has at most four bytes.
    size_t lead = k;
    while (lead > 0 && k - lead < 3 && (byte(lead) & 0xC0) == 0x80) lead--;
    unsigned char b = byte(lead);
    size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // The middle test catches a stray byte after a complete character: in C3 A9 A9 with k = 2,
    // lead is 0 and len 2, so the last A9 is returned alone.
    if (len == 0 || lead + len <= k || lead + len > s.size()) return s.substr(k, 1);
    for (size_t j = lead + 1; j < lead + len; j++)
        if ((byte(j) & 0xC0) != 0x80) return s.substr(k, 1);
    return s.substr(lead, len);
}

bool plat_has_ascii(const std::string &s, char ch)
{
    return s.find(ch) != std::string::npos; /* UTF-8 never repeats ASCII inside a character */
}

/* The length of the well-formed sequence at i (RFC 3629: no overlong form,
** no surrogate, nothing above U+10FFFF), or 0. */
static size_t utf8_len(const std::string &s, size_t i)
{
    auto byte = [&](size_t j) { return static_cast<unsigned char>(s[j]); };
    unsigned char b = byte(i);
    if (b < 0x80) return 1;
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF; /* the range of the second byte */
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        // E0 with a second byte below A0 would be overlong (under U+0800); ED with one above 9F
        // would be a surrogate.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF, the limits of four-byte characters.
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t j = i + 2; j < i + len; j++)
        if ((byte(j) & 0xC0) != 0x80) return 0;
    return len;
}

size_t plat_char_len(const std::string &s, size_t i)
{
    size_t len = utf8_len(s, i);
    return len == 0 ? 1 : len;
}

bool plat_char_is_printable(const std::string &s, size_t i)
{
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F) return false;
    if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)
        return false; /* U+0080..U+009F */
    return utf8_len(s, i) != 0;
}

bool plat_char_is_well_formed(const std::string &s, size_t i)
{
    return utf8_len(s, i) != 0;
}

/* Code points shown in two columns: the wide and fullwidth blocks of East
** Asian scripts, their punctuation and symbols, and the emoji. */
static bool is_wide(unsigned long cp)
{
    static const unsigned long WIDE[][2] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    for (const auto &range : WIDE)
        if (cp >= range[0] && cp <= range[1]) return true;
    return false;
}

size_t plat_text_width(const std::string &s)
{
    size_t width = 0;
    for (size_t k = 0; k < s.size();) {
        const std::string ch = plat_char_at(s, k);
        // A stray byte keeps its own value, at most 0xFF and so below every wide range: one
        // column.
        unsigned long cp = static_cast<unsigned char>(ch[0]);
        if (ch.size() > 1) {
            // The mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E3 81 82 gives 3, then 0xC1,
            // then 0x3042, which is wide.
            cp &= 0x3Fu >> (ch.size() - 1); /* the lead byte's value bits */
            for (size_t j = 1; j < ch.size(); j++)
                cp = cp << 6 | (static_cast<unsigned char>(ch[j]) & 0x3Fu);
        }
        width += is_wide(cp) ? 2 : 1;
        k += ch.size();
    }
    return width;
}

static const char ZERO_WIDTH_SPACE[] = "\xE2\x80\x8B";

std::string plat_gp_cells(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const std::string ch = plat_char_at(s, i);
        out += ch;
        // Measure widths before this padding: "aあ" is 3 columns, but its padded form would measure
        // 4.
        if (plat_text_width(ch) == 2) out += ZERO_WIDTH_SPACE;
        i += ch.size();
    }
    return out;
}

int plat_gp_cell_count(const std::string &s)
{
    int cells = 0;
    // An added zero-width space counts as a cell too, so "aあ" has 2 cells and its padded form 3.
    for (size_t i = 0; i < s.size(); i += plat_char_at(s, i).size()) cells++;
    return cells;
}

/* UTF-8: U+FF10..U+FF19 and U+FF0C..U+FF0E, the minus sign U+2212, which
** some input methods type, and U+3000. */
const FoldedChar OS_FOLDED_CHARS[] = {
    {"\xEF\xBC\x90", '0'}, {"\xEF\xBC\x91", '1'}, {"\xEF\xBC\x92", '2'}, {"\xEF\xBC\x93", '3'},
    {"\xEF\xBC\x94", '4'}, {"\xEF\xBC\x95", '5'}, {"\xEF\xBC\x96", '6'}, {"\xEF\xBC\x97", '7'},
    {"\xEF\xBC\x98", '8'}, {"\xEF\xBC\x99", '9'}, {"\xEF\xBC\x8C", ','}, {"\xEF\xBC\x8E", '.'},
    {"\xEF\xBC\x8D", '-'}, {"\xE2\x88\x92", '-'}, {"\xE3\x80\x80", ' '},
};
// The header declares the array without a size, so the count has to be computed here beside the
// table.
const size_t OS_FOLDED_COUNT = sizeof OS_FOLDED_CHARS / sizeof OS_FOLDED_CHARS[0];

size_t plat_lost_char_at(const std::string &)
{
    return std::string::npos;
}
