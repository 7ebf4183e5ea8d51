// Whole runs up to the learner's settings: the name line, the special names,
// refused names and the new-learner dialogue.
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness.h"

namespace {

// Printed first only when no name comes as an argument, so the tests that pass {"taro"} expect
// output without it.
const std::string PROMPT = "お名前は？: \n";
const std::string SETTINGS = "dat/taro/taro.txt";

// An empty line, a line of blanks and input that ends at once are one case with one text. After
// "\n" no input is left for the closing Enter wait either, so that wait has to end at the end of
// input instead of hanging.
TEST(NameLine, EmptyOrEndedInputEndsWithTheNameMessages)
{
    const std::string expected = PROMPT + "お名前を入力してください。\n" +
                                 "お名前が入力されなかったのでプログラムを終了します。\n\n" +
                                 PRESS_ENTER;
    for (const char *input : {"\n", "   \t \n", ""}) {
        Install inst;
        RunResult r = inst.run(input);
        EXPECT_EQ(r.out, expected) << "input: [" << input << "]";
        EXPECT_EQ(r.status, 1);
        // An empty dat shows that no learner's folder is made before a name has been accepted.
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{});
    }
}

TEST(NameLine, ArgumentsStandForTheTypedLine)
{
    Install inst;
    // Without a settings file the run would turn to the new-learner dialogue and never reach the
    // category question.
    inst.write(SETTINGS, graded_settings(9));
    // The category question follows at once: no name prompt was printed.
    RunResult r = inst.run("x\n", {"taro"});
    // The question comes twice for one typed line: "x" is refused first, then the end of the input
    // counts as a second wrong answer, and the run gives up.
    EXPECT_EQ(r.out,
              "種類を入力してください。(見取り算(m)/掛算(k)): \n(m/k)を入力してください。\n"
              "種類を入力してください。(見取り算(m)/掛算(k)): \n(m/k)を入力してください。\n" +
                  std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 1);
}

TEST(NameLine, ArgumentsLongerThanALineAreRefused)
{
    Install inst;
    // Each argument alone fits in 255 bytes, but 200 + 60 = 260 does not. The first is also over
    // the 64 bytes a name may have, so the expected message shows that the length of the whole
    // line is checked before the name.
    RunResult r = inst.run("", {std::string(200, 'a'), std::string(60, 'b')});
    EXPECT_EQ(r.out, "お名前と引数は合わせて255バイト以内で指定してください。\n\n" +
                         std::string(CLOSING));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.list("dat"), std::vector<std::string>{});
}

TEST(NameLine, HelpPageOpensAndNoFolderIsMade)
{
    Install inst;
    RunResult r = inst.run("?\n", {}, inst.display_env());
    EXPECT_EQ(r.out, PROMPT + "コマンド一覧のページ: file://" + inst.root + "/help.htm\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), inst.root + "/help.htm\n");
    EXPECT_EQ(inst.list("dat"), std::vector<std::string>{});
}

TEST(NameLine, NamesThatCannotBeOneFolderAreRefused)
{
    // the name as echoed: control characters and ill-formed bytes made visible
    const char *const names[][2] = {
        {".", "."},
        {"..", ".."},
        {"a/b", "a/b"},
        {"a\\b", "a\\b"},
        {"tab\x01name", "tab<01>name"},
        {"1234567890123456789012345678901234567890123456789012345678901234x",
         "1234567890123456789012345678901234567890123456789012345678901234x"},
        {"\x1b]0;owned\x07\x1b[31m", "<1B>]0;owned<07><1B>[31m"}, // a title and a colour
        {"\xff\xfe\x82\xa0", "<FF><FE><82><A0>"},                 // not UTF-8 (Shift_JIS)
        {"\xc0\xaf", "<C0><AF>"},                                 // an overlong "/"
        {"taro\xc2\x9b", "taro<C2><9B>"},                         // the C1 control CSI
        {"\xed\xa0\x80", "<ED><A0><80>"},                         // a surrogate
        {"\xe5\xa4", "<E5><A4>"},                                 // a character cut short
    };
    // Each row pairs the name passed with its expected echo. The long row is 65 bytes, one more
    // than the limit, and is echoed uncut.
    for (const auto &nm : names) {
        const char *name = nm[0];
        Install inst;
        RunResult r = inst.run("", {name});
        EXPECT_EQ(r.out, "\"" + std::string(nm[1]) +
                             "\"はお名前として使えません。\n"
                             "お名前は64バイト以内で、\".\"や\"..\"ではなく、\"/\"や\"\\\"、"
                             "制御文字を含まないものにしてください。\n\n" +
                             CLOSING)
            << name;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{}) << name;
        // A folder made in the installation's root, as "a/b" might leave, would not appear in the
        // list of dat.
        EXPECT_FALSE(inst.exists("a")) << name;
    }
}

TEST(NewLearner, GradeChoiceWritesTheFourLineFile)
{
    Install inst;
    // The lines answer in turn the name, the creation, the kind of practice, the grade and the
    // closing Enter wait. Of "5 extra" only the leading number counts, as the file compared below
    // is that of grade 5.
    RunResult r = inst.run("taro\ny\nk\n5 extra\n\n");
    EXPECT_EQ(r.out, PROMPT + "\"taro\"さん用のユーザファイルがありませんので作成します。\n" +
                         "作成しますか(y/n): \n" +
                         "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n" +
                         "設定する級の値を入力してください。(3-9): " +
                         "\n\"taro\" さん用のユーザファイルを作成しました。\n" +
                         "\nプログラムを終了します。\n" + PRESS_ENTER);
    // Creating the file ends the run without a drill, so status 1 here does not mean that the
    // creation failed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5));
    EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}));
}

