// The drill conditions: a grade-0 settings file (also with a new maximum value
// rewritten into it) and a grade's configuration file in kyuu_conf.
//
// The first byte chooses: bit 0 a grade-0 file (else kyuu_conf/5m.txt), bit 1
// a confirmed new maximum of 120 (grade 0 only). The rest is the file.
#include "console/textfile.h"
#include "fuzz_util.h"
#include "settings/conditions.h"
#include "settings/user_settings.h"
#include "settings/values.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

static void check_conditions(const DrillConditions &c)
{
    FUZZ_CHECK(c.max_num1 >= 5 && c.max_num2 >= 5);
    FUZZ_CHECK(c.enzan_bits >= 1 && c.enzan_bits <= 15);
    FUZZ_CHECK(c.mondai_num >= 10 && c.kou_num <= 20);
    FUZZ_CHECK(c.hyouji_format >= 0 && c.hyouji_format <= 2);
    for (int sw : {c.use_gp, c.zenmon_time, c.fit_disp, c.hist_disp, c.bunkatsu_disp})
        FUZZ_CHECK(sw == 0 || sw == 1);
    FUZZ_CHECK(!c.gp_file.empty() && !c.enzan_str.empty());
    FUZZ_CHECK(c.hashira_num >= 3.0f && c.bunkatsu_kaisuu >= 10 && c.target_time >= 0.0f);
    const std::string rec = form_rec_file(c, "taro");
    FUZZ_CHECK(rec.compare(0, 5, "taro_") == 0 && rec.find('/') == std::string::npos);
}

/* After a new maximum: lines 2 and 3 begin with it, the file reads back with
** it, and every other line is as it was. */
static void check_rewritten(const std::string &before, const std::string &path)
{
    const std::string after = fuzz::read_file(path);
    TextFile f(path, "r");
    UserSettings us;
    FUZZ_CHECK(read_user_settings(f, path, &us) == 0 && us.kyuu == 0);
    DrillConditions c;
    FUZZ_CHECK(read_conditions(&c, f, path, 0) == 0);
    FUZZ_CHECK(c.max_num1 == 120 && c.max_num2 == 120);
    TextFile a(path, "r");
    fuzz::write_file("before.txt", before);
    TextFile b("before.txt", "r");
    std::string la, lb;
    a.read_line(la);
    b.read_line(lb);
    for (int n = 2; n <= 17; n++) {
        FUZZ_CHECK(a.read_line(la) && b.read_line(lb));
        if (n > 3) FUZZ_CHECK(la == lb);
    }
    FUZZ_CHECK(!a.read_line(la)); /* nothing after the seventeenth line */
    (void)after;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const bool grade0 = data[0] & 1;
    const int pending = grade0 && (data[0] & 2) ? 120 : 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    fuzz::fresh_dir({"kyuu_conf"});

    DrillConditions c;
    int rc = -1;
    if (grade0) {
        const std::string path = "taro.txt";
        fuzz::write_file(path, "0\t# kyuu\n" + text);
        TextFile f(path, "r");
        UserSettings us;
        FUZZ_CHECK(read_user_settings(f, path, &us) == 0);
        c.kyuu = 0;
        int status = fuzz::run_caught([&] { rc = read_conditions(&c, f, path, pending); });
        FUZZ_CHECK(!f.is_open());
        if (pending) {
            /* the rewrite ends the run: 0 when the file was replaced */
            FUZZ_CHECK(status == 0 || status == 1 || (status == -1 && rc == 1));
            if (status == 0)
                check_rewritten("0\t# kyuu\n" + text, path);
            else
                FUZZ_CHECK(fuzz::read_file(path) == "0\t# kyuu\n" + text);
            return 0;
        }
        FUZZ_CHECK(status == -1);
    } else {
        fuzz::write_file("kyuu_conf/5m.txt", text);
        fuzz::write_file("taro.txt", "5\n10.0\n10.0\n10.0\n");
        TextFile f("taro.txt", "r");
        c.kyuu = 5;
        c.category = 'm';
        c.target_sec_m = 300.0f;
        FUZZ_CHECK(fuzz::run_caught([&] { rc = read_conditions(&c, f, "taro.txt", 0); }) == -1);
        FUZZ_CHECK(!f.is_open());
        if (rc == 0) FUZZ_CHECK(c.target_time == 300.0f);
    }
    FUZZ_CHECK(rc == 0 || rc == 1);
    if (rc == 0) check_conditions(c);
    return 0;
}
