// Whole runs of the kept mistakes: planned wrong answers in a drill and in a
// sitting, their kinds under the drill's result, on the summary page and on
// the console, and the drill of one's own mistakes (taro x) bringing the
// missed problems back until each has been answered right twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../fixtures/drill_answers.h"
#include "../fixtures/exam_cases.h"
#include "../fixtures/expected_texts.h"
#include "../fixtures/paper_mark_cases.h"
#include "harness.h"

namespace {

using exam_cases::NOW;

const std::string YEN = "¥";
const std::string MISTAKES = "dat/taro/taro_5_mistakes.txt";
const long DAY = 86400;

std::map<std::string, std::string> clock_at(long now, const std::string &ticks = "1000,83456")
{
    return {{"MIPA_FAKE_NOW", std::to_string(now)}, {"MIPA_FAKE_TICKS", ticks}};
}

// The conditions of a grade's category as the drill and the sheet draw its
// problems (the sheet's problem count is the drill's at grade 5).
DrillConditions conditions_of(int kyuu, char letter)
{
    DrillConditions c;
    for (const exam_cases::Category &cat : exam_cases::CATEGORIES) {
        if (cat.kyuu != kyuu || cat.letter != letter) continue;
        c.kyuu = kyuu, c.category = letter, c.max_num1 = cat.max1, c.max_num2 = cat.max2;
        c.enzan_bits = cat.bits, c.mondai_num = cat.mondai, c.kou_num = cat.kou;
        c.hyouji_format = cat.format;
    }
    return c;
}

// The problems of the drill with conditions `c` drawn from `seed`.
std::vector<Problem> drawn(const DrillConditions &c, long seed)
{
    MtState st;
    init_MT(static_cast<std::uint32_t>(seed), &st);
    DrillMarks marks;
    make_slots(&st, c, &marks);
    std::vector<Problem> v;
    for (int i = 0; i < c.mondai_num; i++) {
        Problem p;
        make_mondai(&st, c, marks, i, &p);
        v.push_back(p);
    }
    return v;
}

long long answer_of(const Problem &p)
{
    return p.acc[p.kou_num - 1];
}

// A 見取算 answer of grades 1-6 as written: a yen amount.
std::string yen(long long v)
{
    return YEN + grouped(v);
}

// Term k with the sign it is added with.
long long signed_term(const Problem &p, int k)
{
    return k == 0 || p.enzan[k - 1] == OPI_ADD ? p.kou[k] : -p.kou[k];
}

// The column of a grade-5 見取算 problem in one line as the page shows it,
// a yen amount: "¥ 1,234 + 5,678 - 910".
std::string one_line(const Problem &p)
{
    std::string s = YEN + " " + grouped(p.kou[0]);
    for (int k = 1; k < p.kou_num; k++)
        s += std::string(p.enzan[k - 1] == OPI_ADD ? " + " : " - ") + grouped(p.kou[k]);
    return s;
}

// Ten times the answer is the shift kind only: no term's value (once or
// twice) explains the difference of nine times the answer.
void expect_only_a_shift(const Problem &p)
{
    const long long diff = 9 * answer_of(p);
    for (int k = 0; k < p.kou_num; k++) {
        ASSERT_NE(p.kou[k], diff);
        ASSERT_NE(2 * p.kou[k], diff);
    }
}

// The answer without term `t` names that term: no earlier term has its value.
void expect_term_named(const Problem &p, int t)
{
    for (int k = 0; k < t; k++) ASSERT_NE(signed_term(p, k), signed_term(p, t));
    ASSERT_GT(answer_of(p) - signed_term(p, t), 0);
}

// The rest of a drill's answers typed right: problems `from` on.
std::string right_from(const std::vector<Problem> &ps, size_t from)
{
    std::string s;
    for (size_t i = from; i < ps.size(); i++) s += yen(answer_of(ps[i])) + "\n";
    return s;
}

const std::string X_HEAD_TAIL = "5級の見取り算\n1項目の数の最大値は     9999 です。\n";

// A grade-5 learner sits the examination with three planned mistakes, then
// practises 見取算 with four wrong entries (one problem missed twice the
// same way). The drill shows the kinds under its count; the console's line
// and the page's section show exactly the kinds of both, each problem of a
// drill counted once. Then taro x brings back the four missed 見取算
// problems, newest first, filled with new ones, until each has been
// answered right twice since its last miss; a miss there reopens one.
TEST(Mistakes, KeptShownAndPractisedUntilAnsweredRightTwice)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    const std::vector<Problem> m = drawn(conditions_of(5, 'm'), NOW);
    expect_only_a_shift(m[2]);
    expect_only_a_shift(m[4]);
    expect_term_named(m[1], 2);

