// The practice record read back into its statistics.
#include "fuzz_util.h"
#include "records/record.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::write_file("taro_5m.txt", text);
    RecordStats st;
    FUZZ_CHECK(read_record_stats("taro_5m.txt", &st) == 0);
    FUZZ_CHECK(st.rec_line == fuzz::count_lines(text));
    FUZZ_CHECK(st.cont_right_there >= 0 && st.cont_right_there <= st.cont_right_max);
    FUZZ_CHECK(st.cont_right_max <= st.rec_line);
    FUZZ_CHECK(st.kikan_flag == 1 || st.kikan_flag == 2);
    FUZZ_CHECK(st.best_line >= 0 && st.best_line <= st.rec_line);
    if (st.rec_line == 0) FUZZ_CHECK(st.best_time == 10000.0f && st.worst_time == 0.0f);
    if (st.rec_line == 0) FUZZ_CHECK(st.beat_time == st.best_time);
    return 0;
}
