/*
** What the kept mistakes tell as a whole: the kinds of a category over the
** last days with their counts, the kinds of one drill, and the problems the
** drill of one's own mistakes brings back.
**
** Counting: the mistakes of one drill or sitting share their time, so a
** problem missed several times in one drill counts once per kind (the
** entries of one time, source and problem key are one miss of each kind
** they have).
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "mistakes/kinds.h"
#include "mistakes/mistake.h"

/* A problem stays open in the drill of one's own mistakes until it has been
** answered right this many times since it was last missed. */
constexpr int MISTAKE_RIGHTS_TO_CLOSE = 2;

/* The days of the tendencies on the summary page and the console. */
constexpr int MISTAKE_TENDENCY_DAYS = 30;

/* One kind with its count and its newest example. */
struct MistakeTendency {
    MistakeKind kind;
    std::string key;   /* mistake_kind_key */
    std::string label; /* mistake_kind_label */
    int count = 0;
    Mistake example; /* the newest mistake of the kind */
};

/* The kinds of the mistakes of `category` (as Mistake::category holds it)
** made from `days` days before `now` on, the most frequent first (of equal
** counts in the order of mistake_kind_before). The example of a kind is its
** newest mistake, of one time the later in the list. */
std::vector<MistakeTendency> mistake_tendencies(const std::vector<Mistake> &all, char category,
                                                std::time_t now, int days);

/* The kinds of the mistakes of one drill or sitting, counted and ordered
** the same way. */
std::vector<MistakeTendency> drill_tendencies(const std::vector<Mistake> &drill);

/* One line per kind of the drill's mistakes, without line end:
** 「十の位のくり上がり 2回」. */
std::vector<std::string> drill_kind_lines(const std::vector<Mistake> &drill);

/* The kinds in one line: 「十の位のくり上がり 3回、書き方(コンマ) 2回」
** ("" for none). */
std::string tendency_summary(const std::vector<MistakeTendency> &tendencies);

/* The open problems of `category`: each kept problem once, as its newest
** miss, when it has not been answered right MISTAKE_RIGHTS_TO_CLOSE times
** since (a right answer counts when its line comes after the miss's in the
** file), the newest miss first. */
std::vector<Mistake> open_mistakes(const std::vector<Mistake> &mistakes,
                                   const std::vector<MistakeRight> &rights, char category);
