// The paper history's rule for a sheet's code (records cannot include the
// paper sheets) and the sheets' own code agree: every code a sheet gets is
// a code of the history, and every word the history takes is the code of a
// sheet written as the sheets write it.
#include <gtest/gtest.h>

#include <string>

#include "paper/sheet_code.h"
#include "records/exam_history.h"

namespace
{

TEST(PaperHistoryCode, TheSameAlphabet)
{
    EXPECT_EQ(std::string(EXAM_CODE_CHECK_CHARS), std::string(CHECK_ALPHABET));
}

TEST(PaperHistoryCode, EveryWrittenCodeIsTaken)
{
    const std::string alphabet = CHECK_ALPHABET;
    for (int kyuu = 1; kyuu <= 10; kyuu++) {
        for (int seed : {0, 7, 42, 999, 1000, 1234, SHEET_SEED_MAX}) {
            for (size_t k = 0; k < alphabet.size(); k++) {
                SheetCode code;
                code.kyuu = kyuu;
                code.seed = seed;
                code.check = std::string(1, alphabet[k]) + alphabet[alphabet.size() - 1 - k];
                const std::string text = format_sheet_code(code);
                EXPECT_TRUE(exam_code_form(text)) << text;
            }
        }
    }
}

// Words near a code: the history takes a word only when the sheets read it
// and write it back as it stands.
TEST(PaperHistoryCode, TakenWordsAreCodesAsWritten)
{
    const char *const words[] = {
        "5-1234-K7",  "5-0000-22",  "9-9999-ZZ",  "10-0042-AB", "0-1234-K7",   "05-1234-K7",
        "5-1234-k7",  "5-123-K7",   "5-12345-K7", "5-1234-O7",  "5-1234-K",    " 5-1234-K7",
        "5-1234-K7 ", "５-1234-K7", "5ー1234-K7", "5-1234-K7x", "123-1234-K7", "5_1234_K7",
    };
    for (const char *word : words) {
        SheetCode code;
        const bool read = parse_sheet_code(word, &code);
        EXPECT_EQ(exam_code_form(word), read && code.kyuu >= 1 && format_sheet_code(code) == word)
            << word;
    }
}

} // namespace
