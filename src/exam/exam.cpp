/*
** The mock examination: problems drawn by the drills' generator for every
** category of the sheet, shown in the sheet's order against one clock, each
** judged once without a word; the result, the review and the history line.
*/
#include "exam/exam.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "drill/answer.h"
#include "drill/display.h"
#include "exam/exam_result.h"
#include "exam/sheet.h"
#include "exam/sheet_mistakes.h"
#include "mistakes/mistake.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "problems/mondai.h"
#include "records/exam_history.h"
#include "settings/conditions.h"
#include "settings/exam_table.h"

static void print_rules(const ExamRules &r, bool anzan)
{
    std::printf(anzan ? "暗算%d級の試験です。\n" : "%d級の試験です。\n", r.kyuu);
    print_exam_parts(r, anzan);
    std::printf("問題は問題用紙の順に出ます。答は1回だけ採点されます。\n");
    std::printf("何も入力せずにEnterキーを押すと、その問題は後回しになります。\n");
    std::printf("始めるにはEnterキーを押してください。");
}

static bool is_blank(const std::string &line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

static std::int32_t ms_until(std::uint32_t deadline)
{
    return static_cast<std::int32_t>(deadline - plat_ticks_ms());
}

/* How the sitting itself ended. */
enum SittingEnd { SAT_ALL, SAT_TIME_UP, SAT_NO_INPUT, SAT_INTERRUPTED };

/* The problems still open, in rounds: each round in the sheet's order, the
** skipped ones again in the next, until all are answered or the time is up. */
static SittingEnd sit(Sheet *sh, std::uint32_t deadline)
{
    std::vector<size_t> round;
    for (size_t k = 0; k < sh->items.size(); k++) round.push_back(k);
    int open = static_cast<int>(round.size());
    while (!round.empty()) {
        std::vector<size_t> skipped;
        for (size_t k : round) {
            SheetItem &item = sh->items[k];
            const DrillConditions &c = sh->conds[static_cast<size_t>(item.part)];
            std::int32_t left = ms_until(deadline);
            if (left <= 0) {
                std::printf("\n時間切れです。\n");
                return SAT_TIME_UP;
            }
            if (c.hyouji_format == 2) std::printf("\n");
            std::printf("残り時間 %02d:%02d\n", left / 60000, left / 1000 % 60);
            std::printf("残り%2d問: ", open);
            if (show_layout(c, item.p, item.i) != 0) {
                plat_catch_interrupts(false);
                end_run(1);
            }
            std::string line;
            int rc = plat_read_line_until(line, LINE_LIMIT, deadline);
            if (rc == 1) {
                plat_discard_typeahead();
                std::printf("\n\n時間切れです。\n");
                return SAT_TIME_UP;
            }
            if (rc != 0) return plat_interrupted() ? SAT_INTERRUPTED : SAT_NO_INPUT;
            plat_discard_typeahead();
            const std::string answer = plat_fold_full_width(line);
            if (is_blank(answer)) {
                skipped.push_back(k);
                continue;
            }
            item.answered = true;
            item.typed = line;
            item.judged = judge_answer(c, item.p, item.i, answer);
            open--;
        }
        round = skipped;
    }
    return SAT_ALL;
}

/* The end of a sitting left before its result: nothing of it is kept. */
static ExamEnd abandon(SittingEnd how)
{
    plat_catch_interrupts(false);
    if (how == SAT_INTERRUPTED) {
        std::printf("\n\n試験が中断されました。記録はしません。\n");
        con_wait_after_interrupt();
        return EXAM_INTERRUPTED;
    }
    std::printf("\n\n入力が終わったので試験を中止しました。記録はしません。\n\n");
    return EXAM_CLOSING;
}

ExamEnd run_exam(int kyuu, const std::string &name, bool anzan)
{
    Sheet sh;
    sh.anzan = anzan;
    if (read_exam_rules(anzan ? ANZAN_EXAM_TABLE_FILE : EXAM_TABLE_FILE, kyuu, &sh.rules, anzan) !=
        0)
        return EXAM_WAITED;
    const SheetConditions read = read_sheet_conditions(&sh);
    if (read == SHEET_CONDITIONS_FAULT) return EXAM_WAITED;
    if (read == SHEET_CONDITIONS_UNDRILLABLE) return EXAM_CLOSING;

    /* From the rules to the last answer an interrupt ends the sitting here,
    ** which says so. The sitting's clock is the tick counter, which runs on
    ** while the program is stopped (Ctrl-Z): that time counts as used. */
    plat_catch_interrupts(true);
    print_rules(sh.rules, anzan);
    std::string enter;
    if (con_read_line(enter) != 0)
        return abandon(plat_interrupted() ? SAT_INTERRUPTED : SAT_NO_INPUT);
    std::printf("\n");
    /* the generator seeded with the calendar time, as the drill's */
    if (draw_sheet(&sh, static_cast<std::uint32_t>(plat_time_now())) != 0) {
        plat_catch_interrupts(false);
        plat_read_byte(); /* calc_op's internal error: one character, then status 1 */
        end_run(1);
    }
    const std::uint32_t limit_ms = static_cast<std::uint32_t>(sh.rules.minutes) * 60000u;
    const std::uint32_t start = plat_ticks_ms();
    SittingEnd how = sit(&sh, start + limit_ms);
    if (how == SAT_NO_INPUT || how == SAT_INTERRUPTED) return abandon(how);
    plat_catch_interrupts(false);
    std::uint32_t used_ms = how == SAT_TIME_UP ? limit_ms : plat_ticks_ms() - start;
    if (used_ms > limit_ms) used_ms = limit_ms;

    ExamSitting s = score_sheet(sh);
    s.end_time = plat_time_now();
    s.used_sec = static_cast<int>(used_ms / 1000u);
    print_exam_result(sh, s);
    print_exam_review(sh, s, false);
    const std::string path =
        "dat" PLAT_SEP + name + PLAT_SEP + exam_history_file(name, kyuu, anzan);
    if (add_exam_sitting(path, s) != 0) return EXAM_CLOSING;
    if (keep_sheet_mistakes(sh, "dat" PLAT_SEP + name, name, s.end_time, MISTAKE_SITTING) != 0)
        return EXAM_CLOSING;
    return EXAM_RECORDED;
}
