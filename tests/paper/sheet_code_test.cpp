// The sheet's code: what a person types is read as the printed code or
// refused, and the check value follows every problem of the drawn sheet.
#include "paper/sheet_code.h"

#include <gtest/gtest.h>

#include <string>

#include "../fixtures/install_folder.h"
#include "exam/sheet.h"

namespace
{

struct CodeCase {
    const char *typed;
    bool ok;
    const char *canonical; // format_sheet_code of what was read
};

const CodeCase CODE_CASES[] = {
    {"5-1234-K7", true, "5-1234-K7"},
    {"  5-1234-k7\t", true, "5-1234-K7"},
    {"9-0000-22", true, "9-0000-22"},
    {"3-0042-ZY", true, "3-0042-ZY"},
    {"0-1234-K7", true, "0-1234-K7"},   // read; it names no examination
    {"10-1234-K7", true, "10-1234-K7"}, // read; it names no examination
    {"５－１２３４－Ｋ７", true, "5-1234-K7"},
    {"５ー１２３４ーｋ７", true, "5-1234-K7"}, // the input method's long-vowel mark
    {"5‐1234‐K7", true, "5-1234-K7"},
    {"5−1234−K7", true, "5-1234-K7"},             // the minus sign
    {"\u30005-1234-K7\u3000", true, "5-1234-K7"}, // ideographic spaces around
    {"", false, ""},
    {"   ", false, ""},
    {"5", false, ""},
    {"5-1234", false, ""},
    {"5-1234-", false, ""},
    {"5-123-K7", false, ""},
    {"5-12345-K7", false, ""},
    {"5-12a4-K7", false, ""},
    {"5-1234-K", false, ""},
    {"5-1234-K77", false, ""},
    {"5-1234-O7", false, ""}, // no O, 0, I, 1, L or U in a check
    {"5-1234-07", false, ""},
    {"5-1234-I7", false, ""},
    {"5-1234-17", false, ""},
    {"5-1234-L7", false, ""},
    {"5-1234-U7", false, ""},
    {"5-1234-K-", false, ""},
    {"51234K7", false, ""},
    {"5 1234 K7", false, ""},
    {"5--1234-K7", false, ""},
    {"-1234-K7", false, ""},
    {"123-1234-K7", false, ""},
    {"+5-1234-K7", false, ""},
    {"5-1234-K7 5-1234-K7", false, ""},
    {"五-1234-K7", false, ""},
    {"5-1234-Ｋ７x", false, ""},
    {"5-1234-K\xe3", false, ""}, // a cut multi-byte character
    {"5-1234-K\xef\xbc", false, ""},
};

TEST(SheetCodeText, TypedCodesAreReadOrRefused)
{
    for (const CodeCase &c : CODE_CASES) {
        SheetCode code;
        code.kyuu = -7;
        EXPECT_EQ(parse_sheet_code(c.typed, &code), c.ok) << c.typed;
        if (c.ok)
            EXPECT_EQ(format_sheet_code(code), c.canonical) << c.typed;
        else
            EXPECT_EQ(code.kyuu, -7) << c.typed << ": a refused code leaves *out alone";
    }
}

TEST(SheetCodeText, HostileTextIsNoCode)
{
    SheetCode code;
    std::string with_nul = "5-1234-K7";
    with_nul.insert(8, 1, '\0');
    EXPECT_FALSE(parse_sheet_code(with_nul, &code));
    EXPECT_FALSE(parse_sheet_code(std::string("5-1234-K\0", 9), &code));
    EXPECT_FALSE(parse_sheet_code(std::string(100000, '5'), &code));
    EXPECT_FALSE(parse_sheet_code("5-1234-K7" + std::string(100, ' ') + "x", &code));
    EXPECT_FALSE(parse_sheet_code("5-1234-%s%n", &code));
}

class SheetCodeDraw : public InInstallFolder
{
  protected:
    static Sheet built(int kyuu, int seed, SheetCode *code)
    {
        Sheet sh;
        testing::internal::CaptureStdout();
        SheetBuild b = build_sheet(kyuu, seed, &sh, code);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(b, SHEET_BUILT) << kyuu << " " << seed << ": " << out;
        EXPECT_EQ(out, "");
        return sh;
    }
};

// Every code that a new sheet gets reads back as itself and draws that very
// sheet again; the seeds of a grade do not all share one check.
TEST_F(SheetCodeDraw, ACodeDrawsItsSheetAgain)
{
    for (int kyuu : {9, 5, 3, 1}) {
        std::string checks;
        for (int seed : {0, 1, 42, 1234, 9999}) {
            SheetCode code;
            const Sheet sh = built(kyuu, seed, &code);
            const std::string text = format_sheet_code(code);
            ASSERT_EQ(text.size(), 9u) << text;
            SheetCode read;
            ASSERT_TRUE(parse_sheet_code(text, &read)) << text;
            EXPECT_EQ(format_sheet_code(read), text);
            Sheet again;
            SheetCode again_code;
            EXPECT_EQ(sheet_of_code(text, &again, &again_code), SHEET_BUILT) << text;
            ASSERT_EQ(again.items.size(), sh.items.size()) << text;
            for (size_t k = 0; k < sh.items.size(); k++)
                for (int t = 0; t < sh.items[k].p.kou_num; t++)
                    EXPECT_EQ(again.items[k].p.kou[t], sh.items[k].p.kou[t]) << text << " " << k;
            if (checks.find(code.check) == std::string::npos) checks += code.check + " ";
        }
        EXPECT_GT(checks.size(), 3u) << kyuu << ": " << checks;
    }
}

// The check follows the problems: any one term, operator, decimal place or
// the parts' shape changed gives another check.
TEST_F(SheetCodeDraw, TheCheckChangesWithAnyProblem)
{
    SheetCode code;
    const Sheet sh = built(3, 1234, &code);
    ASSERT_EQ(sheet_check(sh), code.check);
    const auto changed = [&](const char *what, void (*edit)(Sheet *)) {
        Sheet other = sh;
        edit(&other);
        EXPECT_NE(sheet_check(other), code.check) << what;
    };
    changed("first term", [](Sheet *s) { s->items[0].p.kou[0] += 1; });
    changed("last term of the last problem", [](Sheet *s) {
        Problem &p = s->items.back().p;
        p.kou[p.kou_num - 1] += 10;
    });
    changed("an operator", [](Sheet *s) {
        Problem &p = s->items.back().p;
        p.enzan[0] = p.enzan[0] == OPI_ADD ? OPI_SUB : OPI_ADD;
    });
    changed("a decimal place", [](Sheet *s) { s->items[0].p.rule.exp1 -= 1; });
    changed("two problems swapped", [](Sheet *s) { std::swap(s->items[0].p, s->items[1].p); });
    changed("a problem less", [](Sheet *s) {
        s->items.pop_back();
        s->rules.parts.back().count--;
    });
    changed("the parts' order", [](Sheet *s) { std::swap(s->rules.parts[0], s->rules.parts[1]); });
    changed("the grade", [](Sheet *s) { s->rules.kyuu = 4; });
}

// What the typed code names is told apart: no code, a grade without an
// examination, a check that today's problems do not give.
TEST_F(SheetCodeDraw, RefusedCodesSayWhy)
{
    SheetCode good;
    built(5, 1234, &good);
    std::string wrong = good.check[0] == 'K' ? "M7" : "K7";
    const struct {
        std::string typed;
        SheetBuild want;
        const char *says;
    } cases[] = {
        {"5-1234", SHEET_NOT_A_CODE, "\"5-1234\"は試験用紙のコードではありません。"},
        {"0-1234-K7", SHEET_NO_EXAM, "コード\"0-1234-K7\"の0級には試験がありません。"},
        {"10-0001-22", SHEET_NO_EXAM, "コード\"10-0001-22\"の10級には試験がありません。"},
        {"5-1234-" + wrong, SHEET_CHECK_DIFFERS,
         "今の設定では同じ問題になりません。\n用紙を印刷したあとで、試験の表"
         "\"kyuu_conf/exam.txt\"か5級の設定ファイル"},
        {format_sheet_code(good), SHEET_BUILT, ""},
    };
    for (const auto &c : cases) {
        Sheet sh;
        SheetCode code;
        testing::internal::CaptureStdout();
        const SheetBuild b = sheet_of_code(c.typed, &sh, &code);
        print_sheet_refusal(b, c.typed, code);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(b, c.want) << c.typed;
        if (*c.says)
            EXPECT_NE(out.find(c.says), std::string::npos) << c.typed << ": " << out;
        else
            EXPECT_EQ(out, "") << c.typed;
    }
}

} // namespace
