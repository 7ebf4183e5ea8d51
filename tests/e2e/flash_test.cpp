// Whole flash sessions (name f): the numbers flashed and cleared on the
// alternate screen, the answers judged, the ladder and its files, the free
// set, the whole-word command, and every early end giving the terminal back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../fixtures/fixtures.h"
#include "flash/flash_levels.h"
#include "flash/flash_set.h"
#include "harness.h"
#include "reports/class_summary.h"
#include "problems/mt.h"


namespace
{

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9

std::map<std::string, std::string> fake_clocks()
{
    return {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", "0,7"}};
}

// The sets a session at NOW flashes: the run seeds its generator with it.
std::vector<std::vector<int>> sets_at_now(const FlashForm &form, int sets)
{
    MtState st;
    init_MT(static_cast<std::uint32_t>(NOW), &st);
    std::vector<std::vector<int>> out;
    for (int k = 0; k < sets; k++) out.push_back(flash_numbers(&st, form));
    return out;
}

int sum_of(const std::vector<int> &numbers)
{
    int s = 0;
    for (int n : numbers) s += n;
    return s;
}

// Input for a session: Enter before each set, then the answer; the first
// `right` answers right, the rest one too many.
std::string answers(const std::vector<std::vector<int>> &sets, int right)
{
    std::string in;
    for (size_t k = 0; k < sets.size(); k++)
        in += "\n" + std::to_string(sum_of(sets[k]) + (static_cast<int>(k) < right ? 0 : 1)) + "\n";
    return in;
}

int count_of(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

void learner(Install &inst)
{
    inst.write("dat/taro/taro.txt", graded_settings(5));
}

const std::string ENTER = std::string(FLASH_SCREEN_ENTER);
const std::string LEAVE = std::string(FLASH_SCREEN_LEAVE);

// A free set of 3 numbers: exactly those numbers drawn in order, each
// cleared before the next, on the alternate screen with the cursor hidden,
// given back before the sum is asked at the normal prompt.
TEST(Flash, ShowsExactlyTheNumbersOfTheSetInOrder)
{
    Install inst;
    learner(inst);
    const FlashForm form = FlashForm{2, 3, 3000};
    const std::vector<std::vector<int>> sets = sets_at_now(form, 10);
    RunResult r = inst.run(answers(sets, 10) + "\n", {"taro", "f", "2x3", "3.0"}, fake_clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(
        r.out.rfind("フラッシュ暗算 2桁3口 3秒を10問出題します。自由な設定の練習は記録しません。"
                    "\n\n第1問 始めるにはEnterキーを押してください。",
                    0),
        0u)
        << r.out;
    const std::vector<int> &first = sets[0];
    std::string set = ENTER + flash_clear_bytes();
    for (int n : first) set += flash_draw_bytes(n, 80, 24) + flash_clear_bytes();
    set += LEAVE;
    const std::string shown = "第1問 始めるにはEnterキーを押してください。" + set +
                              "答えは？: 正解です。\n" + std::to_string(first[0]) + " + " +
                              std::to_string(first[1]) + " + " + std::to_string(first[2]) + " = " +
                              std::to_string(sum_of(first)) + "\n\n第2問 ";
    EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("10問中10問正解でした。\n\n" + std::string(CLOSING)), std::string::npos)
        << r.out;
    EXPECT_FALSE(inst.exists("dat/taro/taro_flash.txt"));
    EXPECT_FALSE(inst.exists("dat/taro/taro_flash_level.txt"));
}

// Ten sets: 7 right pass and offer the next level, kept when taken; 6 fail.
// Each finished session appends its line to the record.
TEST(Flash, LadderPassesAtSevenOfTen)
{
    const struct {
        const char *what;
        int right;
        const char *take; // answer to the offer
        const char *level_file;
        const char *tail;
    } cases[] = {
        {"7 right, taken", 7, "y\n", "6\n",
         "10問中7問正解でした。\nレベル5 (6級 2桁3口 3秒)に合格です。\n"
         "次のレベル6 (5級 2桁4口 4秒)に進みますか?(y/n): \n"
         "次からは\"taro f\"でレベル6 (5級 2桁4口 4秒)を練習します。\n\n"},
        {"10 right, declined", 10, "n\n", nullptr,
         "10問中10問正解でした。\nレベル5 (6級 2桁3口 3秒)に合格です。\n"
         "次のレベル6 (5級 2桁4口 4秒)に進みますか?(y/n): \n"},
        {"6 right", 6, "", nullptr,
         "10問中6問正解でした。\n不合格です。合格は10問中7問以上の正解です。\n\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Install inst;
        learner(inst);
        const std::vector<std::vector<int>> sets = sets_at_now(FlashForm{2, 3, 3000}, 10);
        RunResult r =
            inst.run(answers(sets, c.right) + c.take + "\n", {"taro", "f", "5"}, fake_clocks());
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(std::string(c.tail) + CLOSING), std::string::npos) << r.out;
        EXPECT_EQ(count_of(r.out, "答えは？: 不正解です。\n"), 10 - c.right) << r.out;
        EXPECT_EQ(count_of(r.out, "答えは？: 正解です。\n"), c.right) << r.out;
        EXPECT_EQ(inst.read("dat/taro/taro_flash.txt"),
                  " 850815015 26/12/17 09:30:15 5 10 " + std::to_string(c.right) + "\n");
        if (c.level_file)
            EXPECT_EQ(inst.read("dat/taro/taro_flash_level.txt"), c.level_file);
        else
            EXPECT_FALSE(inst.exists("dat/taro/taro_flash_level.txt"));
        // the kept level in the class summary of the learner's grade, as the record list shows it
        ClassSummary s;
        EXPECT_TRUE(read_class_summary_file(inst.root + "/dat/taro/recdat/taro_5_class.txt", &s));
        EXPECT_EQ(s.flash_level, c.level_file ? 6 : 1);
    }
}

// A record that cannot be written: the session's line is shown for the
// learner to keep, and the run ends as failed, offering no next level.
TEST(Flash, UnwritableRecordShowsTheLineAndFails)
{
    Install inst;
    learner(inst);
    const std::vector<std::vector<int>> sets = sets_at_now(FlashForm{2, 3, 3000}, 10);
    auto env = fake_clocks();
    env["MIPA_FAIL_WRITE"] = "_flash.txt";
    RunResult r = inst.run(answers(sets, 10) + "y\n\n", {"taro", "f", "5"}, env);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(
        r.out.find("10問中10問正解でした。\n\"dat/taro/taro_flash.txt\"にフラッシュ暗算の記録を"
                   "書き込めませんでした。(エラー28)\n"
                   "今回の記録は次のとおりです。必要なら書き留めてください。\n"
                   " 850815015 26/12/17 09:30:15 5 10 10\n\n" +
                   std::string(CLOSING)),
        std::string::npos)
        << r.out;
    EXPECT_FALSE(inst.exists("dat/taro/taro_flash.txt"));
    EXPECT_FALSE(inst.exists("dat/taro/taro_flash_level.txt"));
}

// "taro f" plays the level kept (the first without one); the top level
// passed offers nothing more; a second session appends.
TEST(Flash, PlaysTheKeptLevel)
{
    Install inst;
    learner(inst);
    inst.write("dat/taro/taro_flash_level.txt", "20\n");
    inst.write("dat/taro/taro_flash.txt", " 850815000 26/12/17 09:30:00 19 10 8\n");
    const std::vector<std::vector<int>> sets = sets_at_now(FlashForm{3, 15, 3000}, 10);
    RunResult r = inst.run(answers(sets, 8) + "\n", {"taro", "f"}, fake_clocks());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("フラッシュ暗算 レベル20 (十段 3桁15口 3秒)を10問出題します。"
                          "7問以上の正解で合格です。\n\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("に合格です。\nいちばん上のレベルです。おめでとうございます。\n\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(inst.read("dat/taro/taro_flash.txt"),
              " 850815000 26/12/17 09:30:00 19 10 8\n 850815015 26/12/17 09:30:15 20 10 8\n");
    EXPECT_EQ(inst.read("dat/taro/taro_flash_level.txt"), "20\n");

    Install fresh;
    learner(fresh);
    r = fresh.run("", {"taro", "f"}, fake_clocks());
    EXPECT_EQ(r.out.rfind("フラッシュ暗算 レベル1 (10級 1桁4口 4秒)を10問出題します。", 0), 0u)
        << r.out;
}

// A level that is not in the table shows the table; a free set's fault is
// told; a word that starts with f is no flash command.
TEST(Flash, RefusesWhatItCannotPlay)
{
    const struct {
        std::vector<std::string> args;
        const char *told;
    } cases[] = {
        {{"taro", "f", "21"},
         "レベルは次の表の番号(1-20)で指定してください。\n  番号  級・段  桁と口数  秒\n"
         "     1  10級  1桁4口  4秒\n"},
        {{"taro", "f", "0"}, "     9  2級  2桁10口  10秒\n    10  1級  3桁5口  5秒\n"},
        {{"taro", "f", "x"},
         "    20  十段  3桁15口  3秒\n自由な設定で練習するときは\"taro f 2x5 3.0\"(2桁5口を3.0秒)"
         "のように指定してください。\n\n"},
        {{"taro", "f", "2x5", "0.2"},
         "「0.2」は0.5から99.9までの秒(小数は1桁まで)にしてください。\n\n"},
        {{"taro", "f", "9x5", "3"}, "「9x5」の桁数は1以上5以下にしてください。\n\n"},
        {{"taro", "fukushu"}, "\"fukushu\"はコマンドではありません。\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.back());
        Install inst;
        learner(inst);
        RunResult r = inst.run("\n", c.args, fake_clocks());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.told), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("始めるには"), std::string::npos) << r.out;
    }
}

// End of input before a set or at the answer: told, nothing recorded.
TEST(Flash, EndOfInputRecordsNothing)
{
    for (const char *input : {"", "\n", "\n12\n\n"}) {
        SCOPED_TRACE(input);
        Install inst;
        learner(inst);
        RunResult r = inst.run(input, {"taro", "f", "5"}, fake_clocks());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(
            r.out.find("\n\n入力が終わったのでフラッシュ暗算を中断しました。記録はしません。\n"),
            std::string::npos)
            << r.out;
        EXPECT_FALSE(inst.exists("dat/taro/taro_flash.txt"));
    }
}

// On a terminal, Ctrl-C, SIGTERM and SIGHUP while the numbers flash, and
// end of input (Ctrl-D) at the answer, give back the screen and the cursor,
// record nothing and end at once with status 1.
TEST(Flash, TerminalIsWholeOnEveryEnd)
{
    const struct {
        const char *what;
        int sig;          // sent while flashing; 0: typed
        const char *keys; // typed while flashing, or at the answer when sig < 0
        const char *said;
    } cases[] = {
        {"Ctrl-C", 0, "\x03", "フラッシュ暗算が中断されました。記録はしません。"},
        {"SIGTERM", SIGTERM, "", "フラッシュ暗算が中断されました。記録はしません。"},
        {"SIGHUP", SIGHUP, "", "フラッシュ暗算が中断されました。記録はしません。"},
        {"Ctrl-D at the answer", -1, "\x04",
         "入力が終わったのでフラッシュ暗算を中断しました。記録はしません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Install inst;
        learner(inst);
        // a slow set at the real clock: 4 numbers in 20 seconds
        TerminalRun run(inst, {"taro", "f", c.sig < 0 ? "1x2" : "1x4", c.sig < 0 ? "0.5" : "20"},
                        {{"MIPA_FAKE_NOW", std::to_string(NOW)}});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.wait_for("第1問 始めるにはEnterキーを押してください。")) << run.shown;
        run.type("\r");
        ASSERT_TRUE(run.wait_for(ENTER)) << run.shown;
        if (c.sig < 0) {
            ASSERT_TRUE(run.wait_for("答えは？: ")) << run.shown;
            run.type(c.keys);
        } else {
            ASSERT_TRUE(run.wait_for("\033[9;")) << run.shown; // the first number is drawn
            if (c.sig == 0)
                run.type(c.keys);
            else
                run.signal_run(c.sig);
        }
        EXPECT_EQ(run.finish(), 1) << run.shown;
        const size_t entered = run.shown.rfind(ENTER);
        const size_t left = run.shown.rfind(LEAVE);
        ASSERT_NE(left, std::string::npos) << run.shown;
        EXPECT_GT(left, entered);
        EXPECT_NE(run.shown.find(c.said, left), std::string::npos) << run.shown;
        EXPECT_EQ(run.shown.find(PRESS_ENTER, left), std::string::npos) << run.shown;
        EXPECT_FALSE(inst.exists("dat/taro/taro_flash.txt"));
    }
}

} // namespace
