// Whole runs of the class table: the class summary that the runs write, and
// the record list ("#") and "# csv" that read it back for a class of
// learners, hostile names and damaged summaries included. The CSV file is
// read with Python's csv module, as a spreadsheet would read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "harness.h"
#include "learners.h"
#include "records/record.h"
#include "reports/class_summary.h"
#include "reports/html.h"

namespace
{

const long NOW = 1797467415;            // 2026-12-17 09:30:15 at UTC+9
const std::int32_t NOW_REC = 850815015; // the same in record seconds
const int TODAY = NOW_REC / 86400;
const char *const CSV_FILE = "dat/class_261217.csv";

std::map<std::string, std::string> at_now()
{
    return {{"MIPA_FAKE_NOW", std::to_string(NOW)}};
}

// The figures of learner `i` of a class: each figure its own function of i,
// so that a cell of the wrong learner or the wrong column shows.
ClassSummary pupil(const std::string &name, int i)
{
    ClassSummary s;
    s.name = name;
    s.kyuu = 1 + i % 9;
    s.last = NOW_REC - 3600 * i;
    for (int c = 0; c < 3; c++) {
        if (c == 2 && s.kyuu == 9) continue;
        ClassCategory &cat = s.cat[c];
        cat.present = true;
        cat.total = 1000 + 10 * i + c;
        cat.days = {{TODAY - 8, 5}, {TODAY - 6, 1 + c}, {TODAY, i % 4}};
        if (i % 4 == 0) cat.days.pop_back();
        cat.latest = static_cast<float>(100 + i + c / 10.0);
        cat.best = static_cast<float>(90 + i);
        cat.has_target = true;
        cat.target = 600.0f;
    }
    s.has_trend = i % 3 != 0;
    s.trend = i % 2 ? -0.5 * i : 0.5 * i;
    s.pass = i % 5 ? i / 50.0 : -1.0;
    if (i % 2) s.exam = {i, 150 + i, 200 + i, i < 10 ? i : 10, i % 10};
    if (i % 7 == 0) {
        s.anzan_kyuu = 1 + i % 10;
        s.anzan[0].present = true;
        s.anzan[0].total = i;
        s.anzan[0].latest = 60.0f + i;
        s.anzan[0].best = 50.0f;
    }
    if (i % 6 == 0) s.flash_level = 1 + i / 6;
    if (i % 5 == 1) s.paper = {1 + i / 5, 170 + i, 180 + i, 1, 1};
    return s;
}

// A learner's class summary and record-list summary file, as runs leave them.
void lay_out(const Install &inst, const ClassSummary &s)
{
    const std::string dir = "dat/" + s.name + "/";
    inst.write(dir + s.name + ".txt", graded_settings(s.kyuu));
    inst.write(dir + "recdat/" + s.name + "_" + std::to_string(s.kyuu) + "_class.txt",
               format_class_summary(s));
    inst.write(dir + "recdat/" + s.name + "_" + std::to_string(s.kyuu) + ".mip",
               "name:" + s.name + "\nkyuu:" + std::to_string(s.kyuu) +
                   "\nstart:24/01/05\nlatest:24/01/20\nkikan:15.0\nm_time:3\nk_time:2\n"
                   "w_time:0\nt_time:5\n");
}

// Python, which reads the CSV files back; "" where it is missing.
std::string python()
{
    for (const char *p : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (access(p, X_OK) == 0) return p;
    return "";
}

// The CSV file read by Python's csv module: the rows, each a map from the
// heading to its cell; *raw the file's bytes.
std::vector<std::map<std::string, std::string>> read_csv(const Install &inst, std::string *raw)
{
    *raw = inst.read(CSV_FILE);
    // fields and rows come back between separators no cell holds
    const char *const script = "import csv, sys\n"
                               "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                               "    for row in csv.reader(f):\n"
                               "        sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n";
    RunResult r = inst.run_argv({python(), "-c", script, inst.root + "/" + CSV_FILE}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    for (size_t at = 0, end; (end = r.out.find('\x1e', at)) != std::string::npos; at = end + 1) {
        std::vector<std::string> fields;
        const std::string line = r.out.substr(at, end - at);
        for (size_t f = 0, e;; f = e + 1) {
            e = line.find('\x1f', f);
            fields.push_back(line.substr(f, e == std::string::npos ? e : e - f));
            if (e == std::string::npos) break;
        }
        rows.push_back(fields);
    }
    std::vector<std::map<std::string, std::string>> out;
    if (rows.empty()) return out;
    for (size_t i = 1; i < rows.size(); i++) {
        EXPECT_EQ(rows[i].size(), rows[0].size()) << "row " << i; // never a broken table
        std::map<std::string, std::string> m;
        for (size_t j = 0; j < rows[i].size() && j < rows[0].size(); j++)
            m[rows[0][j]] = rows[i][j];
        out.push_back(m);
    }
    return out;
}

std::string one_decimal(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A class of 40: one "# csv" run writes every learner's row with its figures,
// a UTF-8 file with a byte-order mark and CR LF line ends that a CSV reader
// reads back whole; "#" prints the same learners in its console table.
TEST(ClassTable, CsvOfAClassOfFortyHoldsEveryLearnersFigures)
{
    if (python().empty()) GTEST_SKIP() << "python3 is not installed: no CSV reader";
    Install inst;
    std::vector<ClassSummary> pupils;
    for (int i = 1; i <= 40; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "せいと%02d", i);
        pupils.push_back(pupil(name, i));
        lay_out(inst, pupils.back());
    }
    RunResult r = inst.run("", {"#", "csv"}, at_now());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "クラスの練習記録一覧をCSVファイルに書き出しました: " + inst.root + "/" +
                         CSV_FILE + "\n\n" + CLOSING);
    std::string raw;
    const auto rows = read_csv(inst, &raw);
    EXPECT_EQ(raw.compare(0, 3, "\xEF\xBB\xBF"), 0);
    size_t lines = 0;
    for (size_t at = 0; (at = raw.find('\n', at)) != std::string::npos; at++, lines++)
        EXPECT_EQ(raw[at - 1], '\r') << at;
    EXPECT_EQ(lines, 41u);
    ASSERT_EQ(rows.size(), 40u);
    for (size_t n = 0; n < 40; n++) {
        const ClassSummary &s = pupils[n];
        const int i = static_cast<int>(n) + 1;
        std::map<std::string, std::string> row = rows[n];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(row["名前"], s.name);
        EXPECT_EQ(row["級"], std::to_string(s.kyuu));
        EXPECT_EQ(row["最終練習"], i <= 9 ? "26/12/17" : i <= 33 ? "26/12/16" : "26/12/15");
        EXPECT_EQ(row["見取算 計"], std::to_string(1000 + 10 * i));
        EXPECT_EQ(row["掛算 最近"], one_decimal(100 + i + 0.1));
        EXPECT_EQ(row["見取算 最短"], one_decimal(90 + i));
        EXPECT_EQ(row["掛算 今週"], std::to_string(2 + i % 4)); // not the day 8 days ago
        EXPECT_EQ(row["割算 計"], s.kyuu == 9 ? "" : std::to_string(1002 + 10 * i));
        EXPECT_EQ(row["割算 目標"], s.kyuu == 9 ? "" : "600.0");
        EXPECT_EQ(row["短縮(秒/週)"], s.has_trend ? one_decimal(s.trend) : "");
        EXPECT_EQ(row["合格確率(%)"], s.pass >= 0 ? one_decimal(s.pass * 100) : "");
        EXPECT_EQ(row["模擬試験 最高"], s.exam.count ? std::to_string(200 + i) : "");
        EXPECT_EQ(row["模擬試験 直近10回合格"], s.exam.count ? std::to_string(i % 10) : "");
        EXPECT_EQ(row["暗算の級"], s.anzan_kyuu ? std::to_string(s.anzan_kyuu) : "");
        EXPECT_EQ(row["みとり暗算 計"], s.anzan_kyuu ? std::to_string(i) : "");
        EXPECT_EQ(row["フラッシュ暗算レベル"], s.flash_level ? std::to_string(s.flash_level) : "");
        EXPECT_EQ(row["紙の試験 回数"], s.paper.count ? std::to_string(1 + i / 5) : "");
        EXPECT_EQ(row["紙の試験 最高"], s.paper.count ? std::to_string(180 + i) : "");
        EXPECT_EQ(row.count("注"), 0u); // every summary whole: no column of marks
    }

    r = inst.run("", {"#"}, at_now());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("練習一覧のページ: file://" + inst.root + "/dat/rec_list.htm\n\n", 0), 0u)
        << r.out;
    for (const ClassSummary &s : pupils) { // a line of each block: the name, then the grade
        size_t at = r.out.find("\n" + s.name + " ");
        ASSERT_NE(at, std::string::npos) << s.name;
        at = r.out.find_first_not_of(' ', at + 1 + s.name.size());
        EXPECT_EQ(r.out.substr(at, r.out.find(' ', at) - at), std::to_string(s.kyuu)) << s.name;
    }
    EXPECT_NE(r.out.find("クラスの練習記録一覧のページ: file://" + inst.root + "/dat/class.htm\n"),
              std::string::npos);
    EXPECT_TRUE(inst.exists("dat/class.htm"));
}

// Names a spreadsheet, a page or a shell would read as more than a name
// come back from the CSV file as they were written (a formula's first
// character behind its '), and stand in the page as text.
TEST(ClassTable, HostileNamesComeBackAsTheyWereWritten)
{
    if (python().empty()) GTEST_SKIP() << "python3 is not installed: no CSV reader";
    const std::vector<std::string> names = {"a\"b",
                                            "\"",
                                            "<b>x<i>",
                                            "x,y",
                                            "=1+1",
                                            "=HYPERLINK(\"x\")",
                                            "+81",
                                            "-5",
                                            "@SUM(A1)",
                                            "'x",
                                            "a''b",
                                            "o'@GPVAL_PWD",
                                            "\"@GPVAL_PWD\"",
                                            "$(touch${IFS}pwned)",
                                            "`touch${IFS}pwned`",
                                            "x#0123",
                                            "&amp;",
                                            "た,ろう"};
    Install inst;
    for (size_t i = 0; i < names.size(); i++)
        lay_out(inst, pupil(names[i], static_cast<int>(i) + 1));
    RunResult r = inst.run("", {"#", "csv"}, at_now());
    ASSERT_EQ(r.status, 0) << r.out;
    std::string raw;
    const auto rows = read_csv(inst, &raw);
    std::vector<std::string> back;
    for (auto row : rows) back.push_back(row["名前"]);
    std::vector<std::string> sorted = names, want; // the rows by name
    std::sort(sorted.begin(), sorted.end());
    for (const std::string &n : sorted)
        want.push_back((std::string("=+-@").find(n[0]) != std::string::npos ? "'" : "") + n);
    EXPECT_EQ(back, want);

    r = inst.run("", {"#"}, at_now());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string page = inst.read("dat/class.htm");
    for (const std::string &n : names) {
        EXPECT_NE(page.find("<td>" + html_escape(n) + "</td>"), std::string::npos) << n;
        EXPECT_NE(r.out.find(n), std::string::npos) << n;
    }
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("\"@"), std::string::npos);
}

