/*
** Readers of the leading value of a settings line, and the line-rest helpers
** that let a rewrite keep the comment behind a value.
*/
#pragma once

#include <string>

/* Reads the integer at the start of `line` (white space skipped). Returns
** false when none is there or it does not fit an int. */
bool read_int_value(const std::string &line, int *value);

/* Reads a finite real number at the start of `line` (white space skipped),
** in single or double precision. Returns false when none is there. */
bool read_float_value(const std::string &line, float *value);
bool read_double_value(const std::string &line, double *value);

/* The leading integer of `line` (0 when there is none) and the text after the
** first place in the line where that integer's written form occurs. */
int get_int_rest(const std::string &line, std::string *rest);

/* The leading real number of `line` (0 when there is none) and the text after
** the first run of characters from "0123456789.+-" in the line. */
double get_double_rest(const std::string &line, std::string *rest);

/* A settings line of the written number `value` followed by the kept `rest`
** of the old line. When the rest would continue the number as it is read
** back (digits after an integer, an exponent after a real number), it is set
** off by a tab, so that the line reads as `value`. */
std::string join_int_rest(const std::string &value, const std::string &rest);
std::string join_double_rest(const std::string &value, const std::string &rest);

/* The integer at the start of `text` as atoi reads it: 0 when there is none;
** values beyond the int range are clamped. */
int atoi_value(const std::string &text);
