/*
** Problem sets: the per-drill marks and grade-3 kind tables, and the build of
** each problem forwards from its first term or backwards from its answer.
*/
#include "problems/mondai.h"

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "problems/decimal.h"
#include "problems/mt.h"
#include "problems/operand.h"
#include "settings/conditions.h"

/* Grade-3 kinds, fields in TermRule order. Multiplication kinds use only the
** first five fields. */
static const TermRule KAKE_MUMEI[10] = {
    {4, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0},   /* dddd * dd0 */
    {5, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},   /* ddddd * dd */
    {3, -4, 0, 3, -1, 0, 0, 0, 0, 0, 0}, /* 0.0ddd * dd.d */
    {4, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},   /* dddd * ddd */
    {4, -4, 0, 3, -3, 0, 0, 0, 0, 0, 0}, /* 0.dddd * 0.ddd */
    {3, -1, 0, 4, -1, 0, 0, 0, 0, 0, 0}, /* dd.d * ddd.d */
    {4, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},   /* dddd * ddd */
    {4, 0, 0, 2, -3, 0, 0, 0, 0, 0, 0},  /* dddd * 0.0dd */
    {4, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},   /* dddd * ddd */
    {4, 0, 0, 3, -2, 0, 0, 0, 0, 0, 0},  /* dddd * d.dd */
};

static const TermRule KAKE_MEI[10] = {
    {4, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},  /* dddd * ddd */
    {3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},  /* ddd * dddd */
    {4, 0, 0, 3, -3, 0, 0, 0, 0, 0, 0}, /* dddd * 0.ddd */
    {4, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},  /* dddd * ddd */
    {4, 0, 0, 3, -1, 0, 0, 0, 0, 0, 0}, /* dddd * dd.d */
    {4, 0, 0, 3, -1, 0, 0, 0, 0, 0, 0}, /* dddd * dd.d */
    {4, 0, 0, 2, -3, 0, 0, 0, 0, 0, 0}, /* dddd * 0.0dd */
    {5, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},  /* ddddd * dd */
    {4, 0, 0, 3, -3, 0, 0, 0, 0, 0, 0}, /* dddd * 0.ddd */
    {4, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0},  /* dddd * ddd */
};

static const TermRule WARI_MUMEI[10] = {
    {6, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},      /* whole / ddd = ddd */
    {6, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},      /* whole / ddd = ddd */
    {4, -4, 0, 3, -2, 3, -3, 0, 500, 0, 0}, /* below one / d.dd = 0.ddd */
    {6, 0, 0, 4, 0, 2, 0, 0, 0, 0, 0},      /* whole / dddd = dd */
    {6, -6, 10, 3, -3, 3, -3, 0, 0, 0, 1},  /* 0.ddddd / 0.ddd, quotient rounded */
    {6, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},      /* whole / ddd = ddd */
    {5, -4, 0, 2, -3, 3, -1, 500, 0, 0, 0}, /* mixed / 0.0dd = dd.d */
    {6, -4, 0, 2, -1, 4, -3, 0, 0, 0, 0},   /* mixed / d.d = d.ddd */
    {6, 0, 0, 2, 1, 3, 0, 0, 0, 0, 0},      /* whole / dd0 = ddd */
    {6, -3, 0, 3, 0, 3, -3, 0, 0, 0, 0},    /* mixed / ddd = 0.ddd */
};

static const TermRule WARI_MEI[10] = {
    {5, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},        /* whole / ddd = ddd */
    {6, 0, 0, 2, 0, 4, 0, 0, 0, 0, 0},        /* whole / dd = dddd */
    {3, 0, 0, 3, -3, 3, 0, 0, 0, 8, 0},       /* whole / 0.ddd = ddd, a multiple of 8 */
    {6, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},        /* whole / ddd = ddd */
    {6, -4, 10000, 2, -3, 4, -1, 0, 0, 0, 1}, /* dd / 0.0dd, quotient rounded */
    {5, 0, 0, 4, 0, 2, 0, 0, 0, 0, 0},        /* whole / dddd = dd */
    {6, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},        /* whole / ddd = ddd */
    {5, 0, 0, 3, -1, 2, 1, 0, 0, 0, 0},       /* whole / dd.d = dd0 */
    {2, 0, 0, 3, -3, 3, 0, 0, 0, 8, 0},       /* whole / 0.ddd = ddd, a multiple of 8 */
    {5, 0, 0, 3, -1, 3, 0, 0, 0, 5, 0},       /* whole / dd.d = ddd, a multiple of 5 */
};

