// Whole 暗算 runs: the 暗算 grade asked for once, a drill of each kind with
// its own record, its statistics, and a sitting of the 暗算 examination on a
// terminal until its twelve minutes are up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/drill_answers.h"
#include "harness.h"
#include "records/record.h"
#include "reports/class_summary.h"

namespace
{

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string NOW_FIELDS = " 850815015 26/12/17 09:30:15 ";

std::map<std::string, std::string> clocks(const char *ticks = "1000,83456")
{
    return {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", ticks}};
}

// A 暗算 kind of the installation as the problem code takes it.
struct Kind {
    const char *word; /* the name-line command */
    const char *conf; /* its file below kyuu_conf/anzan */
    const char *headline;
    int max1, max2, bits, mondai, kou;
    const char *record; /* file and line after the time fields */
};

const Kind GRADE3[] = {
    {"am", "3m.txt", "3級のみとり暗算\n1項目の数の最大値は     999 です。\n", 999, 999, 3, 20, 5,
     "999 999 3 20 5 0"},
    {"ak", "3k.txt", "3級のかけ暗算\n1項目の数の最大値は     99 です。\n", 99, 99, 4, 30, 2,
     "99 99 4 30 2 0"},
    {"aw", "3w.txt", "3級のわり暗算\n商の数の最大値は     99 です。\n", 99, 99, 8, 30, 2,
     "99 99 8 30 2 0"},
};

// The answers of a 暗算 drill in the sheet's form: whole numbers in comma groups.
std::string typed_answers(const Kind &k, int kyuu_shown_as = KYUU_ANZAN_PROBLEMS)
{
    DrillConditions c;
    c.kyuu = kyuu_shown_as;
    c.max_num1 = k.max1, c.max_num2 = k.max2, c.enzan_bits = k.bits;
    c.mondai_num = k.mondai, c.kou_num = k.kou;
    std::string input;
    for (long long a : exact_answers(c, NOW)) input += grouped(a) + "\n";
    return input;
}

// The learner's 暗算 file with the graphs switched off.
void without_graphs(const Install &inst, const char *conf)
{
    const std::string rel = std::string("kyuu_conf/anzan/") + conf;
    std::string text = inst.read(rel);
    text.replace(text.find("1\t\t\t\t# gpを使うか"), 1, "0");
    inst.write(rel, text);
}

// A grade-5 learner of the written drills practises every 暗算 kind of 暗算
// 3級: the grade is asked at the first 暗算 command only, every kind keeps its
// own record beside the written ones, and no written file is touched.
TEST(Anzan, AGradeThreeLearnerPractisesEveryKind)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    for (const Kind &k : GRADE3) without_graphs(inst, k.conf);
    bool first = true;
    for (const Kind &k : GRADE3) {
        const std::string input = (first ? "3\n" : "") + typed_answers(k);
        RunResult r = inst.run(input, {"taro", k.word}, clocks());
        const std::string asked = first ? "暗算の級がまだ決まっていません。\n"
                                          "暗算の級を入力してください。(1-10): \n"
                                          "暗算の級を3級にしました。\n\n"
                                        : "";
        EXPECT_EQ(r.out.rfind(asked + k.headline, 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("全問正解です。"), std::string::npos) << r.out;
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string record = std::string("dat/taro/taro_3a") + (k.word + 1) + ".txt";
        EXPECT_EQ(inst.read(record).rfind(NOW_FIELDS + k.record, 0), 0u) << inst.read(record);
        first = false;
    }
    EXPECT_EQ(inst.read("dat/taro/taro_anzan.txt"), "3\t\t\t\t# 暗算の級  (10-1級)\n");
    EXPECT_EQ(inst.read("dat/taro/taro.txt"), graded_settings(5));
    EXPECT_FALSE(inst.exists("dat/taro/taro_3m.txt"));
}

// A みとり暗算 problem shows as its column, a かけ暗算 one on one line; an
// answer without its comma is a form error as in the written drills.
TEST(Anzan, LayoutsAndTheWrittenForm)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_anzan.txt", "1\t\t\t\t# 暗算の級  (10-1級)\n");
    without_graphs(inst, "1k.txt");
    const Kind kake1 = {"ak", "1k.txt", "", 999, 99, 4, 30, 2, ""};
    DrillConditions c;
    c.kyuu = KYUU_ANZAN_PROBLEMS, c.max_num1 = 999, c.max_num2 = 99, c.enzan_bits = 4;
    c.mondai_num = 30, c.kou_num = 2;
    const std::vector<long long> ans = exact_answers(c, NOW);
    std::string input = typed_answers(kake1);
    ASSERT_GE(ans[0], 1000);
    input = std::to_string(ans[0]) + "\n" + input; /* 12345 for 12,345 */
    RunResult r = inst.run(input, {"taro", "ak"}, clocks());
    EXPECT_NE(r.out.find("残り 30問: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" * "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("もう一度"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1回まちがえました。"), std::string::npos) << r.out;

    inst.write("dat/taro/taro_anzan.txt", "8\t\t\t\t# 暗算の級  (10-1級)\n");
    without_graphs(inst, "8m.txt");
    DrillConditions m;
    m.kyuu = KYUU_ANZAN_PROBLEMS, m.max_num1 = 9, m.max_num2 = 9, m.enzan_bits = 1;
    m.mondai_num = 50, m.kou_num = 5;
    m.kou_parts = {{3, 15}, {4, 15}, {5, 20}};
    std::string answers;
    MtState st;
    init_MT(static_cast<std::uint32_t>(NOW), &st);
    DrillMarks marks;
    make_slots(&st, m, &marks);
    std::string first_problem;
    for (int i = 0; i < 50; i++) {
        Problem p;
        make_mondai(&st, m, marks, i, &p);
        answers += std::to_string(p.acc[p.kou_num - 1]) + "\n";
        if (i == 0)
            for (int k = 0; k < p.kou_num; k++)
                first_problem += "    " + std::to_string(p.kou[k]) + "\n";
    }
    r = inst.run(answers, {"taro", "a"}, clocks()); /* 8級: みとり暗算 alone, not asked */
    EXPECT_EQ(r.out.rfind("8級のみとり暗算\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("残り 50問: \n\n" + first_problem), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("全問正解です。"), std::string::npos) << r.out;
    EXPECT_EQ(inst.read("dat/taro/taro_8am.txt").rfind(NOW_FIELDS + "9 9 1 50 5 0", 0), 0u);
}

// The commands of 暗算 at grade 0, words beginning with a that are no
// command, kinds that a grade does not have, and the grade change.
TEST(Anzan, CommandsAndTheirRefusals)
{
    Install inst;
    inst.write("dat/hana/hana.txt", grade0_settings());
    for (const char *word : {"am", "as", "a"}) {
        RunResult r = inst.run("", {"hana", word});
        EXPECT_EQ(r.out, "0級(条件詳細設定時)には暗算の級がないので、暗算の練習と試験はできません。"
                         "\n\n" +
                             std::string(CLOSING))
            << r.out;
        EXPECT_EQ(r.status, 1);
    }
    inst.write("dat/taro/taro.txt", graded_settings(5));
    RunResult r = inst.run("", {"taro", "abc"});
    EXPECT_EQ(r.out.rfind("\"abc\"はコマンドではありません。\n", 0), 0u) << r.out;
    EXPECT_FALSE(inst.exists("dat/taro/taro_anzan.txt"));

    r = inst.run("", {"taro", "c", "a", "9"});
    EXPECT_EQ(r.out, "暗算の級を9級にしました。\n\n" + std::string(CLOSING)) << r.out;
    EXPECT_EQ(r.status, 0);
    // a target as the written drills take one: the 暗算 ones are the data files'
    r = inst.run("", {"taro", "am", "3.5"});
    EXPECT_EQ(r.out, "暗算の目標時間は\"kyuu_conf/anzan/9m.txt\"の「目標時間の値」で決まっていて、"
                     "コマンドでは変更できません。\n\n" +
                         std::string(CLOSING))
        << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read("dat/taro/taro.txt"), graded_settings(5));
    r = inst.run("", {"taro", "ak"});
    EXPECT_EQ(r.out, "暗算9級にはかけ暗算の問題はありません。\n\n" + std::string(CLOSING)) << r.out;
    r = inst.run("", {"taro", "c", "a", "11"});
    EXPECT_EQ(r.out, "現在の暗算の級は9級です。\n\n暗算の級は11ではなく1-10にしてください。\n\n" +
                         std::string(CLOSING))
        << r.out;
    r = inst.run("2\n", {"taro", "c", "a"});
    EXPECT_EQ(r.out, "現在の暗算の級は9級です。\n\n暗算の級を入力してください。(1-10): \n"
                     "暗算の級を\"9級\"から\"2級\"に変更しました。\n\n" +
                         std::string(CLOSING))
        << r.out;
    EXPECT_EQ(inst.read("dat/taro/taro_anzan.txt"), "2\t\t\t\t# 暗算の級  (10-1級)\n");
    EXPECT_EQ(inst.read("dat/taro/taro.txt"), graded_settings(5));
}

// taro d am: the statistics of みとり暗算 with its graphs and the console rows
// of the 暗算 categories, for a learner with no written practice.
TEST(Anzan, DisplayShowsTheMentalCategoriesStatistics)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(3));
    inst.write("dat/taro/taro_anzan.txt", "3\t\t\t\t# 暗算の級  (10-1級)\n");
    RunResult r = inst.run(typed_answers(GRADE3[0]), {"taro", "am"}, clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    r = inst.run("\n\n\n\n", {"taro", "d", "am"}, clocks());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("3級のみとり暗算\n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("所要時間計測を開始します。"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"taro\"さんの暗算の練習記録\n練習期間 26/12/17～26/12/17： 0.0日間\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("練習回数               1回         -         -    1回"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(inst.exists("dat/taro/recdat/taro_3_am_renrec.txt"));
    EXPECT_TRUE(inst.exists("dat/taro/gxdat/taro_3am_rec.txt"));
    EXPECT_FALSE(inst.exists("dat/taro/recdat/taro_3_m_renrec.txt"));
}

// Once every kind of the 暗算 sheet has been practised, each practice adds
// the sum of their latest times to the 暗算 sheet's own history, from which
// its pass probability comes; the written grade's history is not touched.
TEST(Anzan, TheSheetsSumsAreKeptApartFromTheWrittenOnes)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_anzan.txt", "3\t\t\t\t# 暗算の級  (10-1級)\n");
    for (const Kind &k : GRADE3) {
        RunResult r = inst.run(typed_answers(k) + "\n\n\n\n", {"taro", k.word}, clocks());
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("あと29回練習すると暗算の合格確率が表示されます。") !=
                      std::string::npos,
                  &k == &GRADE3[2])
            << r.out;
    }
    EXPECT_EQ(inst.read("dat/taro/taro_3a_nowd_all_his.txt"), "250.2\t26/12/17,09:30\n");
    EXPECT_FALSE(inst.exists("dat/taro/taro_5_nowd_all_his.txt"));
}

