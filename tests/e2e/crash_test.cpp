// Runs killed (SIGKILL, with their gnuplot) at many points: in a drill, in a
// rewrite of the settings, in the graph and report phases. Afterwards every
// record holds whole lines only, the settings file is the old or the new one
// byte for byte, and the next run works.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "harness.h"
#include "learners.h"

namespace
{

namespace fs = std::filesystem;
using learners::whole_record_lines;

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string SETTINGS = "dat/taro/taro.txt";

void sleep_ms(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

double ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Every file below `dir` whose name ends in `suffix`.
std::vector<std::string> files_ending(const Install &inst, const std::string &dir,
                                      const std::string &suffix)
{
    std::vector<std::string> out;
    for (const std::string &name : inst.list(dir))
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(dir + "/" + name);
    return out;
}

// Kills a run after `delay_ms`, the answers typed one by one before that.
void run_and_kill(const Install &inst, const std::vector<std::string> &args,
                  const std::vector<std::string> &typed, double delay_ms, long now)
{
    Install::Running r = inst.start(args, learners::clocks(now));
    for (const std::string &t : typed) inst.feed(r, t);
    sleep_ms(delay_ms);
    inst.kill_run(r);
}

// How long a whole run takes (the killed ones are spread over it).
double full_run_ms(const std::vector<std::string> &settings_and_args, const std::string &settings,
                   const std::string &input, long now)
{
    Install inst;
    inst.write(SETTINGS, settings);
    auto t0 = std::chrono::steady_clock::now();
    inst.run(input, settings_and_args, learners::clocks(now));
    return ms_since(t0);
}

TEST(Crash, DrillKilledLeavesWholeRecordLines)
{
    Install inst;
    inst.write(SETTINGS, learners::GRADE0);
    const std::string rec = std::string("dat/taro/") + learners::GRADE0_RECORD;
    const std::vector<std::string> answers = learners::grade0_answers(NOW);
    const double whole = full_run_ms(
        {"taro"}, learners::GRADE0,
        [&] {
            std::string s;
            for (const auto &a : answers) s += a;
            return s;
        }(),
        NOW);
    size_t finished = 0;
    for (int k = 0; k <= 10; k++) { /* no answer, some answers, all of them */
        for (double at : {0.0, 0.3, 0.6, 1.0}) {
            std::vector<std::string> typed(answers.begin(), answers.begin() + k);
            run_and_kill(inst, {"taro"}, typed, at * whole, NOW);
            const std::string text = inst.read(rec);
            ASSERT_TRUE(whole_record_lines(text)) << k << " answers, at " << at << ":\n" << text;
            ASSERT_LE(learners::count_lines(text), finished + 1);
            finished = learners::count_lines(text);
        }
    }
    std::string all;
    for (const auto &a : answers) all += a;
    RunResult next = inst.run(all, {"taro"}, learners::clocks(NOW));
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_NE(next.out.find("全問正解です。"), std::string::npos) << next.out;
    EXPECT_EQ(learners::count_lines(inst.read(rec)), finished + 1);
    EXPECT_TRUE(whole_record_lines(inst.read(rec)));
}

TEST(Crash, SettingsRewriteKilledLeavesTheOldOrTheNewFile)
{
    struct Case {
        const char *what;
        std::string settings;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {"target time", graded_settings(5), {"taro", "m", "3.5"}, "y\n"},
        {"grade", graded_settings(5), {"taro", "c", "7"}, ""},
        {"maximum value", learners::GRADE0, {"taro", "120"}, "y\n"},
    };
    for (const Case &c : cases) {
        /* the new file, from a run that is not killed */
        std::string renewed;
        {
            Install inst;
            inst.write(SETTINGS, c.settings);
            inst.run(c.input, c.args);
            renewed = inst.read(SETTINGS);
            ASSERT_NE(renewed, c.settings) << c.what;
        }
        const double whole = full_run_ms(c.args, c.settings, c.input, NOW);
        Install inst;
        int old_seen = 0, new_seen = 0;
        for (int i = 0; i <= 24; i++) {
            inst.write(SETTINGS, c.settings);
            run_and_kill(inst, c.args, {c.input}, whole * i / 20.0, NOW);
            const std::string now = inst.read(SETTINGS);
            ASSERT_TRUE(now == c.settings || now == renewed) << c.what << " at " << i << ":\n"
                                                             << now;
            (now == c.settings ? old_seen : new_seen)++;
            /* the next run reads the whole file: a grade-0 drill, or a graded
            ** learner's command that needs every target line */
            const bool grade0 = c.settings == learners::GRADE0;
            const std::string answers = learners::grade0_input(NOW, now == c.settings ? 99 : 120);
            RunResult next = inst.run(grade0 ? answers : "",
                                      grade0 ? std::vector<std::string>{"taro"}
                                             : std::vector<std::string>{"taro", "120"},
                                      learners::clocks(NOW));
            if (grade0) {
                ASSERT_EQ(next.status, 0) << c.what << " at " << i << ":\n" << next.out;
            } else {
                ASSERT_NE(next.out.find("最大値の変更ができるのは0級"), std::string::npos)
                    << c.what << " at " << i << ":\n"
                    << next.out;
            }
        }
        /* the kills fell before and after the replacement */
        EXPECT_GT(old_seen, 0) << c.what;
        EXPECT_GT(new_seen, 0) << c.what;
    }
}

// A graded learner of grade 5 with 35 earlier practices of 見取り算 and 掛算.
void graded_learner(const Install &inst)
{
    const long last = NOW - T_BASE - 3600;
    inst.write(SETTINGS, graded_settings(5));
    inst.write("dat/taro/taro_5m.txt",
               learners::earlier_record(35, last, 10, 10, 3, 9999, 9999, 30.0));
    inst.write("dat/taro/taro_5k.txt",
               learners::earlier_record(35, last, 20, 2, 4, 9999, 99, 12.0));
}

TEST(Crash, GraphAndReportPhasesKilledLeaveTheNextRunWorking)
{
    Install inst;
    graded_learner(inst);
    const std::string settings = inst.read(SETTINGS);
    auto t0 = std::chrono::steady_clock::now();
    RunResult first = inst.run("", {"taro", "d", "m"}, learners::clocks(NOW));
    const double whole = ms_since(t0);
    ASSERT_EQ(first.status, 0) << first.out << first.err;

    for (double at : {0.1, 0.25, 0.4, 0.55, 0.7, 0.85}) {
        run_and_kill(inst, {"taro", "m"}, {}, at * whole, NOW); /* a drill ended by end of input */
        for (const char *f : {"dat/taro/taro_5m.txt", "dat/taro/taro_5k.txt"})
            ASSERT_TRUE(whole_record_lines(inst.read(f))) << f << " at " << at;
        for (const std::string &f : files_ending(inst, "dat/taro/recdat", "_fit_his.txt")) {
            const std::string text = inst.read(f);
            ASSERT_TRUE(text.empty() || text.back() == '\n') << f << " at " << at;
        }
        ASSERT_EQ(inst.read(SETTINGS), settings);
        /* another category reads what the killed run left of 見取り算 */
        RunResult next = inst.run("", {"taro", "d", "k"}, learners::clocks(NOW));
        ASSERT_EQ(next.status, 0) << "at " << at << "\n" << next.out << next.err;
    }
}

} // namespace
