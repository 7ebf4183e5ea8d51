/*
** How a kept mistake went wrong: its kind, worked out from the problem, the
** right answer and what was typed whenever the mistakes file is read.
**
** The rules are checked in this order; the first that fits is the kind (one
** kind per mistake, so that a drill's counts add up to its wrong entries):
**  1. none: nothing but blanks typed (an empty answer of a sitting).
**  2. form: the typed number has the right value, read without its form
**     (blanks, yen marks before it and grouping commas left out), or the
**     text is judged right once its points are read as commas (a point
**     typed for a grouping comma), and the written form is wrong: the fault of judge_answer on the
*typed text
**     against the rebuilt problem names it: comma (a comma missing or
**     misplaced, or any comma at grade 0), yen mark (missing, doubled, or
**     where none belongs), decimals (a point in a whole answer, or places
**     the grade does not take), a character that is no digit.
**     Rounding, also a form: a grade-3 product or quotient typed as its
**     unrounded value, or rounded half up or cut off at another place
**     than the written answer's (whole yen, two places).
**  3. one term (見取算 and みとり暗算, and grade 0 with + and - only): the
**     typed value is the answer with one term left out, taken twice, or
**     added where it is subtracted or the reverse; the term is named by its
**     number from 1, the first that fits (left out before twice before the
**     sign, each from the first term on).
**  4. carry: off by exactly one unit of a place p (the power of ten of p,
**     in the answer's units: whole yen, or two places at grade 3) where the
**     right working carried into p or borrowed from it: in 見取算 any step
**     of the running sum, term by term; in 乗算 the additions of the
**     products of one digit by one digit into the running product, as the
**     soroban adds them. 除算 has no carry kind: each quotient digit is
**     chosen, and a digit off by one is the one place kind.
**  5. one place: the typed and the right answer have the same digits
**     written (at the answer's places) but one; the place is named.
**  6. shift: the typed value is the answer times 10, 100... or a tenth, a
**     hundredth... (the decimal point, or the 定位 in 乗算 and 除算).
**  7. swap: the same digits written but two neighbouring ones exchanged.
**  8. other: none of these.
** Values are compared at the written answer's scale: a grade-3 answer as
** its rounded pair, a yen amount without its mark.
*/
#pragma once

#include <string>
#include <vector>

#include "mistakes/mistake.h"

/* The kinds, in the order their rules are checked. */
enum MistakeKindType {
    KIND_NONE = 0, /* nothing typed */
    KIND_FORM,     /* detail: FormSlip */
    KIND_TERM,     /* detail: TermSlip; place: the term's number from 1 */
    KIND_CARRY,    /* detail: 0 a carry, 1 a borrow; place: the power of ten */
    KIND_PLACE,    /* place: the power of ten of the wrong digit */
    KIND_SHIFT,    /* detail: the power of ten of typed / right (1: ten times) */
    KIND_SWAP,     /* place: the power of ten of the left digit of the two */
    KIND_OTHER,
};

enum FormSlip {
    FORM_COMMA = 0,
    FORM_YEN,
    FORM_POINT,
    FORM_CHARACTER,
    FORM_ROUNDING,
};

enum TermSlip {
    TERM_LEFT_OUT = 0,
    TERM_TWICE,
    TERM_SIGN,
};

struct MistakeKind {
    MistakeKindType type = KIND_OTHER;
    int detail = 0;
    int place = 0;
};

/* The kinds of the mistake (one, by the rules above). */
std::vector<MistakeKind> classify_mistake(const Mistake &m);

/* The kind in words: 「書き方(コンマ)」「3項目の抜け」「十の位のくり上がり」
** 「百の位の数字」「けたのずれ(10倍)」「となりの数字の入れかわり」「その他」... */
std::string mistake_kind_label(const MistakeKind &k);

/* A key that stays the same for a kind and its place or term, for counting:
** "form-comma", "term-left-out-3", "carry:1", "borrow:1", "place:-1",
** "shift:-2", "swap", "other", "none". */
std::string mistake_kind_key(const MistakeKind &k);

/* Whether a goes before b among kinds of equal count: in the order of the
** rules, then by detail and place. */
bool mistake_kind_before(const MistakeKind &a, const MistakeKind &b);

/* The name of the place of the power of ten: 一の位, 十の位, ... 万の位,
** 十万の位, ... 億の位 ..., 小数第1位, 小数第2位 ... */
std::string place_name(int power);