// Each 暗算 practice puts its kind's figures into the class summary of the
// learner's written grade, practised or not: the first practice of a kind
// counts its week from the record, a later one adds itself to that week.
TEST(Anzan, PracticesReachTheClassSummaryOfTheWrittenGrade)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_anzan.txt", "3\t\t\t\t# 暗算の級  (10-1級)\n");
    for (const Kind *k : {&GRADE3[0], &GRADE3[1], &GRADE3[2], &GRADE3[0]}) {
        RunResult r = inst.run(typed_answers(*k) + "\n\n\n\n", {"taro", k->word}, clocks());
        ASSERT_EQ(r.status, 0) << r.out;
    }
    ClassSummary s;
    ASSERT_TRUE(read_class_summary_file(inst.root + "/dat/taro/recdat/taro_5_class.txt", &s));
    EXPECT_EQ(s.kyuu, 5);
    EXPECT_EQ(s.anzan_kyuu, 3);
    EXPECT_EQ(s.anzan_last, NOW - T_BASE);
    const long long totals[3] = {2, 1, 1};
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(s.anzan[i].present) << i;
        EXPECT_EQ(s.anzan[i].total, totals[i]) << i;
        EXPECT_EQ(class_week_count(s.anzan[i], NOW - T_BASE), totals[i]) << i;
        EXPECT_FALSE(s.cat[i].present) << i; // the written grade has no practice
    }
}

