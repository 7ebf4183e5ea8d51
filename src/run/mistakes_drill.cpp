/*
** The drill of the learner's own mistakes: the open problems rebuilt, the
** rest drawn new, the drill, its record of its own and its kept lines.
*/
#include "run/mistakes_drill.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "drill/drill.h"
#include "mistakes/mistake.h"
#include "mistakes/tendencies.h"
#include "platform/platform.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "records/record.h"
#include "run/kept_mistakes.h"
#include "settings/conditions.h"

std::string mistakes_drill_record(const DrillConditions &c, const std::string &name)
{
    std::string file = form_rec_file(c, name);
    return file.substr(0, file.size() - 4) + "_x.txt"; /* before ".txt" */
}

/* The problems of a drill of conditions `c` (as read_conditions gave them)
** from number `from` on, as a drill drawn at this moment would build them,
** appended to *out. Returns 0, or 1 on an impossible operator (told). */
static int draw_new_problems(const DrillConditions &c, int from, std::vector<GivenProblem> *out)
{
    const DrillConditions pc = problem_conditions(c);
    MtState st;
    init_MT(static_cast<std::uint32_t>(plat_time_now()), &st);
    DrillMarks marks;
    make_slots(&st, pc, &marks);
    for (int i = 0; i < pc.mondai_num; i++) {
        GivenProblem g;
        g.i = i;
        if (make_mondai(&st, pc, marks, i, &g.p) != 0) return 1;
        if (i >= from) out->push_back(g);
    }
    return 0;
}

/* The open problems of the category in the file at `path`, newest first;
** none when there is no file. Lines of neither form are told when `tell`. */
static std::vector<Mistake> read_open_problems(const DrillConditions &c, const std::string &path,
                                               bool tell)
{
    std::vector<Mistake> mistakes;
    std::vector<MistakeRight> rights;
    long long skipped = 0;
    if (read_mistakes(path, &mistakes, &rights, &skipped) != 0) return {};
    if (tell) report_skipped_lines(path, skipped, MISTAKES_FILE_KIND);
    return open_mistakes(mistakes, rights, c.category);
}

/* The open problems of the file at `path` that the conditions can show and
** judge again (a grade file changed since may leave some out), newest
** first, at most `most`; `tell` as for read_open_problems. */
static std::vector<GivenProblem> kept_problems(const DrillConditions &c, const std::string &path,
                                               size_t most, bool tell)
{
    std::vector<GivenProblem> kept;
    for (const Mistake &m : read_open_problems(c, path, tell)) {
        if (kept.size() >= most) break;
        GivenProblem g;
        if (rebuild_problem(m, c, &g.p, &g.i)) kept.push_back(g);
    }
    return kept;
}

void mistakes_drill_phase(const DrillConditions &c, const std::string &name)
{
    const std::string path = mistakes_path(c, name);
    std::vector<GivenProblem> given =
        kept_problems(c, path, static_cast<size_t>(c.mondai_num > 0 ? c.mondai_num : 0), true);
    const int kept = static_cast<int>(given.size());
    if (kept == 0) {
        std::printf("%sには、練習するまちがえた問題がありません。\n\n", category_word(c.category));
        end_with_closing(0);
    }
    if (draw_new_problems(c, kept, &given) != 0) {
        plat_read_byte(); /* calc_op's internal error: one character, then status 1 */
        end_run(1);
    }
    std::printf("まちがえた問題の練習です(まちがえた問題 %d問、新しい問題 %d問)。\n", kept,
                static_cast<int>(given.size()) - kept);
    print_headline(c);

    std::vector<Mistake> made;
    DrillPlan plan;
    plan.given = &given;
    plan.under_misses = [&](const DrillResult &r) {
        made = drill_mistakes(c, r, MISTAKE_REVIEW);
        print_kind_lines(made);
    };
    DrillResult dr;
    const int rc = run_drill(c, &dr, plan);
    if (rc == 2) end_run(1);
    if (rc != 0) end_with_closing(1);
    if (add_record(c.rec_file, record_of_drill(c, dr)) != 0) end_with_closing(1);

    /* a kept problem answered right at its first entry counts as answered right */
    std::vector<MistakeRight> rights;
    for (int at = 0; at < kept; at++) {
        bool missed = false;
        for (const DrillMiss &miss : dr.misses) missed = missed || miss.at == at;
        const GivenProblem &g = given[static_cast<size_t>(at)];
        if (!missed) rights.push_back(make_mistake_right(c, g.p, g.i, dr.end_time));
    }
    if (add_mistake_lines(path, made, rights) != 0) end_with_closing(1);

    const size_t left = kept_problems(c, path, SIZE_MAX, false).size();
    if (left == 0)
        std::printf("%sのまちがえた問題は、どれも2回正解しました。\n\n", category_word(c.category));
    else
        std::printf("%sのまちがえた問題は、あと%zu問残っています。\n\n", category_word(c.category),
                    left);
    end_with_closing(0);
}