/* keta_slot with one 0 in each half of ten changed to -1. */
/* set_atari_num with counts fixed here, which it always serves. */
static void mondai_atari(int *dst, MtState *st, int M, int N)
{
    int rc = set_atari_num(dst, st, M, N);
    assert(rc == 0 && "the slot counts of make_slots are within 1..M <= 10");
    (void)rc;
}

static void mondai_keta_slot(MtState *st, DrillMarks *marks, int n)
{
    mondai_atari(marks->keta_slot, st, 10, n);
    for (int base = 0; base < 20; base += 10) {
        int pos;
        do pos = get_MTran(st, base, base + 9, 0);
        while (marks->keta_slot[pos] != 0);
        marks->keta_slot[pos] = -1;
    }
}

static void mondai_shuffle(MtState *st, TermRule *table, const TermRule *values)
{
    int perm[10];
    for (int j = 0; j < 10; j++) table[j] = values[j];
    get_perm(st, perm, 10);
    apply_perm(table, perm, 10);
}

void make_slots(MtState *st, const DrillConditions &c, DrillMarks *marks)
{
    *marks = DrillMarks{};
    if (c.kyuu != 0 && c.enzan_bits == (OP_ADD | OP_SUB)) mondai_atari(marks->minus_slot, st, 5, 2);
    if (c.kyuu == 5 && c.enzan_bits == OP_MUL) {
        mondai_keta_slot(st, marks, 8);
    } else {
        if (c.kyuu == 4 && c.enzan_bits == OP_MUL) mondai_keta_slot(st, marks, 1);
        if (c.kyuu == 4 && c.enzan_bits == OP_DIV) mondai_keta_slot(st, marks, 8);
    }
    mondai_atari(marks->swap_slot, st, 10, 5);
    mondai_shuffle(st, marks->kake_mumei, KAKE_MUMEI);
    mondai_shuffle(st, marks->kake_mei, KAKE_MEI);
    mondai_shuffle(st, marks->wari_mumei, WARI_MUMEI);
    mondai_shuffle(st, marks->wari_mei, WARI_MEI);
}

long long calc_op(long long a, long long b, int op, int *flag)
{
    long long v = 0;
    switch (op) {
    case OPI_ADD:
        if (!__builtin_add_overflow(a, b, &v)) return v;
        *flag = 2;
        return 0;
    case OPI_SUB:
        if (!__builtin_sub_overflow(a, b, &v)) return v;
        *flag = 2;
        return 0;
    case OPI_MUL:
        if (!__builtin_mul_overflow(a, b, &v)) return v;
        *flag = 2;
        return 0;
    case OPI_DIV:
        assert(b != 0 && "divisors are drawn from 2 on");
        if (b == 0 || (b == -1 && a == LLONG_MIN)) {
            *flag = b == 0 ? 0 : 2;
            return 0;
        }
        if (a % b != 0) *flag = 0;
        return a / b; /* truncated toward zero */
    default:
        std::printf("calc_op():存在しない演算子番号です。\n");
        *flag = 1;
        return -1;
    }
}

/* How one term is drawn. */
struct TermDraw {
    enum { DEFAULT, RANGE, OPERAND } how;
    int a; /* DEFAULT: the maximum; RANGE: the low end; OPERAND: the mode */
    int b; /* RANGE: the high end */
};

static TermDraw draw_default(int m)
{
    return TermDraw{TermDraw::DEFAULT, m, 0};
}

static TermDraw draw_range(int lo, int hi)
{
    return TermDraw{TermDraw::RANGE, lo, hi};
}

static TermDraw draw_operand(int mode)
{
    return TermDraw{TermDraw::OPERAND, mode, 0};
}

