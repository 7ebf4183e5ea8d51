/*
** Splitting the name line and checking the learner's name.
*/
#include "run/name_line.h"

#include "platform/charset.h"
#include "platform/platform.h"

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

NameLine split_name_line(const std::string &line)
{
    NameLine nl;
    size_t i = 0;
    while (nl.count < 4) {
        while (i < line.size() && is_blank(line[i])) i++;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && !is_blank(line[j])) j++;
        nl.tok[nl.count++] = line.substr(i, j - i);
        i = j;
    }
    return nl;
}

/* Files that the record list keeps directly in dat, beside the learners' folders. */
static const char *const DAT_FILES[] = {"rec_list.txt", "rec_list.htm", "rec_list.vbs"};

bool name_is_usable(const std::string &name)
{
    if (name.empty() || name.size() > NAME_LIMIT || name == "." || name == "..") return false;
    for (const char *file : DAT_FILES)
        if (name == file) return false;
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7f) return false;
    }
    if (plat_has_ascii(name, '/') || plat_has_ascii(name, '\\')) return false;
    return plat_name_is_portable(name);
}