// A grade no later run could read is refused in the dialogue; a declined or
// abandoned creation leaves no folder of the learner behind.
TEST(NewLearner, RefusedOrAbandonedCreationLeavesNothing)
{
    const std::string ask = "\"taro\"さん用のユーザファイルがありませんので作成します。\n"
                            "作成しますか(y/n): \n";
    const std::string kj =
        "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n";
    const std::string grade_q = "設定する級の値を入力してください。(3-9): ";
    // The question offers 3-9 but the refusal names 1-9, which is the range that holds: 0, -1, 10
    // and 12 are refused, while 1 and 9 are written. A number out of range ends with the Enter
    // wait, hence the extra newline in those inputs; a word or no answer ends with CLOSING.
    const std::string refusal = "(1-9)を入力してください。\n" + std::string(PRESS_ENTER);
    // Input that ends at the y/n question is not taken as a no: the first case still gets the k/j
    // question and is refused only there.
    struct Case {
        const char *input;
        std::string out;
    } cases[] = {
        {"", ask + kj + "(k/j)のどちらかを入力してください。\n\n" + CLOSING}, // input ended
        {"n\n", ask + CLOSING},
        {"y\nx\n", ask + kj + "(k/j)のどちらかを入力してください。\n\n" + CLOSING},
        {"y\nk\n", ask + kj + grade_q + "\n級の値は数字で入力してください。\n\n" + CLOSING},
        {"y\nk\n12\n\n", ask + kj + grade_q + refusal},
        {"y\nk\n10\n\n", ask + kj + grade_q + refusal},
        {"y\nk\n0\n\n", ask + kj + grade_q + refusal}, // grade 0 is the (j) choice
        {"y\nk\n-1\n\n", ask + kj + grade_q + refusal},
    };
    for (const Case &c : cases) {
        Install inst;
        RunResult r = inst.run(c.input, {"taro"});
        EXPECT_EQ(r.out, c.out) << c.input;
        EXPECT_EQ(r.status, 1) << c.input;
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{}) << c.input;
    }
    // the grades at the ends of the range are written
    for (const char *grade : {"1", "9"}) {
        Install inst;
        RunResult r = inst.run(std::string("y\nk\n") + grade + "\n\n", {"taro"});
        EXPECT_EQ(inst.read(SETTINGS), graded_settings(std::atoi(grade))) << r.out;
    }
}

TEST(NewLearner, DetailedChoiceCopiesTheTemplate)
{
    Install inst;
    RunResult r = inst.run("y\nj\n\n", {"taro"});
    EXPECT_EQ(r.out, "\"taro\"さん用のユーザファイルがありませんので作成します。\n"
                     "作成しますか(y/n): \n"
                     "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n"
                     "設定の変更には\"dat/taro/taro.txt\"を編集してください。\n"
                     "\"taro e\"で編集できます。\n\n"
                     "\n\"taro\" さん用のユーザファイルを作成しました。\n"
                     "\nプログラムを終了します。\n" +
                         std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 1);
    // Comparing with the installed template, not with a text kept here, lets the template change
    // without touching this test.
    EXPECT_EQ(inst.read(SETTINGS), inst.read("templete/default.txt"));
}

TEST(NewLearner, RefusalsCreateNothing)
{
    const std::string ask = "\"taro\"さん用のユーザファイルがありませんので作成します。\n"
                            "作成しますか(y/n): \n";
    const std::string kj =
        "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n";
    // "no" declines just as "n" does, and input ending at the k/j question gets the same message
    // as the wrong letter "x".
    struct Case {
        const char *input;
        std::string out;
    } cases[] = {
        {"no\n", ask + CLOSING},
        {"y\nx\n", ask + kj + "(k/j)のどちらかを入力してください。\n\n" + CLOSING},
        {"y\n", ask + kj + "(k/j)のどちらかを入力してください。\n\n" + CLOSING},
        {"y\nk\nfive\n",
         ask + kj + "設定する級の値を入力してください。(3-9): \n級の値は数字で入力してください。\n\n" +
             CLOSING},
    };
    for (const Case &c : cases) {
        Install inst;
        RunResult r = inst.run(c.input, {"taro"});
        EXPECT_EQ(r.out, c.out) << c.input;
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(inst.exists(SETTINGS)) << c.input;
    }
}

TEST(NewLearner, MissingTemplateIsReportedNotClaimedCreated)
{
    Install inst;
    std::remove((inst.root + "/templete/default.txt").c_str());
    RunResult r = inst.run("y\nj\n", {"taro"});
    // The failure message must be followed directly by CLOSING, so a claim of creation cannot
    // stand between them. The status cannot tell the two outcomes apart, since a successful
    // creation ends with 1 as well.
    EXPECT_NE(r.out.find("\"dat/taro/taro.txt\"を作成できませんでした。\n\n" + std::string(CLOSING)),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1);
}

}  // namespace
