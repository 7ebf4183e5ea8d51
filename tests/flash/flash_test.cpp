// Flash sets: the level table, the free set, the numbers, the schedule,
// the block font and the set shown against the clock.
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fixtures/temp_file.h"
#include "flash/flash_levels.h"
#include "flash/flash_set.h"
#include "platform/platform.h"
#include "problems/mt.h"

namespace
{

// A file that cannot be opened gives an empty string here instead of an error, so a wrong path
// only shows up in what the parser makes of empty text.
std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped table: twenty levels, the federation's ladder.
TEST(FlashLevels, ShippedTableIsTheLadder)
{
    std::vector<FlashLevel> levels;
    std::string fault;
    ASSERT_EQ(parse_flash_levels(read_file(MIPA_SOURCE_DIR "/install/kyuu_conf/flash.txt"), &levels,
                                 &fault),
              0)
        << fault;
    // Fatal on purpose: the lookups below index up to levels[19] and would run past the end of a
    // shorter table.
    ASSERT_EQ(levels.size(), 20u);
    // A sample of eleven levels, not the whole table. The time is that of the whole set in
    // milliseconds, so 4.5 seconds in the file is expected as 4500.
    const struct {
        int number;
        const char *name;
        int digits, count, ms;
    } rows[] = {
        {1, "10級", 1, 4, 4000},   {4, "7級", 1, 10, 10000},  {5, "6級", 2, 3, 3000},
        {9, "2級", 2, 10, 10000},  {10, "1級", 3, 5, 5000},   {12, "二段", 3, 10, 10000},
        {13, "三段", 3, 10, 7000}, {15, "五段", 3, 10, 4500}, {18, "八段", 3, 10, 3000},
        {19, "九段", 3, 15, 4000}, {20, "十段", 3, 15, 3000},
    };
    for (const auto &r : rows) {
        // Levels are numbered from 1 and stored in that order, so level 20 is at index 19.
        const FlashLevel &l = levels[static_cast<size_t>(r.number - 1)];
        EXPECT_EQ(l.number, r.number);
        EXPECT_EQ(l.name, r.name);
        EXPECT_EQ(l.form.digits, r.digits) << r.name;
        EXPECT_EQ(l.form.count, r.count) << r.name;
        EXPECT_EQ(l.form.ms, r.ms) << r.name;
    }
    EXPECT_EQ(flash_level_text(levels[14]), "レベル15 (五段 3桁10口 4.5秒)");
}

TEST(FlashLevels, FaultsNameTheLine)
{
    const struct {
        const char *text;
        const char *fault;
    } cases[] = {
        {"# only a comment\n\n", "レベルが1つも書かれていません。"},
        {"1 10級 1x4 4\n2 9級 1x6\n",
         "2行目: 値は「番号 名前 桁数x口数 秒」の順に書いてください。"},
        {"1 10級 1x4 4 # ok\n3 9級 1x6 6\n", "2行目: 「番号」は3ではなく2にしてください。"},
        {"#\n1 10級 1-4 4\n",
         "2行目: 「1-4」は桁数、'x'、口数を続けたもの(例: 2x5)にしてください。"},
        {"1 x 6x4 4\n", "1行目: 「6x4」の桁数は1以上5以下にしてください。"},
        {"1 x 1x1 4\n", "1行目: 「1x1」の口数は2以上30以下にしてください。"},
        {"1 x 1x31 40\n", "1行目: 「1x31」の口数は2以上30以下にしてください。"},
        {"1 x 1x4 0.4\n", "1行目: 「0.4」は0.5から99.9までの秒(小数は1桁まで)にしてください。"},
        {"1 x 1x4 4.25\n", "1行目: 「4.25」は0.5から99.9までの秒(小数は1桁まで)にしてください。"},
        {"1 x 1x4 100\n", "1行目: 「100」は0.5から99.9までの秒(小数は1桁まで)にしてください。"},
        {"1 x 3x30 1.4\n",
         "1行目: 「1.4」秒では速すぎます。1口あたり0.05秒以上になるようにしてください。"},
    };
    for (const auto &c : cases) {
        std::vector<FlashLevel> levels;
        std::string fault;
        EXPECT_EQ(parse_flash_levels(c.text, &levels, &fault), 1) << c.text;
        EXPECT_EQ(fault, c.fault) << c.text;
    }
    // the fastest allowed: 30 numbers in 1.5 s, 50 ms each
    std::vector<FlashLevel> levels;
    std::string fault;
    // 1500 ms over 30 numbers is exactly 50 ms, so the limit itself is accepted.
    EXPECT_EQ(parse_flash_levels("1 x 3x30 1.5\n", &levels, &fault), 0) << fault;
}

// Read from a file, a fault names the line of the file, whatever its line ends.
TEST(FlashLevels, FileFaultsNameTheFileLine)
{
    const char *texts[] = {"1 10級 1x4 4\n# x\n3 9級 1x6 6\n",
                           "1 10級 1x4 4\r\n# x\r\n3 9級 1x6 6"};
    TempFile f("flash.txt");
    for (const char *text : texts) {
        // Binary mode keeps the line ends as written on every platform. The stream is a temporary,
        // closed at the end of this statement, so the file is complete before it is read.
        std::ofstream(f.path, std::ios::binary) << text;
        std::vector<FlashLevel> levels;
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_flash_levels(f.path, &levels), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\"" + f.path + "\"の3行目: 「番号」は3ではなく2にしてください。\n")
            << text;
    }
}

