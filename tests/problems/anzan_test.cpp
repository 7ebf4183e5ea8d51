// The 暗算 sets: the shipped 暗算 conditions of every grade and kind read and
// drawn by the generator as the drill draws them, against the shapes of the
// 暗算検定 sheet; the term lists of the conditions reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../fixtures/install_folder.h"
#include "console/console.h"
#include "console/textfile.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "settings/conditions.h"

namespace
{

// The shape of one kind of one grade: problems, digits of the first and of
// the later terms (of a division: the quotient's and the divisor's), the
// term counts in order (a count per problem), and the operators.
struct AnzanShape {
    int kyuu;
    char letter;
    int problems;
    int digits_first;
    int digits_later;
    std::vector<std::pair<int, int>> terms; /* term count, problems of it */
    int ops;
};

const AnzanShape SHAPES[] = {
    {1, 'm', 20, 3, 3, {{10, 20}}, OP_ADD | OP_SUB},
    {2, 'm', 20, 3, 3, {{7, 20}}, OP_ADD | OP_SUB},
    {3, 'm', 20, 3, 3, {{5, 20}}, OP_ADD | OP_SUB},
    {4, 'm', 20, 2, 2, {{5, 20}}, OP_ADD | OP_SUB},
    {5, 'm', 20, 2, 2, {{4, 20}}, OP_ADD},
    {6, 'm', 20, 2, 1, {{5, 20}}, OP_ADD},
    {7, 'm', 50, 1, 1, {{3, 15}, {4, 15}, {5, 20}}, OP_ADD},
    {8, 'm', 50, 1, 1, {{3, 15}, {4, 15}, {5, 20}}, OP_ADD},
    {9, 'm', 50, 1, 1, {{3, 15}, {4, 15}, {5, 20}}, OP_ADD},
    {10, 'm', 50, 1, 1, {{3, 15}, {4, 15}, {5, 20}}, OP_ADD},
    {1, 'k', 30, 3, 2, {{2, 30}}, OP_MUL}, /* 実法 5桁 */
    {2, 'k', 30, 2, 2, {{2, 30}}, OP_MUL}, /* 実法 4桁 */
    {3, 'k', 30, 2, 2, {{2, 30}}, OP_MUL},
    {4, 'k', 30, 2, 1, {{2, 30}}, OP_MUL}, /* 実法 3桁 */
    {5, 'k', 30, 2, 1, {{2, 30}}, OP_MUL},
    {6, 'k', 30, 2, 1, {{2, 30}}, OP_MUL},
    {1, 'w', 30, 3, 2, {{2, 30}}, OP_DIV}, /* 法商 5桁: quotient, divisor */
    {2, 'w', 30, 2, 2, {{2, 30}}, OP_DIV}, /* 法商 4桁 */
    {3, 'w', 30, 2, 2, {{2, 30}}, OP_DIV},
    {4, 'w', 30, 2, 1, {{2, 30}}, OP_DIV}, /* 法商 3桁 */
    {5, 'w', 30, 2, 1, {{2, 30}}, OP_DIV},
    {6, 'w', 30, 2, 1, {{2, 30}}, OP_DIV},
};

int digits(long long v)
{
    int n = 1;
    for (; v >= 10; v /= 10) n++;
    return n;
}

// The shipped conditions of a 暗算 kind, read as a run reads them.
DrillConditions shipped(int kyuu, char letter, std::string *out)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.category = anzan_category(letter);
    TextFile none;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_conditions(&c, none, "", 0), 0);
    *out = testing::internal::GetCapturedStdout();
    return c;
}

class AnzanSets : public InInstallFolder
{
};

// Every problem of a few drills of every grade and kind has the sheet's
// shape: its term count in the sheet's order, the digits of every term, only
// the kind's operators, exact division, and the answers of the written form.
TEST_F(AnzanSets, EveryGradeAndKindDrawsTheSheetsShapes)
{
    for (const AnzanShape &shape : SHAPES) {
        const std::string what = std::to_string(shape.kyuu) + "a" + shape.letter;
        std::string out;
        const DrillConditions read = shipped(shape.kyuu, shape.letter, &out);
        EXPECT_EQ(out, "") << what;
        EXPECT_EQ(read.mondai_num, shape.problems) << what;
        const DrillConditions c = problem_conditions(read);
        EXPECT_EQ(c.kyuu, KYUU_ANZAN_PROBLEMS) << what;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(conditions_are_drillable(c)) << what;
        testing::internal::GetCapturedStdout();
        for (std::uint32_t seed : {1u, 20240405u, 4000000000u}) {
            MtState st;
            init_MT(seed, &st);
            DrillMarks marks;
            make_slots(&st, c, &marks);
            int i = 0;
            bool any_minus = false;
            for (const auto &part : shape.terms) {
                for (int n = 0; n < part.second; n++, i++) {
                    Problem p;
                    ASSERT_EQ(make_mondai(&st, c, marks, i, &p), 0) << what;
                    const std::string at = what + " seed " + std::to_string(seed) + " problem " +
                                           std::to_string(i + 1);
                    ASSERT_EQ(p.kou_num, part.first) << at;
                    const bool division = shape.ops == OP_DIV;
                    /* a division shows the dividend; its quotient is the answer */
                    EXPECT_EQ(digits(division ? p.acc[1] : p.kou[0]), shape.digits_first) << at;
                    for (int k = 1; k < p.kou_num; k++) {
                        EXPECT_EQ(digits(p.kou[k]), shape.digits_later) << at << " term " << k;
                        EXPECT_NE(p.kou[k] % 10, 0) << at;
                        EXPECT_TRUE(shape.ops & (1 << p.enzan[k - 1])) << at;
                        any_minus = any_minus || p.enzan[k - 1] == OPI_SUB;
                    }
                    if (division) {
                        EXPECT_EQ(p.kou[0], p.acc[1] * p.kou[1]) << at;
                    }
                    EXPECT_GE(p.acc[p.kou_num - 1], 2) << at;
                }
            }
            EXPECT_EQ(i, shape.problems) << what;
            EXPECT_EQ(any_minus, (shape.ops & OP_SUB) != 0) << what << " seed " << seed;
        }
    }
}

