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
    "グラフの表示にはgnuplot for Windowsが必要です。インストールして、\"kyuu_conf\\5k.txt\"の"
    "「gpファイル名」の行にgnuplot.exeのパスを書いてください(空白を含むパスは\"\"で囲みます)。"
    "練習と記録には影響ありません。\n";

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

TEST(WineGnuplot, NowhereTheReportIsFollowedByOneNoticePerRun)
{
    Install inst;
    learner_with_record(inst);
    RunResult r = inst.run("\n", {"taro", "d", "k"}, no_install_folders());
    ASSERT_EQ(r.err.rfind(MISSING + NOTICE, 0), 0u) << r.err;
    std::string rest = r.err.substr(MISSING.size() + NOTICE.size());
    int reports = 1;
    for (; rest.rfind(MISSING, 0) == 0; reports++) rest.erase(0, MISSING.size());
    EXPECT_EQ(rest, "") << r.err;
    EXPECT_EQ(reports, 2); // the settings preparation and the trend graph
    EXPECT_EQ(r.out.find("gnuplot for Windows"), std::string::npos);
    EXPECT_EQ(r.status, 0);
}

} // namespace
