// Leading values of settings lines and the line rests that rewrites keep.
#include "fuzz_util.h"
#include "settings/values.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

static bool is_suffix(const std::string &rest, const std::string &line)
{
    return rest.size() <= line.size() &&
           line.compare(line.size() - rest.size(), rest.size(), rest) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string line(reinterpret_cast<const char *>(data), size);

    int iv = 0;
    const bool has_int = read_int_value(line, &iv);
    std::string rest;
    int gv = get_int_rest(line, &rest);
    FUZZ_CHECK(gv == (has_int ? iv : 0));
    FUZZ_CHECK(is_suffix(rest, line));
    if (has_int) {
        /* the rest follows the value as written, so that a rewrite that puts
        ** another value in front of it keeps the comment and the line end */
        const std::string digits = std::to_string(iv);
        const size_t at = line.find(digits);
        FUZZ_CHECK(at == std::string::npos ? rest.empty()
                                           : rest == line.substr(at + digits.size()));
    }

    double dv = 0.0;
    const bool has_double = read_double_value(line, &dv);
    if (has_double) FUZZ_CHECK(std::isfinite(dv));
    float fv = 0.0f;
    if (read_float_value(line, &fv)) {
        FUZZ_CHECK(has_double && std::isfinite(fv));
    }
    double gd = get_double_rest(line, &rest);
    FUZZ_CHECK(gd == (has_double ? dv : 0.0));
    FUZZ_CHECK(is_suffix(rest, line));
    FUZZ_CHECK(rest.empty() || rest.find_first_of("0123456789.+-") != 0);

    (void)atoi_value(line);
    return 0;
}
