// The Windows installation folder: mipa.exe in a folder laid out for Linux
// (its program, its desktop entry template) says so at start and ends; a
// new version unzipped over the old folder keeps the teacher's files.
#include <gtest/gtest.h>

#include "../fixtures/folder_cases.h"
#include "harness_win.h"

namespace
{

TEST(WineInstallFolder, AFolderLaidOutForLinuxIsRefused)
{
    folder_cases::other_platform_folder_is_refused<Install>(
        {"mipa", "templete\\mipa.desktop"}, "Linux用(mipaとUTF-8の文字)", "Windows");
}

// The zip holds the teacher's files in default\, which unzipping over the
// old folder replaces: the edited grade configuration and exam table stay,
// a file the old folder lacked is put in place from default\ at the start.
TEST(WineInstallFolder, UnzippingANewVersionOverTheOldFolderKeepsTheTeachersFiles)
{
    Install inst;
    const std::string stage = build_path(MIPA_STAGE_DIR);
    const std::string edited = inst.read("kyuu_conf\\5m.txt") + "# 先生が変えた行\n";
    inst.write("kyuu_conf\\5m.txt", edited);
    inst.write("kyuu_conf\\exam.txt", "# 先生の試験表\n");
    inst.remove("kyuu_conf\\9m.txt"); /* not in the old version */
    inst.write("dat\\taro\\taro_5m.txt", "earlier lines\n");
    const std::string zip = inst.base + "\\zip";
    for (const char *dir : {"kyuu_conf", "templete", "gnuplot"})
        copy_tree(stage + "\\" + dir, zip + "\\default\\" + dir);
    spit(zip + "\\mipa.exe", slurp(stage + "\\mipa.exe"));
    copy_tree(zip, inst.root); /* unzipped over, every file replaced */
    RunResult r = inst.run("", {"?"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(inst.read("kyuu_conf\\5m.txt"), edited);
    EXPECT_EQ(inst.read("kyuu_conf\\exam.txt"), "# 先生の試験表\n");
    EXPECT_EQ(inst.read_raw("kyuu_conf\\9m.txt"), slurp(stage + "\\kyuu_conf\\9m.txt"));
    EXPECT_EQ(inst.read("dat\\taro\\taro_5m.txt"), "earlier lines\n");
}

} // namespace