// A sitting of 暗算8級 on a terminal: one answer right, then the clock runs
// (forty seconds a reading) until the twelve minutes are up; the result is
// scored out of 500 with 8級's pass mark and kept in the 暗算 history.
TEST(Anzan, SittingOnATerminalUntilTheTimeIsUp)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_anzan.txt", "8\t\t\t\t# 暗算の級  (10-1級)\n");
    DrillConditions m;
    m.kyuu = KYUU_ANZAN_PROBLEMS, m.max_num1 = 9, m.max_num2 = 9, m.enzan_bits = 1;
    m.mondai_num = 50, m.kou_num = 5, m.hyouji_format = 2;
    m.kou_parts = {{3, 15}, {4, 15}, {5, 20}};
    MtState st;
    init_MT(static_cast<std::uint32_t>(NOW), &st);
    DrillMarks marks;
    make_slots(&st, m, &marks);
    Problem p;
    make_mondai(&st, m, marks, 0, &p);
    const std::string first = std::to_string(p.acc[p.kou_num - 1]);
    int step = 0;
    RunResult r = inst.run_on_terminal(
        {"taro", "as"}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", "0,40000"}},
        [&](const std::string &shown) -> std::string {
            if (step == 0 &&
                shown.find("始めるにはEnterキーを押してください。") != std::string::npos)
                return step++, "\n";
            if (step == 1 && shown.find("残り50問: ") != std::string::npos)
                return step++, first + "\n";
            if (step == 2 &&
                shown.find("終了するにはEnterキーを押してください。") != std::string::npos)
                return step++, "\n";
            return "";
        });
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("暗算8級の試験です。\n  みとり暗算  50問 x 10点 = 500点\n"
                         "満点 500点、合格点 350点、制限時間 12分\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("時間切れです。"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("暗算8級の試験の結果\n  みとり暗算  50問中   1問正解  10点\n"
                         "得点: 10点 / 500点 (合格点 350点) 不合格\n所要時間: 12分00秒\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("答えなかった問題 (49問): みとり暗算 第2-50問\n\n得点: 10点 / 500点"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read("dat/taro/taro_8a_exam.txt"), NOW_FIELDS + "720 m1/50 10 500 350 0\n");
    EXPECT_FALSE(inst.exists("dat/taro/taro_5_exam.txt"));
}

} // namespace
