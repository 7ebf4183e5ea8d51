// The shipped grade configurations and the record file names.
#include "settings/conditions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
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

}  // namespace
