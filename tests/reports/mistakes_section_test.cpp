// The tendencies of the kept mistakes on the page and the console: what was
// typed reaches the page only as text, and categories and days without
// mistakes are left out or said so.
#include <gtest/gtest.h>

#include "../mistakes/mistake_cases.h"
#include "reports/mistakes_section.h"

namespace {

const std::time_t NOW = 850815015 + T_BASE;
const std::time_t DAY = 86400;

// The page's example row of the one mistake of a 見取算 drill typed as `typed`.
std::string example_row(const std::string &typed)
{
    const std::vector<Mistake> all = {
        mistake(5, 'm', 1, {4523, 876, 1290}, "+-", NO_RULE, typed, NOW - DAY)};
    const std::string html = mistakes_section_html(all, {'m'}, false, NOW);
    const size_t row = html.find("<tr><td>");
    EXPECT_NE(row, std::string::npos) << html;
    return html.substr(row, html.find('\n', row) - row);
}

// Typed text is outside text: markup, quotes and control bytes show as
// characters, an empty answer as 「(空欄)」.
TEST(MistakesSection, TypedTextShowsAsText)
{
    const struct {
        std::string typed, cell;
    } cases[] = {
        {"<b>4,109</b>", "&lt;b&gt;4,109&lt;/b&gt;"},
        {"\"4'109\" & ¥", "&quot;4&#39;109&quot; &amp; ¥"},
        {"4,1\x1b[2J09\x7f", "4,1?[2J09?"},
        {"", "(空欄)"},
        {"   ", "(空欄)"},
    };
    for (const auto &c : cases) {
        const std::string row = example_row(c.typed);
        const std::string cell = "<td align=\"right\">" + c.cell + "</td></tr>";
        ASSERT_GE(row.size(), cell.size()) << row;
        EXPECT_EQ(row.substr(row.size() - cell.size()), cell) << c.typed;
        EXPECT_NE(row.find("<td>4,523 + 876 - 1,290</td><td align=\"right\">4,109</td>"),
                  std::string::npos)
            << row;
    }
}

// Only mistakes of the last 30 days count: without any neither the section
// nor the line is there; a category without any is a line on the page and
// left out of the console's line; the 暗算 grade's are named so.
TEST(MistakesSection, CategoriesAndDaysWithoutMistakes)
{
    const Mistake old_one =
        mistake(5, 'm', 1, {4523, 876, 1290}, "+-", NO_RULE, "4,190", NOW - 30 * DAY - 1);
    const Mistake recent = mistake(5, 'k', 2, {1234, 56}, "*", NO_RULE, "1", NOW - 29 * DAY);
    const std::vector<char> grade5 = mistakes_categories(5, false);
    EXPECT_EQ(grade5, (std::vector<char>{'m', 'k', 'w'}));
    EXPECT_EQ(mistakes_categories(9, false), (std::vector<char>{'m', 'k'}));
    EXPECT_EQ(mistakes_categories(8, true), (std::vector<char>{'M'}));
    EXPECT_EQ(mistakes_categories(3, true), (std::vector<char>{'M', 'K', 'W'}));

    EXPECT_EQ(mistakes_section_html({old_one}, grade5, false, NOW), "");
    EXPECT_EQ(mistakes_section_text({old_one}, grade5, false, NOW), "");
    EXPECT_EQ(mistakes_section_html({}, grade5, false, NOW), "");

    const std::string html = mistakes_section_html({old_one, recent}, grade5, false, NOW);
    const std::string none = "<p><center>この期間のまちがいはありません。</center></p>\n";
    EXPECT_EQ(html.rfind("<h3><center>まちがいの傾向 (この30日間)</center></h3>\n"
                         "<h4><center>見取り算</center></h4>\n" +
                             none + "<h4><center>掛算</center></h4>\n<center><table",
                         0),
              0u)
        << html;
    EXPECT_EQ(html.substr(html.size() - none.size()), none) << html;
    EXPECT_EQ(mistakes_section_text({old_one, recent}, grade5, false, NOW),
              "まちがいの傾向 (30日): 掛算 その他 1回\n\n");

    const Mistake mental = mistake(8, 'M', 3, {7, 2, 6}, "++", NO_RULE, "150", NOW);
    EXPECT_EQ(mistakes_section_text({mental}, mistakes_categories(8, true), true, NOW),
              "暗算のまちがいの傾向 (30日): みとり暗算 けたのずれ(10倍) 1回\n\n");
    EXPECT_EQ(mistakes_section_html({mental}, mistakes_categories(8, true), true, NOW)
                  .rfind("<h3><center>暗算のまちがいの傾向 (この30日間)</center></h3>\n"
                         "<h4><center>みとり暗算</center></h4>\n",
                         0),
              0u);
}

}  // namespace
