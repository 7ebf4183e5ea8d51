/*
** Answer entry: the written form of a typed answer (grouping, yen mark,
** decimal point) and its judgement against the rounded answer.
*/
#include "drill/answer.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "drill/display.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "problems/decimal.h"
#include "problems/mondai.h"
#include "settings/conditions.h"

static bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

/* The text before a yen amount's number, blanks and tabs removed, is one
** yen mark: the byte 0x5C, U+00A5 or U+FFE5. Returns ANSWER_RIGHT or the fault. */
static AnswerFault check_yen_prefix(const std::string &prefix)
{
    std::string rest;
    for (char ch : prefix)
        if (ch != ' ' && ch != '\t') rest.push_back(ch);
    if (rest.empty()) return ANSWER_YEN_MISSING;
    int marks = 0;
    for (size_t k = 0; k < rest.size(); marks++) {
        size_t len = 0;
        for (const char *mark : {"\\", "¥", "￥"})
            if (rest.compare(k, std::strlen(mark), mark) == 0) len = std::strlen(mark);
        if (len == 0) return ANSWER_YEN_OTHER;
        k += len;
    }
    return marks == 1 ? ANSWER_RIGHT : ANSWER_YEN_DOUBLED;
}

/* Commas at every fourth place from the right, digits elsewhere. Returns
** ANSWER_RIGHT, or the first fault met from the right with its place. */
static AnswerFault check_grouping(const std::string &whole, Judgement *j)
{
    int n = static_cast<int>(whole.size());
    for (int pos = 1; pos <= n; pos++) {
        size_t k = static_cast<size_t>(n - pos);
        char ch = whole[k];
        if (pos % 4 == 0) {
            if (ch != ',') {
                j->place = pos - 1;
                return ANSWER_COMMA_MISSING;
            }
        } else if (ch == ',') {
            j->place = pos;
            return ANSWER_COMMA_MISPLACED;
        } else if (!is_digit(ch)) {
            j->place = pos;
            j->shown = plat_char_at(whole, k);
            return ANSWER_NOT_DIGIT;
        }
    }
    return ANSWER_RIGHT;
}

/* Reads the leading digits of `digits`; false when they do not fit an int. */
static bool read_digits(const std::string &digits, long long *value)
{
    long long v = 0;
    for (char ch : digits) {
        if (!is_digit(ch)) break;
        v = v * 10 + (ch - '0');
        if (v > INT_MAX) return false;
    }
    *value = v;
    return true;
}

/* The written-form checks in their order; the first that fails is the fault.
** typed_exp is set as soon as the point is found. */
static AnswerFault check_form(const std::string &line, int yen, int decimals, Judgement *j)
{
    if (line.empty()) return ANSWER_EMPTY;
    size_t start = line.find_first_of("0123456789-+");
    if (start == std::string::npos) return ANSWER_NO_NUMBER;
    if (!yen && start != 0) return ANSWER_TEXT_BEFORE;
    if (yen) {
        AnswerFault prefix = check_yen_prefix(line.substr(0, start));
        if (prefix != ANSWER_RIGHT) return prefix;
    }
    size_t point = line.find('.', start);
    if (point != std::string::npos && !decimals) return ANSWER_POINT_IN_WHOLE;
    std::string fraction;
    size_t end = line.size();
    if (point != std::string::npos) {
        fraction = line.substr(point + 1);
        j->typed_exp = -static_cast<int>(fraction.size());
        end = point;
    }
    std::string whole = line.substr(start, end - start);
    if (!is_digit(whole.back())) return ANSWER_LAST_NOT_DIGIT;
    AnswerFault grouping = check_grouping(whole, j);
    if (grouping != ANSWER_RIGHT) return grouping;

    std::string digits;
    for (char ch : whole)
        if (ch != ',') digits.push_back(ch);
    if (!read_digits(digits + fraction, &j->typed)) return ANSWER_TOO_LARGE;
    return ANSWER_RIGHT;
}

/* The written form of the line as a judgement: its fault, and the typed
** number when accepted (0 when rejected). */
static Judgement judge_form(const std::string &line, int yen, int decimals)
{
    Judgement j;
    j.fault = check_form(line, yen, decimals, &j);
    if (j.fault != ANSWER_RIGHT) j.typed = 0;
    return j;
}

