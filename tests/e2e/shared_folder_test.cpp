// A class's installation folder shared between computers: a learner whose
// files another computer holds locked is told so before the run writes
// anything, and a drill already answered waits for its record and keeps it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../fixtures/held_lock.h"
#include "harness.h"
#include "learners.h"

namespace
{

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string RECORD = std::string("dat/taro/") + learners::GRADE0_RECORD;
const char *const BUSY =
    "\"taro\"さんは別のパソコンで記録中です。しばらくしてからもう一度始めてください。\n\n";

std::map<std::string, std::string> short_lock_wait()
{
    std::map<std::string, std::string> env = learners::clocks(NOW);
    env["MIPA_LOCK_WAIT_MS"] = "1500";
    return env;
}

// Whether a run in progress has printed `text` within `seconds`.
bool shows(const Install &inst, const Install::Running &r, const std::string &text, int seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (inst.output(r).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The settings file or the record held by another computer for the whole
// wait: the run says it waits, then that the learner is busy elsewhere, and
// ends with the closing wait, its drill not begun and nothing written.
TEST(SharedFolder, LearnerBusyOnAnotherComputerIsToldBeforeAnythingIsWritten)
{
    const std::string earlier = learners::earlier_record(3, 759096000, 10, 3, 3, 99, 99, 3.0);
    for (const std::string &held : {std::string("dat/taro/taro.txt"), RECORD}) {
        Install inst;
        inst.write("dat/taro/taro.txt", learners::GRADE0);
        inst.write(RECORD, earlier);
        HeldLock other(inst.root + "/" + held);
        RunResult r = inst.run(learners::grade0_input(NOW), {"taro"}, short_lock_wait());
        const std::string shown = held.substr(held.rfind('/') + 1);
        EXPECT_EQ(r.status, 1) << held;
        EXPECT_NE(
            r.out.find("\"" + (held == RECORD ? shown : held) +
                       "\"はほかのパソコンで使用中です。使えるようになるまで待っています。\n"),
            std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(std::string(BUSY) + CLOSING), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("所要時間計測を開始します。"), std::string::npos) << r.out;
        EXPECT_EQ(inst.read(RECORD), earlier) << held;
        EXPECT_EQ(inst.read("dat/taro/taro.txt"), learners::GRADE0) << held;
    }
}

// The record locked by another computer once the drill has begun: the
// answered drill says it waits, writes nothing meanwhile, and appends its
// line once the lock is let go.
TEST(SharedFolder, AnsweredDrillWaitsForTheRecordAndKeepsItsLine)
{
    Install inst;
    inst.write("dat/taro/taro.txt", learners::GRADE0);
    const std::string earlier = learners::earlier_record(3, 759096000, 10, 3, 3, 99, 99, 3.0);
    inst.write(RECORD, earlier);
    Install::Running drill = inst.start({"taro"}, learners::clocks(NOW));
    ASSERT_TRUE(shows(inst, drill, "所要時間計測を開始します。", 20));
    HeldLock other(inst.root + "/" + RECORD);
    inst.feed(drill, learners::grade0_input(NOW));
    EXPECT_TRUE(shows(inst, drill,
                      std::string("\"") + learners::GRADE0_RECORD +
                          "\"はほかのパソコンで使用中です。使えるようになるまで待っています。\n",
                      20))
        << inst.output(drill);
    EXPECT_EQ(inst.read(RECORD), earlier);
    other.release();
    RunResult r = inst.finish(drill);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string now = inst.read(RECORD);
    EXPECT_EQ(now.compare(0, earlier.size(), earlier), 0) << now;
    EXPECT_EQ(learners::count_lines(now), 4u) << now;
    EXPECT_TRUE(learners::whole_record_lines(now)) << now;
}

} // namespace
