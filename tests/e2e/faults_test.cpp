// Runs that meet a fault of their surroundings: a full disk, folders that
// cannot be written, a folder where a file should be. Each ends with the
// fault's message and status 1, and leaves every file whole: as it was, or
// (for what the run had finished before the fault) complete.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "harness.h"
#include "learners.h"

namespace
{

namespace fs = std::filesystem;

const std::string SETTINGS = "dat/taro/taro.txt";
const std::string GRADE0 = grade0_settings();
const std::string RECORD0 = "taro_99_99_03_10_3.txt";
const std::map<std::string, std::string> CLOCKS = {{"MIPA_FAKE_NOW", "1797467415"},
                                                   {"MIPA_FAKE_TICKS", "1000,83456"}};
const std::string RECORD_LINE = " 850815015 26/12/17 09:30:15 99 99 3 10 3 0   8.35  83.46\n";

// Every file of the installation folder and of HOME, with its content.
std::map<std::string, std::string> files_of(const Install &inst)
{
    std::map<std::string, std::string> files;
    for (const std::string &top : {inst.root, inst.home}) {
        for (const auto &e : fs::recursive_directory_iterator(top)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = fs::relative(e.path(), inst.root).string();
            files[rel] = inst.read(rel);
        }
    }
    return files;
}

// The files that differ between two snapshots, as one text for the failure message.
std::string changed(const std::map<std::string, std::string> &before,
                    const std::map<std::string, std::string> &after)
{
    std::string out;
    for (const auto &kv : after) {
        auto it = before.find(kv.first);
        if (it == before.end())
            out += "new " + kv.first + "\n";
        else if (it->second != kv.second)
            out += "changed " + kv.first + "\n";
    }
    for (const auto &kv : before)
        if (!after.count(kv.first)) out += "gone " + kv.first + "\n";
    return out;
}

// A learner's installation as after earlier runs: the plotting settings are
// in place in HOME (a run copies them there before the drill).
void with_plot_settings(const Install &inst)
{
    fs::create_directories(inst.home + "/.config/mipa");
    fs::copy_file(inst.root + "/gnuplot/gnuplotrc", inst.home + "/.config/mipa/gnuplotrc");
}

struct FaultCase {
    const char *what;
    std::string settings; // "" for a new learner
    std::vector<std::string> args;
    std::string input;
    std::string ending; // the end of what the run prints
};

// The cases where a file cannot be written, each of the program's own writes:
// the error number and the line of its cause. A settings file is named with
// the cause, no copy command (the Windows program's words), and a change is
// not announced before it is made.
std::vector<FaultCase> write_faults(const std::string &error, const std::string &cause,
                                    const std::string &record_line)
{
    const std::string failed =
        "\"dat/taro/taro.txt\"に書き込めませんでした。(エラー" + error + ")\n" + cause;
    return {
        {"record line",
         GRADE0,
         {"taro"},
         learners::grade0_input(1797467415),
         "\"" + RECORD0 + "\"に練習記録を書き込めませんでした。(エラー" + error + ")\n" +
             "今回の記録は次のとおりです。必要なら書き留めてください。\n" + record_line + "\n" +
             CLOSING},
        {"target time",
         graded_settings(5),
         {"taro", "m", "3.5"},
         "y\n",
         "(y/n(終了)/別の目標時間): " + failed + CLOSING},
        {"grade",
         graded_settings(5),
         {"taro", "c", "7"},
         "",
         "現在の級は5級です。\n\n" + failed + CLOSING},
        {"maximum value",
         GRADE0,
         {"taro", "120"},
         "y\n",
         "「演算する数の最大値」を120に変更しますか?(y/n): \n" + failed},
        {"new learner by grade",
         "",
         {},
         "taro\ny\nk\n5\n",
         "(3-9): \n\"dat/taro/taro.txt\"を作成できませんでした。\n\n" + std::string(CLOSING)},
        {"new learner by conditions",
         "",
         {},
         "taro\ny\nj\n",
         "\"taro e\"で編集できます。\n\n" + failed + CLOSING},
    };
}

void expect_fault_ends_cleanly(const Install &inst, const FaultCase &fc, const RunResult &r,
                               const std::map<std::string, std::string> &before)
{
    EXPECT_EQ(r.status, 1) << fc.what << "\n" << r.out;
    ASSERT_GE(r.out.size(), fc.ending.size()) << fc.what << "\n" << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - fc.ending.size()), fc.ending) << fc.what;
    EXPECT_EQ(changed(before, files_of(inst)), "") << fc.what;
}

