/*
** A sheet's wrong and empty answers as kept mistakes.
*/
#include "exam/sheet_mistakes.h"

#include <vector>

#include "exam/sheet.h"
#include "mistakes/mistake.h"
#include "platform/platform.h"

int keep_sheet_mistakes(const Sheet &sh, const std::string &folder, const std::string &name,
                        std::time_t when, char source)
{
    std::vector<Mistake> kept;
    for (const SheetItem &item : sh.items) {
        if (item.answered && item.judged.fault == ANSWER_RIGHT) continue;
        /* the run's conditions of the part: its grade, not the problem code's */
        DrillConditions c = sh.conds[static_cast<size_t>(item.part)];
        c.kyuu = sh.rules.kyuu;
        kept.push_back(
            make_mistake(c, item.p, item.i, item.answered ? item.typed : "", when, source));
    }
    const std::string path = folder + PLAT_SEP + mistakes_file_name(name, sh.rules.kyuu, sh.anzan);
    return add_mistakes(path, kept);
}
