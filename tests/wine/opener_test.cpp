// The Windows opener scripts, called in the folders a run is in: the summary
// page's <name>.vbs (its page address checked by running it with cscript)
// and the record list's rec_list.vbs.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "console/console.h"
#include "harness_win.h"
#include "platform/charset.h"
#include "reports/opener.h"

namespace
{

// Runs `f` with the working folder `dir` and the recording opener, as a run
// would; returns the status the run would end with, or -1 when f returned.
template <class F> int in_folder(const Install &inst, const std::string &dir, F f)
{
    _putenv_s("MIPA_OPENER", build_path(MIPA_RECORD_EXE).c_str());
    _putenv_s("MIPA_RECORD", to_sjis(inst.base + "\\opened.txt").c_str());
    WCHAR old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    SetCurrentDirectoryA(to_sjis(inst.root + "\\" + dir).c_str());
    int status = -1;
    try {
        f();
    } catch (const RunEnd &end) {
        status = end.status;
    }
    std::fflush(stdout);
    SetCurrentDirectoryW(old);
    return status;
}

TEST(WineOpener, SummaryPageScriptNamesThePageByItsFileUrl)
{
    Install inst;
    const std::string name = "太郎"; // in the program's own code page below
    inst.write("dat/" + name + "/recdat/x", "");
    EXPECT_EQ(in_folder(inst, "dat\\" + name, [&] { open_summary_page(to_sjis(name), 5, "2612"); }),
              -1);
    const std::string script = "dat/" + name + "/" + name + ".vbs";
    const std::string text = inst.read(script);
    const std::string head = "Set objWshShell = CreateObject(\"WScript.Shell\")\n"
                             "FileURL = \"file:///\" & objWshShell.CurrentDirectory & \"/" +
                             name + "_5_2612.htm\"\n";
    EXPECT_EQ(text, head + inst.read("templete/Open_vbs.txt"));
    EXPECT_EQ(inst.opened(), inst.root + "\\dat\\" + name + "\\" + name + ".vbs\n");

    // The script as the Script Host runs it, showing the address it would open.
    const std::string run_line = "objWshShell.Run \"\"\"\" & FileURL & \"\"\"\", 1, False";
    std::string shown = text;
    ASSERT_NE(shown.find(run_line), std::string::npos) << text;
    shown.replace(shown.find(run_line), run_line.size(), "WScript.Echo FileURL");
    inst.write("dat/" + name + "/show.vbs", shown);
    RunResult r =
        run_program("cscript.exe", {"//nologo", "show.vbs"}, inst.root + "\\dat\\" + name);
    std::string url = "file:///" + inst.root + "/dat/" + name + "/" + name + "_5_2612.htm";
    for (size_t p; (p = url.find('\\')) != std::string::npos;) url[p] = '/';
    url.replace(url.find(' '), 1, "%20");
    EXPECT_EQ(r.out, url + "\n") << r.err;
}

TEST(WineOpener, MissingTemplateEndsAfterTwoWaits)
{
    Install inst;
    inst.write("dat/taro/recdat/x", "");
    inst.remove("templete/Open_vbs.txt");
    EXPECT_EQ(in_folder(inst, "dat\\taro", [&] { open_summary_page("taro", 5, "2612"); }), 1);
    EXPECT_EQ(inst.opened(), "");
}

TEST(WineOpener, RecordListScriptIsCopiedOnceAndStarted)
{
    Install inst;
    EXPECT_EQ(in_folder(inst, "dat", [] { open_record_list(); }), -1);
    EXPECT_EQ(inst.read_raw("dat/rec_list.vbs"), inst.read_raw("templete/rec_list.vbs"));
    EXPECT_EQ(inst.opened(), inst.root + "\\dat\\rec_list.vbs\n");

    inst.write("dat/rec_list.vbs", "' the learner's own opener\n");
    EXPECT_EQ(in_folder(inst, "dat", [] { open_record_list(); }), -1);
    EXPECT_EQ(inst.read("dat/rec_list.vbs"), "' the learner's own opener\n");
}

TEST(WineCharset, TwoByteCharactersAreOneCharacter)
{
    const std::string s = to_sjis("1ソ2表") + "\x83"; // ソ and 表 end in 0x5C; a lead byte alone
    EXPECT_EQ(plat_char_at(s, 0), "1");
    EXPECT_EQ(plat_char_at(s, 1), to_sjis("ソ"));
    EXPECT_EQ(plat_char_at(s, 2), to_sjis("ソ"));
    EXPECT_EQ(plat_char_at(s, 4), to_sjis("表"));
    EXPECT_EQ(plat_char_at(s, 6), "\x83");
    EXPECT_FALSE(plat_has_ascii(to_sjis("ソ表ポ"), '\\'));
    EXPECT_FALSE(plat_has_ascii(to_sjis("ポ"), '|'));
    EXPECT_TRUE(plat_has_ascii(to_sjis("ソ\\"), '\\'));
    EXPECT_TRUE(plat_has_ascii("a/b", '/'));
}

} // namespace
