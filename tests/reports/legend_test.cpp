// Legend rows: shortening speed and 10% reduction period per category.
#include "reports/legend.h"

#include "report_dir.h"

namespace
{

// Writes small fit histories for a learner, lets mk_leg turn them into the two legend rows and
// compares the piece file with rows assembled from the cell helpers below. Each case names its
// histories by category and the exact cells they must give, so the colour of a cell without a
// figure is tested along with the numbers. A last test takes the output folder away and expects
// the run to end.
const std::string BLUE = "\t<td bgcolor=#cceeee></td>\n";
const std::string GREY = "\t<td bgcolor=#cccccc></td>\n";
const std::string PINK = "\t<td bgcolor=#ffeeee></td>\n";

std::string speed(const char *v)
{
    return std::string("\t<td>") + v + "\"/週</td>\n";
}

std::string period(const char *v)
{
    return std::string("\t<td>") + v + "日</td>\n";
}

// The first row takes its sum cell from the caller, while the second gets a grey last cell here,
// since periods are not added up.
std::string leg(const std::string &r1, const std::string &r2)
{
    return "<tr align=center>\n\t<td align=left>短縮速度</td>\n" + r1 +
           "</tr>\n<tr align=center>\n\t<td align=left>10%減期</td>\n" + r2 + GREY + "</tr>\n";
}

// A null text means that no history file is written, unlike "", which creates an empty one; the
// two give different cells (blue or grey against pink).
const char *const ABSENT = nullptr;

class Legend : public ReportDir
{
};

TEST_F(Legend, CellsFollowTheLatestFit)
{
    // In a history line the speed comes first and the period second. The sum is rounded after
    // adding: 12.34 and 5.0 give 17.3. It turns blue as soon as a category the grade needs has no
    // usable speed.
    struct Case {
        const char *what;
        int kyuu;
        const char *m, *k, *w; // fit history texts, ABSENT for no file
        std::string want;
    } cases[] = {
        {"grade 9", 9, "12.34\t3.14\t24/01/05,10:00\n", "5.0\t7.31\t24/01/05,10:00\n", ABSENT,
         leg(speed("12.3") + speed("5.0") + GREY + speed("17.3"),
             period("3.1") + period("7.3") + GREY)},
        {"grade 7 without division yet", 7, "2.0\t10.0\tx\n", "3.0\t20.0\tx\n", ABSENT,
         leg(speed("2.0") + speed("3.0") + BLUE + BLUE, period("10.0") + period("20.0") + BLUE)},
        {"all three", 5, "1.0\t1.0\tx\n", "2.0\t2.0\tx\n", "4.0\t4.0\tx\n",
         leg(speed("1.0") + speed("2.0") + speed("4.0") + speed("7.0"),
             period("1.0") + period("2.0") + period("4.0"))},
        {"slower or nearly no gain is pink", 5, "0.005\t1.0\tx\n", "-3.0\t2.0\tx\n",
         "4.0\t4.0\tx\n", leg(PINK + PINK + speed("4.0") + BLUE, PINK + PINK + period("4.0"))},
        {"exactly 0.01 counts", 9, "0.01\t1.0\tx\n", "0.01\t2.0\tx\n", ABSENT,
         leg(speed("0.0") + speed("0.0") + GREY + speed("0.0"),
             period("1.0") + period("2.0") + GREY)},
        {"empty file is present with 0", 9, "", "1.0\t2.0\tx\n", ABSENT,
         leg(PINK + speed("1.0") + GREY + BLUE, PINK + period("2.0") + GREY)},
        {"the last line wins; a lone speed keeps the period", 9,
         "9.0\t9.0\tx\n0.001\t5.0\tx\n3.0\tx\n", "1.0\t2.0\tx\n", ABSENT,
         leg(speed("3.0") + speed("1.0") + GREY + speed("4.0"),
             period("5.0") + period("2.0") + GREY)},
    };
    for (const Case &c : cases) {
        // Histories left from the case before would be read as this case's, so the folder starts
        // empty each time.
        std::filesystem::remove_all("recdat");
        std::filesystem::create_directory("recdat");
        const std::string base = "recdat/taro_" + std::to_string(c.kyuu);
        const char *texts[3] = {c.m, c.k, c.w};
        // The index picks both the text and its letter in the file name, so m, k and w must keep
        // this order.
        for (int i = 0; i < 3; i++)
            if (texts[i]) write(base + "mkw"[i] + "_fit_his.txt", texts[i]);
        mk_leg("taro", c.kyuu);
        EXPECT_EQ(read(base + "_leg.txt"), c.want) << c.what;
    }
}

TEST_F(Legend, UnwritablePieceEndsTheRun)
{
    std::filesystem::remove_all("recdat"); // nowhere to write
    Outcome o = capture([] { mk_leg("taro", 5); });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "\"recdat/taro_5_leg.txt\"が開けませんでした。\n\nプログラムを終了します。\n"
                     "終了するにはEnterキーを押してください。");
}

} // namespace
