/*
** フラッシュ暗算: the session, its sets on the alternate screen, the answers
** and the ladder.
*/
#include "flash/flash.h"

#include <cstdio>

#include "console/console.h"
#include "flash/flash_levels.h"
#include "flash/flash_record.h"
#include "flash/flash_set.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "problems/mt.h"

/* The blank screen before a set's first number, to settle the eyes. */
constexpr std::uint32_t FLASH_LEAD_MS = 1000;

/* What a session plays: a level of the table, or a free set (level 0). */
struct FlashPlan {
    FlashLevel level;
    bool free = false;
};

/* A file of the learner's folder, seen from the installation folder. */
static std::string learner_file(const std::string &name, const std::string &file)
{
    return "dat" PLAT_SEP + name + PLAT_SEP + file;
}

/* The one place a flash session reads the learner's keys: a line, as a
** console read does (0, or -1 at end of input or after an interrupt). */
static int flash_read_line(std::string &line)
{
    return con_read_line(line);
}

static void flash_write(const std::string &bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    plat_flush_output();
}

/* The screen a set is shown on: the console's own one (plat_screen_begin)
** or the terminal's alternate screen, and its size. One set at a time. */
static bool g_own_screen = false;
static int g_cols = 80, g_rows = 24;

/* Draws a number of the set, or clears the screen (-1). */
static void flash_draw(int number)
{
    if (!g_own_screen) {
        flash_write(number < 0 ? flash_clear_bytes() : flash_draw_bytes(number, g_cols, g_rows));
        return;
    }
    if (number < 0) {
        plat_screen_show({}, 0, 0);
        return;
    }
    const FlashFrame f = flash_frame(number, g_cols, g_rows);
    plat_screen_show(f.rows, f.top, f.left);
}

/* The set's screen with the cursor hidden while it lives: every way out of
** a set, an exception included, gives the screen and the cursor back. */
struct FlashScreen {
    FlashScreen()
    {
        g_own_screen = plat_screen_begin(&g_cols, &g_rows) == 0;
        if (g_own_screen) return;
        if (!plat_terminal_size(&g_cols, &g_rows)) g_cols = 80, g_rows = 24;
        flash_write(std::string(FLASH_SCREEN_ENTER) + flash_clear_bytes());
    }
    ~FlashScreen()
    {
        if (g_own_screen)
            plat_screen_end();
        else
            flash_write(FLASH_SCREEN_LEAVE);
        g_own_screen = false;
    }
    FlashScreen(const FlashScreen &) = delete;
    FlashScreen &operator=(const FlashScreen &) = delete;
};

