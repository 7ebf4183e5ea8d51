// Whole runs up to the learner's settings: the name line, the special names,
// refused names and the new-learner dialogue.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

const std::string PROMPT = "お名前は？: \n";
const std::string SETTINGS = "dat/taro/taro.txt";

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
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{});
    }
}

TEST(NameLine, ArgumentsStandForTheTypedLine)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(9));
    // The category question follows at once: no name prompt was printed.
    RunResult r = inst.run("x\n", {"taro"});
    EXPECT_EQ(r.out, "種類を入力してください。(見取り算(m)/掛算(k)): \n(m/k)を入力してください。\n" +
                         std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 1);
}

TEST(NameLine, ArgumentsLongerThanALineAreRefused)
{
    Install inst;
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
    const char *names[] = {".", "..", "a/b", "a\\b", "tab\x01name",
                           "1234567890123456789012345678901234567890123456789012345678901234x"};
    for (const char *name : names) {
        Install inst;
        RunResult r = inst.run("", {name});
        EXPECT_EQ(r.out, "\"" + std::string(name) +
                             "\"はお名前として使えません。\n"
                             "お名前は64バイト以内で、\".\"や\"..\"ではなく、\"/\"や\"\\\"、"
                             "制御文字を含まないものにしてください。\n\n" +
                             CLOSING)
            << name;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{}) << name;
        EXPECT_FALSE(inst.exists("a")) << name;
    }
}

TEST(NewLearner, GradeChoiceWritesTheFourLineFile)
{
    Install inst;
    RunResult r = inst.run("taro\ny\nk\n5 extra\n\n");
    EXPECT_EQ(r.out, PROMPT + "\"taro\"さん用のユーザファイルがありませんので作成します。\n" +
                         "作成しますか(y/n): \n" +
                         "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n" +
                         "設定する級の値を入力してください。(3-9): " +
                         "\n\"taro\" さん用のユーザファイルを作成しました。\n" +
                         "\nプログラムを終了します。\n" + PRESS_ENTER);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5));
    EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}));
}

TEST(NewLearner, OutOfRangeGradeIsWrittenAndRefusedNextRun)
{
    Install inst;
    inst.run("", {"taro"});  // ended input: the k/j question refuses
    EXPECT_FALSE(inst.exists(SETTINGS));
    inst.run("y\nk\n12\n\n", {"taro"});
    RunResult r = inst.run("", {"taro"});
    EXPECT_EQ(r.out, "\"dat/taro/taro.txt\"で「級」は12ではなく0-9にしてください。\n" +
                         std::string(PRESS_ENTER));
    EXPECT_EQ(r.status, 1);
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
    EXPECT_EQ(inst.read(SETTINGS), inst.read("templete/default.txt"));
}

TEST(NewLearner, RefusalsCreateNothing)
{
    const std::string ask = "\"taro\"さん用のユーザファイルがありませんので作成します。\n"
                            "作成しますか(y/n): \n";
    const std::string kj =
        "級を設定して練習しますか(k), \n条件を詳細に設定して練習しますか(j) (k/j): \n";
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
    EXPECT_NE(r.out.find("\"dat/taro/taro.txt\"を作成できませんでした。\n\n" + std::string(CLOSING)),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1);
}

}  // namespace
