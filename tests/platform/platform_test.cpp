// The platform layer's results as its callers rely on them.
#include "platform/os_console.h"
#include "platform/platform.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace
{

// The opener's three results: started, missing (reported, no failure of the
// run) and, through its caller's check, never mistaken for each other.
TEST(OpenDocument, StartedOrMissingOpener)
{
    struct Case {
        const char *opener;
        int result;
        const char *err_text;
    } cases[] = {
        {"true", 0, ""},
        {"/nonexistent/mipa-opener", 1, "/nonexistent/mipa-opener: command not found\n"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(setenv("MIPA_OPENER", c.opener, 1), 0);
        int err = 0;
        testing::internal::CaptureStderr();
        const int rc = plat_open_document("/tmp/page.htm", &err);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err_text) << c.opener;
        EXPECT_EQ(rc, c.result) << c.opener;
    }
    unsetenv("MIPA_OPENER");
}

// The pieces the Windows console is written in end at a Shift_JIS
// character boundary: a lead byte in the last place waits for its second
// byte, which may itself look like a lead byte (or be "\\"); single bytes
// (ASCII, half-width katakana 0xA1-0xDF, 0x80, 0xA0, 0xFD-0xFF) are whole.
TEST(ConsolePieces, EndAtAShiftJisCharacterBoundary)
{
    struct Case {
        const char *what;
        std::string text;
        size_t whole;
    } cases[] = {
        {"empty", "", 0},
        {"ASCII", "abc\n", 4},
        {"a character straddling the end", "ab\x82\xa0\x8c", 4},
        {"the end after a whole character", "ab\x82\xa0\x8c\x76", 6},
        {"a second byte that looks like a lead byte", "\x81\x81\x81", 2},
        {"second bytes of the lead ranges' edges", "\x9f\xe0\xfc\x9f\xe0", 4},
        {"a second byte 0x5C (表)", "\x95\x5c\x95", 2},
        {"half-width katakana and other single bytes", "\xb1\xdf\x80\xa0\xfd\xff", 6},
        {"a lone lead byte", "\xe0", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sjis_whole_prefix(c.text.data(), c.text.size()), c.whole) << c.what;
    // a long text cut at the C library's buffer size, in the middle of a character
    std::string review(32767, 'a');
    review += "\x93\xfa\x96\x7b"; // 日本: the first straddles 32768
    EXPECT_EQ(sjis_whole_prefix(review.data(), 32768), 32767u);
    EXPECT_EQ(sjis_whole_prefix(review.data(), 32769), 32769u);
}

} // namespace
