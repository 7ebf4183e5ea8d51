// Hand-made mistakes for the tests of the kinds and the tendencies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mistakes/mistake.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "records/record.h"
#include "settings/conditions.h"

#include <gtest/gtest.h>

namespace
{

const TermRule NO_RULE = {};
// grade 3: 0.0ddd * dd.d, problems 1-10; dddd * 0.ddd, problems 11-20 (yen)
const TermRule KAKE_SMALL = {3, -4, 0, 3, -1, 0, 0, 0, 0, 0, 0};
const TermRule KAKE_SMALLER = {4, -4, 0, 3, -3, 0, 0, 0, 0, 0, 0}; // 0.dddd * 0.ddd
const TermRule KAKE_YEN = {4, 0, 0, 3, -3, 0, 0, 0, 0, 0, 0};
// grade 3: 0.ddddd / 0.ddd, the quotient rounded to two places
const TermRule WARI_ROUNDED = {6, -6, 10, 3, -3, 3, -3, 0, 0, 0, 1};

// A mistake of problem `number` (from 1) of a drill of the grade, with the
// raw terms and operators ("+-" for 4523 + 876 - 1290: one per step).
inline Mistake mistake(int kyuu, char category, int number, std::vector<long long> terms,
                       const std::string &ops, const TermRule &rule, const std::string &typed,
                       std::time_t when = 1000 + T_BASE, char source = MISTAKE_DRILL)
{
    Problem p;
    p.kou_num = static_cast<int>(terms.size());
    for (size_t k = 0; k < terms.size(); k++) p.kou[k] = terms[k];
    p.acc[0] = p.kou[0];
    for (size_t k = 0; k < ops.size(); k++) {
        p.enzan[k] = static_cast<int>(std::string("+-*/").find(ops[k]));
        int flag = -1;
        p.acc[k + 1] = calc_op(p.acc[k], p.kou[k + 1], p.enzan[k], &flag);
    }
    const char letter = category_letter(category);
    p.has_rule = kyuu == 3 && (category == 'k' || category == 'w');
    if (p.has_rule) p.rule = rule;
    DrillConditions c;
    c.kyuu = kyuu;
    c.category = category;
    c.enzan_bits = letter == 'k' ? OP_MUL : letter == 'w' ? OP_DIV : OP_ADD | OP_SUB;
    return make_mistake(c, p, number - 1, typed, when, source);
}

// The conditions of a grade's drill as its configuration file gives them.
inline DrillConditions grade(int kyuu, char category, int max1, int max2, int bits, int mondai,
                             int kou)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.category = category;
    c.max_num1 = max1;
    c.max_num2 = max2;
    c.enzan_bits = bits;
    c.mondai_num = mondai;
    c.kou_num = kou;
    c.hyouji_format = category_letter(category) == 'm' ? 2 : 0;
    return c;
}

// Every problem of one drill of `c`, drawn from `seed`.
inline std::vector<Problem> drill_problems(const DrillConditions &c, std::uint32_t seed)
{
    const DrillConditions pc = problem_conditions(c);
    MtState st;
    init_MT(seed, &st);
    DrillMarks marks;
    make_slots(&st, pc, &marks);
    std::vector<Problem> v;
    for (int i = 0; i < pc.mondai_num; i++) {
        Problem p;
        EXPECT_EQ(make_mondai(&st, pc, marks, i, &p), 0);
        v.push_back(p);
    }
    return v;
}

inline const std::vector<DrillConditions> &grades()
{
    static const std::vector<DrillConditions> v = {
        grade(1, 'm', 199999999, 199999999, OP_ADD | OP_SUB, 10, 10),
        grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 10),
        grade(9, 'm', 99, 99, OP_ADD, 10, 5),
        grade(3, 'k', 99999, 999, OP_MUL, 20, 2),
        grade(3, 'w', 9999, 999, OP_DIV, 20, 2),
        grade(5, 'k', 9999, 99, OP_MUL, 20, 2),
        grade(1, 'w', 99999, 19999, OP_DIV, 20, 2),
        grade(1, 'M', 999, 999, OP_ADD | OP_SUB, 20, 10),
        grade(1, 'W', 999, 99, OP_DIV, 30, 2),
        grade(0, 0, 5000, 300, OP_ADD | OP_SUB | OP_MUL, 10, 4),
    };
    return v;
}

} // namespace
