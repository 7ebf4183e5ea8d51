// The sheet's code as a person types it (taro p 5-1234-K7).
//
// Input: the typed text. A code that is read formats as the grade, four
// digits and two check characters, and that text reads back as the same code.
#include <cstring>

#include "fuzz_util.h"
#include "paper/sheet_code.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string typed(reinterpret_cast<const char *>(data), size);
    SheetCode code;
    code.kyuu = -1;
    if (!parse_sheet_code(typed, &code)) {
        FUZZ_CHECK(code.kyuu == -1); /* a refused text leaves the code alone */
        return 0;
    }
    FUZZ_CHECK(code.kyuu >= 0 && code.kyuu <= 99);
    FUZZ_CHECK(code.seed >= 0 && code.seed <= SHEET_SEED_MAX);
    FUZZ_CHECK(code.check.size() == 2);
    for (char ch : code.check) FUZZ_CHECK(ch != '\0' && std::strchr(CHECK_ALPHABET, ch));
    const std::string text = format_sheet_code(code);
    FUZZ_CHECK(text.size() == (code.kyuu >= 10 ? 10u : 9u));
    SheetCode again;
    FUZZ_CHECK(parse_sheet_code(text, &again));
    FUZZ_CHECK(again.kyuu == code.kyuu && again.seed == code.seed && again.check == code.check);
    return 0;
}
