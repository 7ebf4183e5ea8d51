// Whole runs of "taro e": the learner's terminal editor, the desktop's opener,
// or the settings file's path when neither can be started.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "harness.h"

namespace
{

const char *const SETTINGS = "dat/taro/taro.txt";

// An editor that notes its arguments and whether its input is a terminal,
// adds a line to the file it was given, and ends with `status`.
std::string make_editor(const Install &inst, const std::string &name, int status)
{
    const std::string path = inst.home + "/" + name;
    std::ofstream(path)
        << "#!/bin/sh\n"
        << "{ printf '%s|' \"$@\"; [ -t 0 ] && printf tty; echo; } >> \"$HOME/edited.txt\"\n"
        << "for last; do :; done\n"
        << "echo '# edited' >> \"$last\"\n"
        << "exit " << status << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string no_editor(const Install &inst)
{
    return "設定ファイルは\"" + inst.root + "/" + SETTINGS + "\"です。\n" +
           "エディタが見つかりませんでした。\nこのファイルを直接エディタで編集するか、\n"
           "環境変数VISUALかEDITORにエディタを設定して、端末から実行してください。\n\n" +
           CLOSING;
}

// The text of a terminal run after the title that it sets first.
std::string after_title(const std::string &out)
{
    const size_t at = out.find('\007');
    return at == std::string::npos ? out : out.substr(at + 1);
}

TEST(EditOnATerminal, VisualThenEditorRunAndAreWaitedFor)
{
    struct Case {
        const char *visual; // "ed": the recording editor; "" unset
        const char *editor;
        const char *args; // what the editor that ran was given before the file
        std::string out;  // printed before the title is given back
        int status;
    } cases[] = {
        {"ed -w --wait", "other", "-w|--wait|", "", 0},
        {"", "ed  -n\t", "-n|", "", 0},
        {"missing-editor -x", "ed", "",
         "環境変数VISUALのエディタ\"missing-editor\"が見つかりません。\n", 0},
        {"fails", "ed", "",
         "エディタ\"@/fails\"が終了状態3で終わりました。\n" + std::string(CLOSING), 1},
    };
    for (const Case &c : cases) {
        Install inst;
        inst.write(SETTINGS, graded_settings(5));
        const std::string ed = make_editor(inst, "ed", 0);
        make_editor(inst, "other", 0);
        const std::string fails = make_editor(inst, "fails", 3);
        auto expand = [&](std::string v) {
            for (const char *name : {"ed", "other", "fails"}) {
                if (v.compare(0, std::strlen(name), name) == 0 &&
                    (v.size() == std::strlen(name) || v[std::strlen(name)] == ' '))
                    v = inst.home + "/" + v;
            }
            return v;
        };
        std::map<std::string, std::string> env;
        if (*c.visual) env["VISUAL"] = expand(c.visual);
        env["EDITOR"] = expand(c.editor);
        RunResult r = inst.run_on_terminal({"taro", "e"}, env);
        std::string want = c.out;
        const size_t at = want.find('@');
        if (at != std::string::npos) want.replace(at, 1, inst.home);
        EXPECT_EQ(after_title(r.out), want + (c.status ? "\n" : "") + "\033[23;0t") << c.visual;
        EXPECT_EQ(r.status, c.status) << c.visual;
        // The editor ran on the terminal with the file's full path, before the run ended.
        EXPECT_EQ(inst.read("../home/edited.txt"), c.args + inst.root + "/" + SETTINGS + "|tty\n")
            << c.visual;
        EXPECT_EQ(inst.read(SETTINGS), graded_settings(5) + "# edited\n");
        EXPECT_FALSE(std::filesystem::exists(inst.home + "/opened.txt"));
    }
}

// Ctrl+C in the editor ends the editor, not the run, which says how it ended.
TEST(EditOnATerminal, InterruptReachesOnlyTheEditor)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    const std::string ed = inst.home + "/slow";
    std::ofstream(ed) << "#!/bin/sh\ntouch \"$HOME/started\"\nexec sleep 30\n";
    std::filesystem::permissions(ed, std::filesystem::perms::owner_all);
    bool interrupted = false, pressed = false;
    RunResult r =
        inst.run_on_terminal({"taro", "e"}, {{"EDITOR", ed}}, [&](const std::string &out) {
            if (!interrupted && std::filesystem::exists(inst.home + "/started")) {
                interrupted = true;
                return std::string("\003");
            }
            if (!pressed && out.find("Enterキーを押してください") != std::string::npos) {
                pressed = true;
                return std::string("\n");
            }
            return std::string();
        });
    EXPECT_NE(r.out.find("エディタ\"" + ed + "\"が終了状態130で終わりました。\n" + CLOSING),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 1);
}

TEST(EditWithoutATerminal, TheOpenerOrThePath)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    const std::string ed = make_editor(inst, "ed", 0);
    const std::string file = inst.root + "/" + SETTINGS;