/* A whole number of digits (at most 9) as typed; -1 for anything else. */
static long read_sum(const std::string &word)
{
    if (word.empty() || word.size() > 9) return -1;
    long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

/* The plan the name line asks for; 0, or 1 after the message. */
static int plan_session(const std::string &name, const std::vector<std::string> &args,
                        const std::vector<FlashLevel> &levels, FlashPlan *plan)
{
    const int top = static_cast<int>(levels.size());
    if (args.empty()) {
        const int kept = read_flash_level(learner_file(name, flash_level_file(name)));
        plan->level = levels[static_cast<size_t>((kept < 1 ? 1 : kept > top ? top : kept) - 1)];
        return 0;
    }
    if (args.size() >= 2) {
        std::string fault;
        if (parse_flash_form(args[0], args[1], &plan->level.form, &fault) != 0) {
            std::printf("%s\n\n", fault.c_str());
            return 1;
        }
        plan->free = true;
        return 0;
    }
    const long number = read_sum(args[0]);
    if (number < 1 || number > top) {
        std::printf("レベルは次の表の番号(1-%d)で指定してください。\n", top);
        print_flash_levels(levels);
        std::printf("自由な設定で練習するときは\"%s f 2x5 3.0\"(2桁5口を3.0秒)のように指定して"
                    "ください。\n\n",
                    name.c_str());
        return 1;
    }
    plan->level = levels[static_cast<size_t>(number - 1)];
    return 0;
}

/* How one set went. */
enum SetEnd { SET_RIGHT, SET_WRONG, SET_LEFT };

/* One set: the learner's go, the numbers flashed, the sum asked and judged. */
static SetEnd play_set(MtState *st, const FlashForm &form, int k)
{
    std::printf("第%d問 始めるにはEnterキーを押してください。", k + 1);
    std::string line;
    if (flash_read_line(line) != 0) return SET_LEFT;
    const std::vector<int> numbers = flash_numbers(st, form);
    {
        FlashScreen screen;
        if (flash_show(numbers, form, plat_ticks_ms() + FLASH_LEAD_MS, flash_draw) != 0)
            return SET_LEFT;
    }
    long sum = 0;
    std::string shown;
    for (int n : numbers) {
        sum += n;
        shown += (shown.empty() ? "" : " + ") + std::to_string(n);
    }
    long answer = -1;
    while (answer < 0) {
        std::printf("答えは？: ");
        if (flash_read_line(line) != 0) return SET_LEFT;
        answer = read_sum(first_word(plat_fold_full_width(line)));
        if (answer < 0) std::printf("答えは数字で入力してください。\n");
    }
    const bool right = answer == sum;
    std::printf(right ? "正解です。\n" : "不正解です。\n");
    std::printf("%s = %ld\n\n", shown.c_str(), sum);
    return right ? SET_RIGHT : SET_WRONG;
}

static const char *refuse_yes_no(const std::string &word)
{
    return !word.empty() && (word[0] == 'y' || word[0] == 'n') ? nullptr
                                                               : "(y/n)を入力してください。\n";
}

/* The end of a level session: the verdict, the next level offered. */
static void climb_ladder(const std::string &name, const std::vector<FlashLevel> &levels,
                         const FlashLevel &played, int right)
{
    if (right < FLASH_PASS) {
        std::printf("不合格です。合格は%d問中%d問以上の正解です。\n\n", FLASH_SETS, FLASH_PASS);
        return;
    }
    std::printf("%sに合格です。\n", flash_level_text(played).c_str());
    if (played.number >= static_cast<int>(levels.size())) {
        std::printf("いちばん上のレベルです。おめでとうございます。\n\n");
        return;
    }
    const FlashLevel &next = levels[static_cast<size_t>(played.number)];
    char question[256];
    std::snprintf(question, sizeof question,
                  "次の%sに進みますか?(y/n): ", flash_level_text(next).c_str());
    bool eof;
    const std::string answer = ask_until_taken(question, refuse_yes_no, true, &eof);
    if (answer.empty() || answer[0] != 'y') return;
    if (write_flash_level(learner_file(name, flash_level_file(name)), next.number) == 0)
        std::printf("次からは\"%s f\"で%sを練習します。\n\n", name.c_str(),
                    flash_level_text(next).c_str());
}

FlashEnd run_flash(const std::string &name, const std::vector<std::string> &args)
{
    std::vector<FlashLevel> levels;
    if (read_flash_levels(FLASH_TABLE_FILE, &levels) != 0) {
        std::printf("\n");
        return FLASH_REFUSED;
    }
    FlashPlan plan;
    if (plan_session(name, args, levels, &plan) != 0) return FLASH_REFUSED;
    const FlashForm &form = plan.level.form;
    if (plan.free)
        std::printf("フラッシュ暗算 %sを%d問出題します。自由な設定の練習は記録しません。\n\n",
                    flash_form_text(form).c_str(), FLASH_SETS);
    else
        std::printf("フラッシュ暗算 %sを%d問出題します。%d問以上の正解で合格です。\n\n",
                    flash_level_text(plan.level).c_str(), FLASH_SETS, FLASH_PASS);

    MtState st;
    init_MT(static_cast<std::uint32_t>(plat_time_now()), &st);
    /* from the first set to the last answer an interrupt ends the session here */
    plat_catch_interrupts(true);
    int right = 0;
    for (int k = 0; k < FLASH_SETS; k++) {
        const SetEnd e = play_set(&st, form, k);
        if (e == SET_LEFT) {
            const bool interrupted = plat_interrupted();
            plat_catch_interrupts(false);
            std::printf(interrupted ? "\n\nフラッシュ暗算が中断されました。記録はしません。\n"
                                    : "\n\n入力が終わったのでフラッシュ暗算を中断しました。"
                                      "記録はしません。\n");
            if (interrupted) con_wait_after_interrupt();
            return interrupted ? FLASH_INTERRUPTED : FLASH_LEFT;
        }
        if (e == SET_RIGHT) right++;
    }
    plat_catch_interrupts(false);
    std::printf("%d問中%d問正解でした。\n", FLASH_SETS, right);
    if (plan.free) {
        std::printf("\n");
        return FLASH_FINISHED;
    }
    FlashSession s;
    s.end_time = plat_time_now();
    s.level = plan.level.number;
    s.sets = FLASH_SETS;
    s.right = right;
    /* as a drill or a sitting whose record is lost: no level is offered on it */
    if (add_flash_session(learner_file(name, flash_record_file(name)), s) != 0)
        return FLASH_UNRECORDED;
    climb_ladder(name, levels, plan.level, right);
    return FLASH_FINISHED;
}
