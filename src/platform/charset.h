/*
** The encoding of every text the program handles: UTF-8 on Linux, Shift_JIS
** (code page 932) on Windows. Pure text functions; one implementation per
** platform (charset_utf8.cpp, charset_cp932.cpp).
*/
#pragma once

#include <string>

/* The character of `s` that the byte at k belongs to, or that byte alone when
** it is no part of a well-formed character. k must be below s.size(). */
std::string plat_char_at(const std::string &s, size_t k);

/* Whether `s` holds the ASCII character `ch` as a character of its own (in
** Shift_JIS the second byte of a two-byte character may equal "\\" or "|"). */
bool plat_has_ascii(const std::string &s, char ch);

/* The length of the character that starts at byte i of s (i below s.size()):
** that of a well-formed character, or 1 for a byte that starts none. */
size_t plat_char_len(const std::string &s, size_t i);

/* Whether the character that starts at byte i is well formed and no control
** character: not C0 or DEL, and in UTF-8 neither a C1 control (U+0080 to
** U+009F) nor an ill-formed sequence (overlong, a surrogate, cut short). */
bool plat_char_is_printable(const std::string &s, size_t i);

/* Whether the character that starts at byte i is well formed: in UTF-8 as
** plat_char_is_printable tells it (control characters aside), in Shift_JIS a
** two-byte pair, an ASCII byte or a half-width katakana (0xA1-0xDF), never a
** first byte alone or a byte that starts no character. */
bool plat_char_is_well_formed(const std::string &s, size_t i);

/* The ideographic (full-width) space U+3000, as an input method types it. */
#ifdef _WIN32
#define PLAT_WIDE_SPACE "\x81\x40"
#else
#define PLAT_WIDE_SPACE "\xE3\x80\x80"
#endif

/* `s` with the full-width forms an input method types for numbers read as
** their ASCII forms: the digits ０-９, the comma ，, the period ．, the minus
** － (in UTF-8 also the minus sign U+2212) and the ideographic space; every
** other character, and every byte that starts none, is kept as it is. */
std::string plat_fold_full_width(const std::string &s);

/* The byte of `s` where the first character stands that was put in for one
** this encoding cannot hold, as the command line's arguments are converted
** into it: in Shift_JIS a "?" (which may also have been typed as itself);
** npos in UTF-8, which holds every character. A line read from the console
** tells it exactly (plat_line_lost_at). */
size_t plat_lost_char_at(const std::string &s);

/* The columns that `s` takes in a terminal: two for a wide (East Asian)
** character, one for any other character and for a byte that is no part of
** a well-formed character. */
size_t plat_text_width(const std::string &s);

/* `s` for gnuplot's text terminal, which gives each character one cell:
** where a double-width character takes one cell but two columns (UTF-8), a
** zero-width space follows it, so that the cells equal the columns and what
** follows on the line stays in its column. */
std::string plat_gp_cells(const std::string &s);

/* The cells that gnuplot's text terminal gives `s`: one a character in
** UTF-8, one a byte in Shift_JIS. */
int plat_gp_cell_count(const std::string &s);
