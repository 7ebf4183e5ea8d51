// One platform per folder: mipa.exe in a folder laid out for Linux (its
// program, its desktop entry template) says so at start and ends.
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

} // namespace
