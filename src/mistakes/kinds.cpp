/*
** The kinds of a kept mistake: what the typed text, the right answer and the
** problem's working tell, and one table of rules in the order they are
** checked (see kinds.h).
*/
#include "mistakes/kinds.h"

#include <cstring>

#include "drill/answer.h"
#include "platform/charset.h"
#include "problems/decimal.h"
#include "settings/conditions.h"

/* 10^k for 0 <= k <= 18. */
static long long ten_to(int k)
{
    long long p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

/* v x 10^e with the trailing zeros of v moved into e (zero: e 0). */
static DecPair normalized(DecPair d)
{
    if (d.v == 0) return DecPair{0, 0};
    while (d.v % 10 == 0) d.v /= 10, d.e++;
    return d;
}

/* d as a whole count of units of 10^e; false when it holds a smaller unit
** or the count passes 18 digits. */
static bool at_scale(DecPair d, int e, long long *units)
{
    d = normalized(d);
    if (d.e >= e) {
        const int k = d.e - e;
        if (k > 18 || d.v > 999999999999999999LL / ten_to(k)) return false;
        *units = d.v * ten_to(k);
        return true;
    }
    return false;
}

/* The number of a text read without its form: blanks, the yen marks before
** it and grouping commas left out. Digits, then at most one point and
** digits; false otherwise, and for more than 18 digits. */
static bool loose_value(const std::string &text, DecPair *d)
{
    std::string s;
    for (char ch : text)
        if (ch != ' ' && ch != '\t') s.push_back(ch);
    for (bool cut = true; cut;) {
        cut = false;
        for (const char *mark : {"\\", "¥", "￥"}) {
            const size_t n = std::strlen(mark);
            if (s.compare(0, n, mark) == 0) s.erase(0, n), cut = true;
        }
    }
    std::string digits;
    int places = -1; /* digits after the point; -1: no point */
    for (char ch : s) {
        if (ch == ',') continue;
        if (ch == '.') {
            if (places >= 0) return false;
            places = 0;
        } else if (ch >= '0' && ch <= '9') {
            digits.push_back(ch);
            if (places >= 0) places++;
        } else {
            return false;
        }
    }
    size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') lead++;
    digits.erase(0, lead);
    if (digits.empty() || digits.size() > 18) return false;
    long long v = 0;
    for (char ch : digits) v = v * 10 + (ch - '0');
    *d = DecPair{v, places > 0 ? -places : 0};
    return true;
}

static bool same_value(DecPair a, DecPair b)
{
    a = normalized(a);
    b = normalized(b);
    return a.v == b.v && a.e == b.e;
}

/* The digits of a count of units of 10^e as they are written: with the
** zeros before the point of a number below one ("0.056": "0056"). */
static std::string written_digits(long long units, int e)
{
    std::string s = std::to_string(units);
    const size_t least = e < 0 ? static_cast<size_t>(1 - e) : 1;
    if (s.size() < least) s.insert(0, least - s.size(), '0');
    return s;
}

/* The exponent of the problem's raw running values: its kind's at grade 3. */
static int raw_exp(const Problem &p)
{
    if (!p.has_rule) return 0;
    if (p.enzan[0] == OPI_MUL) return p.rule.exp1 + p.rule.exp2;
    return p.rule.dividend_first ? p.rule.exp1 - p.rule.exp2 : p.rule.exp_ans;
}

/* x mod m in 0..m-1. */
static long long floor_mod(long long x, long long m)
{
    const long long r = x % m;
    return r < 0 ? r + m : r;
}

/* What the rules look at, worked out once. */
struct Facts {
    const Mistake *m;
    std::string typed;  /* folded as the drill folds it */
    bool blank = false; /* nothing but blanks */
    bool has_typed = false, has_right = false;
    DecPair typed_value = {0, 0};
    DecPair right = {0, 0}; /* the written answer's pair */
    bool at_answer_scale = false;
    long long typed_units = 0; /* both in units of 10^right.e */
    long long right_units = 0;
    bool adds_terms = false; /* a running sum of terms: + and - only */
    bool multiplies = false; /* one product of two terms */
};

static Facts facts_of(const Mistake &m)
{
    Facts f;
    f.m = &m;
    f.typed = plat_fold_full_width(m.typed);
    f.blank = f.typed.find_first_not_of(" \t") == std::string::npos;
    f.has_typed = loose_value(f.typed, &f.typed_value);
    f.has_right = loose_value(m.answer, &f.right);
    if (f.has_right && f.has_typed) {
        f.right_units = f.right.v;
        f.at_answer_scale = at_scale(f.typed_value, f.right.e, &f.typed_units);
    }
    const Problem &p = m.problem;
    bool only_pm = p.kou_num >= 2;
    for (int k = 0; k + 1 < p.kou_num; k++)
        if (p.enzan[k] != OPI_ADD && p.enzan[k] != OPI_SUB) only_pm = false;
    const char letter = category_letter(m.category);
    f.adds_terms = only_pm && (letter == 'm' || m.category == 0);
    f.multiplies = p.kou_num == 2 && p.enzan[0] == OPI_MUL && (letter == 'k' || m.category == 0);
    return f;
}

/* ---- The rules, in their order ---- */

static bool rule_none(const Facts &f, MistakeKind *k)
{
    if (!f.blank) return false;
    k->type = KIND_NONE;
    return true;
}

static FormSlip form_slip(AnswerFault fault)
{
    switch (fault) {
    case ANSWER_COMMA_MISSING:
    case ANSWER_COMMA_MISPLACED:
    case ANSWER_GRADE0_COMMAS:
        return FORM_COMMA;
    case ANSWER_YEN_MISSING:
    case ANSWER_YEN_DOUBLED:
    case ANSWER_YEN_OTHER:
    case ANSWER_TEXT_BEFORE:
        return FORM_YEN;
    case ANSWER_POINT_IN_WHOLE:
    case ANSWER_WRONG_VALUE: /* the right value with places the grade does not take */
        return FORM_POINT;
    default:
        return FORM_CHARACTER;
    }
}

/* The typed text with every point read as a comma. */
static std::string points_as_commas(std::string s)
{
    for (char &ch : s)
        if (ch == '.') ch = ',';
    return s;
}

static bool rule_form(const Facts &f, MistakeKind *k)
{
    if (!f.has_right) return false;
    const Mistake &m = *f.m;
    const DrillConditions c = mistake_conditions(m);
    /* a point typed where the grouping comma of a whole answer stands */
    const bool point_for_comma =
        f.right.e == 0 && f.typed.find('.') != std::string::npos &&
        judge_answer(c, m.problem, m.index, points_as_commas(f.typed)).fault == ANSWER_RIGHT;
    if (!point_for_comma && !(f.has_typed && same_value(f.typed_value, f.right))) return false;
    const Judgement j = judge_answer(c, m.problem, m.index, f.typed);
    if (j.fault == ANSWER_RIGHT) return false; /* judged right now: no slip of form */
    k->type = KIND_FORM;
    k->detail = point_for_comma ? FORM_COMMA : form_slip(j.fault);
    return true;
}

/* v x 10^e cut off (not rounded) at the power p. */
static DecPair cut_off(DecPair d, int p)
{
    if (p <= d.e) return d;
    if (p - d.e > 18) return DecPair{0, p};
    return DecPair{d.v / ten_to(p - d.e), p};
}

static bool rule_rounding(const Facts &f, MistakeKind *k)
{
    const Problem &p = f.m->problem;
    if (!p.has_rule || !f.has_typed || !f.has_right || p.acc[1] < 0) return false;
    const DecPair raw{p.acc[1], raw_exp(p)};
    const bool quotient_first = p.enzan[0] == OPI_DIV && p.rule.dividend_first == 0;
    bool fits = same_value(f.typed_value, raw);
    for (int places = -3; places <= 0 && !fits; places++) {
        const DecPair half_up = quotient_first
                                    ? round_ans_q(raw.v, p.rule, places)
                                    : round_ans(raw.v, p.rule, places, p.enzan[0] == OPI_DIV);
        fits =
            same_value(f.typed_value, half_up) || same_value(f.typed_value, cut_off(raw, places));
    }
    if (!fits || same_value(f.typed_value, f.right)) return false;
    k->type = KIND_FORM;
    k->detail = FORM_ROUNDING;
    return true;
}

static bool rule_term(const Facts &f, MistakeKind *k)
{
    if (!f.adds_terms || !f.at_answer_scale || f.right.e != 0) return false;
    const Problem &p = f.m->problem;
    const long long typed = f.typed_units, right = f.right_units;
    for (int slip = TERM_LEFT_OUT; slip <= TERM_SIGN; slip++) {
        for (int j = slip == TERM_SIGN ? 1 : 0; j < p.kou_num; j++) {
            const long long t = j == 0 || p.enzan[j - 1] == OPI_ADD ? p.kou[j] : -p.kou[j];
            long long want, twice;
            bool ok = slip == TERM_LEFT_OUT ? !__builtin_sub_overflow(right, t, &want)
                      : slip == TERM_TWICE  ? !__builtin_add_overflow(right, t, &want)
                                            : !__builtin_mul_overflow(t, 2LL, &twice) &&
                                                 !__builtin_sub_overflow(right, twice, &want);
            if (ok && want == typed) {
                k->type = KIND_TERM;
                k->detail = slip;
                k->place = j + 1;
                return true;
            }
        }
    }
    return false;
}

/* Whether the running sum of the terms carried into the raw position pos
** (*borrow: it only borrowed from it). */
static bool sum_carries(const Problem &p, int pos, bool *borrow)
{
    const long long unit = ten_to(pos);
    bool carried = false, borrowed = false;
    long long acc = p.kou[0];
    for (int k = 1; k < p.kou_num; k++) {
        const long long a = floor_mod(acc, unit), t = floor_mod(p.kou[k], unit);
        if (p.enzan[k - 1] == OPI_ADD && a + t >= unit) carried = true;
        if (p.enzan[k - 1] == OPI_SUB && a < t) borrowed = true;
        acc = p.acc[k];
    }
    *borrow = borrowed && !carried;
    return carried || borrowed;
}

/* Whether adding the products of one digit by one digit of the two factors
** carries into the raw position pos: the sum of their parts below pos
** reaches 10^pos, in whatever order they are added. */
static bool product_carries(const Problem &p, int pos)
{
    const long long unit = ten_to(pos);
    const std::string a = std::to_string(p.kou[0]), b = std::to_string(p.kou[1]);
    long long below = 0;
    for (size_t i = 0; i < a.size(); i++) {
        for (size_t j = 0; j < b.size(); j++) {
            const size_t power = (a.size() - 1 - i) + (b.size() - 1 - j);
            if (power >= static_cast<size_t>(pos)) continue;
            const long long d = (a[i] - '0') * (b[j] - '0') * ten_to(static_cast<int>(power));
            below += d % unit;
            if (below >= unit) return true;
        }
    }
    return false;
}

static bool rule_carry(const Facts &f, MistakeKind *k)
{
    if (!f.at_answer_scale || (!f.adds_terms && !f.multiplies)) return false;
    const long long diff = f.typed_units - f.right_units;
    const long long off = diff < 0 ? -diff : diff;
    int q = 0;
    while (q < 18 && ten_to(q) < off) q++;
    if (off == 0 || ten_to(q) != off) return false;
    const Problem &p = f.m->problem;
    if (p.kou[0] < 0 || p.kou[1] < 0) return false;
    const int power = f.right.e + q;
    const int pos = power - raw_exp(p); /* the place among the raw running values */
    if (pos < 1 || pos > 18) return false;
    bool borrow = false;
    if (f.adds_terms ? !sum_carries(p, pos, &borrow) : !product_carries(p, pos)) return false;
    k->type = KIND_CARRY;
    k->detail = borrow ? 1 : 0;
    k->place = power;
    return true;
}

/* The positions from the right where the written digits differ; false when
** the typed value is not at the answer's scale or the counts of digits
** differ. */
static bool differing_digits(const Facts &f, std::vector<size_t> *at, std::string *typed,
                             std::string *right)
{
    if (!f.at_answer_scale || f.right_units < 0) return false;
    *typed = written_digits(f.typed_units, f.right.e);
    *right = written_digits(f.right_units, f.right.e);
    if (typed->size() != right->size()) return false;
    const size_t n = right->size();
    for (size_t k = 0; k < n; k++)
        if ((*typed)[n - 1 - k] != (*right)[n - 1 - k]) at->push_back(k);
    return true;
}

static bool rule_place(const Facts &f, MistakeKind *k)
{
    std::vector<size_t> at;
    std::string typed, right;
    if (!differing_digits(f, &at, &typed, &right) || at.size() != 1) return false;
    k->type = KIND_PLACE;
    k->place = f.right.e + static_cast<int>(at[0]);
    return true;
}

static bool rule_shift(const Facts &f, MistakeKind *k)
{
    if (!f.has_typed || !f.has_right) return false;
    const DecPair t = normalized(f.typed_value), r = normalized(f.right);
    if (t.v == 0 || t.v != r.v || t.e == r.e) return false;
    k->type = KIND_SHIFT;
    k->detail = t.e - r.e;
    return true;
}

static bool rule_swap(const Facts &f, MistakeKind *k)
{
    std::vector<size_t> at;
    std::string typed, right;
    if (!differing_digits(f, &at, &typed, &right) || at.size() != 2 || at[1] != at[0] + 1)
        return false;
    const size_t n = right.size(), lo = n - 1 - at[0], hi = n - 1 - at[1];
    if (typed[lo] != right[hi] || typed[hi] != right[lo]) return false;
    k->type = KIND_SWAP;
    k->place = f.right.e + static_cast<int>(at[1]);
    return true;
}

/* The rules in the order they are checked; the first that fits wins. */
static bool (*const RULES[])(const Facts &, MistakeKind *) = {
    rule_none, rule_form, rule_rounding, rule_term, rule_carry, rule_place, rule_shift, rule_swap,
};

std::vector<MistakeKind> classify_mistake(const Mistake &m)
{
    const Facts f = facts_of(m);
    for (auto rule : RULES) {
        MistakeKind k;
        if (rule(f, &k)) return {k};
    }
    return {MistakeKind{KIND_OTHER, 0, 0}};
}

/* ---- Words and keys ---- */

std::string place_name(int power)
{
    if (power < 0) return "小数第" + std::to_string(-power) + "位";
    static const char *const UNITS[] = {"", "十", "百", "千"};
    static const char *const GROUPS[] = {"", "万", "億", "兆", "京"};
    if (power == 0) return "一の位";
    const int group = power / 4;
    if (group > 4) return "10の" + std::to_string(power) + "乗の位";
    return std::string(UNITS[power % 4]) + GROUPS[group] + "の位";
}

static std::string shift_words(int detail)
{
    const int n = detail < 0 ? -detail : detail;
    const std::string power = "1" + std::string(static_cast<size_t>(n), '0');
    return detail > 0 ? power + "倍" : power + "分の1";
}

std::string mistake_kind_label(const MistakeKind &k)
{
    switch (k.type) {
    case KIND_NONE:
        return "答えなし";
    case KIND_FORM: {
        static const char *const FORMS[] = {"書き方(コンマ)", "書き方(円記号)", "書き方(小数)",
                                            "書き方(数字以外の文字)", "書き方(四捨五入)"};
        return k.detail >= 0 && k.detail <= FORM_ROUNDING ? FORMS[k.detail] : "書き方";
    }
    case KIND_TERM: {
        const std::string term = std::to_string(k.place) + "項目";
        if (k.detail == TERM_TWICE) return term + "を2回";
        if (k.detail == TERM_SIGN) return term + "の足し引きの取りちがえ";
        return term + "の抜け";
    }
    case KIND_CARRY:
        return place_name(k.place) + (k.detail == 1 ? "のくり下がり" : "のくり上がり");
    case KIND_PLACE:
        return place_name(k.place) + "の数字";
    case KIND_SHIFT:
        return "けたのずれ(" + shift_words(k.detail) + ")";
    case KIND_SWAP:
        return "となりの数字の入れかわり";
    default:
        return "その他";
    }
}

std::string mistake_kind_key(const MistakeKind &k)
{
    static const char *const FORMS[] = {"comma", "yen", "point", "character", "rounding"};
    static const char *const TERMS[] = {"left-out", "twice", "sign"};
    switch (k.type) {
    case KIND_NONE:
        return "none";
    case KIND_FORM:
        return std::string("form-") +
               (k.detail >= 0 && k.detail <= FORM_ROUNDING ? FORMS[k.detail] : "other");
    case KIND_TERM:
        return std::string("term-") +
               (k.detail >= 0 && k.detail <= TERM_SIGN ? TERMS[k.detail] : "") + "-" +
               std::to_string(k.place);
    case KIND_CARRY:
        return (k.detail == 1 ? "borrow:" : "carry:") + std::to_string(k.place);
    case KIND_PLACE:
        return "place:" + std::to_string(k.place);
    case KIND_SHIFT:
        return "shift:" + std::to_string(k.detail);
    case KIND_SWAP:
        return "swap";
    default:
        return "other";
    }
}

bool mistake_kind_before(const MistakeKind &a, const MistakeKind &b)
{
    if (a.type != b.type) return a.type < b.type;
    if (a.detail != b.detail) return a.detail < b.detail;
    return a.place < b.place;
}
