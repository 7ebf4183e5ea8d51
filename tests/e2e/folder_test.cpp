// The installation folder as a class keeps it: one folder per platform (a
// folder laid out for Windows is refused at start), and a new version
// installed over an old folder keeps the class's data and the teacher's
// edits.
#include <gtest/gtest.h>

#include "../fixtures/folder_cases.h"
#include "harness.h"

namespace
{

TEST(InstallFolder, AFolderLaidOutForWindowsIsRefused)
{
    folder_cases::other_platform_folder_is_refused<Install>(
        {"mipa.exe", "templete/mipa.lnk"}, "Windows用(mipa.exeとシフトJISの文字)", "Linux");
}

} // namespace
