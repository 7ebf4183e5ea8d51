// Whole runs at the edges of the settings files: two runs of one learner
// changing the file at once, files written by Windows editors, lines that a
// rewrite keeps, huge display days and what killed runs left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "harness.h"
#include "learners.h"
#include "platform/platform.h"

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
    /* the refusal only: the change is not first announced as made */
    EXPECT_TRUE(has(ra.out, "(y/n(終了)/別の目標時間): " + CHANGED + CLOSING)) << ra.out;
    EXPECT_FALSE(has(ra.out, "に変更しました。")) << ra.out;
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
    EXPECT_FALSE(has(rc.out, "に変更しました。")) << rc.out;
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(7));

    // Without a change in between, the waiting run's change is made.
    Install::Running d = inst.start({"taro", "w", "4"});
    wait_for(inst, d, TARGET_Q);
    inst.feed(d, "y\n\n");
    RunResult rd = inst.finish(d);
    EXPECT_FALSE(has(rd.out, CHANGED)) << rd.out;
    EXPECT_TRUE(
        has(rd.out, std::string("割算の目標時間を4.00分(4'00\")に変更しました。\n\n") + CLOSING))
        << rd.out;
    EXPECT_EQ(inst.read(SETTINGS), graded_settings(7, "10.0", "10.0", "4.000000"));
}

// The three rewrites of the settings file, each held at the pause point of
// the rewrite (its new content written and on disk, the file not yet locked
// and compared): the grade, a target time and the maximum value.
struct PausedRewrite {
    const char *what;
    std::string settings;
    std::vector<std::string> args;
    std::string input;
    std::string before; // what the run prints before the rewrite's own words
    bool closing;       // whether the closing texts follow (not for the maximum)
};

std::vector<PausedRewrite> paused_rewrites()
{
    return {
        {"grade", graded_settings(5), {"taro", "c", "7"}, "\n", "現在の級は5級です。\n\n", true},
        {"target time",
         graded_settings(5),
         {"taro", "m", "3.5"},
         "y\n\n",
         "(y/n(終了)/別の目標時間): ",
         true},
        {"maximum",
         learners::GRADE0,
         {"taro", "120"},
         "y\n\n",
         "「演算する数の最大値」を120に変更しますか?(y/n): \n",
         false},
    };
}

// Runs a rewrite with its pause point on: `during` changes the settings file
// while the rewrite waits there.
RunResult run_paused(const Install &inst, const PausedRewrite &p,
                     const std::function<void()> &during)
{
    inst.write(SETTINGS, p.settings);
    Install::Running r = inst.start(p.args, {{"MIPA_PAUSE_REWRITE", "taro.txt"}});
    inst.feed(r, p.input);
    const std::string mark = inst.root + "/" + SETTINGS + ".paused";
    for (int i = 0; i < 4000 && !std::filesystem::exists(mark); i++) // 20 s at most
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(mark)) << p.what << "\n" << inst.output(r);
    during();
    std::filesystem::remove(mark);
    return inst.finish(r);
}

// An editor that saves in place while the new content is being written and
// flushed: the rewrite sees it at the comparison and is refused, and the
// editor's save stays.
TEST(SettingsRewrite, SaveDuringTheWriteIsNotOverwritten)
{
    for (const PausedRewrite &p : paused_rewrites()) {
        Install inst;
        const std::string saved = p.settings + "# saved by an editor\n";
        RunResult r = run_paused(inst, p, [&] { inst.write(SETTINGS, saved); });
        EXPECT_EQ(r.status, 1) << p.what;
        EXPECT_EQ(r.out.substr(r.out.find(p.before)), p.before + CHANGED + CLOSING) << p.what;
        EXPECT_EQ(inst.read(SETTINGS), saved) << p.what;
        EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}))
            << p.what;
    }
}

// A folder put in the settings file's place is named as the cause, and no
// copy command of the Windows program is named.
TEST(SettingsRewrite, FolderInTheFilesPlaceIsNamed)
{
    for (const PausedRewrite &p : paused_rewrites()) {
        Install inst;
        RunResult r = run_paused(inst, p, [&] {
            std::filesystem::remove(inst.root + "/" + SETTINGS);
            std::filesystem::create_directory(inst.root + "/" + SETTINGS);
        });
        EXPECT_EQ(r.status, 1) << p.what;
        EXPECT_EQ(r.out.substr(r.out.find(p.before)),
                  p.before +
                      "\"dat/taro/taro.txt\"に書き込めませんでした。(エラー21)\n"
                      "ファイルの場所にフォルダがあります。\n" +
                      (p.closing ? CLOSING : ""))
            << p.what;
        EXPECT_TRUE(std::filesystem::is_directory(inst.root + "/" + SETTINGS)) << p.what;
        EXPECT_EQ(inst.list("dat/taro"), (std::vector<std::string>{"gxdat", "recdat", "taro.txt"}))
            << p.what;
    }
}

