// The summary page joined from its four pieces, and the file URL it opens with.
#include "reports/page.h"

#include <iterator>

#include "report_dir.h"

namespace
{

class Page : public ReportDir
{
  protected:
    void write_pieces()
    {
        write("recdat/taro_head.txt", "<html>\n<head>\n");
        write("recdat/taro_5_body.txt", std::string(300, 'b') + "\n"); // beyond the line limit
        write("recdat/taro_5_leg.txt", "<tr>leg</tr>\n\n");
        write("recdat/taro_foot.txt", "</html>"); // no line end at the end
    }
};

TEST_F(Page, PiecesAreJoinedUnchanged)
{
    write_pieces();
    write("recdat/taro_7_body.txt", "other grade\n");
    write("taro_5_2401.htm",
          "last run's page, longer than the new one ........................"
          "......................................................................"
          "......................................................................"
          "......................................................................"
          "......................................................................");
    Outcome o = capture([] { EXPECT_EQ(cat_htm("taro", 5, "2401"), 0); });
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(read("taro_5_2401.htm"),
              "<html>\n<head>\n" + std::string(300, 'b') + "\n<tr>leg</tr>\n\n</html>");
}

// A page that cannot be made whole is not made: last month's page stays,
// and no page appears where there was none.
TEST_F(Page, MissingPieceIsReportedAndThePageLeftAsItWas)
{
    for (const char *before : {"last month's page\n", ""}) {
        write_pieces();
        std::filesystem::remove("recdat/taro_5_leg.txt");
        std::filesystem::remove("taro_5_2401.htm");
        if (*before) write("taro_5_2401.htm", before);
        Outcome o = capture([] { EXPECT_EQ(cat_htm("taro", 5, "2401"), 1); });
        EXPECT_EQ(o.out,
                  "\"recdat/taro_5_leg.txt\"が開けませんでした。\n\nプログラムを終了します。\n"
                  "終了するにはEnterキーを押してください。");
        EXPECT_EQ(exists("taro_5_2401.htm"), *before != '\0');
        EXPECT_EQ(read("taro_5_2401.htm"), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                                std::filesystem::directory_iterator()),
                  *before ? 3 : 2)
        /* gxdat, recdat and the page: no temporary file */;
    }
}

// A piece that opens but cannot be read (here a folder in its place) is no
// piece: no page is made of what was read before the error.
TEST_F(Page, UnreadablePieceMakesNoPage)
{
    write_pieces();
    std::filesystem::remove("recdat/taro_5_leg.txt");
    std::filesystem::create_directory("recdat/taro_5_leg.txt");
    write("taro_5_2401.htm", "last month's page\n");
    Outcome o = capture([] { EXPECT_EQ(cat_htm("taro", 5, "2401"), 1); });
    EXPECT_NE(o.out.find("\"recdat/taro_5_leg.txt\""), std::string::npos) << o.out;
    EXPECT_EQ(read("taro_5_2401.htm"), "last month's page\n");
}

TEST(FileUrl, EncodesEverythingButUnreservedCharacters)
{
    EXPECT_EQ(file_url("/home/u/mipa/dat/taro/taro_5_2401.htm"),
              "file:///home/u/mipa/dat/taro/taro_5_2401.htm");
    EXPECT_EQ(file_url("/a b/太郎#1?&%'\"~-_.:x"),
              "file:///a%20b/%E5%A4%AA%E9%83%8E%231%3F%26%25%27%22~-_.:x");
}

} // namespace