    // the sitting: 乗算 12 without its yen mark, 除算 5 left empty, 見取算 5
    // ten times too large
    std::string input = "\n";
    for (const exam_cases::Item &it : exam_cases::sheet(5, YEN)) {
        if (it.letter == 'k' && it.number == 12)
            input += it.right.substr(YEN.size()) + "\n";
        else if (it.letter == 'w' && it.number == 5)
            input += "\n";
        else if (it.letter == 'm' && it.number == 5)
            input += yen(answer_of(m[4]) * 10) + "\n";
        else
            input += it.right + "\n";
    }
    RunResult r =
        inst.run(input + std::string(400, '\n'), {"taro", "s"}, exam_cases::clocks("1000,10000"));
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(inst.exists(MISTAKES));

    // the drill: 1 without its yen mark, 2 without its third term (twice), 3
    // ten times too large
    const std::string no_third = yen(answer_of(m[1]) - signed_term(m[1], 2));
    input = grouped(answer_of(m[0])) + "\n" + yen(answer_of(m[0])) + "\n" + no_third + "\n" +
            no_third + "\n" + yen(answer_of(m[1])) + "\n" + yen(answer_of(m[2]) * 10) + "\n" +
            right_from(m, 2);
    r = inst.run(input, {"taro", "m"}, clock_at(NOW));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("4回まちがえました。\n  書き方(円記号) 1回\n  3項目の抜け 1回\n"
                         "  けたのずれ(10倍) 1回\n\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("(合格点 210点)\n\nまちがいの傾向 (30日): 見取り算 けたのずれ(10倍) "
                         "2回、書き方(円記号) 1回、3項目の抜け 1回 / 掛算 書き方(円記号) 1回 / "
                         "割算 答えなし 1回\n\n練習記録のページ: file://"),
              std::string::npos)
        << r.out;

    const std::vector<Problem> k = drawn(conditions_of(5, 'k'), NOW);
    const std::vector<Problem> w = drawn(conditions_of(5, 'w'), NOW);
    const std::string head = "<tr><th>まちがいの種類</th><th>回数</th><th>問題の例</th>"
                             "<th>正しい答</th><th>入力した答</th></tr>\n";
    auto row = [](const std::string &kind, int count, const std::string &problem,
                  const std::string &right, const std::string &typed) {
        return "<tr><td>" + kind + "</td><td align=\"right\">" + std::to_string(count) +
               "回</td><td>" + problem + "</td><td align=\"right\">" + right +
               "</td><td align=\"right\">" + typed + "</td></tr>\n";
    };
    const std::string section =
        "<h3><center>まちがいの傾向 (この30日間)</center></h3>\n"
        "<h4><center>見取り算</center></h4>\n<center><table border=\"1\">\n" +
        head +
        row("けたのずれ(10倍)", 2, one_line(m[2]), yen(answer_of(m[2])),
            yen(answer_of(m[2]) * 10)) +
        row("書き方(円記号)", 1, one_line(m[0]), yen(answer_of(m[0])), grouped(answer_of(m[0]))) +
        row("3項目の抜け", 1, one_line(m[1]), yen(answer_of(m[1])), no_third) +
        "</table></center>\n<h4><center>掛算</center></h4>\n<center><table border=\"1\">\n" + head +
        row("書き方(円記号)", 1, YEN + " " + grouped(k[11].kou[0]) + " * " + grouped(k[11].kou[1]),
            yen(answer_of(k[11])), grouped(answer_of(k[11]))) +
        "</table></center>\n<h4><center>割算</center></h4>\n<center><table border=\"1\">\n" + head +
        row("答えなし", 1, grouped(w[4].kou[0]) + " / " + grouped(w[4].kou[1]),
            grouped(answer_of(w[4])), "(空欄)") +
        "</table></center>\n";
    const std::string page = inst.read("dat/taro/taro_5_2612.htm");
    EXPECT_NE(page.find(section), std::string::npos) << page;
    EXPECT_LT(page.find("<h4><center>試験</center></h4>"), page.find(section));

    // taro x: the drill's 3, 2, 1 and the sitting's 5 (newest first), then
    // the new problems 5-10 of a drill drawn at that moment
    auto x_drill = [&](long now, const std::vector<Problem> &kept, const std::string &kept_input,
                       const std::string &left) {
        const std::vector<Problem> fresh = drawn(conditions_of(5, 'm'), now);
        RunResult x = inst.run(kept_input + right_from(fresh, kept.size()), {"taro", "x", "m"},
                               clock_at(now));
        EXPECT_EQ(x.status, 0) << x.out;
        char intro[256];
        std::snprintf(intro, sizeof intro,
                      "まちがえた問題の練習です(まちがえた問題 %zu問、新しい問題 %zu問)。\n",
                      kept.size(), 10 - kept.size());
        EXPECT_EQ(x.out.rfind(intro + X_HEAD_TAIL, 0), 0u) << x.out;
        const std::string tail = left + "\n" + CLOSING;
        EXPECT_EQ(x.out.substr(x.out.size() - std::min(x.out.size(), tail.size())), tail) << x.out;
        return x.out;
    };
    const std::vector<Problem> four = {m[2], m[1], m[0], m[4]};
    std::string out = x_drill(NOW + DAY, four, right_from(four, 0),
                              "見取り算のまちがえた問題は、あと4問残っています。\n");
    EXPECT_NE(out.find("全問正解です。\n\n見取り算のまちがえた"), std::string::npos) << out;

    // a second right answer closes 3, 2 and 5; 1 missed again stays open
    const std::string miss_one = yen(answer_of(m[2])) + "\n" + yen(answer_of(m[1])) + "\n" +
                                 grouped(answer_of(m[0])) + "\n" + yen(answer_of(m[0])) + "\n" +
                                 yen(answer_of(m[4])) + "\n";
    out = x_drill(NOW + 2 * DAY, four, miss_one,
                  "見取り算のまちがえた問題は、あと1問残っています。\n");
    EXPECT_NE(out.find("1回まちがえました。\n  書き方(円記号) 1回\n\n見取り算"), std::string::npos)
        << out;
    x_drill(NOW + 3 * DAY, {m[0]}, yen(answer_of(m[0])) + "\n",
            "見取り算のまちがえた問題は、あと1問残っています。\n");
    x_drill(NOW + 4 * DAY, {m[0]}, yen(answer_of(m[0])) + "\n",
            "見取り算のまちがえた問題は、どれも2回正解しました。\n");

    r = inst.run("", {"taro", "x", "m"}, clock_at(NOW + 5 * DAY));
    EXPECT_EQ(r.out,
              "見取り算には、練習するまちがえた問題がありません。\n\n" + std::string(CLOSING));
    EXPECT_EQ(r.status, 0);

    // the sitting's 乗算 12 comes back first as the yen amount its number
    // makes it, before new problems 2-20 (11-20 yen amounts, 2-10 not)
    const long later = NOW + 6 * DAY;
    const std::vector<Problem> fresh = drawn(conditions_of(5, 'k'), later);
    input = yen(answer_of(k[11])) + "\n";
    for (size_t i = 1; i < fresh.size(); i++)
        input += (i >= 10 ? yen(answer_of(fresh[i])) : grouped(answer_of(fresh[i]))) + "\n";
    r = inst.run(input, {"taro", "x", "k"}, clock_at(later));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("全問正解です。\n\n掛算のまちがえた問題は、あと1問残っています。\n"),
              std::string::npos)
        << r.out;

    // recorded apart: four lines of their own, the grade's record has the one drill
    const std::string x_record = inst.read("dat/taro/taro_5m_x.txt");
    EXPECT_EQ(std::count(x_record.begin(), x_record.end(), '\n'), 4) << x_record;
    EXPECT_TRUE(inst.exists("dat/taro/taro_5k_x.txt"));
    const std::string record = inst.read("dat/taro/taro_5m.txt");
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 1) << record;
}

