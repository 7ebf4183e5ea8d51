/*
** Marking a printed sheet: the sheet of its code, the answers typed box by
** box, the optional minutes, the result, the review and the history line.
*/
#include "paper/marking.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "drill/answer.h"
#include "exam/exam_result.h"
#include "exam/sheet.h"
#include "exam/sheet_mistakes.h"
#include "mistakes/mistake.h"
#include "paper/sheet_code.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "records/exam_history.h"
#include "settings/conditions.h"
#include "settings/exam_table.h"

/* How the typing of the answers ended. */
enum Typing { TYPED_ALL, TYPING_NO_INPUT, TYPING_INTERRUPTED };

static Typing typing_end()
{
    return plat_interrupted() ? TYPING_INTERRUPTED : TYPING_NO_INPUT;
}

/* The end of a marking left before its result: nothing of it is kept. */
static MarkEnd abandon(Typing how)
{
    plat_catch_interrupts(false);
    if (how == TYPING_INTERRUPTED) {
        std::printf("\n\n採点が中断されました。記録はしません。\n");
        con_wait_after_interrupt();
        return MARK_INTERRUPTED;
    }
    std::printf("\n\n入力が終わったので採点を中止しました。記録はしません。\n\n");
    return MARK_CLOSING;
}

static std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/* The sheet's parts, its points and how it is answered on the console. */
static void print_marking_rules(const Sheet &sh, const std::string &code)
{
    std::printf("%d級の試験用紙 %s を採点します。\n", sh.rules.kyuu, code.c_str());
    print_exam_parts(sh.rules, sh.anzan);
    std::printf("用紙に書かれた答を、問題の順に1問ずつ入力してください。\n");
    std::printf("答が書かれていない問題は、何も入力せずにEnterキーを押してください。\n\n");
}

/* Every box of the sheet in its order, asked by its category and number;
** an empty line is an empty box. Typed ahead lines are kept: they are the
** next boxes' answers. */
static Typing type_answers(Sheet *sh)
{
    for (SheetItem &item : sh->items) {
        const DrillConditions &c = sh->conds[static_cast<size_t>(item.part)];
        std::printf("%s %d: ", exam_category_name(category_letter(c.category), sh->anzan),
                    item.i + 1);
        std::string line;
        if (plat_read_line(line, LINE_LIMIT) != 0) return typing_end();
        const std::string answer = plat_fold_full_width(line);
        item.typed = trimmed(answer).empty() ? std::string() : line;
        item.answered = !item.typed.empty();
        if (item.answered) item.judged = judge_answer(c, item.p, item.i, answer);
    }
    return TYPED_ALL;
}

/* A whole number of minutes from 1 to `limit`, digits only. */
static bool read_minutes(const std::string &word, int limit, int *minutes)
{
    if (word.empty() || word.size() > 4) return false;
    int v = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    if (v < 1 || v > limit) return false;
    *minutes = v;
    return true;
}

/* The minutes the sheet took, 0 when not given: an empty line, or the
** question refused ASK_AGAIN_LIMIT times more. No line follows the answer:
** the result begins with an empty one. */
static Typing ask_minutes(const Sheet &sh, int *minutes)
{
    const int limit = sh.rules.minutes * MARK_MINUTES_FACTOR;
    *minutes = 0;
    for (int asked = 0; asked <= ASK_AGAIN_LIMIT; asked++) {
        std::printf("\nこの試験用紙にかかった時間を分で入力してください。"
                    "(入力しないときはEnterキー): ");
        std::string line;
        if (con_read_line(line) != 0) return typing_end();
        const std::string word = trimmed(plat_fold_full_width(line));
        if (word.empty() || read_minutes(word, limit, minutes)) return TYPED_ALL;
        std::printf("時間は1から%dまでの分で入力してください。\n", limit);
    }
    std::printf("かかった時間は記録しません。\n");
    return TYPED_ALL;
}

/* The code written after "t", or asked for; false when none was typed
** (end of input, an interrupt or an empty line: *how says which). */
static bool code_to_mark(const std::string &given, std::string *typed, Typing *how)
{
    *typed = given;
    if (!given.empty()) return true;
    std::printf("試験用紙のコードを入力してください。(例: 5-1234-K7): ");
    std::string line;
    if (con_read_line(line) != 0) {
        *how = typing_end();
        return false;
    }
    std::printf("\n");
    *typed = trimmed(line);
    *how = TYPED_ALL;
    return !typed->empty();
}

MarkEnd run_marking(const std::string &name, const std::string &given, Sheet *marked)
{
    /* From the first question to the last an interrupt ends the marking
    ** here, which says so. */
    plat_catch_interrupts(true);
    std::string typed;
    Typing how = TYPED_ALL;
    if (!code_to_mark(given, &typed, &how)) {
        if (how != TYPED_ALL) return abandon(how);
        plat_catch_interrupts(false);
        std::printf("コードが入力されなかったので採点しません。\n\n");
        return MARK_CLOSING;
    }
    Sheet sh;
    SheetCode code;
    const SheetBuild built = sheet_of_code(typed, &sh, &code);
    if (built != SHEET_BUILT) {
        plat_catch_interrupts(false);
        if (built == SHEET_DRAW_FAULT) {
            plat_read_byte(); /* calc_op's internal error: one character, then status 1 */
            end_run(1);
        }
        print_sheet_refusal(built, typed, code);
        return built == SHEET_TABLE_FAULT || built == SHEET_GRADE_FAULT ? MARK_WAITED
                                                                        : MARK_CLOSING;
    }
    const std::string code_text = format_sheet_code(code);
    print_marking_rules(sh, code_text);
    how = type_answers(&sh);
    int minutes = 0;
    if (how == TYPED_ALL) how = ask_minutes(sh, &minutes);
    if (how != TYPED_ALL) return abandon(how);
    plat_catch_interrupts(false);

    ExamSitting s = score_sheet(sh);
    s.end_time = plat_time_now();
    s.used_sec = minutes * 60;
    s.code = code_text;
    print_paper_result(sh, s, code_text);
    print_exam_review(sh, s, true);
    *marked = sh;
    const std::string path = "dat" PLAT_SEP + name + PLAT_SEP + paper_history_file(name, code.kyuu);
    if (add_exam_sitting(path, s) != 0) return MARK_CLOSING;
    if (keep_sheet_mistakes(sh, "dat" PLAT_SEP + name, name, s.end_time, MISTAKE_PAPER) != 0)
        return MARK_CLOSING;
    return MARK_RECORDED;
}
