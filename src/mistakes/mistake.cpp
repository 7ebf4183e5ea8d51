/*
** The kept mistakes: the entry made from a drill's problem, its line in the
** mistakes file, the problem rebuilt from the line, one durable append per
** drill or sitting and the read-back in blocks.
*/
#include "mistakes/mistake.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drill/answer.h"
#include "drill/display.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "records/line_blocks.h"
#include "records/record.h"
#include "settings/conditions.h"

const char *const MISTAKES_FILE_KIND = "まちがえた問題の記録";

std::string mistakes_file_name(const std::string &name, int kyuu, bool anzan)
{
    return name + "_" + std::to_string(kyuu) + (anzan ? "a_mistakes.txt" : "_mistakes.txt");
}

const char *mistake_source_word(char source)
{
    switch (source) {
    case MISTAKE_SITTING:
        return "試験";
    case MISTAKE_PAPER:
        return "試験(用紙)";
    case MISTAKE_REVIEW:
        return "まちがえた問題の練習";
    default:
        return "練習";
    }
}

/* ---- The problem as shown ---- */

/* The exponent a term of the problem is shown with: its kind's at grade 3
** (as the drill's one-line layout shows it), 0 elsewhere. */
static int term_exp(const Problem &p, int k)
{
    if (!p.has_rule) return 0;
    if (k > 0) return p.rule.exp2;
    if (p.enzan[0] == OPI_MUL) return p.rule.exp1;
    return p.rule.dividend_first ? p.rule.exp1 : p.rule.exp_ans + p.rule.exp2;
}

static std::string without_commas(const std::string &s)
{
    std::string out;
    for (char ch : s)
        if (ch != ',') out.push_back(ch);
    return out;
}

static std::string problem_field(const Problem &p)
{
    std::string s;
    for (int k = 0; k < p.kou_num; k++) {
        if (k > 0) s.push_back("+-*/"[p.enzan[k - 1]]);
        s += without_commas(grouped_text(p.kou[k], term_exp(p, k)));
    }
    return s;
}

static std::string rule_field(const Problem &p)
{
    if (!p.has_rule) return "-";
    const TermRule &r = p.rule;
    const int v[11] = {r.keta1,   r.exp1,    r.step1,   r.keta2,    r.exp2,          r.keta_ans,
                       r.exp_ans, r.ans_min, r.ans_max, r.ans_step, r.dividend_first};
    std::string s;
    for (int k = 0; k < 11; k++) s += (k ? "," : "") + std::to_string(v[k]);
    return s;
}

static std::string grade_field(int kyuu, char category)
{
    return std::to_string(kyuu) + (category ? category_tag(category) : "");
}