// Only a finished drill or sitting keeps its mistakes, after its record or
// history line: a drill left at the end of input keeps nothing; a mistakes
// file that cannot be written is told with the lines to keep, the record
// line stays, and the run ends as after a failed record (status 1).
TEST(Mistakes, KeptOnlyAfterTheRecordLine)
{
    const std::vector<Problem> m = drawn(conditions_of(5, 'm'), NOW);
    const std::string wrong_first = grouped(answer_of(m[0])) + "\n";
    {
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        RunResult r =
            inst.run(wrong_first + yen(answer_of(m[0])) + "\n", {"taro", "m"}, clock_at(NOW));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("この練習は記録しません。"), std::string::npos) << r.out;
        EXPECT_FALSE(inst.exists(MISTAKES));
        EXPECT_FALSE(inst.exists("dat/taro/taro_5m.txt"));
    }
    const std::string kept_line = "850815015\td\t5m\t1\t";
    {
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        RunResult r = inst.run(wrong_first + right_from(m, 0), {"taro", "m"},
                               {{"MIPA_FAKE_NOW", std::to_string(NOW)},
                                {"MIPA_FAKE_TICKS", "1000,83456"},
                                {"MIPA_FAIL_WRITE", "_mistakes"}});
        EXPECT_EQ(r.status, 1) << r.out;
        const size_t told = r.out.find("1回まちがえました。\n  書き方(円記号) 1回\n\n"
                                       "\"taro_5_mistakes.txt\"にまちがえた問題の記録を書き込めま"
                                       "せんでした。(エラー");
        ASSERT_NE(told, std::string::npos) << r.out;
        const std::string rest = r.out.substr(told);
        EXPECT_NE(
            rest.find(")\n今回の記録は次のとおりです。必要なら書き留めてください。\n" + kept_line),
            std::string::npos)
            << r.out;
        const std::string tail = "\t" + grouped(answer_of(m[0])) + "\n\n" + CLOSING;
        EXPECT_EQ(rest.substr(rest.size() - std::min(rest.size(), tail.size())), tail) << r.out;
        EXPECT_EQ(inst.read("dat/taro/taro_5m.txt"),
                  exam_cases::NOW_FIELDS + "9999 9999 3 10 10 1   8.35  83.46\n");
        EXPECT_FALSE(inst.exists(MISTAKES));
    }
    {
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        std::string input = "\n";
        for (const exam_cases::Item &it : exam_cases::sheet(5, YEN))
            input += (it.letter == 'm' && it.number == 1 ? "1" : it.right) + "\n";
        RunResult r = inst.run(input + "\n", {"taro", "s"},
                               {{"MIPA_FAKE_NOW", std::to_string(NOW)},
                                {"MIPA_FAKE_TICKS", "1000,1000"},
                                {"MIPA_FAIL_WRITE", "_mistakes"}});
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("\"dat/taro/taro_5_mistakes.txt\"にまちがえた問題の記録を書き込めま"
                             "せんでした。"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("\n850815015\ts\t5m\t1\t"), std::string::npos) << r.out;
        EXPECT_TRUE(inst.exists("dat/taro/taro_5_exam.txt"));
        EXPECT_FALSE(inst.exists(MISTAKES));
    }
}

