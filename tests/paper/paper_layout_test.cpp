// The printed sheet's layout: the pages hold what their height takes, every
// problem stands on exactly one page of the sheet and one of the key, no
// title is left at the foot of a page, a category that fits on a page is not
// split, and one that does not goes on under its title again.
#include "paper/paper_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "../fixtures/install_folder.h"
#include "exam/sheet.h"
#include "paper/sheet_code.h"

namespace
{

class PaperLayoutRules : public InInstallFolder
{
  protected:
    static Sheet drawn(int kyuu, int seed)
    {
        Sheet sh;
        SheetCode code;
        testing::internal::CaptureStdout();
        EXPECT_EQ(build_sheet(kyuu, seed, &sh, &code), SHEET_BUILT) << kyuu;
        testing::internal::GetCapturedStdout();
        return sh;
    }
};

bool is_title(const PaperUnit &u)
{
    return u.kind == UNIT_TITLE || u.kind == UNIT_KEY_TITLE;
}

// The rules every layout keeps.
void expect_rules(const Sheet &sh, const PaperLayout &layout, const std::string &what)
{
    bool key_seen = false;
    for (size_t n = 0; n < layout.pages.size(); n++) {
        const PaperPage &page = layout.pages[n];
        const std::string where = what + " page " + std::to_string(n + 1);
        EXPECT_TRUE(page.key || !key_seen) << where << ": the sheet after the key";
        key_seen = key_seen || page.key;
        ASSERT_FALSE(page.units.empty()) << where;
        int height = 0;
        for (const PaperUnit &u : page.units) height += u.height;
        EXPECT_LE(height, PAPER_PAGE_HEIGHT) << where;
        EXPECT_FALSE(is_title(page.units.back())) << where << ": a title at the foot";
        const PaperUnit &top = page.units.front();
        const bool opens = top.kind == UNIT_HEAD || top.kind == UNIT_KEY_HEAD;
        EXPECT_EQ(opens, n == 0 || (page.key && !layout.pages[n - 1].key)) << where;
        if (!is_title(top) && !opens)
            ADD_FAILURE() << where << ": a category goes on without its title";
        if (is_title(top) && n > 0) {
            // a continued title where the page before ended inside its category
            const PaperUnit &last = layout.pages[n - 1].units.back();
            EXPECT_EQ(top.continued, last.part == top.part && !is_title(last)) << where;
        }
    }
    for (const SheetItem &item : sh.items)
        for (bool key : {false, true}) {
            int pages = 0;
            for (const PaperPage &page : layout.pages) {
                if (page.key != key) continue;
                int in_units = 0;
                for (const PaperUnit &u : page.units)
                    if (!is_title(u) && u.part == item.part && item.i >= u.first &&
                        item.i < u.first + u.count)
                        in_units++;
                EXPECT_LE(in_units, 1) << what;
                pages += in_units;
            }
            EXPECT_EQ(pages, 1) << what << " part " << item.part << " problem " << item.i
                                << (key ? " in the key" : " on the sheet");
        }
}

// The shipped grades; the pages worked out from the heights by hand:
// 9: heading 42 + 乗算 (10 + 20 rows of 10) = 252 mm; 見取算 (10 + 7 + 5 terms
//    of 6.5 + 13 = 62.5) no longer fits: page 2; the key page 3.
// 7: heading 42 + 乗算 (10 + 10 x 10) + 除算 (10 + 10 x 10) = 262 mm on page 1;
//    見取算 (10 + 7 + 65 + 13 = 95) page 2; the key page 3.
// 5: heading + 乗算 = 252 mm; 除算 210 + 見取算 95 > 272: pages 2 and 3; key 4.
// 3 and 1: as 5, 見取算 in two blocks of five columns (10 + 2 x 85).
TEST_F(PaperLayoutRules, ShippedGradesKeepTheRules)
{
    const struct {
        int kyuu;
        int sheet_pages, key_pages;
    } cases[] = {{9, 2, 1}, {7, 2, 1}, {5, 3, 1}, {3, 3, 1}, {1, 3, 1}};
    for (const auto &c : cases) {
        for (int seed : {0, 5000}) {
            const Sheet sh = drawn(c.kyuu, seed);
            const PaperLayout layout = lay_out_paper(sh);
            const std::string what = std::to_string(c.kyuu) + "級 seed " + std::to_string(seed);
            expect_rules(sh, layout, what);
            int sheet = 0, key = 0;
            for (const PaperPage &page : layout.pages) (page.key ? key : sheet)++;
            EXPECT_EQ(sheet, c.sheet_pages) << what;
            EXPECT_EQ(key, c.key_pages) << what;
        }
    }
}

// A category longer than a page (the table allows 100 problems) goes on over
// the pages under its title again; the next category then begins where it
// fits whole.
TEST_F(PaperLayoutRules, ALongCategoryGoesOnUnderItsTitle)
{
    Sheet sh = drawn(5, 42);
    // 乗算 of 100 problems: its 20 repeated
    std::vector<SheetItem> items;
    for (const SheetItem &item : sh.items)
        if (item.part == 0) items.push_back(item);
    for (int i = 20; i < 100; i++) {
        SheetItem more = items[static_cast<size_t>(i % 20)];
        more.i = i;
        items.push_back(more);
    }
    for (const SheetItem &item : sh.items)
        if (item.part != 0) items.push_back(item);
    sh.items = items;
    sh.rules.parts[0].count = 100;
    const PaperLayout layout = lay_out_paper(sh);
    expect_rules(sh, layout, "100 乗算");
    // heading 42 + title 10 + 22 rows; then 26 rows a page under the title again
    EXPECT_EQ(paper_page_of(layout, 0, 21, false), 1);
    EXPECT_EQ(paper_page_of(layout, 0, 22, false), 2);
    EXPECT_EQ(paper_page_of(layout, 0, 47, false), 2);
    EXPECT_EQ(paper_page_of(layout, 0, 48, false), 3);
    EXPECT_TRUE(layout.pages[1].units.front().continued);
    // the key of all 140 answers still fits its one page: no title stands again there
    int continued_key = 0;
    for (const PaperPage &page : layout.pages)
        if (page.key && page.units.front().continued) continued_key++;
    EXPECT_EQ(continued_key, 0);
}

} // namespace