static bool starts_with(const std::string &s, const char *prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string mistake_problem_text(const Mistake &m)
{
    const Problem &p = m.problem;
    /* a yen amount (products and quotients 11-20, a 10-term column) as its answer is */
    std::string s = starts_with(m.answer, PLAT_YEN) ? PLAT_YEN " " : "";
    for (int k = 0; k < p.kou_num; k++) {
        if (k > 0) s += std::string(" ") + "+-*/"[p.enzan[k - 1]] + " ";
        s += m.kyuu == 0 ? std::to_string(p.kou[k]) : grouped_text(p.kou[k], term_exp(p, k));
    }
    return s;
}

/* ---- Making entries ---- */

/* The problem's written answer under the conditions it is judged with. */
static std::string answer_of(const DrillConditions &c, const Problem &p, int i)
{
    return written_answer_text(problem_conditions(c), p, i);
}

/* At most MISTAKE_TYPED_MAX bytes of s, cut before a character. */
static std::string cut_typed(const std::string &s)
{
    size_t n = 0;
    while (n < s.size()) {
        size_t len = plat_char_len(s, n);
        if (n + len > MISTAKE_TYPED_MAX) break;
        n += len;
    }
    return s.substr(0, n);
}

Mistake make_mistake(const DrillConditions &c, const Problem &p, int i, const std::string &typed,
                     std::time_t when, char source)
{
    Mistake m;
    m.when = when;
    m.source = source;
    m.kyuu = c.kyuu;
    m.category = c.category;
    m.index = i;
    m.problem = p;
    m.answer = answer_of(c, p, i);
    m.typed = cut_typed(typed);
    return m;
}

MistakeRight make_mistake_right(const DrillConditions &c, const Problem &p, int i, std::time_t when)
{
    MistakeRight r;
    r.when = when;
    r.kyuu = c.kyuu;
    r.category = c.category;
    r.index = i;
    r.problem = p;
    return r;
}

static int ops_of(const Problem &p)
{
    int bits = 0;
    for (int k = 0; k + 1 < p.kou_num; k++) bits |= 1 << p.enzan[k];
    return bits;
}

/* The conditions of a kept problem, from its grade, category and problem;
** the 見取算 column's yen amount as `yen` says. */
static DrillConditions conditions_of(int kyuu, char category, int index, const Problem &p, bool yen)
{
    DrillConditions c;
    c.kyuu = is_anzan(category) ? KYUU_ANZAN_PROBLEMS : kyuu;
    c.category = category;
    switch (category_letter(category)) {
    case 'm':
        /* a graded 10-term column is a yen amount when its operators are + - */
        c.enzan_bits = yen || c.kyuu < 1 || p.kou_num != 10 ? (OP_ADD | OP_SUB) : OP_ADD;
        c.hyouji_format = 2;
        break;
    case 'k':
        c.enzan_bits = OP_MUL;
        break;
    case 'w':
        c.enzan_bits = OP_DIV;
        break;
    default:
        c.enzan_bits = ops_of(p) ? ops_of(p) : OP_ADD;
        break;
    }
    c.kou_num = p.kou_num;
    c.mondai_num = index + 1;
    for (int k = 0; k < p.kou_num; k++)
        if (p.kou[k] > c.max_num1 && p.kou[k] <= INT_MAX) c.max_num1 = static_cast<int>(p.kou[k]);
    c.max_num2 = c.max_num1;
    return c;
}

DrillConditions mistake_conditions(const Mistake &m)
{
    return conditions_of(m.kyuu, m.category, m.index, m.problem, starts_with(m.answer, PLAT_YEN));
}

bool rebuild_problem(const Mistake &m, const DrillConditions &c, Problem *p, int *i)
{
    if (m.kyuu != c.kyuu || m.category != c.category) return false;
    if ((ops_of(m.problem) & ~c.enzan_bits) != 0) return false;
    const bool needs_rule =
        c.kyuu == 3 && !is_anzan(c.category) && (c.enzan_bits == OP_MUL || c.enzan_bits == OP_DIV);
    if (m.problem.has_rule != needs_rule) return false;
    *p = m.problem;
    *i = m.index;
    return true;
}

std::string mistake_key(const Mistake &m)
{
    return grade_field(m.kyuu, m.category) + "\t" + std::to_string(m.index + 1) + "\t" +
           problem_field(m.problem) + "\t" + rule_field(m.problem);
}

std::string mistake_key(const MistakeRight &r)
{
    return grade_field(r.kyuu, r.category) + "\t" + std::to_string(r.index + 1) + "\t" +
           problem_field(r.problem) + "\t" + rule_field(r.problem);
}

/* ---- Typed text ---- */

static const char BOM[] = "\xEF\xBB\xBF";

/* The length of the character at i when it is kept as it is, 0 when its
** bytes are escaped. */
static size_t kept_char_len(const std::string &s, size_t i)
{
    if (s.compare(i, 3, BOM) == 0) return 0;
    if (s[i] == '\\' || !plat_char_is_printable(s, i) || !plat_char_is_well_formed(s, i)) return 0;
    return plat_char_len(s, i);
}

std::string escape_typed(const std::string &typed)
{
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        size_t len = kept_char_len(typed, i);
        if (len > 0) {
            out.append(typed, i, len);
            i += len;
            continue;
        }
        /* a byte-order mark goes whole: its bytes could be characters alone */
        const size_t n = typed.compare(i, 3, BOM) == 0 ? 3 : 1;
        for (size_t k = 0; k < n; k++) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(typed[i + k]));
            out += buf;
        }
        i += n;
    }
    return out;
}

