// The problems a whole-run test answers: drawn by the generator with the
// run's fixed clock as seed, in the order the drill builds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "problems/mondai.h"
#include "problems/mt.h"
#include "settings/conditions.h"

// The answers of the drill with conditions `c` seeded with `seed`.
inline std::vector<long long> exact_answers(const DrillConditions &c, std::uint32_t seed)
{
    MtState st;
    init_MT(seed, &st);
    DrillMarks marks;
    make_slots(&st, c, &marks);
    std::vector<long long> v;
    for (int i = 0; i < c.mondai_num; i++) {
        Problem p;
        make_mondai(&st, c, marks, i, &p);
        v.push_back(p.acc[c.kou_num - 1]);
    }
    return v;
}

// The same for drills whose answers lie within the int range (every graded
// drill is built so).
inline std::vector<int> drill_answers(const DrillConditions &c, std::uint32_t seed)
{
    std::vector<int> v;
    for (long long a : exact_answers(c, seed)) v.push_back(static_cast<int>(a));
    return v;
}

// The answers typed one per line, all right at the first try.
inline std::string answer_lines(const std::vector<long long> &answers)
{
    std::string text;
    for (long long a : answers) text += std::to_string(a) + "\n";
    return text;
}

// A whole number written with comma groups, as on paper.
inline std::string grouped(long long v)
{
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
