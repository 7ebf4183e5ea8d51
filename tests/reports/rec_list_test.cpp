// The record list page built from the listing of summary files.
#include "reports/rec_list.h"

#include "report_dir.h"

namespace
{

// Lays out summary files and a listing of their paths, runs mk_rec_list and checks the page it
// leaves in the working directory. The first tests compare the whole page, built from the same
// figures by mip for the input and cells for the expected row. Later ones search the page for the
// parts that depend on a learner's folder: the link to a summary page and the column of mental
// grades.
const std::string PRESS = "プログラムを終了します。\n終了するにはEnterキーを押してください。";

// The total is computed from the three counts, so it includes w even for a grade whose division
// cell stays grey.
std::string mip(const char *name, int kyuu, const char *kikan, int m, int k, int w)
{
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "name:%s\nkyuu:%d\nstart:24/01/05\nlatest:24/01/20\nkikan:%s\nm_time:%d\n"
                  "k_time:%d\nw_time:%d\nt_time:%d\n",
                  name, kyuu, kikan, m, k, w, m + k + w);
    return buf;
}

// The division and frequency cells arrive as finished HTML because they may be a coloured blank
// instead of a figure; the total is passed separately.
std::string cells(const char *name, int kyuu, const char *kikan, int m, int k, const std::string &w,
                  int t, const std::string &freq)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<tr align=center>\n\t<td>%s</td>\n\t<td>%d</td>\n\t<td>24/01/05</td>\n"
                  "\t<td>24/01/20</td>\n\t<td align=right>%s日</td>\n"
                  "\t<td align=right>%d回</td>\n\t<td align=right>%d回</td>\n",
                  name, kyuu, kikan, m, k);
    return buf + w + "\t<td align=right>" + std::to_string(t) + "回</td>\n" + freq + "</tr>\n";
}

// This is the heading without the mental grade column; the last test inserts that column into a
// copy.
const char *const HEAD =
    "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
    "<title>練習記録一覧</title>\n<style type=\"text/css\">\n<!--\n"
    "BODY, TH, TD { font-family: \"MS UI Gothic\"; font-size: 10pt;}\n-->\n</style>\n"
    "</head>\n\n<body>\n<h3><center>練習記録一覧</center></h3>\n\n"
    "<table border=2 align=center cellpadding=3 cellspacing=0>\n<tr bgcolor=#00dddd>\n"
    "\t<th>名前</th>\n\t<th>級</th>\n\t<th>開始日</th>\n\t<th>最新日</th>\n\t<th>期間</th>\n"
    "\t<th>見取回数</th>\n\t<th>掛回数</th>\n\t<th>割回数</th>\n\t<th>総回数</th>\n"
    "\t<th>頻度</th>\n</tr>\n";
const char *const FOOT = "</table>\n\n</body>\n</html>\n";

class RecList : public ReportDir
{
};

TEST_F(RecList, OneRowPerListedFileInListingOrder)
{
    // The name must come out escaped, and 31 practices in 15.5 days give 2.0 a day.
    write("a.mip", mip("hana&<i>", 8, "15.5", 20, 10, 1));
    write("b.mip", mip("taro", 7, "0.5", 3, 2, 1));  // within one day: no frequency
    // The 77 divisions are hidden behind a grey cell yet still count: 6 + 4 + 77 = 87 over 1.0 day
    // gives 87.0.
    write("c.mip", mip("taro", 9, "1.0", 6, 4, 77)); // grade 9: no division column
    write("rec_list.txt", dir + "/a.mip\n" + dir + "/b.mip\n" + dir + "/c.mip\n");
    Outcome o = capture([] { EXPECT_EQ(mk_rec_list(), 0); });
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(read("rec_list.htm"),
              HEAD +
                  cells("hana&amp;&lt;i&gt;", 8, "15.5", 20, 10, "\t<td align=right>1回</td>\n", 31,
                        "\t<td align=right>2.0回/日</td>\n") +
                  cells("taro", 7, "0.5", 3, 2, "\t<td align=right>1回</td>\n", 6,
                        "\t<td bgcolor=#cceeee></td>\n") +
                  cells("taro", 9, "1.0", 6, 4, "\t<td bgcolor=#cccccc></td>\n", 87,
                        "\t<td align=right>87.0回/日</td>\n") +
                  FOOT);
}

TEST_F(RecList, EmptyListingLeavesNoPage)
{
    write("rec_list.txt", "");
    // An old page is put in place so that the test shows it being removed, not merely left
    // unwritten.
    write("rec_list.htm", "last time's list");
    Outcome o = capture([] { EXPECT_EQ(mk_rec_list(), 1); });
    EXPECT_EQ(o.out, "一度も練習していないので、練習一覧を表示できません。\n\n" + PRESS);
    EXPECT_FALSE(exists("rec_list.htm"));
}

