/*
** The examination's sheet: its rules, the drill conditions of each part and
** every problem drawn from one seed. The screen sitting, the printed sheet and
** its marking all draw it here, so that one seed gives one sheet.
*/
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drill/answer.h"
#include "problems/mondai.h"
#include "settings/conditions.h"
#include "settings/exam_table.h"

/* One problem of the sheet and what became of it. */
struct SheetItem {
    int part = 0; /* index into the sheet's parts */
    int i = 0;    /* its number within the category, from 0 */
    Problem p;
    bool answered = false;
    std::string typed;
    Judgement judged; /* of the typed answer, once answered: why it is wrong */
};

/* The sheet: the rules, the drill conditions of each part (as the problem
** code takes them), every problem; `anzan` for the 暗算 examination. */
struct Sheet {
    bool anzan = false;
    ExamRules rules;
    std::vector<DrillConditions> conds;
    std::vector<SheetItem> items;
};

/* How reading the conditions of the sheet's parts went. */
enum SheetConditions {
    SHEET_CONDITIONS_READ = 0,
    SHEET_CONDITIONS_FAULT = 1,       /* a grade file's fault: told, Enter waited for */
    SHEET_CONDITIONS_UNDRILLABLE = 2, /* a configuration that cannot be drilled: told */
};

/* The grade's configuration of every part of sh->rules, with the sheet's
** problem count, appended to sh->conds. A missing grade file ends the run
** (read_conditions does). */
SheetConditions read_sheet_conditions(Sheet *sh);

/* Every category's problems as its drill draws them from `seed`: the
** generator seeded anew for each part, the marks, then problem after problem,
** appended to sh->items. Returns 0, or 1 after calc_op's message for an
** impossible operator (the caller ends the run as the drill does). */
int draw_sheet(Sheet *sh, std::uint32_t seed);
