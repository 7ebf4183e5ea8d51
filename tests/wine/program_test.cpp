// mipa.exe as Windows 10 and 11 start it: its application manifest, paths
// beyond 260 characters, and a desktop link that cannot be saved.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "../fixtures/expected_texts.h"
#include "desktop/desktop.h"
#include "harness_win.h"
#include "platform/platform.h"

namespace
{

// Reads the manifest embedded in the staged executable and looks for four settings as plain
// substrings, so the order of the elements doesn't matter.
TEST(WineProgram, ManifestAsksForWindows10LongPathsAndTheLegacyCodePage)
{
    const std::string exe = build_path(MIPA_STAGE_DIR) + "\\mipa.exe";
    // Mapped as a data file, the program's resources can be read without running any of its code.
    HMODULE m = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr) << exe;
    HRSRC res = FindResourceA(m, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    ASSERT_NE(res, nullptr);
    const char *data = static_cast<const char *>(LockResource(LoadResource(m, res)));
    // Resource data has no terminating zero, so the length comes from SizeofResource. The copy is
    // made before FreeLibrary, which unmaps what data points to.
    const std::string manifest(data, SizeofResource(m, res));
    FreeLibrary(m);
    // The leading ">" skips the element's attributes, so a namespace declaration there doesn't
    // affect the match.
    for (const char *part :
         {"<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>", ">true</longPathAware>",
          ">Legacy</activeCodePage>", "level=\"asInvoker\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part << "\n" << manifest;
}

// A learner's folder of a 64-byte name below a deep installation folder: the
// layer's file operations take paths beyond 260 characters.
TEST(WineProgram, PathsBeyond260Characters)
{
    Install inst;
    const std::string deep = inst.root + "\\" + std::string(60, 'a') + "\\" + std::string(60, 'b') +
                             "\\" + std::string(60, 'c');
    // The parts below the root add 183 + 5 + 64 + 7 = 259 characters, so the check for more than
    // 300 needs a root of at least 42.
    const std::string recdat = deep + "\\dat\\" + std::string(64, 'n') + "\\recdat";
    ASSERT_GT(recdat.size(), 300u);
    int err = 0;
    // Creates parents before children. The first pass names the existing root with its trailing
    // backslash, so plat_make_dir must return 0 for a folder that is already there.
    for (size_t at = inst.root.size() + 1; at != std::string::npos; at = recdat.find('\\', at + 1))
        ASSERT_EQ(plat_make_dir(to_sjis(recdat.substr(0, at))), 0) << at;
    // No backslash follows the last folder, so the loop leaves it to this call.
    ASSERT_EQ(plat_make_dir(to_sjis(recdat)), 0);
    const std::string file = to_sjis(recdat + "\\" + std::string(64, 'n') + "_5.mip");
    ASSERT_EQ(plat_write_file_atomically(file, "name:n\n", &err), 0) << err;
    ASSERT_EQ(plat_append_durably(file, "kyuu:5\n", &err), 0) << err;
    EXPECT_TRUE(plat_file_exists(file));
    std::vector<std::string> paths;
    // The search starts three folders above the file, so it must descend. It runs before copy.mip
    // exists, which would be a second match.
    ASSERT_EQ(plat_list_files(to_sjis(deep), ".mip", paths, &err), 0) << err;
    EXPECT_EQ(paths, std::vector<std::string>{file});
    const std::string copy = to_sjis(recdat) + "\\copy.mip";
    ASSERT_EQ(plat_copy_file(file, copy, &err), 0) << err;
    // Both writes were given bare LF and must arrive on disk as CRLF.
    EXPECT_EQ(slurp(from_sjis(copy)), "name:n\r\nkyuu:5\r\n");
    ASSERT_EQ(plat_remove_tree(to_sjis(deep), &err), 0) << err;
    EXPECT_FALSE(plat_dir_exists(to_sjis(deep)));
}

// A link whose save fails (another program holds it open for reading only):
// the failure is said and the hotkey is not confirmed.
TEST(WineProgram, ALinkThatCannotBeSavedIsReported)
{
    Install inst;
    const std::string link = inst.base + "\\desk\\mipa.lnk";
    spit(link, slurp(inst.root + "\\templete\\mipa.lnk"));
    const std::string input = inst.base + "\\hotkey.txt";
    // "y" accepts the hotkey question and "q" answers the letter question.
    spit(input, "y\nq\n");
    // set_hotkey runs inside the test process, so its answers must come from this process's own
    // stdin.
    ASSERT_NE(std::freopen(to_sjis(input).c_str(), "r", stdin), nullptr);
    // Sharing only reads lets set_hotkey open the link to read it, while opening it for writing
    // fails until held is closed.
    HANDLE held = CreateFileA(to_sjis(link).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    testing::internal::CaptureStdout();
    int rc = set_hotkey(to_sjis(link), to_sjis(inst.root + "\\mipa.exe"), to_sjis(inst.root));
    std::fflush(stdout);
    const std::string out = from_sjis(testing::internal::GetCapturedStdout());
    CloseHandle(held);
    // Lets go of hotkey.txt and leaves later reads of stdin at end of file.
    std::freopen("NUL", "r", stdin);
    EXPECT_EQ(rc, -1);
    // The whole output is compared, so a confirmation printed after the failure message would fail
    // here.
    EXPECT_EQ(out,
              texts::HOTKEY_Q + texts::LETTER_Q + "\n\"" + link +
                  "\"を保存できませんでした。このショートカットでは「みぱ」は起動しません。\n"
                  "デスクトップの\"mipa\"を削除して、もう一度\"mipa.exe\"を起動してください。\n");
}

} // namespace
