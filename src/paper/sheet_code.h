/*
** The code of a printed examination sheet, "5-1234-K7": the grade, the seed
** the sheet's problems were drawn from, and a check value of those problems.
** The same code draws the same sheet on every machine and platform, so that a
** sheet can be printed again and marked from its code alone.
**
** The seed has four digits (0000-9999): short to copy from the paper or the
** board, and ten thousand sheets a grade are more than a class ever uses.
** The check is two characters of CHECK_ALPHABET, 30 characters without those
** that handwriting and typefaces mix up (0/O, 1/I/L, U/V): 900 values, so
** that a code whose grade files or examination table were edited since the
** sheet was printed is caught but once in 900. It is computed from the
** problems' decimal text (terms, operators, the decimal places of grade 3)
** and the parts' categories and counts with 32-bit FNV-1a, never from the
** bytes of a struct, so that every platform computes the same value.
*/
#pragma once

#include <cstdint>
#include <string>

struct Sheet;

/* The characters a check is written in. */
extern const char *const CHECK_ALPHABET;

/* The largest seed of a code. */
constexpr int SHEET_SEED_MAX = 9999;

struct SheetCode {
    int kyuu = 0;      /* the grade whose examination the sheet is */
    int seed = 0;      /* 0..SHEET_SEED_MAX */
    std::string check; /* two characters of CHECK_ALPHABET */
};

/* "5-0042-K7": the grade, the seed in four digits, the check. */
std::string format_sheet_code(const SheetCode &code);

/* Reads a code as a person types it: blanks around it, full-width digits,
** letters and hyphens (also the long-vowel mark ー that an input method
** gives for "-"), and lower-case letters are taken as the printed code.
** The grade is one or two digits (its examination is looked for later),
** the seed exactly four digits, the check two characters of CHECK_ALPHABET.
** Returns true with *out set, or false when `typed` is no code. */
bool parse_sheet_code(const std::string &typed, SheetCode *out);

/* The check value of a drawn sheet (two characters of CHECK_ALPHABET). */
std::string sheet_check(const Sheet &sh);

/* How drawing the sheet of a grade or of a code went. */
enum SheetBuild {
    SHEET_BUILT = 0,
    SHEET_NOT_A_CODE,    /* the typed text is not of the code's form */
    SHEET_NO_EXAM,       /* the grade has no examination (0, or above 9) */
    SHEET_TABLE_FAULT,   /* the examination table's fault: told, Enter waited for */
    SHEET_GRADE_FAULT,   /* a grade file's fault: told, Enter waited for */
    SHEET_UNDRILLABLE,   /* a grade's configuration that cannot be drilled: told */
    SHEET_DRAW_FAULT,    /* an impossible operator: calc_op's message told */
    SHEET_CHECK_DIFFERS, /* today's problems of the code's grade and seed are others */
};

/* Draws the examination sheet of grade `kyuu` from `seed` (0..SHEET_SEED_MAX)
** into *sh (empty) and sets *code to its code, check included. */
SheetBuild build_sheet(int kyuu, int seed, Sheet *sh, SheetCode *code);

/* Draws the sheet of the typed code into *sh (empty): *code is what was
** read; SHEET_CHECK_DIFFERS when today's problems do not give its check. */
SheetBuild sheet_of_code(const std::string &typed, Sheet *sh, SheetCode *code);

/* Prints why the sheet of `typed` cannot be drawn, for the outcomes that
** were not told where they were found (no code, no examination, another
** check), followed by an empty line; nothing for the others. */
void print_sheet_refusal(SheetBuild why, const std::string &typed, const SheetCode &code);

/* A seed for a new sheet, from the calendar time and the tick counter. */
int new_sheet_seed();
