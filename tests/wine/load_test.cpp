// The Windows program's appends between processes under wine, where the
// append flag alone loses lines: processes appending to one file at once,
// and drills of one learner ending together, keep every line once and whole.
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fixtures/drill_answers.h"
#include "harness_win.h"

namespace
{

// Both the clock given to each run and the argument of drill_answers, so one list of typed answers
// fits every run; the date in the expected lines is this moment too.
const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
// One wait covers all the runs of a round, so this must stay within the 64 handles
// WaitForMultipleObjects accepts.
const int RUNS = 12;         // at once, for one learner
const int ROUNDS = 2;

struct Drill {
    const Install *inst;
    std::string input;
    std::string ticks;
    RunResult result;
};

// Thread body: writes only its own Drill's result, which the test reads after the wait.
DWORD WINAPI run_drill(LPVOID arg)
{
    Drill *d = static_cast<Drill *>(arg);
    d->result =
        d->inst->run(d->input, {"taro"},
                     {{"MIPA_FAKE_NOW", std::to_string(NOW)}, {"MIPA_FAKE_TICKS", d->ticks}});
    return 0;
}

TEST(WineLoad, DrillsOfOneLearnerEndingTogetherKeepEveryLine)
{
    Install inst;
    inst.write("dat/taro/taro.txt", grade0_settings());
    DrillConditions c;
    // These values reappear in the expected line (99 99 3 10 3) and in the result file's name, so
    // they change together.
    c.kyuu = 0, c.max_num1 = 99, c.max_num2 = 99, c.enzan_str = "+-", c.enzan_bits = 3;
    c.mondai_num = 10, c.kou_num = 3, c.hyouji_format = 1;
    std::string input;
    for (int a : drill_answers(c, NOW)) input += std::to_string(a) + "\n";
    std::multiset<std::string> expected;
    for (int round = 0; round < ROUNDS; round++) {
        std::vector<Drill> drills(RUNS);
        std::vector<HANDLE> threads;
        for (int i = 0; i < RUNS; i++) {
            /* every run has its own drill time, so every line differs */
            const int step = 60000 + 1000 * (RUNS * round + i);
            drills[i] = {&inst, input, "1000," + std::to_string(step), RunResult()};
            char line[80];
            // The mean for 10 questions, then the total, in seconds: round 1, i 1 gives step
            // 73000, so 7.30 and 73.00.
            std::snprintf(line, sizeof line,
                          " 850815015 26/12/17 09:30:15 99 99 3 10 3 0 %6.2f %6.2f\r\n",
                          step / 10 / 1000.0, step / 1000.0);
            expected.insert(line);
        }
        // Started only once drills is completely filled, since each thread keeps a pointer into
        // the vector.
        for (Drill &d : drills)
            threads.push_back(CreateThread(nullptr, 0, run_drill, &d, 0, nullptr));
        WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
        for (HANDLE t : threads) CloseHandle(t);
        for (const Drill &d : drills) {
            EXPECT_EQ(d.result.status, 0) << d.result.out;
            EXPECT_NE(d.result.out.find("全問正解です。"), std::string::npos) << d.result.out;
        }
    }
    const std::string text = inst.read_raw("dat/taro/taro_99_99_03_10_3.txt");
    // A multiset, as runs end in no fixed order, while a line written twice must still count as
    // two.
    std::multiset<std::string> lines;
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.insert(text.substr(at, end + 2 - at));
    EXPECT_EQ(lines, expected) << text;
}

// Ten processes appending 100 lines each to one file at once.
TEST(WineLoad, AppendsOfManyProcessesKeepEveryLineWhole)
{
    Install inst;
    const int writers = 10, count = 100;
    const std::string path = inst.base + "\\taro_5m.txt"; /* ASCII: a command line of bytes */
    std::vector<HANDLE> procs;
    for (int w = 0; w < writers; w++) {
        std::string cmd = "\"" + build_path(MIPA_APPENDER_EXE) + "\" \"" + path + "\" " +
                          std::to_string(w) + " " + std::to_string(count);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        // With no program name given, the program is taken from the quoted start of the command
        // line, which must be a writable buffer.
        ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &si, &pi));
        CloseHandle(pi.hThread);
        procs.push_back(pi.hProcess);
    }
    WaitForMultipleObjects(static_cast<DWORD>(procs.size()), procs.data(), TRUE, 120000);
    for (HANDLE p : procs) {
        // Starts as a failure; a writer still running after the two minutes reports STILL_ACTIVE
        // (259), which fails the check as well.
        DWORD status = 1;
        GetExitCodeProcess(p, &status);
        EXPECT_EQ(status, 0u);
        CloseHandle(p);
    }
    std::map<std::string, int> seen;
    const std::string text = slurp(path);
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        seen[text.substr(at, end - at)]++;
    // 10 writers of 100 lines make 1000 different lines; a lost one lowers the number, a repeated
    // one shows as a count above 1.
    EXPECT_EQ(seen.size(), static_cast<size_t>(writers * count));
    for (const auto &kv : seen) EXPECT_EQ(kv.second, 1) << kv.first;
    // The loop above passes over bytes after the last CRLF, so a cut last line shows only here;
    // the size test keeps size() - 2 from wrapping on an empty file.
    EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : text, "\r\n");
}

} // namespace
