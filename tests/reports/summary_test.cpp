// The practice summary: renrec reading, examination history, pass probability,
// the HTML pieces and the .mip file; norm_cdf against std::erfc.
#include "reports/summary.h"

#include <cmath>
#include <limits>
#include <vector>

#include "report_dir.h"
#include "settings/conditions.h"

namespace
{

// Stands for a category that applies to the grade but has no value to show, such as one not yet
// practised.
const char *const BLUE = "\t<td bgcolor=#cceeee></td>\n";
// Stands for a cell that cannot have a value: division at grade 9, or the sum of the frequencies
// when no frequency exists.
const char *const GREY = "\t<td bgcolor=#cccccc></td>\n";
const std::string END_WAIT = "終了するにはEnterキーを押してください。";

// Taking erfc of the negated argument keeps the relative precision of the lower tail. Half of 1 +
// erf would cancel there: at z = -8 the result is about 6e-16, close to the rounding error of 1
// itself.
double reference_cdf(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

TEST(NormCdf, AgreesWithErfcWhereTheSeriesSettles)
{
    // Tolerances a few times what the extended series reaches; a series in
    // double precision misses -1.96, -6 and -8 by several times more.
    struct Case {
        // The tolerance is relative and gets multiplied by the expected value below. At z = -6
        // that value is about 1e-9, so 2e-8 allows an error of only about 2e-17.
        double z, rel;
    } cases[] = {{1.0, 1e-15}, {-1.96, 2e-15}, {0.5, 1e-15}, {-3.0, 1.5e-14},
                 {-6.0, 2e-8}, {6.0, 1e-15},   {-8.0, 5e-2}};
    for (const Case &c : cases) {
        double want = reference_cdf(c.z);
        EXPECT_NEAR(norm_cdf(c.z), want, want * c.rel) << c.z;
    }
    EXPECT_EQ(norm_cdf(0.0), 0.5); // first term 0: settles at once
}

TEST(NormCdf, CutOffsAndTheUnsettledSeries)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The comparisons are exact, so a tiny positive tail or a value just below 1 fails. NaN has to
    // give 0.0, the value behind the 0.00 % that EqualSumsHaveNoSpread expects for 0/0.
    struct Case {
        double z, want;
    } cases[] = {
        {-38.0, 0.0}, {38.0, 1.0}, // through the series, which does not settle
        {-38.5, 0.0}, {38.5, 1.0}, // beyond the cut-offs
        {-10.0, 0.0}, {10.0, 1.0}, // too far out to settle in 99 terms: the fallback
        {-inf, 0.0},  {inf, 1.0},  {std::nan(""), 0.0},
    };
    for (const Case &c : cases) EXPECT_EQ(norm_cdf(c.z), c.want) << c.z;
}

// Record seconds of 24/01/05 09:00 and later times, Japan's local time.
const long JAN05_0900 = 757760400;
// 876600 s after the start, or 10.146 days, which the page shows as 10.1. The hour added for
// JAN15_1330 makes it 10.1875 days, shown as 10.2, so the two end times can be told apart in the
// period.
const long JAN15_1230 = JAN05_0900 + 10 * 86400 + 3 * 3600 + 1800;
const long JAN15_1330 = JAN15_1230 + 3600;

// Builds a status file of exactly ten lines, each a value, a tab and a label. The two date strings
// are fixed and do not follow t1 and t3, so a test that moves the seconds can tell which of them
// the page uses.
std::string renrec(long t1, long t3, int rec_line, double dur, double dur_min, double trg, int crm,
                   int crt)
{
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "%ld\t# t1: 練習記録開始秒 2000年基準 for gp\n"
                  "%ld\t# t3: 練習記録最新秒 2000年基準 for gp\n"
                  "24/01/05\t# str_st: 練習記録開始日時文字列\n"
                  "24/01/15\t# str_now: 練習記録最新日時文字列\n"
                  "%d\t# rec_line: 練習回数\n"
                  "%f\t# dur: 最新記録 [sec]\n"
                  "%f\t# dur_min: 最短記録 [sec]\n"
                  "%f\t# trg_tm: 目標時間 [sec]\n"
                  "%d\t# cont_right_max: 最大連続正解数\n"
                  "%d\t# cont_right_there: 現在連続正解数\n",
                  t1, t3, rec_line, dur, dur_min, trg, crm, crt);
    return buf;
}