TEST(FlashNumbers, DigitsNoLeadingZeroNoNeighboursAlike)
{
    for (int digits = 1; digits <= FLASH_MAX_DIGITS; digits++) {
        MtState st;
        // A fixed seed for each width, so a failure comes back the same on the next run.
        init_MT(static_cast<std::uint32_t>(digits), &st);
        const FlashForm form = FlashForm{digits, FLASH_MAX_COUNT, 30000};
        std::set<int> seen;
        for (int set = 0; set < 200; set++) {
            const std::vector<int> numbers = flash_numbers(&st, form);
            ASSERT_EQ(numbers.size(), static_cast<size_t>(FLASH_MAX_COUNT));
            for (size_t k = 0; k < numbers.size(); k++) {
                // A leading zero would be lost in the integer and show as a shorter text: 047 is
                // 47, two characters instead of three.
                EXPECT_EQ(std::to_string(numbers[k]).size(), static_cast<size_t>(digits));
                if (k > 0) {
                    // Only neighbours have to differ; a number may come back later in the set.
                    EXPECT_NE(numbers[k], numbers[k - 1]);
                }
                seen.insert(numbers[k]);
            }
        }
        if (digits == 1) {
            EXPECT_EQ(seen.size(), 9u); // every digit 1-9 comes up
        }
    }
}

TEST(FlashNumbers, SeedReproducesTheSet)
{
    const FlashForm form = FlashForm{3, 15, 3000};
    MtState a, b, c;
    init_MT(20261219u, &a);
    init_MT(20261219u, &b);
    init_MT(20261220u, &c);
    // This call moves the state of a on, which the last comparison relies on; b still stands at
    // the seed and must give the same set.
    const std::vector<int> first = flash_numbers(&a, form);
    EXPECT_EQ(first, flash_numbers(&b, form));
    EXPECT_NE(first, flash_numbers(&c, form));
    EXPECT_NE(first, flash_numbers(&a, form)); // the next set goes on from the state
}

// The first draw at 0, the last clear at the set's seconds, slots of one
// length within a millisecond, each shown three quarters of its slot.
TEST(FlashSchedule, SpansTheSecondsInEqualSlots)
{
    const FlashForm forms[] = {FlashForm{1, 4, 4000}, FlashForm{3, 15, 1500},
                               FlashForm{3, 10, 4500}, FlashForm{2, 7, 7000},
                               FlashForm{3, 30, 1500}};
    for (const FlashForm &s : forms) {
        const std::vector<FlashEvent> ev = flash_schedule(s);
        ASSERT_EQ(ev.size(), static_cast<size_t>(2 * s.count));
        EXPECT_EQ(ev.front().at_ms, 0u);
        EXPECT_EQ(ev.back().at_ms, static_cast<std::uint32_t>(s.ms));
        // The last clear comes three quarters into the last slot, so the set lasts count - 1/4
        // slots. For 4 numbers in 4000 ms a slot is 16000 / 15 = 1066.7 ms: the last draw is at
        // 3200 and its clear at 4000.
        const double slot = 4.0 * s.ms / (4.0 * s.count - 1.0);
        for (size_t k = 0; k < ev.size(); k++) {
            // Events come in pairs, an even one drawing number k / 2 and the odd one after it
            // clearing the same number.
            EXPECT_EQ(ev[k].index, static_cast<int>(k / 2));
            EXPECT_EQ(ev[k].draw, k % 2 == 0);
            const double want = slot * static_cast<double>(k / 2) + (k % 2 ? slot * 0.75 : 0.0);
            EXPECT_NEAR(ev[k].at_ms, want, 1.0) << s.count << " in " << s.ms << ", event " << k;
        }
    }
}

