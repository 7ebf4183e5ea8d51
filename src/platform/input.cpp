/*
** The one reader of standard input: a buffer filled by the operating
** system's raw reads (os_input_fill), from which lines, bytes and the reads
** with a deadline all take.
*/
#include <cstdint>
#include <string>

#include "platform/os_input.h"
#include "platform/platform.h"

static OsInput g_input;

/* Where plat_line_lost_at points in the line last read. */
static size_t g_line_lost = std::string::npos;

/* Takes the first n bytes off the buffer. */
static void input_take(size_t n)
{
    g_input.bytes.erase(0, n);
    std::vector<size_t> &lost = g_input.lost;
    size_t gone = 0;
    while (gone < lost.size() && lost[gone] < n) gone++;
    lost.erase(lost.begin(), lost.begin() + static_cast<std::ptrdiff_t>(gone));
    for (size_t &at : lost) at -= n;
}

/* Moves the first n bytes of the buffer into `line`, as far as `limit`
** lets it grow, the line end left out. */
static void input_take_into(std::string &line, size_t limit, size_t n)
{
    size_t next_lost = 0;
    for (size_t i = 0; i < n; i++) {
        const bool lost = next_lost < g_input.lost.size() && g_input.lost[next_lost] == i;
        if (lost) next_lost++;
        const char c = g_input.bytes[i];
        if (c == '\n' || line.size() >= limit) continue;
        if (lost && g_line_lost == std::string::npos) g_line_lost = line.size();
        line.push_back(c);
    }
    input_take(n);
}

/* The end of a read that an interrupt cut short: nothing of the line counts,
** nor what the buffer holds of the input the interrupt cut into. */
static int input_cut_short(std::string &line)
{
    line.clear();
    g_line_lost = std::string::npos;
    input_take(g_input.bytes.size());
    return -1;
}

std::int32_t os_wait_slice(std::uint32_t deadline)
{
    /* modulo 2^32: right across a wrap of the counter */
    const std::int32_t left = static_cast<std::int32_t>(deadline - plat_ticks_ms());
    return left < 100 ? left : 100;
}

/* The line read with a deadline (`timed`) or without. The buffer is filled
** only while it holds no whole line, and what it holds of a line longer
** than `limit` is dropped as it comes. */
static int input_read_line(std::string &line, size_t limit, bool timed, std::uint32_t deadline)
{
    plat_flush_output();
    line.clear();
    g_line_lost = std::string::npos;
    if (plat_interrupted()) return -1;
    bool any = false;
    for (;;) {
        const size_t end = g_input.bytes.find('\n');
        const size_t n = end == std::string::npos ? g_input.bytes.size() : end + 1;
        any = any || n > 0;
        input_take_into(line, limit, n);
        if (end != std::string::npos) break;
        const OsFill got = os_input_fill(g_input, timed, deadline);
        if (got == OS_FILL_READ && !plat_interrupted()) continue;
        if (got == OS_FILL_END) {
            if (!any) return -1;
            break; /* the last line, without its line end */
        }
        if (got == OS_FILL_TIME_UP) {
            line.clear();
            g_line_lost = std::string::npos;
            return 1;
        }
        return input_cut_short(line);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (g_line_lost != std::string::npos && g_line_lost >= line.size())
        g_line_lost = std::string::npos;
    return 0;
}

int plat_read_line(std::string &line, size_t limit)
{
    return input_read_line(line, limit, false, 0);
}

int plat_read_line_until(std::string &line, size_t limit, std::uint32_t deadline)
{
    return input_read_line(line, limit, true, deadline);
}

size_t plat_line_lost_at()
{
    return g_line_lost;
}

/* One byte, with a deadline (`timed`) or without. */
static int input_read_byte(bool timed, std::uint32_t deadline)
{
    plat_flush_output();
    if (plat_interrupted()) return -1;
    while (g_input.bytes.empty()) {
        const OsFill got = os_input_fill(g_input, timed, deadline);
        if (got == OS_FILL_TIME_UP) return PLAT_KEY_TIME_UP;
        if (got != OS_FILL_READ || plat_interrupted()) {
            std::string none;
            return input_cut_short(none);
        }
    }
    const int c = static_cast<unsigned char>(g_input.bytes[0]);
    input_take(1);
    return c;
}

int plat_read_byte()
{
    return input_read_byte(false, 0);
}

int plat_read_key_until(std::uint32_t deadline)
{
    return input_read_byte(true, deadline);
}

void plat_discard_typeahead()
{
    if (!plat_stdin_is_terminal()) return;
    input_take(g_input.bytes.size());
    os_discard_typeahead();
}