static int mondai_draw(MtState *st, const TermDraw &d, const TermRule *rule)
{
    switch (d.how) {
    case TermDraw::RANGE:
        return get_MTran(st, d.a, d.b, 1);
    case TermDraw::OPERAND:
        assert(rule);
        return get_operand(st, *rule, d.a);
    default:
        return default_operand(st, d.a);
    }
}

/* The kind of a grade-3 multiplication or division problem: problems 1-10 of
** every twenty take the first table, 11-20 the second. */
static const TermRule *mondai_rule(const DrillConditions &c, const DrillMarks &marks, int i)
{
    if (c.kyuu != 3) return nullptr;
    int j = i % 20;
    if (c.enzan_bits == OP_MUL) return j < 10 ? &marks.kake_mumei[j] : &marks.kake_mei[j - 10];
    if (c.enzan_bits == OP_DIV) return j < 10 ? &marks.wari_mumei[j] : &marks.wari_mei[j - 10];
    return nullptr;
}

static bool mondai_is_backward(const DrillConditions &c, const TermRule *rule)
{
    int bits = c.enzan_bits;
    if (bits != OP_SUB && bits != OP_DIV && bits != (OP_SUB | OP_DIV)) return false;
    return !(c.kyuu == 3 && bits == OP_DIV && rule && rule->dividend_first == 1);
}

/* Draws of the first term and the later terms of a forward build. */
static void mondai_plan_forward(const DrillConditions &c, const DrillMarks &marks, int i,
                                TermDraw *first, TermDraw *later)
{
    int swap = marks.swap_slot[i % 20];
    int keta = marks.keta_slot[i % 20];
    *first = draw_default(c.max_num1);
    *later = draw_default(c.max_num2);
    if (c.kyuu == 6 && c.enzan_bits == OP_MUL) {
        if (swap != 1) {
            *first = draw_default(c.max_num2);
            *later = draw_default(c.max_num1);
        }
    } else if (c.kyuu == 5 && c.enzan_bits == OP_MUL) {
        if (keta == 1) {
            *first = draw_range(101, 999);
            *later = draw_range(101, 999);
        } else if (keta == 0) {
            *first = draw_range(1001, c.max_num1);
            *later = draw_range(31, 99);
        } else {
            *first = draw_range(31, 99);
            *later = draw_range(1001, c.max_num1);
        }
    } else if (c.kyuu == 4 && c.enzan_bits == OP_MUL) {
        if (keta == 0) {
            *first = draw_range(1001, 9999);
            *later = draw_range(101, 999);
        } else if (keta == 1) {
            *first = draw_range(10001, 99999);
            *later = draw_range(11, 99);
        } else {
            *first = draw_range(101, 999);
            *later = draw_range(1001, 9999);
        }
    } else if (c.kyuu == 3 && (c.enzan_bits == OP_MUL || c.enzan_bits == OP_DIV)) {
        *first = draw_operand(1);
        *later = draw_operand(2);
    }
}

/* Draws of the answer and the later terms of a backward build. */
static void mondai_plan_backward(const DrillConditions &c, const DrillMarks &marks, int i,
                                 TermDraw *answer, TermDraw *later)
{
    int swap = marks.swap_slot[i % 20];
    int keta = marks.keta_slot[i % 20];
    *answer = draw_default(c.max_num1);
    *later = draw_default(c.max_num2);
    if (c.kyuu == 5 && c.enzan_bits == OP_DIV) {
        if (swap == 1) {
            *answer = draw_range(101, 999);
            *later = draw_range(11, 99);
        } else {
            *answer = draw_range(11, 99);
            *later = draw_range(101, 999);
        }
    } else if (c.kyuu == 4 && c.enzan_bits == OP_DIV) {
        if (keta == 1) {
            *answer = draw_range(101, 999);
            *later = draw_range(101, 999);
        } else if (keta == 0) {
            *answer = draw_range(1001, 9999);
            *later = draw_range(11, 99);
        } else {
            *answer = draw_range(11, 99);
            *later = draw_range(1001, 9999);
        }
    } else if (c.kyuu == 3 && c.enzan_bits == OP_DIV) {
        *answer = draw_operand(3);
        *later = draw_operand(2);
    }
    /* the fixed divisor ranges are made for two-term problems */
    if ((c.kyuu == 5 || c.kyuu == 4) && c.enzan_bits == OP_DIV && c.kou_num != 2)
        *later = draw_default(c.max_num2);
}

