// The kept mistakes in Shift_JIS: typed text kept whole where its characters
// are well formed (a second byte 0x5C included), every other byte escaped,
// and the yen marks of Windows read as the drill reads them.
#include <gtest/gtest.h>

#include "harness_win.h"
#include "mistakes/kinds.h"
#include "mistakes/mistake.h"
#include "records/record.h"
#include "settings/conditions.h"

namespace
{

TEST(WineMistakes, ShiftJisTypedTextKeptWholeAndOtherBytesEscaped)
{
    const struct {
        std::string typed, field;
    } cases[] = {
        {to_sjis("表") + "12", to_sjis("表") + "12"}, // 表 ends in the byte 0x5C
        {"\\12,345", "\\x5C12,345"},                  // the yen byte itself
        {"\x82", "\\x82"},                            // a first byte alone
        {"\x82\t", "\\x82\\x09"},
        {to_sjis("１２３"), to_sjis("１２３")},
        {"\xEF\xBB\xBF", "\\xEF\\xBB\\xBF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(escape_typed(c.typed), c.field);
        std::string back;
        ASSERT_TRUE(unescape_typed(c.field, &back)) << c.field;
        EXPECT_EQ(back, c.typed);
    }
}

TEST(WineMistakes, AYenProductKeptAndClassifiedWithTheMarksOfWindows)
{
    // 4321 x 0.567 = 2450.007, problem 12 of grade 3: written \2,450
    Problem p;
    p.kou_num = 2;
    p.kou[0] = 4321;
    p.kou[1] = 567;
    p.enzan[0] = 2;
    p.acc[0] = 4321;
    p.acc[1] = 4321LL * 567;
    p.has_rule = true;
    p.rule = TermRule{4, 0, 0, 3, -3, 0, 0, 0, 0, 0, 0};
    DrillConditions c;
    c.kyuu = 3;
    c.category = 'k';
    c.enzan_bits = OP_MUL;
    const struct {
        std::string typed;
        const char *key;
    } cases[] = {
        {"2,450", "form-yen"},
        {to_sjis("￥") + "2,450.007", "form-rounding"},
        {to_sjis("表"), "other"},
        {"\\2,451", "carry:0"},
    };
    for (const auto &k : cases) {
        const Mistake m = make_mistake(c, p, 11, k.typed, 1000 + T_BASE);
        EXPECT_EQ(m.answer, "\\2,450");
        const std::string line = format_mistake_line(m);
        Mistake back;
        MistakeRight r;
        ASSERT_EQ(read_mistakes_line(line.substr(0, line.size() - 1), &back, &r), 1) << line;
        EXPECT_EQ(back.typed, k.typed);
        EXPECT_EQ(mistake_kind_key(classify_mistake(back)[0]), k.key) << k.typed;
    }
}

} // namespace
