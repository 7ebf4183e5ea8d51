// The practice record read back into its statistics.
#include "fuzz_util.h"
#include "records/record.h"

#include <algorithm>

// Writes the input as a record file, has read_record gather its statistics and checks them against
// the text and each other. When there are practices, the copy made on the first pass is read again
// and must give the same count, t_st and t_ed. The relative file names rely on the initializer
// having entered the private folder first.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::write_file("taro_5m.txt", text);
    RecordWants want;
    want.time_column = 10;
    want.keep_latest = 30;
    want.copy = "copy.txt";
    RecordRead rec;
    FUZZ_CHECK(read_record("taro_5m.txt", want, &rec) == 0);
    const RecordStats &st = rec.st;
    /* every line is a practice or skipped; the copy holds the practices alone */
    FUZZ_CHECK(st.rec_line + rec.skipped == fuzz::count_lines(text));
    if (st.rec_line > 0) {
        const std::string copy = fuzz::read_file("copy.txt");
        FUZZ_CHECK(fuzz::count_lines(copy) == st.rec_line);
        RecordRead again;
        FUZZ_CHECK(read_record("copy.txt", RecordWants(), &again) == 0);
        FUZZ_CHECK(again.skipped == 0 && again.st.rec_line == st.rec_line);
        FUZZ_CHECK(again.st.t_st == st.t_st && again.st.t_ed == st.t_ed);
    }
    // Each entry's second is how many practices share that time, so the sum, not the number of
    // entries, must equal rec_line.
    long long counted = 0;
    for (const auto &t : rec.times.counts) counted += t.second;
    FUZZ_CHECK(counted == st.rec_line);
    // 12 practices leave 12 latest times, 45 leave 30.
    FUZZ_CHECK(rec.times.latest.size() == std::min<size_t>(30, static_cast<size_t>(st.rec_line)));
    FUZZ_CHECK(st.cont_right_there >= 0 && st.cont_right_there <= st.cont_right_max);
    FUZZ_CHECK(st.cont_right_max <= st.rec_line);
    FUZZ_CHECK(st.kikan_flag == 1 || st.kikan_flag == 2);
    FUZZ_CHECK(st.best_line >= 0 && st.best_line <= st.rec_line);
    // Without a practice the times must still hold these starting values.
    if (st.rec_line == 0) FUZZ_CHECK(st.best_time == 10000.0f && st.worst_time == 0.0f);
    if (st.rec_line == 0) FUZZ_CHECK(st.beat_time == st.best_time);
    return 0;
}
