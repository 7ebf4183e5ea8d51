// Whole runs of the desktop integration: the first-run link offer with its
// hotkey, the plotting settings question "@" and the window title.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../fixtures/expected_texts.h"
#include "harness.h"

namespace {

using texts::CREATED;
using texts::hotkey_set;
using texts::HOTKEY_Q;
using texts::LETTER_Q;
using texts::OFFER;
const std::string &END = texts::LINK_END;

const std::map<std::string, std::string> KDE = {{"XDG_CURRENT_DESKTOP", "KDE"}};

// What the name "?" prints without a display: the help page's address.
std::string help_line(const Install &inst)
{
    return "コマンド一覧のページ: file://" + inst.root + "/help.htm\n";
}

// A missing or empty file gives an empty string instead of an error, so the caller's searches for
// wanted text fail and report it.
std::string link_text(const Install &inst)
{
    std::ifstream in(inst.home + "/Desktop/mipa.desktop");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LinkOffer, DecliningLeavesTheMarkerAndGoesOnToTheName)
{
    Install inst;
    // The offer is made only while the marker file is gone; the result of the removal is ignored
    // because an absent marker serves as well.
    std::remove((inst.root + "/no_shortcut").c_str());
    RunResult r = inst.run("n\n?\n");
    EXPECT_EQ(r.out, OFFER + "お名前は？: \n" + help_line(inst));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(inst.exists("no_shortcut"));
    // The same installation runs again with the marker in place: the name is now the first
    // question, so the input starts with it.
    r = inst.run("?\n");
    EXPECT_EQ(r.out, "お名前は？: \n" + help_line(inst));
}

TEST(LinkOffer, AcceptingWritesAnEntryForThisProgramAndEndsTheRun)
{
    // Each input is a run's whole dialogue. In the second an empty line accepts the offer, yes
    // asks for a hotkey and q gives its letter; in the third 5 is refused and the letter asked
    // again before z. The low byte of X-Mipa-Hotkey is the ASCII code of the capital letter: 0x51
    // for Q, 0x5A for Z.
    struct Case {
        const char *input;
        std::string out;
        const char *hotkey;  // nullptr: no hotkey lines
    } cases[] = {
        {"y\n\nn\n\n", OFFER + CREATED + HOTKEY_Q + END, nullptr},
        {"\n\nyes\nq\n\n", OFFER + CREATED + HOTKEY_Q + LETTER_Q + hotkey_set('Q') + END,
         "X-KDE-Shortcuts=Ctrl+Alt+Q\nX-Mipa-Hotkey=0x0651\n"},
        {"y\n\ny\n5\nz\n\n",
         OFFER + CREATED + HOTKEY_Q + LETTER_Q + "(A-Z)のキーを指定してください。(a-z): " +
             hotkey_set('Z') + END,
         "X-KDE-Shortcuts=Ctrl+Alt+Z\nX-Mipa-Hotkey=0x065A\n"},
        // Input ends while asking again: the default letter S.
        {"y\n\ny\n5\n",
         OFFER + CREATED + HOTKEY_Q + LETTER_Q + "(A-Z)のキーを指定してください。(a-z): " +
             hotkey_set('S') + END,
         "X-KDE-Shortcuts=Ctrl+Alt+S\nX-Mipa-Hotkey=0x0653\n"},
    };
    for (const Case &c : cases) {
        // A fresh installation for each case: a link left by an earlier one would keep the offer
        // from being made.
        Install inst;
        std::remove((inst.root + "/no_shortcut").c_str());
        RunResult r = inst.run(c.input, {}, KDE);
        EXPECT_EQ(r.out, c.out) << c.input;
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(inst.exists("no_shortcut"));
        std::string text = link_text(inst);
        // The three lines are searched as one string, so their order and adjacency count too; the
        // quotes keep a path with spaces together.
        EXPECT_NE(text.find("Exec=\"" + inst.root + "/mipa\"\nPath=" + inst.root +
                            "\nTerminal=true\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Exec=mipa"), std::string::npos);
        EXPECT_EQ(text.find("X-KDE-Shortcuts") != std::string::npos, c.hotkey != nullptr);
        if (c.hotkey) {
            EXPECT_NE(text.find(c.hotkey), std::string::npos) << text;
        }
        struct stat st;
        // Fatal, because the mode below would be read from an unfilled struct if the file were
        // missing.
        ASSERT_EQ(stat((inst.home + "/Desktop/mipa.desktop").c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR);
    }
}

TEST(LinkOffer, OutsideKdeTheClosingTextsSayHowToBindTheKey)
{
    Install inst;
    std::remove((inst.root + "/no_shortcut").c_str());
    RunResult r = inst.run("y\n\ny\nq\n\n", {}, {{"XDG_CURRENT_DESKTOP", "GNOME"}});
    EXPECT_NE(r.out.find(hotkey_set('Q') +
                         "(このデスクトップではリンクのホットキーが使えないことがあります。"),
              std::string::npos)
        << r.out;
}

TEST(LinkOffer, NotMadeWithALinkOrWithoutADesktop)
{
    Install a;
    std::remove((a.root + "/no_shortcut").c_str());
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before the run starts.
    std::ofstream(a.home + "/Desktop/mipa.desktop") << "[Desktop Entry]\n";
    EXPECT_EQ(a.run("?\n").out, "お名前は？: \n" + help_line(a));

    Install b;
    std::remove((b.root + "/no_shortcut").c_str());
    std::filesystem::remove_all(b.home + "/Desktop");
    EXPECT_EQ(b.run("?\n").out, "お名前は？: \n" + help_line(b));
    // Without a Desktop folder the offer is passed over, not declined, so no marker may be left.
    EXPECT_FALSE(b.exists("no_shortcut"));
}

TEST(PlotSettings, ResetQuestionRemovesOnlyOnYes)
{
    const std::string &ask = texts::PLOT_RESET_Q;
    struct Case {
        const char *answer;
        std::string out;
        bool kept;
    } cases[] = {
        {"y\n\n", ask + texts::PLOT_RESET_YES + CLOSING, false},
        {"n\n\n", ask + texts::PLOT_RESET_NO + CLOSING, true},
    };
    for (const Case &c : cases) {
        Install inst;
        const std::string settings = inst.home + "/.config/mipa/gnuplotrc";
        std::filesystem::create_directories(inst.home + "/.config/mipa");
        std::ofstream(settings) << "set term dumb\n";
        RunResult r = inst.run(c.answer, {"@"});
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(std::filesystem::exists(settings), c.kept);
        // The name @ is a command here: it must not get a learner's folder under dat.
        EXPECT_FALSE(inst.exists("dat/@"));
    }
}

// The question names the font that the program's own settings give gnuplot.
TEST(PlotSettings, ResetQuestionNamesTheFontOfTheProgramsSettings)
{
    // The first settings hold a commented-out font and a real one in single quotes with a size:
    // the comment is passed over and ,11 is cut off. Without a font, or without the file
    // (nullptr), the question falls back to general words.
    struct Case {
        const char *gnuplotrc;
        const char *font_words;
    } cases[] = {
        {"# font \"Commented\"\nset term qt size 1024,768 font 'Noto Sans CJK JP,11'\n",
         "フォントを\"Noto Sans CJK JP\"にして"},
        {"set term x11 font \"VL Gothic\"\n", "フォントを\"VL Gothic\"にして"},
        {"set term qt size 1024,768\n", "フォントを「みぱ」の設定に戻して"},
        {nullptr, "フォントを「みぱ」の設定に戻して"},
    };
    for (const Case &c : cases) {
        Install inst;
        if (c.gnuplotrc)
            inst.write("gnuplot/gnuplotrc", c.gnuplotrc);
        else
            std::filesystem::remove(inst.root + "/gnuplot/gnuplotrc");
        RunResult r = inst.run("n\n\n", {"@"});
        EXPECT_EQ(r.out, std::string("gnuplotのグラフの表示") + c.font_words +
                             "、\nグラフの表示サイズを1024x768に設定しますか(y/n): \n" +
                             texts::PLOT_RESET_NO + CLOSING)
            << c.font_words;
    }
}

TEST(PlotSettings, PutBackBeforeTheNextGraphRun)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    const std::string settings = inst.home + "/.config/mipa/gnuplotrc";
    // Without this check a file already there could make the final comparison pass with nothing
    // put back.
    ASSERT_FALSE(std::filesystem::exists(settings));
    inst.run("", {"taro", "d", "m"});  // no record yet: the statistics refuse
    std::ifstream in(settings);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), inst.read("gnuplot/gnuplotrc"));
}

TEST(Title, SetOnlyOnATerminal)
{
    Install inst;
    RunResult pipe = inst.run("?\n");
    EXPECT_EQ(pipe.out.find('\033'), std::string::npos);
    // script runs the command on a pseudo-terminal, which a pipe cannot stand in for, and its log
    // goes to /dev/null. The inner quotes keep the shell from expanding ? as a file pattern.
    RunResult tty = inst.run_argv({"/usr/bin/script", "-qec", "./mipa '?'", "/dev/null"}, "");
    // ESC ] 0 ; text BEL is the xterm sequence that sets the window title.
    EXPECT_NE(tty.out.find("\033]0;mipa rev. 2.17\007"), std::string::npos) << tty.out;
}

}  // namespace
