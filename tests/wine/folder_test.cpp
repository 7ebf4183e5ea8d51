// One folder per platform: mipa.exe in a folder laid out for Linux (its
// program, its desktop entry template) says so at start and ends.
#include <gtest/gtest.h>

#include "harness_win.h"

namespace
{

TEST(WineInstallFolder, AFolderLaidOutForLinuxIsRefused)
{
    for (const char *file : {"mipa", "templete\\mipa.desktop"}) {
        Install inst;
        inst.write_raw(file, "\x7f"
                             "ELF");
        RunResult r = inst.run("y\nk\n5\n", {"taro"});
        EXPECT_EQ(r.out,
                  "このフォルダ\"" + inst.root +
                      "\"はLinux用(mipaとUTF-8の文字)に用意されたものです。\n"
                      "WindowsのパソコンではWindows用のフォルダを別に用意してお使いください。"
                      "\n\n" +
                      CLOSING)
            << file;
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(inst.list("dat"), std::vector<std::string>()) << file;
    }
}

} // namespace
