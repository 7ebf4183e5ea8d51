/*
** Tendencies of the kept mistakes: kinds counted once per problem and drill,
** the newest example of each, and the open problems of the mistakes drill.
*/
#include "mistakes/tendencies.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

/* Newer: a later time, or of one time the later line. */
static bool newer(const Mistake &a, const Mistake &b)
{
    // The comparison is strict, so two mistakes with the same time and order are each not newer
    // than the other. Callers use that to settle ties, and std::sort needs it.
    return a.when != b.when ? a.when > b.when : a.order > b.order;
}

/* The kinds of the mistakes, each counted once per (time, source, problem). */
static std::vector<MistakeTendency> count_kinds(const std::vector<const Mistake *> &mistakes)
{
    std::map<std::string, MistakeTendency> by_key;
    // The kind's key is part of the tuple, so one miss with two kinds counts once under each,
    // while the same problem missed twice in one drill with the same kind adds 1, not 2.
    std::set<std::tuple<std::string, std::time_t, char, std::string>> seen;
    for (const Mistake *m : mistakes) {
        const std::string problem = mistake_key(*m);
        for (const MistakeKind &k : classify_mistake(*m)) {
            const std::string key = mistake_kind_key(k);
            MistakeTendency &t = by_key[key];
            // A count of 0 marks an entry that by_key has just created, so this test and the next
            // must run before the count is raised below. A repeat that is not counted can still
            // become the example. Mistakes that were not read from a file keep order 0, so within
            // one drill the later in the list wins.
            if (t.count == 0 || !newer(t.example, *m)) t.example = *m; /* of equals, the later */
            if (t.count == 0) {
                t.kind = k;
                t.key = key;
                t.label = mistake_kind_label(k);
            }
            if (seen.insert(std::make_tuple(key, m->when, m->source, problem)).second) t.count++;
        }
    }
    std::vector<MistakeTendency> out;
    for (auto &entry : by_key) out.push_back(entry.second);
    // The map hands the kinds over in key order, and the stable sort keeps that order for kinds
    // that neither the count nor mistake_kind_before separates.
    std::stable_sort(out.begin(), out.end(),
                     [](const MistakeTendency &a, const MistakeTendency &b) {
                         if (a.count != b.count) return a.count > b.count;
                         return mistake_kind_before(a.kind, b.kind);
                     });
    return out;
}

std::vector<MistakeTendency> mistake_tendencies(const std::vector<Mistake> &all, char category,
                                                std::time_t now, int days)
{
    // The window is counted in seconds back from `now`, not in calendar days: 30 days are
    // 2,592,000 seconds. A mistake made exactly at `from` is still in, and nothing bounds the
    // times above.
    const std::time_t from = now - static_cast<std::time_t>(days) * 86400;
    std::vector<const Mistake *> in;
    for (const Mistake &m : all)
        if (m.category == category && m.when >= from) in.push_back(&m);
    return count_kinds(in);
}

std::vector<MistakeTendency> drill_tendencies(const std::vector<Mistake> &drill)
{
    std::vector<const Mistake *> in;
    for (const Mistake &m : drill) in.push_back(&m);
    return count_kinds(in);
}

std::vector<std::string> drill_kind_lines(const std::vector<Mistake> &drill)
{
    std::vector<std::string> lines;
    for (const MistakeTendency &t : drill_tendencies(drill))
        lines.push_back(t.label + " " + std::to_string(t.count) + "回");
    return lines;
}

std::string tendency_summary(const std::vector<MistakeTendency> &tendencies)
{
    std::string s;
    for (const MistakeTendency &t : tendencies)
        s += (s.empty() ? "" : "、") + t.label + " " + std::to_string(t.count) + "回";
    return s;
}

std::vector<Mistake> open_mistakes(const std::vector<Mistake> &mistakes,
                                   const std::vector<MistakeRight> &rights, char category)
{
    /* the newest miss of each problem, in the file's order */
    std::map<std::string, const Mistake *> last;
    for (const Mistake &m : mistakes) {
        if (m.category != category) continue;
        // A key seen for the first time gets a null pointer here, which the next line takes as no
        // miss yet. The pointers lead into `mistakes`, which must stay unchanged until the copies
        // are made below.
        const Mistake *&l = last[mistake_key(m)];
        if (!l || m.order > l->order) l = &m;
    }
    std::map<std::string, int> since;
    // Rights need no test of their category: the grade and tag are part of the key, so one of
    // another category finds no entry in `last`.
    for (const MistakeRight &r : rights) {
        auto it = last.find(mistake_key(r));
        // Place in the file decides, not time, because all entries of one drill share their time.
        // With the newest miss at order 5 and rights at 3, 7 and 9, two count and the problem is
        // closed; a new miss at 12 would leave none counted and open it again.
        if (it != last.end() && r.order > it->second->order) since[it->first]++;
    }
    std::vector<Mistake> open;
    // Looking up a problem without a counted right creates a 0, so it stays open.
    for (const auto &entry : last)
        if (since[entry.first] < MISTAKE_RIGHTS_TO_CLOSE) open.push_back(*entry.second);
    std::sort(open.begin(), open.end(), newer);
    return open;
}
