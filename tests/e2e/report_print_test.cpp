// The parents' report printed by a real browser: headless Chromium prints
// the page to PDF, pdfinfo and pdftotext read it back. It is one A4 page
// with every figure on it, for a full month and for the fullest month with
// a long name of markup and quotes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <regex>

#include "harness.h"
#include "month_learner.h"

namespace
{

std::string program(const std::vector<const char *> &paths)
{
    for (const char *p : paths)
        if (access(p, X_OK) == 0) return p;
    return "";
}

// `text` without blanks and line ends: a table cell's words may wrap.
std::string joined(const std::string &text)
{
    std::string out;
    for (char ch : text)
        if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\f' && ch != '\r') out += ch;
    return out;
}

struct Printed {
    std::string info; // what pdfinfo says
    std::string text; // what pdftotext reads, blanks and line ends taken out
};

// Prints the page `rel` of the installation to PDF and reads it back.
Printed print(const Install &inst, const std::string &rel)
{
    const std::string pdf = inst.home + "/report.pdf";
    RunResult r = print_to_pdf(inst, inst.root + "/" + rel, pdf);
    EXPECT_EQ(r.status, 0) << r.err;
    Printed p;
    p.info = inst.run_argv({"/usr/bin/pdfinfo", pdf}, "").out;
    p.text = joined(inst.run_argv({"/usr/bin/pdftotext", "-enc", "UTF-8", pdf, "-"}, "").out);
    return p;
}

void expect_one_a4_page(const Printed &p)
{
    std::smatch m;
    ASSERT_TRUE(std::regex_search(p.info, m, std::regex("Pages: +([0-9]+)"))) << p.info;
    EXPECT_EQ(m[1].str(), "1") << p.info;
    ASSERT_TRUE(std::regex_search(p.info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")))
        << p.info;
    EXPECT_NEAR(std::stod(m[1].str()), 595.0, 1.0);
    EXPECT_NEAR(std::stod(m[2].str()), 842.0, 1.0);
}

bool tools_missing(std::string *why)
{
    if (chromium_program().empty())
        *why = "Chromium is not installed: the report is not printed";
    else if (program({"/usr/bin/pdftotext"}).empty() || program({"/usr/bin/pdfinfo"}).empty())
        *why =
            "poppler-utils (pdftotext, pdfinfo) is not installed: the printed report is not read";
    return !why->empty();
}

TEST(ReportPrint, AFullMonthOnOneA4Page)
{
    std::string why;
    if (tools_missing(&why)) GTEST_SKIP() << why;
    Install inst;
    month_learner::write(inst, "taro");
    ASSERT_EQ(inst.run("", {"taro", "h"}, {{"MIPA_FAKE_NOW", std::to_string(month_learner::now())}})
                  .status,
              0);
    const Printed p = print(inst, "dat/taro/taro_5_report_2612.htm");
    expect_one_a4_page(p);
    EXPECT_NE(p.text.find("お名前:taro5級暗算3級"), std::string::npos) << p.text;
    for (const char *text : month_learner::TEXTS)
        EXPECT_NE(p.text.find(joined(text)), std::string::npos) << text << "\n" << p.text;
}

// The most a page holds: the longest name (64 bytes) of markup and quotes,
// three categories and three 暗算 kinds, more sittings than the table
// shows, damaged lines in four files.
TEST(ReportPrint, TheFullestMonthWithALongHostileName)
{
    std::string why;
    if (tools_missing(&why)) GTEST_SKIP() << why;
    Install inst;
    const std::string name = "<b>&amp;\"'=,<i>" + std::string(25, 'W') + "山田太郎山田太郎";
    ASSERT_EQ(name.size(), 64u);
    month_learner::write(inst, name);
    const std::string dir = "dat/" + name + "/" + name;
    std::string exam, anzan;
    for (int day = 1; day <= 27; day++) {
        exam += month_learner::sitting(day, 200 + 3 * day, false);
        anzan += month_learner::sitting(day, 350 + 3 * day, true);
    }
    inst.write(dir + "_5_exam.txt", exam + "cut\n");
    inst.write(dir + "_3a_exam.txt", anzan + "cut\n");
    inst.write(dir + "_3ak.txt", month_learner::month_record(150.0, 1.0, 30));
    inst.write(dir + "_3aw.txt", month_learner::month_record(160.0, 1.2, 30) + "cut\n");
    std::string mistakes; // a mistake of every 暗算 kind and of 割算 too
    for (const Mistake &m :
         {mistake(3, 'M', 1, {123, 456, 789}, "++", NO_RULE, "1,378", month_learner::december(3)),
          mistake(3, 'K', 1, {12, 34}, "*", NO_RULE, "418", month_learner::december(3)),
          mistake(3, 'W', 1, {408, 12}, "/", NO_RULE, "43", month_learner::december(3))})
        mistakes += format_mistake_line(m);
    inst.write(dir + "_3a_mistakes.txt", mistakes);
    inst.write(dir + "_5_mistakes.txt",
               inst.read(dir + "_5_mistakes.txt") +
                   format_mistake_line(mistake(5, 'w', 1, {8034, 13}, "/", NO_RULE, "681",
                                               month_learner::december(3))));
    for (const char *c : {"m", "k"})
        inst.write(dir + "_5" + c + ".txt", inst.read(dir + "_5" + c + ".txt") + "cut\n");
    ASSERT_EQ(
        inst.run("", {name, "h"}, {{"MIPA_FAKE_NOW", std::to_string(month_learner::now())}}).status,
        0);
    const Printed p = print(inst, "dat/" + name + "/" + name + "_5_report_2612.htm");
    expect_one_a4_page(p);
    EXPECT_NE(p.text.find(joined("お名前: " + name)), std::string::npos) << p.text;
    for (const std::string text :
         {"5級: 27回 (合格14回、最高281点 / 300点)", "暗算3級: 27回 (合格11回、最高431点 / 500点)",
          "12月27日 19:00", "最近の6回を表にしています。", "かけ暗算", "わり暗算",
          "1週間に平均4.2秒速くなっています", "1週間に平均3.5秒遅くなっています",
          "_5m.txt\"(1行)、\"", "_3a_exam.txt\"(1行)",
          "次のファイルの読めなかった行は数えていません", "現在のレベル7", "先生からのコメント",
          "みとり暗算(今月のまちがい1回)", "かけ暗算(今月のまちがい1回)",
          "わり暗算(今月のまちがい1回)", "割算(今月のまちがい1回)"})
        EXPECT_NE(p.text.find(joined(text)), std::string::npos) << text << "\n" << p.text;
}

} // namespace