TEST(FlashFont, GlyphsAreBlocksOfOneSize)
{
    const std::vector<std::string> eight = flash_glyph_rows(8);
    const std::vector<std::string> expect = {
        "  ######  ", "##      ##", "##      ##", "  ######  ",
        "##      ##", "##      ##", "  ######  ",
    };
    EXPECT_EQ(eight, expect);
    for (int n : {0, 1, 23, 456, 7890, 12345}) {
        const std::vector<std::string> rows = flash_glyph_rows(n);
        ASSERT_EQ(rows.size(), static_cast<size_t>(FLASH_FONT_ROWS));
        // A digit is 10 columns wide with 2 blank columns between digits and none after the last,
        // so 3 digits take 3 * 12 - 2 = 34.
        const size_t width = std::to_string(n).size() * 12 - 2;
        for (const std::string &r : rows) {
            EXPECT_EQ(r.size(), width) << n;
            EXPECT_EQ(r.find_first_not_of("# "), std::string::npos) << n;
        }
    }
    // no two digits alike
    std::set<std::vector<std::string>> glyphs;
    for (int d = 0; d <= 9; d++) glyphs.insert(flash_glyph_rows(d));
    EXPECT_EQ(glyphs.size(), 10u);
    // centred on 80x24: 3 digits are 34 columns, 7 rows from row 9
    const std::string bytes = flash_draw_bytes(888, 80, 24);
    // Terminal positions start at 1: (80 - 34) / 2 + 1 is column 24 and (24 - 7) / 2 + 1 is row 9.
    // Searching backwards from position 0 matches only at the very start, so the screen is cleared
    // before anything is drawn.
    EXPECT_EQ(bytes.rfind("\033[H\033[2J\033[9;24H", 0), 0u) << bytes;
    // Seven rows from row 9 end at row 15, and nothing may be placed on row 16.
    EXPECT_NE(bytes.find("\033[15;24H"), std::string::npos);
    EXPECT_EQ(bytes.find("\033[16;"), std::string::npos);
}

// A fake clock moving one millisecond a reading.
std::uint32_t g_clock = 0;
// Time moves only when it is read, so a loop that waits by polling the ticks ends without any real
// delay.
std::uint32_t fake_ticks()
{
    return g_clock++;
}

struct Shown {
    std::uint32_t at;
    int number;
};
std::vector<Shown> g_shown;
void record_show(int number)
{
    // g_clock is already one past the last reading handed out, hence the one millisecond allowed
    // in the test below.
    g_shown.push_back({g_clock, number});
}

// A set of 3 numbers shows exactly those numbers, in order, each draw and
// clear shown at its tick after the start (read once more: a millisecond).
TEST(FlashShow, WritesEachDrawAndClearAtItsTick)
{
    const FlashForm form = FlashForm{2, 3, 3000};
    const std::vector<int> numbers = {47, 12, 47};
    // The 32-bit counter reaches zero 1296 ms after this start, in the middle of the 3000 ms set.
    const std::uint32_t start = 4294966000u; // the tick counter wraps during the set
    // The clock begins 500 ms early, so the first draw has to wait for the start.
    g_clock = start - 500;
    g_shown.clear();
    plat_set_clocks(nullptr, fake_ticks);
    const int rc = flash_show(numbers, form, start, record_show);
    // Reset before the first ASSERT, which would leave the test at once with the fake clock still
    // installed.
    plat_set_clocks(nullptr, nullptr);
    ASSERT_EQ(rc, 0);
    const std::vector<FlashEvent> ev = flash_schedule(form);
    ASSERT_EQ(g_shown.size(), 6u);
    for (size_t k = 0; k < 6; k++) {
        // Unsigned subtraction stays right across the wrap. An event shown too early gives a huge
        // value, so this one bound catches both early and late.
        const std::uint32_t late = g_shown[k].at - (start + ev[k].at_ms);
        EXPECT_LE(late, 1u) << "event " << k;
        // A clear is reported to the callback as -1.
        EXPECT_EQ(g_shown[k].number, k % 2 ? -1 : numbers[k / 2]) << "event " << k;
    }
    EXPECT_EQ(g_shown[5].at - start, 3000u + 1u);
}

} // namespace
