// The kinds of kept mistakes: a table of hand-made mistakes of every kind,
// the ambiguous ones where two kinds fit among them, in 見取算, 乗算, 除算,
// 暗算, grade 0, with yen amounts and grade-3 decimals.
#include "mistakes/kinds.h"

#include "mistake_cases.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

struct Case {
    const char *what;
    Mistake m;
    const char *key;
    const char *label;
};

TEST(ClassifyMistake, EveryKindAndWhichWinsWhereTwoFit)
{
    // 4523 + 876 - 1290 + 45 = 4,154: carries into 十 (4109 + 45) and 千
    // (523 + 876), none into 百
    const std::vector<long long> A = {4523, 876, 1290, 45};
    // 5032 - 1415 + 27 = 3,644: a borrow from 千 (032 < 415) and none into it
    const std::vector<long long> B = {5032, 1415, 27};
    // ten terms of grade 5: a yen amount, ¥48,761
    const std::vector<long long> Y = {1234, 2345, 3456, 4567, 5678, 6789, 7891, 8912, 9123, 1234};
    // 4321 x 56 = 241,976: the digit products carry into 万 (3 x 5, 4 x 6 and
    // the columns below), not into 十, 百 or 千
    const std::vector<long long> K = {4321, 56};
    const std::vector<long long> W = {241976, 56}; // = 4,321
    const Case cases[] = {
        {"nothing typed", mistake(5, 'm', 1, A, "+-+", NO_RULE, " "), "none", "答えなし"},
        // form: the number is right
        {"comma missing", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4154"), "form-comma",
         "書き方(コンマ)"},
        {"comma misplaced", mistake(5, 'm', 1, A, "+-+", NO_RULE, "41,54"), "form-comma",
         "書き方(コンマ)"},
        {"a point for the comma", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4.154"), "form-comma",
         "書き方(コンマ)"},
        {"a yen mark where none belongs", mistake(5, 'm', 1, A, "+-+", NO_RULE, "¥4,154"),
         "form-yen", "書き方(円記号)"},
        {"a point in a whole answer", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4,154.0"),
         "form-point", "書き方(小数)"},
        {"yen missing in a ten-term column", mistake(5, 'm', 1, Y, "++++++++-", NO_RULE, "48,761"),
         "form-yen", "書き方(円記号)"},
        {"full-width digits read as the drill reads them, comma missing",
         mistake(5, 'm', 1, A, "+-+", NO_RULE, "４１５４"), "form-comma", "書き方(コンマ)"},
        // one term, named by its number
        {"term 2 left out", mistake(5, 'm', 1, A, "+-+", NO_RULE, "3,278"), "term-left-out-2",
         "2項目の抜け"},
        {"the last term left out", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4,109"),
         "term-left-out-4", "4項目の抜け"},
        {"term 3 taken twice", mistake(5, 'm', 1, A, "+-+", NO_RULE, "2,864"), "term-twice-3",
         "3項目を2回"},
        {"term 3 added where it is subtracted", mistake(5, 'm', 1, A, "+-+", NO_RULE, "6,734"),
         "term-sign-3", "3項目の足し引きの取りちがえ"},
        {"term 2 subtracted where it is added", mistake(5, 'm', 1, A, "+-+", NO_RULE, "2,402"),
         "term-sign-2", "2項目の足し引きの取りちがえ"},
        // carry: one unit at a place the working carried into; one digit is
        // wrong too, and the carry wins
        {"the carry into 十 dropped", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4,144"), "carry:1",
         "十の位のくり上がり"},
        {"the carry into 千 dropped", mistake(5, 'm', 1, A, "+-+", NO_RULE, "3,154"), "carry:3",
         "千の位のくり上がり"},
        {"a borrow from 千", mistake(5, 'm', 1, B, "-+", NO_RULE, "2,644"), "borrow:3",
         "千の位のくり下がり"},
        // one place: one unit off where nothing carried is a digit wrong
        {"百 off by one, no carry there", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4,054"), "place:2",
         "百の位の数字"},
        {"十 wrong by three", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4,184"), "place:1",
         "十の位の数字"},
        {"shift: ten times", mistake(5, 'm', 1, A, "+-+", NO_RULE, "41,540"), "shift:1",
         "けたのずれ(10倍)"},
        {"shift: a point where no comma stands", mistake(5, 'm', 1, A, "+-+", NO_RULE, "41.54"),
         "shift:-2", "けたのずれ(100分の1)"},
        {"swap", mistake(5, 'm', 1, A, "+-+", NO_RULE, "4,145"), "swap",
         "となりの数字の入れかわり"},
        {"other", mistake(5, 'm', 1, A, "+-+", NO_RULE, "5,000"), "other", "その他"},
        // 4321 + 1002 + 3 = 5,326: leaving out or doubling the 3 changes one
        // digit, and the term wins
        {"a left-out term that is also one digit",
         mistake(5, 'm', 1, {4321, 1002, 3}, "++", NO_RULE, "5,323"), "term-left-out-3",
         "3項目の抜け"},
        {"a doubled term that is also one digit",
         mistake(5, 'm', 1, {4321, 1002, 3}, "++", NO_RULE, "5,329"), "term-twice-3", "3項目を2回"},
        {"letters", mistake(5, 'm', 1, A, "+-+", NO_RULE, "abc"), "other", "その他"},
        // 乗算: the carry of the digit products, never one term
        {"product: the carry into 万", mistake(5, 'k', 3, K, "*", NO_RULE, "231,976"), "carry:4",
         "万の位のくり上がり"},
        {"product: 百 off by one without a carry", mistake(5, 'k', 3, K, "*", NO_RULE, "241,876"),
         "place:2", "百の位の数字"},
        {"product: 十 off by one without a carry", mistake(5, 'k', 3, K, "*", NO_RULE, "241,966"),
         "place:1", "十の位の数字"},
        {"product: the 定位 one place short", mistake(5, 'k', 3, K, "*", NO_RULE, "24,197.6"),
         "shift:-1", "けたのずれ(10分の1)"},
        {"product: ten times", mistake(5, 'k', 3, K, "*", NO_RULE, "2,419,760"), "shift:1",
         "けたのずれ(10倍)"},
        {"product: swap", mistake(5, 'k', 3, K, "*", NO_RULE, "241,967"), "swap",
         "となりの数字の入れかわり"},
        {"product: a factor is no left-out term", mistake(5, 'k', 3, K, "*", NO_RULE, "4,321"),
         "other", "その他"},
        {"product 12: yen missing", mistake(5, 'k', 12, K, "*", NO_RULE, "241,976"), "form-yen",
         "書き方(円記号)"},
        {"product 12: yen doubled", mistake(5, 'k', 12, K, "*", NO_RULE, "¥¥241,976"), "form-yen",
         "書き方(円記号)"},
        {"product 12: yen and comma", mistake(5, 'k', 12, K, "*", NO_RULE, "241976"), "form-yen",
         "書き方(円記号)"},
        // 除算: no carry kind, a quotient digit off by one is a digit
        {"quotient: 十 off by one", mistake(5, 'w', 3, W, "/", NO_RULE, "4,311"), "place:1",
         "十の位の数字"},
        {"quotient: 一 off by one", mistake(5, 'w', 3, W, "/", NO_RULE, "4,320"), "place:0",
         "一の位の数字"},
        {"quotient: the 定位", mistake(5, 'w', 3, W, "/", NO_RULE, "43,210"), "shift:1",
         "けたのずれ(10倍)"},
        {"quotient: swap", mistake(5, 'w', 3, W, "/", NO_RULE, "4,312"), "swap",
         "となりの数字の入れかわり"},
        {"quotient: comma", mistake(5, 'w', 3, W, "/", NO_RULE, "4321"), "form-comma",
         "書き方(コンマ)"},
        // grade 3: 0.0123 x 45.6 = 0.56088, written 0.56
        {"grade 3: the unrounded product",
         mistake(3, 'k', 1, {123, 456}, "*", KAKE_SMALL, "0.56088"), "form-rounding",
         "書き方(四捨五入)"},
        {"grade 3: rounded to three places",
         mistake(3, 'k', 1, {123, 456}, "*", KAKE_SMALL, "0.561"), "form-rounding",
         "書き方(四捨五入)"},
        {"grade 3: a written zero too many",
         mistake(3, 'k', 1, {123, 456}, "*", KAKE_SMALL, "0.560"), "form-point", "書き方(小数)"},
        {"grade 3: the carry into the second place",
         mistake(3, 'k', 1, {123, 456}, "*", KAKE_SMALL, "0.55"), "carry:-2",
         "小数第2位のくり上がり"},
        {"grade 3: the point one place off", mistake(3, 'k', 1, {123, 456}, "*", KAKE_SMALL, "5.6"),
         "shift:1", "けたのずれ(10倍)"},
        {"grade 3: swap of the places", mistake(3, 'k', 1, {123, 456}, "*", KAKE_SMALL, "0.65"),
         "swap", "となりの数字の入れかわり"},
        // 0.0127 x 45.6 = 0.57912, written 0.58: cut off, it is also one digit
        // and one unit off; the rounding wins
        {"grade 3: cut off where it is rounded up",
         mistake(3, 'k', 1, {127, 456}, "*", KAKE_SMALL, "0.57"), "form-rounding",
         "書き方(四捨五入)"},
        // 0.1111 x 0.456 = 0.0506616, written 0.05: 0.5 is a shift and, as
        // 0.50 against 0.05, two digits exchanged; the shift wins
        {"grade 3: a shift that is also a swap",
         mistake(3, 'k', 1, {1111, 456}, "*", KAKE_SMALLER, "0.5"), "shift:1", "けたのずれ(10倍)"},
        // grade 3, yen: 4321 x 0.567 = 2450.007, written ¥2,450
        {"grade 3 yen: typed with its decimals",
         mistake(3, 'k', 12, {4321, 567}, "*", KAKE_YEN, "¥2,450.007"), "form-rounding",
         "書き方(四捨五入)"},
        {"grade 3 yen: yen missing", mistake(3, 'k', 12, {4321, 567}, "*", KAKE_YEN, "2,450"),
         "form-yen", "書き方(円記号)"},
        {"grade 3 yen: the carry into 一, at the yen's scale",
         mistake(3, 'k', 12, {4321, 567}, "*", KAKE_YEN, "¥2,451"), "carry:0",
         "一の位のくり上がり"},
        // grade 3: 0.12345 / 0.678 = 0.182..., written 0.18
        {"grade 3 quotient: cut at three places, not rounded",
         mistake(3, 'w', 1, {123450, 678}, "/", WARI_ROUNDED, "0.182"), "form-rounding",
         "書き方(四捨五入)"},
        {"grade 3 quotient: the second place",
         mistake(3, 'w', 1, {123450, 678}, "/", WARI_ROUNDED, "0.19"), "place:-2",
         "小数第2位の数字"},
        {"grade 3 quotient: the 定位", mistake(3, 'w', 1, {123450, 678}, "/", WARI_ROUNDED, "1.8"),
         "shift:1", "けたのずれ(10倍)"},
        // 暗算 as its written category
        {"みとり暗算: term taken twice", mistake(1, 'M', 1, {123, 456, 78}, "+-", NO_RULE, "423"),
         "term-twice-3", "3項目を2回"},
        {"かけ暗算: a digit", mistake(1, 'K', 1, {12, 34}, "*", NO_RULE, "418"), "place:1",
         "十の位の数字"},
        // grade 0: no commas, terms of any operator
        {"grade 0: commas", mistake(0, 0, 1, {1234, 5678}, "+", NO_RULE, "6,912"), "form-comma",
         "書き方(コンマ)"},
        {"grade 0: term left out", mistake(0, 0, 1, {1234, 5678}, "+", NO_RULE, "1234"),
         "term-left-out-2", "2項目の抜け"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MistakeKind> kinds = classify_mistake(c.m);
        ASSERT_EQ(kinds.size(), 1u) << c.m.typed;
        EXPECT_EQ(mistake_kind_key(kinds[0]), c.key) << c.m.typed << " for " << c.m.answer;
        EXPECT_EQ(mistake_kind_label(kinds[0]), c.label);
        // what a line keeps classifies the same once read back
        const std::string line = format_mistake_line(c.m);
        Mistake back;
        MistakeRight r;
        ASSERT_EQ(read_mistakes_line(line.substr(0, line.size() - 1), &back, &r), 1) << line;
        EXPECT_EQ(mistake_kind_key(classify_mistake(back)[0]), c.key);
    }
}

TEST(PlaceName, ThePlacesOfWholeNumbersAndDecimals)
{
    const struct {
        int power;
        const char *name;
    } cases[] = {
        {0, "一の位"},   {1, "十の位"},   {2, "百の位"},     {3, "千の位"},
        {4, "万の位"},   {5, "十万の位"}, {7, "千万の位"},   {8, "億の位"},
        {9, "十億の位"}, {12, "兆の位"},  {-1, "小数第1位"}, {-3, "小数第3位"},
    };
    for (const auto &c : cases) EXPECT_EQ(place_name(c.power), c.name) << c.power;
}

} // namespace
