// Whole runs of mipa.exe under wine: the name line, a new learner, a graded
// drill with its record line, a display-only run, the settings faults and
// the commands e and r. The expectations are the Linux runs' texts.
#include <gtest/gtest.h>

#include "../fixtures/drill_answers.h"
#include "../fixtures/expected_texts.h"
#include "harness_win.h"

namespace
{

const std::string SETTINGS = "dat/taro/taro.txt";

TEST(WineStart, NameLineAndHelpPage)
{
    Install inst;
    RunResult r = inst.run("\n");
    EXPECT_EQ(r.out, texts::PROMPT + "お名前を入力してください。\n" +
                         "お名前が入力されなかったのでプログラムを終了します。\n\n" + PRESS_ENTER);
    EXPECT_EQ(r.status, 1);

    r = inst.run("?\n");
    EXPECT_EQ(r.out, texts::PROMPT);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), inst.root + "\\help.htm\n");
    EXPECT_EQ(inst.list("dat"), std::vector<std::string>{});
}

TEST(WineStart, NamesThatCannotBeOneWindowsFolderAreRefused)
{
    for (const char *name : {"a\\b", "a:b", "a*b", "con", "LPT1.txt", "dot."}) {
        Install inst;
        RunResult r = inst.run("", {name});
        EXPECT_EQ(r.out, "\"" + std::string(name) +
                             "\"はお名前として使えません。\n"
                             "お名前は64バイト以内で、\".\"や\"..\"ではなく、\"/\"や\"\\\"、"
                             "制御文字を含まないものにしてください。\n\n" +
                             CLOSING)
            << name;
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{}) << name;
    }
}

// A character outside code page 932 reaches the program as "?" (one for
// each half of a surrogate pair): the learner is told which character of
// the name cannot be used, not the general rules.
TEST(WineStart, ANameOutsideShiftJisNamesTheCharacter)
{
    const struct {
        const char *name;
        const char *shown;
        int column;
    } cases[] = {{"𠮷田", "??田", 1}, {"山田😀", "山田??", 3}, {"ソ?", "ソ?", 2}};
    for (const auto &c : cases) {
        Install inst;
        RunResult r = inst.run("", {c.name});
        EXPECT_EQ(r.out,
                  "\"" + std::string(c.shown) + "\"はお名前として使えません。\n" +
                      std::to_string(c.column) +
                      "文字目の\"?\"はお名前に使えません。\n"
                      "シフトJIS(Windowsの文字コード)で表せない文字(一部の人名用の漢字など)は"
                      "\"?\"になるので、別の字で入力してください。\n\n" +
                      CLOSING)
            << c.name;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>{});
    }
}

TEST(WineNewLearner, GradeChoiceWritesTheFileInShiftJisWithCrlf)
{
    Install inst;
    RunResult r = inst.run("taro\ny\nk\n5 extra\n\n");
    EXPECT_EQ(r.out, texts::PROMPT + texts::NEW_ASK + texts::NEW_KJ + texts::NEW_GRADE_Q +
                         texts::NEW_CREATED);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5));
    const std::string raw = inst.read_raw(SETTINGS);
    EXPECT_EQ(raw.substr(0, 8), "5\t\t\t\t# k");
    EXPECT_NE(raw.find("\r\n"), std::string::npos);
    EXPECT_EQ(raw.find("\n\n"), std::string::npos);
    EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}));

    // The console output itself is Shift_JIS with CRLF line ends.
    EXPECT_EQ(r.raw.substr(0, 14), "\x82\xa8\x96\xbc\x91\x4f\x82\xcd\x81\x48: \r\n");
}

TEST(WineNewLearner, DetailedChoiceCopiesTheTemplate)
{
    Install inst;
    RunResult r = inst.run("y\nj\n\n", {"taro"});
    EXPECT_EQ(r.out, texts::NEW_ASK + texts::NEW_KJ + "設定の変更には" + texts::SETTINGS_SHOWN +
                         "を編集してください。\n\"taro e\"で編集できます。\n\n" +
                         texts::NEW_CREATED);
    EXPECT_EQ(inst.read_raw(SETTINGS), inst.read_raw("templete/default.txt"));
    EXPECT_NE(inst.read(SETTINGS).find("# 演算する数の最大値1"), std::string::npos);
}

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string NOW_FIELDS = " 850815015 26/12/17 09:30:15 ";