// The wrong and empty answers of a 暗算 sitting go to the 暗算 grade's own
// file, one line each: the one answered wrong with what was typed, the 49
// left when the time was up with nothing.
TEST(Mistakes, AnzanSittingKeptInItsGradesFile)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_anzan.txt", "8\t\t\t\t# 暗算の級  (10-1級)\n");
    RunResult r =
        inst.run("\n1\n" + std::string(40, '\n'), {"taro", "as"}, clock_at(NOW, "0,40000"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(inst.exists(MISTAKES));
    const std::string kept = inst.read("dat/taro/taro_8a_mistakes.txt");
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = kept.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(kept.substr(at, end - at));
    ASSERT_EQ(lines.size(), 50u) << kept;
    EXPECT_EQ(lines[0].rfind("850815015\ts\t8am\t1\t", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "\t1") << lines[0];
    for (size_t i = 1; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].rfind("850815015\ts\t8am\t" + std::to_string(i + 1) + "\t", 0), 0u)
            << lines[i];
        EXPECT_EQ(lines[i].back(), '\t') << lines[i];
    }

    // taro x am brings them all back, the newest line first, in the 暗算
    // drill's one-digit problems and their plain answers
    DrillConditions c;
    c.kyuu = KYUU_ANZAN_PROBLEMS, c.max_num1 = 9, c.max_num2 = 9, c.enzan_bits = 1;
    c.mondai_num = 50, c.kou_num = 5, c.hyouji_format = 2;
    c.kou_parts = {{3, 15}, {4, 15}, {5, 20}};
    const std::vector<Problem> sheet = drawn(c, NOW);
    std::string input;
    for (size_t i = sheet.size(); i-- > 0;) input += std::to_string(answer_of(sheet[i])) + "\n";
    r = inst.run(input, {"taro", "x", "am"}, clock_at(NOW + DAY));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("まちがえた問題の練習です(まちがえた問題 50問、新しい問題 0問)。\n"
                          "8級のみとり暗算\n",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("全問正解です。\n\nみとり暗算のまちがえた問題は、あと50問残っています。\n"),
        std::string::npos)
        << r.out;
    EXPECT_TRUE(inst.exists("dat/taro/taro_8am_x.txt"));
    EXPECT_FALSE(inst.exists("dat/taro/taro_8am.txt"));
}

