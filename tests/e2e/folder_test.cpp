// The installation folder as a class keeps it: one folder per platform (a
// folder laid out for Windows is refused at start), and a new version
// installed over an old folder keeps the class's data and the teacher's
// edits.
#include <gtest/gtest.h>

#include "harness.h"

namespace
{

// A folder holding the Windows program or its link template: the run says
// so and ends with the closing wait, before it asks or writes anything.
TEST(InstallFolder, AFolderLaidOutForWindowsIsRefused)
{
    for (const char *file : {"mipa.exe", "templete/mipa.lnk"}) {
        Install inst;
        inst.write(file, "MZ");
        RunResult r = inst.run("y\nk\n5\n", {"taro"});
        EXPECT_EQ(r.out, "このフォルダ\"" + inst.root +
                             "\"はWindows用(mipa.exeとシフトJISの文字)に用意されたものです。\n"
                             "LinuxのパソコンではLinux用のフォルダを別に用意してお使いください。"
                             "\n\n" +
                             CLOSING)
            << file;
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>()) << file;
    }
}

} // namespace
