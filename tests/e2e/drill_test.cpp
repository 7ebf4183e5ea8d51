// Whole drills: the answers a learner types, the times printed and the record
// line left behind. The expected problems come from the generator with the
// run's fixed clock as seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/drill_answers.h"
#include "../fixtures/expected_texts.h"
#include "harness.h"

namespace {

// Runs the program on a fresh installation in each test, with its whole input prepared beforehand,
// and checks what comes out: the printed text, the exit status or the record file. A test writes
// the learner's settings, describes the same drill a second time as DrillConditions, and lets the
// generator turn those into the answers to type. NOW is both the generator's seed here and the
// clock handed to the program, so the two draw the same problems. If the conditions and the
// settings file drift apart, the typed answers no longer belong to the problems shown.
const long NOW = 1797467415;  // 2026-12-17 09:30:15 at UTC+9
// The first field is NOW in seconds counted from 2000-01-01 00:00 at UTC+9: 1797467415 - 946652400
// = 850815015. The date and time after it are the same moment, so changing NOW means changing all
// three.
const std::string NOW_FIELDS = " 850815015 26/12/17 09:30:15 ";

// The second number of `ticks` is the time the drill takes in milliseconds, not the end reading:
// 83456 gives 83.46 seconds whatever the first number, the starting count, is.
std::map<std::string, std::string> clocks(const char *ticks = "1000,83456")
{
    return {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", ticks}};
}

const std::string GRADE0 = grade0_settings();

// Must describe the same drill as GRADE0. The operators are bits, + as 1 and - as 2, so "+-" is 3;
// the record's file name carries these values too, as 99_99_03_10_3.
DrillConditions grade0_conditions()
{
    DrillConditions c;
    c.kyuu = 0;
    c.max_num1 = 99, c.max_num2 = 99, c.enzan_str = "+-", c.enzan_bits = 3;
    c.mondai_num = 10, c.kou_num = 3, c.hyouji_format = 1;
    return c;
}

const std::string HEAD0 =
    "1項目の数の最大値は     99 です。\n2項目以降の数の最大値は 99 です。\n"
    "演算は                「+-」です。\n問題数は                10 問です。\n"
    "項数は                  3 項です。\n\n所要時間計測を開始します。\n\n";

const std::string END_NO_GRAPH = "プログラムを終了します。\n終了するにはEnterキーを押してください";

// A grade-5 learner of 掛算 with the graphs off, and the drill's conditions.
void grade5_kake(const Install &inst, DrillConditions *c)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
    std::string conf = inst.read("kyuu_conf/5k.txt");
    conf.replace(conf.find("1\t"), 1, "0");  // gpを使うか (line 7) is the first "1\t" line
    *c = DrillConditions();
    // These repeat by hand what the program reads from 5k.txt; another value here would make the
    // generator draw other problems.
    c->kyuu = 5, c->category = 'k', c->max_num1 = 9999, c->max_num2 = 99, c->enzan_bits = 4;
    c->mondai_num = 20, c->kou_num = 2;
    // A fatal assertion leaves only this helper, not the calling test. It stands before the write,
    // so a replacement that hit another line is never installed.
    ASSERT_EQ(conf.find("0\t\t\t\t# gpを使うか") != std::string::npos, true) << conf;
    inst.write("kyuu_conf/5k.txt", conf);
}

TEST(Drill, GradedMultiplicationAnsweredInItsWrittenForm)
{
    Install inst;
    DrillConditions c;
    grade5_kake(inst, &c);
    std::string input;
    std::vector<int> ans = drill_answers(c, NOW);
    // The first ten answers are typed with comma groups alone, the last ten with a yen mark in
    // front, so one drill covers both forms.
    for (size_t i = 0; i < ans.size(); i++) input += (i >= 10 ? "¥" : "") + grouped(ans[i]) + "\n";
    RunResult r = inst.run(input, {"taro", "k"}, clocks());
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(r.out.rfind("5級の掛算\n1項目の数の最大値は     9999 です。\n", 0), 0u) << r.out;
    const std::string &tail = texts::DRILL_ALL_RIGHT_TAIL;
    // Without this check a shorter output would make the subtraction below wrap around and substr
    // throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos);
    EXPECT_EQ(r.status, 0);
    // Comparing the whole file also proves that just one line was written. After the conditions
    // come 0 mistakes, the mean per problem, 83.456 / 20 = 4.17, and the total.
    EXPECT_EQ(inst.read("dat/taro/taro_5k.txt"), NOW_FIELDS + "9999 99 4 20 2 0   4.17  83.46\n");
    EXPECT_FALSE(inst.exists("dat/taro/fit.log"));
}

// `ascii` as an input method in full-width mode types it: digits, comma and
// period in their full-width forms.
std::string full_width(const std::string &ascii)
{
    // Each full-width digit takes several bytes, so the digits are looked up as strings; adding an
    // offset to a char could not produce them.
    static const char *const DIGITS[] = {"０", "１", "２", "３", "４",
                                         "５", "６", "７", "８", "９"};
    std::string out;
    for (char ch : ascii) {
        if (ch >= '0' && ch <= '9')
            out += DIGITS[ch - '0'];
        else if (ch == ',')
            out += "，";
        else if (ch == '.')
            out += "．";
        else
            out += ch;
    }
    return out;
}

// With the input method on, 「１４１，２６７」 is the answer 141,267: full-width
// digits and commas, the yen mark ￥ with an ideographic space after it; a
// grade-0 answer in full-width digits too.
TEST(Drill, FullWidthAnswersAreRight)
{
    {
        Install inst;
        DrillConditions c;
        grade5_kake(inst, &c);
        std::string input;
        std::vector<int> ans = drill_answers(c, NOW);
        for (size_t i = 0; i < ans.size(); i++)
            input += (i >= 10 ? "￥　" : "") + full_width(grouped(ans[i])) + "\n";
        ASSERT_NE(input.find("，"), std::string::npos) << input; // some answers are grouped
        RunResult r = inst.run(input, {"taro", "k"}, clocks());
        EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(inst.read("dat/taro/taro_5k.txt"),
                  NOW_FIELDS + "9999 99 4 20 2 0   4.17  83.46\n");
    }
    {
        Install inst;
        inst.write("dat/taro/taro.txt", GRADE0);
        std::vector<int> ans = drill_answers(grade0_conditions(), NOW);
        std::string input;
        // No comma groups here, unlike the grade-5 half: grade 0 refuses an answer with commas.
        for (int a : ans) input += full_width(std::to_string(a)) + "\n";
        RunResult r = inst.run(input, {"taro"}, clocks());
        EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
        EXPECT_EQ(inst.read("dat/taro/taro_99_99_03_10_3.txt"),
                  NOW_FIELDS + "99 99 3 10 3 0   8.35  83.46\n");
    }
}

TEST(Drill, WrongAnswersAreCountedAndTheProblemShownAgain)
{
    Install inst;
    inst.write("dat/taro/taro.txt", GRADE0);
    std::vector<int> ans = drill_answers(grade0_conditions(), NOW);
    // Three wrong entries for the first problem, before the full list of right answers. Adding 1
    // changes just the last digit because the first answer is 55; one ending in 9 would carry into
    // the tens and no longer fit the kinds expected below.
    std::string input = "\nabc\n" + std::to_string(ans[0] + 1) + "\n";
    for (int a : ans) input += std::to_string(a) + "\n";
    RunResult r = inst.run(input, {"taro"}, clocks());
    EXPECT_EQ(r.out.rfind(HEAD0, 0), 0u) << r.out;
    size_t bells = 0;
    for (size_t p = 0; (p = r.out.find("もう一度\n\a", p)) != std::string::npos; p++) bells++;
    EXPECT_EQ(bells, 3u);
    // under the count, the kind of each wrong entry: nothing typed, no
    // number, and 56 for 55 (one digit wrong)
    EXPECT_NE(
        r.out.find("3回まちがえました。\n  答えなし 1回\n  一の位の数字 1回\n  その他 1回\n\n" +
                   END_NO_GRAPH),
        std::string::npos)
        << r.out;
    // The sixth number after the time is the count of mistakes, now 3. The mean stays 8.35, since
    // 83.456 is divided by the 10 problems and not by the 13 entries.
    EXPECT_EQ(inst.read("dat/taro/taro_99_99_03_10_3.txt"), NOW_FIELDS + "99 99 3 10 3 3   8.35  83.46\n");
}

// A drill left before its last answer is no practice: no record line, no
// statistics, status 1.
TEST(Drill, EndOfInputAbandonsTheDrillAndRecordsNothing)
{
    Install inst;
    inst.write("dat/taro/taro.txt", GRADE0);
    std::vector<int> ans = drill_answers(grade0_conditions(), NOW);
    // One right answer, one wrong answer to problem 2, then the input ends while problem 2 waits
    // for its second try.
    RunResult r = inst.run(std::to_string(ans[0]) + "\n1\n", {"taro"}, clocks());
    size_t shown = 0;
    for (size_t p = 0; (p = r.out.find("残り", p)) != std::string::npos; p++) shown++;
    EXPECT_EQ(shown, 3u); // problem 2 twice (one wrong answer), then input ended
    ASSERT_NE(r.out.find("もう一度\n\a残り  9問: "), std::string::npos) << r.out;
    // The last "= " is the prompt that got no answer, so this compares everything printed from
    // there to the end and leaves no room for statistics.
    EXPECT_EQ(r.out.substr(r.out.rfind("= ")),
              "= \n入力が終わったので練習を中断しました。この練習は記録しません。\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(inst.exists("dat/taro/taro_99_99_03_10_3.txt"));
    EXPECT_EQ(r.out.find("秒 で解きました"), std::string::npos);

    // an earlier record is left as it was
    inst.write("dat/taro/taro_99_99_03_10_3.txt", NOW_FIELDS + "99 99 3 10 3 1   8.35  83.46\n");
    r = inst.run("", {"taro"}, clocks());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read("dat/taro/taro_99_99_03_10_3.txt"),
              NOW_FIELDS + "99 99 3 10 3 1   8.35  83.46\n");
}

TEST(Drill, TickCounterWrapKeepsTheTrueTime)
{
    Install inst;
    inst.write("dat/taro/taro.txt", GRADE0);
    const std::string answers = answer_lines(exact_answers(grade0_conditions(), NOW));
    // The count starts 296 below 2^32 = 4294967296, so a 32-bit counter wraps 296 ms into the
    // drill and ends at 83160. The difference taken modulo 2^32 is still 83456.
    RunResult r = inst.run(answers, {"taro"}, clocks("4294967000,83456"));
    EXPECT_NE(r.out.find("全問:       83.46秒,   1.39分 で解きました。\n全問正解です。\n\n"),
              std::string::npos)
        << r.out;
}

TEST(Drill, TwoRunsInTheSameSecondDrawTheSameProblems)
{
    Install inst;
    inst.write("dat/taro/taro.txt", GRADE0);
    const std::string answers = answer_lines(exact_answers(grade0_conditions(), NOW));
    RunResult a = inst.run(answers, {"taro"}, clocks());
    // The second run finds the record line of the first, so equal output also shows that an
    // earlier practice changes nothing on the screen here.
    RunResult b = inst.run(answers, {"taro"}, clocks());
    EXPECT_EQ(a.out, b.out);
}

TEST(Drill, RecordThatCannotBeWrittenIsShownAndEndsWithOne)
{
    Install inst;
    inst.write("dat/taro/taro.txt", GRADE0);
    // Writing a file below the record's name turns that name into a folder, which cannot be opened
    // for appending.
    inst.write("dat/taro/taro_99_99_03_10_3.txt/block", "a folder in the record's place");
    const std::string answers = answer_lines(exact_answers(grade0_conditions(), NOW));
    RunResult r = inst.run(answers, {"taro"}, clocks());
    EXPECT_NE(r.out.find("\"taro_99_99_03_10_3.txt\"に練習記録を書き込めませんでした。"),
              std::string::npos)
        << r.out;
    // The line that could not be saved is printed in full, and the status is 1 although every
    // answer was right.
    EXPECT_NE(r.out.find(NOW_FIELDS + "99 99 3 10 3 0   8.35  83.46\n"), std::string::npos);
    EXPECT_EQ(r.status, 1);
}

TEST(Drill, DisplayOnlyShowsTheHeadlineAndNeedsARecord)
{
    Install inst;
    display_only_needs_a_record(inst);
}

TEST(Drill, HeadlineNamesTheLargestAnswerOfBackwardSets)
{
    Install inst;
    std::string conf = GRADE0;
    conf.replace(conf.find("+-"), 2, "-");
    inst.write("dat/taro/taro.txt", conf);
    // With "-" alone the operator bits are 2, hence 02 in the name. An empty file is enough to
    // count as the record that "d" asks for.
    inst.write("dat/taro/taro_99_99_02_10_3.txt", "");
    RunResult r = inst.run("", {"taro", "d"});
    EXPECT_EQ(r.out.rfind("答の最大値は     99 です。\n", 0), 0u) << r.out;
}

}  // namespace