static int hex_digit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool unescape_typed(const std::string &field, std::string *typed)
{
    std::string out;
    for (size_t i = 0; i < field.size();) {
        if (field[i] == '\\') {
            if (i + 3 >= field.size()) return false;
            if (field[i + 1] != 'x') return false;
            int hi = hex_digit(field[i + 2]), lo = hex_digit(field[i + 3]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 4;
            continue;
        }
        size_t len = kept_char_len(field, i);
        if (len == 0) return false;
        out.append(field, i, len);
        i += len;
    }
    if (escape_typed(out) != field) return false; /* only what the writer writes */
    *typed = out;
    return true;
}

/* ---- Lines ---- */

static std::string seconds_field(std::time_t when)
{
    return std::to_string(static_cast<long long>(when) - T_BASE);
}

std::string format_mistake_line(const Mistake &m)
{
    return seconds_field(m.when) + "\t" + m.source + "\t" + mistake_key(m) + "\t" + m.answer +
           "\t" + escape_typed(m.typed) + "\n";
}

std::string format_right_line(const MistakeRight &r)
{
    return seconds_field(r.when) + "\to\t" + mistake_key(r) + "\n";
}

static std::vector<std::string> split_tabs(const std::string &line)
{
    std::vector<std::string> fields(1);
    for (char ch : line) {
        if (ch == '\t')
            fields.emplace_back();
        else
            fields.back().push_back(ch);
    }
    return fields;
}

/* A whole number of digits alone (a minus before them with `sign`), within
** [lo, hi]; its form is checked when the line is written back. */
static bool read_whole(const std::string &s, bool sign, long long lo, long long hi, long long *v)
{
    size_t k = sign && !s.empty() && s[0] == '-' ? 1 : 0;
    if (k == s.size() || s.size() - k > 18) return false;
    for (size_t j = k; j < s.size(); j++)
        if (s[j] < '0' || s[j] > '9') return false;
    long long x = std::strtoll(s.c_str(), nullptr, 10);
    if (x < lo || x > hi) return false;
    *v = x;
    return true;
}

/* "<grade><tag>": a written grade 1..9 with m, k or w, a 暗算 grade 1..10
** with am, ak or aw, or grade 0 alone. */
static bool read_grade(const std::string &s, int *kyuu, char *category)
{
    size_t k = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') k++;
    long long g;
    if (!read_whole(s.substr(0, k), false, 0, ANZAN_KYUU_MAX, &g)) return false;
    const std::string tag = s.substr(k);
    char cat = 0;
    if (tag.size() == 1 && (tag == "m" || tag == "k" || tag == "w"))
        cat = tag[0];
    else if (tag.size() == 2 && tag[0] == 'a' && (tag[1] == 'm' || tag[1] == 'k' || tag[1] == 'w'))
        cat = anzan_category(tag[1]);
    else if (!tag.empty())
        return false;
    if (cat == 0 ? g != 0 : g < 1 || (!is_anzan(cat) && g > 9)) return false;
    *kyuu = static_cast<int>(g);
    *category = cat;
    return true;
}

/* The eleven numbers of a grade-3 kind; their exponents such that every
** value of the problem stays far within 64 bits when it is rounded. */
static bool read_rule(const std::string &s, TermRule *r)
{
    long long v[11];
    size_t start = 0;
    for (int k = 0; k < 11; k++) {
        size_t end = k < 10 ? s.find(',', start) : s.size();
        if (end == std::string::npos) return false;
        if (!read_whole(s.substr(start, end - start), true, INT_MIN, INT_MAX, &v[k])) return false;
        start = end + 1;
    }
    *r = TermRule{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                  static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5]),
                  static_cast<int>(v[6]), static_cast<int>(v[7]), static_cast<int>(v[8]),
                  static_cast<int>(v[9]), static_cast<int>(v[10])};
    for (int e : {r->exp1, r->exp2, r->exp_ans})
        if (e < -9 || e > 9) return false;
    if (r->dividend_first != 0 && r->dividend_first != 1) return false;
    /* the exponents of a product and of both quotients, as round_ans takes them */
    for (int e : {r->exp1 + r->exp2, r->exp1 - r->exp2})
        if (e > 9) return false;
    return true;
}

