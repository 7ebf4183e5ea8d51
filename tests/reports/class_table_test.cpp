// The class summary's lines and their read-back, the rewrite of one run's
// part, the week's practices, and the class table's CSV fields and console
// text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../fixtures/temp_file.h"
#include "platform/charset.h"
#include "reports/class_table.h"

namespace
{

// A summary with a figure in every part: a written grade 5 with 見取算 and
// 掛算, sittings, 暗算 grade 7 with みとり暗算, a flash level.
ClassSummary full_summary()
{
    ClassSummary s;
    s.name = "たろう";
    s.kyuu = 5;
    s.last = 759096000;
    s.cat[0].present = true;
    s.cat[0].total = 35;
    s.cat[0].days = {{8779, 2}, {8785, 1}};
    s.cat[0].latest = 215.6f;
    s.cat[0].best = 201.2f;
    s.cat[1].present = true;
    s.cat[1].total = 4;
    s.cat[1].latest = 176.0f;
    s.cat[1].best = 174.2f;
    for (ClassCategory &c : s.cat) c.has_target = true, c.target = 600.0f;
    s.has_trend = true;
    s.trend = -3.25;
    s.pass = 0.853412;
    s.exam = {3, 245, 260, 3, 2};
    s.anzan_kyuu = 7;
    s.anzan_last = 759090000;
    s.anzan[0].present = true;
    s.anzan[0].total = 12;
    s.anzan[0].days = {{8785, 3}};
    s.anzan[0].latest = 95.5f;
    s.anzan[0].best = 90.0f;
    s.anzan_exam = {1, 150, 150, 1, 1};
    s.flash_level = 6;
    s.paper = {2, 280, 290, 2, 2};
    return s;
}

TEST(ClassSummary, EveryFigureReadsBackAsWritten)
{
    const std::string text = format_class_summary(full_summary());
    ClassSummary back;
    ASSERT_TRUE(read_class_summary(text, &back)) << text;
    EXPECT_EQ(format_class_summary(back), text);
    EXPECT_EQ(back.cat[0].days.size(), 2u);
    EXPECT_FLOAT_EQ(back.trend, -3.25);
    EXPECT_EQ(back.exam.passes, 2);
    EXPECT_EQ(back.anzan_kyuu, 7);
    EXPECT_FALSE(back.cat[2].present); // a target alone is no practice
    EXPECT_TRUE(back.cat[2].has_target);
    // an editor's CR LF line ends and byte-order mark read the same
    std::string crlf = "\xEF\xBB\xBF";
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    ASSERT_TRUE(read_class_summary(crlf, &back));
    EXPECT_EQ(format_class_summary(back), text);
}

// Damage of every kind leaves what can be read and says that something is missing.
TEST(ClassSummary, DamagedTextGivesWhatCanBeReadAndSaysSo)
{
    const std::string whole = format_class_summary(full_summary());
    struct Case {
        const char *what;
        std::string text;
        bool exam_kept; /* the sittings' figures still read */
    };
    const std::string cut = whole.substr(0, whole.find("flash_level"));
    std::string bad_value = whole;
    bad_value.replace(bad_value.find("m_total:35"), 10, "m_total:3x");
    std::string bad_kyuu = whole;
    bad_kyuu.replace(bad_kyuu.find("kyuu:5"), 6, "kyuu:12");
    std::string no_name = whole;
    no_name.erase(0, no_name.find('\n') + 1);
    std::string bad_days = whole;
    bad_days.replace(bad_days.find("8779=2 8785=1"), 13, "8785=1 8779=2");
    const Case cases[] = {
        {"cut short", cut, true},
        {"a value that is no number", bad_value, true},
        {"a grade out of range", bad_kyuu, true},
        {"no name", no_name, true},
        {"days out of order", bad_days, true},
        {"a line without a key", whole.substr(0, 20) + "\n" + whole, true},
        {"two files run together", whole + whole, true},
        {"binary garbage", std::string("\0\xff:\x01\n", 5), false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        ClassSummary s;
        EXPECT_FALSE(read_class_summary(c.text, &s)) << c.what;
        EXPECT_EQ(s.exam.count == 3 && s.exam.best == 260, c.exam_kept) << c.what;
    }
    ClassSummary s;
    ASSERT_FALSE(read_class_summary(bad_value, &s));
    EXPECT_FALSE(s.cat[0].present); // the damaged figure is not made up
    EXPECT_EQ(s.cat[1].total, 4);
    // a key of a later version is no damage
    ASSERT_TRUE(read_class_summary("new_key:1\n" + whole, &s));
}

// Each run rewrites its own part and keeps the others as the file had them,
// even lines it could not read.
TEST(ClassSummary, AnUpdateReplacesOnlyItsParts)
{
    TempDir dir("class");
    const std::string path = dir.file("taro_5_class.txt");
    ClassSummary first = full_summary();
    ASSERT_EQ(update_class_summary(path,
                                   {ClassPart::drill, ClassPart::exam, ClassPart::anzan,
                                    ClassPart::anzan_exam, ClassPart::flash},
                                   first),
              0);
    {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        text.replace(text.find("aexam_best:150"), 14, "aexam_best:1x0"); // damage elsewhere
        std::ofstream(path) << text;
    }
    ClassSummary flash;
    flash.name = first.name;
    flash.kyuu = 5;
    flash.flash_level = 9;
    ASSERT_EQ(update_class_summary(path, {ClassPart::flash}, flash), 0);
    ClassSummary back;
    EXPECT_FALSE(read_class_summary_file(path, &back)); // the damage stays seen
    EXPECT_EQ(back.flash_level, 9);
    EXPECT_EQ(back.cat[0].total, 35);
    EXPECT_EQ(back.exam.latest, 245);
    EXPECT_EQ(back.anzan[0].total, 12);

    ClassSummary no_exam = first; // a part that has nothing now leaves no lines
    no_exam.exam = ClassExam();
    ASSERT_EQ(update_class_summary(path, {ClassPart::exam}, no_exam), 0);
    read_class_summary_file(path, &back);
    EXPECT_EQ(back.exam.count, 0);
    EXPECT_EQ(back.flash_level, 9);
}

// The week is the day of `now` and the six days before it, days counted
// from 2000-01-01 00:00 in Japan.
TEST(ClassSummary, WeekCountsTheSevenDaysUpToToday)
{
    ClassCategory c;
    c.days = {{8778, 5}, {8779, 2}, {8783, 1}, {8785, 3}, {8786, 7}};
    struct Case {
        std::int32_t now;
        long long want;
    };
    const Case cases[] = {
        {8785 * 86400, 6},         // 8779..8785
        {8785 * 86400 + 86399, 6}, // the last second of the day
        {8786 * 86400, 11},        // 8780..8786
        {8792 * 86400 + 86399, 7}, // only the latest day left
        {8793 * 86400, 0},         // a week after it
        {8778 * 86400 - 1, 0},     // before every day (a clock set back)
    };
    for (const Case &k : cases) EXPECT_EQ(class_week_count(c, k.now), k.want) << k.now;
}

// The hostile cells of the faults' names and of spreadsheets: what must be
// quoted, what could run as a formula, and numbers that stay numbers.
TEST(ClassCsv, FieldsAreQuotedAndFormulasDisarmed)
{
    struct Case {
        const char *text;
        bool number;
        const char *want;
    };
    const Case cases[] = {
        {"taro", false, "taro"},
        {"", false, ""},
        {"たろう", false, "たろう"},
        {"a\"b", false, "\"a\"\"b\""},
        {"\"", false, "\"\"\"\""},
        {"a,b", false, "\"a,b\""},
        {"a\nb", false, "\"a\nb\""},
        {"a\r\nb", false, "\"a\r\nb\""},
        {"<script>", false, "<script>"},
        {"=HYPERLINK(\"http://x\",\"y\")", false, "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=1+1", false, "'=1+1"},
        {"+81", false, "'+81"},
        {"-5", false, "'-5"},
        {"@SUM(A1)", false, "'@SUM(A1)"},
        {"=a,b", false, "\"'=a,b\""},
        {"a=b", false, "a=b"},
        {"'x", false, "'x"},
        {"$(touch${IFS}pwned)", false, "$(touch${IFS}pwned)"},
        {"-3.2", true, "-3.2"}, // a trend getting slower: a number
        {"245", true, "245"},
    };
    for (const Case &c : cases) EXPECT_EQ(csv_field(c.text, c.number), c.want) << c.text;
}

// Rows of `n` learners, every one with the same full figures.
std::vector<ClassRowSource> rows_of(const std::vector<std::string> &names)
{
    std::vector<ClassRowSource> rows;
    for (const std::string &n : names) {
        ClassRowSource r;
        r.summary = full_summary();
        r.summary.name = n;
        rows.push_back(r);
    }
    return rows;
}

// The console text fits a 100-column terminal in blocks that each begin with
// the name and grade; wide characters count two columns, so the columns line up.
TEST(ClassText, BlocksFitTheTerminalAndLineUp)
{
    std::vector<ClassRowSource> rows = rows_of({"たろう", "hanako", "長い名前のせいと"});
    rows[1].whole = false;
    const ClassTable t = build_class_table(rows, 8785 * 86400);
    const std::string text = class_table_text(t, 100);
    std::istringstream in(text);
    std::string line;
    int blocks = 0;
    std::vector<std::string> block;
    auto check_block = [&] {
        if (block.empty()) return;
        blocks++;
        // the heading line of the columns, then one line per learner
        const std::string &heads = block[block.size() - 4];
        EXPECT_EQ(heads.compare(0, 6, "名前"), 0) << heads;
        const size_t name_w = plat_text_width("長い名前のせいと");
        for (size_t i = block.size() - 3; i < block.size(); i++) {
            // the grade ends in the same column on every line of the block
            const std::string &l = block[i];
            size_t col = 0, at = 0;
            while (at < l.size() && col < name_w + 4) {
                col += plat_text_width(plat_char_at(l, at));
                at += plat_char_len(l, at);
            }
            EXPECT_EQ(l.substr(at, 1), "5") << l;
        }
        block.clear();
    };
    while (std::getline(in, line)) {
        EXPECT_LE(plat_text_width(line), 100u) << line;
        if (line.empty()) {
            check_block();
            continue;
        }
        if (line.compare(0, 2, "*:") == 0) continue;
        block.push_back(line);
    }
    EXPECT_GE(blocks, 3);
    EXPECT_NE(text.find("hanako*"), std::string::npos) << text;
    EXPECT_NE(text.find("*: 一部の記録が読めませんでした"), std::string::npos);
    EXPECT_NE(text.find("フラッシュ暗算レベル"), std::string::npos);
    // without 暗算 and flash figures their columns are left out
    ClassSummary plain = full_summary();
    plain.anzan_kyuu = 0;
    plain.anzan_exam = ClassExam();
    plain.flash_level = 0;
    std::vector<ClassRowSource> one(1);
    one[0].summary = plain;
    const std::string few = class_table_text(build_class_table(one, 8785 * 86400), 100);
    EXPECT_EQ(few.find("暗算"), std::string::npos) << few;
}

} // namespace
