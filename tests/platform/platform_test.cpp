// The platform layer's results as its callers rely on them: the opener, the
// writers that replace files, and the temporary files and their sweep.
#include "platform/os_console.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

// The opener's three results: started, missing (reported, no failure of the
// run) and, through its caller's check, never mistaken for each other.
TEST(OpenDocument, StartedOrMissingOpener)
{
    struct Case {
        const char *opener;
        int result;
        const char *err_text;
    } cases[] = {
        {"true", 0, ""},
        {"/nonexistent/mipa-opener", 1, "/nonexistent/mipa-opener: command not found\n"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(setenv("MIPA_OPENER", c.opener, 1), 0);
        int err = 0;
        testing::internal::CaptureStderr();
        const int rc = plat_open_document("/tmp/page.htm", &err);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err_text) << c.opener;
        EXPECT_EQ(rc, c.result) << c.opener;
    }
    unsetenv("MIPA_OPENER");
}

// A fresh folder for the file tests, removed with everything in it.
class FileDir : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mipa-platform-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        fs::remove_all(dir);
    }

    void write(const std::string &name, const std::string &text) const
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto &e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dir;
};

mode_t mode_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Each writer that replaces a file keeps its mode, and refuses a file whose
// owner took away its own write permission: by the bits, so also for root
// (these tests run as root in CI), for whom access() would allow the write.
TEST_F(FileDir, WritersKeepTheModeAndRefuseReadOnlyFiles)
{
    struct Writer {
        const char *name;
        std::function<int(const std::string &, int *)> write;
    } const writers[] = {
        {"write_file_atomically",
         [](const std::string &p, int *err) {
             return plat_write_file_atomically(p, "new\n", err);
         }},
        {"copy_file",
         [](const std::string &p, int *err) { return plat_copy_file(p + ".src", p, err); }},
        {"replace_file",
         [](const std::string &p, int *err) {
             const std::string tmp = plat_temp_path(p);
             std::ofstream(tmp, std::ios::binary) << "new\n";
             const int rc = plat_replace_file(tmp, p, err);
             if (rc != 0) plat_remove_file(tmp); /* as its callers do */
             return rc;
         }},
        {"replace_if_unchanged",
         [](const std::string &p, int *err) {
             return plat_replace_if_unchanged(p, "old\n", "new\n", err);
         }},
    };
    const struct {
        mode_t mode;
        bool refused;
    } modes[] = {{0600, false}, {0640, false}, {0755, false},
                 {0444, true},  {0400, true},  {0066, true}};
    for (const Writer &w : writers) {
        for (const auto &m : modes) {
            const std::string path = dir + "/taro.txt";
            write("taro.txt", "old\n");
            write("taro.txt.src", "new\n");
            ASSERT_EQ(chmod(path.c_str(), m.mode), 0);
            int err = 0;
            const int rc = w.write(path, &err);
            EXPECT_EQ(rc, m.refused ? -1 : 0) << w.name << " " << std::oct << m.mode;
            if (m.refused) {
                EXPECT_EQ(plat_fault_of(err), PLAT_FAULT_READ_ONLY) << w.name;
            }
            EXPECT_EQ(read("taro.txt"), m.refused ? "old\n" : "new\n") << w.name;
            EXPECT_EQ(mode_of(path), m.mode) << w.name << " " << std::oct << m.mode;
            EXPECT_EQ(names(), (std::vector<std::string>{"taro.txt", "taro.txt.src"})) << w.name;
            chmod(path.c_str(), 0644);
        }
    }
}

// The id of a process that has ended.
unsigned long ended_process()
{
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return static_cast<unsigned long>(pid);
}

