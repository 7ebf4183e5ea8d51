// Answer entry: written-form checks, the yen and decimal switches, judgement and hints.
#include "drill/answer.h"

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "problems/mondai.h"
#include "settings/conditions.h"

namespace
{

// Feeds tables of typed lines to the answer checks and compares the verdict, the values handed
// back and the exact text on stdout. Problems are built by hand, not drawn: two_terms stores the
// raw integer answer, rule_of the powers of ten that place its point, and the grade and problem
// index settle the yen mark and decimals. Each case runs inside captured, so an empty expected
// text proves silence. judge_entry prints its messages, while judge_answer returns its finding as
// a Judgement and must print nothing. The last test goes the other way, from a problem to its
// written answer.
std::string captured(const std::function<void()> &f)
{
    // Text still buffered from before belongs to the real stdout; writing it out first keeps it
    // from being credited to f.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    // The capture sits on the file descriptor, so whatever f left in the stdio buffer must be
    // written out before the text is read back.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// The same message answers a missing mark, a doubled one and a mark beside something else;
// judge_answer tells the three apart as separate faults. PLAT_YEN is a string literal joined in at
// compile time, so the text carries the platform's own mark.
const char *const NEED_YEN = "答の先頭に\"" PLAT_YEN "\"記号が必要です。\n";

// check_ans drops commas and point and hands back an integer with a power of ten: "1,234.5"
// becomes 12345 and -1. A refused line hands back 0, yet its exponent can remain: "12,34.5" is
// refused for its comma and still gives -1. A 0 therefore does not tell a refused line from a
// typed zero; the return value does.
TEST(CheckAns, WrittenFormAndItsMessages)
{
    struct Case {
        const char *line;
        // Switches handed to check_ans: yen demands the mark in front, decimals allows a point.
        // With decimals 0 "12.5" is refused as not whole; with 1 "12.50" is taken as 1250 and -2.
        int yen, decimals;
        int ok, typed_ans, typed_exp;
        const char *message;
    } cases[] = {
        {"", 0, 0, 0, 0, 0, "答を入力してください。\n"},
        {"abc", 0, 0, 0, 0, 0, "数値を入力してください。\n"},
        {" 12", 0, 0, 0, 0, 0, "数値でないものが数値の前にあります。\n"},
        {",123", 0, 0, 0, 0, 0, "数値でないものが数値の前にあります。\n"},
        {"123", 0, 0, 1, 123, 0, ""},
        {"1,234,567", 0, 0, 1, 1234567, 0, ""},
        {"1234", 0, 0, 0, 0, 0, "整数部の右から3文字目の左にコンマが必要です。\n"},
        {"1,2345", 0, 0, 0, 0, 0, "整数部の右から3文字目の左にコンマが必要です。\n"},
        {"12,34", 0, 0, 0, 0, 0, "数値右から3文字目のコンマの位置が違っています。\n"},
        {"-5", 0, 0, 0, 0, 0, "数値右から2文字目に数字以外の文字'-'が入っています。\n"},
        {"1a2", 0, 0, 0, 0, 0, "数値右から2文字目に数字以外の文字'a'が入っています。\n"},
        // a multi-byte character is shown whole; positions count bytes
        {"1\xEF\xBC\x92"
         "3",
         0, 0, 0, 0, 0, "数値右から2文字目に数字以外の文字'\xEF\xBC\x92'が入っています。\n"},
        {"12 ", 0, 0, 0, 0, 0, "答の最後の文字は数値として下さい。\n"},
        {"12.5", 0, 0, 0, 0, 0, "この問題は整数で解答して下さい。\n"},
        {"12.50", 0, 1, 1, 1250, -2, ""},
        {"0.56 ", 0, 1, 1, 56, -3, ""}, // a blank after the point is one more place
        {"1,234.5", 0, 1, 1, 12345, -1, ""},
        {"12,34.5", 0, 1, 0, 0, -1, "数値右から3文字目のコンマの位置が違っています。\n"},
        // the yen mark: the byte 0x5C, U+00A5 or U+FFE5, blanks around it allowed
        {"\\123,456", 1, 0, 1, 123456, 0, ""},
        {"\xC2\xA5 123,456", 1, 0, 1, 123456, 0, ""},
        {" \t\xEF\xBF\xA5\t123,456", 1, 0, 1, 123456, 0, ""},
        {"123,456", 1, 0, 0, 0, 0, NEED_YEN},
        {"\\\\123,456", 1, 0, 0, 0, 0, NEED_YEN},
        {"\xC2\xA5\xEF\xBF\xA5"
         "123",
         1, 0, 0, 0, 0, NEED_YEN},
        {"\\,123", 1, 0, 0, 0, 0, NEED_YEN},
        {"\\123456", 1, 0, 0, 0, 0, "整数部の右から3文字目の左にコンマが必要です。\n"},
        {"\xC2\xA5"
         "54,012.5",
         1, 1, 1, 540125, -1, ""},
        // 32-bit limit: one beyond is refused without a message, never overflows
        {"2,147,483,647", 0, 0, 1, 2147483647, 0, ""},
        {"2,147,483,648", 0, 0, 0, 0, 0, ""},
        {"214,748,364.8", 0, 1, 0, 0, -1, ""},
        {"999,999,999,999,999,999,999,999", 0, 0, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        // No row expects -1, so a verdict or value that check_ans failed to write cannot pass.
        // typed_exp starts at 0, which rows without a point expect whether or not check_ans writes
        // it.
        int typed_ans = -1, typed_exp = 0, ok = -1;
        std::string out =
            captured([&] { ok = check_ans(c.line, &typed_ans, c.yen, c.decimals, &typed_exp); });
        EXPECT_EQ(ok, c.ok) << c.line;
        EXPECT_EQ(typed_ans, c.typed_ans) << c.line;
        EXPECT_EQ(typed_exp, c.typed_exp) << c.line;
        EXPECT_EQ(out, c.message) << c.line;
    }
}

// enzan_bits is a mask with one bit for each operator index: 1 for +, 2 for -, 4 for * and 8 for
// /. A problem whose operator is op therefore goes with a mask holding 1 << op, such as op 2 with
// 4. With 20 problems the index i runs from 0 to 19.
DrillConditions conditions(int kyuu, int enzan_bits, int kou_num)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.enzan_bits = enzan_bits;
    c.kou_num = kou_num;
    c.mondai_num = 20;
    return c;
}

/* A two-term problem whose answer is `answer`, its first operator `op`. */
Problem two_terms(int op, long long answer, TermRule rule = TermRule{})
{
    Problem p;
    p.kou_num = 2;
    p.enzan[0] = op;
    // The result after the second term sits at index kou_num - 1. The terms themselves are not
    // filled in, so the cases built here rest on acc, the operator and the rule.
    p.acc[1] = answer;
    p.rule = rule;
    return p;
}

// The index is zero-based, so i 9 is problem 10 and still plain, while i 10 is the first product
// or quotient with a yen mark, in grades 3, 5 and 6 here but not in 0 or 7. Ten-term sums take the
// mark from i 0 in grades 3 and 4, provided the mask is 3 (both + and -); with mask 1 they do not.
// Decimals are expected for grade 3 products and quotients alone.
TEST(AnswerForm, YenAndDecimalsByGradeAndProblem)
{
    Problem ten;
    ten.kou_num = 10;
    struct Case {
        int kyuu, enzan_bits, op, i;
        bool ten_terms;
        int yen, decimals;
    } cases[] = {
        {3, 4, 2, 9, false, 0, 1},  {3, 8, 3, 10, false, 1, 1}, {5, 4, 2, 10, false, 1, 0},
        {5, 4, 2, 9, false, 0, 0},  {6, 8, 3, 19, false, 1, 0}, {4, 3, 0, 0, true, 1, 0},
        {3, 3, 1, 0, true, 1, 0},   {7, 3, 0, 0, true, 0, 0},   {4, 1, 0, 0, true, 0, 0},
        {0, 4, 2, 10, false, 0, 0}, {7, 4, 2, 10, false, 0, 0},
    };
    for (const Case &c : cases) {
        Problem p = c.ten_terms ? ten : two_terms(c.op, 0);
        // The ten-term problem is built without an operator, so the row's operator is put in after
        // the choice; for a two-term problem this changes nothing.
        p.enzan[0] = c.op;
        // Both outputs are 0 or 1 in the table, so starting from -1 shows that answer_form writes
        // them in every row.
        int yen = -1, decimals = -1;
        answer_form(conditions(c.kyuu, c.enzan_bits, p.kou_num), p, c.i, &yen, &decimals);
        EXPECT_EQ(yen, c.yen) << c.kyuu << " " << c.op << " " << c.i;
        EXPECT_EQ(decimals, c.decimals) << c.kyuu << " " << c.op << " " << c.i;
    }
}

// exp1 and exp2 are the powers of ten of the two terms. A product's exponent is their sum: -4 and
// -1 give 10^-5. A quotient takes exp_ans when the quotient was drawn first, and exp1 - exp2 when
// dividend_first is set.
TermRule rule_of(int exp1, int exp2, int exp_ans, int dividend_first)
{
    TermRule r{};
    r.exp1 = exp1;
    r.exp2 = exp2;
    r.exp_ans = exp_ans;
    r.dividend_first = dividend_first;
    return r;
}

// One typed line with its verdict and everything the call may print; an empty output demands
// silence, not merely a verdict.
struct JudgeCase {
    const char *line;
    bool correct;
    const char *output;
};

// Judges several lines against one problem. i is the zero-based problem index and matters as much
// as the line, since it decides whether a yen mark is required.
void expect_judged(const DrillConditions &c, const Problem &p, int i,
                   std::initializer_list<JudgeCase> cases)
{
    for (const JudgeCase &jc : cases) {
        // Starts as the opposite of the expected verdict, so the check passes only if
        // judge_entry's result really arrives.
        bool correct = !jc.correct;
        std::string out = captured([&] { correct = judge_entry(c, p, i, jc.line); });
        EXPECT_EQ(correct, jc.correct) << jc.line;
        EXPECT_EQ(out, jc.output) << jc.line;
    }
}

const char *const NO_COMMAS = "0級の答はコンマ(,)を付けずに入力してください。\n";
const char *const HINT_3RD = "無名数の小数の計算は小数第3位を四捨五入します。\n";
const char *const HINT_WHOLE = "無名数の整数の計算は整数で答えます。\n";
const char *const HINT_YEN = "名数の小数の計算は小数第1位を四捨五入します。\n";

// For 0.0123 * 45.6 the hint goes to wrong lines without exactly two places: "0.561" has three,
// "0.56 " counts as three and "56" has none. "0.57" has the right form and only a wrong value, so
// it is refused silently. 1.500 draws no hint either, as 150 x 10^-2 has no third place to round.
TEST(JudgeEntry, AbstractProductsToTwoPlaces)
{
    DrillConditions c = conditions(3, 4, 2);
    // 0.0123 * 45.6: raw 56088 x 10^-5 rounds to 0.56
    expect_judged(c, two_terms(2, 56088, rule_of(-4, -1, 0, 0)), 2,
                  {{"0.56", true, ""},
                   {"0.561", false, HINT_3RD},
                   {"0.56 ", false, HINT_3RD},
                   {"56", false, HINT_3RD},
                   {"0.57", false, ""}});
    // 1.50 may drop its one zero, 2.00 both but not one
    expect_judged(c, two_terms(2, 150, rule_of(-1, -1, 0, 0)), 0,
                  {{"1.50", true, ""}, {"1.5", true, ""}, {"1.500", false, ""}});
    // Equal value is not enough: "2.0" is worth the same as 200 x 10^-2 and is still wrong,
    // because the number of written places counts too.
    expect_judged(c, two_terms(2, 200, rule_of(-1, -1, 0, 0)), 0,
                  {{"2.00", true, ""}, {"2", true, ""}, {"2.0", false, ""}});
    // whole products stay whole
    expect_judged(c, two_terms(2, 699678, rule_of(0, 0, 0, 0)), 3,
                  {{"699,678", true, ""},
                   {"699,678.0", false, HINT_WHOLE},
                   {"699678", false, "整数部の右から3文字目の左にコンマが必要です。\n"}});
}

// Index 14 lies in the yen half of the sheet, and the mark may be the byte 0x5C or PLAT_YEN.
// "54,012.5" is the exact product yet wrong, since the rounding belongs to the answer; it earns
// the hint, while the already whole 54,012 gets none.
TEST(JudgeEntry, YenProductsToWholeYen)
{
    // 4,321 * 12.5 = 54,012.5 rounds half up to 54,013
    expect_judged(conditions(3, 4, 2), two_terms(2, 540125, rule_of(0, -1, 0, 0)), 14,
                  {{"\\54,013", true, ""},
                   {PLAT_YEN "54,013", true, ""},
                   {"\\54,012.5", false, HINT_YEN},
                   {"\\54,012", false, ""},
                   {"54,013", false, NEED_YEN}});
}

// Indices 6, 2 and 4 are below 10 and take no yen mark; 14 does. No accepted line has more than
// two places, so 12.3 may be written "12.30" but not "12.300", and 0.250 has to be cut to "0.25".
TEST(JudgeEntry, Quotients)
{
    DrillConditions c = conditions(3, 8, 2);
    // quotient drawn first, exp_ans -1: one written trailing zero is accepted
    expect_judged(c, two_terms(3, 123, rule_of(-4, -3, -1, 0)), 6,
                  {{"12.3", true, ""}, {"12.30", true, ""}, {"12.300", false, ""}});
    // exp_ans -3: 0.250 rounds to 0.25, and 0.250 is not accepted
    expect_judged(c, two_terms(3, 250, rule_of(-4, -2, -3, 0)), 2,
                  {{"0.25", true, ""}, {"0.250", false, ""}, {"0.26", false, ""}});
    // dividend drawn first: the truncated quotient 1235 x 10^(-6 - -3) rounds half up
    expect_judged(c, two_terms(3, 1235, rule_of(-6, -3, -3, 1)), 4,
                  {{"1.24", true, ""}, {"1.23", false, ""}});
    // yen quotient, dividend first: 1234.5 rounds to 1,235; no hints for division
    expect_judged(c, two_terms(3, 12345, rule_of(-4, -3, -1, 1)), 14,
                  {{"\\1,235", true, ""}, {"\\1,234.5", false, ""}, {"\\1,234", false, ""}});
}

// With a default rule the raw answer is compared as it stands. Grade 0 skips the written-form
// checks: leading blanks are passed over and reading stops at the first character that does not
// continue the number, so "12.9" and "  12abc" both read as 12. The comma message depends on where
// the comma stands: "12," gets it, while in "12 ,3" the blank has already ended the number.
TEST(JudgeEntry, OtherProblemsCompareTheInteger)
{
    // grade 5, problem 13: a yen amount
    expect_judged(conditions(5, 4, 2), two_terms(2, 123456), 12,
                  {{"\\123,456", true, ""},
                   {"123,456", false, NEED_YEN},
                   {"\\123456", false, "整数部の右から3文字目の左にコンマが必要です。\n"}});
    // grade 5, problem 3: no yen mark
    expect_judged(conditions(5, 4, 2), two_terms(2, 123456), 2,
                  {{"123,456", true, ""},
                   {"\\123,456", false, "数値でないものが数値の前にあります。\n"},
                   {"", false, "答を入力してください。\n"}});
    // grade 0: a plain leading integer, no messages but for one written with commas
    expect_judged(conditions(0, 1, 2), two_terms(0, 12), 0,
                  {{"12.9", true, ""},
                   {"  12abc", true, ""},
                   {"1,2", false, NO_COMMAS},
                   {"12,", false, NO_COMMAS},
                   {"12 ,3", true, ""},
                   {"99999999999", false, ""}});
    // grade 0 answers are exact in 64 bits, with the comma hint at every size
    expect_judged(conditions(0, 4, 5), two_terms(2, 996005996001LL), 0,
                  {{"996005996001", true, ""},
                   {"996,005,996,001", false, NO_COMMAS},
                   {"996005996001.0", true, ""},
                   {"-996005996001", false, ""}});
    // The largest 64-bit answer guards the reading at its limit. If a larger number were clamped
    // to the maximum, as strtoll does, 9223372036854775808 would be judged right; reading it as 0
    // keeps it wrong.
    expect_judged(conditions(0, 4, 5), two_terms(2, 9223372036854775807LL), 0,
                  {{"9223372036854775807", true, ""},
                   {"9223372036854775808", false, ""}, // beyond 64 bits: read as 0
                   {"+9223372036854775807", true, ""}});
    // Grade 0 has no form fault for a line without a number: it reads as 0, and so it is right
    // when the answer is 0. Grade 5 refuses "abc" for the same answer.
    expect_judged(conditions(0, 1, 2), two_terms(0, 0), 0, {{"abc", true, ""}, {"", true, ""}});
}

// The examination's judgement: the drill's verdict without a word, except
// that a line the written-form checks reject is wrong even when it reads as
// the answer (a rejected line reads as 0).
TEST(JudgeEntrySilently, VerdictWithoutAWord)
{
    // Several rows repeat lines that the JudgeEntry tests judge aloud, such as "0.561" and
    // "\54,012.5", so a verdict that differs between the two functions shows up here.
    const struct {
        DrillConditions c;
        Problem p;
        int i;
        const char *line;
        bool correct;
    } cases[] = {
        {conditions(3, 4, 2), two_terms(2, 56088, rule_of(-4, -1, 0, 0)), 2, "0.56", true},
        {conditions(3, 4, 2), two_terms(2, 56088, rule_of(-4, -1, 0, 0)), 2, "0.561", false},
        {conditions(3, 4, 2), two_terms(2, 540125, rule_of(0, -1, 0, 0)), 14, "\\54,012.5", false},
        {conditions(5, 4, 2), two_terms(2, 123456), 12, "\\123,456", true},
        {conditions(5, 4, 2), two_terms(2, 123456), 12, "123,456", false},
        {conditions(5, 4, 2), two_terms(2, 123456), 2, "123456", false},
        {conditions(5, 4, 2), two_terms(2, 0), 2, "0", true},
        {conditions(5, 4, 2), two_terms(2, 0), 2, "abc", false},
        {conditions(5, 4, 2), two_terms(2, 0), 2, "0,0", false},
        {conditions(0, 1, 2), two_terms(0, 12), 0, "12.9", true},
    };
    for (const auto &jc : cases) {
        bool correct = !jc.correct;
        std::string out = captured(
            [&] { correct = judge_answer(jc.c, jc.p, jc.i, jc.line).fault == ANSWER_RIGHT; });
        EXPECT_EQ(correct, jc.correct) << jc.line;
        EXPECT_EQ(out, "") << jc.line;
    }
    // the drill's judgement still speaks afterwards
    std::string out =
        captured([&] { judge_entry(conditions(5, 4, 2), two_terms(2, 123456), 12, "123,456"); });
    EXPECT_EQ(out, NEED_YEN);
}

// What the judgement found, as the sitting keeps it: the first fault with
// its place or character, the rounding hint, and the typed pair.
TEST(JudgeAnswer, FaultsAndTheirValues)
{
    const DrillConditions g5 = conditions(5, 4, 2), g3_mul = conditions(3, 4, 2);
    const DrillConditions g0 = conditions(0, 1, 2);
    // One problem serves both halves of the sheet: judged at index 12 it demands a yen mark, at
    // index 2 it refuses one.
    const Problem yen_or_not = two_terms(2, 123456);
    const Problem abstract = two_terms(2, 56088, rule_of(-4, -1, 0, 0)); // 0.56
    const Problem whole = two_terms(2, 699678, rule_of(0, 0, 0, 0));
    const Problem twelve = two_terms(0, 12);
    const struct {
        DrillConditions c;
        Problem p;
        int i;
        const char *line;
        AnswerFault fault;
        // Found separately from fault, so both can be set: "0,56" has a misplaced comma and also
        // lacks the two places its product needs.
        RoundingHint rounding;
        // Counted from 1 at the right, and 0 for faults without a place. In "1,23,456" the
        // characters 6 5 4 , 3 2 take places 1 to 6, so the wrong comma is at 7. For a missing
        // comma it is the digit the comma should stand left of, with the fraction left out:
        // "699678.0" gives 3.
        int place;
        // The offending character, filled for ANSWER_NOT_DIGIT and empty otherwise. A multi-byte
        // character comes whole although its place counts bytes: the scan from the right meets its
        // last byte at place 2 in the full-width row.
        const char *shown;
        // Together with typed_exp this is the number as typed: "0.561" is 561 and -3. Lines
        // refused for their form give 0. It is 64 bits wide for grade 0, whose answers reach past
        // the 2,147,483,647 at which the other grades report ANSWER_TOO_LARGE.
        long long typed;
        int typed_exp;
    } cases[] = {
        {g5, yen_or_not, 12, "\\123,456", ANSWER_RIGHT, ROUNDING_NONE, 0, "", 123456, 0},
        {g5, yen_or_not, 2, "123,457", ANSWER_WRONG_VALUE, ROUNDING_NONE, 0, "", 123457, 0},
        {g5, yen_or_not, 2, "", ANSWER_EMPTY, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 2, "abc", ANSWER_NO_NUMBER, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 2, "\\123,456", ANSWER_TEXT_BEFORE, ROUNDING_NONE, 0, "", 0, 0},
        // the yen mark: missing, doubled (of any two marks), or beside something else
        {g5, yen_or_not, 12, " 123,456", ANSWER_YEN_MISSING, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 12, "\\ \\123,456", ANSWER_YEN_DOUBLED, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 12,
         "\xC2\xA5\xEF\xBF\xA5"
         "123",
         ANSWER_YEN_DOUBLED, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 12, "\\,123", ANSWER_YEN_OTHER, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 12, "a123", ANSWER_YEN_OTHER, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 2, "123.0", ANSWER_POINT_IN_WHOLE, ROUNDING_NONE, 0, "", 0, 0},
        {g5, yen_or_not, 2, "123 ", ANSWER_LAST_NOT_DIGIT, ROUNDING_NONE, 0, "", 0, 0},
        // comma places count from the right of the whole part
        {g5, yen_or_not, 2, "123456", ANSWER_COMMA_MISSING, ROUNDING_NONE, 3, "", 0, 0},
        {g5, yen_or_not, 2, "1,23,456", ANSWER_COMMA_MISPLACED, ROUNDING_NONE, 7, "", 0, 0},
        {g5, yen_or_not, 2, "12a,456", ANSWER_NOT_DIGIT, ROUNDING_NONE, 5, "a", 0, 0},
        {g5, yen_or_not, 2,
         "1\xEF\xBC\x92"
         "3",
         ANSWER_NOT_DIGIT, ROUNDING_NONE, 2, "\xEF\xBC\x92", 0, 0},
        {g5, yen_or_not, 2, "2,147,483,648", ANSWER_TOO_LARGE, ROUNDING_NONE, 0, "", 0, 0},
        // a rejected line that reads as the answer 0 is still wrong
        {g5, two_terms(2, 0), 2, "0,0", ANSWER_COMMA_MISPLACED, ROUNDING_NONE, 2, "", 0, 0},
        // grade-3 products: the hint comes beside a form fault too
        {g3_mul, abstract, 2, "0.56", ANSWER_RIGHT, ROUNDING_NONE, 0, "", 56, -2},
        {g3_mul, abstract, 2, "0.57", ANSWER_WRONG_VALUE, ROUNDING_NONE, 0, "", 57, -2},
        {g3_mul, abstract, 2, "0.561", ANSWER_WRONG_VALUE, ROUNDING_TWO_PLACES, 0, "", 561, -3},
        {g3_mul, abstract, 2, "0,56", ANSWER_COMMA_MISPLACED, ROUNDING_TWO_PLACES, 3, "", 0, 0},
        {g3_mul, whole, 3, "699678.0", ANSWER_COMMA_MISSING, ROUNDING_STAYS_WHOLE, 3, "", 0, -1},
        {g3_mul, two_terms(2, 540125, rule_of(0, -1, 0, 0)), 14, "\\54,012.5", ANSWER_WRONG_VALUE,
         ROUNDING_YEN_WHOLE, 0, "", 540125, -1},
        {conditions(3, 8, 2), two_terms(3, 123, rule_of(-4, -3, -1, 0)), 6, "12.300",
         ANSWER_WRONG_VALUE, ROUNDING_NONE, 0, "", 12300, -3},
        // grade 0: the plain integer, in 64 bits
        {g0, twelve, 0, "12.9", ANSWER_RIGHT, ROUNDING_NONE, 0, "", 12, 0},
        {g0, twelve, 0, "13", ANSWER_WRONG_VALUE, ROUNDING_NONE, 0, "", 13, 0},
        {g0, twelve, 0, "1,2", ANSWER_GRADE0_COMMAS, ROUNDING_NONE, 0, "", 0, 0},
        {conditions(0, 4, 5), two_terms(2, 996005996001LL), 0, "996005996002", ANSWER_WRONG_VALUE,
         ROUNDING_NONE, 0, "", 996005996002LL, 0},
    };
    for (const auto &jc : cases) {
        Judgement j;
        std::string out = captured([&] { j = judge_answer(jc.c, jc.p, jc.i, jc.line); });
        EXPECT_EQ(j.fault, jc.fault) << jc.line;
        EXPECT_EQ(j.rounding, jc.rounding) << jc.line;
        EXPECT_EQ(j.place, jc.place) << jc.line;
        EXPECT_EQ(j.shown, jc.shown) << jc.line;
        EXPECT_EQ(j.typed, jc.typed) << jc.line;
        EXPECT_EQ(j.typed_exp, jc.typed_exp) << jc.line;
        // Holds for faults and hints alike: judge_answer reports through its result, and putting
        // it into words is left to others.
        EXPECT_EQ(out, "") << jc.line;
    }
}

// The answer is rounded, stripped of trailing zeros and grouped as the grade wants it: 1235 x
// 10^-3 is written 1.24, 150 x 10^-2 becomes 1.5, and grade 0 gets no commas. The yen mark stands
// directly before the digits, with no blank as in the problem display.
TEST(PrintWrittenAnswer, TheGradesWrittenForm)
{
    const struct {
        DrillConditions c;
        Problem p;
        int i;
        const char *written;
    } cases[] = {
        {conditions(3, 4, 2), two_terms(2, 56088, rule_of(-4, -1, 0, 0)), 2, "0.56"},
        {conditions(3, 4, 2), two_terms(2, 150, rule_of(-1, -1, 0, 0)), 0, "1.5"},
        {conditions(3, 4, 2), two_terms(2, 699678, rule_of(0, 0, 0, 0)), 3, "699,678"},
        {conditions(3, 4, 2), two_terms(2, 540125, rule_of(0, -1, 0, 0)), 14, PLAT_YEN "54,013"},
        {conditions(3, 8, 2), two_terms(3, 1235, rule_of(-6, -3, -3, 1)), 4, "1.24"},
        {conditions(3, 8, 2), two_terms(3, 123, rule_of(-4, -3, -1, 0)), 6, "12.3"},
        {conditions(5, 4, 2), two_terms(2, 123456), 12, PLAT_YEN "123,456"},
        {conditions(5, 4, 2), two_terms(2, 123456), 2, "123,456"},
        {conditions(0, 1, 2), two_terms(0, 12345), 0, "12345"},
        // grade 0 answers are 64-bit: 2^31 and beyond are written whole
        {conditions(0, 4, 5), two_terms(2, 2147483648LL), 0, "2147483648"},
        {conditions(0, 4, 5), two_terms(2, 996005996001LL), 0, "996005996001"},
        {conditions(0, 4, 5), two_terms(2, 9223372036854775807LL), 0, "9223372036854775807"},
    };
    for (const auto &wc : cases) {
        std::string out = captured([&] { print_written_answer(wc.c, wc.p, wc.i); });
        // A comparison of the whole output, so a line end or a blank around the answer would fail;
        // the caller has to end the line.
        EXPECT_EQ(out, wc.written);
        EXPECT_EQ(written_answer_text(wc.c, wc.p, wc.i), wc.written); /* its string twin */
    }
}

} // namespace
