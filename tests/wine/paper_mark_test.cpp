// Marking a printed sheet with mipa.exe under wine: the planned sheets of
// the Linux suite, with the yen mark as Shift_JIS writes it (the byte 0x5C).
#include <gtest/gtest.h>

#include "../fixtures/paper_mark_cases.h"
#include "harness_win.h"

namespace
{

using namespace paper_mark_cases;

TEST(WinePaperMark, PlannedAnswersGiveTheirPointsAndTheReview)
{
    for (const PlannedSheet &ps : PLANNED_SHEETS) {
        SCOPED_TRACE(ps.kyuu);
        Install inst;
        planned_sheet_marked(inst, ps, "\\");
    }
}

} // namespace
