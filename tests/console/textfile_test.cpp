// Text files written whole or not at all: a file opened for writing takes its
// place only at an explicit close() that succeeds, as a lock file is committed.
#include "console/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "console/console.h"

namespace
{

namespace fs = std::filesystem;

class TextFileWrite : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mipa-textfile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/taro_5_2401.htm";
    }
    void TearDown() override
    {
        fs::remove_all(dir);
    }

    std::string read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    size_t entries() const
    {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    std::string dir, path;
};

// Every way a writer can end: only close() puts the new content in place;
// the others leave last month's file and no temporary file beside it.
TEST_F(TextFileWrite, OnlyAnExplicitCloseCommits)
{
    struct Case {
        const char *ending;
        bool commits;
        std::function<void(TextFile &)> end;
    } cases[] = {
        {"close", true, [](TextFile &f) { EXPECT_TRUE(f.close()); }},
        {"scope left", false, [](TextFile &) {}},
        {"discard", false, [](TextFile &f) { f.discard(); }},
        {"end of the run", false, [](TextFile &) { end_run(1); }},
        {"opened again for reading", false, [this](TextFile &f) { f.open(path, "r"); }},
    };
    for (const Case &c : cases) {
        std::ofstream(path, std::ios::binary) << "last month\n";
        try {
            TextFile f(path, "w");
            ASSERT_TRUE(f.is_open()) << c.ending;
            ASSERT_TRUE(f.write("half a page\n")) << c.ending;
            c.end(f);
        } catch (const RunEnd &) {
        }
        EXPECT_EQ(read(), c.commits ? "half a page\n" : "last month\n") << c.ending;
        EXPECT_EQ(entries(), 1u) << c.ending;
    }
}

// A file its owner made read-only is not replaced, also for root, whose
// rights would let it: close() fails, the old file stays and its mode.
TEST_F(TextFileWrite, ReadOnlyFileIsKept)
{
    std::ofstream(path, std::ios::binary) << "last month\n";
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TextFile f(path, "w");
    ASSERT_TRUE(f.is_open());
    f.write("new\n");
    EXPECT_FALSE(f.close());
    EXPECT_EQ(f.fault(), PLAT_FAULT_READ_ONLY);
    EXPECT_EQ(read(), "last month\n");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(entries(), 1u);
}

} // namespace