std::string cell(const std::string &text)
{
    return "\t<td>" + text + "</td>\n";
}

// Takes the four cells ready made, from cell() or as BLUE or GREY, so one helper covers rows with
// and without values.
std::string row(const char *label, const std::string &m, const std::string &k, const std::string &w,
                const std::string &sum)
{
    return std::string("<tr align=center>\n\t<td align=left>") + label + "</td>\n" + m + k + w +
           sum + "</tr>\n";
}

// Opens the table and leaves it open: the rows follow, and the foot file closes it. Head, body and
// foot are valid HTML only when joined in that order.
std::string body_head(const char *period, int kyuu)
{
    return std::string("<center>練習期間 ") + period +
           "</center>\n<table border=2 align=center cellpadding=3 cellspacing=0>\n"
           "<tr bgcolor=#00dddd>\n\t<th>" +
           std::to_string(kyuu) +
           "級</th>\n\t<th>見取算</th>\n\t<th>&nbsp;掛算&nbsp;</th>\n"
           "\t<th>&nbsp;割算&nbsp;</th>\n\t<th>&nbsp;和&nbsp;&nbsp;</th>\n</tr>\n";
}

// The name goes into the title and the heading unchanged, so the caller passes it already escaped.
// The probability is either empty or a whole line from probability_line().
std::string head(const std::string &shown_name, const std::string &probability)
{
    return "<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
           "<title>\"" +
           shown_name +
           "\"さんの練習記録</title>\n<style type=\"text/css\">\n<!--\n"
           "BODY, TH, TD { font-family: \"MS UI Gothic\"; font-size: 11pt;}\n-->\n</style>\n"
           "</head>\n\n<body>\n<h3><center>\"" +
           shown_name + "\"さんの練習記録</center></h3>\n\n" + probability;
}

// The percentage comes as text, so a test fixes its two decimals as well as its value.
std::string probability_line(int kyuu, int minutes, const char *percent)
{
    return "<center>" + std::to_string(kyuu) + "級(試験時間" + std::to_string(minutes) +
           "分)の合格確率： <b>" + percent + "%</b></center>\n\n";
}

// Every line gets the same date, so only the order in the file tells older examinations from newer
// ones. The sums keep one decimal; the tests use whole seconds, which lose nothing by it.
std::string history(const std::vector<double> &sums)
{
    std::string text;
    char buf[64];
    for (double s : sums) {
        std::snprintf(buf, sizeof buf, "%.1f\t24/01/01,10:00\n", s);
        text += buf;
    }
    return text;
}

// Runs mk_htm_summary on files the test has written. In these tests an Outcome status of -1 means
// that the call returned, and 1 that it ended the program; result is meaningful only in the first
// case.
class Summary : public ReportDir
{
  protected:
    static std::string renrec_path(const char *name, int kyuu, char c)
    {
        return std::string("recdat/") + name + "_" + std::to_string(kyuu) + "_" + c + "_renrec.txt";
    }
    Outcome summary(int kyuu, int disp_only, float m_trg, float k_trg, float w_trg,
                    const char *name = "taro")
    {
        DrillConditions c;
        c.kyuu = kyuu;
        c.disp_only = disp_only;
        c.target_sec_m = m_trg;
        c.target_sec_k = k_trg;
        c.target_sec_w = w_trg;
        // The 30 is the number of examinations needed for a probability, and also how many of the
        // latest ones enter it.
        return capture([&] { result = mk_htm_summary(30, name, c, 946652400, &notice); });
    }
    // Neither of the values the tests expect from the call (0 and 1), so a call that never
    // returned cannot pass for a success.
    int result = -1;
    int notice = 0;
};

