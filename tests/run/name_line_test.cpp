// Splitting the name line: the name as it was typed, the tokens after it
// with full-width numbers read as ASCII.
#include <gtest/gtest.h>

#include "run/name_line.h"

namespace
{

TEST(NameLine, TheNameIsKeptAndTheTokensReadFullWidthNumbers)
{
    const struct {
        const char *line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"山田　花子", {"山田", "花子"}}, // the ideographic space separates, as a blank does
        {"たろう２", {"たろう２"}},
        {"たろう２　１２０", {"たろう２", "120"}},
        {"taro m ３．５", {"taro", "m", "3.5"}},
        {"taro d m ６０ extra", {"taro", "d", "m", "60"}},
        {"taro ｍ", {"taro", "ｍ"}},
        {"１２３ －５", {"１２３", "-5"}},
    };
    for (const auto &c : cases) {
        NameLine nl = split_name_line(c.line);
        std::vector<std::string> got(nl.tok, nl.tok + nl.count);
        EXPECT_EQ(got, c.tokens) << c.line;
    }
}

} // namespace
