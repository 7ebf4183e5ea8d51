// Whole mock examinations: a scripted learner sits the sheets of grades 9, 5
// and 3; the score, the review, the time limit, the end of input and the
// history line; the faults of the examination table.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drill_answers.h"
#include "harness.h"
#include "problems/decimal.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "settings/conditions.h"

namespace {

const long NOW = 1797467415;  // 2026-12-17 09:30:15 at UTC+9
const std::string NOW_FIELDS = " 850815015 26/12/17 09:30:15 ";

std::map<std::string, std::string> clocks(const std::string &ticks = "1000,1000")
{
    return {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", ticks}};
}

// The grade configurations of the installation, as far as problems need them.
struct Category {
    int kyuu;
    char letter;
    int max1, max2, bits, mondai, kou, format;
};
const Category CATEGORIES[] = {
    {9, 'k', 99, 9, 4, 20, 2, 0},        {9, 'm', 99, 99, 1, 10, 5, 2},
    {5, 'k', 9999, 99, 4, 20, 2, 0},     {5, 'w', 999, 99, 8, 20, 2, 0},
    {5, 'm', 9999, 9999, 3, 10, 10, 2},  {3, 'k', 99999, 999, 4, 20, 2, 0},
    {3, 'w', 9999, 999, 8, 20, 2, 0},    {3, 'm', 999999, 999999, 3, 10, 10, 2},
};

// One problem of the sheet with its answer as written on paper.
struct Item {
    char letter;
    int number;  // from 1 within its category
    std::string right;
};

// v x 10^e with comma groups and the fraction's trailing zeros left out.
std::string written(long long v, int e)
{
    std::string digits = std::to_string(v < 0 ? -v : v);
    while (e < 0 && digits.size() > 1 && digits.back() == '0') digits.pop_back(), e++;
    if (e > 0) digits.append(static_cast<size_t>(e), '0'), e = 0;
    if (static_cast<int>(digits.size()) <= -e)
        digits.insert(0, static_cast<size_t>(-e - static_cast<int>(digits.size()) + 1), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(-e));
    std::string frac = digits.substr(whole.size());
    std::string out = grouped(std::stoi(whole));
    if (!frac.empty()) out += "." + frac;
    return (v < 0 ? "-" : "") + out;
}

// The paper's answer of problem i: grades 1-6 write 見取算 and problems
// 11-20 of 乗算 and 除算 as yen amounts; grade 3 rounds products and
// quotients to two places (problems 1-10) or whole yen (11-20).
std::string paper_answer(const Category &cat, const Problem &p, int i)
{
    int answer = p.acc[p.kou_num - 1];
    bool yen = cat.kyuu <= 6 && (cat.letter == 'm' || i >= 10);
    std::string text;
    if (cat.kyuu == 3 && cat.letter != 'm') {
        int places = i >= 10 ? 0 : -2;
        DecPair d = cat.letter == 'k'          ? round_ans(answer, p.rule, places, 0)
                    : p.rule.dividend_first ? round_ans(answer, p.rule, places, 1)
                                            : round_ans_q(answer, p.rule, places);
        text = written(d.v, d.e);
    } else {
        text = grouped(answer);
    }
    return (yen ? "¥" : "") + text;
}

// The sheet of grade `kyuu` in the table's order 乗算, 除算, 見取算.
std::vector<Item> sheet(int kyuu)
{
    std::vector<Item> items;
    for (char letter : {'k', 'w', 'm'}) {
        for (const Category &cat : CATEGORIES) {
            if (cat.kyuu != kyuu || cat.letter != letter) continue;
            DrillConditions c;
            c.kyuu = kyuu, c.category = letter, c.max_num1 = cat.max1, c.max_num2 = cat.max2;
            c.enzan_bits = cat.bits, c.mondai_num = cat.mondai, c.kou_num = cat.kou;
            c.hyouji_format = cat.format;
            MtState st;
            init_MT(static_cast<std::uint32_t>(NOW), &st);
            DrillMarks marks;
            make_slots(&st, c, &marks);
            for (int i = 0; i < c.mondai_num; i++) {
                Problem p;
                make_mondai(&st, c, marks, i, &p);
                items.push_back({letter, i + 1, paper_answer(cat, p, i)});
            }
        }
    }
    return items;
}

const char *name_of(char letter)
{
    return letter == 'm' ? "見取算" : letter == 'k' ? "乗算" : "除算";
}

// The problems the review lists: category and number of each entry, with
// the right answer at the end of its line and what the learner wrote below.
struct Reviewed {
    std::string right, typed;
};
std::map<std::pair<std::string, int>, Reviewed> review_of(const std::string &out)
{
    std::map<std::pair<std::string, int>, Reviewed> seen;
    std::regex entry("(見取算|乗算|除算) 第([0-9]+)問: [^\n]*= ([^ \n]+)\n    あなたの答: ([^\n]*)\n");
    for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it)
        seen[{(*it)[1].str(), std::stoi((*it)[2].str())}] = {(*it)[3].str(), (*it)[4].str()};
    return seen;
}

std::string all_right_input(const std::vector<Item> &items)
{
    std::string input = "\n";  // the rules: Enter starts the sitting
    for (const Item &it : items) input += it.right + "\n";
    return input + "\n";  // the closing Enter
}

TEST(Exam, AllRightGivesFullPointsAndPasses)
{
    const struct {
        int kyuu;
        const char *score;
        const char *rules;
    } cases[] = {
        {9, "得点: 200点 / 200点 (合格点 140点) 合格\n",
         "9級の試験です。\n  乗算    20問 x  5点 = 100点\n  見取算  10問 x 10点 = 100点\n"
         "満点 200点、合格点 140点、制限時間 20分\n\n"},
        {5, "得点: 300点 / 300点 (合格点 210点) 合格\n",
         "5級の試験です。\n  乗算    20問 x  5点 = 100点\n  除算    20問 x  5点 = 100点\n"
         "  見取算  10問 x 10点 = 100点\n満点 300点、合格点 210点、制限時間 30分\n\n"},
        {3, "得点: 300点 / 300点 (合格点 240点) 合格\n",
         "3級の試験です。\n  乗算    20問 x  5点 = 100点\n  除算    20問 x  5点 = 100点\n"
         "  見取算  10問 x 10点 = 100点\n満点 300点、合格点 240点、制限時間 30分\n\n"},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.kyuu);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(cs.kyuu));
        std::vector<Item> items = sheet(cs.kyuu);
        RunResult r = inst.run(all_right_input(items), {"taro", "s"}, clocks());
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.rfind(cs.rules, 0), 0u) << r.out;
        EXPECT_NE(r.out.find(cs.score), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("全問正解です。\n\n" + std::string(CLOSING)), std::string::npos)
            << r.out;
        EXPECT_TRUE(review_of(r.out).empty());
        // no word between the problems: every problem follows the time left
        EXPECT_EQ(r.out.find("もう一度"), std::string::npos);
        EXPECT_EQ(r.out.find('\a'), std::string::npos);
        const std::string hist = inst.read("dat/taro/taro_" + std::to_string(cs.kyuu) + "_exam.txt");
        std::regex line(NOW_FIELDS + "[0-9]+ (k20/20 w20/20 m10/10 300 300 2[14]0|k20/20 m10/10 200 200 140) 1\n");
        EXPECT_TRUE(std::regex_match(hist, line)) << hist;
    }
}

