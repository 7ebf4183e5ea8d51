// The practice summary: the status (renrec) files of the categories and the
// history of examination sums read into the HTML pieces, the summary file and
// the table as console text. The learner's name goes into them only as text.
//
// Input: a flags byte (bit 0 grade 9 instead of grade 5, bits 1-3 which of
// m, k, w have a status file, bit 4 a history file, bit 5 display only), then
// the name, the three status files and the history file separated by NUL bytes.
#include "fuzz_util.h"
#include "records/record.h"
#include "reports/summary.h"
#include "reports/summary_text.h"
#include "run/name_line.h"
#include "settings/conditions.h"
#include "skeleton.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

/* The pieces and the summary file's keys; "" when the run ended. */
static std::string summary(uint8_t flags, const std::string &name,
                           const std::vector<std::string> &parts)
{
    const int kyuu = flags & 1 ? 9 : 5;
    const std::string base = name + "_" + std::to_string(kyuu);
    fuzz::fresh_dir({"recdat"});
    const char letters[3] = {'m', 'k', 'w'};
    for (int i = 0; i < 3; i++) {
        if (flags & (2 << i))
            fuzz::write_file("recdat/" + base + "_" + letters[i] + "_renrec.txt", parts[1 + i]);
    }
    if (flags & 16) fuzz::write_file(base + "_nowd_all_his.txt", parts[4]);
    int notice = 0, rc = -1;
    DrillConditions c;
    c.kyuu = kyuu;
    c.disp_only = (flags >> 5) & 1;
    c.target_sec_m = c.target_sec_k = 600.0f;
    c.target_sec_w = kyuu == 9 ? 0.0f : 600.0f;
    int status = fuzz::run_caught([&] { rc = mk_htm_summary(30, name, c, T_BASE, &notice); });
    if (status != -1) return "";
    FUZZ_CHECK(rc == 0);
    /* the text reads what the pieces were made from: title, probability when
    ** known, period, blank, header, nine rows, blank */
    SummaryTable table;
    bool read = false;
    FUZZ_CHECK(fuzz::run_caught([&] { read = read_summary_table(30, name, c, T_BASE, &table); }) ==
               -1);
    FUZZ_CHECK(read);
    const std::string text = summary_text(table);
    FUZZ_CHECK(text.compare(0, name.size() + 2, "\"" + name + "\"") == 0);
    FUZZ_CHECK(fuzz::count_lines(text) == (table.pass_p >= 0 ? 15 : 14));
    std::string out = fuzz::html_skeleton(fuzz::read_file("recdat/" + name + "_head.txt")) +
                      fuzz::html_skeleton(fuzz::read_file("recdat/" + base + "_body.txt")) +
                      fuzz::html_skeleton(fuzz::read_file("recdat/" + name + "_foot.txt"));
    /* nine lines of key:value, the name first */
    const std::string mip = fuzz::read_file("recdat/" + base + ".mip");
    FUZZ_CHECK(fuzz::count_lines(mip) == 9);
    FUZZ_CHECK(mip.compare(0, 5 + name.size() + 1, "name:" + name + "\n") == 0);
    return out + mip.substr(mip.find('\n') + 1) + text.substr(text.find('\n') + 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    std::vector<std::string> parts = fuzz::split_parts(data + 1, size - 1, 5);
    parts.resize(5);
    const std::string name = name_is_usable(parts[0]) ? parts[0] : "taro";
    FUZZ_CHECK(summary(data[0], name, parts) == summary(data[0], "N", parts));
    return 0;
}
