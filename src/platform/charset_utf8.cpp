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