// 7-10級 have みとり暗算 alone; the others have no file and are refused by name.
TEST_F(AnzanSets, SevenToTenHaveNoMultiplicationOrDivision)
{
    EXPECT_NE(std::freopen("/dev/null", "r", stdin), nullptr); /* the closing wait returns */
    for (int kyuu = 7; kyuu <= 10; kyuu++) {
        for (char letter : {'k', 'w'}) {
            EXPECT_FALSE(anzan_has_category(kyuu, letter));
            DrillConditions c;
            c.kyuu = kyuu;
            c.category = anzan_category(letter);
            TextFile none;
            testing::internal::CaptureStdout();
            EXPECT_THROW(read_conditions(&c, none, "", 0), RunEnd);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find("暗算" + std::to_string(kyuu) + "級には" +
                               category_word(c.category) + "の問題はありません。"),
                      std::string::npos)
                << out;
        }
    }
}

// The term list of a 暗算 file: read in order, its largest count the term
// count; malformed lists and counts that do not add up are refused.
TEST(AnzanTermList, ReadsInOrderAndRefusesWhatDoesNotAddUp)
{
    const struct {
        const char *count_line;
        const char *terms_line;
        int rc;
        int kou_num;
        size_t parts;
        const char *message;
    } cases[] = {
        {"50", "3x15,4x15,5x20", 0, 5, 3, ""},
        {"20", "5", 0, 5, 0, ""},
        {"20", "2x10,6x10", 0, 6, 2, ""},
        {"50", "3x15,4x15,5x19", 1, 0, 0, "問題数の合計49問が「問題数」の50問と合いません"},
        {"50", "3x15,,5x35", 1, 0, 0, "項数、'x'、問題数を続けたもの"},
        {"50", "3x15,4x", 1, 0, 0, "項数、'x'、問題数を続けたもの"},
        {"50", "21x50", 1, 0, 0, "項数、'x'、問題数を続けたもの"},
        {"50", "3x0,5x50", 1, 0, 0, "項数、'x'、問題数を続けたもの"},
        {"50", "3y15,5x35", 1, 0, 0, "項数、'x'、問題数を続けたもの"},
        {"50", "4294967299x50", 1, 0, 0, "項数、'x'、問題数を続けたもの"}, // not 3 terms
    };
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    char dir[] = "/tmp/mipa_anzan_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    EXPECT_NE(std::freopen("/dev/null", "r", stdin), nullptr); /* the faults' waits return */
    mkdir("kyuu_conf", 0755);
    mkdir("kyuu_conf/anzan", 0755);
    for (const auto &k : cases) {
        FILE *f = std::fopen("kyuu_conf/anzan/8m.txt", "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "9\n9\n+\n%s\n%s\t# terms\n2\n1\ngnuplot\n1\n1\n1\n10.0\n1\n10\n-1\n600\n",
                     k.count_line, k.terms_line);
        std::fclose(f);
        DrillConditions c;
        c.kyuu = 8;
        c.category = 'M';
        TextFile none;
        testing::internal::CaptureStdout();
        const int rc = read_conditions(&c, none, "", 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, k.rc) << k.terms_line << ": " << out;
        EXPECT_NE(out.find(k.message), std::string::npos) << k.terms_line << ": " << out;
        if (k.rc == 0) {
            EXPECT_EQ(c.kou_num, k.kou_num) << k.terms_line;
            EXPECT_EQ(c.kou_parts.size(), k.parts) << k.terms_line;
            for (int i = 0; i < c.mondai_num; i++) EXPECT_LE(kou_of_problem(c, i), c.kou_num);
        }
    }
    ASSERT_EQ(chdir(old), 0);
    std::remove((std::string(dir) + "/kyuu_conf/anzan/8m.txt").c_str());
    rmdir((std::string(dir) + "/kyuu_conf/anzan").c_str());
    rmdir((std::string(dir) + "/kyuu_conf").c_str());
    rmdir(dir);
}

} // namespace
