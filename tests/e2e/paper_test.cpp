// The printed examination sheet in whole runs: what `taro p` and `# p` make
// and say, the refusals, and the sheet and its key printed to PDF by headless
// Chromium and read back with poppler's pdftotext and pdffonts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../fixtures/paper_cases.h"
#include "drill/answer.h"
#include "exam/sheet.h"
#include "harness.h"
#include "paper/paper_layout.h"
#include "paper/sheet_code.h"

namespace
{

// The code the run told: 用紙のコードは"5-1234-K7"です。
std::string told_code(const std::string &out)
{
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("用紙のコードは\"([^\"]+)\"です。"))) return "";
    return m[1];
}

// What a run that made the sheet `code` for `who` ("#" for none) says, the
// page `page` of the installation, `pages` the layout's spans.
std::string made_text(const Install &inst, const std::string &who, const std::string &code,
                      const std::string &page, const std::string &sheet_pages,
                      const std::string &key_pages)
{
    return code.substr(0, code.find('-')) + "級の試験用紙を作りました。用紙のコードは\"" + code +
           "\"です。\n試験用紙のページ: file://" + inst.root + "/" + page +
           "\nブラウザの印刷で、問題(" + sheet_pages + "ページ)と解答(" + key_pages +
           "ページ)を印刷してください。\n採点するときは\"" + (who == "#" ? "お名前" : who) + " t " +
           code + "\"と入力してください。\n同じ用紙をもう一度作るときは\"" + who + " p " + code +
           "\"と入力してください。\n\n" + CLOSING;
}

// The sheet of `code` drawn as the installation's program draws it, and its layout.
struct Drawn {
    Sheet sh;
    PaperLayout layout;
};

Drawn drawn_in(const Install &inst, const std::string &code)
{
    Drawn d;
    char old[4096];
    EXPECT_NE(getcwd(old, sizeof old), nullptr);
    EXPECT_EQ(chdir(inst.root.c_str()), 0);
    SheetCode read;
    testing::internal::CaptureStdout();
    EXPECT_EQ(sheet_of_code(code, &d.sh, &read), SHEET_BUILT) << code;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(old), 0);
    d.layout = lay_out_paper(d.sh);
    return d;
}

// A learner's run, a teacher's, the same code again: each page is made where
// it belongs, under a name no other page has, and the same code makes the same
// page byte for byte; the code may be typed in full width and lower case.
TEST(Paper, SheetsAreMadeAndMadeAgainFromTheirCode)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    RunResult r = inst.run("", {"taro", "p"});
    const std::string code = told_code(r.out);
    ASSERT_EQ(code.substr(0, 2), "5-") << r.out;
    const std::string page = "dat/taro/taro_5_paper_" + code + ".htm";
    EXPECT_EQ(r.out, made_text(inst, "taro", code, page, "1-3", "4"));
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(inst.exists(page));
    const std::string html = inst.read(page);
    EXPECT_NE(html.find("@page { size: A4;"), std::string::npos);
    EXPECT_NE(html.find("charset=UTF-8"), std::string::npos);
    EXPECT_EQ(html.find("taro"), std::string::npos) << "the name box is for the pencil";

    // a code again, typed in full width and lower case, by the teacher too
    std::string typed;
    for (char ch : code) {
        if (ch >= '0' && ch <= '9')
            typed += std::string("\xef\xbc") + char('\x90' + (ch - '0'));
        else if (ch == '-')
            typed += "ー";
        else
            typed += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    inst.write(page, "");
    r = inst.run("", {"taro", "p", typed});
    EXPECT_EQ(r.out, made_text(inst, "taro", code, page, "1-3", "4"));
    EXPECT_EQ(inst.read(page), html);
    r = inst.run("", {"#", "p", code});
    const std::string class_page = "dat/paper_" + code + ".htm";
    EXPECT_EQ(r.out, made_text(inst, "#", code, class_page, "1-3", "4"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.read(class_page), html);

    // a new sheet of a grade for the class; the learner's folder is untouched by it
    r = inst.run("", {"#", "p", "9"});
    const std::string nine = told_code(r.out);
    ASSERT_EQ(nine.substr(0, 2), "9-") << r.out;
    EXPECT_EQ(r.out, made_text(inst, "#", nine, "dat/paper_" + nine + ".htm", "1-2", "3"));
    EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt",
                                                               "taro_5_paper_" + code + ".htm"}));
    // a grade-0 learner prints from a code
    Install zero;
    zero.write("dat/hana/hana.txt", grade0_settings());
    r = zero.run("", {"hana", "p", nine});
    EXPECT_EQ(r.out,
              made_text(zero, "hana", nine, "dat/hana/hana_9_paper_" + nine + ".htm", "1-2", "3"));
}

