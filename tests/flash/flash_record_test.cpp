// The flash record's lines and the kept level: what reads, what is skipped,
// the figures per level.
#include "flash/flash_record.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fixtures/temp_file.h"
#include "reports/flash_section.h"

namespace
{

void write_text(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

const char LINE[] = " 850815015 26/12/17 09:30:15 5 10 7";

TEST(FlashRecord, ReadsOnlyLinesOfItsForm)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    FlashSession s;
    ASSERT_TRUE(read_flash_line(LINE, &s));
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.sets, 10);
    EXPECT_EQ(s.right, 7);
    EXPECT_EQ(format_flash_line(s), std::string(LINE) + "\n");
    EXPECT_TRUE(read_flash_line(std::string(LINE) + "\r", &s));
    const char *skipped[] = {
        "",
        "850815015 26/12/17 09:30:15 5 10 7",     // not padded as written
        " 850815015 26/12/17 09:30:16 5 10 7",    // a date not of its seconds
        " 850815015 26/12/17 09:30:15 5 10 11",   // more right than sets
        " 850815015 26/12/17 09:30:15 0 10 1",    // no level 0
        " 850815015 26/12/17 09:30:15 1000 10 1", // beyond the last level
        " 850815015 26/12/17 09:30:15 5 101 1",   // beyond the sets of a session
        " 850815015 26/12/17 09:30:15 5 10 -1",   // a sign
        " 850815015 26/12/17 09:30:15 5 10 7 x",  // more words
        " 850815015 26/12/17 09:30:15 5 10",      // fewer
        " 99999999999 26/12/17 09:30:15 5 10 7",  // seconds beyond ten digits
    };
    for (const char *line : skipped) EXPECT_FALSE(read_flash_line(line, &s)) << line;
}

TEST(FlashRecord, FileSkipsAndCountsOtherLines)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    TempFile f("taro_flash.txt");
    write_text(f.path, std::string(LINE) + "\nnoise\n 850815000 26/12/17 09:30:00 19 10 8\n"
                                           "\n 850815015 26/12/17 09:30:15 5 10 10");
    std::vector<FlashSession> v;
    long long skipped = 0;
    ASSERT_EQ(read_flash_record(f.path, &v, &skipped), 0);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(skipped, 2);
    const std::vector<FlashLevelStats> st = flash_stats(v);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].level, 5);
    EXPECT_EQ(st[0].sessions, 2);
    EXPECT_EQ(st[0].sets, 20);
    EXPECT_EQ(st[0].right, 17);
    EXPECT_EQ(st[1].level, 19);
    EXPECT_EQ(st[1].right, 8);
    write_text(f.path, "noise\n");
    EXPECT_EQ(read_flash_record(f.path, &v, &skipped), -1);
    EXPECT_EQ(skipped, 1);
}

TEST(FlashRecord, KeptLevel)
{
    const struct {
        const char *text;
        int level;
    } cases[] = {{"7\n", 7},    {"20", 20}, {"  3 # x\n", 3}, {"0\n", 0},
                 {"1000\n", 0}, {"x\n", 0}, {"", 0},          {"-2\n", 0}};
    TempFile f("taro_flash_level.txt");
    for (const auto &c : cases) {
        write_text(f.path, c.text);
        EXPECT_EQ(read_flash_level(f.path), c.level) << c.text;
    }
    ASSERT_EQ(write_flash_level(f.path, 12), 0);
    EXPECT_EQ(read_flash_level(f.path), 12);
    EXPECT_EQ(read_flash_level(f.path + ".missing"), 0);
}

TEST(FlashRecord, FiguresOfALongRecordShowWhole)
{
    // a record edited by hand, or kept for years, sums beyond what the rate's
    // product holds in an int
    const struct {
        FlashLevelStats st;
        const char *line;
        const char *cells;
    } cases[] = {
        {{3, 2, 20, 17},
         "  レベル3: 2回 20問中17問正解 (85%)\n",
         ">20問中17問</td><td align=\"right\">85%<"},
        {{1, 300000, 30000000, 29999999},
         "  レベル1: 300000回 30000000問中29999999問正解 (99%)\n",
         ">30000000問中29999999問</td><td align=\"right\">99%<"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(flash_section_text(4, {c.st}),
                  std::string("フラッシュ暗算: 現在のレベル4\n") + c.line + "\n");
        EXPECT_NE(flash_section_html(4, {c.st}).find(c.cells), std::string::npos) << c.cells;
    }
}

} // namespace