/* 10^k for 0 <= k <= 18. */
static long long ten_to(int k)
{
    long long p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

/* One term "ddd" or "ddd.ddd" shown with exponent e: its raw value. */
static bool read_term(const std::string &s, int e, long long max, long long *raw)
{
    size_t point = s.find('.');
    std::string digits = point == std::string::npos ? s : s.substr(0, point) + s.substr(point + 1);
    if (digits.empty() || digits.size() > 18 || (point != std::string::npos && point == 0))
        return false;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return false;
    long long d = std::strtoll(digits.c_str(), nullptr, 10);
    int frac = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
    int shift = -frac - e; /* raw = d x 10^shift */
    if (shift >= 0) {
        if (shift > 18 || d > max / ten_to(shift)) return false;
        d *= ten_to(shift);
    } else {
        if (-shift > 18 || d % ten_to(-shift) != 0) return false;
        d /= ten_to(-shift);
    }
    if (d > max) return false;
    *raw = d;
    return true;
}

/* Whether the operators suit the category: + and - for 見取算, * for 乗算,
** / for 除算, any at grade 0. */
static bool ops_suit(char category, int bits)
{
    switch (category_letter(category)) {
    case 'm':
        return (bits & ~(OP_ADD | OP_SUB)) == 0;
    case 'k':
        return bits == OP_MUL;
    case 'w':
        return bits == OP_DIV;
    default:
        return true;
    }
}

/* The problem of the fields: its terms and operators, the running values
** computed again left to right, every one within the grade's range. */
static bool read_problem(const std::string &text, const std::string &rule, int kyuu, char category,
                         Problem *out)
{
    Problem p;
    if (rule != "-") {
        if (!read_rule(rule, &p.rule)) return false;
        p.has_rule = true;
    }
    const bool graded = kyuu != 0;
    const long long max = graded ? MONDAI_GRADED_MAX : MONDAI_VALUE_MAX;
    std::vector<std::string> terms(1);
    std::vector<int> ops;
    for (char ch : text) {
        const char *op = ch ? std::strchr("+-*/", ch) : nullptr;
        if (op) {
            ops.push_back(static_cast<int>(op - "+-*/"));
            terms.emplace_back();
        } else {
            terms.back().push_back(ch);
        }
    }
    if (terms.size() > static_cast<size_t>(KOU_MAX)) return false;
    p.kou_num = static_cast<int>(terms.size());
    for (size_t k = 0; k < ops.size(); k++) p.enzan[k] = ops[k];
    if (!ops_suit(category, ops_of(p))) return false;
    const bool rule_kind =
        kyuu == 3 && !is_anzan(category) && (category == 'k' || category == 'w') && p.kou_num == 2;
    if (p.has_rule != rule_kind) return false;
    if (category == 'k' || category == 'w' || category == 'K' || category == 'W')
        if (p.kou_num != 2) return false;
    for (int k = 0; k < p.kou_num; k++)
        if (!read_term(terms[static_cast<size_t>(k)], term_exp(p, k), max, &p.kou[k])) return false;
    p.acc[0] = p.kou[0];
    for (int k = 0; k + 1 < p.kou_num; k++) {
        if (p.enzan[k] == OPI_DIV && p.kou[k + 1] == 0) return false;
        int flag = -1;
        p.acc[k + 1] = calc_op(p.acc[k], p.kou[k + 1], p.enzan[k], &flag);
        if (flag == 2 || p.acc[k + 1] > max || p.acc[k + 1] < -max) return false;
        /* only a grade-3 quotient drawn from its dividend is rounded */
        if (flag == 0 && !(p.has_rule && p.rule.dividend_first == 1)) return false;
    }
    if (problem_field(p) != text) return false;
    *out = p;
    return true;
}

/* The fields shared by both lines, from the grade on: grade and tag,
** number, problem, rule. */
static bool read_key_fields(const std::vector<std::string> &f, size_t at, int *kyuu, char *category,
                            int *index, Problem *p)
{
    long long number;
    if (!read_grade(f[at], kyuu, category) || !read_whole(f[at + 1], false, 1, 1000000, &number))
        return false;
    *index = static_cast<int>(number - 1);
    return read_problem(f[at + 2], f[at + 3], *kyuu, *category, p);
}

int read_mistakes_line(const std::string &text, Mistake *m, MistakeRight *r)
{
    std::string line = text;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f = split_tabs(line);
    long long sec;
    if (f.size() < 6 || f[1].size() != 1 || !read_whole(f[0], true, INT_MIN, INT_MAX, &sec))
        return 0;
    const std::time_t when = static_cast<std::time_t>(sec + T_BASE);
    const char source = f[1][0];
    if (source == 'o' && f.size() == 6) {
        MistakeRight got;
        got.when = when;
        if (!read_key_fields(f, 2, &got.kyuu, &got.category, &got.index, &got.problem)) return 0;
        if (format_right_line(got) != line + "\n") return 0;
        *r = got;
        return 2;
    }
    if (f.size() != 8 || !std::strchr("dspx", source) || source == '\0') return 0;
    Mistake got;
    got.when = when;
    got.source = source;
    if (!read_key_fields(f, 2, &got.kyuu, &got.category, &got.index, &got.problem)) return 0;
    got.answer = f[6];
    if (!unescape_typed(f[7], &got.typed)) return 0;
    /* the answer must be the problem's, as the drill writes it */
    const DrillConditions c = mistake_conditions(got);
    if (written_answer_text(c, got.problem, got.index) != got.answer) return 0;
    if (format_mistake_line(got) != line + "\n") return 0;
    *m = got;
    return 1;
}

/* ---- The file ---- */

int add_mistake_lines(const std::string &path, const std::vector<Mistake> &mistakes,
                      const std::vector<MistakeRight> &rights)
{
    std::string text;
    for (const Mistake &m : mistakes) text += format_mistake_line(m);
    for (const MistakeRight &r : rights) text += format_right_line(r);
    if (text.empty()) return 0;
    return append_or_show(path, text, MISTAKES_FILE_KIND);
}

int add_mistakes(const std::string &path, const std::vector<Mistake> &mistakes)
{
    return add_mistake_lines(path, mistakes, {});
}

int read_mistakes(const std::string &path, std::vector<Mistake> *mistakes,
                  std::vector<MistakeRight> *rights, long long *skipped)
{
    mistakes->clear();
    rights->clear();
    long long order = 0;
    return read_form_lines(
        path,
        [&](const std::string &line) {
            Mistake m;
            MistakeRight r;
            const int kind = read_mistakes_line(line, &m, &r);
            if (kind == 1) {
                m.order = order;
                mistakes->push_back(m);
            } else if (kind == 2) {
                r.order = order;
                rights->push_back(r);
            }
            order++;
            return kind != 0;
        },
        skipped, MISTAKE_LINE_MAX);
}