// A summary cut short, one of garbage, one missing beside its record-list
// file: each row keeps what can be read, with the mark and its note, and
// every row has the table's columns.
TEST(ClassTable, DamagedOrMissingSummariesGiveMarkedRows)
{
    if (python().empty()) GTEST_SKIP() << "python3 is not installed: no CSV reader";
    Install inst;
    const ClassSummary whole = pupil("aiko", 2), cut = pupil("bunta", 3), junk = pupil("chika", 4),
                       none = pupil("daiki", 5);
    for (const ClassSummary &s : {whole, cut, junk, none}) lay_out(inst, s);
    const std::string cut_text = format_class_summary(cut);
    inst.write("dat/bunta/recdat/bunta_4_class.txt", cut_text.substr(0, cut_text.find("k_total")));
    inst.write("dat/chika/recdat/chika_5_class.txt", std::string("\0\0\xff\xfe garbage", 12));
    std::filesystem::remove(inst.root + "/dat/daiki/recdat/daiki_6_class.txt");

    RunResult r = inst.run("", {"#", "csv"}, at_now());
    ASSERT_EQ(r.status, 0) << r.out;
    std::string raw;
    auto rows = read_csv(inst, &raw);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]["名前"], "aiko");
    EXPECT_EQ(rows[0]["注"], "");
    EXPECT_EQ(rows[0]["見取算 計"], "1020");
    EXPECT_EQ(rows[1]["名前"], "bunta");
    EXPECT_EQ(rows[1]["注"], "一部の記録が読めませんでした");
    EXPECT_EQ(rows[1]["見取算 計"], "1030"); // before the cut
    EXPECT_EQ(rows[1]["掛算 計"], "");
    EXPECT_EQ(rows[2]["名前"], "chika");
    EXPECT_EQ(rows[2]["級"], "5");
    EXPECT_EQ(rows[2]["注"], "一部の記録が読めませんでした");
    EXPECT_EQ(rows[3]["名前"], "daiki");
    EXPECT_EQ(rows[3]["見取算 計"], "3"); // from the record-list file
    EXPECT_EQ(rows[3]["最終練習"], "24/01/20");
    EXPECT_EQ(rows[3]["注"], "一部の記録が読めませんでした");

    r = inst.run("", {"#"}, at_now());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("*: 一部の記録が読めませんでした\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bunta*"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("aiko*"), std::string::npos) << r.out;
    const std::string page = inst.read("dat/class.htm");
    EXPECT_NE(page.find("<p>*: 一部の記録が読めませんでした</p>"), std::string::npos);
    size_t body_rows = 0;
    for (size_t at = page.find("<tbody>"); (at = page.find("<tr>", at + 1)) != std::string::npos;)
        body_rows++;
    EXPECT_EQ(body_rows, 4u);
}

