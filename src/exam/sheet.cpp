/*
** The examination's sheet: the conditions of its parts and its problems.
*/
#include "exam/sheet.h"

#include <string>

#include "console/textfile.h"
#include "problems/mt.h"

SheetConditions read_sheet_conditions(Sheet *sh)
{
    for (const ExamPart &part : sh->rules.parts) {
        DrillConditions c;
        c.kyuu = sh->rules.kyuu;
        c.category = sh->anzan ? anzan_category(part.category) : part.category;
        TextFile none;
        if (read_conditions(&c, none, std::string(), 0) != 0) return SHEET_CONDITIONS_FAULT;
        c.mondai_num = part.count;
        c = problem_conditions(c);
        if (!conditions_are_drillable(c)) return SHEET_CONDITIONS_UNDRILLABLE;
        // One entry per part in the order of the rules, so that an item's part number indexes both
        // conds and rules.parts; a failed return leaves only the parts before the fault.
        sh->conds.push_back(c);
    }
    return SHEET_CONDITIONS_READ;
}

int draw_sheet(Sheet *sh, std::uint32_t seed)
{
    for (size_t k = 0; k < sh->conds.size(); k++) {
        const DrillConditions &c = sh->conds[k];
        MtState st;
        // A fresh state keeps a part's problems independent of how many numbers earlier parts
        // drew: changing the first part's count leaves the second's problems alone.
        init_MT(seed, &st);
        DrillMarks marks;
        make_slots(&st, c, &marks);
        for (int i = 0; i < c.mondai_num; i++) {
            SheetItem item;
            item.part = static_cast<int>(k);
            item.i = i;
            // On failure the problems already drawn stay in sh->items, a partial sheet.
            if (make_mondai(&st, c, marks, i, &item.p) != 0) return 1;
            sh->items.push_back(item);
        }
    }
    return 0;
}
