// gnuplot as a Windows learner has it: named by a quoted path with blanks
// in the grade file, found below Program Files by its installer's layout
// when the PATH does not know it, and when it is nowhere, one notice per run
// after the command interpreter's report. A stand-in gnuplot.exe (the
// recording helper) shows which program ran with which arguments.
#include <gtest/gtest.h>

#include "harness_win.h"

namespace
{

const char *const GRADE_FILE = "kyuu_conf/5k.txt";

// A learner of grade 5 with one 掛算 record: a display-only run draws graphs.
void learner_with_record(const Install &inst)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_5k.txt",
               " 850815015 26/12/17 09:30:15 9999 99 4 20 2 0   4.17  83.46\n");
}

// The grade file with `line` as its gnuplot command.
void set_gnuplot(const Install &inst, const std::string &line)
{
    std::string text = inst.read(GRADE_FILE);
    const size_t at = text.find("gnuplot\t");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 7, line);
    inst.write(GRADE_FILE, text);
}

// The stand-in gnuplot put at `rel` below the installation's parent folder.
std::string stand_in(const Install &inst, const std::string &rel)
{
    const std::string path = inst.base + "\\" + rel;
    spit(path, slurp(build_path(MIPA_RECORD_EXE)));
    return path;
}

// Every folder where gnuplot's installer may have put it, pointed away.
std::map<std::string, std::string> no_install_folders()
{
    return {{"ProgramFiles", ""},
            {"ProgramW6432", ""},
            {"ProgramFiles(x86)", ""},
            {"LOCALAPPDATA", ""},
            {"MIPA_RECORD_EACH", "1"}};
}

const std::string TREND_RUN = "[.\\taro_5_henka.dem]\n";
const std::string MISSING = "'gnuplot' は、内部コマンドまたは外部コマンド、\n"
                            "操作可能なプログラムまたはバッチ ファイルとして認識されていません。\n";
const std::string NOTICE =
    "gnuplot for Windowsは、標準の場所にインストールすれば自動で見つかります。\n"
    "グラフの表示に必要ですので、インストールしてください。ほかの場所にインストールしたときは、"
    "\"kyuu_conf\\5k.txt\"の「gpファイル名」の行にgnuplot.exeのパスを書いてください"
    "(空白を含むパスは\"\"で囲みます)。練習と記録には影響ありません。\n";

TEST(WineGnuplot, AQuotedPathWithBlanksRuns)
{
    Install inst;
    learner_with_record(inst);
    const std::string gp = stand_in(inst, "my tools\\gnu plot\\gnuplot.exe");
    set_gnuplot(inst, "\"" + gp + "\"");
    RunResult r = inst.run("\n", {"taro", "d", "k"}, no_install_folders());
    EXPECT_EQ(r.err, "");
    const std::string opened = inst.opened();
    EXPECT_EQ(opened.rfind("cwd " + inst.root + "\\dat\\taro\n[..\\..\\templete\\dumb.dem]\n", 0),
              0u)
        << opened;
    EXPECT_NE(opened.find(TREND_RUN), std::string::npos) << opened;
}

TEST(WineGnuplot, FoundWhereItsInstallerPutsIt)
{
    struct Case {
        const char *var;    // the installation folder's variable
        const char *folder; // that folder below the installation's parent
        const char *rel;    // where the program lies in it
    } cases[] = {
        {"ProgramFiles", "Program Files", "gnuplot\\bin\\gnuplot.exe"},
        {"ProgramFiles(x86)", "Program Files (x86)", "gnuplot\\bin\\wgnuplot.exe"},
        {"LOCALAPPDATA", "AppData\\Local", "Programs\\gnuplot\\bin\\gnuplot.exe"},
    };
    for (const Case &c : cases) {
        Install inst;
        learner_with_record(inst);
        stand_in(inst, std::string(c.folder) + "\\" + c.rel);
        auto env = no_install_folders();
        env[c.var] = inst.base + "\\" + c.folder;
        RunResult r = inst.run("\n", {"taro", "d", "k"}, env);
        EXPECT_EQ(r.err, "") << c.rel;
        EXPECT_NE(inst.opened().find(TREND_RUN), std::string::npos) << c.rel;
    }
}

// Told once in the run, before the drill (the settings preparation); the
// graphs after it do not try again. The default folder is named where the
// system names one.
TEST(WineGnuplot, NowhereTheReportIsFollowedByOneNoticePerRun)
{
    Install inst;
    learner_with_record(inst);
    RunResult r = inst.run("\n", {"taro", "d", "k"}, no_install_folders());
    EXPECT_EQ(r.err, MISSING + NOTICE);
    EXPECT_EQ(r.out.find("gnuplot for Windows"), std::string::npos);
    EXPECT_EQ(r.status, 0);

    auto env = no_install_folders();
    env["ProgramW6432"] = "C:\\Program Files";
    r = inst.run("\n", {"taro", "d", "k"}, env);
    const std::string named = "gnuplot for Windowsは、標準の場所(\"C:\\Program Files\\gnuplot\")に"
                              "インストールすれば自動で見つかります。\n";
    EXPECT_EQ(r.err, MISSING + named + NOTICE.substr(NOTICE.find('\n') + 1));
}

// Installed where the learner's folder is too long for a started program's
// working folder (the program itself still starts), the run names that
// folder as the cause, once, and not a missing gnuplot.
TEST(WineGnuplot, AFolderTooLongForGnuplotIsNamed)
{
    Install inst;
    const std::string name(64, 'n'); // the longest name
    inst.write("dat/" + name + "/" + name + ".txt", graded_settings(5));
    inst.write("dat/" + name + "/" + name + "_5k.txt",
               " 850815015 26/12/17 09:30:15 9999 99 4 20 2 0   4.17  83.46\n");
    // mipa.exe in 248 characters, the learner's folder in 307 (wine starts
    // programs in working folders of up to about 290)
    std::string deep = inst.base;
    while (deep.size() < 198) deep += "\\" + std::string(40, 'd');
    deep += "\\" + std::string(238 - deep.size() - 1, 'e');
    copy_tree(inst.root, deep);
    RunResult r =
        run_program(deep + "\\mipa.exe", {name, "d", "k"}, inst.base, no_install_folders());
    const std::string told = "gnuplotの作業フォルダ\"" + deep + "\\dat\\" + name +
                             "\"のパスが長すぎるため、gnuplotを起動できません。"
                             "mipaのフォルダを短いパスの場所(例: C:\\mipa)に移してください。"
                             "練習と記録には影響ありません。\n";
    EXPECT_EQ(r.err.rfind(told, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find(told, 1), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("gnuplot'"), std::string::npos) << r.err;
}

} // namespace