namespace
{

// The status file of a category with `practices` practices (its fifth line).
std::string renrec(int practices)
{
    return "1\n2\n24/01/05\n24/01/15\n" + std::to_string(practices) + "\n1.0\n1.0\n1.0\n1\n1\n";
}

const char *const SVG = "<?xml version=\"1.0\"?>\n<svg>\n</svg>\n\n";

// The graphs of the grade follow the table: finished SVG files as images,
// a line of its reason for each one missing, and no broken image.
TEST_F(Page, GraphsBelowTheTableOrWhyTheyAreMissing)
{
    write("recdat/taro_head.txt", "<html>\n");
    write("recdat/taro_5_body.txt", "<table>\n");
    write("recdat/taro_5_leg.txt", "<tr>leg</tr>\n");
    write("recdat/taro_foot.txt", "</table>\n<br>\nhelp\n</html>\n");
    write("recdat/taro_5_m_renrec.txt", renrec(35));
    write("recdat/taro_5_k_renrec.txt", renrec(3));
    write("5m_henka.svg", SVG);
    write("5m_hist.svg", "<?xml version=\"1.0\"?>\n<svg>\n<g>\n"); // gnuplot stopped short
    write("5k_henka.svg", SVG);
    write("5k_hist.svg", SVG + std::string("stale")); // not ending in </svg>
    write("gxdat/taro_5m_fit.txt", "a = 1\n");
    Outcome o = capture([] { EXPECT_EQ(cat_htm("taro", 5, "2401"), 0); });
    EXPECT_EQ(o.out, "");
    const std::string img =
        "\" width=\"1024\" height=\"768\" style=\"max-width:100%; height:auto\">";
    EXPECT_EQ(read("taro_5_2401.htm"),
              "<html>\n<table>\n<tr>leg</tr>\n</table>\n<br>\n"
              "<h4><center>種目の和</center></h4>\n"
              "<p><center>種目の和のグラフは、どの種目も練習開始から7日以上、20回以上練習すると"
              "描かれます。</center></p>\n"
              "<h4><center>見取り算</center></h4>\n"
              "<p><center><a href=\"5m_henka.svg\"><img src=\"5m_henka.svg\" "
              "alt=\"見取り算の所要時間の推移" +
                  img +
                  "</a></center></p>\n"
                  "<p><center>ヒストグラムは表示しない設定か、gnuplotがSVGファイルを書き出せません"
                  "でした。</center></p>\n"
                  "<h4><center>掛算</center></h4>\n"
                  "<p><center><a href=\"5k_henka.svg\"><img src=\"5k_henka.svg\" "
                  "alt=\"掛算の所要時間の推移" +
                  img +
                  "</a></center></p>\n"
                  "<p><center>ヒストグラムは練習4回目から描かれます。</center></p>\n"
                  "<h4><center>割算</center></h4>\n"
                  "<p><center>割算はまだ練習していません。</center></p>\n"
                  "<br>\nhelp\n</html>\n");

    // all categories fitted, the sum graph drawn; grade 9 has no division
    write("recdat/taro_9_m_renrec.txt", renrec(35));
    write("recdat/taro_9_k_renrec.txt", renrec(35));
    write("recdat/taro_9_body.txt", "<table>\n");
    write("recdat/taro_9_leg.txt", "");
    write("9_sum.svg", SVG);
    capture([] { EXPECT_EQ(cat_htm("taro", 9, "2401"), 0); });
    const std::string page = read("taro_9_2401.htm");
    EXPECT_NE(
        page.find(
            "<a href=\"9_sum.svg\"><img src=\"9_sum.svg\" alt=\"近似曲線の和による所要時間の推移"),
        std::string::npos)
        << page;
    EXPECT_EQ(page.find("割算"), std::string::npos) << page;
    std::filesystem::remove("9_sum.svg");
    write("gxdat/taro_9m_fit.txt", "a = 1\n");
    write("gxdat/taro_9k_fit.txt", "a = 1\n");
    capture([] { EXPECT_EQ(cat_htm("taro", 9, "2401"), 0); });
    EXPECT_NE(
        read("taro_9_2401.htm")
            .find(
                "<p><center>gnuplotがこのグラフのSVGファイルを書き出せませんでした。</center></p>\n"
                "<h4><center>見取り算</center></h4>"),
        std::string::npos);
}

} // namespace