// A planned learner: per problem (category letter, number) the line typed.
struct Plan {
    char letter;
    int number;
    std::string typed;        // "" skips
    std::string second = "";  // the line typed when a skipped problem comes back
    bool answered_later = false;
};

TEST(Exam, PlannedMistakesGiveTheirPointsAndTheReviewListsThem)
{
    const struct {
        int kyuu;
        std::vector<Plan> plan;
        int lost;  // points of the wrong and unanswered problems
        const char *verdict;
    } cases[] = {
        {5,
         {{'k', 2, "1"},                       // wrong number
          {'k', 12, "<plain>"},                // a yen amount written without the yen mark
          {'w', 5, "<badcomma>"},              // the digits right, a comma out of place
          {'w', 15, "¥1"},                     // wrong number
          {'m', 3, "", "<right>", true},       // skipped, answered right when it comes back
          {'m', 7, "", ""}},                   // skipped for good
         5 + 5 + 5 + 5 + 10, "合格"},
        {3,
         {{'k', 1, "1"},
          {'k', 3, "<plain>5"},                // a digit too many
          {'k', 11, "<plain>"},                // no yen mark
          {'w', 2, "1.1"},
          {'w', 12, "<plain>"},
          {'w', 20, "", "<right>", true},
          {'m', 1, "<nocomma>"},               // the comma groups left out
          {'m', 2, "1"},
          {'m', 4, "", ""},
          {'m', 10, "", ""}},
         5 + 5 + 5 + 5 + 5 + 10 + 10 + 10 + 10, "不合格"},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.kyuu);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(cs.kyuu));
        std::vector<Item> items = sheet(cs.kyuu);
        auto typed_for = [&](const Item &it, const std::string &spec) {
            std::string plain = it.right.rfind("¥", 0) == 0 ? it.right.substr(2) : it.right;
            if (spec == "<right>") return it.right;
            if (spec == "<plain>") return plain;
            if (spec == "<plain>5") return plain + "5";
            std::string digits;
            for (char ch : plain)
                if (ch != ',') digits += ch;
            if (spec == "<nocomma>") return it.right.substr(0, it.right.size() - plain.size()) + digits;
            if (spec == "<badcomma>") return digits.insert(digits.size() - 2, ",");
            return spec;
        };
        std::string input = "\n", second_round;
        std::set<std::pair<std::string, int>> wrong;
        std::map<std::pair<std::string, int>, std::string> typed_seen;
        std::string forever;
        for (const Item &it : items) {
            const Plan *pl = nullptr;
            for (const Plan &p : cs.plan)
                if (p.letter == it.letter && p.number == it.number) pl = &p;
            if (!pl) {
                input += it.right + "\n";
                continue;
            }
            input += typed_for(it, pl->typed) + "\n";
            std::pair<std::string, int> key{name_of(it.letter), it.number};
            if (pl->typed.empty()) {
                second_round += typed_for(it, pl->second) + "\n";
                if (!pl->answered_later) {
                    wrong.insert(key);
                    typed_seen[key] = "(なし)";
                }
            } else {
                wrong.insert(key);
                typed_seen[key] = typed_for(it, pl->typed);
            }
        }
        ASSERT_NE(typed_seen.begin()->second, "");
        // the ones skipped for good keep coming back until the time is up
        std::string rest;
        for (int k = 0; k < 400; k++) rest += "\n";
        RunResult r = inst.run(input + second_round + rest, {"taro", "s"}, clocks("1000,10000"));
        EXPECT_EQ(r.status, 0) << r.out;
        const int total = 300;
        char score[128];
        std::snprintf(score, sizeof score, "得点: %d点 / %d点 (合格点 %d点) %s\n", total - cs.lost,
                      total, cs.kyuu == 3 ? 240 : 210, cs.verdict);
        EXPECT_NE(r.out.find(score), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n時間切れです。\n"), std::string::npos);
        EXPECT_NE(r.out.find("所要時間: 30分00秒\n"), std::string::npos);
        auto reviewed = review_of(r.out);
        std::set<std::pair<std::string, int>> listed;
        for (const auto &kv : reviewed) listed.insert(kv.first);
        EXPECT_EQ(listed, wrong) << r.out;
        for (const auto &kv : reviewed) {
            for (const Item &it : items) {
                if (name_of(it.letter) == kv.first.first && it.number == kv.first.second) {
                    EXPECT_EQ(kv.second.right, it.right) << kv.first.first << kv.first.second;
                }
            }
            EXPECT_EQ(kv.second.typed, typed_seen[kv.first]) << kv.first.first << kv.first.second;
        }
        const std::string hist = inst.read("dat/taro/taro_" + std::to_string(cs.kyuu) + "_exam.txt");
        char tail[64];
        std::snprintf(tail, sizeof tail, " %d 300 %d %d\n", total - cs.lost,
                      cs.kyuu == 3 ? 240 : 210, cs.verdict[0] == "合"[0] ? 1 : 0);
        EXPECT_EQ(hist.rfind(NOW_FIELDS + "1800 ", 0), 0u) << hist;
        EXPECT_EQ(hist.substr(hist.size() - std::string(tail).size()), tail) << hist;
    }
}

