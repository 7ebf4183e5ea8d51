/*
** The timed drill: problems built one at a time, shown, answered until
** correct, timed with the millisecond tick counter.
*/
#include "drill/drill.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "drill/answer.h"
#include "drill/display.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "settings/conditions.h"

void print_headline(const DrillConditions &c)
{
    if (c.kyuu >= 1 && (c.kyuu <= 9 || is_anzan(c.category)))
        std::printf("%d級の%s\n", c.kyuu, category_word(c.category));
    const bool answer_max =
        (c.enzan_bits & (OP_SUB | OP_DIV)) != 0 && (c.enzan_bits & (OP_ADD | OP_MUL)) == 0;
    if (category_letter(c.category) == 'w')
        std::printf("商の数の最大値は     %d です。\n", c.max_num1);
    else if (answer_max)
        std::printf("答の最大値は     %d です。\n", c.max_num1);
    else
        std::printf("1項目の数の最大値は     %d です。\n", c.max_num1);
    std::printf("2項目以降の数の最大値は %d です。\n", c.max_num2);
    std::printf("演算は                「%s」です。", c.enzan_str.c_str());
    std::printf("\n問題数は                %d 問です。", c.mondai_num);
    std::printf("\n項数は                  %d 項です。\n\n", c.kou_num);
}

/* Shows problem i, the `at`th of the drill with `left` problems left, and
** reads answers until one is correct, keeping each wrong entry. Returns 0,
** 1 on an impossible operator, or 2 when input ended or the run was interrupted. */
static int drill_problem(const DrillConditions &c, const Problem &p, int i, int at, int left,
                         DrillResult *result)
{
    if (show_problem_left(c, p, i, left, true) != 0) return 1;
    for (;;) {
        std::string line;
        if (con_read_line(line) != 0) return 2;
        if (judge_entry(c, p, i, plat_fold_full_width(line))) return 0;
        result->machigai_num++;
        DrillMiss miss;
        miss.at = at;
        miss.i = i;
        miss.p = p;
        miss.typed = line;
        result->misses.push_back(miss);
        std::printf("もう一度\n\a"); /* the bell */
        if (show_problem_left(c, p, i, left, false) != 0) return 1;
    }
}

int run_drill(const DrillConditions &drill, DrillResult *result, const DrillPlan &plan)
{
    const DrillConditions c = problem_conditions(drill);
    *result = DrillResult();
    if (!conditions_are_drillable(c)) return 1;
    const int count = plan.given ? static_cast<int>(plan.given->size()) : c.mondai_num;

    MtState st;
    init_MT(static_cast<std::uint32_t>(plat_time_now()), &st);
    std::printf("所要時間計測を開始します。\n\n");
    const std::uint32_t start = plat_ticks_ms();
    DrillMarks marks;
    make_slots(&st, c, &marks);

    plat_catch_interrupts(true);
    for (int at = 0; at < count; at++) {
        Problem p;
        int i = at;
        if (plan.given) {
            p = (*plan.given)[static_cast<size_t>(at)].p;
            i = (*plan.given)[static_cast<size_t>(at)].i;
        } else if (make_mondai(&st, c, marks, i, &p) != 0) {
            plat_catch_interrupts(false);
            plat_read_byte(); /* calc_op's internal error: one character, then status 1 */
            end_run(1);
        }
        int rc = drill_problem(c, p, i, at, count - at, result);
        if (rc == 0) continue;
        /* a drill left unanswered is no practice: nothing of it is kept */
        const bool interrupted = rc == 2 && plat_interrupted();
        if (interrupted)
            std::printf("\n練習が中断されました。この練習は記録しません。\n");
        else if (rc == 2)
            std::printf("\n入力が終わったので練習を中断しました。この練習は記録しません。\n");
        plat_catch_interrupts(false);
        if (interrupted) con_wait_after_interrupt();
        return 2;
    }
    plat_catch_interrupts(false);

    result->end_time = plat_time_now();
    const std::uint32_t elapsed = plat_ticks_ms() - start; /* modulo 2^32: right across a wrap */
    const float ms = static_cast<float>(elapsed);
    const float ichimon = ms / static_cast<float>(count) * 0.001f;
    const float zenmon = ms * 0.001f;
    result->ichimon_sec = ichimon;
    result->zenmon_sec = zenmon;

    std::printf("\n1問あたり: %6.2f秒 で解きました。\n", static_cast<double>(ichimon));
    std::printf("全問:      %6.2f秒, %6.2f分 で解きました。\n", static_cast<double>(zenmon),
                static_cast<double>(zenmon * 0.0166666675f));
    if (result->machigai_num != 0) {
        std::printf("%d回まちがえました。\n", result->machigai_num);
        if (plan.under_misses) plan.under_misses(*result);
        std::printf("\n");
    } else
        std::printf("全問正解です。\n\n");
    return 0;
}
