/*
** Problem display: one line as read, one line with the evaluation order in
** parentheses, or a right-aligned column closed by a rule line.
*/
#include "drill/display.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "problems/decimal.h"
#include "problems/mondai.h"
#include "settings/conditions.h"

/* The pieces of v x 10^e written with digit grouping: what stands before the
** alignment blanks (the sign and the "0.0" of a number below one), the grouped
** whole part, and the fraction with its point. */
struct GroupedPieces {
    std::string head, whole, tail;
    int len = 0; /* sign and whole digits: what the alignment counts */
};

static GroupedPieces grouped_pieces(long long v, int e)
{
    GroupedPieces g;
    std::string s = std::to_string(v);
    std::string sign;
    if (s[0] == '-') { /* the sign stands before the groups, never in one */
        sign = "-";
        s.erase(0, 1);
    }
    if (v == 0) {
        e = 0; /* zero is written "0" whatever its exponent */
    } else {
        while (s.back() == '0') {
            s.pop_back();
            e++;
        }
        if (e > 0) {
            s.append(static_cast<size_t>(e), '0');
            e = 0;
        }
    }

    std::string frac;
    bool below_one = false; /* written "0.", zeros, then the digits */
    if (e < 0) {
        int w = static_cast<int>(s.size()) + e;
        if (w >= 1) {
            frac = s.substr(static_cast<size_t>(w));
            s.resize(static_cast<size_t>(w));
        } else {
            below_one = true;
            g.head = sign + "0." + std::string(static_cast<size_t>(-w), '0');
        }
    }
    g.len = static_cast<int>(sign.size() + s.size());
    if (below_one) {
        g.tail = s;
        return g;
    }
    g.whole = sign;
    for (size_t k = 0; k < s.size(); k++) {
        size_t left = s.size() - k; /* this digit and those after it */
        g.whole.push_back(s[k]);
        if (left % 3 == 1 && left != 1) g.whole.push_back(',');
    }
    if (e < 0) g.tail = "." + frac;
    return g;
}

std::string grouped_text(long long v, int e)
{
    GroupedPieces g = grouped_pieces(v, e);
    return g.head + g.whole + g.tail;
}

int printc2(long long v, int num_haba, int newline, int e)
{
    GroupedPieces g = grouped_pieces(v, e);
    std::printf("%s", g.head.c_str());
    if (num_haba != 0) {
        if (num_haba < g.len) {
            std::printf("num_haba_alloc < num_haba in printc2()\n");
        } else {
            int blanks = (num_haba + (num_haba - 1) / 3) - (g.len + (g.len - 1) / 3);
            std::printf("%*s", blanks, "");
        }
    }
    std::printf("%s%s", g.whole.c_str(), g.tail.c_str());
    if (newline == 1) std::printf("\n");
    return static_cast<int>(g.head.size() + g.whole.size() + g.tail.size());
}

int print_op(int op)
{
    // The range check must precede the indexing of the operator string. The 1 returned passes up
    // through the layout functions and ends the drill.
    if (op < 0 || op > 3) {
        std::printf("print_op():存在しない演算子番号です。\n");
        return 1;
    }
    std::printf("%c", "+-*/"[op]);
    return 0;
}

int print_op2(int op)
{
    if (op < 0 || op > 3) {
        std::printf("print_op2():存在しない演算子番号です。\n");
        return 1;
    }
    std::printf("%c", " -*/"[op]);
    return 0;
}

static void print_sp3()
{
    std::printf("   ");
}

static bool is_mul_or_div(int op)
{
    return op == OPI_MUL || op == OPI_DIV;
}

/* Exponents of the first and the later terms in the one-line layout: the
** kind's at grade 3 multiplication or division, 0 elsewhere. */
static int first_term_exp(const DrillConditions &c, const Problem &p)
{
    if (c.kyuu != 3) return 0;
    if (c.enzan_bits == OP_MUL) return p.rule.exp1;
    // A term shown first that is not the dividend by the rule gets its exponent from quotient
    // times divisor: exp_ans -1 and exp2 -2 give -3.
    if (c.enzan_bits == OP_DIV)
        return p.rule.dividend_first ? p.rule.exp1 : p.rule.exp_ans + p.rule.exp2;
    return 0;
}

