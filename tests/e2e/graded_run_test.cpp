// A graded learner's whole day: 見取り算, 掛算 and 割算 of grade 5 practised one
// after another on records long enough for the fits and the pass probability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drill_answers.h"
#include "harness.h"
#include "records/record.h"

namespace {

const long NOW = 1797467415;  // 2026-12-17 09:30:15 at UTC+9

struct Category {
    char letter;
    int max1, max2, bits, mondai, kou;
};
const Category CATEGORIES[] = {
    {'m', 9999, 9999, 3, 10, 10},
    {'k', 9999, 99, 4, 20, 2},
    {'w', 999, 99, 8, 20, 2},
};

DrillConditions conditions(const Category &cat)
{
    DrillConditions c;
    c.kyuu = 5, c.category = cat.letter;
    c.max_num1 = cat.max1, c.max_num2 = cat.max2, c.enzan_bits = cat.bits;
    c.mondai_num = cat.mondai, c.kou_num = cat.kou;
    return c;
}

// The typed answers of the drill seeded at `now`, in their written form.
std::string typed_answers(const Category &cat, long now)
{
    std::vector<int> ans = drill_answers(conditions(cat), static_cast<std::uint32_t>(now));
    std::string input;
    for (size_t i = 0; i < ans.size(); i++) {
        const bool yen = cat.letter == 'm' || i >= 10;
        input += (yen ? "¥" : "") + grouped(ans[i]) + "\n";
    }
    return input;
}

// 35 earlier practices over 40 days, getting faster.
std::string history_record(const Category &cat)
{
    std::string text;
    for (int j = 0; j < 35; j++) {
        PracticeRecord r;
        r.end_time = NOW - 86400L * 41 + 86400L * 40 * j / 34;
        r.max_num1 = cat.max1, r.max_num2 = cat.max2, r.enzan_bits = cat.bits;
        r.mondai_num = cat.mondai, r.kou_num = cat.kou;
        r.machigai_num = j % 4 == 0;
        r.ichimon_sec = (cat.letter == 'm' ? 40.0 : 20.0) - j * 0.2;
        r.zenmon_sec = r.ichimon_sec * r.mondai_num;
        text += format_record_line(r);
    }
    return text;
}

size_t count_lines(const std::string &s)
{
    size_t n = 0;
    for (char ch : s) n += ch == '\n';
    return n;
}

TEST(GradedRun, ThreeCategoriesReachThePageWithThePassProbability)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    std::string his;
    for (int j = 0; j < 29; j++) his += "1500.0\t26/11/" + std::to_string(10 + j % 20) + ",20:00\n";
    inst.write("dat/taro/taro_5_nowd_all_his.txt", his);
    for (const Category &cat : CATEGORIES)
        inst.write(std::string("dat/taro/taro_5") + cat.letter + ".txt", history_record(cat));

    long now = NOW;
    for (const Category &cat : CATEGORIES) {
        now += 600;
        std::map<std::string, std::string> env = inst.display_env();
        env["MIPA_FAKE_NOW"] = std::to_string(now);
        env["MIPA_FAKE_TICKS"] = "1000,300000";
        RunResult r = inst.run(typed_answers(cat, now), {"taro", std::string(1, cat.letter)}, env);
        EXPECT_EQ(r.status, 0) << cat.letter << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("全問正解です。\n\n"), std::string::npos) << cat.letter << r.out;
        EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << cat.letter;
        EXPECT_EQ(count_lines(inst.read(std::string("dat/taro/taro_5") + cat.letter + ".txt")), 36u);
        EXPECT_EQ(count_lines(inst.read(std::string("dat/taro/recdat/taro_5") + cat.letter +
                                        "_fit_his.txt")),
                  1u)
            << cat.letter;
        EXPECT_FALSE(inst.exists("dat/taro/fit.log"));
    }
    // The status of a category is written by its own run, so only the third
    // run finds the grade complete and adds one examination to the history,
    // which then holds the 30 that the pass probability needs.
    EXPECT_EQ(count_lines(inst.read("dat/taro/taro_5_nowd_all_his.txt")), 30u);
    const std::string page = inst.read("dat/taro/taro_5_2612.htm");
    EXPECT_NE(page.find("<title>\"taro\"さんの練習記録</title>"), std::string::npos);
    EXPECT_NE(page.find("<center>5級(試験時間30分)の合格確率： <b>"), std::string::npos) << page;
    EXPECT_NE(page.find("\t<td align=left>短縮速度</td>\n"), std::string::npos);
    EXPECT_NE(page.find("</html>\n"), std::string::npos);
    const std::string url = "file://" + inst.root + "/dat/taro/taro_5_2612.htm\n";
    EXPECT_EQ(inst.opened(), url + url + url);
    EXPECT_TRUE(inst.exists("dat/taro/taro_5_sum.dem"));
    EXPECT_EQ(inst.read("dat/taro/recdat/taro_5.mip").rfind("name:taro\nkyuu:5\n", 0), 0u);

    // The examination sum is appended durably: a disk that refuses it is
    // reported like every other file, and the history keeps its 30 lines.
    const Category &m = CATEGORIES[0];
    now += 600;
    RunResult full = inst.run(typed_answers(m, now), {"taro", "m"},
                              {{"MIPA_FAKE_NOW", std::to_string(now)},
                               {"MIPA_FAKE_TICKS", "1000,300000"},
                               {"MIPA_FAIL_WRITE", "_nowd_all_his.txt"}});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.out.find(
                  "\"taro_5_nowd_all_his.txt\"が開けませんでした。\nディスクに空きがありません。\n\n"
                  "プログラムを終了します。\n"),
              std::string::npos)
        << full.out;
    EXPECT_EQ(count_lines(inst.read("dat/taro/taro_5_nowd_all_his.txt")), 30u);
}

} // namespace