std::map<std::string, std::string> clocks()
{
    return {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", "1000,83456"}};
}

DrillConditions grade5_kake()
{
    DrillConditions c;
    c.kyuu = 5, c.category = 'k', c.max_num1 = 9999, c.max_num2 = 99, c.enzan_bits = 4;
    c.mondai_num = 20, c.kou_num = 2;
    return c;
}

// The grade's configuration with graphs off.
void graphs_off(Install &inst, const char *conf)
{
    std::string text = inst.read(conf);
    text.replace(text.find("1\t"), 1, "0");
    ASSERT_NE(text.find("0\t\t\t\t# gpを使うか"), std::string::npos) << text;
    inst.write(conf, text);
}

TEST(WineDrill, YenAmountsTypedWithTheBackslashByte)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    graphs_off(inst, "kyuu_conf/5k.txt");
    std::vector<int> ans = drill_answers(grade5_kake(), NOW);
    std::string input;
    for (size_t i = 0; i < ans.size(); i++) input += (i >= 10 ? "\\" : "") + grouped(ans[i]) + "\n";
    RunResult r = inst.run(input, {"taro", "k"}, clocks());
    EXPECT_EQ(r.out.rfind("5級の掛算\n1項目の数の最大値は     9999 です。\n", 0), 0u) << r.out;
    const std::string &tail = texts::DRILL_ALL_RIGHT_TAIL;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos);
    // The yen amounts are shown with the yen mark of Shift_JIS, the byte 0x5C.
    EXPECT_NE(r.raw.find("\\ "), std::string::npos);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.read_raw("dat/taro/taro_5k.txt"),
              NOW_FIELDS + "9999 99 4 20 2 0   4.17  83.46\r\n");
    EXPECT_FALSE(inst.exists("dat/taro/fit.log"));

    // A second drill appends its own line.
    inst.run(input, {"taro", "k"}, clocks());
    EXPECT_EQ(inst.read("dat/taro/taro_5k.txt"), NOW_FIELDS + "9999 99 4 20 2 0   4.17  83.46\n" +
                                                     NOW_FIELDS +
                                                     "9999 99 4 20 2 0   4.17  83.46\n");
}

// A yen amount typed without its yen mark is kept as a mistake of that
// kind, told under the drill's result, and taro x brings the problem back
// first, typed right there with the backslash byte.
TEST(WineDrill, AMistakeKeptAndBroughtBackByTheMistakesDrill)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    graphs_off(inst, "kyuu_conf/5k.txt");
    std::vector<int> ans = drill_answers(grade5_kake(), NOW);
    std::string input;
    for (size_t i = 0; i < ans.size(); i++) {
        if (i == 11) input += grouped(ans[i]) + "\n";
        input += (i >= 10 ? "\\" : "") + grouped(ans[i]) + "\n";
    }
    RunResult r = inst.run(input, {"taro", "k"}, clocks());
    EXPECT_NE(r.out.find("1回まちがえました。\n  書き方(円記号) 1回\n\n"), std::string::npos)
        << r.out;

    const long later = NOW + 86400;
    std::vector<int> fresh = drill_answers(grade5_kake(), later);
    input = "\\" + grouped(ans[11]) + "\n";
    for (size_t i = 1; i < fresh.size(); i++)
        input += (i >= 10 ? "\\" : "") + grouped(fresh[i]) + "\n";
    r = inst.run(input, {"taro", "x", "k"},
                 {{"MIPA_FAKE_NOW", std::to_string(later)}, {"MIPA_FAKE_TICKS", "1000,83456"}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("まちがえた問題の練習です(まちがえた問題 1問、新しい問題 19問)。\n"
                          "5級の掛算\n",
                          0),
              0u)
        << r.out;
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("全問正解です。\n\n掛算のまちがえた問題は、あと1問残っています。\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read("dat/taro/taro_5k.txt"), NOW_FIELDS + "9999 99 4 20 2 1   4.17  83.46\n");
    EXPECT_TRUE(inst.exists("dat/taro/taro_5k_x.txt"));
}

// The full-width yen mark as the compiler writes "￥" is a yen mark too.
TEST(WineDrill, YenAmountsTypedWithTheFullWidthYen)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    graphs_off(inst, "kyuu_conf/5k.txt");
    std::vector<int> ans = drill_answers(grade5_kake(), NOW);
    std::string input;
    for (size_t i = 0; i < ans.size(); i++) input += (i >= 10 ? "￥" : "") + grouped(ans[i]) + "\n";
    RunResult r = inst.run(input, {"taro", "k"}, clocks());
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
}

