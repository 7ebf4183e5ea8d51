/*
** Answer entry: the written form of a typed answer (grouping, yen mark,
** decimal point) and its judgement against the rounded answer.
*/
#include "drill/answer.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "drill/display.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "problems/decimal.h"
#include "problems/mondai.h"
#include "settings/conditions.h"

/* Set while an answer is judged silently: the messages below are not printed. */
static bool g_silent = false;

/* printf for the messages of a judgement. */
__attribute__((format(printf, 1, 2))) static void say(const char *format, ...)
{
    if (g_silent) return;
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
}

static bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

/* The text before the number, blanks and tabs removed, is one yen mark:
** the byte 0x5C, U+00A5 or U+FFE5. */
static bool is_yen_prefix(const std::string &prefix)
{
    std::string marks;
    for (char ch : prefix)
        if (ch != ' ' && ch != '\t') marks.push_back(ch);
    return marks == "\\" || marks == "¥" || marks == "￥";
}

/* Commas at every fourth place from the right, digits elsewhere. Returns 0,
** or 1 after the message for the first fault met from the right. */
static int check_grouping(const std::string &whole)
{
    int n = static_cast<int>(whole.size());
    for (int pos = 1; pos <= n; pos++) {
        size_t k = static_cast<size_t>(n - pos);
        char ch = whole[k];
        if (pos % 4 == 0) {
            if (ch != ',') {
                say("整数部の右から%d文字目の左にコンマが必要です。\n", pos - 1);
                return 1;
            }
        } else if (ch == ',') {
            say("数値右から%d文字目のコンマの位置が違っています。\n", pos);
            return 1;
        } else if (!is_digit(ch)) {
            std::string shown = plat_char_at(whole, k);
            if (shown.size() == 1)
                say("数値右から%d文字目に数字以外の文字'%c'が入っています。\n", pos, ch);
            else
                say("数値右から%d文字目に数字以外の文字'%s'が入っています。\n", pos, shown.c_str());
            return 1;
        }
    }
    return 0;
}

/* Reads the leading digits of `digits`; false when they do not fit an int. */
static bool read_digits(const std::string &digits, int *value)
{
    long long v = 0;
    for (char ch : digits) {
        if (!is_digit(ch)) break;
        v = v * 10 + (ch - '0');
        if (v > INT_MAX) return false;
    }
    *value = static_cast<int>(v);
    return true;
}

