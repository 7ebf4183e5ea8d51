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
#include "exam/sheet.h"
#include "exam/sheet_mistakes.h"
#include "mistakes/mistake.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "problems/mondai.h"
#include "records/exam_history.h"
#include "settings/conditions.h"
#include "settings/exam_table.h"

static bool is_right(const SheetItem &item)
{
    return item.answered && item.judged.fault == ANSWER_RIGHT;
}

/* The category names padded to one width on the console. */
static const char *padded_name(char category, bool anzan)
{
    if (anzan)
        return category == 'm' ? "みとり暗算" : category == 'k' ? "かけ暗算  " : "わり暗算  ";
    return category == 'm' ? "見取算" : category == 'k' ? "乗算  " : "除算  ";
}

static void print_rules(const ExamRules &r, bool anzan)
{
    std::printf(anzan ? "暗算%d級の試験です。\n" : "%d級の試験です。\n", r.kyuu);
    for (const ExamPart &part : r.parts)
        std::printf("  %s %3d問 x %2d点 = %3d点\n", padded_name(part.category, anzan), part.count,
                    part.points, part.count * part.points);
    std::printf("満点 %d点、合格点 %d点、制限時間 %d分\n\n", exam_total(r), r.pass_mark, r.minutes);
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

/* The scores of the parts, the points and the verdict. */
static ExamSitting score_sheet(const Sheet &sh)
{
    ExamSitting s;
    for (const ExamPart &part : sh.rules.parts) {
        ExamScore sc;
        sc.category = part.category;
        sc.count = part.count;
        s.scores.push_back(sc);
    }
    for (const SheetItem &item : sh.items)
        if (is_right(item)) s.scores[static_cast<size_t>(item.part)].right++;
    for (size_t k = 0; k < s.scores.size(); k++)
        s.points += s.scores[k].right * sh.rules.parts[k].points;
    s.total = exam_total(sh.rules);
    s.pass_mark = sh.rules.pass_mark;
    s.passed = s.points >= s.pass_mark;
    return s;
}

static void print_score(const ExamSitting &s)
{
    std::printf("得点: %d点 / %d点 (合格点 %d点) %s\n", s.points, s.total, s.pass_mark,
                s.passed ? "合格" : "不合格");
}

static void print_result(const Sheet &sh, const ExamSitting &s)
{
    std::printf(sh.anzan ? "\n暗算%d級の試験の結果\n" : "\n%d級の試験の結果\n", sh.rules.kyuu);
    for (size_t k = 0; k < s.scores.size(); k++) {
        const ExamScore &sc = s.scores[k];
        std::printf("  %s %3d問中 %3d問正解 %3d点\n", padded_name(sc.category, sh.anzan), sc.count,
                    sc.right, sc.right * sh.rules.parts[k].points);
    }
    print_score(s);
    std::printf("所要時間: %d分%02d秒\n\n", s.used_sec / 60, s.used_sec % 60);
}

/* Why a typed answer is wrong: the form's fault, or a number that is not
** the answer; then the rounding rule its places break. */
static void print_why(const Judgement &j)
{
    if (j.fault == ANSWER_WRONG_VALUE || j.fault == ANSWER_TOO_LARGE)
        std::printf("    答の数値が違います。\n");
    print_judgement(j, "    ");
}

/* The numbers of the unanswered problems of one part, runs of consecutive
** numbers as their first and last ("3, 6-20"). */
static std::string open_numbers(const Sheet &sh, int part)
{
    std::string text;
    int first = -1, last = -1;
    auto close_run = [&] {
        if (first < 0) return;
        if (!text.empty()) text += ", ";
        text += std::to_string(first + 1);
        if (last > first) text += "-" + std::to_string(last + 1);
    };
    for (const SheetItem &item : sh.items) {
        if (item.part != part || item.answered) continue;
        if (first >= 0 && item.i == last + 1) {
            last = item.i;
            continue;
        }
        close_run();
        first = last = item.i;
    }
    close_run();
    return text;
}

/* The unanswered problems in one line, by category; nothing when all were answered. */
static void print_unanswered(const Sheet &sh)
{
    int open = 0;
    for (const SheetItem &item : sh.items) open += item.answered ? 0 : 1;
    if (open == 0) return;
    std::printf("答えなかった問題 (%d問): ", open);
    const char *sep = "";
    for (size_t k = 0; k < sh.rules.parts.size(); k++) {
        const std::string numbers = open_numbers(sh, static_cast<int>(k));
        if (numbers.empty()) continue;
        std::printf("%s%s 第%s問", sep, exam_category_name(sh.rules.parts[k].category, sh.anzan),
                    numbers.c_str());
        sep = "、";
    }
    std::printf("\n");
}

/* Every wrong problem in one line with its right answer, below it what the
** learner wrote and why it is wrong; then the unanswered problems by their
** numbers, and the score again, which the review would push off the screen. */
static void print_review(const Sheet &sh, const ExamSitting &s)
{
    bool any = false;
    for (const SheetItem &item : sh.items) {
        if (is_right(item)) continue;
        if (!any) std::printf("見直し (まちがえた問題と答えなかった問題)\n");
        any = true;
        if (!item.answered) continue;
        DrillConditions one_line = sh.conds[static_cast<size_t>(item.part)];
        one_line.hyouji_format = 0;
        std::printf("%s 第%d問: ", exam_category_name(category_letter(one_line.category), sh.anzan),
                    item.i + 1);
        if (show_layout(one_line, item.p, item.i) != 0) end_run(1);
        print_written_answer(one_line, item.p, item.i);
        std::printf("\n    あなたの答: %s\n", item.typed.c_str());
        print_why(item.judged);
    }
    if (!any) {
        std::printf("全問正解です。\n\n");
        return;
    }
    print_unanswered(sh);
    std::printf("\n");
    print_score(s);
    std::printf("\n");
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
    print_result(sh, s);
    print_review(sh, s);
    const std::string path =
        "dat" PLAT_SEP + name + PLAT_SEP + exam_history_file(name, kyuu, anzan);
    if (add_exam_sitting(path, s) != 0) return EXAM_CLOSING;
    if (keep_sheet_mistakes(sh, "dat" PLAT_SEP + name, name, s.end_time, MISTAKE_SITTING) != 0)
        return EXAM_CLOSING;
    return EXAM_RECORDED;
}