TEST_F(Summary, OnlyMitoriAtGrade7)
{
    write(renrec_path("taro", 7, 'm'), renrec(JAN05_0900, JAN15_1230, 12, 125.0, 98.76, 600, 5, 2));
    // Categories not practised still show their targets, and the sum counts them: 300 + 480 + 540
    // = 1320 s, or 22'00". Times of one category are rounded to tenths and sums to whole seconds,
    // so 98.76 s appears as 1'38.8" and as 1'39". The frequency is 12 / 10.146 = 1.18, shown as
    // 1.2.
    Outcome o = summary(7, 0, 300, 480, 540);
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(notice, 0);
    EXPECT_FALSE(exists("taro_7_nowd_all_his.txt")); // the set of categories is not complete

    // Every target is the caller's (the settings), not the status file's 600.
    EXPECT_EQ(read("recdat/taro_7_body.txt"),
              body_head("24/01/05～24/01/15：&nbsp10.1日間", 7) +
                  row("練習回数", cell("12回"), BLUE, BLUE, cell("12回")) +
                  row("練習頻度", cell("1.2回/日"), BLUE, BLUE, cell("1.2回/日")) +
                  row("所要時間(最近)", cell("2'05.0\""), BLUE, BLUE, cell("2'05\"")) +
                  row("所要時間(最短)", cell("1'38.8\""), BLUE, BLUE, cell("1'39\"")) +
                  row("目標時間", cell("5'00.0\""), cell("8'00.0\""), cell("9'00.0\""),
                      cell("22'00\"")) +
                  row("最大連続正解数", cell("5回"), BLUE, BLUE, cell("5回")) +
                  row("現在連続正解数", cell("2回"), BLUE, BLUE, cell("2回")));
    EXPECT_EQ(read("recdat/taro_head.txt"), head("taro", ""));
    EXPECT_EQ(read("recdat/taro_foot.txt"),
              "</table>\n<br>\n<center>\n"
              "<a href=\"../../help.htm\" Target=\"_blank\">コマンド一覧</a>&nbsp;\n"
              "<a href=\"../../tips.htm\" Target=\"_blank\">TIPS</a>&nbsp;\n"
              "<a href=\"../../nomen.htm\" Target=\"_blank\">用語</a>\n"
              "</center>\n<p>\n\n</body>\n</html>\n");
    EXPECT_EQ(read("recdat/taro_7.mip"), "name:taro\nkyuu:7\nstart:24/01/05\nlatest:24/01/15\n"
                                         "kikan:10.1\nm_time:12\nk_time:0\nw_time:0\nt_time:12\n");
}

