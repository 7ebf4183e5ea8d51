// Whole runs that reach the summary page, "?" and "#" where the page can or
// cannot be shown: the console then gets the page's table as text, and the
// page's address in any case.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "harness.h"
#include "learners.h"

namespace
{

const long LAST = 759096000; // 24/01/20 20:00 at UTC+9, record seconds
const std::string NAME = "太郎";
const std::string DIR = "dat/" + NAME + "/";
// The page's address: the learner's folder and page percent-encoded.
const std::string TARO_URL = "%E5%A4%AA%E9%83%8E";

std::string renrec(const char *dur, const char *dur_min)
{
    return std::string("755640002\t# t1\n759096000\t# t3\n23/12/11\t# str_st\n") +
           "24/01/20\t# str_now\n35\t# rec_line\n" + dur + "\t# dur\n" + dur_min +
           "\t# dur_min\n600.0\t# trg_tm\n3\t# cont_right_max\n2\t# cont_right_there\n";
}

// A grade-5 learner with 35 practices of 見取り算 and the status of 掛算 and
// 割算 from earlier runs; the fit history of 見取り算 shows a speed-up, that
// of 掛算 none, 割算 has none yet; 30 examinations for the pass probability.
void grade5_learner(const Install &inst)
{
    inst.write(DIR + NAME + ".txt", graded_settings(5));
    inst.write(DIR + NAME + "_5m.txt",
               learners::earlier_record(35, LAST, 10, 10, 3, 9999, 9999, 30.0));
    inst.write(DIR + "recdat/" + NAME + "_5_k_renrec.txt", renrec("197.0", "190.5"));
    inst.write(DIR + "recdat/" + NAME + "_5_w_renrec.txt", renrec("228.8", "228.8"));
    inst.write(DIR + "recdat/" + NAME + "_5m_fit_his.txt", "3.4\t12.0\n2.71\t33.3\n");
    inst.write(DIR + "recdat/" + NAME + "_5k_fit_his.txt", "0.004\t999.0\n");
    std::string his;
    for (int i = 0; i < 30; i++)
        his += std::to_string(1500 + 10 * (i % 7)) + ".0\t24/01/20,20:00\n";
    inst.write(DIR + NAME + "_5_nowd_all_his.txt", his);
}

std::string page_url(const Install &inst)
{
    return "file://" + inst.root + "/dat/" + TARO_URL + "/" + TARO_URL + "_5_2401.htm";
}

// The words of `line` between blanks.
std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> v;
    for (std::string w; in >> w;) v.push_back(w);
    return v;
}

