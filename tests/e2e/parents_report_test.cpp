// Whole runs of the parents' report: `taro h` makes and opens the month's
// page (or prints its address), `taro h 2611` an earlier month's, `# h`
// every learner's, a damaged learner's with a mark and the others whole;
// `taro help` opens the help page as "?" does.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"
#include "month_learner.h"

namespace
{

std::map<std::string, std::string> at_now(std::map<std::string, std::string> env = {})
{
    env["MIPA_FAKE_NOW"] = std::to_string(month_learner::now());
    return env;
}

std::string url(const Install &inst, const std::string &rel)
{
    return "file://" + inst.root + "/" + rel;
}

TEST(ParentsReport, TheMonthsReportOpensOrGivesItsAddress)
{
    Install inst;
    month_learner::write(inst, "taro");
    const std::string page = "dat/taro/taro_5_report_2612.htm";
    std::vector<std::string> files = inst.list("dat/taro");
    RunResult r = inst.run("", {"taro", "h"}, at_now());
    EXPECT_EQ(r.out, "保護者の方への報告のページ: " + url(inst, page) + "\n");
    EXPECT_EQ(r.status, 0);
    const std::string html = inst.read(page);
    for (const char *text : month_learner::TEXTS)
        EXPECT_NE(html.find(text), std::string::npos) << text;
    // a 暗算 kind against the target of its grade's file (kyuu_conf/anzan/3m.txt: 240 s)
    EXPECT_NE(html.find("<tr><td>みとり暗算</td><td>12回</td><td>1分40.0秒</td><td>1分40.0秒<br>"
                        "<span class=\"met\">目標達成</span></td><td>4分00.0秒</td>"),
              std::string::npos)
        << html;
    // the November practice is not this month's
    EXPECT_EQ(html.find("13回"), std::string::npos);
    EXPECT_EQ(inst.opened(), "");
    // a file of its own beside the learner's (and the folders every run makes)
    for (const char *made : {"gxdat", "recdat", "taro_5_report_2612.htm"}) files.push_back(made);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(inst.list("dat/taro"), files);

    r = inst.run("", {"taro", "h"}, at_now(inst.display_env()));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(inst.opened(), url(inst, page) + "\n");
}

TEST(ParentsReport, AnEarlierMonthAndAMonthThatIsNone)
{
    Install inst;
    month_learner::write(inst, "taro");
    RunResult r = inst.run("", {"taro", "h", "2611"}, at_now());
    EXPECT_EQ(r.out,
              "保護者の方への報告のページ: " + url(inst, "dat/taro/taro_5_report_2611.htm") + "\n");
    EXPECT_EQ(r.status, 0);
    const std::string html = inst.read("dat/taro/taro_5_report_2611.htm");
    EXPECT_NE(html.find("2026年11月の練習のご報告"), std::string::npos);
    EXPECT_NE(html.find("<td>1回</td><td>6分00.0秒"), std::string::npos) << html;
    EXPECT_NE(html.find("今月は模擬試験を受けていません。"), std::string::npos);
    EXPECT_EQ(html.find("合格確率"), std::string::npos); // today's figure: this month's report only

    const std::string refused =
        "\"h\"のあとには月を\"2612\"(2026年12月)のように4桁で書いてください。\n\n" +
        std::string(CLOSING);
    for (const std::vector<std::string> &args : {std::vector<std::string>{"taro", "h", "2613"},
                                                 {"taro", "h", "26"},
                                                 {"taro", "h", "2612", "x"}}) {
        r = inst.run("", args, at_now());
        EXPECT_EQ(r.out, refused) << args.size();
        EXPECT_EQ(r.status, 1);
    }
}

// Every learner at once: one address a line, in the order of the names; a
// learner whose settings, record, history or flash record are damaged gets
// a report of what could be read with a mark, and the others are whole.
TEST(ParentsReport, EveryLearnersReportsWithADamagedOne)
{
    Install inst;
    month_learner::write(inst, "hana");
    month_learner::write(inst, "taro");
    inst.write("dat/jiro/jiro.txt", "0\t# kyuu\n");
    inst.write("dat/jiro/jiro_99_99_03_10_3.txt",
               " 851684400 26/12/27 08:00:00 99 99 3 10 3 0   6.10  61.00\n");
    // ken: a settings file without a grade, a record with noise, a cut history
    month_learner::write(inst, "ken");
    inst.write("dat/ken/ken.txt", "five\n");
    // mio: every record damaged somewhere
    month_learner::write(inst, "mio");
    inst.write("dat/mio/mio_5m.txt", inst.read("dat/mio/mio_5m.txt") + "\x01garbage\n");
    inst.write("dat/mio/mio_5_exam.txt", inst.read("dat/mio/mio_5_exam.txt") + " 8516 26/12\n");
    inst.write("dat/mio/mio_flash.txt", "noise\n" + inst.read("dat/mio/mio_flash.txt"));
    inst.write("dat/mio/mio.txt", "5\nslow\n");
    inst.write("dat/nobody/notes.txt", "not a learner\n");

    RunResult r = inst.run("", {"#", "h"}, at_now(inst.display_env()));
    EXPECT_EQ(r.out, url(inst, "dat/hana/hana_5_report_2612.htm") + "\n" +
                         url(inst, "dat/jiro/jiro_0_report_2612.htm") + "\n" +
                         url(inst, "dat/ken/ken_report_2612.htm") + "\n" +
                         url(inst, "dat/mio/mio_5_report_2612.htm") + "\n" +
                         url(inst, "dat/taro/taro_5_report_2612.htm") + "\n\n" +
                         "次の方の報告には、読めなかったものがあります(報告の上に書いてあります): "
                         "ken、mio\n\n" +
                         CLOSING);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), ""); // addresses only
    EXPECT_FALSE(inst.exists("dat/rec_list.htm"));
    for (const char *whole :
         {"dat/hana/hana_5_report_2612.htm", "dat/taro/taro_5_report_2612.htm"}) {
        const std::string html = inst.read(whole);
        for (const char *text : month_learner::TEXTS)
            EXPECT_NE(html.find(text), std::string::npos) << whole << " " << text;
        EXPECT_EQ(html.find("class=\"fault\""), std::string::npos) << whole;
    }
    const std::string jiro = inst.read("dat/jiro/jiro_0_report_2612.htm");
    EXPECT_NE(jiro.find("<td>+- 最大99・99 10問3口</td><td>1回</td><td>1分01.0秒</td>"),
              std::string::npos)
        << jiro;
    const std::string ken = inst.read("dat/ken/ken_report_2612.htm");
    EXPECT_NE(ken.find("※ 設定ファイルが読めないので、級と練習の記録がわかりません。"),
              std::string::npos);
    EXPECT_NE(ken.find("現在のレベル7"), std::string::npos); // what needs no grade is there
    const std::string mio = inst.read("dat/mio/mio_5_report_2612.htm");
    for (const char *mark :
         {"※ 設定ファイルの目標時間が読めないので、目標時間は表示していません。",
          "※ 次のファイルの読めなかった行は数えていません: &quot;mio_5m.txt&quot;(1行)、"
          "&quot;mio_5_exam.txt&quot;(1行)、&quot;mio_flash.txt&quot;(1行)</p>"})
        EXPECT_NE(mio.find(mark), std::string::npos) << mark << "\n" << mio;
    EXPECT_NE(mio.find("1週間に平均10.5秒速くなっています"), std::string::npos);
    EXPECT_NE(mio.find("5級: 3回 (合格2回、最高262点 / 300点)"), std::string::npos);

    Install empty;
    r = empty.run("", {"#", "h"});
    EXPECT_EQ(r.out, "報告を作る学習者がいません。\n\n" + std::string(CLOSING));
    EXPECT_EQ(r.status, 0);
}

