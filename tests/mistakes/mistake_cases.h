// Hand-made mistakes for the tests of the kinds and the tendencies.
#pragma once

#include <string>
#include <vector>

#include "mistakes/mistake.h"
#include "problems/mondai.h"
#include "records/record.h"
#include "settings/conditions.h"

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
Mistake mistake(int kyuu, char category, int number, std::vector<long long> terms,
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

} // namespace
