// The fit history files of the categories read into the legend rows.
//
// Input: a flags byte (bit 0 grade 9 instead of grade 5, bits 1-3 which of
// m, k, w have a history file), then the three files separated by NUL bytes.
#include "fuzz_util.h"
#include "reports/legend.h"
#include "skeleton.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    const int kyuu = data[0] & 1 ? 9 : 5;
    std::vector<std::string> parts = fuzz::split_parts(data + 1, size - 1, 3);
    parts.resize(3);
    fuzz::fresh_dir({"recdat"});
    const char letters[3] = {'m', 'k', 'w'};
    for (int i = 0; i < 3; i++) {
        if (data[0] & (2 << i))
            fuzz::write_file("recdat/taro_" + std::to_string(kyuu) + letters[i] + "_fit_his.txt",
                             parts[i]);
    }
    FUZZ_CHECK(fuzz::run_caught([&] { mk_leg("taro", kyuu); }) == -1);
    const std::string leg = fuzz::read_file("recdat/taro_" + std::to_string(kyuu) + "_leg.txt");
    /* two rows of a label and four cells each */
    const std::string tags = fuzz::html_skeleton(leg);
    size_t rows = 0, cells = 0;
    for (size_t at = 0; (at = tags.find("<tr", at)) != std::string::npos; at++) rows++;
    for (size_t at = 0; (at = tags.find("<td", at)) != std::string::npos; at++) cells++;
    FUZZ_CHECK(rows == 2 && cells == 10);
    return 0;
}