/* The smallest and the largest term a draw can give. A grade-3 kind's draw
** is never narrowed: its largest value stands for both, so that room made
** for it holds every value it can give. */
struct TermBounds {
    long long lo;
    long long hi;
};

static long long mondai_low_end(const TermDraw &d)
{
    return d.how == TermDraw::RANGE ? d.a : d.a / 10 + 2;
}

static long long mondai_high_end(const TermDraw &d)
{
    return d.how == TermDraw::RANGE ? d.b : d.a;
}

static TermBounds mondai_bounds(const TermDraw &d, const TermRule *rule)
{
    if (d.how == TermDraw::OPERAND) {
        assert(rule);
        int keta = d.a == 1 ? rule->keta1 : d.a == 2 ? rule->keta2 : rule->keta_ans;
        long long hi = 1;
        for (int j = 0; j < keta && j < 9; j++) hi *= 10;
        return TermBounds{hi - 1, hi - 1}; /* below 10^keta in every mode */
    }
    long long lo = mondai_low_end(d), hi = mondai_high_end(d);
    return TermBounds{lo % 10 == 0 ? lo + 1 : lo, hi % 10 == 0 ? hi - 1 : hi}; /* never a ten */
}

/* Draws a term of d between floor and cap into *v; false when d gives no
** value there. Bounds that leave d's whole range draw it as always. */
static bool mondai_draw_within(MtState *st, const TermDraw &d, const TermRule *rule,
                               long long floor, long long cap, long long *v)
{
    TermBounds b = mondai_bounds(d, rule);
    if (d.how != TermDraw::OPERAND && (cap < b.hi || floor > b.lo)) {
        long long lo = floor > b.lo ? floor : b.lo;
        long long hi = cap < b.hi ? cap : b.hi;
        if (lo % 10 == 0) lo++;
        if (hi % 10 == 0) hi--;
        if (lo > hi) return false;
        /* one value is no range for get_MTran */
        *v = lo == hi ? lo : get_MTran(st, static_cast<int>(lo), static_cast<int>(hi), 1);
        return true;
    }
    *v = mondai_draw(st, d, rule);
    return *v >= floor && *v <= cap;
}

static long long mondai_value_max(const DrillConditions &c)
{
    return c.kyuu == 0 ? MONDAI_VALUE_MAX : MONDAI_GRADED_MAX;
}

/* room[r]: the largest running value from which r more steps can always be
** built, each growing step drawing its term from what leaves room for the
** steps after it. With an adding step in the set (+ forwards, - backwards)
** every step can add the smallest later term; otherwise every step can
** multiply by it. */
static void mondai_room(const DrillConditions &c, bool adds, const TermBounds &later, int n,
                        long long *room)
{
    room[0] = mondai_value_max(c);
    for (int r = 1; r < n; r++) room[r] = adds ? room[r - 1] - later.lo : room[r - 1] / later.lo;
}

/* The largest term that op may bring to the running value acc when the result
** may reach `room`: only growing steps are bound. */
static long long mondai_term_cap(bool grows_by_product, bool grows_by_sum, long long acc,
                                 long long room)
{
    if (grows_by_product) return room / acc;
    if (grows_by_sum) return room - acc;
    return MONDAI_VALUE_MAX;
}

static bool mondai_has_minus(const Problem &p)
{
    for (int k = 0; k + 1 < p.kou_num; k++)
        if (p.enzan[k] == OPI_SUB) return true;
    return false;
}