/* The message of a fault that carries no value; "" for none. */
static const char *fault_message(AnswerFault fault)
{
    switch (fault) {
    case ANSWER_EMPTY:
        return "答を入力してください。\n";
    case ANSWER_NO_NUMBER:
        return "数値を入力してください。\n";
    case ANSWER_TEXT_BEFORE:
        return "数値でないものが数値の前にあります。\n";
    case ANSWER_YEN_MISSING:
    case ANSWER_YEN_DOUBLED:
    case ANSWER_YEN_OTHER:
        return "答の先頭に\"" PLAT_YEN "\"記号が必要です。\n";
    case ANSWER_POINT_IN_WHOLE:
        return "この問題は整数で解答して下さい。\n";
    case ANSWER_LAST_NOT_DIGIT:
        return "答の最後の文字は数値として下さい。\n";
    case ANSWER_GRADE0_COMMAS:
        return "0級の答はコンマ(,)を付けずに入力してください。\n";
    default:
        return "";
    }
}

static const char *rounding_message(RoundingHint rounding)
{
    switch (rounding) {
    case ROUNDING_YEN_WHOLE:
        return "名数の小数の計算は小数第1位を四捨五入します。\n";
    case ROUNDING_TWO_PLACES:
        return "無名数の小数の計算は小数第3位を四捨五入します。\n";
    case ROUNDING_STAYS_WHOLE:
        return "無名数の整数の計算は整数で答えます。\n";
    default:
        return "";
    }
}

/* One message line after `indent`; nothing for "". */
static void put_message(const char *indent, const char *message)
{
    if (*message != '\0') std::printf("%s%s", indent, message);
}

void print_judgement(const Judgement &j, const char *indent)
{
    if (j.fault == ANSWER_COMMA_MISSING)
        std::printf("%s整数部の右から%d文字目の左にコンマが必要です。\n", indent, j.place);
    else if (j.fault == ANSWER_COMMA_MISPLACED)
        std::printf("%s数値右から%d文字目のコンマの位置が違っています。\n", indent, j.place);
    else if (j.fault == ANSWER_NOT_DIGIT && j.shown.size() == 1) /* %c: a NUL byte as typed */
        std::printf("%s数値右から%d文字目に数字以外の文字'%c'が入っています。\n", indent, j.place,
                    j.shown[0]);
    else if (j.fault == ANSWER_NOT_DIGIT)
        std::printf("%s数値右から%d文字目に数字以外の文字'%s'が入っています。\n", indent, j.place,
                    j.shown.c_str());
    else
        put_message(indent, fault_message(j.fault));
    put_message(indent, rounding_message(j.rounding));
}

int check_ans(const std::string &line, int *typed_ans, int yen, int decimals, int *typed_exp)
{
    Judgement j = judge_form(line, yen, decimals);
    print_judgement(j);
    *typed_ans = static_cast<int>(j.typed); /* within the int range, 0 when rejected */
    *typed_exp = j.typed_exp;
    return j.fault == ANSWER_RIGHT;
}

static bool is_mul_or_div(int op)
{
    return op == OPI_MUL || op == OPI_DIV;
}

void answer_form(const DrillConditions &c, const Problem &p, int i, int *yen, int *decimals)
{
    bool mul_div = is_mul_or_div(p.enzan[0]);
    *yen = 0;
    *decimals = 0;
    if (c.kyuu == 3 && mul_div) {
        *yen = i >= 10; /* problems 11-20 are yen amounts */
        *decimals = 1;
    } else if (c.kyuu >= 1 && c.kyuu <= 6 && mul_div && i >= 10) {
        *yen = 1;
    } else if (c.kyuu >= 1 && c.kyuu <= 6 && p.kou_num == 10 && c.enzan_bits == (OP_ADD | OP_SUB)) {
        *yen = 1;
    }
}

static bool pair_matches(DecPair d, long long typed_ans, int typed_exp)
{
    return d.v == typed_ans && d.e == typed_exp;
}

/* The rounded answer matches as it is or with its trailing zeros dropped;
** *reduced tells whether a reduction applied. */
static bool matches_reduced(DecPair d, long long typed_ans, int typed_exp, bool *reduced)
{
    DecPair d2 = d, d1 = d;
    bool cut2 = cut_zero2(&d2) != 0;
    bool cut1 = cut_zero1(&d1) != 0;
    *reduced = cut2 || cut1;
    return pair_matches(d, typed_ans, typed_exp) ||
           (cut2 && pair_matches(d2, typed_ans, typed_exp)) ||
           (cut1 && pair_matches(d1, typed_ans, typed_exp));
}

/* The rounded answer of a grade-3 product or quotient as it is written:
** yen amounts (problems 11-20) to whole yen, the others to two places. */
static DecPair written_pair(const Problem &p, int i, long long answer)
{
    int places = i >= 10 ? 0 : -2;
    if (p.enzan[0] == OPI_MUL) return round_ans(answer, p.rule, places, 0);
    return p.rule.dividend_first ? round_ans(answer, p.rule, places, 1)
                                 : round_ans_q(answer, p.rule, places);
}

