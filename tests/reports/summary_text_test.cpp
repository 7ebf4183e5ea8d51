// The summary page's table as console text: read from the files the page is
// made from, aligned in display columns, with the page's empty cells in words.
#include "reports/summary_text.h"

#include <cstdio>

#include "platform/charset.h"
#include "report_dir.h"
#include "settings/conditions.h"

namespace
{

// Record seconds of 24/01/05 09:00 and of 40 days later (Japan's local time).
const long JAN05_0900 = 757760400;
const long FEB14_0900 = JAN05_0900 + 40 * 86400;

std::string renrec(long t1, long t3, int rec_line, double dur, double dur_min, double trg, int crm,
                   int crt)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%ld\t# t1\n%ld\t# t3\n24/01/05\t# str_st\n24/02/14\t# str_now\n%d\t# rec_line\n"
                  "%f\t# dur\n%f\t# dur_min\n%f\t# trg_tm\n%d\t# cont_right_max\n"
                  "%d\t# cont_right_there\n",
                  t1, t3, rec_line, dur, dur_min, trg, crm, crt);
    return buf;
}

class SummaryText : public ReportDir
{
};

// 見取算 with a fitted speed-up, 掛算 whose fit gains nothing, 割算 not yet
// practised; 30 examinations alternating 28'20" and 30'00" (mean 1750 s,
// sample deviation 50.85 s) give P(sum < 1800 s) = 83.72 %.
TEST_F(SummaryText, GradeFiveAsThePageShowsIt)
{
    write("recdat/taro_5_m_renrec.txt",
          renrec(JAN05_0900, FEB14_0900, 36, 241.8, 241.6, 600, 3, 2));
    write("recdat/taro_5_k_renrec.txt",
          renrec(JAN05_0900 + 86400, FEB14_0900, 12, 197, 190, 480, 5, 0));
    write("recdat/taro_5m_fit_his.txt", "2.0\t10.0\n1.23\t30.5\n");
    write("recdat/taro_5k_fit_his.txt", "0.005\t1000.0\n");
    std::string his;
    for (int i = 0; i < 30; i++)
        his += i % 2 ? "1700.0\t24/02/14,09:00\n" : "1800.0\t24/02/14,09:00\n";
    write("taro_5_nowd_all_his.txt", his);
    DrillConditions c;
    c.kyuu = 5;
    c.target_sec_m = 300, c.target_sec_k = 300, c.target_sec_w = 550;

    SummaryTable t;
    ASSERT_TRUE(read_summary_table(30, "taro", c, 946652400, &t));
    EXPECT_EQ(summary_text(t), "\"taro\"さんの練習記録\n"
                               "5級(試験時間30分)の合格確率： 83.72%\n"
                               "練習期間 24/01/05～24/02/14： 40.0日間\n"
                               "\n"
                               "5級               見取算      掛算     割算        和\n"
                               "練習回数            36回      12回        -      48回\n"
                               "練習頻度        0.9回/日  0.3回/日        -  1.2回/日\n"
                               "所要時間(最近)   4'01.8\"   3'17.0\"        -     7'19\"\n"
                               "所要時間(最短)   4'01.6\"   3'10.0\"        -     7'12\"\n"
                               "目標時間         5'00.0\"   5'00.0\"  9'10.0\"    19'10\"\n"
                               "最大連続正解数       3回       5回        -       8回\n"
                               "現在連続正解数       2回       0回        -       2回\n"
                               "短縮速度         1.2\"/週      なし        -         -\n"
                               "10%減期           30.5日      なし        -\n"
                               "\n");
}

// At grade 9 division does not apply: blank where the page is grey (the
// target sum still counts its kept target, as the page's does). A single day
// gives no frequency, and no history no probability line.
TEST_F(SummaryText, GradeNineOnTheFirstDay)
{
    SummaryTable t;
    t.name = "花子";
    t.status.kyuu = 9;
    t.status.start = t.status.latest = "24/01/05";
    t.status.days = 0.0f;
    CategoryStatus &m = t.status.cs[0];
    m.present = true, m.rec_line = 1, m.dur = 65.0f, m.dur_min = 65.0f, m.trg = 120.0f;
    t.status.cs[1].trg = 90.0f;
    t.status.cs[2].trg = 600.0f; // kept in the file, shown nowhere
    t.legend[0].present = true;  // an empty fit history: no speed-up yet
    EXPECT_EQ(summary_text(t), "\"花子\"さんの練習記録\n"
                               "練習期間 24/01/05～24/01/05： 0.0日間\n"
                               "\n"
                               "9級              見取算     掛算  割算      和\n"
                               "練習回数            1回        -           1回\n"
                               "練習頻度              -        -\n"
                               "所要時間(最近)  1'05.0\"        -         1'05\"\n"
                               "所要時間(最短)  1'05.0\"        -         1'05\"\n"
                               "目標時間        2'00.0\"  1'30.0\"        13'30\"\n"
                               "最大連続正解数      0回        -           0回\n"
                               "現在連続正解数      0回        -           0回\n"
                               "短縮速度           なし        -             -\n"
                               "10%減期            なし        -\n"
                               "\n");
}

TEST(TextWidth, WideCharactersTakeTwoColumns)
{
    struct Case {
        const char *text;
        size_t width;
    } cases[] = {
        {"", 0},
        {"12'05\"", 6},
        {"見取算", 6},
        {"0.9回/日", 8},
        {"～", 2},               // U+FF5E, fullwidth
        {"\u00a5", 1},           // the yen sign of the answers
        {"ｱｲ", 2},               // half-width katakana
        {"\xe3\x81", 2},         // a cut character: its bytes one column each
        {"\xf0\x9f\x98\x80", 2}, // an emoji
        {"\xf0\xa0\x80\x8b", 2}, // a supplementary ideograph
    };
    for (const Case &c : cases) EXPECT_EQ(plat_text_width(c.text), c.width) << c.text;
}

} // namespace