    // Not at a terminal, the editor variables are not for this run.
    RunResult r = inst.run("\n", {"taro", "e"}, {{"EDITOR", ed}});
    EXPECT_EQ(r.out, no_editor(inst));
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(inst.exists("../home/edited.txt"));

    std::map<std::string, std::string> display = inst.display_env();
    display["EDITOR"] = ed;
    r = inst.run("", {"taro", "e"}, display);
    EXPECT_EQ(r.out, "設定ファイル: " + file + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(inst.opened(), file + "\n");

    // An opener that cannot be found is said, and the path follows.
    display["MIPA_OPENER"] = inst.home + "/no-such-opener";
    r = inst.run("\n", {"taro", "e"}, display);
    EXPECT_EQ(r.out,
              "\"" + file + "\"を開くプログラムを起動できませんでした。\n" + no_editor(inst));
    EXPECT_EQ(r.status, 1);
}

// A folder for PATH that holds the system's editors given (sensible-editor,
// editor, vi), each noting its name and arguments and ending with `status`.
std::string system_editors(const Install &inst, const std::vector<std::string> &names,
                           int status = 0)
{
    const std::string bin = inst.home + "/bin";
    std::filesystem::create_directories(bin);
    for (const std::string &name : names) {
        std::ofstream(bin + "/" + name) << "#!/bin/sh\n"
                                        << "echo \"${0##*/} $*\" >> \"$HOME/edited.txt\"\n"
                                        << "exit " << status << "\n";
        std::filesystem::permissions(bin + "/" + name, std::filesystem::perms::owner_all);
    }
    return bin;
}

// Without $VISUAL and $EDITOR the system's own choice runs: sensible-editor,
// else editor, else vi, as found on PATH, with the file's full path.
TEST(EditOnATerminal, WithoutEditorVariablesTheSystemsChoice)
{
    const struct {
        std::vector<std::string> on_path;
        const char *ran;
    } cases[] = {
        {{"sensible-editor", "editor", "vi"}, "sensible-editor"},
        {{"editor", "vi"}, "editor"},
        {{"vi"}, "vi"},
    };
    for (const auto &c : cases) {
        Install inst;
        inst.write(SETTINGS, graded_settings(5));
        const std::string bin = system_editors(inst, c.on_path);
        RunResult r = inst.run_on_terminal({"taro", "e"}, {{"PATH", bin}});
        EXPECT_EQ(after_title(r.out), "\033[23;0t") << c.ran;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(inst.read("../home/edited.txt"),
                  std::string(c.ran) + " " + inst.root + "/" + SETTINGS + "\n");
    }

    // A variable's editor that is missing is said; the system's choice follows.
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    const std::string bin = system_editors(inst, {"vi"}, 2);
    RunResult r = inst.run_on_terminal({"taro", "e"}, {{"PATH", bin}, {"EDITOR", "gone"}});
    EXPECT_EQ(after_title(r.out), "環境変数EDITORのエディタ\"gone\"が見つかりません。\n"
                                  "エディタ\"vi\"が終了状態2で終わりました。\n" +
                                      std::string(CLOSING) + "\n\033[23;0t");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read("../home/edited.txt"), "vi " + inst.root + "/" + SETTINGS + "\n");
}

TEST(EditOnATerminal, WithoutAnyEditorTheOpenerOrThePath)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    const std::string file = inst.root + "/" + SETTINGS;
    const std::string no_editors = system_editors(inst, {});
    std::map<std::string, std::string> display = inst.display_env();
    display["PATH"] = no_editors;
    RunResult r = inst.run_on_terminal({"taro", "e"}, display);
    EXPECT_EQ(after_title(r.out), "設定ファイル: " + file + "\n\033[23;0t");
    EXPECT_EQ(inst.opened(), file + "\n");

    r = inst.run_on_terminal({"taro", "e"}, {{"VISUAL", " "}, {"PATH", no_editors}});
    EXPECT_EQ(after_title(r.out), no_editor(inst) + "\n\033[23;0t");
    EXPECT_EQ(r.status, 1);
}

} // namespace
