// The learner's settings file: the grade and the three target times.
#include "console/textfile.h"
#include "fuzz_util.h"
#include "settings/user_settings.h"

// Writes arbitrary bytes to a file, has the settings reader parse it and, when that returns 0,
// checks the ranges of the grade and target times.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

static bool target_ok(float sec, bool read)
{
    if (!read) return sec == 0.0f;
    // 0.1 to 60 minutes, so 6 to 3600 s; the 0.001 admits a float rounded just under 6, and NaN
    // fails.
    return sec >= 0.1f * 60.0f - 0.001f && sec <= 60.0f * 60.0f;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = "taro.txt";
    fuzz::write_file(path, std::string(reinterpret_cast<const char *>(data), size));
    TextFile f(path, "r");
    FUZZ_CHECK(f.is_open());
    UserSettings us;
    int rc = read_user_settings(f, path, &us);
    FUZZ_CHECK(rc == 0 || rc == 1);
    if (rc == 0) {
        FUZZ_CHECK(us.kyuu >= 0 && us.kyuu <= 9);
        FUZZ_CHECK(target_ok(us.target_sec_m, us.kyuu != 0));
        FUZZ_CHECK(target_ok(us.target_sec_k, us.kyuu != 0));
        // Grade 9 expects two times, so this one must be exactly 0, as all three must for grade 0.
        FUZZ_CHECK(target_ok(us.target_sec_w, us.kyuu != 0 && us.kyuu != 9));
    }
    return 0;
}
