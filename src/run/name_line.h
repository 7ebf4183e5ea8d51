/*
** The name line: the learner's name and up to three command tokens, and the
** check that a name can serve as one folder name inside dat.
*/
#pragma once

#include <string>

/* Tokens of one name line; tok[0] is the name. count is 0..4. */
struct NameLine {
    std::string tok[4];
    int count = 0;
};

/* Longest name accepted, in bytes. */
constexpr size_t NAME_LIMIT = 64;

/* Splits `line` at white space and full-width spaces into at most four
** tokens (later ones ignored). The tokens after the name read full-width
** digits, comma, period and minus as ASCII (plat_fold_full_width); the name
** is kept as it was typed. */
NameLine split_name_line(const std::string &line);

/* Whether `name` can be one folder name directly inside dat: not "." or "..",
** nor the name of a file the program keeps in dat (rec_list.txt, .htm, .vbs),
** no separator or control character (nor, in UTF-8, a C1 control or an
** ill-formed sequence), at most NAME_LIMIT bytes, and a name the file system
** can hold. */
bool name_is_usable(const std::string &name);

/* `name` as it can be shown on the console: every byte of a control
** character or of an ill-formed sequence written as <XX> in hexadecimal. */
std::string name_shown(const std::string &name);
