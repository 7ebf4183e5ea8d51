// The pages where VBScript is gone: the opener scripts are still written,
// but when the Script Host or its VBScript engine is missing, or the host
// cannot be started, the page itself is opened (the recording opener stands
// for the browser, a copy of it for the Script Host); the summary page holds
// the same sections as the Linux program's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "../fixtures/expected_texts.h"
#include "../fixtures/page_cases.h"
#include "console/console.h"
#include "harness_win.h"
#include "platform/charset.h"
#include "reports/opener.h"

namespace
{

// The Script Host of a case, in a folder of its own below the installation's parent.
struct Host {
    const char *what;
    bool program;    // the host is the recording helper (else a text file)
    bool engine;     // vbscript.dll lies beside it
    bool script_ran; // the host was given the script (else the page was opened)
};

const Host HOSTS[] = {
    {"no host", false, false, false},
    {"a host that cannot be started", false, true, false},
    {"a host without its VBScript engine", true, false, false},
    {"a host with its engine", true, true, true},
};

// Lays the host out; returns its path (a host of neither kind is missing).
std::string lay_out(const Install &inst, const Host &h)
{
    const std::string dir = inst.base + "\\host";
    const std::string host = dir + "\\wscript.exe";
    if (h.program)
        spit(host, slurp(build_path(MIPA_RECORD_EXE)));
    else if (h.engine)
        spit(host, "not a program\r\n");
    if (h.engine) spit(dir + "\\vbscript.dll", "");
    return host;
}

TEST(WinePages, RecordListWithoutVbscriptOpensThePage)
{
    for (const Host &h : HOSTS) {
        Install inst;
        inst.write("dat/taro/recdat/taro_9.mip", "name:taro\nkyuu:9\n");
        RunResult r = inst.run("", {"#"}, {{"MIPA_SCRIPT_HOST", lay_out(inst, h)}});
        // the class table of the one row from its summary file, then the
        // closing: the console stays until Enter
        EXPECT_EQ(r.out,
                  "\n                     見取算                      掛算\n"
                  "名前   級  最終練習  今週  計  最近  最短  目標  今週  計  最近  最短  目標\n"
                  "taro*   9\n\n"
                  "           割算                                                  模擬試験\n"
                  "名前   級  今週  計  最近  最短  目標  短縮(秒/週)  合格確率(%)  回数  最新  "
                  "最高  直近10回合格\n"
                  "taro*   9\n\n"
                  "*: 一部の記録が読めませんでした\n\n"
                  "クラスの練習記録一覧のページ: " +
                      inst.root + "\\dat\\class.htm\n" + CLOSING)
            << h.what;
        EXPECT_EQ(r.err, "") << h.what;
        EXPECT_EQ(r.status, 0) << h.what;
        EXPECT_EQ(inst.read_raw("dat/rec_list.vbs"), inst.read_raw("templete/rec_list.vbs"))
            << h.what;
        const std::string dat = inst.root + "\\dat\\";
        EXPECT_EQ(inst.opened(), dat + (h.script_ran ? "rec_list.vbs\n" : "rec_list.htm\n"))
            << h.what;
    }
}

TEST(WinePages, SummaryPageWithoutVbscriptOpensThePage)
{
    for (const Host &h : HOSTS) {
        Install inst;
        inst.write("dat/taro/recdat/x", "");
        _putenv_s("MIPA_OPENER", build_path(MIPA_RECORD_EXE).c_str());
        _putenv_s("MIPA_RECORD", to_sjis(inst.base + "\\opened.txt").c_str());
        _putenv_s("MIPA_SCRIPT_HOST", to_sjis(lay_out(inst, h)).c_str());
        WCHAR old[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, old);
        SetCurrentDirectoryA(to_sjis(inst.root + "\\dat\\taro").c_str());
        int status = -1;
        try {
            open_summary_page("taro", 5, "2612");
        } catch (const RunEnd &end) {
            status = end.status;
        }
        SetCurrentDirectoryW(old);
        _putenv_s("MIPA_SCRIPT_HOST", "");
        EXPECT_EQ(status, -1) << h.what; // returned: the page or its script is on its way
        EXPECT_TRUE(inst.exists("dat/taro/taro.vbs")) << h.what;
        const std::string dir = inst.root + "\\dat\\taro\\";
        EXPECT_EQ(inst.opened(), dir + (h.script_ran ? "taro.vbs\n" : "taro_5_2612.htm\n"))
            << h.what;
    }
}

// An opener that cannot open the page (here one that is missing, reported as
// the command interpreter would) leaves its report on the console until
// Enter: the help page's run ends with the closing wait, and the summary
// page asks the run for it.
TEST(WinePages, AFailedOpenerEndsWithTheClosingWait)
{
    Install inst;
    const std::string opener = inst.base + "\\no-such-opener.exe";
    const std::string missing =
        "'" + opener +
        "' は、内部コマンドまたは外部コマンド、\n"
        "操作可能なプログラムまたはバッチ ファイルとして認識されていません。\n";
    RunResult r = inst.run("?\n", {}, {{"MIPA_OPENER", opener}});
    EXPECT_EQ(r.out, texts::PROMPT + CLOSING);
    EXPECT_EQ(r.err, missing);
    EXPECT_EQ(r.status, 0);

    inst.write("dat/taro/recdat/x", "");
    _putenv_s("MIPA_OPENER", to_sjis(opener).c_str());
    _putenv_s("MIPA_SCRIPT_HOST", to_sjis(inst.base + "\\no-host\\wscript.exe").c_str());
    WCHAR old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    SetCurrentDirectoryA(to_sjis(inst.root + "\\dat\\taro").c_str());
    EXPECT_TRUE(open_summary_page("taro", 5, "2612"));
    SetCurrentDirectoryW(old);
    _putenv_s("MIPA_SCRIPT_HOST", "");
    _putenv_s("MIPA_OPENER", build_path(MIPA_RECORD_EXE).c_str());
}

// The foot piece ends its lines with CRLF here: the graphs and the
// examination still come after the table, in the page's CRLF line ends.
TEST(WinePages, SummaryPageHoldsEverySection)
{
    Install inst;
    page_cases::page_holds_every_section(inst);
    const std::string raw = inst.read_raw("dat/taro/taro_5_2612.htm");
    size_t bare = raw.find('\n');
    while (bare != std::string::npos && bare > 0 && raw[bare - 1] == '\r')
        bare = raw.find('\n', bare + 1);
    EXPECT_EQ(bare, std::string::npos) << raw;
}

// The learner's 暗算 grade file in Shift_JIS: the 暗算 sections follow.
TEST(WinePages, SummaryPageHoldsTheMentalSections)
{
    Install inst;
    page_cases::page_holds_mental_sections(inst);
}

} // namespace
