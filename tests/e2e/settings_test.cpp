// Whole runs that read a learner's settings file and the drill conditions:
// every fault ends with its message, a wait and status 1, changing nothing.
#include <gtest/gtest.h>

#include "../fixtures/expected_texts.h"
#include "harness.h"

namespace {

const std::string SETTINGS = "dat/taro/taro.txt";

TEST(SettingsFile, EveryFaultIsReportedAndChangesNothing)
{
    for (const texts::SettingsFault &c : texts::settings_faults()) {
        Install inst;
        inst.write(SETTINGS, c.file);
        RunResult r = inst.run("", {"taro", "m"});
        EXPECT_EQ(r.out, c.message + PRESS_ENTER) << "file: " << c.file;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.read(SETTINGS), c.file);
    }
}

TEST(SettingsFile, BoundsAndShortGradeNineFileAreValid)
{
    // Each of these files is read whole; the run reaches the category question.
    for (const char *file : {"5\n0.1\n60\n10\n", "9\n10\n10\n", "5\n10.0\n10.0\n10.0\nextra\n"}) {
        Install inst;
        inst.write(SETTINGS, file);
        RunResult r = inst.run("q\n", {"taro"});
        EXPECT_EQ(r.out.rfind("種類を入力してください。", 0), 0u) << file << r.out;
        EXPECT_EQ(r.status, 1);
    }
}

// The whole table of these checks is the configuration reader's unit test;
// whole runs show that the messages reach the learner and the run ends.
TEST(Conditions, MissingAndUnreadableLinesNameTheirSetting)
{
    const std::string P = "\"dat/taro/taro.txt\"";
    for (int i : {0, 15}) {
        Install inst;
        inst.write(SETTINGS, grade0_file({}, i + 1));
        RunResult r = inst.run("", {"taro"});
        EXPECT_EQ(r.out, P + "から「" + LABELS[i] + "」の行が読み込めません。\n" + PRESS_ENTER);
        EXPECT_EQ(r.status, 1);

        inst.write(SETTINGS, grade0_file({{i + 1, "  \t"}}));
        r = inst.run("", {"taro"});
        EXPECT_EQ(r.out, P + "から「" + LABELS[i] + "」が読み込めません。\n" + PRESS_ENTER);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Conditions, RangeFaultsShowTheValue)
{
    const std::string P = "\"dat/taro/taro.txt\"";
    struct Case {
        int line;
        const char *value;
        std::string message;
    } cases[] = {
        {1, "4", P + "で「演算する数の最大値1」は4ではなく5以上としてください。\n"},
        {3, "x", P + "で「演算の種類」は'x'ではなく\n'+','-','*','/'の組み合わせにしてください。\n\n"},
        {16, "-0.5", P + "で「目標時間の値」は-0.500000ではなく0.0または正数にしてください。\n"},
    };
    for (const Case &c : cases) {
        Install inst;
        const std::string file = grade0_file({{c.line, c.value}});
        inst.write(SETTINGS, file);
        RunResult r = inst.run("", {"taro"});
        EXPECT_EQ(r.out, c.message + PRESS_ENTER) << LABELS[c.line - 1];
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.read(SETTINGS), file);
    }
}

TEST(Conditions, GraphWaitAboveAMinuteOnlyWarns)
{
    Install inst;
    inst.write(SETTINGS, grade0_file({{15, "61"}, {16, "-1.0x"}}));
    RunResult r = inst.run("\n", {"taro"});
    // The warning waits for Enter; the reading then goes on to the last line.
    EXPECT_EQ(r.out, "\"dat/taro/taro.txt\"で「グラフ表示待ち時間」は61秒ですよ。\n"
                     "続けるにはEnterキーを押してください。"
                     "\"dat/taro/taro.txt\"で「目標時間の値」は-1.000000ではなく0.0または正数に"
                     "してください。\n" +
                         std::string(PRESS_ENTER));
}

TEST(Conditions, GradedFileSelection)
{
    struct Case {
        int kyuu;
        const char *args;
        const char *removed;  // a configuration file taken out of the installation
        std::string out;
    } cases[] = {
        {9, "w", nullptr, "9級には割算の問題はありません。\n\n" + std::string(CLOSING)},
        {5, "kake", "kyuu_conf/5k.txt",
         "\"kyuu_conf/5k.txt\"がありません。\n9-1級の見取り算/掛算/割算を指定してください。\n\n" +
             std::string(CLOSING)},
        // m followed by two more tokens has no purpose: no category, no file.
        {5, "m 1 2", nullptr,
         "\"kyuu_conf/5\"がありません。\n9-1級の見取り算/掛算/割算を指定してください。\n\n" +
             std::string(CLOSING)},
    };
    for (const Case &c : cases) {
        Install inst;
        inst.write(SETTINGS, graded_settings(c.kyuu));
        if (c.removed) std::remove((inst.root + "/" + c.removed).c_str());
        std::vector<std::string> args = {"taro"};
        std::string a = c.args;
        for (size_t p; (p = a.find(' ')) != std::string::npos; a.erase(0, p + 1))
            args.push_back(a.substr(0, p));
        args.push_back(a);
        RunResult r = inst.run("", args);
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
