// Target time texts and the settings rewrite of a target or grade change.
//
// Input: a letter byte (m, k, w or c by its value mod 4), then three parts
// separated by NUL bytes: the time text (or new grade) as typed on the name
// line, the lines typed at the confirmation, and the settings file.
#include <cmath>
#include <filesystem>

#include "console/textfile.h"
#include "fuzz_util.h"
#include "settings/editing.h"
#include "settings/user_settings.h"
#include "settings/values.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

static void check_time_text(const std::string &text)
{
    double minutes = -1.0;
    int rc = read_target_text(text, &minutes);
    FUZZ_CHECK(rc >= 0 && rc <= 2);
    const bool quote_form =
        text.find('\'') != std::string::npos && text.find('"') != std::string::npos;
    const bool decimal_form =
        !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    if (!quote_form && !decimal_form) FUZZ_CHECK(rc == 1);
    if (rc == 0) {
        FUZZ_CHECK(!std::isnan(minutes));
        if (decimal_form) FUZZ_CHECK(minutes >= 0.0);
        int whole;
        double seconds;
        split_minutes(minutes, &whole, &seconds);
        if (std::fabs(minutes) < 1e9)
            FUZZ_CHECK(std::fabs(whole + seconds / 60.0 - minutes) < 1e-6);
    }
}

/* The targets (seconds) of a settings file, or false when it does not read. */
static bool read_back(const std::string &path, UserSettings *us)
{
    TextFile f(path, "r");
    return f.is_open() && read_user_settings(f, path, us) == 0;
}

/* The value the learner confirmed with y, or false when the change cannot
** have been made (a refused text, n or the end of input). */
static bool confirmed_value(const std::string &text, const std::string &typed, double *value)
{
    std::string candidate = text;
    size_t at = 0;
    for (;;) {
        if (read_target_text(candidate, value) != 0) return false;
        if (at >= typed.size()) return false; /* end of input counts as n */
        size_t nl = typed.find('\n', at);
        std::string line = typed.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? typed.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer = first_word(line.substr(0, 255));
        if (answer == "y") return true;
        if (answer == "n") return false;
        candidate = answer;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const char letter = "mkwc"[data[0] % 4];
    std::vector<std::string> parts = fuzz::split_parts(data + 1, size - 1, 3);
    parts.resize(3);
    check_time_text(parts[0]);

    /* The change, as the name line "taro <letter> <text>" makes it. */
    const std::string text = first_word(parts[0]);
    if (text.empty()) return 0;
    fuzz::fresh_dir();
    const std::string path = "taro.txt";
    fuzz::write_file(path, parts[2]);
    fuzz::write_file("typed.txt", parts[1]);
    if (!std::freopen("typed.txt", "r", stdin)) std::abort();
    UserSettings before;
    TextFile f(path, "r");
    if (read_user_settings(f, path, &before) != 0 || before.kyuu == 0) return 0;

    int status =
        fuzz::run_caught([&] { change_target_time(before.kyuu, letter, text, f, path, "taro"); });
    FUZZ_CHECK(status == 1);
    f.close();
    if (!std::freopen("/dev/null", "r", stdin)) std::abort();

    /* No temporary file stays behind, and the file is the old one or the new. */
    for (const auto &e : std::filesystem::directory_iterator("."))
        FUZZ_CHECK(e.path().filename() == path || e.path().filename() == "typed.txt");
    const std::string after = fuzz::read_file(path);
    if (after == parts[2]) return 0;
    FUZZ_CHECK(fuzz::count_lines(after) == 4);
    UserSettings now;
    if (letter == 'c') {
        const int kyuu = atoi_value(text);
        FUZZ_CHECK(kyuu >= 0 && kyuu <= 9);
        TextFile g(path, "r");
        std::string line;
        FUZZ_CHECK(g.read_line(line));
        int read_kyuu = -1;
        FUZZ_CHECK(read_int_value(line, &read_kyuu) && read_kyuu == kyuu);
        return 0;
    }
    double value = 0.0;
    FUZZ_CHECK(confirmed_value(text, parts[1], &value));
    FUZZ_CHECK(value >= 0.1 && value <= 60.0);
    FUZZ_CHECK(read_back(path, &now));
    FUZZ_CHECK(now.kyuu == before.kyuu);
    const float want = static_cast<float>(value) * 60.0f;
    float got = letter == 'm'   ? now.target_sec_m
                : letter == 'k' ? now.target_sec_k
                                : now.target_sec_w;
    if (letter == 'w' && before.kyuu == 9) { /* kept for a later grade change, not read at 9 */
        TextFile g(path, "r");
        std::string line;
        for (int n = 0; n < 4; n++) FUZZ_CHECK(g.read_line(line));
        float minutes = 0.0f;
        FUZZ_CHECK(read_float_value(line, &minutes));
        got = minutes * 60.0f;
    }
    FUZZ_CHECK(std::fabs(got - want) < 0.01f);
    if (letter != 'm') FUZZ_CHECK(now.target_sec_m == before.target_sec_m);
    if (letter != 'k') FUZZ_CHECK(now.target_sec_k == before.target_sec_k);
    if (letter != 'w' && before.kyuu != 9) FUZZ_CHECK(now.target_sec_w == before.target_sec_w);
    return 0;
}