TEST_F(RecList, MissingListingIsReported)
{
    // The fixture creates no listing, so nothing needs removing first.
    Outcome o = capture([] { EXPECT_EQ(mk_rec_list(), 1); });
    EXPECT_EQ(o.out, "\"dat/rec_list.txt\"がありません。\n\n" + PRESS);
}

} // namespace

namespace
{

// A learner's row links to the newest summary page in the learner's folder.
TEST_F(RecList, RowsLinkToTheLatestPage)
{
    // The space and the # in the folder name have to appear as %20 and %23 in the link, or the #
    // would start a fragment.
    std::filesystem::create_directories("hana ko#1/recdat");
    std::filesystem::create_directories("hana ko#1/gxdat");
    std::filesystem::create_directories("taro/recdat");
    // The name inside the file differs from the folder name, which shows that the link text comes
    // from the former and the address from the latter.
    write("hana ko#1/recdat/hana ko#1_8.mip", mip("hana", 8, "15.5", 20, 10, 1));
    write("taro/recdat/taro_7.mip", mip("taro", 7, "0.5", 3, 2, 1));
    // Only the first two names fit grade 8 with a four-digit month, and 2401 must win over 2312.
    // The others look newer but differ in grade, ending, digits or folder.
    for (const char *page :
         {"hana ko#1_8_2312.htm", "hana ko#1_8_2401.htm", "hana ko#1_7_2402.htm",
          "hana ko#1_8_2402.txt", "hana ko#1_8_24033.htm", "gxdat/hana ko#1_8_2403.htm"})
        write(std::string("hana ko#1/") + page, "");
    write("rec_list.txt",
          dir + "/hana ko#1/recdat/hana ko#1_8.mip\n" + dir + "/taro/recdat/taro_7.mip\n");
    Outcome o = capture([] { EXPECT_EQ(mk_rec_list(), 0); });
    EXPECT_EQ(o.out, "");
    const std::string html = read("rec_list.htm");
    // a later month of another grade, other endings and subfolders are no such page
    EXPECT_NE(
        html.find("<tr align=center>\n\t<td><a href=\"hana%20ko%231/hana%20ko%231_8_2401.htm\">"
                  "hana</a></td>\n\t<td>8</td>\n"),
        std::string::npos)
        << html;
    EXPECT_NE(html.find("<tr align=center>\n\t<td>taro</td>\n\t<td>7</td>\n"), std::string::npos)
        << html; // no page yet: no link
}

// When some learner of the list has a 暗算 grade, a column of them follows
// the grade (grey for a learner without one, or whose file holds none); the
// list of learners without any stays as it was (the tests above).
TEST_F(RecList, MentalGradesFollowTheGradeWhenAnyLearnerHasOne)
{
    for (const char *name : {"hana", "jiro", "taro"}) {
        std::filesystem::create_directories(std::string(name) + "/recdat");
        write(std::string(name) + "/recdat/" + name + "_8.mip", mip(name, 8, "15.5", 20, 10, 1));
    }
    // One valid grade is enough to bring in the column: hana has 3, jiro's 11 lies outside 10 to
    // 1, and taro has no such file.
    write("hana/hana_anzan.txt", "3\t\t\t\t# 暗算の級  (10-1級)\n");
    write("jiro/jiro_anzan.txt", "11\t\t\t\t# 暗算の級  (10-1級)\n");
    write("rec_list.txt", dir + "/hana/recdat/hana_8.mip\n" + dir + "/jiro/recdat/jiro_8.mip\n" +
                              dir + "/taro/recdat/taro_8.mip\n");
    Outcome o = capture([] { EXPECT_EQ(mk_rec_list(), 0); });
    EXPECT_EQ(o.out, "");
    const std::string html = read("rec_list.htm");
    std::string head = HEAD;
    // The new heading goes in front of the start date, which places it right after the grade.
    head.insert(head.find("\t<th>開始日</th>"), "\t<th>暗算の級</th>\n");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the page begins with the heading.
    EXPECT_EQ(html.rfind(head, 0), 0u) << html;
    EXPECT_NE(html.find("\t<td>hana</td>\n\t<td>8</td>\n\t<td>3</td>\n\t<td>24/01/05</td>\n"),
              std::string::npos)
        << html;
    // An unusable grade and a missing file must give the same grey cell, which keeps the later
    // columns aligned.
    for (const char *name : {"jiro", "taro"})
        EXPECT_NE(html.find(std::string("\t<td>") + name +
                            "</td>\n\t<td>8</td>\n\t<td bgcolor=#cccccc></td>\n\t<td>24/01/05"),
                  std::string::npos)
            << html;
}

} // namespace
