// The flash record and the flash level table read back: every record line
// is a session or skipped, every session kept reads the same once written
// again, the figures per level add up; every table read holds its bounds.
#include "flash/flash_levels.h"
#include "flash/flash_record.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::write_file("taro_flash.txt", text);
    std::vector<FlashSession> v;
    long long skipped = -1;
    const int rc = read_flash_record("taro_flash.txt", &v, &skipped);
    // The reader returns -1 when no session was kept, even though the file exists and may hold
    // lines, all of them skipped.
    FUZZ_CHECK(rc == (v.empty() ? -1 : 0));
    FUZZ_CHECK(static_cast<long long>(v.size()) + skipped == fuzz::count_lines(text));
    int sets = 0;
    for (const FlashSession &s : v) {
        FlashSession back;
        // Formatting a kept session and reading it again must give the same four fields, so
        // rewriting a record loses nothing.
        FUZZ_CHECK(read_flash_line(format_flash_line(s), &back));
        FUZZ_CHECK(back.end_time == s.end_time && back.level == s.level);
        FUZZ_CHECK(back.sets == s.sets && back.right == s.right);
        FUZZ_CHECK(s.level >= 1 && s.level <= FLASH_MAX_LEVEL);
        FUZZ_CHECK(s.sets >= 1 && s.sets <= FLASH_MAX_SETS && s.right >= 0 && s.right <= s.sets);
        sets += s.sets;
    }
    int counted = 0;
    // The sets summed over the levels must equal the sets summed over the sessions; a session
    // dropped or counted twice by the grouping would show as a difference.
    for (const FlashLevelStats &st : flash_stats(v)) {
        FUZZ_CHECK(st.sessions >= 1 && st.right <= st.sets);
        counted += st.sets;
    }
    FUZZ_CHECK(counted == sets);

    // The same bytes are tried as a level table too, so one corpus serves both parsers.
    std::vector<FlashLevel> levels;
    std::string fault;
    if (parse_flash_levels(text, &levels, &fault) == 0) {
        FUZZ_CHECK(!levels.empty());
        for (size_t k = 0; k < levels.size(); k++) {
            const FlashForm &sp = levels[k].form;
            // Numbers run from 1 without gaps, which lets a level be found at index number - 1.
            FUZZ_CHECK(levels[k].number == static_cast<int>(k) + 1);
            FUZZ_CHECK(sp.digits >= 1 && sp.digits <= FLASH_MAX_DIGITS);
            FUZZ_CHECK(sp.count >= 2 && sp.count <= FLASH_MAX_COUNT);
            FUZZ_CHECK(sp.ms >= FLASH_MIN_MS && sp.ms <= FLASH_MAX_MS);
            // A time within its own bounds can still be too short for many numbers, so the time
            // per number is checked as well.
            FUZZ_CHECK(sp.ms >= sp.count * FLASH_MIN_SLOT_MS);
        }
    } else {
        FUZZ_CHECK(!fault.empty());
    }
    return 0;
}
