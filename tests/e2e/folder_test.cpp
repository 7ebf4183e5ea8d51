// The installation folder as a class keeps it: one folder per platform (a
// folder laid out for Windows is refused at start), and a new version
// installed over an old folder keeps the class's data and the teacher's
// edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../fixtures/folder_cases.h"
#include "harness.h"

namespace
{

namespace fs = std::filesystem;

std::string staged(const std::string &rel)
{
    std::ifstream in(std::string(MIPA_STAGE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(InstallFolder, AFolderLaidOutForWindowsIsRefused)
{
    folder_cases::other_platform_folder_is_refused<Install>(
        {"mipa.exe", "templete/mipa.lnk"}, "Windows用(mipa.exeとシフトJISの文字)", "Linux");
}

// A new version installed over the previous one's folder (as ./setup.sh
// start DIR does): the learners' data and the teacher's edited grade
// configuration, exam table and template stay; a file the old version did
// not have (here a grade configuration and a help page) is added, and
// the program and its pages are the new ones.
TEST(InstallFolder, InstallingOverThePreviousFolderKeepsTheClassData)
{
    Install inst;
    const std::string edited = inst.read("kyuu_conf/5m.txt") + "# 先生が変えた行\n";
    const std::string table = inst.read("kyuu_conf/exam.txt");
    const std::string new_template = inst.read("templete/default.txt");
    inst.write("kyuu_conf/5m.txt", edited);
    inst.write("kyuu_conf/exam.txt", "# 先生の試験表\n" + table);
    inst.write("templete/default.txt", "先生のひな形\n");
    fs::remove(inst.root + "/kyuu_conf/9m.txt"); /* not in the previous version */
    fs::remove(inst.root + "/help.htm");
    inst.write("mipa", "the previous program");
    inst.write("dat/taro/taro.txt", graded_settings(5));
    inst.write("dat/taro/taro_5m.txt", "earlier lines\n");
    RunResult r =
        inst.run_argv({MIPA_CMAKE, "--install", MIPA_BUILD_DIR, "--prefix", inst.root}, "");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(inst.read("kyuu_conf/5m.txt"), edited);
    EXPECT_EQ(inst.read("kyuu_conf/exam.txt"), "# 先生の試験表\n" + table);
    EXPECT_EQ(inst.read("templete/default.txt"), "先生のひな形\n");
    EXPECT_EQ(inst.read("dat/taro/taro.txt"), graded_settings(5));
    EXPECT_EQ(inst.read("dat/taro/taro_5m.txt"), "earlier lines\n");
    EXPECT_EQ(inst.read("kyuu_conf/9m.txt"), staged("kyuu_conf/9m.txt"));
    EXPECT_TRUE(inst.exists("help.htm"));
    EXPECT_EQ(inst.read("mipa"), staged("mipa"));
    EXPECT_NE(new_template, "先生のひな形\n");
}

} // namespace
