// The configuration reader: the shipped grade configurations, the checks of
// a grade-0 settings file, and the record file names.
#include "settings/conditions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../fixtures/fixtures.h"
#include "../fixtures/temp_file.h"
#include "console/textfile.h"

namespace
{

// Every shipped grade file passes the reader, and ten terms of its largest
// numbers stay inside 32-bit arithmetic.
TEST(ShippedGradeFiles, AllPassTheReader)
{
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(MIPA_SOURCE_DIR "/install"), 0);
    for (int kyuu = 9; kyuu >= 1; kyuu--) {
        for (char cat : {'m', 'k', 'w'}) {
            if (kyuu == 9 && cat == 'w') continue;
            DrillConditions c;
            c.kyuu = kyuu;
            c.category = cat;
            TextFile none;
            testing::internal::CaptureStdout();
            int rc = read_conditions(&c, none, "", 0);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(rc, 0) << kyuu << cat << ": " << out;
            EXPECT_EQ(out, "");
            EXPECT_LE(10LL * c.max_num1, INT_MAX) << kyuu << cat;
            EXPECT_EQ(c.enzan_bits, cat == 'k' ? OP_MUL : cat == 'w' ? OP_DIV : kyuu == 9 ? OP_ADD : OP_ADD | OP_SUB);
            EXPECT_EQ(c.target_time, 600.0f);
        }
    }
    ASSERT_EQ(chdir(old), 0);
}

TEST(RecFile, NamesCarryTheGradeOrTheConditions)
{
    DrillConditions c;
    c.kyuu = 5;
    c.category = 'm';
    EXPECT_EQ(form_rec_file(c, "taro"), "taro_5m.txt");
    c.kyuu = 0;
    c.max_num1 = 99, c.max_num2 = 99, c.enzan_bits = 3, c.mondai_num = 10, c.kou_num = 5;
    EXPECT_EQ(form_rec_file(c, "taro"), "taro_99_99_03_10_5.txt");
}

const std::string P = "\"dat/taro/taro.txt\"";

// read_conditions on a grade-0 settings file after its first line, as the
// run reads it: the result and what was printed (end of input at the wait).
struct Read {
    int rc = -1;
    std::string out;
    DrillConditions c;
};
Read read_grade0(const std::string &text)
{
    const TempFile file("taro.txt"); /* removed with its folder once read */
    std::ofstream(file.path, std::ios::binary) << text;
    EXPECT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    TextFile f(file.path, "r");
    std::string first;
    f.read_line(first);
    Read r;
    testing::internal::CaptureStdout();
    r.rc = read_conditions(&r.c, f, "dat/taro/taro.txt", 0);
    std::fflush(stdout);
    r.out = testing::internal::GetCapturedStdout();
    return r;
}

TEST(Grade0Conditions, MissingAndUnreadableLinesNameTheirSetting)
{
    for (int i = 0; i < 16; i++) {
        Read r = read_grade0(grade0_file({}, i + 1));
        EXPECT_EQ(r.out, P + "から「" + LABELS[i] + "」の行が読み込めません。\n" + PRESS_ENTER);
        EXPECT_EQ(r.rc, 1);

        r = read_grade0(grade0_file({{i + 1, "  \t"}}));
        EXPECT_EQ(r.out, P + "から「" + LABELS[i] + "」が読み込めません。\n" + PRESS_ENTER);
        EXPECT_EQ(r.rc, 1);
    }
}

// Every range check of the sixteen settings, at the first value it refuses.
TEST(Grade0Conditions, RangeFaultsShowTheValue)
{
    struct Case {
        int line;
        const char *value;
        std::string message;
    } cases[] = {
        {1, "4", P + "で「演算する数の最大値1」は4ではなく5以上としてください。\n"},
        {2, "-5", P + "で「演算する数の最大値2」は-5ではなく5以上としてください。\n"},
        {3, "x", P + "で「演算の種類」は'x'ではなく\n'+','-','*','/'の組み合わせにしてください。\n\n"},
        {4, "9", P + "で「問題数」は9ではなく10以上にしてください。\n"},
        {5, "21", P + "で「問題中の項数」は21ではなく20以下にしてください。\n"},
        {6, "3", P + "で「表示フォーマット」は3ではなく0,1,2のいずれかにしてください。\n"},
        {6, "-1", P + "で「表示フォーマット」は-1ではなく0,1,2のいずれかにしてください。\n"},
        {7, "2", P + "で「gpを使うか」は2ではなく1,0のいずれかにしてください。\n"},
        {9, "-1", P + "で「解答所要時間が1問あたりか全問か」は-1ではなく1,0のいずれかにしてください。\n"},
        {10, "2", P + "で「フィッティング直線の表示」は2ではなく1,0のいずれかにしてください。\n"},
        {11, "5", P + "で「histogramの表示」は5ではなく1,0のいずれかにしてください。\n"},
        {12, "2.5", P + "で「柱の数」は2.500000ではなく3以上の値にしてください。\n(記録は小数第2位までなので)\n"},
        {13, "7", P + "で「時系列分割表示とするか」は7ではなく1,0のいずれかにしてください。\n"},
        {14, "9", P + "で「何練習ごと」は9ではなく10以上にしてください。\n"},
        {16, "-0.5", P + "で「目標時間の値」は-0.500000ではなく0.0または正数にしてください。\n"},
    };
    for (const Case &c : cases) {
        Read r = read_grade0(grade0_file({{c.line, c.value}}));
        EXPECT_EQ(r.out, c.message + PRESS_ENTER) << LABELS[c.line - 1] << " " << c.value;
        EXPECT_EQ(r.rc, 1);
    }
    // The edges that pass.
    Read r = read_grade0(grade0_file({{1, "5"}, {2, "5"}, {4, "10"}, {5, "20"}, {12, "3"},
                                      {14, "10"}, {16, "0"}}));
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

// The gnuplot command: one word, or a quoted path that may hold blanks; an
// empty or unclosed quote is no command.
TEST(Grade0Conditions, GnuplotCommandIsOneWordOrAQuotedPath)
{
    struct Case {
        const char *line;
        const char *command; // nullptr: the reader refuses the line
    } cases[] = {
        {"gnuplot\t\t\t\t# gpファイル名", "gnuplot"},
        {"C:\\gnuplot\\bin\\gnuplot.exe # gp", "C:\\gnuplot\\bin\\gnuplot.exe"},
        {"\"C:\\Program Files\\gnuplot\\bin\\gnuplot.exe\"\t# gp",
         "C:\\Program Files\\gnuplot\\bin\\gnuplot.exe"},
        {"  \t\"/opt/my gnuplot/bin/gnuplot\"# right after the quote",
         "/opt/my gnuplot/bin/gnuplot"},
        {"\"\"\t# empty quotes", nullptr},
        {"\"C:\\Program Files\\gnuplot # unclosed", nullptr},
    };
    for (const Case &k : cases) {
        Read r = read_grade0(grade0_file({{8, k.line}}));
        if (k.command) {
            EXPECT_EQ(r.rc, 0) << k.line << ": " << r.out;
            EXPECT_EQ(r.c.gp_file, k.command);
        } else {
            EXPECT_EQ(r.out, P + "から「gpファイル名」が読み込めません。\n" + PRESS_ENTER)
                << k.line;
            EXPECT_EQ(r.rc, 1) << k.line;
        }
    }
}

} // namespace
