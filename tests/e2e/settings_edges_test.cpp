// Whole runs at the edges of the settings files: two runs of one learner
// changing the file at once, files written by Windows editors, lines that a
// rewrite keeps, huge display days and what killed runs left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "harness.h"
#include "learners.h"

namespace
{

const std::string SETTINGS = "dat/taro/taro.txt";
const std::string CHANGED =
    "\"dat/taro/taro.txt\"は、このプログラムが読み込んだ後にほかで変更され"
    "ていたので、\n書き換えませんでした。変更をもう一度指定してください。\n\n";

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Waits until a run in progress has printed `text` (it then waits for input).
void wait_for(const Install &inst, const Install::Running &r, const std::string &text)
{
    for (int i = 0; i < 4000 && !has(inst.output(r), text); i++) // 20 s at most
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(has(inst.output(r), text)) << inst.output(r);
}

const char *const TARGET_Q = "変更しますか?";

// A run that waits at its confirmation while another run changes the file
// refuses its own rewrite with a message: the other run's change stays.
TEST(SettingsRewrite, ChangeMadeWhileARunWaitsIsNotLost)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    Install::Running a = inst.start({"taro", "m", "3.5"});
    wait_for(inst, a, TARGET_Q);
    RunResult b = inst.run("y\n\n", {"taro", "k", "2"});
    EXPECT_TRUE(has(b.out, "掛算の目標時間を2.00分(2'00\")に変更しました。")) << b.out;
    const std::string after_b = graded_settings(5, "10.0", "2.000000");
    ASSERT_EQ(inst.read(SETTINGS), after_b);

    inst.feed(a, "y\n\n");
    RunResult ra = inst.finish(a);
    EXPECT_EQ(ra.status, 1);
    EXPECT_TRUE(
        has(ra.out, "見取り算の目標時間を3.50分(3'30\")に変更しました。\n\n" + CHANGED + CLOSING))
        << ra.out;
    EXPECT_EQ(inst.read(SETTINGS), after_b);
    EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}));

    // The same for the grade asked for, while an editor saves the file anew.
    Install::Running c = inst.start({"taro", "c"});
    wait_for(inst, c, "設定する級の値を入力してください。(3-9): ");
    inst.write("dat/taro/taro.txt~", graded_settings(7));
    std::filesystem::rename(inst.root + "/dat/taro/taro.txt~", inst.root + "/" + SETTINGS);
    inst.feed(c, "3\n\n");
    RunResult rc = inst.finish(c);
    EXPECT_TRUE(has(rc.out, CHANGED + CLOSING)) << rc.out;
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(7));

    // Without a change in between, the waiting run's change is made.
    Install::Running d = inst.start({"taro", "w", "4"});
    wait_for(inst, d, TARGET_Q);
    inst.feed(d, "y\n\n");
    RunResult rd = inst.finish(d);
    EXPECT_FALSE(has(rd.out, CHANGED)) << rd.out;
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(7, "10.0", "10.0", "4.000000"));
}

TEST(SettingsRewrite, MaximumConfirmedAfterAnEditIsRefused)
{
    Install inst;
    inst.write(SETTINGS, learners::GRADE0);
    Install::Running a = inst.start({"taro", "120"});
    wait_for(inst, a, "「演算する数の最大値」を120に変更しますか?(y/n): ");
    std::string edited = learners::GRADE0;
    edited.replace(edited.find("10\t# mondai"), 2, "20"); /* an editor writing in place */
    inst.write(SETTINGS, edited);
    inst.feed(a, "y\n\n");
    RunResult r = inst.finish(a);
    EXPECT_EQ(r.out.substr(r.out.find("(y/n): ") + 7), "\n" + CHANGED + CLOSING);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(inst.read(SETTINGS), edited);
}

// Runs of one learner confirming their changes at the same moment: each
// either makes its change over the file as it read it or is refused; the
// file ends as exactly one of them made it, never torn nor silently mixed.
TEST(SettingsRewrite, RunsConfirmingAtOnceLoseNothingSilently)
{
    struct Change {
        const char *letter, *time, *m, *k, *w;
    } const changes[] = {
        {"m", "2.5", "2.500000", "10.0", "10.0"}, {"k", "3.5", "10.0", "3.500000", "10.0"},
        {"w", "4.5", "10.0", "10.0", "4.500000"}, {"m", "5.5", "5.500000", "10.0", "10.0"},
        {"k", "6.5", "10.0", "6.500000", "10.0"}, {"w", "7.5", "10.0", "10.0", "7.500000"},
    };
    Install inst;
    for (int round = 0; round < 3; round++) {
        inst.write(SETTINGS, graded_settings(5));
        std::vector<Install::Running> runs;
        for (const Change &c : changes) {
            runs.push_back(inst.start({"taro", c.letter, c.time}));
            wait_for(inst, runs.back(), TARGET_Q);
        }
        for (Install::Running &r : runs) inst.feed(r, "y\n\n");
        std::vector<std::string> made;
        for (size_t i = 0; i < runs.size(); i++) {
            RunResult r = inst.finish(runs[i]);
            EXPECT_EQ(r.status, 1);
            if (!has(r.out, CHANGED))
                made.push_back(graded_settings(5, changes[i].m, changes[i].k, changes[i].w));
        }
        ASSERT_EQ(made.size(), 1u) << "round " << round; /* all read the same file */
        EXPECT_EQ(inst.read(SETTINGS), made[0]);
        EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}));
    }
}