static int mondai_forward(MtState *st, const DrillConditions &c, const DrillMarks &marks, int i,
                          const TermRule *rule, Problem *p)
{
    TermDraw first, later;
    mondai_plan_forward(c, marks, i, &first, &later);
    bool graded_pm = c.kyuu != 0 && c.enzan_bits == (OP_ADD | OP_SUB);
    bool needs_minus = graded_pm && marks.minus_slot[i % 10] == 1;
    int ops = graded_pm && !needs_minus ? OP_ADD : c.enzan_bits;
    bool needs_rounded = c.kyuu == 3 && c.enzan_bits == OP_DIV; /* dividend-first kinds */
    int n = p->kou_num;
    assert(!(needs_minus && n < 2) && "conditions_are_drillable refuses this drill");

    TermBounds lb = mondai_bounds(later, rule);
    long long room[KOU_MAX];
    mondai_room(c, (ops & OP_ADD) != 0, lb, n, room);
    /* two terms with a subtraction: only a first term above the smallest
    ** later term by 2 can take one, and only a term that leaves 2 */
    bool one_minus = needs_minus && n == 2;
    long long floor = one_minus ? lb.lo + 2 : 0;
    for (;;) {
        if (!mondai_draw_within(st, first, rule, floor, room[n - 1], &p->kou[0])) {
            assert(!"conditions_are_drillable refuses this drill");
            return 1;
        }
        p->acc[0] = p->kou[0];
        for (int k = 0; k + 1 < n; k++) {
            long long acc = p->acc[k];
            long long after = room[n - 2 - k];
            for (;;) {
                int op = pick_op(gen_MT(st), ops);
                p->enzan[k] = op;
                long long cap = mondai_term_cap(op == OPI_MUL, op == OPI_ADD, acc, after);
                if (one_minus && op == OPI_SUB) cap = acc - 2;
                if (!mondai_draw_within(st, later, rule, 0, cap, &p->kou[k + 1])) continue;
                int flag = -1;
                p->acc[k + 1] = calc_op(acc, p->kou[k + 1], op, &flag);
                if (flag == 1) return 1;
                bool is_div = op == OPI_DIV;
                bool bad_div = needs_rounded ? is_div && flag == -1 : is_div && flag == 0;
                if (!bad_div && flag != 2 && p->acc[k + 1] >= 2 && p->acc[k + 1] <= after) break;
            }
        }
        if (!needs_minus || n < 2 || mondai_has_minus(*p)) return 0;
    }
}

static int mondai_backward(MtState *st, const DrillConditions &c, const DrillMarks &marks, int i,
                           const TermRule *rule, Problem *p)
{
    TermDraw answer, later;
    mondai_plan_backward(c, marks, i, &answer, &later);
    int n = p->kou_num;
    long long room[KOU_MAX];
    mondai_room(c, (c.enzan_bits & OP_SUB) != 0, mondai_bounds(later, rule), n, room);
    if (!mondai_draw_within(st, answer, rule, 0, room[n - 1], &p->acc[n - 1])) {
        assert(!"conditions_are_drillable refuses this drill");
        return 1;
    }
    for (int w = n - 1; w >= 1; w--) {
        for (;;) {
            int op = pick_op(gen_MT(st), c.enzan_bits);
            p->enzan[w - 1] = op;
            long long a = p->acc[w];
            bool div = op == OPI_DIV;
            long long cap = mondai_term_cap(div, !div, a, room[w - 1]);
            if (!mondai_draw_within(st, later, rule, 0, cap, &p->kou[w])) continue;
            p->acc[w - 1] = div ? a * p->kou[w] : a + p->kou[w]; /* within room: no overflow */
            if (w - 1 != 0) break;
            p->kou[0] = p->acc[0];
            /* the dividend must be whole, below one or mixed as its kind says */
            if (!rule || dec_type(rule->keta1, rule->exp1) ==
                             dec_type_val(p->kou[0], rule->exp_ans + rule->exp2))
                break;
        }
    }
    if (n == 1) p->kou[0] = p->acc[0];
    return 0;
}

int make_mondai(MtState *st, const DrillConditions &c, const DrillMarks &marks, int i, Problem *p)
{
    assert(i >= 0);
    assert(c.kou_num <= KOU_MAX);
    *p = Problem{};
    const int kou = kou_of_problem(c, i);
    p->kou_num = kou < 1 ? 1 : kou > KOU_MAX ? KOU_MAX : kou;
    const TermRule *rule = mondai_rule(c, marks, i);
    if (rule) {
        p->has_rule = true;
        p->rule = *rule;
    }
    if (mondai_is_backward(c, rule)) return mondai_backward(st, c, marks, i, rule, p);
    return mondai_forward(st, c, marks, i, rule, p);
}

