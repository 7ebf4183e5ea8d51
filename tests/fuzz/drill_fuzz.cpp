// The drill that a grade-0 settings file sets: the conditions read from it,
// then every problem built in a moment, shown, and judged right when its
// answer, computed here exactly and independently of the generator, is typed.
//
// Input: lines 2 to 17 of a grade-0 settings file (the drill is cut to its
// first 30 problems).
#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "console/textfile.h"
#include "drill/answer.h"
#include "drill/display.h"
#include "fuzz_util.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "settings/conditions.h"
#include "settings/user_settings.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

// The answer of the problem as it is shown, left to right in 128 bits. Every
// shown term is 2 or more, every running value 2..LLONG_MAX and every
// division exact; *answer is then the last running value.
static bool exact_answer(const Problem &p, long long *answer)
{
    __int128 v = 0;
    for (int k = 0; k < p.kou_num; k++) {
        const __int128 t = p.kou[k];
        if (t < 2) return false;
        if (k == 0) {
            v = t;
        } else if (p.enzan[k - 1] == OPI_ADD) {
            v += t;
        } else if (p.enzan[k - 1] == OPI_SUB) {
            v -= t;
        } else if (p.enzan[k - 1] == OPI_MUL) {
            v *= t;
        } else if (p.enzan[k - 1] == OPI_DIV) {
            if (v % t != 0) return false;
            v /= t;
        } else {
            return false;
        }
        if (v < 2 || v > LLONG_MAX) return false;
    }
    *answer = static_cast<long long>(v);
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = "taro.txt";
    fuzz::write_file(path, "0\t# kyuu\n" + std::string(reinterpret_cast<const char *>(data), size));
    TextFile f(path, "r");
    UserSettings us;
    FUZZ_CHECK(read_user_settings(f, path, &us) == 0);
    DrillConditions c;
    int rc = -1;
    FUZZ_CHECK(fuzz::run_caught([&] { rc = read_conditions(&c, f, path, 0); }) == -1);
    if (rc != 0 || !conditions_are_drillable(c)) return 0;
    if (c.mondai_num > 30) c.mondai_num = 30;

    int status = fuzz::run_caught([&] {
        MtState st;
        init_MT(1797467415u, &st);
        DrillMarks marks;
        make_slots(&st, c, &marks);
        for (int i = 0; i < c.mondai_num; i++) {
            Problem p;
            const auto start = std::chrono::steady_clock::now();
            FUZZ_CHECK(make_mondai(&st, c, marks, i, &p) == 0);
            /* a problem is built in a moment, whatever the conditions (the
            ** bound leaves a loaded machine room) */
            FUZZ_CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(1));
            FUZZ_CHECK(p.kou_num >= 1 && p.kou_num <= KOU_MAX);
            long long answer = 0;
            FUZZ_CHECK(exact_answer(p, &answer));
            FUZZ_CHECK(show_problem(c, p, i, true) == 0);
            FUZZ_CHECK(judge_entry(c, p, i, std::to_string(answer)));
            FUZZ_CHECK(!judge_entry(c, p, i, std::to_string(answer - 1)));
        }
    });
    FUZZ_CHECK(status == -1);
    return 0;
}