// A settings file that is a link: rewritten where it leads when that is
// inside dat (a file shared by two names), the link kept; refused, naming
// the link, when it leads out of dat.
TEST(SettingsRewrite, LinkedFileIsRewrittenWhereItLeadsOnlyInsideDat)
{
    namespace fs = std::filesystem;
    const struct {
        const char *target; // relative to the installation folder
        bool inside;
    } cases[] = {{"dat/shared/taro.txt", true}, {"outside/taro.txt", false}};
    for (const auto &c : cases) {
        Install inst;
        inst.write(c.target, graded_settings(5));
        fs::create_directories(inst.root + "/dat/taro");
        fs::create_symlink(inst.root + "/" + c.target, inst.root + "/" + SETTINGS);
        RunResult r = inst.run("y\n\n", {"taro", "m", "3.5"});
        EXPECT_EQ(r.status, 1) << c.target;
        EXPECT_TRUE(fs::is_symlink(inst.root + "/" + SETTINGS)) << c.target;
        const std::string ending =
            c.inside
                ? "見取り算の目標時間を3.50分(3'30\")に変更しました。\n\n" + std::string(CLOSING)
                : "\"dat/taro/taro.txt\"は\"dat\"フォルダの外のファイルへのリンクなので、"
                  "書き換えませんでした。\n\n" +
                      std::string(CLOSING);
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), ending.size())), ending)
            << c.target << "\n"
            << r.out;
        EXPECT_EQ(inst.read(c.target),
                  c.inside ? graded_settings(5, "3.500000") : graded_settings(5))
            << c.target;
    }
}

// The mode of a settings file is kept; one its owner made read-only is not
// rewritten, by its mode bits (these runs are root's in CI, whose rights
// would allow the write).
TEST(SettingsRewrite, ModeKeptAndReadOnlyFileRefused)
{
    namespace fs = std::filesystem;
    const struct {
        fs::perms mode;
        bool refused;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, false},
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
    };
    for (const auto &c : cases) {
        Install inst;
        inst.write(SETTINGS, graded_settings(5));
        fs::permissions(inst.root + "/" + SETTINGS, c.mode);
        RunResult r = inst.run("y\n\n", {"taro", "m", "3.5"});
        EXPECT_EQ(r.status, 1);
        const std::string ending =
            c.refused
                ? "\"dat/taro/taro.txt\"に書き込めませんでした。(エラー30)\n"
                  "読み取り専用になっています。\n" +
                      std::string(CLOSING)
                : "見取り算の目標時間を3.50分(3'30\")に変更しました。\n\n" + std::string(CLOSING);
        EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), ending.size())), ending)
            << r.out;
        EXPECT_EQ(inst.read(SETTINGS),
                  c.refused ? graded_settings(5) : graded_settings(5, "3.500000"));
        EXPECT_EQ(fs::status(inst.root + "/" + SETTINGS).permissions(), c.mode);
    }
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

// The temporary files this host's ended runs left in the folders a run
// writes; those of running processes, of other hosts (a shared folder, a
// container), in other learners' folders and the learner's own files stay.
TEST(TemporaryFiles, ThoseOfEndedRunsAreRemoved)
{
    Install inst;
    inst.write(SETTINGS, graded_settings(5));
    const std::string host = plat_host_name();
    const std::string dead = "." + host + "." + std::to_string(ended_process()) + ".00c0ffee";
    const std::string alive =
        "." + host + "." + std::to_string(static_cast<long>(getpid())) + ".00c0ffee";
    const std::vector<std::string> gone = {"dat/taro/taro.txt.tmp" + dead,
                                           "dat/taro/taro_5m.txt.tmp" + dead,
                                           "dat/taro/gxdat/taro_5m_nowd.txt.tmp" + dead,
                                           "dat/rec_list.txt.tmp" + dead, "no_shortcut.tmp" + dead};
    const std::vector<std::string> kept = {"dat/taro/taro.txt.tmp" +
                                               alive, /* a run still writing */
                                           "dat/taro/taro.txt.tmp.otherpc.12.00c0ffee",
                                           "dat/taro/taro.txt.tmp12",
                                           "notes.tmp4000000",
                                           "dat/taro/notes.tmp",
                                           "dat/taro/notes.tmpx" + dead,
                                           "dat/hanako/taro.txt.tmp" + dead};
    for (const std::string &f : gone) inst.write(f, "half");
    for (const std::string &f : kept) inst.write(f, "half");
    RunResult r = inst.run("q\n", {"taro"});
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string &f : gone) EXPECT_FALSE(inst.exists(f)) << f;
    for (const std::string &f : kept) EXPECT_TRUE(inst.exists(f)) << f;
}

} // namespace
