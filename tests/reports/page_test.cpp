// The summary page joined from its four pieces, and the file URL it opens with.
#include "reports/page.h"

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

TEST_F(Page, MissingPieceIsReportedAndThePageKeptAsFarAsItGot)
{
    write_pieces();
    std::filesystem::remove("recdat/taro_5_leg.txt");
    Outcome o = capture([] { EXPECT_EQ(cat_htm("taro", 5, "2401"), 1); });
    EXPECT_EQ(o.out, "\"recdat/taro_5_leg.txt\"が開けませんでした。\n\nプログラムを終了します。\n"
                     "終了するにはEnterキーを押してください。");
    EXPECT_EQ(read("taro_5_2401.htm"), "<html>\n<head>\n" + std::string(300, 'b') + "\n");
}

TEST(FileUrl, EncodesEverythingButUnreservedCharacters)
{
    EXPECT_EQ(file_url("/home/u/mipa/dat/taro/taro_5_2401.htm"),
              "file:///home/u/mipa/dat/taro/taro_5_2401.htm");
    EXPECT_EQ(file_url("/a b/太郎#1?&%'\"~-_.:x"),
              "file:///a%20b/%E5%A4%AA%E9%83%8E%231%3F%26%25%27%22~-_.:x");
}

} // namespace
