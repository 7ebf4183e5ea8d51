// The parents' monthly report: the month's figures from the records, the
// trend told in plain words at its thresholds, and the page with every
// outside text escaped.
#include "reports/parents_report.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "../fixtures/month_lines.h"
#include "../mistakes/mistake_cases.h"
#include "flash/flash_record.h"
#include "report_dir.h"
#include "settings/user_settings.h"

namespace
{

// Calendar time of a moment of Japan's local time.
std::time_t jst(int y, int mo, int d, int h = 18, int mi = 0)
{
    std::tm tm{};
    tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string practice(std::time_t t, double drill_sec, int mondai = 10)
{
    return month_lines::practice(t, drill_sec, mondai);
}

std::string sitting(std::time_t t, int points, bool anzan = false)
{
    return month_lines::sitting(t, points, anzan);
}

TEST(TrendWords, ThresholdsAndWords)
{
    const std::string few = "今月の練習がまだ少ないので、傾向はわかりません";
    const std::string steady = "ほとんど変わっていません";
    const struct {
        int practices;
        double span_days, mean_sec;
        bool has_line;
        double faster;
        std::string words;
    } cases[] = {
        {4, 20.0, 300.0, true, 10.0, few}, // fewer than five practices
        {10, 6.9, 300.0, true, 10.0, few}, // less than a week from first to last
        {5, 7.0, 300.0, true, 3.2, "1週間に平均3.2秒速くなっています"}, // both just enough
        {12, 25.0, 300.0, true, -2.54, "1週間に平均2.5秒遅くなっています"},
        {12, 25.0, 300.0, true, 1.49, steady}, // below 0.5 % of 300 s a week
        {12, 25.0, 300.0, true, -1.49, steady},
        {12, 25.0, 300.0, true, 1.5, "1週間に平均1.5秒速くなっています"},
        {12, 25.0, 12.0, true, 0.09, steady}, // a short drill: below 0.1 s is no change
        {12, 25.0, 12.0, true, 0.1, "1週間に平均0.1秒速くなっています"},
        {12, 25.0, 300.0, false, 0.0, steady}, // every time alike
        {12, 25.0, 300.0, true, NAN, steady},  // nothing that reads as a change
    };
    for (const auto &c : cases) {
        MonthTrend t;
        t.practices = c.practices, t.span_days = c.span_days, t.mean_sec = c.mean_sec;
        t.has_line = c.has_line, t.faster_per_week = c.faster;
        EXPECT_EQ(trend_words(t), c.words) << c.practices << " " << c.span_days << " " << c.faster;
    }
}

TEST(MonthTag, ReadAndWritten)
{
    ReportMonth m;
    ASSERT_TRUE(read_month_tag("2612", &m));
    EXPECT_EQ(m.year, 2026);
    EXPECT_EQ(m.month, 12);
    EXPECT_EQ(month_tag(m), "2612");
    ASSERT_TRUE(read_month_tag("0001", &m));
    EXPECT_EQ(month_tag(m), "0001");
    for (const char *bad : {"2613", "2600", "261", "26123", "26a2", "-612", "２６１２", ""})
        EXPECT_FALSE(read_month_tag(bad, &m)) << bad;
}

class ParentsReportDir : public ReportDir
{
  protected:
    UserSettings grade5() const
    {
        UserSettings us;
        us.kyuu = 5, us.target_sec_m = 300, us.target_sec_k = 180, us.target_sec_w = 240;
        return us;
    }
};

// December 2026 of a grade-5 learner with a 暗算 grade: only the month's
// practices, sittings and flash sessions count; damaged lines are told.
TEST_F(ParentsReportDir, TheMonthsFiguresFromTheRecords)
{
    std::string m = practice(jst(2026, 11, 30, 20), 250.0); // the month before
    for (int i = 0; i < 10; i++) m += practice(jst(2026, 12, 2 + 2 * i), 320.0 - 3.0 * i);
    m += "garbage line\n";
    m += practice(jst(2027, 1, 1, 0, 5), 200.0); // the month after
    write("taro_5m.txt", m);
    write("taro_5k.txt", practice(jst(2026, 12, 5), 170.0) + practice(jst(2026, 12, 6), 175.0));
    // 割算 not practised this month
    write("taro_5w.txt", practice(jst(2026, 11, 5), 200.0));
    write("taro_anzan.txt", "3\t# 暗算の級\n");
    write("taro_3am.txt", practice(jst(2026, 12, 10), 95.0, 20));
    write("taro_5_exam.txt", sitting(jst(2026, 11, 28), 280) + sitting(jst(2026, 12, 20), 250) +
                                 sitting(jst(2026, 12, 12), 230) + "not a sitting\n");
    write("taro_3a_exam.txt", sitting(jst(2026, 12, 15), 420, true));
    std::string paper = sitting(jst(2026, 12, 25), 265);
    paper.insert(paper.size() - 1, " 5-1234-SR"); // a marked sheet's line ends in its code
    write("taro_5_paper.txt", paper + sitting(jst(2026, 12, 26), 200)); // a screen line: skipped
    FlashSession fs;
    fs.level = 6, fs.sets = 10;
    std::string flash;
    for (int d : {3, 17, 40}) {
        fs.end_time = jst(2026, 12, 1) + d * 86400L;
        fs.right = 7 + d % 3;
        flash += format_flash_line(fs);
    }
    write("taro_flash.txt", flash);
    write("taro_flash_level.txt", "7\n");

    ParentsReport r;
    read_parents_report("taro", grade5(), 0, {2026, 12}, jst(2026, 12, 30), &r);
    EXPECT_EQ(r.kyuu, 5);
    EXPECT_EQ(r.anzan_kyuu, 3);
    EXPECT_TRUE(r.current);
    ASSERT_EQ(r.written.size(), 3u);
    const CategoryMonth &mi = r.written[0];
    EXPECT_EQ(mi.label, "見取り算");
    EXPECT_EQ(mi.practices, 10);
    EXPECT_DOUBLE_EQ(mi.latest_sec, 293.0);
    EXPECT_DOUBLE_EQ(mi.best_sec, 293.0);
    EXPECT_DOUBLE_EQ(mi.target_sec, 300.0);
    EXPECT_NEAR(mi.trend.faster_per_week, 10.5, 1e-6); // 3 s every two days
    EXPECT_NEAR(mi.trend.span_days, 18.0, 1e-9);
    EXPECT_EQ(trend_words(mi.trend), "1週間に平均10.5秒速くなっています");
    EXPECT_EQ(r.written[1].practices, 2);
    EXPECT_DOUBLE_EQ(r.written[1].best_sec, 170.0);
    EXPECT_DOUBLE_EQ(r.written[1].latest_sec, 175.0);
    EXPECT_EQ(r.written[2].label, "割算");
    EXPECT_EQ(r.written[2].practices, 0);
    ASSERT_EQ(r.anzan.size(), 3u); // 暗算3級 has all three kinds
    EXPECT_EQ(r.anzan[0].label, "みとり暗算");
    EXPECT_EQ(r.anzan[0].practices, 1);
    EXPECT_DOUBLE_EQ(r.anzan[0].target_sec, 0.0);
    EXPECT_EQ(r.anzan[1].practices, 0);
    ASSERT_EQ(r.sittings.size(), 4u);
    EXPECT_EQ(r.sittings[0].sitting.points, 230); // in time order
    EXPECT_EQ(r.sittings[1].sitting.points, 420);
    EXPECT_TRUE(r.sittings[1].anzan);
    EXPECT_EQ(r.sittings[2].sitting.points, 250);
    EXPECT_EQ(r.sittings[3].sitting.points, 265);
    EXPECT_EQ(r.sittings[3].sitting.code, "5-1234-SR");
    const std::string html = parents_report_html(r);
    EXPECT_NE(html.find("5級: 2回 (合格1回、最高250点 / 300点)、5級(試験用紙): 1回 (合格1回、"
                        "最高265点 / 300点)、暗算3級: 1回"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td>5級(試験用紙)</td><td>265点 / 300点</td>"), std::string::npos);
    EXPECT_TRUE(r.flash.present);
    EXPECT_EQ(r.flash.level, 7);
    EXPECT_EQ(r.flash.sessions, 2);
    EXPECT_EQ(r.flash.sets, 20);
    EXPECT_EQ(r.flash.right, 7 + 9);
    EXPECT_TRUE(r.faults.empty());
    ASSERT_EQ(r.skipped.size(), 3u);
    EXPECT_EQ(r.skipped[0].file, "taro_5m.txt");
    EXPECT_EQ(r.skipped[0].lines, 1);
    EXPECT_EQ(r.skipped[1].file, "taro_5_exam.txt");
    EXPECT_EQ(r.skipped[2].file, "taro_5_paper.txt");
    EXPECT_NE(html.find("<p class=\"fault\">※ 次のファイルの読めなかった行は数え"
                        "ていません: &quot;taro_5m.txt&quot;(1行)、&quot;"
                        "taro_5_exam.txt&quot;(1行)、&quot;taro_5_paper.txt&quot;(1行)</p>"),
              std::string::npos);
}

// An earlier month's report leaves out today's pass probability; the
// current month's shows it from the history of sums.
TEST_F(ParentsReportDir, PassProbabilityInTheCurrentMonthOnly)
{
    write("taro_5m.txt", practice(jst(2026, 11, 3), 300.0) + practice(jst(2026, 12, 3), 290.0));
    std::string his;
    for (int i = 0; i < 30; i++)
        his += std::to_string(1500 + 10 * (i % 7)) + ".0\t26/12/03,18:00\n";
    write("taro_5_nowd_all_his.txt", his);
    ParentsReport now, before;
    read_parents_report("taro", grade5(), 0, {2026, 12}, jst(2026, 12, 30), &now);
    read_parents_report("taro", grade5(), 0, {2026, 11}, jst(2026, 12, 30), &before);
    EXPECT_GT(now.pass_p, 0.99);
    EXPECT_LT(before.pass_p, 0.0);
    EXPECT_FALSE(before.current);
    EXPECT_EQ(before.written[0].practices, 1);
    EXPECT_NE(parents_report_html(now).find("5級の検定(30分)に合格する確率の目安"),
              std::string::npos);
    EXPECT_EQ(parents_report_html(before).find("合格確率"), std::string::npos);
}

// Grade 0: one row per set of conditions practised in the month, from the
// record names the drill gives; no examination, no pass probability.
TEST_F(ParentsReportDir, GradeZeroRowsPerConditions)
{
    write("taro_99_99_03_10_3.txt", practice(jst(2026, 12, 3), 61.0));
    write("taro_120_120_15_20_5.txt", practice(jst(2026, 12, 4), 95.0));
    write("taro_50_50_01_10_3.txt", practice(jst(2026, 11, 4), 40.0)); // not this month
    write("taro_99_99_3_10_3.txt", practice(jst(2026, 12, 3), 61.0));  // not a name it gives
    write("hana_99_99_03_10_3.txt", practice(jst(2026, 12, 3), 61.0)); // another learner's
    UserSettings us;
    ParentsReport r;
    read_parents_report("taro", us, 0, {2026, 12}, jst(2026, 12, 30), &r);
    ASSERT_EQ(r.written.size(), 2u);
    EXPECT_EQ(r.written[0].label, "+-×÷ 最大120・120 20問5口");
    EXPECT_EQ(r.written[1].label, "+- 最大99・99 10問3口");
    EXPECT_DOUBLE_EQ(r.written[1].best_sec, 61.0);
    const std::string html = parents_report_html(r);
    EXPECT_NE(html.find("0級(自分で決めた条件)"), std::string::npos);
    EXPECT_EQ(html.find("模擬試験"), std::string::npos);
    EXPECT_EQ(html.find("合格確率"), std::string::npos);
    EXPECT_NE(html.find("先生からのコメント"), std::string::npos);
}

// Settings that cannot be read: the report keeps what needs no grade and says why.
TEST_F(ParentsReportDir, UnreadableSettingsAreSaid)
{
    write("taro_flash.txt", "");
    UserSettings us;
    ParentsReport r;
    read_parents_report("taro", us, 2, {2026, 12}, jst(2026, 12, 30), &r);
    EXPECT_EQ(r.kyuu, -1);
    EXPECT_EQ(parents_report_file("taro", r.kyuu, r.month), "taro_report_2612.htm");
    const std::string html = parents_report_html(r);
    EXPECT_NE(html.find("級: 不明"), std::string::npos);
    EXPECT_NE(html.find("設定ファイルが読めないので、級と練習の記録がわかりません。"),
              std::string::npos);
    read_parents_report("taro", grade5(), 1, {2026, 12}, jst(2026, 12, 30), &r);
    EXPECT_EQ(parents_report_file("taro", r.kyuu, r.month), "taro_5_report_2612.htm");
    EXPECT_NE(parents_report_html(r).find("目標時間が読めないので"), std::string::npos);
}

// Names that would be markup, quotes or a spreadsheet's formula show as
// typed and change nothing of the page around them.
TEST(ParentsReportPage, OutsideTextIsEscaped)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a\"b'c", "a&quot;b&#39;c"},
        {"=HYPERLINK(\"x\")", "=HYPERLINK(&quot;x&quot;)"},
        {"山田,太郎&amp;", "山田,太郎&amp;amp;"},
        {"</title><h1>x", "&lt;/title&gt;&lt;h1&gt;x"},
    };
    for (const auto &c : cases) {
        ParentsReport r;
        r.name = c.name;
        r.kyuu = 5;
        r.month = {2026, 12};
        r.skipped.push_back({c.name + "_5m.txt", 3});
        const std::string html = parents_report_html(r);
        EXPECT_NE(html.find("<title>\"" + c.shown + "\"さんの2026年12月の練習のご報告</title>"),
                  std::string::npos)
            << html;
        EXPECT_NE(html.find("お名前: " + c.shown + "　5級</p>"), std::string::npos) << c.name;
        EXPECT_EQ(html.find("お名前: " + c.name + "　"), std::string::npos) << c.name;
        EXPECT_NE(html.find("数えていません: &quot;" + c.shown + "_5m.txt&quot;(3行)</p>"),
                  std::string::npos)
            << c.name;
    }
}

// A drill's time in minutes and seconds, rounded to tenths before it is
// split; the best against the target; a category not practised in the
// month said so.
TEST(ParentsReportPage, TimesInWords)
{
    const struct {
        double sec;
        const char *shown;
    } cases[] = {{359.96, "6分00.0秒"}, {359.94, "5分59.9秒"}, {48.25, "48.3秒"},
                 {48.24, "48.2秒"},     {59.96, "1分00.0秒"},  {3600.0, "60分00.0秒"},
                 {-3.0, "0.0秒"}};
    for (const auto &c : cases) {
        ParentsReport r;
        r.kyuu = 5;
        CategoryMonth cm;
        cm.label = "見取り算", cm.practices = 1, cm.latest_sec = c.sec, cm.best_sec = c.sec;
        r.written = {cm};
        const std::string html = parents_report_html(r);
        EXPECT_NE(html.find("<td>1回</td><td>" + std::string(c.shown) + "</td>"), std::string::npos)
            << c.sec << "\n"
            << html;
    }
    // the best against the target, in the tenths the cells show
    const struct {
        double best, target;
        const char *shown;
    } targets[] = {{299.96, 300.0, "5分00.0秒<br><span class=\"met\">目標達成</span>"},
                   {300.04, 300.0, "5分00.0秒<br><span class=\"met\">目標達成</span>"},
                   {300.06, 300.0, "5分00.1秒<br><span class=\"met\">目標まであと0.1秒</span>"},
                   {372.5, 300.0, "6分12.5秒<br><span class=\"met\">目標まであと1分12.5秒</span>"},
                   {372.5, 0.0, "6分12.5秒</td><td>-</td>"}};
    for (const auto &t : targets) {
        ParentsReport r;
        r.kyuu = 5;
        CategoryMonth cm;
        cm.label = "見取り算", cm.practices = 3, cm.latest_sec = 400, cm.best_sec = t.best;
        cm.target_sec = t.target;
        r.written = {cm};
        EXPECT_NE(parents_report_html(r).find("<td>6分40.0秒</td><td>" + std::string(t.shown)),
                  std::string::npos)
            << t.best;
    }
    ParentsReport r;
    r.kyuu = 5;
    CategoryMonth cm;
    cm.label = "割算", cm.target_sec = 240;
    r.written = {cm};
    EXPECT_NE(
        parents_report_html(r).find("<td>割算</td><td>0回</td><td colspan=\"2\">今月は練習して"
                                    "いません</td><td>4分00.0秒</td>"),
        std::string::npos);
}

// The page is made for one A4 sheet: the sheet's size, its parts, and no
// more rows than fit however much was done in the month.
TEST(ParentsReportPage, OneA4SheetWhateverTheMonthHeld)
{
    ParentsReport r;
    r.name = "taro";
    r.kyuu = 5;
    r.month = {2026, 12};
    r.current = true;
    for (int i = 0; i < 40; i++) {
        MonthSitting ms;
        ms.sitting.end_time = jst(2026, 12, 1) + i * 3600L * 17;
        ms.sitting.points = 200 + i, ms.sitting.total = 300, ms.sitting.pass_mark = 240;
        ms.sitting.passed = ms.sitting.points >= 240;
        r.sittings.push_back(ms);
    }
    for (int i = 0; i < 9; i++) r.skipped.push_back({"f" + std::to_string(i), i + 1});
    const std::string html = parents_report_html(r);
    EXPECT_NE(html.find("@page { size: A4;"), std::string::npos);
    EXPECT_NE(html.find("5級: 40回 (合格0回、最高239点 / 300点)"), std::string::npos) << html;
    size_t rows = 0;
    for (size_t at = html.find("不合格</td>"); at != std::string::npos;
         at = html.find("不合格</td>", at + 1))
        rows++;
    EXPECT_EQ(rows, 6u); // the latest six
    EXPECT_NE(html.find("最近の6回を表にしています。"), std::string::npos);
    EXPECT_NE(html.find("&quot;f5&quot;(6行)、ほか3ファイル</p>"), std::string::npos);
    EXPECT_EQ(html.find("f6"), std::string::npos);
    EXPECT_NE(html.find("<h2>先生からのコメント</h2>\n<div class=\"comment\"></div>"),
              std::string::npos);
}

} // namespace