static int later_term_exp(const DrillConditions &c, const Problem &p)
{
    if (c.kyuu == 3 && (c.enzan_bits == OP_MUL || c.enzan_bits == OP_DIV)) return p.rule.exp2;
    return 0;
}

static int show_line(const DrillConditions &c, const Problem &p, int i)
{
    // Must agree with answer_form, which demands the yen mark in the typed answer for these
    // problems.
    if (c.kyuu >= 1 && c.kyuu <= 6 && p.kou_num == 2 && is_mul_or_div(p.enzan[0]) && i >= 10)
        std::printf(PLAT_YEN " "); /* problems 11-20 are yen amounts */
    // Grade 0 terms are printed without commas, the form its answers must be typed in too.
    if (c.kyuu == 0) {
        std::printf("%lld ", p.kou[0]);
    } else {
        printc2(p.kou[0], 0, 0, first_term_exp(c, p));
        std::printf(" ");
    }
    for (int k = 0; k + 1 < p.kou_num; k++) {
        if (print_op(p.enzan[k]) != 0) return 1;
        if (c.kyuu == 0) {
            std::printf(" %lld ", p.kou[k + 1]);
        } else {
            std::printf(" ");
            printc2(p.kou[k + 1], 0, 0, later_term_exp(c, p));
            std::printf(" ");
        }
    }
    std::printf("= ");
    return 0;
}

static int show_parenthesized(const Problem &p)
{
    // One opening parenthesis per operator, each closed after its right-hand term, shows strict
    // evaluation from left to right: ((1 + 2) * 3) =.
    for (int k = 0; k + 1 < p.kou_num; k++) std::printf("(");
    std::printf("%lld ", p.kou[0]);
    for (int k = 0; k + 1 < p.kou_num; k++) {
        if (print_op(p.enzan[k]) != 0) return 1;
        std::printf(" %lld) ", p.kou[k + 1]);
    }
    std::printf("= ");
    return 0;
}

/* The column's width in digits: that of max_num1, or of the widest term
** shown when one is wider (a minuend built backwards, a later term of a
** larger max_num2). */
static int column_width(const DrillConditions &c, const Problem &p)
{
    int num_haba = num_keta(c.max_num1);
    for (int k = 0; k < p.kou_num; k++)
        if (num_keta(p.kou[k]) > num_haba) num_haba = num_keta(p.kou[k]);
    return num_haba;
}

static int show_column(const DrillConditions &c, const Problem &p)
{
    int num_haba = column_width(c, p);
    std::printf("\n\n");
    bool yen = c.kyuu >= 1 && c.kyuu <= 6 && p.kou_num == 10 && c.enzan_bits == (OP_ADD | OP_SUB);
    if (yen) std::printf(PLAT_YEN);
    print_sp3();
    // The yen mark or this blank makes up for the operator column of the later rows, so the first
    // term lines up with them.
    if (!yen) std::printf(" ");
    int n = printc2(p.kou[0], num_haba, 1, 0);
    for (int k = 0; k + 1 < p.kou_num; k++) {
        print_sp3();
        if (print_op2(p.enzan[k]) != 0) return 1;
        printc2(p.kou[k + 1], num_haba, 1, 0);
    }
    if (c.kyuu >= 7) print_sp3();
    // For example, 1,234,567 has n = 9 and gets (9 + 2) / 2 + 2 = 7 pieces.
    int r = n <= 2 ? 2 : (n + 2) / 2 + 2; /* sized from the first term only */
    for (int k = 0; k < r; k++) std::printf("─");
    std::printf("\n");
    print_sp3();
    if (c.kyuu >= 7 && c.kyuu <= 9 && c.enzan_bits == (OP_ADD | OP_SUB)) std::printf(" ");
    return 0;
}

int show_problem(const DrillConditions &c, const Problem &p, int i, bool first)
{
    if (first && c.hyouji_format == 2) std::printf("\n");
    // The count includes the problem being shown: with 20 problems it runs from 20 down to 1.
    std::printf("残り%3d問: ", c.mondai_num - i);
    return show_layout(c, p, i);
}

int show_layout(const DrillConditions &c, const Problem &p, int i)
{
    switch (c.hyouji_format) {
    case 0:
        return show_line(c, p, i);
    case 1:
        return show_parenthesized(p);
    case 2:
        return show_column(c, p);
    // An unknown layout prints no problem yet counts as success, so the drill goes on to read an
    // answer.
    default:
        return 0;
    }
}