int check_ans(const std::string &line, int *typed_ans, int yen, int decimals, int *typed_exp)
{
    *typed_ans = 0;
    if (line.empty()) {
        say("答を入力してください。\n");
        return 0;
    }
    size_t start = line.find_first_of("0123456789-+");
    if (start == std::string::npos) {
        say("数値を入力してください。\n");
        return 0;
    }
    if (!yen && start != 0) {
        say("数値でないものが数値の前にあります。\n");
        return 0;
    }
    if (yen && !is_yen_prefix(line.substr(0, start))) {
        say("答の先頭に\"" PLAT_YEN "\"記号が必要です。\n");
        return 0;
    }
    size_t point = line.find('.', start);
    if (point != std::string::npos && !decimals) {
        say("この問題は整数で解答して下さい。\n");
        return 0;
    }
    std::string fraction;
    size_t end = line.size();
    if (point != std::string::npos) {
        fraction = line.substr(point + 1);
        *typed_exp = -static_cast<int>(fraction.size());
        end = point;
    }
    std::string whole = line.substr(start, end - start);
    if (!is_digit(whole.back())) {
        say("答の最後の文字は数値として下さい。\n");
        return 0;
    }
    if (check_grouping(whole) != 0) return 0;

    std::string digits;
    for (char ch : whole)
        if (ch != ',') digits.push_back(ch);
    if (!read_digits(digits + fraction, typed_ans)) {
        *typed_ans = 0; /* more than an int holds: never a correct answer */
        return 0;
    }
    return 1;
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

static bool judge_product(const Problem &p, int i, long long answer, long long typed_ans,
                          int typed_exp)
{
    if (i >= 10) {
        DecPair d = round_ans(answer, p.rule, 0, 0);
        if (pair_matches(d, typed_ans, typed_exp)) return true;
        if (d.e == 0 && typed_exp != 0) say("名数の小数の計算は小数第1位を四捨五入します。\n");
        return false;
    }
    DecPair d = round_ans(answer, p.rule, -2, 0);
    bool reduced;
    if (matches_reduced(d, typed_ans, typed_exp, &reduced)) return true;
    if (!reduced && d.e == -2) {
        if (typed_exp != -2) say("無名数の小数の計算は小数第3位を四捨五入します。\n");
    } else if (d.e == 0 && typed_exp != 0) {
        say("無名数の整数の計算は整数で答えます。\n");
    }
    return false;
}

static bool judge_quotient(const Problem &p, int i, long long answer, long long typed_ans,
                           int typed_exp)
{
    int places = i >= 10 ? 0 : -2;
    DecPair d = p.rule.dividend_first ? round_ans(answer, p.rule, places, 1)
                                      : round_ans_q(answer, p.rule, places);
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

bool judge_entry(const DrillConditions &c, const Problem &p, int i, const std::string &line)
{
    long long answer = p.acc[p.kou_num > 0 ? p.kou_num - 1 : 0];
    if (c.kyuu == 0) {
        bool grouped;
        long long plain = read_plain_answer(line, &grouped);
        if (grouped) std::printf("0級の答はコンマ(,)を付けずに入力してください。\n");
        return !grouped && plain == answer;
    }
    int typed_ans = 0; /* graded answers are within the int range */
    int typed_exp = 0;
    int yen, decimals;
    answer_form(c, p, i, &yen, &decimals);
    check_ans(line, &typed_ans, yen, decimals, &typed_exp); /* a rejected line reads as 0 */
    if (c.kyuu == 3 && p.enzan[0] == OPI_MUL)
        return judge_product(p, i, answer, typed_ans, typed_exp);
    if (c.kyuu == 3 && p.enzan[0] == OPI_DIV)
        return judge_quotient(p, i, answer, typed_ans, typed_exp);
    return typed_ans == answer;
}

bool judge_entry_silently(const DrillConditions &c, const Problem &p, int i,
                          const std::string &line)
{
    g_silent = true;
    bool right = true;
    if (c.kyuu != 0) {
        int yen, decimals, typed_ans = 0, typed_exp = 0;
        answer_form(c, p, i, &yen, &decimals);
        right = check_ans(line, &typed_ans, yen, decimals, &typed_exp) == 1;
    }
    right = right && judge_entry(c, p, i, line);
    g_silent = false;
    return right;
}

/* The rounded answer of a grade-3 product or quotient as it is written. */
static DecPair written_pair(const Problem &p, int i, long long answer)
{
    if (p.enzan[0] == OPI_MUL) return round_ans(answer, p.rule, i >= 10 ? 0 : -2, 0);
    int places = i >= 10 ? 0 : -2;
    return p.rule.dividend_first ? round_ans(answer, p.rule, places, 1)
                                 : round_ans_q(answer, p.rule, places);
}

void print_written_answer(const DrillConditions &c, const Problem &p, int i)
{
    const long long answer = p.acc[p.kou_num > 0 ? p.kou_num - 1 : 0]; /* 64-bit at grade 0 */
    int yen = 0, decimals = 0;
    if (c.kyuu != 0) answer_form(c, p, i, &yen, &decimals);
    if (yen) std::printf(PLAT_YEN);
    if (c.kyuu == 0) {
        std::printf("%lld", answer);
    } else if (c.kyuu == 3 && is_mul_or_div(p.enzan[0])) {
        DecPair d = written_pair(p, i, answer);
        printc2(d.v, 0, 0, d.e);
    } else {
        printc2(answer, 0, 0, 0);
    }
}
