// Runs of the same installation at the same moment: drills of one learner
// that end together, a drill while the settings are rewritten, and learners
// changing their settings at once. No record line is lost or mixed with
// another, no settings file is torn or takes another learner's content.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"
#include "learners.h"

namespace
{

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string SETTINGS = "dat/taro/taro.txt";

std::string all_answers()
{
    std::string s;
    for (const std::string &a : learners::grade0_answers(NOW)) s += a;
    return s;
}

TEST(Concurrency, DrillsOfOneLearnerEndingTogetherKeepEveryLine)
{
    Install inst;
    inst.write(SETTINGS, learners::GRADE0);
    const std::string answers = all_answers();
    std::set<std::string> expected;
    for (int round = 0; round < 3; round++) {
        std::vector<Install::Running> runs;
        for (int i = 0; i < 8; i++) {
            /* every run has its own drill time, so every line differs */
            const int step = 60000 + 1000 * (8 * round + i);
            runs.push_back(
                inst.start({"taro"}, learners::clocks(NOW, "1000," + std::to_string(step))));
            char tail[32];
            std::snprintf(tail, sizeof tail, " %6.2f %6.2f\n", step / 10 / 1000.0,
                          step / 1000.0); /* the drill reads the clock twice */
            expected.insert(tail);
        }
        for (Install::Running &r : runs) inst.feed(r, answers);
        for (Install::Running &r : runs) {
            RunResult res = inst.finish(r);
            EXPECT_EQ(res.status, 0) << res.out;
            EXPECT_NE(res.out.find("全問正解です。"), std::string::npos) << res.out;
        }
    }
    const std::string text = inst.read(std::string("dat/taro/") + learners::GRADE0_RECORD);
    EXPECT_TRUE(learners::whole_record_lines(text)) << text;
    std::set<std::string> tails;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        tails.insert(text.substr(end - 14, 15));
    EXPECT_EQ(learners::count_lines(text), 24u);
    EXPECT_EQ(tails, expected);
}

// The maximum a grade-0 drill in progress announced (99 or 120), once its
// headline is out.
int drill_maximum(const Install &inst, const Install::Running &drill)
{
    if (!inst.wait_for(drill, "所要時間計測を開始します。")) return 99;
    return inst.output(drill).find("最大値は     120 です。") != std::string::npos ? 120 : 99;
}

TEST(Concurrency, DrillWhileTheMaximumIsRewrittenSeesOneWholeFile)
{
    Install inst;
    std::string renewed;
    for (int round = 0; round < 12; round++) {
        inst.write(SETTINGS, learners::GRADE0);
        Install::Running drill = inst.start({"taro"}, learners::clocks(NOW));
        Install::Running change = inst.start({"taro", "120"}, learners::clocks(NOW));
        inst.feed(change, "y\n\n");
        RunResult c = inst.finish(change);
        /* the drill is answered by the conditions it read */
        const int max = drill_maximum(inst, drill);
        inst.feed(drill, learners::grade0_input(NOW, max));
        RunResult d = inst.finish(drill);
        EXPECT_EQ(c.status, 0) << c.out;
        EXPECT_EQ(d.status, 0) << d.out;
        const std::string now = inst.read(SETTINGS);
        if (renewed.empty()) renewed = now;
        EXPECT_EQ(now, renewed);
        /* the drill read either the old conditions or the new, never a mix */
        const bool old_max = d.out.find("1項目の数の最大値は     99 です。\n"
                                        "2項目以降の数の最大値は 99 です。\n") != std::string::npos;
        const bool new_max =
            d.out.find("1項目の数の最大値は     120 です。\n"
                       "2項目以降の数の最大値は 120 です。\n") != std::string::npos;
        EXPECT_TRUE(old_max != new_max) << d.out;
    }
    for (const char *rec :
         {"dat/taro/taro_99_99_03_10_3.txt", "dat/taro/taro_120_120_03_10_3.txt"}) {
        if (inst.exists(rec)) {
            EXPECT_TRUE(learners::whole_record_lines(inst.read(rec))) << rec;
        }
    }
    EXPECT_EQ(learners::count_lines(inst.read("dat/taro/taro_99_99_03_10_3.txt")) +
                  learners::count_lines(inst.read("dat/taro/taro_120_120_03_10_3.txt")),
              12u);
}

TEST(Concurrency, LearnersChangingTargetsAtOnceKeepTheirOwnFiles)
{
    const char *const names[] = {"taro", "hanako", "jiro", "yuki"};
    Install inst;
    for (int round = 0; round < 10; round++) {
        std::vector<Install::Running> runs;
        for (int i = 0; i < 4; i++) {
            const std::string name = names[i];
            inst.write("dat/" + name + "/" + name + ".txt", graded_settings(5));
            runs.push_back(inst.start({name, "k", std::to_string(i + 2) + ".5"}));
        }
        for (Install::Running &r : runs) inst.feed(r, "y\n\n");
        for (Install::Running &r : runs) EXPECT_EQ(inst.finish(r).status, 1);
        for (int i = 0; i < 4; i++) {
            const std::string name = names[i];
            const std::string k = std::to_string(i + 2) + ".500000";
            EXPECT_EQ(inst.read("dat/" + name + "/" + name + ".txt"),
                      graded_settings(5, "10.0", k.c_str()))
                << name << " in round " << round;
        }
    }
    EXPECT_FALSE(inst.exists("dum2"));
}

} // namespace
