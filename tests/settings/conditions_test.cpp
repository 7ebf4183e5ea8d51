// The shipped grade configurations and the record file names.
#include "settings/conditions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "console/textfile.h"

namespace {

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

// The gnuplot command line of a grade-0 file: one word, or a quoted path
// that may hold blanks; an empty or unclosed quote is no command.
TEST(GnuplotCommand, OneWordOrAQuotedPath)
{
    struct Case {
        const char *line;
        const char *command; // nullptr: the reader refuses the line
    } cases[] = {
        {"gnuplot\t\t\t\t# gpファイル名", "gnuplot"},
        {"C:\\gnuplot\\bin\\gnuplot.exe # gp", "C:\\gnuplot\\bin\\gnuplot.exe"},
        {"\"C:\\Program Files\\gnuplot\\bin\\gnuplot.exe\"\t# gp",
         "C:\\Program Files\\gnuplot\\bin\\gnuplot.exe"},
        {"  \t\"/opt/my gnuplot/bin/gnuplot\"# right after the quote", "/opt/my gnuplot/bin/gnuplot"},
        {"\"\"\t# empty quotes", nullptr},
        {"\"C:\\Program Files\\gnuplot # unclosed", nullptr},
        {"\t\t# no command", nullptr},
    };
    const std::string path = testing::TempDir() + "mipa_gp_command_test.txt";
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr); // the fault's wait
    for (const Case &k : cases) {
        {
            TextFile out(path, "w");
            ASSERT_TRUE(out.is_open());
            out.write(std::string("0\n99\n99\n+-\n10\n3\n1\n1\n") + k.line +
                      "\n1\n1\n1\n10.0\n1\n10\n-1\n0.0\n");
        }
        TextFile user(path, "r");
        std::string first;
        ASSERT_TRUE(user.read_line(first));
        DrillConditions c;
        testing::internal::CaptureStdout();
        int rc = read_conditions(&c, user, path, 0);
        std::string out = testing::internal::GetCapturedStdout();
        if (k.command) {
            EXPECT_EQ(rc, 0) << k.line << ": " << out;
            EXPECT_EQ(c.gp_file, k.command);
        } else {
            EXPECT_EQ(rc, 1) << k.line;
            EXPECT_EQ(out, "\"" + path + "\"から「gpファイル名」が読み込めません。\n"
                                          "終了するにはEnterキーを押してください。")
                << k.line;
        }
    }
    std::remove(path.c_str());
}

}  // namespace