// The runs write the summary: the display runs of each category its
// practice figures, the week counted from the records when the summary has
// no days yet, and a drill then adds its practice to that week.
TEST(ClassTable, RunsWriteTheSummaryBesideTheSummaryFile)
{
    Install inst;
    learners::grade5_reports_learner(inst);
    const std::map<std::string, std::string> env = {
        {"MIPA_FAKE_NOW", std::to_string(759096000L + T_BASE + 3600)}};
    for (const char *c : {"k", "w", "m"}) {
        RunResult r = inst.run("", {"taro", "d", c}, env);
        ASSERT_EQ(r.status, 0) << c << "\n" << r.out << r.err;
    }
    ClassSummary s;
    ASSERT_TRUE(read_class_summary_file(inst.root + "/dat/taro/recdat/taro_5_class.txt", &s));
    EXPECT_EQ(s.name, "taro");
    EXPECT_EQ(s.kyuu, 5);
    EXPECT_EQ(s.last, 759096000);
    for (const ClassCategory &c : s.cat) {
        EXPECT_EQ(c.total, 35);
        // one practice every 40/34 days: those of the last 7 days up to 24/01/20
        EXPECT_EQ(class_week_count(c, 759096000), 6);
        EXPECT_FLOAT_EQ(c.target, 600.0f);
    }
    EXPECT_GT(s.pass, 0.0);
    EXPECT_EQ(s.exam.count, 0);
    // a month later the week holds none of them
    EXPECT_EQ(class_week_count(s.cat[0], 759096000 + 30 * 86400), 0);
}

