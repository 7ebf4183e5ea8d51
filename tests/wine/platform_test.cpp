// The Windows platform layer itself, where whole runs cannot reach: the
// quoting of program arguments, Shift_JIS names, listings and the writers.
#include <gtest/gtest.h>

#include <windows.h>

#include "../fixtures/input_cases.h"
#include "harness_win.h"
#include "platform/charset.h"
#include "platform/platform.h"

namespace
{

// Each argument, as the started program's C runtime gives it back.
TEST(WinePlatform, ArgumentsReachTheProgramUnchanged)
{
    const std::vector<std::string> args = {
        "plain",
        "two words",
        "",
        "quote\"inside",
        "trailing\\",
        "\\\\server\\share\\",
        "back\\\"quote",
        "a&b|c>d<e^f%PATH%",
        to_sjis("ソ"),
        to_sjis("ソ\""),
        to_sjis("表 示\\"), // 表 and ソ end in the byte 0x5C
    };
    WCHAR tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    char record[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, tmp, -1, record, MAX_PATH, nullptr, nullptr);
    const std::string out = std::string(record) + "mipa-wine-args.txt";
    DeleteFileA(out.c_str());
    SetEnvironmentVariableA("MIPA_RECORD", out.c_str());
    SetEnvironmentVariableA("MIPA_RECORD_EACH", "1");

    std::vector<std::string> argv = {build_path(MIPA_RECORD_EXE)};
    argv.insert(argv.end(), args.begin(), args.end());
    int err = 0;
    ASSERT_EQ(plat_run_program(argv, true, &err), 0) << err;
    std::string got = lf_lines(slurp(from_sjis(out)));
    size_t nl = got.find('\n');
    ASSERT_NE(nl, std::string::npos) << got;
    std::string want;
    for (const std::string &a : args) want += "[" + a + "]\n";
    EXPECT_EQ(got.substr(nl + 1), want);
    DeleteFileA(out.c_str());
    SetEnvironmentVariableA("MIPA_RECORD_EACH", nullptr);
}

TEST(WinePlatform, MissingProgramIsNoFailureToStart)
{
    int err = 0;
    EXPECT_EQ(plat_run_program({"mipa-no-such-program", "x"}, false, &err), 127);
}

TEST(WinePlatform, NamesOfOneFolder)
{
    struct Case {
        std::string name;
        bool portable;
    } cases[] = {
        {"taro", true},        {to_sjis("ソフト"), true},
        {to_sjis("表"), true}, {"a&b;c", true},
        {"a\\b", false},       {"a/b", false},
        {"a:b", false},        {"a|b", false},
        {"a?b", false},        {"a*b", false},
        {"a\"b", false},       {"a<b", false},
        {"con", false},        {"Nul.txt", false},
        {"com1", false},       {"lpt9.dat", false},
        {"com10", true},       {"console", true},
        {"end.", false},       {"end ", false},
        {"\x83", false}, // a lead byte alone
    };
    for (const Case &c : cases) EXPECT_EQ(plat_name_is_portable(c.name), c.portable) << c.name;
}

// Shift_JIS: ０-９ are 0x824F-0x8258, ， 0x8143, ． 0x8144, － 0x817C and the
// ideographic space 0x8140; a second byte that equals an ASCII digit or sign
// is part of its character.
TEST(WinePlatform, FullWidthNumbersReadAsAscii)
{
    const struct {
        std::string typed;
        std::string read;
    } cases[] = {
        {to_sjis("１４１，２６７"), "141,267"},
        {to_sjis("０１２３４５６７８９"), "0123456789"},
        {to_sjis("－１２．５"), "-12.5"},
        {to_sjis("￥　１"), to_sjis("￥") + " 1"},
        {to_sjis("ｍ、。"), to_sjis("ｍ、。")},
        {to_sjis("たろう２"), to_sjis("たろう") + "2"},
        {"\x82\x4E\x82\x59", "\x82\x4E\x82\x59"}, // just outside the digits
        {"\x83\x30", "\x83\x30"},                 // no character: bytes kept
        {"\x82", "\x82"},                         // a lead byte alone
    };
    for (const auto &c : cases) EXPECT_EQ(plat_fold_full_width(c.typed), c.read) << c.typed;
}

TEST(WinePlatform, TheCharacterLostInConversion)
{
    EXPECT_EQ(plat_lost_char_at("taro"), std::string::npos);
    EXPECT_EQ(plat_lost_char_at("??" + to_sjis("田")), 0u);
    EXPECT_EQ(plat_lost_char_at(to_sjis("山田") + "?"), 4u);
}

// Standard input as a pipe, read through the platform's one buffer: lines
// with CRLF, the deadline dropping half a line, keys from the same buffer,
// the line limit, and Ctrl-Z, which ends a pipe's input as the C library's
// text mode reads it (last: the end stays for the rest of the process).
TEST(WinePlatform, PipeInputThroughTheBuffer)
{
    HANDLE rd = nullptr, wr = nullptr;
    ASSERT_TRUE(CreatePipe(&rd, &wr, nullptr, 0));
    HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, rd);
    auto type = [wr](const std::string &text) {
        DWORD n = 0;
        WriteFile(wr, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    };
    check_deadline_drops_half_line(type, "\r\n");
    std::string line;
    EXPECT_EQ(plat_line_lost_at(), std::string::npos); // a pipe's bytes are kept
    type("k" + to_sjis("田") + "\r\n");
    EXPECT_EQ(plat_read_key_until(plat_ticks_ms() + 1000), 'k');
    EXPECT_EQ(plat_read_line(line, 80), 0);
    EXPECT_EQ(line, to_sjis("田"));
    EXPECT_EQ(plat_read_key_until(plat_ticks_ms() + 100), PLAT_KEY_TIME_UP);
    type("abcdefgh\r\nxy\r\n");
    EXPECT_EQ(plat_read_line(line, 4), 0);
    EXPECT_EQ(line, "abcd");
    EXPECT_EQ(plat_read_line(line, 4), 0);
    EXPECT_EQ(line, "xy");
    type(std::string("a\r\nb\x1a") + "c\r\n");
    EXPECT_EQ(plat_read_line(line, 80), 0);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(plat_read_line(line, 80), 0);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(plat_read_line_until(line, 80, plat_ticks_ms() + 1000), -1);
    EXPECT_EQ(plat_read_byte(), -1);
    SetStdHandle(STD_INPUT_HANDLE, saved);
    CloseHandle(wr);
    CloseHandle(rd);
}

TEST(WinePlatform, ListingIsSortedFullPathsBelowTheFolder)
{
    Install inst;
    inst.write_raw("dat/b/recdat/b_5.mip", "x");
    inst.write_raw("dat/a/recdat/a_7.mip", "x");
    inst.write_raw("dat/a/recdat/a_9.MIP", "x");
    inst.write_raw("dat/a/recdat/a_9.mipx", "x");
    inst.write_raw("dat/a/a.txt", "x");
    std::vector<std::string> paths;
    int err = 0;
    const std::string dat = to_sjis(inst.root + "\\dat");
    ASSERT_EQ(plat_list_files(dat, ".mip", paths, &err), 0);
    EXPECT_EQ(paths,
              (std::vector<std::string>{dat + "\\a\\recdat\\a_7.mip", dat + "\\a\\recdat\\a_9.MIP",
                                        dat + "\\b\\recdat\\b_5.mip"}));
}

TEST(WinePlatform, WritersUseCrlfAndCopiesKeepTheBytes)
{
    Install inst;
    const std::string dir = to_sjis(inst.root) + "\\";
    int err = 0;
    ASSERT_EQ(plat_write_file_atomically(dir + "w.txt", "a\nb\r\n", &err), 0);
    EXPECT_EQ(inst.read_raw("w.txt"), "a\r\nb\r\n");
    ASSERT_EQ(plat_append_durably(dir + "w.txt", "c\n", &err), 0);
    EXPECT_EQ(inst.read_raw("w.txt"), "a\r\nb\r\nc\r\n");
    inst.write_raw("bin", std::string("x\ny\0z", 5));
    ASSERT_EQ(plat_copy_file(dir + "bin", dir + "bin2", &err), 0);
    EXPECT_EQ(inst.read_raw("bin2"), std::string("x\ny\0z", 5));
    EXPECT_EQ(plat_copy_file(dir + "missing", dir + "bin2", &err), 0); // as copy: nothing happens
    EXPECT_EQ(inst.read_raw("bin2"), std::string("x\ny\0z", 5));
    EXPECT_EQ(plat_append_durably(dir + "dat", "x\n", &err), -1); // a folder in the file's place
    EXPECT_EQ(inst.list(""),
              (std::vector<std::string>{"bin", "bin2", "dat", "gnuplot", "help.htm", "kyuu_conf",
                                        "mipa.exe", "no_shortcut", "nomen.htm", "templete",
                                        "tips.htm", "w.txt"}));
}

// The settings rewrite: made only over the content it was read with (as
// text-mode reading gives it, CR LF as LF), under a lock that another
// rewrite holds for a moment; the lock file goes with its handle.
static DWORD WINAPI release_later(LPVOID lock)
{
    Sleep(300);
    CloseHandle(static_cast<HANDLE>(lock));
    return 0;
}

TEST(WinePlatform, RewriteOnlyOverTheContentItWasReadWith)
{
    Install inst;
    const std::string path = to_sjis(inst.root) + "\\s.txt";
    inst.write_raw("s.txt", "5\r\n10.0\r\n");
    int err = 0;
    EXPECT_EQ(plat_replace_if_unchanged(path, "5\n9.0\n", "x\n", &err), 1);
    EXPECT_EQ(inst.read_raw("s.txt"), "5\r\n10.0\r\n");

    HANDLE held = CreateFileA((path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    HANDLE t = CreateThread(nullptr, 0, release_later, held, 0, nullptr);
    const DWORD start = GetTickCount();
    EXPECT_EQ(plat_replace_if_unchanged(path, "5\n10.0\n", "3\n10.0\n", &err), 0) << err;
    EXPECT_GE(GetTickCount() - start, 250u); /* waited for the other rewrite */
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_EQ(inst.read_raw("s.txt"), "3\r\n10.0\r\n");
    EXPECT_EQ(plat_replace_if_unchanged(to_sjis(inst.root) + "\\gone.txt", "", "x\n", &err), 1);
    EXPECT_FALSE(inst.exists("s.txt.lock"));
    EXPECT_FALSE(inst.exists("gone.txt"));
}

// Only names of the form the writers give: this host's whose process has
// ended; those of running processes, of other hosts and of the old form stay.
TEST(WinePlatform, TemporaryFilesOfEndedProcessesAreRemoved)
{
    Install inst;
    const std::string host = plat_host_name();
    const std::string own = std::to_string(static_cast<unsigned long>(GetCurrentProcessId()));
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"a.txt.tmp." + host + ".999999996.0123abcd", true}, // no such process
        {"b.txt.tmp." + host + "." + own + ".0123abcd", false},
        {"c.txt.tmp.otherpc.999999996.0123abcd", false},
        {"d.txt.tmp999999996", false},
        {"c.tmp", false},
    };
    for (const auto &c : cases) inst.write_raw(c.name, "half");
    plat_remove_stale_temps(to_sjis(inst.root));
    for (const auto &c : cases) EXPECT_EQ(!inst.exists(c.name), c.removed) << c.name;
}

// A rewritten file keeps its hidden attribute; one with the read-only
// attribute is refused by every writer, and keeps its content.
TEST(WinePlatform, WritersKeepAttributesAndRefuseReadOnlyFiles)
{
    Install inst;
    const std::string path = to_sjis(inst.root) + "\\s.txt";
    int err = 0;
    inst.write_raw("s.txt", "old\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(plat_replace_if_unchanged(path, "old\n", "new\n", &err), 0) << err;
    EXPECT_EQ(inst.read_raw("s.txt"), "new\r\n");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(plat_replace_if_unchanged(path, "new\n", "x\n", &err), -1);
    EXPECT_EQ(plat_fault_of(err), PLAT_FAULT_READ_ONLY);
    EXPECT_EQ(plat_write_file_atomically(path, "x\n", &err), -1);
    EXPECT_EQ(plat_fault_of(err), PLAT_FAULT_READ_ONLY);
    EXPECT_EQ(inst.read_raw("s.txt"), "new\r\n");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((to_sjis(inst.root) + "\\s.txt*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        EXPECT_STREQ(fd.cFileName, "s.txt"); /* no temporary file left */
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

// A last line cut short gets its line end before the appended one, as on
// Linux; a line cut between its CR and LF gets the LF alone.
TEST(WinePlatform, AppendAfterACutLastLineStartsANewLine)
{
    Install inst;
    const std::string dir = to_sjis(inst.root) + "\\";
    int err = 0;
    const struct {
        const char *before, *after;
    } cases[] = {
        {"a\r\nb", "a\r\nb\r\nc\r\n"},
        {"a\r\nb\r", "a\r\nb\r\nc\r\n"},
        {"a\r\n", "a\r\nc\r\n"},
        {"", "c\r\n"},
    };
    for (const auto &k : cases) {
        inst.write_raw("r.txt", k.before);
        ASSERT_EQ(plat_append_durably(dir + "r.txt", "c\n", &err), 0);
        EXPECT_EQ(inst.read_raw("r.txt"), k.after) << k.before;
    }
}

} // namespace