TEST_F(Summary, Grade9WithMitoriAndKakeAppendsTheirSum)
{
    // Multiplication starts 11 hours later and ends an hour later than mitori. The period must run
    // from the earlier start to the later end, 10.1875 days; multiplication's own span would show
    // 9.7. Both frequencies and their sum divide by this common period: 20 / 10.1875 = 1.96, shown
    // as 2.0.
    write(renrec_path("taro", 9, 'm'), renrec(JAN05_0900, JAN15_1230, 12, 179.8, 150, 600, 3, 1));
    write(renrec_path("taro", 9, 'k'),
          renrec(JAN05_0900 + 11 * 3600, JAN15_1330, 8, 179.8, 160, 480, 4, 4));
    Outcome o = summary(9, 0, 600, 480, 0);
    EXPECT_EQ(result, 0);
    // 179.8 + 179.8 s, stamped with the later of the two latest times. Grade 9 has no division, so
    // two categories make a complete examination.
    EXPECT_EQ(read("taro_9_nowd_all_his.txt"), "359.6\t24/01/15,13:30\n");
    // The sum just appended already counts: 30 - 1 = 29.
    EXPECT_EQ(o.out, "あと29回練習すると合格確率が表示されます。\n\n");
    EXPECT_EQ(notice, 1);
    // Division is grey in every row; a sum of 359.6 s shows 60 seconds, no carry.
    EXPECT_EQ(read("recdat/taro_9_body.txt"),
              body_head("24/01/05～24/01/15：&nbsp10.2日間", 9) +
                  row("練習回数", cell("12回"), cell("8回"), GREY, cell("20回")) +
                  row("練習頻度", cell("1.2回/日"), cell("0.8回/日"), GREY, cell("2.0回/日")) +
                  row("所要時間(最近)", cell("2'59.8\""), cell("2'59.8\""), GREY, cell("5'60\"")) +
                  row("所要時間(最短)", cell("2'30.0\""), cell("2'40.0\""), GREY, cell("5'10\"")) +
                  row("目標時間", cell("10'00.0\""), cell("8'00.0\""), GREY, cell("18'00\"")) +
                  row("最大連続正解数", cell("3回"), cell("4回"), GREY, cell("7回")) +
                  row("現在連続正解数", cell("1回"), cell("4回"), GREY, cell("5回")));
    EXPECT_EQ(read("recdat/taro_9.mip"), "name:taro\nkyuu:9\nstart:24/01/05\nlatest:24/01/15\n"
                                         "kikan:10.2\nm_time:12\nk_time:8\nw_time:0\nt_time:20\n");
}

TEST_F(Summary, SinglePracticeHasNoFrequency)
{
    // Equal start and latest seconds give a period of 0 days, by which no frequency can be
    // divided. The cells stay empty although there is one practice.
    write(renrec_path("taro", 5, 'm'), renrec(JAN05_0900, JAN05_0900, 1, 100, 100, 600, 1, 1));
    summary(5, 0, 600, 600, 600);
    const std::string body = read("recdat/taro_5_body.txt");
    // Both dates are the 5th although the status file's str_now says 24/01/15: the page takes its
    // dates from the seconds, not from the strings.
    EXPECT_NE(body.find("<center>練習期間 24/01/05～24/01/05：&nbsp0.0日間</center>\n"),
              std::string::npos);
    EXPECT_NE(body.find(row("練習頻度", BLUE, BLUE, BLUE, GREY)), std::string::npos);
    EXPECT_NE(read("recdat/taro_5.mip").find("\nkikan:0.0\n"), std::string::npos);
}

// Complete grade-9 practices whose latest times add up to 1200 s.
class History : public Summary
{
  protected:
    void SetUp() override
    {
        Summary::SetUp();
        // 700 + 500 = 1200 s is the sum a run appends, and it equals the 20 minutes allowed at
        // grade 9.
        write(renrec_path("taro", 9, 'm'), renrec(JAN05_0900, JAN15_1230, 40, 700, 500, 600, 3, 1));
        write(renrec_path("taro", 9, 'k'), renrec(JAN05_0900, JAN15_1330, 40, 500, 400, 480, 4, 4));
    }
    // Spread sums around 1150 s, the same for every test.
    static std::vector<double> spread(int n)
    {
        std::vector<double> v;
        // Up to 30 sums are all different: thirty of them run from 1000 to 1290 with mean 1145.
        for (int i = 0; i < n; i++) v.push_back(1000.0 + 10.0 * (i % 30));
        return v;
    }
    // The probability line expected from these sums, by an independent computation.
    static std::string expected_line(std::vector<double> sums)
    {
        double mean = 0, ss = 0;
        for (double s : sums) mean += s / sums.size();
        for (double s : sums) ss += (s - mean) * (s - mean);
        // The sample deviation, dividing by n - 1; dividing by n would change the printed
        // decimals.
        double sd = std::sqrt(ss / (sums.size() - 1));
        char pct[32];
        std::snprintf(pct, sizeof pct, "%.2f", 100 * reference_cdf((1200 - mean) / sd));
        return probability_line(9, 20, pct);
    }
};

