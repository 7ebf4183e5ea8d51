// A whole class practising at once on one installation folder: 30 learners'
// drills, learners changing a target from two places at once, and the
// record list ("#") rewritten all the while. Every record line is there once
// and whole, every change is made or refused with its message, every record
// list read is whole. Ten rounds of drills take a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "harness.h"
#include "learners.h"

namespace
{

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const int LEARNERS = 30;
const int CHANGERS = 4; // graded learners changing their target from two places

const int DRILLS = 10; // per learner, one after another
std::string learner(int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "p%02d", i);
    return buf;
}

// The drill's tick step of learner `i` in round `round`, unique to each
// drill, and the end of its record line that the step gives.
int step_of(int i, int round)
{
    return 60000 + 1000 * (round * LEARNERS + i);
}

std::string tail_of(int step)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, " %6.2f %6.2f\n", step / 10 / 1000.0, step / 1000.0);
    return tail;
}

std::string summary(const std::string &name)
{
    return "name:" + name +
           "\nkyuu:5\nstart:24/01/05\nlatest:24/01/20\nkikan:10.0\nm_time:10\nk_time:10\n"
           "w_time:5\nt_time:25\n";
}

// Whether a record list page is whole: its head and its end.
bool whole_page(const std::string &html)
{
    return html.rfind("<", 0) == 0 && html.size() > 20 &&
           html.compare(html.size() - 16, 16, "</body>\n</html>\n") == 0;
}

TEST(ClassLoad, ThirtyLearnersAtOnceLoseNothing)
{
    Install inst;
    const std::string answers = learners::grade0_input(NOW);
    for (int i = 0; i < LEARNERS; i++)
        inst.write("dat/" + learner(i) + "/" + learner(i) + ".txt", learners::GRADE0);
    for (int g = 0; g < CHANGERS; g++) {
        const std::string name = "g" + std::to_string(g);
        inst.write("dat/" + name + "/recdat/" + name + "_5.mip", summary(name));
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::set<std::string>> expected(LEARNERS);
    int page_reads = 0, changes = 0, refusals = 0, waits = 0;
    for (int round = 0; round < DRILLS; round++) {
        std::vector<Install::Running> runs, lists, changers;
        for (int i = 0; i < LEARNERS; i++) {
            runs.push_back(inst.start(
                {learner(i)}, learners::clocks(NOW, "1000," + std::to_string(step_of(i, round)))));
            expected[i].insert(tail_of(step_of(i, round)));
        }
        for (int g = 0; g < CHANGERS; g++) {
            const std::string name = "g" + std::to_string(g);
            inst.write("dat/" + name + "/" + name + ".txt", graded_settings(5));
            for (const char *minutes : {"2.5", "3.5"})
                changers.push_back(inst.start({name, "k", minutes}));
        }
        for (int l = 0; l < 2; l++) lists.push_back(inst.start({"#"}));
        for (Install::Running &r : runs) inst.feed(r, answers);
        for (Install::Running &r : changers) inst.feed(r, "y\n\n");
        for (Install::Running &r : lists) {
            RunResult res = inst.finish(r);
            EXPECT_EQ(res.status, 0) << res.out;
        }
        for (int i = 0; i < LEARNERS; i++) {
            if (inst.exists("dat/rec_list.htm")) {
                const std::string page = inst.read("dat/rec_list.htm");
                EXPECT_TRUE(whole_page(page)) << page;
                page_reads++;
            }
            RunResult res = inst.finish(runs[i]);
            EXPECT_EQ(res.status, 0) << res.out;
            EXPECT_NE(res.out.find("全問正解です。"), std::string::npos) << res.out;
            waits += res.out.find("待っています。") != std::string::npos;
        }
        for (int g = 0; g < CHANGERS; g++) {
            const std::string name = "g" + std::to_string(g);
            std::set<std::string> made;
            for (int c = 0; c < 2; c++) {
                RunResult res = inst.finish(changers[2 * g + c]);
                const std::string minutes = c == 0 ? "2.500000" : "3.500000";
                const bool changed =
                    res.out.find("掛算の目標時間を" + std::string(c == 0 ? "2.50" : "3.50") +
                                 "分") != std::string::npos;
                const bool refused =
                    res.out.find("書き換えませんでした。変更をもう一度指定してください。") !=
                    std::string::npos;
                EXPECT_TRUE(changed != refused) << res.out;
                if (changed) made.insert(minutes);
                changes += changed;
                refusals += refused;
            }
            const std::string now = inst.read("dat/" + name + "/" + name + ".txt");
            EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const std::string &k) {
                return now == graded_settings(5, "10.0", k.c_str());
            })) << now;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (int i = 0; i < LEARNERS; i++) {
        const std::string text =
            inst.read("dat/" + learner(i) + "/" + learner(i) + "_99_99_03_10_3.txt");
        EXPECT_TRUE(learners::whole_record_lines(text)) << text;
        std::set<std::string> tails;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            tails.insert(text.substr(end - 14, 15));
        EXPECT_EQ(learners::count_lines(text), static_cast<size_t>(DRILLS)) << learner(i);
        EXPECT_EQ(tails, expected[i]) << learner(i);
    }
    EXPECT_TRUE(whole_page(inst.read("dat/rec_list.htm")));
    std::printf("%d drills in %.1f s (%.0f a minute); %d target changes made, %d refused; "
                "%d record list reads, all whole; %d drills waited a second or more for a lock\n",
                LEARNERS * DRILLS, seconds, LEARNERS * DRILLS * 60.0 / seconds, changes, refusals,
                page_reads, waits);
}

} // namespace