namespace
{

// The kinds of the month's mistakes per category, most frequent first; a
// learner who keeps mistakes but made none this month is told so, one who
// keeps none has no such section.
TEST_F(ParentsReportDir, TheMonthsMistakesByKind)
{
    const std::time_t dec = jst(2026, 12, 10), nov = jst(2026, 11, 20);
    std::vector<Mistake> ms = {
        mistake(5, 'm', 1, {4523, 876, 1290, 45}, "+-+", NO_RULE, "4154", dec),  // no comma
        mistake(5, 'm', 2, {4523, 876, 1290, 45}, "+-+", NO_RULE, "41,54", dec), // misplaced
        mistake(5, 'm', 3, {4523, 876, 1290, 45}, "+-+", NO_RULE, "4,109", dec), // 45 left out
        mistake(5, 'm', 4, {4523, 876, 1290, 45}, "+-+", NO_RULE, "4154", nov),  // November
        mistake(5, 'k', 1, {4321, 56}, "*", NO_RULE, "24,1976", dec),
    };
    std::string lines;
    for (const Mistake &m : ms) lines += format_mistake_line(m);
    write(mistakes_file_name("taro", 5), lines + "no mistake line\n");

    ParentsReport r;
    read_parents_report("taro", grade5(), 0, {2026, 12}, jst(2026, 12, 30), &r);
    ASSERT_EQ(r.tendencies.size(), 2u);
    EXPECT_EQ(r.tendencies[0].label, "見取り算");
    EXPECT_EQ(r.tendencies[0].misses, 3);
    EXPECT_EQ(r.tendencies[0].summary, "書き方(コンマ) 2回、4項目の抜け 1回");
    EXPECT_EQ(r.tendencies[1].label, "掛算");
    EXPECT_EQ(r.tendencies[1].misses, 1);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].file, "taro_5_mistakes.txt");
    const std::string html = parents_report_html(r);
    EXPECT_NE(html.find("<h2>まちがいの傾向</h2>\n<p>見取り算(今月のまちがい3回): 書き方(コンマ) "
                        "2回、4項目の抜け 1回</p>"),
              std::string::npos)
        << html;

    read_parents_report("taro", grade5(), 0, {2027, 1}, jst(2027, 1, 30), &r);
    EXPECT_TRUE(r.tendencies.empty());
    EXPECT_NE(parents_report_html(r).find(
                  "<h2>まちがいの傾向</h2>\n<p>今月はまちがいがありませんでした。</p>"),
              std::string::npos);
    std::remove(mistakes_file_name("taro", 5).c_str());
    read_parents_report("taro", grade5(), 0, {2026, 12}, jst(2026, 12, 30), &r);
    EXPECT_EQ(parents_report_html(r).find("まちがいの傾向"), std::string::npos);
}

} // namespace
