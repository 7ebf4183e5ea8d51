// The drill that a grade-0 settings file sets: the conditions read from it,
// then every problem built, shown and judged with its own answer typed.
//
// Input: lines 2 to 17 of a grade-0 settings file (the drill is cut to its
// first 30 problems).
#include <cstring>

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
            FUZZ_CHECK(make_mondai(&st, c, marks, i, &p) == 0);
            FUZZ_CHECK(p.kou_num >= 1 && p.kou_num <= KOU_MAX);
            FUZZ_CHECK(show_problem(c, p, i, true) == 0);
            const int answer = p.acc[p.kou_num - 1];
            FUZZ_CHECK(judge_entry(c, p, i, std::to_string(answer)));
        }
    });
    FUZZ_CHECK(status == -1);
    return 0;
}