// Full-width digits and commas as an input method types them in Shift_JIS
// (０ is 0x824F, ， 0x8143), after the yen mark and an ideographic space.
TEST(WineDrill, FullWidthAnswersAreRight)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    graphs_off(inst, "kyuu_conf/5k.txt");
    static const char *const DIGITS[] = {"０", "１", "２", "３", "４",
                                         "５", "６", "７", "８", "９"};
    std::vector<int> ans = drill_answers(grade5_kake(), NOW);
    std::string input;
    for (size_t i = 0; i < ans.size(); i++) {
        input += i >= 10 ? "￥　" : "";
        for (char ch : grouped(ans[i])) input += ch == ',' ? "，" : DIGITS[ch - '0'];
        input += "\n";
    }
    RunResult r = inst.run(input, {"taro", "k"}, clocks());
    EXPECT_EQ(r.out.find("もう一度"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.read("dat/taro/taro_5k.txt"), NOW_FIELDS + "9999 99 4 20 2 0   4.17  83.46\n");
}

// A かけ暗算 drill of 暗算3級: the 暗算 grade asked for at the first 暗算
// command is kept in Shift_JIS with CRLF like the settings file, the kind's
// conditions come from the installed Shift_JIS file, and its record carries
// the "a" of the 暗算 categories.
TEST(WineDrill, AMentalDrillAndItsGradeFile)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    graphs_off(inst, "kyuu_conf/anzan/3k.txt");
    DrillConditions c;
    c.kyuu = KYUU_ANZAN_PROBLEMS, c.max_num1 = 99, c.max_num2 = 99, c.enzan_bits = 4;
    c.mondai_num = 30, c.kou_num = 2;
    std::string input = "3\n";
    for (long long a : exact_answers(c, NOW)) input += grouped(a) + "\n";
    RunResult r = inst.run(input, {"taro", "ak"}, clocks());
    EXPECT_EQ(r.out.rfind("暗算の級がまだ決まっていません。\n暗算の級を入力してください。(1-10): \n"
                          "暗算の級を3級にしました。\n\n3級のかけ暗算\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("全問正解です。"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(inst.read_raw("dat/taro/taro_anzan.txt"),
              to_sjis("3\t\t\t\t# 暗算の級  (10-1級)\r\n"));
    const std::string record = inst.read_raw("dat/taro/taro_3ak.txt");
    EXPECT_EQ(record.rfind(NOW_FIELDS + "99 99 4 30 2 0 ", 0), 0u) << record;
    EXPECT_EQ(record.substr(record.size() - 2), "\r\n");
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(5));
}

// The grade-0 maximum in full-width digits, after a name with one.
TEST(WineCommands, FullWidthMaximumAfterAFullWidthName)
{
    Install inst;
    inst.write("dat/たろう２/たろう２.txt", grade0_settings());
    RunResult r = inst.run("n\n", {"たろう２　１２０"});
    EXPECT_EQ(r.out, "「演算する数の最大値」を120に変更しますか?(y/n): \n");
    EXPECT_EQ(r.status, 0);
}

