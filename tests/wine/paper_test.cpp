// The printed examination sheet of mipa.exe under wine: the page of the code
// that the Linux suite checks too holds the same problems and answers, in a
// page that declares Shift_JIS, whether a learner or the teacher makes it and
// however the code is typed.
#include <gtest/gtest.h>

#include <string>

#include "../fixtures/paper_cases.h"
#include "harness_win.h"

namespace
{

TEST(WinePaper, TheSharedCodeGivesTheLinuxSheet)
{
    const std::string code = paper_cases::SHARED_CODE;
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    RunResult r = inst.run("", {"#", "p", code});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string page = "dat\\paper_" + code + ".htm";
    EXPECT_EQ(r.out, "3級の試験用紙を作りました。用紙のコードは\"" + code + "\"です。\n" +
                         "試験用紙のページ: " + inst.root + "\\" + page + "\n" +
                         "ブラウザの印刷で、問題(1-3ページ)と解答(4ページ)を印刷してください。\n"
                         "採点するときは\"お名前 t " +
                         code +
                         "\"と入力してください。\n"
                         "同じ用紙をもう一度作るときは\"# p " +
                         code + "\"と入力してください。\n\n" + CLOSING);
    EXPECT_EQ(inst.opened(), inst.root + "\\" + page + "\n");
    const std::string raw = inst.read_raw(page);
    EXPECT_NE(raw.find("charset=Shift_JIS"), std::string::npos);
    EXPECT_EQ(paper_cases::entry_lines(paper_cases::read_page(from_sjis(raw))),
              paper_cases::SHARED_SHEET);

    // the learner's copy, the code typed in lower case with full-width digits
    std::string typed;
    for (char ch : code) {
        if (ch >= '0' && ch <= '9')
            typed += std::string("\xef\xbc") + static_cast<char>('\x90' + (ch - '0'));
        else
            typed += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    r = inst.run("", {"taro", "p", typed});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(inst.read_raw("dat\\taro\\taro_3_paper_" + code + ".htm"), raw);
}

} // namespace
