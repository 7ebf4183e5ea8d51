/*
** The full-width characters that each encoding reads as ASCII in numbers,
** for the one reader of them in platform_common.cpp.
*/
#pragma once

#include <cstddef>

/* One full-width character, as the encoding writes it, and its ASCII form. */
struct FoldedChar {
    const char *wide;
    char ascii;
};

/* The digits ０-９, the comma, period and minus and the ideographic space. */
extern const FoldedChar OS_FOLDED_CHARS[];
extern const size_t OS_FOLDED_COUNT;