// What cannot be printed is said, and nothing is made.
TEST(Paper, RefusalsSayWhy)
{
    const std::string C = CLOSING;
    const std::string not_a_code = "\"5-1234\"は試験用紙のコードではありません。\n"
                                   "コードは用紙の右上に\"5-1234-K7\"のように印刷されています"
                                   "(級、4桁の数字、英数字2文字)。\n\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"hana", "p"},
         "0級には試験がないので、試験用紙は作れません。\n"
         "ほかの級の用紙は\"hana p 5-1234-K7\"のように、用紙のコードで作れます。\n\n" +
             C},
        {{"#", "p"},
         "試験用紙を作るには、\"# p 5\"(5級の新しい用紙)や\"# p 5-1234-K7\"(そのコードの用紙)の"
         "ように、級か用紙のコードを指定してください。\n\n" +
             C},
        {{"#", "p", "0"},
         "0級には試験がないので、試験用紙は作れません。\n"
         "ほかの級の用紙は\"# p 5-1234-K7\"のように、用紙のコードで作れます。\n\n" +
             C},
        {{"#", "p", "10"}, "10級の試験はありません。試験があるのは9級から1級です。\n\n" + C},
        {{"#", "p", "5-1234"}, not_a_code + C},
        {{"hana", "p", "5-1234"}, not_a_code + C},
        {{"#", "p", "0-1234-K7"},
         "コード\"0-1234-K7\"の0級には試験がありません。試験があるのは9級から1級です。\n\n" + C},
    };
    for (const auto &c : cases) {
        Install inst;
        inst.write("dat/hana/hana.txt", grade0_settings());
        RunResult r = inst.run("", c.args);
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.status, 1) << c.args.back();
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{"hana"}) << c.args.back();
        for (const std::string &file : inst.list("dat/hana"))
            EXPECT_EQ(file.find("paper"), std::string::npos) << c.args.back();
    }
}

// A sheet printed before its grade file was edited no longer comes from its
// code: refused, by the learner and by the teacher alike.
TEST(Paper, ACodeWhoseProblemsChangedIsRefused)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(3));
    RunResult r = inst.run("", {"taro", "p"});
    const std::string code = told_code(r.out);
    ASSERT_FALSE(code.empty()) << r.out;
    std::string grade_file = inst.read("kyuu_conf/3m.txt");
    grade_file.replace(0, grade_file.find('\t'), "888888"); // 見取算's first maximum
    inst.write("kyuu_conf/3m.txt", grade_file);
    const std::string said =
        "コード\"" + code +
        "\"の用紙は、今の設定では同じ問題になりません。\n"
        "コードが用紙に印刷されたとおりか確かめてください。"
        "コードが正しければ、用紙を印刷したあとで試験の表\"kyuu_conf/exam.txt\"か3級の設定ファイル"
        "(\"kyuu_conf\"フォルダの\"3m.txt\"など)が変更されています。\n\n" +
        std::string(CLOSING);
    for (const char *who : {"taro", "#"}) {
        r = inst.run("", {who, "p", code});
        EXPECT_EQ(r.out, said) << who;
        EXPECT_EQ(r.status, 1) << who;
    }
    EXPECT_FALSE(inst.exists("dat/paper_" + code + ".htm"));
}

