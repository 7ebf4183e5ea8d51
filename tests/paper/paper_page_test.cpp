// The printed sheet's page read back: every problem of the drawn sheet stands
// once on the sheet, as the drill shows it (its numbers, operators, minus
// signs, yen marks and decimal places), and once in the key with an answer
// that the examination's strict judgement takes as right, each on the page
// the layout gives it.
#include "paper/paper_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../fixtures/install_folder.h"
#include "../fixtures/paper_cases.h"
#include "drill/answer.h"
#include "drill/display.h"
#include "exam/sheet.h"
#include "paper/paper_layout.h"
#include "paper/sheet_code.h"

namespace
{

using paper_cases::Entry;

// A written number as a decimal pair with its trailing zeros taken into
// the exponent; false when it is not written with comma groups of three.
bool read_written(const std::string &text, long long *v, int *e)
{
    static const std::regex form("-?\\d{1,3}(,\\d{3})*(\\.\\d+)?");
    if (!std::regex_match(text, form)) return false;
    long long m = 0;
    int exp = 0;
    bool frac = false;
    for (char ch : text) {
        if (ch == '.') frac = true;
        if (ch < '0' || ch > '9') continue;
        m = m * 10 + (ch - '0');
        if (frac) exp--;
    }
    if (text[0] == '-') m = -m;
    while (m != 0 && m % 10 == 0) {
        m /= 10;
        exp++;
    }
    *v = m;
    *e = m == 0 ? 0 : exp;
    return true;
}

// v x 10^e with its trailing zeros taken into the exponent.
void normalise(long long *v, int *e)
{
    while (*v != 0 && *v % 10 == 0) {
        *v /= 10;
        ++*e;
    }
    if (*v == 0) *e = 0;
}

// Term k of the problem as the page wrote it equals the drawn term at the
// drill's decimal places.
void expect_term(const std::string &text, const DrillConditions &c, const Problem &p, int k,
                 const std::string &what)
{
    long long v = 0, want = p.kou[k];
    int e = 0, want_e = shown_term_exp(c, p, k);
    ASSERT_TRUE(read_written(text, &v, &e)) << what << ": \"" << text << "\"";
    normalise(&want, &want_e);
    EXPECT_EQ(v, want) << what << " term " << k;
    EXPECT_EQ(e, want_e) << what << " term " << k;
}

const std::string YEN = "\u00a5";

std::vector<const Entry *> entries_of(const std::vector<Entry> &all, bool key,
                                      const std::string &category, int number)
{
    std::vector<const Entry *> found;
    for (const Entry &e : all)
        if (e.key == key && e.category == category && e.number == number) found.push_back(&e);
    return found;
}

class PaperPage : public InInstallFolder
{
};

TEST_F(PaperPage, ProblemsAndKeyAreTheGenerators)
{
    for (int kyuu : {9, 5, 3}) {
        for (int seed : {17, 9999}) {
            Sheet sh;
            SheetCode code;
            testing::internal::CaptureStdout();
            ASSERT_EQ(build_sheet(kyuu, seed, &sh, &code), SHEET_BUILT);
            testing::internal::GetCapturedStdout();
            const PaperLayout layout = lay_out_paper(sh);
            const std::string html = paper_page_html(sh, code, layout);
            const std::vector<Entry> all = paper_cases::read_page(html);
            EXPECT_EQ(all.size(), 2 * sh.items.size()) << kyuu << " " << seed;
            EXPECT_NE(html.find("コード " + format_sheet_code(code)), std::string::npos);
            for (const SheetItem &item : sh.items) {
                const DrillConditions &c = sh.conds[static_cast<size_t>(item.part)];
                const char category = sh.rules.parts[static_cast<size_t>(item.part)].category;
                const std::string name = exam_category_name(category);
                const std::string what =
                    format_sheet_code(code) + " " + name + " " + std::to_string(item.i + 1);
                const Problem &p = item.p;
                const auto sheet = entries_of(all, false, name, item.i + 1);
                const auto key = entries_of(all, true, name, item.i + 1);
                ASSERT_EQ(sheet.size(), 1u) << what;
                ASSERT_EQ(key.size(), 1u) << what;
                EXPECT_EQ(sheet[0]->page, paper_page_of(layout, item.part, item.i, false)) << what;
                EXPECT_EQ(key[0]->page, paper_page_of(layout, item.part, item.i, true)) << what;

                if (category == 'm') { // a column: its terms, each with its mark
                    const std::vector<std::string> &terms = sheet[0]->pieces;
                    ASSERT_EQ(static_cast<int>(terms.size()), p.kou_num) << what;
                    for (int k = 0; k < p.kou_num; k++) {
                        std::string mark, number = terms[k];
                        if (number.compare(0, YEN.size(), YEN) == 0) mark = YEN;
                        if (number[0] == '-') mark = "-";
                        number = number.substr(mark.size());
                        const bool yen_first = kyuu <= 6;
                        const std::string want = k == 0 ? (yen_first ? YEN : "")
                                                 : p.enzan[k - 1] == OPI_SUB ? "-"
                                                                             : "";
                        EXPECT_EQ(mark, want) << what << " term " << k;
                        expect_term(number, c, p, k, what);
                    }
                } else { // a row: "¥ a × b ="
                    std::smatch m;
                    const std::regex row("(\u00a5 )?(\\S+) (\u00d7|\u00f7) (\\S+) =");
                    ASSERT_EQ(p.kou_num, 2) << what;
                    ASSERT_TRUE(std::regex_match(sheet[0]->pieces[0], m, row))
                        << what << ": " << sheet[0]->pieces[0];
                    EXPECT_EQ(m[1].matched, kyuu <= 6 && item.i >= 10) << what;
                    EXPECT_EQ(m[3].str(), p.enzan[0] == OPI_MUL ? "\u00d7" : "\u00f7") << what;
                    expect_term(m[2], c, p, 0, what);
                    expect_term(m[4], c, p, 1, what);
                }

                // the key: what the strict judgement takes, the drawn answer's value
                const std::string answer = key[0]->pieces.at(0);
                EXPECT_EQ(judge_answer(c, p, item.i, answer).fault, ANSWER_RIGHT)
                    << what << ": " << answer;
                const bool rounded = kyuu == 3 && category != 'm';
                const bool yen = answer.compare(0, YEN.size(), YEN) == 0;
                long long v = 0;
                int e = 0;
                ASSERT_TRUE(read_written(answer.substr(yen ? YEN.size() : 0), &v, &e)) << what;
                if (!rounded) {
                    long long want = p.acc[p.kou_num - 1];
                    int want_e = 0;
                    normalise(&want, &want_e);
                    EXPECT_EQ(v, want) << what;
                    EXPECT_EQ(e, want_e) << what;
                }
            }
        }
    }
}

} // namespace