/* Whether the typed pair is the product; *rounding is the hint of a
** wrong one. */
static bool judge_product(const Problem &p, int i, long long answer, long long typed_ans,
                          int typed_exp, RoundingHint *rounding)
{
    DecPair d = written_pair(p, i, answer);
    if (i >= 10) {
        if (pair_matches(d, typed_ans, typed_exp)) return true;
        if (d.e == 0 && typed_exp != 0) *rounding = ROUNDING_YEN_WHOLE;
        return false;
    }
    bool reduced;
    if (matches_reduced(d, typed_ans, typed_exp, &reduced)) return true;
    if (!reduced && d.e == -2) {
        if (typed_exp != -2) *rounding = ROUNDING_TWO_PLACES;
    } else if (d.e == 0 && typed_exp != 0) {
        *rounding = ROUNDING_STAYS_WHOLE;
    }
    return false;
}

static bool judge_quotient(const Problem &p, int i, long long answer, long long typed_ans,
                           int typed_exp)
{
    DecPair d = written_pair(p, i, answer);
    if (i >= 10) return pair_matches(d, typed_ans, typed_exp);
    bool reduced;
    if (matches_reduced(d, typed_ans, typed_exp, &reduced)) return true;
    /* one written trailing zero, as 12.30 for 12.3 */
    return p.rule.exp_ans == -1 && d.v <= LLONG_MAX / 10 && typed_ans == 10 * d.v &&
           typed_exp == d.e - 1;
}

/* A grade-0 answer: the integer at the start of the line (white space
** skipped, 0 when none is there or it passes 64 bits). A comma right after
** its digits is a grouped number, which grade 0 does not take: the learner
** is told and the entry counts as wrong (*typed_ans 0, *grouped true). */
static long long read_plain_answer(const std::string &line, bool *grouped)
{
    size_t k = 0;
    while (k < line.size() && std::strchr(" \t\n\r\v\f", line[k]) && line[k] != '\0') k++;
    size_t start = k;
    if (k < line.size() && (line[k] == '+' || line[k] == '-')) k++;
    size_t digits = k;
    long long v = 0;
    bool fits = true;
    for (; k < line.size() && is_digit(line[k]); k++) {
        int d = line[k] - '0';
        if (v > (LLONG_MAX - d) / 10) fits = false;
        if (fits) v = v * 10 + d;
    }
    *grouped = k > digits && k < line.size() && line[k] == ',';
    if (k == digits || !fits || *grouped) return 0;
    return line[start] == '-' ? -v : v;
}

Judgement judge_answer(const DrillConditions &c, const Problem &p, int i, const std::string &line)
{
    long long answer = p.acc[p.kou_num > 0 ? p.kou_num - 1 : 0];
    Judgement j;
    if (c.kyuu == 0) {
        bool grouped;
        j.typed = read_plain_answer(line, &grouped);
        if (grouped)
            j.fault = ANSWER_GRADE0_COMMAS;
        else if (j.typed != answer)
            j.fault = ANSWER_WRONG_VALUE;
        return j;
    }
    int yen, decimals;
    answer_form(c, p, i, &yen, &decimals);
    j = judge_form(line, yen, decimals); /* a rejected line reads as 0 */
    bool matches;
    if (c.kyuu == 3 && p.enzan[0] == OPI_MUL)
        matches = judge_product(p, i, answer, j.typed, j.typed_exp, &j.rounding);
    else if (c.kyuu == 3 && p.enzan[0] == OPI_DIV)
        matches = judge_quotient(p, i, answer, j.typed, j.typed_exp);
    else
        matches = j.typed == answer;
    if (j.fault == ANSWER_RIGHT && !matches) j.fault = ANSWER_WRONG_VALUE;
    return j;
}

bool judge_entry(const DrillConditions &c, const Problem &p, int i, const std::string &line)
{
    Judgement j = judge_answer(c, p, i, line);
    print_judgement(j);
    return j.fault == ANSWER_RIGHT;
}

std::string written_answer_text(const DrillConditions &c, const Problem &p, int i)
{
    long long answer = p.acc[p.kou_num > 0 ? p.kou_num - 1 : 0];
    int yen = 0, decimals = 0;
    if (c.kyuu != 0) answer_form(c, p, i, &yen, &decimals);
    std::string text = yen ? PLAT_YEN : "";
    if (c.kyuu == 0) return text + std::to_string(answer);
    if (c.kyuu == 3 && is_mul_or_div(p.enzan[0])) {
        DecPair d = written_pair(p, i, answer);
        return text + grouped_text(d.v, d.e);
    }
    return text + grouped_text(answer, 0);
}

void print_written_answer(const DrillConditions &c, const Problem &p, int i)
{
    std::printf("%s", written_answer_text(c, p, i).c_str());
}
