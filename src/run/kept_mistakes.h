/*
** The wrong entries of a drill kept as the learner's mistakes: made from the
** drill's result, their kinds shown under it, written in one append after
** the record line.
*/
#pragma once

#include <string>
#include <vector>

#include "mistakes/mistake.h"
#include "records/record.h"

struct DrillConditions;
struct DrillResult;

/* The learner's mistakes file of the conditions' grade (of the 暗算 grade
** for a 暗算 category), in the learner's folder. */
std::string mistakes_path(const DrillConditions &c, const std::string &name);

/* The record line's values of the drill `dr` under the conditions `c`. */
PracticeRecord record_of_drill(const DrillConditions &c, const DrillResult &dr);

/* The wrong entries of the drill `r` under the run's conditions `c`, each a
** mistake of `source` made at the drill's end, in the order they were typed. */
std::vector<Mistake> drill_mistakes(const DrillConditions &c, const DrillResult &r, char source);

/* Prints one line per kind found among `mistakes` (「十の位のくり上がり 2回」),
** indented by two blanks, in the order of their counts. */
void print_kind_lines(const std::vector<Mistake> &mistakes);