// What Windows editors write: a byte-order mark and CR LF line ends.
TEST(SettingsFiles, ByteOrderMarkAndCrlfAreRead)
{
    const std::string BOM = "\xEF\xBB\xBF";
    Install inst;
    inst.write(SETTINGS, BOM + "5\r\n10.0\r\n10.0\r\n10.0\r\n");
    RunResult r = inst.run("y\n\n", {"taro", "m", "3.5"});
    EXPECT_TRUE(has(r.out, "現在の目標時間は10.00分(10'00\")です。")) << r.out;
    EXPECT_EQ(inst.read(SETTINGS), "5\r\n3.500000\r\n10.0\r\n10.0\r\n");

    // A grade's configuration file and a grade-0 settings file.
    inst.write("kyuu_conf/5m.txt", BOM + inst.read("kyuu_conf/5m.txt"));
    r = inst.run("", {"taro", "d", "m"});
    EXPECT_TRUE(has(r.out, "さんはこの設定で一度も練習していないので表示できません。")) << r.out;
    inst.write(SETTINGS, BOM + learners::GRADE0);
    r = inst.run("", {"taro", "d"});
    EXPECT_TRUE(has(r.out, "さんはこの設定で一度も練習していないので表示できません。")) << r.out;

    // The template a new learner's file is copied from.
    inst.write("templete/default.txt", BOM + inst.read("templete/default.txt"));
    inst.run("y\nj\n\n", {"hanako"});
    r = inst.run("", {"hanako", "d"});
    EXPECT_TRUE(has(r.out, "さんはこの設定で一度も練習していないので表示できません。")) << r.out;
}

// Rewrites keep the other lines whole, however long, and write a changed
// value so that the next run reads it whatever followed the old one.
TEST(SettingsRewrite, KeptLinesStayWholeAndNewValuesReadBack)
{
    std::string comment = "\t# ";
    while (comment.size() < 300) comment += "級の値";
    Install inst;
    inst.write(SETTINGS, "5" + comment + "\n1.5e1e5\n10.0" + comment + "\n10.0\n");
    RunResult r = inst.run("y\n\n", {"taro", "m", "3"});
    EXPECT_TRUE(has(r.out, "現在の目標時間は15.00分(15'00\")です。")) << r.out;
    EXPECT_EQ(inst.read(SETTINGS), "5" + comment + "\n3.000000\te5\n10.0" + comment + "\n10.0\n");
    r = inst.run("", {"taro", "d", "m"}); /* the next run reads it */
    EXPECT_TRUE(has(r.out, "さんはこの設定で一度も練習していないので表示できません。")) << r.out;

    std::string grade0 = learners::GRADE0;
    grade0.replace(grade0.find("\t# ops"), 6, comment);
    inst.write(SETTINGS, grade0);
    r = inst.run("y\n\n", {"taro", "120"});
    EXPECT_EQ(r.status, 0) << r.out;
    std::string want = grade0;
    want.replace(0, want.find('\n'), "0\t\t\t\t# kyuu     「級」(0で表示なし,9-1級)");
    for (int i = 0; i < 2; i++) want.replace(want.find("99\t# max"), 2, "120");
    EXPECT_EQ(inst.read(SETTINGS), want);
}

// Display days far beyond the int range are clamped before the graphs use
// them (the sanitizer build ends a run that overflows).
TEST(NameLine, HugeDisplayDaysAreClamped)
{
    const long last = 850815015L;
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    inst.write("dat/taro/taro_5m.txt",
               learners::earlier_record(25, last, 10, 10, 3, 9999, 9999, 12.0));
    for (const char *days : {"2147483647", "2147483648", "99999999999999999999"}) {
        RunResult r = inst.run("", {"taro", "d", "m", days});
        EXPECT_EQ(r.status, 0) << days << r.out << r.err;
        EXPECT_FALSE(has(r.err, "runtime error")) << r.err;
        EXPECT_TRUE(has(r.out, "所要時間履歴")) << days; /* gnuplot drew the history */
    }
    inst.write(SETTINGS, learners::GRADE0);
    inst.write(std::string("dat/taro/") + learners::GRADE0_RECORD,
               learners::earlier_record(25, last, 10, 3, 3, 99, 99, 12.0));
    RunResult r = inst.run("", {"taro", "d", "2147483647"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(has(r.err, "runtime error")) << r.err;
}

// The id of a process that has ended.
long ended_process()
{
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return static_cast<long>(pid);
}

TEST(TemporaryFiles, ThoseOfEndedRunsAreRemoved)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(static_cast<long>(getpid()));
    const std::vector<std::string> gone = {"dat/taro/taro.txt.tmp" + dead,
                                           "dat/taro/taro_5m.txt.tmp" + dead,
                                           "dat/taro/gxdat/taro_5m_nowd.txt.tmp" + dead,
                                           "dat/rec_list.txt.tmp" + dead, "no_shortcut.tmp" + dead};
    const std::vector<std::string> kept = {
        "dat/taro/taro.txt.tmp" + alive, /* a run still writing */
        "dat/taro/notes.tmp", "dat/taro/notes.tmpx" + dead, "dat/hanako/taro.txt.tmp" + dead};
    for (const std::string &f : gone) inst.write(f, "half");
    for (const std::string &f : kept) inst.write(f, "half");
    RunResult r = inst.run("q\n", {"taro"});
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string &f : gone) EXPECT_FALSE(inst.exists(f)) << f;
    for (const std::string &f : kept) EXPECT_TRUE(inst.exists(f)) << f;
}

} // namespace
