// The desktop integration of mipa.exe under wine: the first-run shell link
// with its hotkey, read back through COM, and gnuplot's wgnuplot.ini.
#include <gtest/gtest.h>

#include "../fixtures/expected_texts.h"
#include "harness_win.h"

namespace
{

using texts::CREATED;
using texts::HOTKEY_Q;
using texts::hotkey_set;
using texts::LETTER_Q;
using texts::OFFER;

// What the helper reads from a link through IShellLinkA.
std::string link_info(const std::string &lnk)
{
    // A failed read comes back as text, for example "unreadable (2)", so the comparison in the
    // caller fails and shows the helper's exit status.
    RunResult r = run_program(build_path(MIPA_LNKINFO_EXE), {lnk}, desktop_dir());
    return r.status == 0 ? r.out : "unreadable (" + std::to_string(r.status) + ")";
}

// Builds the text a correct link must give, line for line as the helper prints it: 0x651 becomes
// "hotkey=0x0651", followed by the target and the working folder, both taken from the
// installation's root.
std::string link_info_of(const Install &inst, int hotkey)
{
    char hk[32];
    std::snprintf(hk, sizeof hk, "hotkey=0x%04X\n", hotkey);
    return hk + ("path=" + inst.root + "\\mipa.exe\n") + "workdir=" + inst.root + "\n";
}

TEST(WineLink, TheTemplateIsAShellLink)
{
    Install inst;
    EXPECT_EQ(link_info(inst.root + "\\templete\\mipa.lnk"), "hotkey=0x0000\npath=\nworkdir=\n");
}

TEST(WineLink, AcceptingPointsTheLinkAtThisProgramWithItsHotkey)
{
    struct Case {
        const char *input;
        std::string out;
        // Hotkey word of a shell link: the low byte is the key, the high byte the modifiers.
        // 0x0651 is 'Q' (0x51) with Ctrl and Alt (2 + 4); 0 means no hotkey.
        int hotkey;
    } cases[] = {
        {"y\n\nn\n\n", OFFER + CREATED + HOTKEY_Q + texts::LINK_END, 0},
        {"\n\nyes\nq\n\n",
         OFFER + CREATED + HOTKEY_Q + LETTER_Q + hotkey_set('Q') + texts::LINK_END, 0x0651},
        {"y\n\ny\n5\nz\n\n",
         OFFER + CREATED + HOTKEY_Q + LETTER_Q + texts::LETTER_AGAIN + hotkey_set('Z') +
             texts::LINK_END,
         0x065A},
        // Input ends while asking again: the default letter S.
        {"y\n\ny\n5\n",
         OFFER + CREATED + HOTKEY_Q + LETTER_Q + texts::LETTER_AGAIN + hotkey_set('S') +
             texts::LINK_END,
         0x0653},
    };
    for (const Case &c : cases) {
        // A new Install deletes the link the previous case left on the shared desktop. That link,
        // or the marker the constructor writes, would keep the program from making its offer.
        Install inst;
        inst.remove("no_shortcut");
        RunResult r = inst.run(c.input);
        EXPECT_EQ(r.out, c.out) << c.input;
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(inst.exists("no_shortcut"));
        EXPECT_EQ(link_info(desktop_dir() + "\\mipa.lnk"), link_info_of(inst, c.hotkey)) << c.input;
    }
}

TEST(WineLink, DecliningLeavesTheMarkerAndALinkStopsTheOffer)
{
    Install inst;
    inst.remove("no_shortcut");
    RunResult r = inst.run("n\n?\n");
    EXPECT_EQ(r.out, OFFER + texts::PROMPT);
    EXPECT_TRUE(inst.exists("no_shortcut"));
    // The marker alone silences the offer: the second run shows just the prompt.
    EXPECT_EQ(inst.run("?\n").out, texts::PROMPT);

    inst.remove("no_shortcut");
    // The template is copied unchanged, so its target is still empty; a file of this name on the
    // desktop is enough to stop the offer, and no marker is written for it.
    spit(desktop_dir() + "\\mipa.lnk", slurp(inst.root + "\\templete\\mipa.lnk"));
    EXPECT_EQ(inst.run("?\n").out, texts::PROMPT);
    EXPECT_FALSE(inst.exists("no_shortcut"));
}

TEST(WinePlotSettings, ResetQuestionRemovesWgnuplotIniOnlyOnYes)
{
    const std::string ini = app_data_dir() + "\\wgnuplot.ini";
    struct Case {
        const char *answer;
        std::string out;
        bool kept;
    } cases[] = {
        {"y\n\n", texts::PLOT_RESET_Q + texts::PLOT_RESET_YES + CLOSING, false},
        {"n\n\n", texts::PLOT_RESET_Q + texts::PLOT_RESET_NO + CLOSING, true},
    };
    for (const Case &c : cases) {
        Install inst;
        // Must come after the constructor, which deletes this file from the shared application
        // data folder.
        spit(ini, "[WGNUPLOT]\r\n");
        RunResult r = inst.run(c.answer, {"@"});
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0);
        // slurp gives an empty string for a missing file, so any content means the file was kept.
        EXPECT_EQ(!slurp(ini).empty(), c.kept);
        // The "@" is taken as a command and not as a learner's name, so no folder appears for it.
        EXPECT_FALSE(inst.exists("dat/@"));
    }
}

TEST(WinePlotSettings, PutInPlaceBeforeTheStatistics)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    const std::string ini = app_data_dir() + "\\wgnuplot.ini";
    ASSERT_EQ(slurp(ini), "");
    RunResult r = inst.run("", {"taro", "d", "m"}); // no record: the statistics refuse
    EXPECT_EQ(r.out, texts::DISPLAY_5M_NO_RECORD);
    const std::string copied = slurp(ini);
    // Compared as raw bytes, because read() would convert the encoding and drop the CR of the line
    // ends.
    EXPECT_EQ(copied, inst.read_raw("gnuplot/wgnuplot.ini"));
    EXPECT_NE(copied.find("GraphFont=MS Gothic"), std::string::npos);
    EXPECT_NE(copied.find("GraphSize=1024 768\r\n"), std::string::npos);

    // Present: left as the learner has it.
    spit(ini, "[WGNUPLOT]\r\nGraphSize=800 600\r\n");
    inst.run("", {"taro", "d", "m"});
    EXPECT_EQ(slurp(ini), "[WGNUPLOT]\r\nGraphSize=800 600\r\n");
}

// The plotting settings are prepared with the configured gnuplot.
TEST(WinePlotSettings, GnuplotRunsTheTemplateScriptFirst)
{
    Install inst;
    const std::string gp = build_path(MIPA_RECORD_EXE);
    inst.write("dat/taro/taro.txt", grade0_settings(gp));
    inst.run("", {"taro", "d"}, {{"MIPA_RECORD_EACH", "1"}});
    // The recorded text names the working folder first, then the argument in brackets; the
    // script's relative path climbs from dat\taro to the root.
    EXPECT_EQ(inst.opened(), "cwd " + inst.root + "\\dat\\taro\n[..\\..\\templete\\dumb.dem]\n");
    EXPECT_EQ(slurp(app_data_dir() + "\\wgnuplot.ini"), inst.read_raw("gnuplot/wgnuplot.ini"));
}

} // namespace