// A class page, CSV file or class summary that cannot be written is told
// with its cause and fails the run; what was there before stays.
TEST(ClassTable, UnwritableFilesAreToldAndLeftAsTheyWere)
{
    const struct {
        std::vector<std::string> args;
        const char *fail;  // the MIPA_FAIL_WRITE text
        const char *shown; // the path the message names
        const char *file;  // the file below the installation folder
    } cases[] = {
        {{"#"}, "class.htm", "class.htm", "dat/class.htm"},
        {{"#", "csv"}, "class_2", "class_261217.csv", CSV_FILE},
        {{"taro", "d", "m"},
         "_class.txt",
         "recdat/taro_5_class.txt",
         "dat/taro/recdat/taro_5_class.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        Install inst;
        learners::grade5_reports_learner(inst);
        inst.write("dat/taro/recdat/taro_5.mip", "name:taro\nkyuu:5\n");
        inst.write(c.file, "before\n");
        std::map<std::string, std::string> env = at_now();
        env["MIPA_FAIL_WRITE"] = c.fail;
        RunResult r = inst.run("", c.args, env);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("\"" + std::string(c.shown) +
                             "\"が開けませんでした。\nディスクに空きがありません。\n\n" + CLOSING),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(inst.read(c.file), "before\n");
    }
}

} // namespace