TEST(Exam, TimeLimitEndsASittingThatWaitsForInput)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    std::vector<Item> items = sheet(9);
    // five minutes pass at every reading of the clock
    Install::Running run = inst.start({"taro", "s"}, clocks("0,300000"));
    inst.feed(run, "\n" + items[0].right + "\n");
    RunResult r;
    for (int k = 0; k < 100; k++) {
        if (inst.output(run).find(CLOSING) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    r = inst.finish(run);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("残り29問: "), std::string::npos) << r.out;  // waiting for the second
    EXPECT_NE(r.out.find("\n\n時間切れです。\n\n9級の試験の結果\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("得点: 5点 / 200点 (合格点 140点) 不合格\n所要時間: 20分00秒\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(review_of(r.out).size(), 29u);
    const std::string hist = inst.read("dat/taro/taro_9_exam.txt");
    EXPECT_EQ(hist, NOW_FIELDS + "1200 k1/20 m0/10 5 200 140 0\n");
}

TEST(Exam, EndOfInputRecordsNothing)
{
    const char *const STOPPED = "入力が終わったので試験を中止しました。記録はしません。\n\n";
    std::vector<Item> items = sheet(5);
    const std::string inputs[] = {"", "\n", "\n" + items[0].right + "\n\n" + items[2].right + "\n"};
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        RunResult r = inst.run(input, {"taro", "s"}, clocks());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(STOPPED + std::string(CLOSING)), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("得点: "), std::string::npos);
        EXPECT_FALSE(inst.exists("dat/taro/taro_5_exam.txt"));
    }
}