// A marked paper sheet keeps its wrong and empty boxes as a sitting does, in
// the file of the sheet's grade, whatever the learner's: the 乗算 box without
// its yen mark with what was typed, the 見取算 box left empty with nothing.
TEST(Mistakes, MarkedPaperSheetKeptInItsGradesFile)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(9));
    const std::vector<exam_cases::Item> items = exam_cases::sheet(5, YEN, 1234);
    std::string input;
    std::string plain;
    for (const exam_cases::Item &it : items) {
        if (it.letter == 'k' && it.number == 13) {
            plain = it.right.substr(YEN.size());
            input += plain + "\n";
        } else {
            input += (it.letter == 'm' && it.number == 4 ? "" : it.right) + "\n";
        }
    }
    RunResult r = inst.run(input + "\n\n", {"taro", "t", paper_mark_cases::code_of(5, 1234, items)},
                           exam_cases::clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(inst.exists("dat/taro/taro_9_mistakes.txt"));
    const std::string kept = inst.read(MISTAKES);
    const size_t second = kept.find('\n') + 1;
    ASSERT_NE(second, 0u) << kept;
    EXPECT_EQ(kept.rfind("850815015\tp\t5k\t13\t", 0), 0u) << kept;
    EXPECT_EQ(kept.substr(second - plain.size() - 2, plain.size() + 2), "\t" + plain + "\n");
    EXPECT_EQ(kept.compare(second, 17, "850815015\tp\t5m\t4\t"), 0) << kept;
    EXPECT_EQ(kept.substr(kept.size() - 2), "\t\n") << kept;
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2) << kept;
}

// A kept problem that the grade's file no longer takes (its operators
// changed since) is neither brought back nor counted as left; the others are.
TEST(Mistakes, MistakesDrillLeavesOutWhatTheGradeNoLongerTakes)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write(MISTAKES, "850815015\td\t5m\t1\t4523+876-1290\t-\t4,109\t4,190\n"
                         "850815015\td\t5m\t2\t4523+876+1290\t-\t6,689\t6,698\n");
    std::string conf = inst.read("kyuu_conf/5m.txt");
    conf.replace(conf.find("+-\t"), 2, "+");
    inst.write("kyuu_conf/5m.txt", conf);
    DrillConditions c = conditions_of(5, 'm');
    c.enzan_bits = 1;
    const long now = NOW + DAY;
    std::string input = "6,689\n"; // with + alone the column is no yen amount
    const std::vector<Problem> fresh = drawn(c, now);
    for (size_t i = 1; i < fresh.size(); i++) input += grouped(answer_of(fresh[i])) + "\n";
    RunResult r = inst.run(input, {"taro", "x", "m"}, clock_at(now));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("まちがえた問題の練習です(まちがえた問題 1問、新しい問題 9問)。\n", 0),
              0u)
        << r.out;
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
    // the one brought back was answered right once
    const std::string kept = inst.read(MISTAKES);
    EXPECT_EQ(kept.substr(kept.find('\n', kept.find('\n') + 1) + 1),
              "850901415\to\t5m\t2\t4523+876+1290\t-\n");
    const std::string tail =
        "見取り算のまちがえた問題は、あと1問残っています。\n\n" + std::string(CLOSING);
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), tail.size())), tail) << r.out;
}

}  // namespace
