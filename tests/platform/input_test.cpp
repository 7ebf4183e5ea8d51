// The one reader of standard input over a pipe: lines that arrive across
// reads, the line limit, the end of input, the deadline with half a line
// read, keys from the same buffer, and interrupts that end a waiting read.
#include "../fixtures/input_cases.h"
#include "platform/platform.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// A pipe as standard input for one test; the test writes its other end.
class PipeInput : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        saved = dup(STDIN_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        writer = fds[1];
    }
    void TearDown() override
    {
        if (typing.joinable()) typing.join();
        close_writer();
        dup2(saved, STDIN_FILENO);
        close(saved);
    }
    void type(const std::string &text)
    {
        ASSERT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Writes the pieces one by one from a thread, 30 ms apart, so that each
    // comes in a read of its own; `close_at_end` then closes the pipe.
    void type_slowly(std::vector<std::string> pieces, bool close_at_end)
    {
        typing = std::thread([this, pieces, close_at_end] {
            for (const std::string &piece : pieces) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                if (write(writer, piece.data(), piece.size()) < 0) return;
            }
            if (close_at_end) close_writer();
        });
    }
    void close_writer()
    {
        if (writer >= 0) close(writer);
        writer = -1;
    }
    static std::uint32_t in_ms(int ms) { return plat_ticks_ms() + static_cast<std::uint32_t>(ms); }

    int saved = -1;
    int writer = -1;
    std::thread typing;
};

// Each case: what arrives, piece by piece, and the lines read from it with
// a limit of 4 bytes until the end of input.
TEST_F(PipeInput, LinesAcrossReadsUpToTheEnd)
{
    const struct {
        const char *what;
        std::vector<std::string> pieces;
        std::vector<std::string> lines;
    } cases[] = {
        {"a line in pieces, CRLF", {"1", "2", "3\r", "\n"}, {"123"}},
        {"two lines in one piece", {"ab\ncd\n"}, {"ab", "cd"}},
        {"an empty line", {"\n", "x\n"}, {"", "x"}},
        {"the last line without its end", {"12\n", "34"}, {"12", "34"}},
        {"longer than the limit", {"abcdef", "gh\nxy\n"}, {"abcd", "xy"}},
        {"nothing", {}, {}},
    };
    for (const auto &c : cases) {
        TearDown();
        SetUp();
        type_slowly(c.pieces, true);
        std::vector<std::string> got;
        std::string line;
        while (plat_read_line(line, 4) == 0) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.what;
        EXPECT_EQ(plat_read_line(line, 4), -1) << c.what; // the end stays the end
        EXPECT_EQ(plat_line_lost_at(), std::string::npos) << c.what;
    }
}

// The half line at the deadline (the check both platforms share); a line
// that comes in pieces before the deadline is read whole; with nothing
// typed the time is up; the end of input is -1, not the deadline.
TEST_F(PipeInput, DeadlineDropsTheHalfLine)
{
    check_deadline_drops_half_line([this](const std::string &text) { type(text); }, "\n");
    std::string line;
    type_slowly({"4", "5\n"}, false);
    EXPECT_EQ(plat_read_line_until(line, 80, in_ms(2000)), 0);
    EXPECT_EQ(line, "45");
    EXPECT_EQ(plat_read_line_until(line, 80, in_ms(100)), 1); // nothing typed

    close_writer();
    EXPECT_EQ(plat_read_line_until(line, 80, in_ms(2000)), -1);
}

// Keys come from the same buffer as lines: what one read leaves, the other
// takes; the deadline gives PLAT_KEY_TIME_UP, the end -1.
TEST_F(PipeInput, KeysAndLinesShareTheBuffer)
{
    type("k12\n");
    EXPECT_EQ(plat_read_key_until(in_ms(1000)), 'k');
    std::string line;
    EXPECT_EQ(plat_read_line(line, 80), 0);
    EXPECT_EQ(line, "12");
    EXPECT_EQ(plat_read_key_until(in_ms(100)), PLAT_KEY_TIME_UP);
    type("\xE3\x81\x82");
    EXPECT_EQ(plat_read_key_until(plat_ticks_ms() - 1), PLAT_KEY_TIME_UP); // nothing read yet
    EXPECT_EQ(plat_read_byte(), 0xE3);
    EXPECT_EQ(plat_read_key_until(plat_ticks_ms() - 1), 0x81); // read already
    EXPECT_EQ(plat_read_key_until(in_ms(1000)), 0x82);
    close_writer();
    EXPECT_EQ(plat_read_key_until(in_ms(1000)), -1);
    EXPECT_EQ(plat_read_byte(), -1);
}

// An interrupt while a read waits, with or without a deadline, ends it at
// once with -1 and nothing of the half line; every read after it, too,
// until plat_catch_interrupts(true) forgets it.
TEST_F(PipeInput, InterruptEndsAWaitingRead)
{
    const pthread_t reader = pthread_self();
    for (bool timed : {false, true}) {
        plat_catch_interrupts(true);
        type("12");
        std::thread interrupter([reader] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            pthread_kill(reader, SIGINT);
        });
        std::string line = "old";
        const auto start = std::chrono::steady_clock::now();
        const int rc = timed ? plat_read_line_until(line, 80, in_ms(20000)) : plat_read_line(line, 80);
        interrupter.join();
        EXPECT_EQ(rc, -1) << timed;
        EXPECT_EQ(line, "") << timed;
        EXPECT_TRUE(plat_interrupted()) << timed;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << timed;
        EXPECT_EQ(plat_read_key_until(in_ms(1000)), -1) << timed;
        plat_catch_interrupts(false);
        plat_catch_interrupts(true); // the interrupt forgotten
        type("3\n");                // the half line went with it
        EXPECT_EQ(plat_read_line(line, 80), 0) << timed;
        EXPECT_EQ(line, "3") << timed;
        plat_catch_interrupts(false);
    }
}

} // namespace