TEST_F(History, TwentyNineLinesAskForOneMore)
{
    // 28 lines and the one this run appends make 29, one short of the limit.
    write("taro_9_nowd_all_his.txt", history(spread(28)));
    Outcome o = summary(9, 0, 600, 480, 0);
    EXPECT_EQ(o.out, "あと1回練習すると合格確率が表示されます。\n\n");
    EXPECT_EQ(notice, 1);
    EXPECT_EQ(read("recdat/taro_head.txt"), head("taro", ""));
}

TEST_F(History, ThirtyLinesGiveTheProbability)
{
    std::vector<double> sums = spread(29);
    write("taro_9_nowd_all_his.txt", history(sums));
    Outcome o = summary(9, 0, 600, 480, 0);
    // Added only after the file was written, as the run itself appends 1200.0 to the 29 lines and
    // reaches exactly 30.
    sums.push_back(1200.0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(notice, 0);
    EXPECT_EQ(read("recdat/taro_head.txt"), head("taro", expected_line(sums)));
}

TEST_F(History, OnlyTheLatestThirtyCount)
{
    std::vector<double> sums = spread(29);
    // A copy, so the outliers reach the file but not the expected value. With the appended sum the
    // file has 32 numbers, and the first two must drop out. The blank line must not take a place
    // among the thirty, or the oldest sum of the spread would drop out too.
    std::vector<double> file = sums;
    file.insert(file.begin(), {9999.0, 50.0});              // older outliers
    write("taro_9_nowd_all_his.txt", history(file) + "\n"); // a line without a number
    summary(9, 0, 600, 480, 0);
    sums.push_back(1200.0);
    EXPECT_EQ(read("recdat/taro_head.txt"), head("taro", expected_line(sums)));
}

TEST_F(History, DisplayOnlyAppendsNothingButComputes)
{
    // Thirty sums are needed in the file here, because the 1200 s of the status files is neither
    // appended nor counted. The page pieces and the .mip file are still written anew.
    const std::vector<double> sums = spread(30);
    write("taro_9_nowd_all_his.txt", history(sums));
    write("recdat/taro_9_body.txt", "old");
    write("recdat/taro_9.mip", "old");
    summary(9, 1, 600, 480, 0);
    EXPECT_EQ(read("taro_9_nowd_all_his.txt"), history(sums));
    EXPECT_EQ(read("recdat/taro_head.txt"), head("taro", expected_line(sums)));
    EXPECT_NE(read("recdat/taro_9_body.txt"), "old");
    EXPECT_NE(read("recdat/taro_9.mip"), "old");
}

TEST_F(History, EqualSumsHaveNoSpread)
{
    // With a deviation of 0, z is (T - mean) / 0, where T is the time allowed in seconds. The sum
    // of 1700 s lies below the 1800 s of grade 5 but above the 1200 s of grade 7, so the same
    // history gives opposite results.
    struct Case {
        int kyuu;
        double sum;
        std::string line;
    } cases[] = {
        {9, 600.0, probability_line(9, 20, "100.00")},  // mean below T: z = +inf
        {9, 1200.0, probability_line(9, 20, "0.00")},   // mean at T: 0/0
        {9, 1500.0, probability_line(9, 20, "0.00")},   // mean above T: z = -inf
        {5, 1700.0, probability_line(5, 30, "100.00")}, // grades 1..6 have 30 minutes
        {7, 1700.0, probability_line(7, 20, "0.00")},
    };
    for (const Case &c : cases) {
        // A grade without any status file would end the run, so each case writes one; its values
        // do not affect the probability.
        write(renrec_path("taro", c.kyuu, 'm'), renrec(JAN05_0900, JAN15_1230, 1, 1, 1, 1, 1, 1));
        write("taro_" + std::to_string(c.kyuu) + "_nowd_all_his.txt",
              history(std::vector<double>(30, c.sum)));
        // Display only, since an appended sum would break the equality. The head file's name has
        // no grade, so each case overwrites the last one's and must be read before the next.
        summary(c.kyuu, 1, 600, 480, 0);
        EXPECT_EQ(read("recdat/taro_head.txt"), head("taro", c.line)) << c.kyuu << " " << c.sum;
    }
}

TEST_F(Summary, RenrecLineCountsOtherThanTenEndTheRun)
{
    const std::string ten = renrec(JAN05_0900, JAN15_1230, 12, 125.0, 98.76, 600, 5, 2);
    const std::string path = renrec_path("taro", 7, 'k');
    const std::string too_many = "mk_htm_summary()で\"" + path +
                                 "\"の行数がおかしいです。\nプログラムを終了します。\n" + END_WAIT;
    const std::string too_few = "mk_htm_summary()で\"" + path +
                                "\"の行数がおかしいです2。\nプログラムを終了します。\n\n" +
                                END_WAIT;
    struct Case {
        std::string text;
        int status;
        std::string out;
    } cases[] = {
        {ten, -1, ""},
        {ten + "\n", 1, too_many},
        {ten.substr(0, ten.rfind('\n', ten.size() - 2) + 1), 1, too_few},
        {"", 1, too_few},
    };
    for (const Case &c : cases) {
        write(path, c.text);
        Outcome o = summary(7, 0, 300, 480, 540);
        EXPECT_EQ(o.status, c.status) << c.text;
        EXPECT_EQ(o.out, c.out) << c.text;
    }
}

TEST_F(Summary, NoCategoryPractisedEndsTheRun)
{
    // With no status file at all the categories count as not practised. An empty status file is
    // different: it is refused for its line count, as tested above.
    Outcome o = summary(7, 0, 300, 480, 540);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out,
              "1回も練習していないので、練習記録を表示できません。プログラムを終了します。\n" +
                  END_WAIT);
}