TEST(WineDrill, WrongAnswersAreCountedAndTheRecordEndsInCrlf)
{
    Install inst;
    inst.write(SETTINGS, grade0_settings());
    DrillConditions c;
    c.kyuu = 0, c.max_num1 = 99, c.max_num2 = 99, c.enzan_str = "+-", c.enzan_bits = 3;
    c.mondai_num = 10, c.kou_num = 3, c.hyouji_format = 1;
    std::vector<int> ans = drill_answers(c, NOW);
    std::string input = "\nabc\n" + std::to_string(ans[0] + 1) + "\n";
    for (int a : ans) input += std::to_string(a) + "\n";
    RunResult r = inst.run(input, {"taro"}, clocks());
    EXPECT_NE(
        r.out.find("3回まちがえました。\n  答えなし 1回\n  一の位の数字 1回\n  その他 1回\n\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read_raw("dat/taro/taro_99_99_03_10_3.txt"),
              NOW_FIELDS + "99 99 3 10 3 3   8.35  83.46\r\n");
}

TEST(WineDisplayOnly, HeadlineAndTheNeedOfARecord)
{
    Install inst;
    display_only_needs_a_record(inst);
}

TEST(WineSettings, EveryFaultIsReportedAndChangesNothing)
{
    Install inst;
    for (const texts::SettingsFault &c : texts::settings_faults()) {
        inst.write(SETTINGS, c.file);
        const std::string before = inst.read_raw(SETTINGS);
        RunResult r = inst.run("", {"taro", "m"});
        EXPECT_EQ(r.out, c.message + PRESS_ENTER) << "file: " << c.file;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(inst.read_raw(SETTINGS), before);
    }
}

TEST(WineCommands, EditOpensTheSettingsFile)
{
    Install inst;
    edit_opens_the_settings_file(inst, "\\");
}

TEST(WineCommands, RemoveTakesExactlyThatLearnersFolder)
{
    Install inst;
    // Characters the command interpreter treats specially, all valid in a folder name.
    remove_takes_exactly_that_learners_folder(inst, "a&b;c^%PATH%!(x)'`$=,");
}

} // namespace

