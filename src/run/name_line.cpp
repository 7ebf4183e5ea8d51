/*
** Splitting the name line and checking the learner's name.
*/
#include "run/name_line.h"

#include <cstdio>
#include <cstring>

#include "platform/charset.h"
#include "platform/platform.h"

/* The length of the blank that starts at i (a white-space byte or the
** full-width space), or 0. */
static size_t blank_len(const std::string &line, size_t i)
{
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    const size_t wide = std::strlen(PLAT_WIDE_SPACE);
    // The bytes alone do not decide: the character that starts at i must also be as long as the
    // full-width space.
    if (line.compare(i, wide, PLAT_WIDE_SPACE) == 0 && plat_char_len(line, i) == wide) return wide;
    return 0;
}

NameLine split_name_line(const std::string &line)
{
    NameLine nl;
    size_t i = 0;
    // The bound keeps count within tok[4], so a fifth word is never looked at.
    while (nl.count < 4) {
        while (i < line.size() && blank_len(line, i) != 0) i += blank_len(line, i);
        if (i >= line.size()) break;
        // j moves by whole characters, so that the last byte of one and the first of the next are
        // never taken together for a full-width space.
        size_t j = i;
        while (j < line.size() && blank_len(line, j) == 0) j += plat_char_len(line, j);
        // Should the last step pass the end of the line, j is held to its size, and i never starts
        // beyond it.
        if (j > line.size()) j = line.size();
        const std::string token = line.substr(i, j - i);
        nl.tok[nl.count] = nl.count == 0 ? token : plat_fold_full_width(token); /* never the name */
        nl.count++;
        i = j;
    }
    return nl;
}

std::string name_shown(const std::string &name)
{
    std::string shown;
    for (size_t i = 0; i < name.size();) {
        size_t len = plat_char_len(name, i);
        if (plat_char_is_printable(name, i)) {
            shown += name.substr(i, len);
        } else {
            for (size_t k = i; k < i + len && k < name.size(); k++) {
                char hex[8];
                // Without the cast, a byte above 7F would be negative where char is signed and
                // print as FFFFFF81 instead of 81. "<81>" and its terminator take 5 of the 8
                // bytes.
                std::snprintf(hex, sizeof hex, "<%02X>", static_cast<unsigned char>(name[k]));
                shown += hex;
            }
        }
        i += len;
    }
    return shown;
}

/* Files that the record list keeps directly in dat, beside the learners' folders. */
static const char *const DAT_FILES[] = {"rec_list.txt", "rec_list.htm", "rec_list.vbs"};

bool name_is_usable(const std::string &name)
{
    // The limit counts bytes, not characters. "." would stand for dat itself and ".." for the
    // folder above it.
    if (name.empty() || name.size() > NAME_LIMIT || name == "." || name == "..") return false;
    for (const char *file : DAT_FILES)
        if (name == file) return false;
    for (size_t i = 0; i < name.size(); i += plat_char_len(name, i))
        if (!plat_char_is_printable(name, i)) return false;
    // In Shift-JIS the second byte of a character such as 表 equals the backslash, so a plain byte
    // search would refuse such names.
    if (plat_has_ascii(name, '/') || plat_has_ascii(name, '\\')) return false;
    return plat_name_is_portable(name);
}