// The rows of the page's table as the text shows them: the label, then every
// cell's value, an empty cell as its colour means it ("-" nothing yet, "なし"
// no speed-up, nothing where a value does not apply).
std::vector<std::vector<std::string>> page_rows(const std::string &html)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t at = html.find("<tr align=center>"); at != std::string::npos;
         at = html.find("<tr align=center>", at + 1)) {
        const size_t end = html.find("</tr>", at);
        std::vector<std::string> row;
        for (size_t td = html.find("\t<td", at); td < end; td = html.find("\t<td", td + 1)) {
            const size_t open = html.find('>', td) + 1;
            const std::string tag = html.substr(td, open - td);
            const std::string value = html.substr(open, html.find("</td>", open) - open);
            if (tag.find("#cceeee") != std::string::npos)
                row.push_back("-");
            else if (tag.find("#ffeeee") != std::string::npos)
                row.push_back("なし");
            else if (!value.empty())
                row.push_back(value);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ConsoleSummary, WithoutADisplayTheTableAndTheAddress)
{
    Install inst;
    grade5_learner(inst);
    RunResult r = inst.run("", {NAME, "d", "m"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const size_t at = r.out.find("\"" + NAME + "\"さんの練習記録\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string text = r.out.substr(at);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 16u) << text;

    // The title and probability lines, the period and the header.
    const std::string html = inst.read(DIR + NAME + "_5_2401.htm");
    const size_t b = html.find("の合格確率： <b>") + std::string("の合格確率： <b>").size();
    const std::string percent = html.substr(b, html.find("</b>", b) - b);
    EXPECT_EQ(lines[1], "5級(試験時間30分)の合格確率： " + percent);
    EXPECT_EQ(lines[2], "練習期間 23/12/11～24/01/20： 40.0日間");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(words(lines[4]), (std::vector<std::string>{"5級", "見取算", "掛算", "割算", "和"}));

    // Every row of the page's table, the legend rows included, in its order.
    const auto rows = page_rows(html);
    ASSERT_EQ(rows.size(), 9u) << html;
    for (size_t i = 0; i < rows.size(); i++)
        EXPECT_EQ(words(lines[5 + i]), rows[i]) << lines[5 + i];
    EXPECT_EQ(lines[9 + 5], "");
    EXPECT_EQ(lines[15], "練習記録のページ: " + page_url(inst));
    EXPECT_EQ(text.back(), '\n');
    // The cells the colours stand for are there: no speed-up, none yet.
    EXPECT_NE(lines[12].find("なし"), std::string::npos);
    EXPECT_EQ(words(lines[13]).back(), "-");

    // The same run on a display opens the page and prints only its address:
    // the recording opener saw one page, so the first run opened nothing.
    r = inst.run("", {NAME, "d", "m"}, inst.display_env());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("さんの練習記録\n"), std::string::npos);
    const std::string address = "練習記録のページ: " + page_url(inst) + "\n";
    EXPECT_EQ(r.out.substr(r.out.size() - address.size()), address);
    EXPECT_EQ(inst.opened(), page_url(inst) + "\n");
}

TEST(ConsoleSummary, AnOpenerThatCannotStartGivesTheTable)
{
    Install inst;
    grade5_learner(inst);
    std::map<std::string, std::string> env = inst.display_env();
    env["MIPA_OPENER"] = inst.home + "/no-such-opener";
    RunResult r = inst.run("", {NAME, "d", "m"}, env);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("no-such-opener: command not found"), std::string::npos) << r.err;
    const std::string tail = "10%減期";
    const size_t at = r.out.find("\"" + NAME + "\"さんの練習記録\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n" + tail, at), std::string::npos);
    const std::string address = "練習記録のページ: " + page_url(inst) + "\n";
    EXPECT_EQ(r.out.substr(r.out.size() - address.size()), address);
}

// The targets shown are the learner's settings, also for categories whose
// status was written before a target change: 掛算 and 割算 were last
// practised with 10 minutes.
TEST(ConsoleSummary, TargetsAreThoseOfTheSettingsFile)
{
    Install inst;
    grade5_learner(inst);
    for (const std::vector<std::string> &change :
         {std::vector<std::string>{NAME, "k", "3'30\""}, {NAME, "w", "5.0"}}) {
        RunResult r = inst.run("y\n\n", change);
        ASSERT_NE(r.out.find("に変更しました。"), std::string::npos) << r.out;
    }
    RunResult r = inst.run("", {NAME, "d", "m"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> targets{"目標時間", "10'00.0\"", "3'30.0\"", "5'00.0\"",
                                           "18'30\""};
    const size_t at = r.out.find("\n目標時間");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(words(r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1)), targets);
    const auto rows = page_rows(inst.read(DIR + NAME + "_5_2401.htm"));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[4], targets);
}

TEST(ConsoleSummary, HelpAndRecordListGiveTheirAddresses)
{
    Install inst;
    inst.write("dat/taro/recdat/taro_9.mip",
               "name:taro\nkyuu:9\nstart:24/01/05\nlatest:24/01/20\nkikan:15.0\nm_time:3\n"
               "k_time:2\nw_time:0\nt_time:5\n");
    RunResult r = inst.run("", {"#"});
    EXPECT_EQ(r.out, "練習一覧のページ: file://" + inst.root + "/dat/rec_list.htm\n" +
                         learners::taro9_class_table(inst.root));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(inst.exists("dat/rec_list.htm"));
    r = inst.run("", {"?"});
    EXPECT_EQ(r.out, "コマンド一覧のページ: file://" + inst.root + "/help.htm\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(std::filesystem::exists(inst.home + "/opened.txt"));
}

// A learner with a flash record: the console summary and the page add the
// flash level and each level's sessions and right rate; a line that is no
// record line is told. The record list then has a column of flash levels,
// grey for a learner without a flash record.
TEST(ConsoleSummary, FlashLevelAndSessionsPerLevel)
{
    Install inst;
    grade5_learner(inst);
    inst.write(DIR + NAME + "_flash.txt",
               " 759096000 24/01/20 20:00:00 5 10 7\n 759096100 24/01/20 20:01:40 6 10 5\n"
               "noise\n 759096200 24/01/20 20:03:20 5 10 10\n");
    inst.write(DIR + NAME + "_flash_level.txt", "6\n");
    RunResult r = inst.run("\n", {NAME, "d", "m"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string flash = "フラッシュ暗算: 現在のレベル6\n  レベル5: 2回 20問中17問正解 (85%)\n"
                              "  レベル6: 1回 10問中5問正解 (50%)\n\n練習記録のページ: ";
    EXPECT_NE(r.out.find(flash), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("\"" + NAME +
                   "_flash.txt\"の1行はフラッシュ暗算の記録の形をしていないので読み飛ばしました。"),
        std::string::npos)
        << r.out;
    const std::string html = inst.read(DIR + NAME + "_5_2401.htm");
    EXPECT_NE(html.find("<h3><center>フラッシュ暗算 (現在のレベル6)</center></h3>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td align=\"right\">5</td><td align=\"right\">2回</td>"
                        "<td align=\"right\">20問中17問</td><td align=\"right\">85%</td></tr>"),
              std::string::npos)
        << html;

    inst.write("dat/hana/recdat/hana_9.mip",
               "name:hana\nkyuu:9\nstart:24/01/05\nlatest:24/01/20\nkikan:15.0\nm_time:3\n"
               "k_time:2\nw_time:0\nt_time:5\n");
    r = inst.run("", {"#"});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string list = inst.read("dat/rec_list.htm");
    EXPECT_NE(list.find("\t<th>頻度</th>\n\t<th>フラッシュ暗算</th>\n</tr>"), std::string::npos)
        << list;
    EXPECT_NE(list.find("\t<td bgcolor=#cccccc></td>\n</tr>"), std::string::npos) << list;
    EXPECT_NE(list.find("\t<td>レベル6</td>\n</tr>"), std::string::npos) << list;
}

} // namespace
