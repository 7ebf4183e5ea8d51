/*
** The result of a marked sheet: the scores, the result with the points per
** category, and the review of the wrong and unanswered problems.
*/
#include "exam/exam_result.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "drill/answer.h"
#include "drill/display.h"
#include "exam/sheet.h"
#include "settings/conditions.h"
#include "settings/exam_table.h"

const char *exam_padded_name(char category, bool anzan)
{
    if (anzan)
        return category == 'm' ? "みとり暗算" : category == 'k' ? "かけ暗算  " : "わり暗算  ";
    return category == 'm' ? "見取算" : category == 'k' ? "乗算  " : "除算  ";
}

void print_exam_parts(const ExamRules &r, bool anzan)
{
    for (const ExamPart &part : r.parts)
        std::printf("  %s %3d問 x %2d点 = %3d点\n", exam_padded_name(part.category, anzan),
                    part.count, part.points, part.count * part.points);
    std::printf("満点 %d点、合格点 %d点、制限時間 %d分\n\n", exam_total(r), r.pass_mark, r.minutes);
}

bool exam_item_right(const SheetItem &item)
{
    return item.answered && item.judged.fault == ANSWER_RIGHT;
}

ExamSitting score_sheet(const Sheet &sh)
{
    ExamSitting s;
    for (const ExamPart &part : sh.rules.parts) {
        ExamScore sc;
        sc.category = part.category;
        sc.count = part.count;
        s.scores.push_back(sc);
    }
    for (const SheetItem &item : sh.items)
        if (exam_item_right(item)) s.scores[static_cast<size_t>(item.part)].right++;
    for (size_t k = 0; k < s.scores.size(); k++)
        s.points += s.scores[k].right * sh.rules.parts[k].points;
    s.total = exam_total(sh.rules);
    s.pass_mark = sh.rules.pass_mark;
    s.passed = s.points >= s.pass_mark;
    return s;
}

void print_exam_score(const ExamSitting &s)
{
    std::printf("得点: %d点 / %d点 (合格点 %d点) %s\n", s.points, s.total, s.pass_mark,
                s.passed ? "合格" : "不合格");
}

/* Each part's right answers and points, then the score. */
static void print_parts(const Sheet &sh, const ExamSitting &s)
{
    for (size_t k = 0; k < s.scores.size(); k++) {
        const ExamScore &sc = s.scores[k];
        std::printf("  %s %3d問中 %3d問正解 %3d点\n", exam_padded_name(sc.category, sh.anzan),
                    sc.count, sc.right, sc.right * sh.rules.parts[k].points);
    }
    print_exam_score(s);
}

void print_exam_result(const Sheet &sh, const ExamSitting &s)
{
    std::printf(sh.anzan ? "\n暗算%d級の試験の結果\n" : "\n%d級の試験の結果\n", sh.rules.kyuu);
    print_parts(sh, s);
    std::printf("所要時間: %d分%02d秒\n\n", s.used_sec / 60, s.used_sec % 60);
}

void print_paper_result(const Sheet &sh, const ExamSitting &s, const std::string &code)
{
    std::printf("\n%d級の試験用紙 %s の採点結果\n", sh.rules.kyuu, code.c_str());
    print_parts(sh, s);
    if (s.used_sec > 0) std::printf("かかった時間: %d分\n", s.used_sec / 60);
    std::printf("\n");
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

/* The unanswered problems (the empty boxes of a paper sheet) in one line,
** by category; nothing when all were answered. */
static void print_unanswered(const Sheet &sh, bool paper)
{
    int open = 0;
    for (const SheetItem &item : sh.items) open += item.answered ? 0 : 1;
    if (open == 0) return;
    std::printf(paper ? "空欄の問題 (%d問): " : "答えなかった問題 (%d問): ", open);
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

/* One problem of the review in one line with its right answer, below it
** what was written and why it is wrong. */
static void print_reviewed(const Sheet &sh, const SheetItem &item)
{
    DrillConditions one_line = sh.conds[static_cast<size_t>(item.part)];
    one_line.hyouji_format = 0;
    std::printf("%s 第%d問: ", exam_category_name(category_letter(one_line.category), sh.anzan),
                item.i + 1);
    if (show_layout(one_line, item.p, item.i) != 0) end_run(1);
    print_written_answer(one_line, item.p, item.i);
    if (!item.answered) {
        std::printf("\n    あなたの答: (空欄)\n    答が書かれていません。\n");
        return;
    }
    std::printf("\n    あなたの答: %s\n", item.typed.c_str());
    print_why(item.judged);
}

/* Every wrong problem (and of a paper sheet every empty box) as
** print_reviewed shows it; then the unanswered problems by their numbers,
** and the score again, which the review would push off the screen. */
void print_exam_review(const Sheet &sh, const ExamSitting &s, bool paper)
{
    bool any = false;
    for (const SheetItem &item : sh.items) {
        if (exam_item_right(item)) continue;
        if (!any)
            std::printf(paper ? "見直し (まちがえた問題と空欄の問題)\n"
                              : "見直し (まちがえた問題と答えなかった問題)\n");
        any = true;
        if (item.answered || paper) print_reviewed(sh, item);
    }
    if (!any) {
        std::printf("全問正解です。\n\n");
        return;
    }
    print_unanswered(sh, paper);
    std::printf("\n");
    print_exam_score(s);
    std::printf("\n");
}