// A page that cannot be written is told with its cause, and nothing is
// opened; on a display the page goes to the browser by its address.
TEST(Paper, AWriteThatFailsIsToldAndAShownPageIsOpened)
{
    const std::string code = paper_cases::SHARED_CODE;
    const std::string page = "dat/taro/taro_3_paper_" + code + ".htm";
    const struct {
        const char *what;
        std::map<std::string, std::string> env;
        bool folder; // a folder stands where the page goes
        const char *cause;
    } cases[] = {
        {"a full disk", {{"MIPA_FAIL_WRITE", "_paper_"}}, false, "ディスクに空きがありません。\n"},
        {"a folder in its place", {}, true, "ファイルの場所にフォルダがあります。\n"},
    };
    for (const auto &c : cases) {
        Install inst;
        inst.write("dat/taro/taro.txt", graded_settings(5));
        if (c.folder) inst.write(page + "/kept.txt", "");
        RunResult r = inst.run("", {"taro", "p", code}, c.env);
        EXPECT_EQ(r.out, "\"" + page + "\"が開けませんでした。\n" + c.cause +
                             "\nプログラムを終了します。\n" + PRESS_ENTER)
            << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(inst.opened(), "") << c.what;
    }
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    RunResult r = inst.run("", {"taro", "p", code}, inst.display_env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(inst.opened(), "file://" + inst.root + "/" + page + "\n");
}

std::string tool_output(const Install &inst, const std::vector<std::string> &argv)
{
    RunResult r = inst.run_argv(argv, "");
    EXPECT_EQ(r.status, 0) << argv[0] << ": " << r.err;
    return r.out;
}

bool have(const char *program)
{
    return access(program, X_OK) == 0;
}

// Printed by a real browser: the pages are the layout's, every problem number
// stands on exactly one page of the sheet and one of the key (the one the
// layout gives it), the key's answers are the drawn problems' written answers,
// and the Japanese font is embedded.
TEST(Paper, PrintedToPdfAsTheLayoutSays)
{
    if (chromium_program().empty()) GTEST_SKIP() << "Chromium is not installed: no PDF test";
    if (!have("/usr/bin/pdftotext") || !have("/usr/bin/pdffonts") || !have("/usr/bin/pdfinfo"))
        GTEST_SKIP() << "poppler-utils is not installed: no PDF test";
    Install inst;
    for (const char *grade : {"9", "5", "3", "1"}) {
        RunResult r = inst.run("", {"#", "p", grade});
        const std::string code = told_code(r.out);
        ASSERT_FALSE(code.empty()) << r.out;
        const Drawn d = drawn_in(inst, code);
        const std::string page = inst.root + "/dat/paper_" + code + ".htm";
        const std::string pdf = inst.root + "/dat/paper_" + code + ".pdf";
        print_to_pdf(inst, page, pdf);
        ASSERT_TRUE(inst.exists("dat/paper_" + code + ".pdf")) << code;

        std::smatch m;
        const std::string info = tool_output(inst, {"/usr/bin/pdfinfo", pdf});
        ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) << info;
        const int pages = std::stoi(m[1]);
        EXPECT_EQ(pages, static_cast<int>(d.layout.pages.size())) << code;

        // (key, category, number) -> the pages it stands on; the key's answers
        std::map<std::string, std::vector<int>> where;
        std::map<std::string, std::string> answers;
        const std::regex token("(乗算|除算|見取算)|\\((\\d+)\\)( +([^\\s(]\\S*))?");
        for (int n = 1; n <= pages; n++) {
            const bool key = d.layout.pages[static_cast<size_t>(n - 1)].key;
            const std::string text =
                tool_output(inst, {"/usr/bin/pdftotext", "-layout", "-f", std::to_string(n), "-l",
                                   std::to_string(n), pdf, "-"});
            std::string category;
            for (auto t = std::sregex_iterator(text.begin(), text.end(), token);
                 t != std::sregex_iterator(); ++t) {
                if ((*t)[1].matched) {
                    category = (*t)[1];
                    continue;
                }
                const std::string id =
                    std::string(key ? "key " : "sheet ") + category + " " + (*t)[2].str();
                where[id].push_back(n);
                if (key) answers[id] = (*t)[4];
            }
        }
        for (const SheetItem &item : d.sh.items) {
            const std::string name =
                exam_category_name(d.sh.rules.parts[static_cast<size_t>(item.part)].category);
            for (bool key : {false, true}) {
                const std::string id =
                    std::string(key ? "key " : "sheet ") + name + " " + std::to_string(item.i + 1);
                EXPECT_EQ(where[id],
                          std::vector<int>{paper_page_of(d.layout, item.part, item.i, key)})
                    << code << " " << id;
            }
            const std::string want =
                written_answer_text(d.sh.conds[static_cast<size_t>(item.part)], item.p, item.i);
            EXPECT_EQ(answers["key " + name + " " + std::to_string(item.i + 1)], want)
                << code << " " << name << " " << item.i + 1;
        }

        const std::string fonts = tool_output(inst, {"/usr/bin/pdffonts", pdf});
        const std::regex cjk("\n(\\S*(IPA|Gothic|CJK|Mincho|Noto)\\S*)\\s.*\\s(yes|no)\\s+(yes|no)"
                             "\\s+(yes|no)\\s+\\d+\\s+\\d+");
        bool embedded = false;
        for (auto f = std::sregex_iterator(fonts.begin(), fonts.end(), cjk);
             f != std::sregex_iterator(); ++f)
            embedded = embedded || (*f)[3] == "yes";
        EXPECT_TRUE(embedded) << code << "\n" << fonts;
    }
}

// The Linux program's page of the sheet the Windows program is compared with.
TEST(Paper, TheSharedCodeGivesItsSheet)
{
    Install inst;
    RunResult r = inst.run("", {"#", "p", paper_cases::SHARED_CODE});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string page =
        inst.read("dat/paper_" + std::string(paper_cases::SHARED_CODE) + ".htm");
    EXPECT_EQ(paper_cases::entry_lines(paper_cases::read_page(page)), paper_cases::SHARED_SHEET);
}

} // namespace
