// The parents' monthly report: a learner's practice record, examination
// history, flash record and level, 暗算 grade and mistakes file read into the
// month's figures and the page, silently, whatever they hold; the learner's
// name and the file names go into the page only as text.
//
// Input: a flags byte (bit 0 grade 0 instead of grade 5, bits 1-2 what the
// settings file said: 0 read, 1 a target unread, 2 no grade), then the name,
// the 見取り算 record (at grade 0 the record of one set of conditions), the
// examination history, the flash record, the flash level, the 暗算 grade
// file, the みとり暗算 record of 暗算3級 and the mistakes file, separated by
// NUL bytes. The month is December 2026, the run's clock its 28th.
#include "fuzz_util.h"
#include "mistakes/mistake.h"
#include "reports/parents_report.h"
#include "run/name_line.h"
#include "settings/user_settings.h"
#include "skeleton.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

/* The page's tags; "" when the reading ended the run (which it must not). */
static std::string report(uint8_t flags, const std::string &name,
                          const std::vector<std::string> &parts)
{
    fuzz::fresh_dir();
    const bool grade0 = flags & 1;
    const int fault = (flags >> 1) % 3;
    fuzz::write_file(grade0 ? name + "_99_99_03_10_3.txt" : name + "_5m.txt", parts[1]);
    fuzz::write_file(name + "_5_exam.txt", parts[2]);
    fuzz::write_file(name + "_flash.txt", parts[3]);
    fuzz::write_file(name + "_flash_level.txt", parts[4]);
    fuzz::write_file(name + "_anzan.txt", parts[5]);
    fuzz::write_file(name + "_3am.txt", parts[6]);
    fuzz::write_file(mistakes_file_name(name, grade0 ? 0 : 5), parts[7]);
    UserSettings us;
    us.kyuu = grade0 ? 0 : 5;
    us.target_sec_m = us.target_sec_k = us.target_sec_w = 300.0f;
    ParentsReport r;
    const ReportMonth m{2026, 12};
    const int status =
        fuzz::run_caught([&] { read_parents_report(name, us, fault, m, 1798419600, &r); });
    FUZZ_CHECK(status == -1);
    FUZZ_CHECK(r.kyuu == (fault == 2 ? -1 : us.kyuu));
    for (const CategoryMonth &cm : r.written) FUZZ_CHECK(cm.practices >= 0);
    FUZZ_CHECK(r.flash.right <= r.flash.sets);
    const std::string html = parents_report_html(r);
    FUZZ_CHECK(html.find("@page { size: A4;") != std::string::npos);
    FUZZ_CHECK(html.find("<h2>先生からのコメント</h2>") != std::string::npos);
    return fuzz::html_skeleton(html);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    std::vector<std::string> parts = fuzz::split_parts(data + 1, size - 1, 8);
    parts.resize(8);
    const std::string name = name_is_usable(parts[0]) ? parts[0] : "taro";
    FUZZ_CHECK(report(data[0], name, parts) == report(data[0], "N", parts));
    return 0;
}