namespace
{

std::string mip(const char *name, int kyuu, int m, int k, int w)
{
    return std::string("name:") + name + "\nkyuu:" + std::to_string(kyuu) +
           "\nstart:26/12/01\nlatest:26/12/17\nkikan:16.0\nm_time:" + std::to_string(m) +
           "\nk_time:" + std::to_string(k) + "\nw_time:" + std::to_string(w) +
           "\nt_time:" + std::to_string(m + k + w) + "\n";
}

// The record list in Shift_JIS, opened through its script.
TEST(WineRecordList, TableInShiftJisOpenedThroughItsScript)
{
    Install inst;
    inst.write("dat/hana/recdat/hana_8.mip", mip("hana", 8, 3, 2, 1));
    inst.write("dat/taro/recdat/taro_9.mip", mip("taro", 9, 4, 4, 0));
    RunResult r = inst.run("", {"#"});
    // the class table from the summary files, then the closing: the console
    // stays until Enter
    EXPECT_EQ(r.out,
              "\n                     見取算                      掛算\n"
              "名前   級  最終練習  今週  計  最近  最短  目標  今週  計  最近  最短  目標\n"
              "hana*   8  26/12/17         3                           2\n"
              "taro*   9  26/12/17         4                           4\n\n"
              "           割算                                                  模擬試験\n"
              "名前   級  今週  計  最近  最短  目標  短縮(秒/週)  合格確率(%)  回数  最新  最高  "
              "直近10回合格\n"
              "hana*   8         1\n"
              "taro*   9\n\n"
              "*: 一部の記録が読めませんでした\n\n"
              "クラスの練習記録一覧のページ: " +
                  inst.root + "\\dat\\class.htm\n" + CLOSING);
    EXPECT_EQ(r.status, 0);
    const std::string htm = inst.read("dat/rec_list.htm");
    EXPECT_NE(htm.find("charset=Shift_JIS"), std::string::npos);
    EXPECT_LT(htm.find("<td>hana</td>"), htm.find("<td>taro</td>"));
    EXPECT_NE(htm.find("<td bgcolor=#cccccc></td>"), std::string::npos); // grade 9: no 割算
    EXPECT_EQ(inst.read_raw("dat/rec_list.vbs"), inst.read_raw("templete/rec_list.vbs"));
    EXPECT_EQ(inst.opened(), inst.root + "\\dat\\rec_list.vbs\n");
    const std::string listing = inst.read("dat/rec_list.txt");
    EXPECT_EQ(listing, inst.root + "\\dat\\hana\\recdat\\hana_8.mip\n" + inst.root +
                           "\\dat\\taro\\recdat\\taro_9.mip\n");
}

// A name whose Shift_JIS second byte is the separator's (ソ: 0x83 0x5C)
// still gets its latest page's link and its 暗算 grade in the record list.
TEST(WineRecordList, NameWithTheSeparatorsByteKeepsItsLinkAndAnzanGrade)
{
    Install inst;
    inst.write("dat/ソフト/recdat/ソフト_5.mip", mip("ソフト", 5, 3, 2, 1));
    inst.write("dat/ソフト/ソフト_5_2612.htm", "<html></html>\n");
    inst.write("dat/ソフト/ソフト_anzan.txt", "3\n");
    RunResult r = inst.run("", {"#"});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string htm = inst.read("dat/rec_list.htm");
    EXPECT_NE(htm.find("_5_2612.htm\">"), std::string::npos) << htm;
    EXPECT_NE(htm.find("<th>暗算の級</th>"), std::string::npos) << htm;
}

// "# csv" on Windows: the names and headings, Shift_JIS in the folder and
// the program, reach the spreadsheet's file as UTF-8 after its byte-order
// mark (ソ ends in the byte 0x5C), each line ending in CR LF.
TEST(WineClassTable, CsvFileIsUtf8)
{
    Install inst;
    inst.write("dat/ソフト/recdat/ソフト_5_class.txt",
               "name:ソフト\nkyuu:5\nm_total:3\nm_days:\nm_latest:100.0\nm_best:90.0\nend:\n");
    RunResult r = inst.run("", {"#", "csv"}, {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "クラスの練習記録一覧をCSVファイルに書き出しました: " + inst.root +
                         "\\dat\\class_261217.csv\n\n" + CLOSING);
    const std::string csv = inst.read_raw("dat/class_261217.csv");
    const std::string head = "\xEF\xBB\xBF名前,級,最終練習,見取算 今週,見取算 計,見取算 最近,";
    EXPECT_EQ(csv.compare(0, head.size(), head), 0) << csv;
    const std::string row = "\r\nソフト,5,,0,3,100.0,90.0,,";
    EXPECT_NE(csv.find(row), std::string::npos) << csv;
    EXPECT_EQ(csv.compare(csv.size() - 2, 2, "\r\n"), 0);
}

// The name check leaves the second byte of a two-byte character alone (ソ and
// 表 end in the byte 0x5C).
TEST(WineNewLearner, NamesWhoseSecondByteIsTheBackslashByte)
{
    for (const char *name : {"ソフト", "表"}) {
        Install inst;
        RunResult r = inst.run("y\nk\n7\n\n", {name});
        EXPECT_EQ(r.out.rfind("\"" + std::string(name) + "\"さん用のユーザファイルがありません", 0),
                  0u)
            << r.out;
        EXPECT_EQ(inst.read("dat/" + std::string(name) + "/" + name + ".txt"), graded_settings(7));
    }
}

// The full-width space of an input method (0x81 0x40 in Shift_JIS)
// separates the name line's tokens; a drill left at end of input records
// nothing.
TEST(WineStart, FullWidthSpaceSeparatesTheNameLine)
{
    Install inst;
    inst.write("dat/太郎/太郎.txt", graded_settings(5));
    RunResult r = inst.run("太郎　m\n");
    EXPECT_NE(r.out.find("5級の見取り算\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("入力が終わったので練習を中断しました。この練習は記録しません。\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.list("dat"), std::vector<std::string>{"太郎"});
    EXPECT_FALSE(inst.exists("dat/太郎/太郎_5m.txt"));
}

// Started from another folder, mipa.exe works in its own installation folder.
TEST(WineStart, StartedFromAnotherFolderUsesItsOwnInstallation)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    RunResult r = run_program(inst.root + "\\mipa.exe", {"taro", "d", "m"}, inst.base);
    EXPECT_NE(r.out.find("5級の見取り算\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"taro\"さんはこの設定で一度も練習していないので表示できません。"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1);
}

} // namespace
