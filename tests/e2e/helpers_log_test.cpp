// Whole runs where the programs that mipa starts talk: what gnuplot, the
// browser opener and the browser print goes to mipa_helpers.log of the
// learner's folder (of dat for the record list), not to the terminal; a
// failure is told in one line, and the summary page then follows as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness.h"
#include "learners.h"

namespace
{

const char *const PROMPT = "Enterキーを押してください";

// A program of the test's HOME made from a shell script.
std::string program(const Install &inst, const std::string &name, const std::string &script)
{
    const std::string path = inst.home + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << script;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// An opener that talks as a browser starting up does and ends with `status`.
std::string talking_opener(const Install &inst, int status)
{
    return program(inst, "opener" + std::to_string(status) + ".sh",
                   "echo 'Opening in existing browser session.'\n"
                   "echo 'ERROR:bus.cc(407)] Failed to connect to the bus' >&2\n"
                   "exit " +
                       std::to_string(status) + "\n");
}

// `text` without every gnuplot pause prompt in it.
std::string without_prompts(std::string text)
{
    for (size_t at; (at = text.find(PROMPT)) != std::string::npos;)
        text.erase(at, std::string(PROMPT).size());
    return text;
}

TEST(HelpersLog, TheOpenersWordsGoToTheLogAndItsFailureIsOneLine)
{
    struct Case {
        int status;
        std::string told; // before the address
    } cases[] = {{0, ""}, {4, "ブラウザでページを開けませんでした(終了コード4)。詳しくは\""}};
    for (const Case &k : cases) {
        Install inst;
        inst.write("dat/taro/recdat/taro_9.mip",
                   "name:taro\nkyuu:9\nstart:24/01/05\nlatest:24/01/20\nkikan:15.0\nm_time:3\n"
                   "k_time:2\nw_time:0\nt_time:5\n");
        std::map<std::string, std::string> env = inst.display_env();
        env["MIPA_OPENER"] = talking_opener(inst, k.status);
        RunResult r = inst.run("", {"#"}, env);
        const std::string log = inst.root + "/dat/mipa_helpers.log";
        const std::string address = "練習一覧のページ: file://" + inst.root +
                                    "/dat/rec_list.htm\n" + learners::taro9_class_table(inst.root);
        EXPECT_EQ(r.out,
                  k.told.empty() ? address : k.told + log + "\"をご覧ください。\n" + address);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(inst.read("dat/mipa_helpers.log"),
                  "Opening in existing browser session.\n"
                  "ERROR:bus.cc(407)] Failed to connect to the bus\n");
    }
}

// A browser that cannot start (as root Chromium refuses to) leaves the page
// as it is without a display: its table as text, then its address. gnuplot's
// window terminal, where it has one, draws off the screen and tells of it.
TEST(HelpersLog, ABrowserThatCannotStartGivesThePageAsText)
{
    Install inst;
    learners::grade5_reports_learner(inst);
    std::map<std::string, std::string> env = inst.display_env();
    env["MIPA_OPENER"] = talking_opener(inst, 1);
    RunResult r = inst.run("", {"taro", "d", "m"}, env);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(without_prompts(r.err), "");
    const std::string log = inst.root + "/dat/taro/mipa_helpers.log";
    const std::string told = "ブラウザでページを開けませんでした(終了コード1)。詳しくは\"" + log +
                             "\"をご覧ください。\n\n\"taro\"さんの練習記録\n";
    EXPECT_NE(r.out.find(told), std::string::npos) << r.out;
    const std::string address =
        "練習記録のページ: file://" + inst.root + "/dat/taro/taro_5_2401.htm\n";
    EXPECT_EQ(r.out.substr(r.out.size() - address.size()), address);
    EXPECT_NE(inst.read("dat/taro/mipa_helpers.log").find("Failed to connect to the bus\n"),
              std::string::npos);
    EXPECT_EQ(inst.opened(), "");
}

// gnuplot's own error stops its script: the console gets its message in one
// line, the graph drawn before it and the pause prompt as always.
TEST(HelpersLog, AGnuplotErrorIsOneLine)
{
    Install inst;
    learners::grade5_reports_learner(inst);
    const std::string bin = inst.home + "/bin";
    std::filesystem::create_directories(bin);
    std::filesystem::rename(
        program(inst, "gnuplot", "exec /usr/bin/gnuplot \"$@\" -e 'print undefined_thing'\n"),
        bin + "/gnuplot");
    RunResult r = inst.run("", {"taro", "d", "m"}, {{"PATH", bin + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string one_line =
        "\"gp taro_5_henka.dem\"でgnuplotのエラーが起きました: line 0: undefined variable: "
        "undefined_thing (詳しくは\"" +
        inst.root + "/dat/taro/mipa_helpers.log\"をご覧ください)\n";
    EXPECT_NE(r.out.find(one_line), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("所要時間履歴"), std::string::npos); // the text terminal's graph
    EXPECT_NE(r.err.find(PROMPT), std::string::npos);
    EXPECT_EQ(without_prompts(r.err), "");
    EXPECT_NE(inst.read("dat/taro/mipa_helpers.log").find("undefined variable: undefined_thing"),
              std::string::npos);
}

} // namespace