TEST(Exam, GradeZeroHasNoExamination)
{
    Install inst;
    inst.write("dat/taro/taro.txt",
               "0\t# kyuu\n99\t# max1\n99\t# max2\n+-\t# ops\n10\t# mondai\n3\t# kou\n1\t# format\n"
               "0\t# use_gp\ngnuplot\n1\n1\n1\n10.0\n1\n10\n-1\n0.0\n");
    RunResult r = inst.run("\n", {"taro", "s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0級には試験がありません。\n\n" + std::string(CLOSING));
}

TEST(Exam, TableFaultsNameTheFileAndLine)
{
    const std::string table = "1\tk20x5 w20x5 m10x10\t30\t240\t# 1級\n"
                              "2\tk20x5 w20x5 m10x10\t30\t240\n3\tk20x5 w20x5 m10x10\t30\t240\n"
                              "4\tk20x5 w20x5 m10x10\t30\t210\n5\tk20x5 w20x5 m10x10\t30\t210\n"
                              "6\tk20x5 w20x5 m10x10\t30\t210\n7\tk10x5 w10x5 m10x10\t20\t140\n"
                              "8\tk10x5 w10x5 m10x10\t20\t140\n9\tk20x5 m10x10\t20\t140\n";
    auto with_line = [&](int n, const std::string &text) {
        std::string t = table;
        size_t a = 0;
        for (int k = 1; k < n; k++) a = t.find('\n', a) + 1;
        size_t b = t.find('\n', a);
        return t.substr(0, a) + text + t.substr(b);
    };
    const std::string P = "\"kyuu_conf/exam.txt\"";
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {table.substr(0, table.find("5\t")),
         P + "から5行目(5級の試験)が読み込めません。\n"},
        {with_line(2, "3\tk20x5 w20x5 m10x10\t30\t240"),
         P + "の2行目(2級の試験): 「級」は3ではなく2にしてください。\n"},
        {with_line(4, "4\tk20x5\t30"),
         P + "の4行目(4級の試験): 値は「級 種類と問題数x配点(1-3個) 時間 合格点」の順に書いてください。\n"},
        {with_line(5, "5\tk20*5 w20x5 m10x10\t30\t210"),
         P + "の5行目(5級の試験): 「k20*5」は種類(m,k,w)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。\n"},
        {with_line(9, "9\tk20x5 w10x10\t20\t140"),
         P + "の9行目(9級の試験): 「w10x10」は種類(m,k)、問題数、'x'、配点を続けたもの(例: k20x5)にしてください。\n"},
        {with_line(6, "6\tk20x5 k20x5 m10x10\t30\t210"),
         P + "の6行目(6級の試験): 種類'k'は1回だけにしてください。\n"},
        {with_line(7, "7\tk0x5 w10x5 m10x10\t20\t140"),
         P + "の7行目(7級の試験): 「k0x5」の問題数は1以上100以下にしてください。\n"},
        {with_line(8, "8\tk10x101 w10x5 m10x10\t20\t140"),
         P + "の8行目(8級の試験): 「k10x101」の配点は1以上100以下にしてください。\n"},
        {with_line(1, "1\tk20x5 w20x5 m10x10\t181\t240"),
         P + "の1行目(1級の試験): 「時間」は181ではなく1から180までの分にしてください。\n"},
        {with_line(3, "3\tk20x5 w20x5 m10x10\t30\t301"),
         P + "の3行目(3級の試験): 「合格点」は301ではなく1以上300以下(満点)にしてください。\n"},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.message);
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        inst.write("kyuu_conf/exam.txt", cs.content);
        RunResult r = inst.run("\n", {"taro", "s"}, clocks());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, cs.message + PRESS_ENTER);
    }
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    std::remove((inst.root + "/kyuu_conf/exam.txt").c_str());
    RunResult r = inst.run("\n", {"taro", "s"}, clocks());
    EXPECT_EQ(r.out, P + "がありません。\n" + PRESS_ENTER);
}

}  // namespace
