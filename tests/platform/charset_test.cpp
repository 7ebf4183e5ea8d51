// The text functions of UTF-8 that the readers of typed input rely on.
#include <gtest/gtest.h>

#include "platform/charset.h"

namespace
{

TEST(FoldFullWidth, NumbersAsAnInputMethodTypesThem)
{
    const struct {
        const char *typed;
        const char *read;
    } cases[] = {
        {"１４１，２６７", "141,267"},
        {"０１２３４５６７８９", "0123456789"},
        {"１２．５", "12.5"},
        {"－３", "-3"},                 // U+FF0D
        {"−３", "-3"},                  // U+2212, the minus sign
        {"￥　１，０００", "￥ 1,000"}, // the yen mark stays: the answer check takes it
        {"1２3", "123"},
        {"ｍ", "ｍ"},                     // full-width letters stay
        {"、。", "、。"},                 // the ideographic comma and full stop are no number signs
        {"たろう２", "たろう2"},          // (the name line never folds the name)
        {"\xEF\xBC", "\xEF\xBC"},         // a character cut short stays byte for byte
        {"\xEF\xBC\x9A", "\xEF\xBC\x9A"}, // U+FF1A, just past the digits
        {"\xEF\xBC\x8F", "\xEF\xBC\x8F"}, // U+FF0F, just past the period
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(plat_fold_full_width(c.typed), c.read) << c.typed;
}

TEST(LostChar, UnicodeLosesNoCharacter)
{
    EXPECT_EQ(plat_lost_char_at("??田"), std::string::npos);
}

TEST(CharWellFormed, ControlsAreWellFormedBrokenSequencesAreNot)
{
    const struct {
        const char *text;
        bool well_formed;
    } cases[] = {
        {"a", true},
        {"\t", true}, // a control character is well formed
        {"\xC2\x85", true},
        {"あ", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xE3\x81", false},     // cut short
        {"\xC0\xAF", false},     // overlong
        {"\xED\xA0\x80", false}, // a surrogate
        {"\xFF", false},
        {"\x80", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plat_char_is_well_formed(c.text, 0), c.well_formed) << c.text;
}

} // namespace
