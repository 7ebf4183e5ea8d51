// The two writes that runs on several computers make to one file: the
// append, which waits for another's lock as long as it takes and never loses
// or tears a line, and the rewrite, which gives up as busy after its wait
// and leaves the old file as it was.
#include "platform/platform.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../fixtures/held_lock.h"
#include "../fixtures/temp_file.h"

namespace
{

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string g_waited_for;

void note_wait(const std::string &path)
{
    g_waited_for = path;
}

// Another computer holds the record while a drill's line is appended: the
// append says that it waits (once PLAT_LOCK_NOTICE_MS have passed), writes
// nothing while the lock is held, and writes the line, after the cut last
// line's end, once it is let go.
TEST(SharedWrites, AppendWaitsForAnotherComputersLockAndKeepsTheLine)
{
    TempFile f("taro_5m.txt");
    put(f.path, "first\ncut");
    g_waited_for.clear();
    plat_set_lock_notice(note_wait);
    HeldLock other(f.path);
    int rc = 1, err = 0;
    std::thread append([&] { rc = plat_append_durably(f.path, "second\n", &err); });
    std::this_thread::sleep_for(std::chrono::milliseconds(PLAT_LOCK_NOTICE_MS + 400));
    EXPECT_EQ(slurp(f.path), "first\ncut");
    EXPECT_EQ(g_waited_for, f.path);
    other.release();
    append.join();
    plat_set_lock_notice(nullptr);
    EXPECT_EQ(rc, 0) << err;
    EXPECT_EQ(slurp(f.path), "first\ncut\nsecond\n");
}

// Processes appending to one file at once: every line there once and whole.
TEST(SharedWrites, AppendsOfManyProcessesKeepEveryLineWhole)
{
    TempFile f("taro_5m.txt");
    const int procs = 8, lines = 150;
    std::vector<pid_t> pids;
    for (int p = 0; p < procs; p++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < lines; i++) {
                const std::string line = "process " + std::to_string(p) + " line " +
                                         std::to_string(i) + std::string(40 + i % 23, 'x') + "\n";
                if (plat_append_durably(f.path, line, nullptr) != 0) _exit(1);
            }
            _exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0);
    }
    std::map<std::string, int> seen;
    std::istringstream in(slurp(f.path));
    for (std::string line; std::getline(in, line);) seen[line]++;
    EXPECT_EQ(seen.size(), static_cast<size_t>(procs * lines));
    for (int p = 0; p < procs; p++)
        for (int i = 0; i < lines; i++) {
            const std::string line = "process " + std::to_string(p) + " line " + std::to_string(i) +
                                     std::string(40 + i % 23, 'x');
            EXPECT_EQ(seen[line], 1) << line;
        }
}

// A settings file another computer holds through the whole wait: every
// rewrite gives up as busy and leaves the file as it was; once it is let go
// the file is free again. (MIPA_LOCK_WAIT_MS is read once per process, and
// every test runs in a process of its own.)
TEST(SharedWrites, RewritesOfAFileHeldElsewhereGiveUpAsBusy)
{
    ASSERT_EQ(setenv("MIPA_LOCK_WAIT_MS", "300", 1), 0);
    TempDir dir;
    const std::string path = dir.file("taro.txt");
    put(path, "old\n");
    {
        HeldLock other(path);
        int err = 0;
        EXPECT_EQ(plat_replace_if_unchanged(path, "old\n", "new\n", &err), -1);
        EXPECT_EQ(plat_fault_of(err), PLAT_FAULT_BUSY);
        err = 0;
        EXPECT_EQ(plat_write_file_atomically(path, "new\n", &err), -1);
        EXPECT_EQ(plat_fault_of(err), PLAT_FAULT_BUSY);
        EXPECT_EQ(plat_wait_for_lock(path, &err), 1);
        EXPECT_EQ(slurp(path), "old\n");
    }
    int err = 0;
    EXPECT_EQ(plat_wait_for_lock(path, &err), 0);
    EXPECT_EQ(plat_wait_for_lock(dir.file("missing.txt"), &err), 0);
    EXPECT_EQ(plat_replace_if_unchanged(path, "old\n", "new\n", &err), 0) << err;
    EXPECT_EQ(slurp(path), "new\n");
    for (const auto &e : std::filesystem::directory_iterator(dir.path))
        EXPECT_TRUE(e.path().filename() == "taro.txt") << e.path(); /* no temporary file left */
}

} // namespace