TEST_F(Summary, UnwritablePieceStopsTheOthers)
{
    write(renrec_path("taro", 7, 'm'), renrec(JAN05_0900, JAN15_1230, 12, 125.0, 98.76, 600, 5, 2));
    // A folder under the file's name makes opening it fail for any user, even one whom file
    // permissions would not stop.
    std::filesystem::create_directory("recdat/taro_head.txt");
    Outcome o = summary(7, 0, 300, 480, 540);
    EXPECT_EQ(o.status, -1);
    // Here the function returns 1 after printing its message, leaving the end of the program to
    // its caller. Foot and .mip come after the head and must not be written.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(
        o.out,
        "\"recdat/taro_head.txt\"が開けませんでした。\nファイルの場所にフォルダがあります。\n\n"
        "プログラムを終了します。\n" +
            END_WAIT);
    EXPECT_FALSE(exists("recdat/taro_foot.txt"));
    EXPECT_FALSE(exists("recdat/taro_7.mip"));
}

TEST_F(Summary, NameShowsAsTypedInThePage)
{
    const char *name = "a&<b>'\"";
    // File names and the .mip file carry the name unchanged; only the HTML escapes it. The
    // ampersand must not be escaped twice, or &lt; would turn into &amp;lt;.
    write(renrec_path(name, 7, 'm'), renrec(JAN05_0900, JAN15_1230, 12, 125.0, 98.76, 600, 5, 2));
    summary(7, 0, 300, 480, 540, name);
    EXPECT_EQ(read("recdat/a&<b>'\"_head.txt"), head("a&amp;&lt;b&gt;&#39;&quot;", ""));
    // 13 bytes: "name:" is 5, the name 7 and the newline 1.
    EXPECT_EQ(read("recdat/a&<b>'\"_7.mip").substr(0, 13), "name:a&<b>'\"\n");
}

} // namespace