TEST(Faults, WriteRefusedOnAFullDisk)
{
    for (const FaultCase &fc : write_faults("28", "ディスクに空きがありません。\n", RECORD_LINE)) {
        Install inst;
        if (!fc.settings.empty()) inst.write(SETTINGS, fc.settings);
        with_plot_settings(inst);
        const auto before = files_of(inst);
        std::map<std::string, std::string> env = CLOCKS;
        env["MIPA_FAIL_WRITE"] = fc.what == std::string("record line") ? RECORD0 : "taro.txt";
        RunResult r = inst.run(fc.input, fc.args, env);
        expect_fault_ends_cleanly(inst, fc, r, before);
    }
}

// The same on a real full disk and on a read-only folder, which need a mount
// that only the run sees: as root, or in a user namespace. Without either
// (a container without the right to mount) these are skipped.
TEST(Faults, RealFullDiskAndReadOnlyFolders)
{
    if (!Install::mounts_available()) GTEST_SKIP() << "no mount namespace here";
    for (bool read_only : {false, true}) {
        for (const FaultCase &fc : write_faults(read_only ? "30" : "28",
                                                read_only ? "読み取り専用になっています。\n"
                                                          : "ディスクに空きがありません。\n",
                                                RECORD_LINE)) {
            Install inst;
            if (!fc.settings.empty())
                inst.write(SETTINGS, fc.settings);
            else
                fs::create_directories(inst.root + "/dat/taro");
            with_plot_settings(inst);
            const auto before = files_of(inst);
            RunResult r = inst.run_mounted({{"dat/taro", read_only}}, fc.input, fc.args, CLOCKS);
            expect_fault_ends_cleanly(inst, fc, r, before);
        }
    }
}

TEST(Faults, ReadOnlyInstallationFolder)
{
    if (!Install::mounts_available()) GTEST_SKIP() << "no mount namespace here";
    Install inst;
    const auto before = files_of(inst);
    RunResult r = inst.run_mounted({{"", true}}, "taro\ny\nk\n5\n");
    EXPECT_EQ(r.status, 1);
    const std::string ending =
        "(3-9): \n\"dat/taro/taro.txt\"を作成できませんでした。\n\n" + std::string(CLOSING);
    EXPECT_EQ(r.out.substr(r.out.size() - ending.size()), ending) << r.out;
    EXPECT_EQ(changed(before, files_of(inst)), "");
}

// A grade-5 learner with 35 practices of 見取り算, whose display-only run
// draws the trend and histogram and writes the summary page.
void graded_learner(const Install &inst)
{
    inst.write(SETTINGS, graded_settings(5));
    inst.write("dat/taro/taro_5m.txt",
               learners::earlier_record(35, 759096000, 10, 10, 3, 9999, 9999, 30.0));
    with_plot_settings(inst);
}

// Files that gnuplot saves itself (the fits, the measured range).
bool saved_by_gnuplot(const std::string &path)
{
    for (const char *end : {"_fit.txt", "_cd.txt", "_range.dem"})
        if (path.size() > std::strlen(end) &&
            path.compare(path.size() - std::strlen(end), std::strlen(end), end) == 0)
            return true;
    return false;
}