// The sweep removes temporary files of exactly the form of plat_temp_path
// only: this host's whose process has ended, and any older than a day; a
// file of another host (or another PID namespace) is never removed by its
// process id, nor a learner's file that merely looks like one.
TEST_F(FileDir, SweepRemovesOnlyStaleTemporaryFilesOfItsOwnForm)
{
    const std::string host = plat_host_name();
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(static_cast<unsigned long>(getpid()));
    const struct {
        std::string name;
        bool old; // written two days ago
        bool removed;
    } cases[] = {
        {"a.txt.tmp." + host + "." + dead + ".0123abcd", false, true},
        {"b.txt.tmp." + host + "." + alive + ".0123abcd", false, false}, /* still writing */
        {"c.txt.tmp." + host + "." + alive + ".0123abcd", true, true},   /* a reused id */
        {"d.txt.tmp.otherpc." + dead + ".0123abcd", false, false},       /* not ours to ask */
        {"e.txt.tmp.otherpc." + dead + ".0123abcd", true, true},
        {"notes.tmp4000000", true, false},
        {"taro.txt.tmp12", true, false}, /* the old form: not known whose it is */
        {"f.txt.tmp." + host + "." + dead + ".0123ABCD", true, false},
        {"g.txt.tmp." + host + "." + dead + ".0123abc", true, false},
        {"h.txt.tmp." + host + ".0" + dead + ".0123abcd", true, false},
        {"i.txt.tmp." + host + "." + dead + ".0123abcd.bak", true, false},
        {".tmp." + host + "." + dead + ".0123abcd", true, false},
        {"j.txt.tmpx." + host + "." + dead + ".0123abcd", true, false},
        {"k.txt.tmp.oth.er." + dead + ".0123abcd", true, false},
    };
    for (const auto &c : cases) {
        write(c.name, "half");
        if (c.old) {
            struct timeval times[2];
            gettimeofday(&times[0], nullptr);
            times[0].tv_sec -= 2 * 86400;
            times[1] = times[0];
            ASSERT_EQ(utimes((dir + "/" + c.name).c_str(), times), 0);
        }
    }
    fs::create_directory(dir + "/l.txt.tmp." + host + "." + dead + ".0123abcd");
    plat_remove_stale_temps(dir);
    for (const auto &c : cases) EXPECT_EQ(!fs::exists(dir + "/" + c.name), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir + "/l.txt.tmp." + host + "." + dead + ".0123abcd"));
}

// The names it gives are of that form, with this host and process.
TEST(TempPath, NamesItsHostAndProcess)
{
    const std::string host = plat_host_name();
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(
        host.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    const std::string a = plat_temp_path("dat/taro/taro.txt");
    const std::string b = plat_temp_path("dat/taro/taro.txt");
    const std::string stem = "dat/taro/taro.txt.tmp." + host + "." + std::to_string(getpid()) + ".";
    EXPECT_EQ(a.substr(0, stem.size()), stem);
    EXPECT_EQ(a.size(), stem.size() + 8);
    EXPECT_NE(a, b);
}

// The pieces the Windows console is written in end at a Shift_JIS
// character boundary: a lead byte in the last place waits for its second
// byte, which may itself look like a lead byte (or be "\\"); single bytes
// (ASCII, half-width katakana 0xA1-0xDF, 0x80, 0xA0, 0xFD-0xFF) are whole.
TEST(ConsolePieces, EndAtAShiftJisCharacterBoundary)
{
    struct Case {
        const char *what;
        std::string text;
        size_t whole;
    } cases[] = {
        {"empty", "", 0},
        {"ASCII", "abc\n", 4},
        {"a character straddling the end", "ab\x82\xa0\x8c", 4},
        {"the end after a whole character", "ab\x82\xa0\x8c\x76", 6},
        {"a second byte that looks like a lead byte", "\x81\x81\x81", 2},
        {"second bytes of the lead ranges' edges", "\x9f\xe0\xfc\x9f\xe0", 4},
        {"a second byte 0x5C (表)", "\x95\x5c\x95", 2},
        {"half-width katakana and other single bytes", "\xb1\xdf\x80\xa0\xfd\xff", 6},
        {"a lone lead byte", "\xe0", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sjis_whole_prefix(c.text.data(), c.text.size()), c.whole) << c.what;
    // a long text cut at the C library's buffer size, in the middle of a character
    std::string review(32767, 'a');
    review += "\x93\xfa\x96\x7b"; // 日本: the first straddles 32768
    EXPECT_EQ(sjis_whole_prefix(review.data(), 32768), 32767u);
    EXPECT_EQ(sjis_whole_prefix(review.data(), 32769), 32769u);
}

} // namespace