TEST(ParentsReport, HelpOpensTheHelpPageAsTheQuestionMarkDoes)
{
    Install inst;
    inst.write("dat/taro/taro.txt", "5\n5.0\n3.0\n4.0\n");
    inst.write("dat/jiro/jiro.txt", "0\t# kyuu\n");
    const RunResult mark = inst.run("", {"?"});
    for (const char *name : {"taro", "jiro"}) {
        RunResult r = inst.run("", {name, "help"});
        EXPECT_EQ(r.out, mark.out) << name;
        EXPECT_EQ(r.out, "コマンド一覧のページ: " + url(inst, "help.htm") + "\n");
        EXPECT_EQ(r.status, 0);
    }
    RunResult r = inst.run("", {"taro", "help"}, inst.display_env());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), inst.root + "/help.htm\n");
}

} // namespace

namespace
{

// Names that a shell, printf or a browser would read as more than a name:
// the report is the learner's own, its address printed, the name escaped
// wherever the page shows it, and nothing else was run or written.
TEST(ParentsReport, OutsideNamesAreOnlyText)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"a&b;c|$`x'\"", "a&amp;b;c|$`x&#39;&quot;"},
        {"%s%n%99999d", "%s%n%99999d"},
        {"漢字<b>&amp;'", "漢字&lt;b&gt;&amp;amp;&#39;"},
        {"=SUM(A1),\"x\"", "=SUM(A1),&quot;x&quot;"},
        {"-rf", "-rf"},
        {"`touch${IFS}pwned`", "`touch${IFS}pwned`"},
    };
    for (const auto &c : cases) {
        Install inst;
        month_learner::write(inst, c.name);
        RunResult r = inst.run("", {c.name, "h"}, at_now());
        const std::string page = "dat/" + c.name + "/" + c.name + "_5_report_2612.htm";
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("保護者の方への報告のページ: file://", 0), 0u) << r.out;
        const std::string html = inst.read(page);
        EXPECT_NE(html.find("<title>\"" + c.shown + "\"さんの2026年12月の練習のご報告</title>"),
                  std::string::npos)
            << c.name;
        EXPECT_NE(html.find("<p class=\"who\">お名前: " + c.shown + "　5級　暗算3級</p>"),
                  std::string::npos)
            << c.name;
        for (const char *text : month_learner::TEXTS)
            EXPECT_NE(html.find(text), std::string::npos) << c.name << " " << text;
        EXPECT_FALSE(inst.exists("pwned")) << c.name;
        EXPECT_FALSE(inst.exists("dat/" + c.name + "/pwned")) << c.name;
    }
}

} // namespace