/* Whether every problem of n terms leaves its first term (or answer) room for
** the steps after it, for every mark a drill can hold and every grade-3 kind. */
static bool mondai_fits(const DrillConditions &c, int n)
{
    DrillMarks m;
    for (int j = 0; j < 10; j++) {
        m.kake_mumei[j] = KAKE_MUMEI[j];
        m.kake_mei[j] = KAKE_MEI[j];
        m.wari_mumei[j] = WARI_MUMEI[j];
        m.wari_mei[j] = WARI_MEI[j];
    }
    for (int swap = 0; swap <= 1; swap++) {
        for (int keta = -1; keta <= 1; keta++) {
            for (int j = 0; j < 20; j++) {
                m.swap_slot[j] = swap;
                m.keta_slot[j] = keta;
            }
            for (int i = 0; i < 20; i++) {
                const TermRule *rule = mondai_rule(c, m, i);
                TermDraw first, later;
                bool adds; /* graded + - always holds the + */
                if (mondai_is_backward(c, rule)) {
                    mondai_plan_backward(c, m, i, &first, &later);
                    adds = (c.enzan_bits & OP_SUB) != 0;
                } else {
                    mondai_plan_forward(c, m, i, &first, &later);
                    adds = (c.enzan_bits & OP_ADD) != 0;
                }
                long long room[KOU_MAX];
                mondai_room(c, adds, mondai_bounds(later, rule), n, room);
                if (mondai_bounds(first, rule).lo > room[n - 1]) return false;
            }
        }
    }
    return true;
}

bool conditions_are_drillable(const DrillConditions &c)
{
    const char *file = c.conf_file.c_str();
    if (c.kyuu != 0 && c.enzan_bits == (OP_ADD | OP_SUB) && c.kou_num < 2) {
        std::printf("\"%s\"で「問題中の項数」は%dではなく2以上にしてください。\n"
                    "(引算を含む問題には2項以上が必要なので)\n\n",
                    file, c.kou_num);
        return false;
    }
    if (c.kyuu == 3 && c.enzan_bits == OP_DIV && c.kou_num > 2) {
        std::printf("\"%s\"で「問題中の項数」は%dではなく2以下にしてください。\n"
                    "(3級の割算の問題は2項で作られるので)\n\n",
                    file, c.kou_num);
        return false;
    }
    if (c.kyuu == 5 && c.enzan_bits == OP_MUL && c.kou_num >= 2 && c.max_num1 < 1002) {
        std::printf("\"%s\"で「演算する数の最大値1」は%dではなく1002以上にしてください。\n"
                    "(5級の掛算には1001以上の数の問題があるので)\n\n",
                    file, c.max_num1);
        return false;
    }
    if (c.kyuu != 0 && c.enzan_bits == (OP_ADD | OP_SUB) && c.kou_num == 2) {
        /* a problem marked for a subtraction is first term - second term */
        TermBounds first = mondai_bounds(draw_default(c.max_num1), nullptr);
        long long need = mondai_bounds(draw_default(c.max_num2), nullptr).lo + 2;
        if (first.hi < need) {
            std::printf("\"%s\"で「演算する数の最大値1」は%dではなく%lld以上にしてください。\n"
                        "(引算の答が2以上になる問題を作れるように)\n\n",
                        file, c.max_num1, need % 10 == 0 ? need + 1 : need);
            return false;
        }
    }
    int n = c.kou_num < 1 ? 1 : c.kou_num > KOU_MAX ? KOU_MAX : c.kou_num;
    if (!mondai_fits(c, n)) {
        int fit = n - 1;
        while (fit > 1 && !mondai_fits(c, fit)) fit--;
        std::printf("\"%s\"で「問題中の項数」は%dではなく%d以下にしてください。\n"
                    "(計算の途中の値が%lldを超えないように)\n\n",
                    file, c.kou_num, fit, mondai_value_max(c));
        return false;
    }
    return true;
}