// The graph and report phases on a disk that fills up at one point after
// another: every file they leave is the old one or the one of a run that had
// room, never a part of it.
TEST(Faults, GraphAndReportFilesOnAFullDiskAreWholeOrOld)
{
    if (!Install::mounts_available()) GTEST_SKIP() << "no mount namespace here";
    std::map<std::string, std::string> complete;
    {
        Install inst;
        graded_learner(inst);
        ASSERT_EQ(inst.run("", {"taro", "d", "m"}, CLOCKS).status, 0);
        complete = files_of(inst);
    }
    for (size_t room : {8192, 20480, 40960}) {
        Install inst;
        graded_learner(inst);
        const auto before = files_of(inst);
        inst.run_mounted({{"dat/taro", false, room}}, "", {"taro", "d", "m"}, CLOCKS);
        for (const auto &kv : files_of(inst)) {
            if (saved_by_gnuplot(kv.first)) continue; /* gnuplot's own files */
            auto old = before.find(kv.first);
            const bool is_old = old != before.end() && old->second == kv.second;
            auto done = complete.find(kv.first);
            const bool is_complete = done != complete.end() && done->second == kv.second;
            EXPECT_TRUE(is_old || is_complete) << kv.first << " with " << room << " bytes free";
        }
    }
}

// Each file of the graph and report phases that cannot be written is
// reported with its message and leaves no page made of some of its pieces.
// The run ends with status 1, except for the histogram's data, without which
// the run goes on (no histogram).
TEST(Faults, GraphAndReportFilesThatCannotBeWrittenAreReported)
{
    struct Case {
        const char *file;
        int status;
    } cases[] = {
        {"taro_5m_nowd.txt", 1}, {"taro_5_m_renrec.txt", 1}, {"taro_5_henka.dem", 1},
        {"taro_5m_hist.txt", 0}, {"taro_5_leg.txt", 1},      {"taro_head.txt", 1},
        {"taro_5_2401.htm", 1},  {"taro_5m_rec.txt", 1},
    };
    for (const Case &c : cases) {
        Install inst;
        graded_learner(inst);
        std::map<std::string, std::string> env = CLOCKS;
        env["MIPA_FAIL_WRITE"] = c.file;
        RunResult r = inst.run("", {"taro", "d", "m"}, env);
        EXPECT_EQ(r.status, c.status) << c.file;
        EXPECT_NE(r.out.find(std::string(c.file) +
                             "\"が開けませんでした。\nディスクに空きがありません。\n\n"),
                  std::string::npos)
            << c.file << "\n"
            << r.out;
        const std::string page = inst.read("dat/taro/taro_5_2401.htm");
        EXPECT_TRUE(page.empty() || page.find("</html>") != std::string::npos) << c.file;
    }
}

TEST(Faults, FolderInTheFilesPlace)
{
    struct Case {
        const char *what;
        std::string folder;
        std::vector<std::string> args;
        std::string ending;
    } cases[] = {
        {"settings file",
         SETTINGS,
         {"taro", "m"},
         "\"dat/taro/taro.txt\"から「級」の行が読み込めません。\n" + std::string(PRESS_ENTER)},
        {"configuration file",
         "kyuu_conf/5m.txt",
         {"taro", "m"},
         "\"kyuu_conf/5m.txt\"から「演算する数の最大値1」の行が読み込めません。\n" +
             std::string(PRESS_ENTER)},
        {"record shown",
         "dat/taro/" + RECORD0,
         {"taro", "d"},
         "\"taro\"さんはこの設定で一度も練習していないので表示できません。\n\n" +
             std::string(CLOSING)},
    };
    for (const Case &c : cases) {
        Install inst;
        if (c.folder != SETTINGS)
            inst.write(SETTINGS,
                       c.args.size() == 2 && c.args[1] == "d" ? GRADE0 : graded_settings(5));
        fs::remove(inst.root + "/" + c.folder);
        fs::create_directories(inst.root + "/" + c.folder);
        with_plot_settings(inst);
        const auto before = files_of(inst);
        RunResult r = inst.run("", c.args, CLOCKS);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        ASSERT_GE(r.out.size(), c.ending.size()) << c.what << "\n" << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - c.ending.size()), c.ending) << c.what;
        EXPECT_EQ(changed(before, files_of(inst)), "") << c.what;
    }
}

} // namespace
