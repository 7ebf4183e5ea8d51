/*
** The parts of the operating-system layer that are the same everywhere:
** console output through the C library's standard streams (fully buffered;
** input has a buffer of its own, input.cpp), the names of temporary files,
** the wait for a lock, the clocks with their test overrides, and the reading
** of full-width numbers.
*/
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/charset.h"
#include "platform/os_charset.h"
#include "platform/os_clock.h"
#include "platform/os_console.h"
#include "platform/os_files.h"
#include "platform/platform.h"

/* Enough for most of what a run prints between two reads, so that a text
** reaches the console whole; a longer one is written when the buffer is
** full, wherever that falls (on Windows the console is then written at
** character boundaries, see os_console_drain). */
static const size_t CONSOLE_BUFFER = 32768;

void plat_console_begin()
{
    std::setvbuf(stdout, nullptr, _IOFBF, CONSOLE_BUFFER);
    std::setvbuf(stderr, nullptr, _IOFBF, CONSOLE_BUFFER);
    os_console_begin();
}

void plat_console_end()
{
    plat_flush_output();
    os_console_end();
}

void plat_flush_output()
{
    std::fflush(stdout);
    os_console_drain();
    std::fflush(stderr);
}

static bool is_sjis_lead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

size_t sjis_whole_prefix(const char *data, size_t size)
{
    /* a second byte may look like a lead byte: boundaries are known only
    ** from the start */
    size_t i = 0;
    while (i < size) {
        if (!is_sjis_lead(static_cast<unsigned char>(data[i]))) {
            i++;
            continue;
        }
        if (i + 1 == size) return i;
        i += 2;
    }
    return size;
}

/* ---- Temporary files ---- */

static const size_t HOST_LIMIT = 32;
static const size_t RANDOM_DIGITS = 8;
static const double DAY_SECONDS = 86400.0;

static bool is_host_char(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '_';
}

std::string os_name_host(const std::string &raw)
{
    std::string host;
    for (char ch : raw) {
        if (host.size() == HOST_LIMIT) break;
        host += is_host_char(ch) ? ch : '_';
    }
    return host.empty() ? "host" : host;
}

std::string os_temp_name(const std::string &path, const std::string &host, unsigned long pid,
                         std::uint32_t random)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, ".%lu.%08lx", pid, static_cast<unsigned long>(random));
    return path + ".tmp." + host + tail;
}

std::uint32_t os_temp_random()
{
    /* the tick counter mixed in, where the library's device repeats itself */
    static std::random_device device;
    return static_cast<std::uint32_t>(device()) ^ (plat_os_ticks_ms() * 2654435761u);
}

/* The part of `name` after its last '.' before `end`, moved past: *end
** becomes the position of that '.'; "" when there is none. */
static std::string field_before(const std::string &name, size_t *end)
{
    size_t dot = *end == 0 ? std::string::npos : name.rfind('.', *end - 1);
    if (dot == std::string::npos) return std::string();
    std::string field = name.substr(dot + 1, *end - dot - 1);
    *end = dot;
    return field;
}

bool os_parse_temp_name(const std::string &name, TempOwner *owner)
{
    size_t end = name.size();
    const std::string random = field_before(name, &end);
    const std::string pid = field_before(name, &end);
    const std::string host = field_before(name, &end);
    if (random.size() != RANDOM_DIGITS ||
        random.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    if (pid.empty() || pid.size() > 10 || pid[0] == '0' ||
        pid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (host.empty() || host.size() > HOST_LIMIT) return false;
    for (char ch : host)
        if (!is_host_char(ch)) return false;
    /* what is left: "<name>.tmp" with a name before it */
    if (end <= 4 || name.compare(end - 4, 4, ".tmp") != 0) return false;
    owner->host = host;
    owner->pid = std::strtoul(pid.c_str(), nullptr, 10);
    return true;
}

bool os_temp_is_stale(const TempOwner &owner, const std::string &host, unsigned long self,
                      bool owner_gone, double age)
{
    if (age > DAY_SECONDS) return true;
    return owner.host == host && owner.pid != self && owner_gone;
}

/* ---- Clocks ---- */

int os_lock_wait_ms()
{
    static const int ms = [] {
        const std::string v = plat_getenv("MIPA_LOCK_WAIT_MS");
        return v.empty() ? PLAT_LOCK_WAIT_MS : std::atoi(v.c_str());
    }();
    return ms;
}

static void (*g_lock_notice)(const std::string &path) = nullptr;

void plat_set_lock_notice(void (*notice)(const std::string &path))
{
    g_lock_notice = notice;
}

int os_wait_for_lock(const std::string &path, int wait_ms, const std::function<int()> &try_lock)
{
    const std::uint32_t start = plat_os_ticks_ms();
    bool told = false;
    for (;;) {
        const int rc = try_lock();
        const std::uint32_t waited = plat_os_ticks_ms() - start;
        if (rc != -1 || (wait_ms >= 0 && waited >= static_cast<std::uint32_t>(wait_ms))) return rc;
        if (!told && g_lock_notice && waited >= PLAT_LOCK_NOTICE_MS) {
            g_lock_notice(path);
            told = true;
        }
        os_sleep_ms(20);
    }
}

static std::time_t (*g_now_hook)() = nullptr;
static std::uint32_t (*g_ticks_hook)() = nullptr;

void plat_set_clocks(std::time_t (*now)(), std::uint32_t (*ticks)())
{
    g_now_hook = now;
    g_ticks_hook = ticks;
}

std::time_t plat_time_now()
{
    if (g_now_hook) return g_now_hook();
    static const std::string fake = plat_getenv("MIPA_FAKE_NOW");
    if (!fake.empty()) return static_cast<std::time_t>(std::strtoll(fake.c_str(), nullptr, 10));
    return std::time(nullptr);
}

std::uint32_t plat_ticks_ms()
{
    if (g_ticks_hook) return g_ticks_hook();
    static const std::string fake = plat_getenv("MIPA_FAKE_TICKS");
    if (!fake.empty()) {
        static std::uint32_t next = 0, step = 0;
        static bool parsed = false;
        if (!parsed) {
            char *end = nullptr;
            next = static_cast<std::uint32_t>(std::strtoul(fake.c_str(), &end, 10));
            if (end && *end == ',')
                step = static_cast<std::uint32_t>(std::strtoul(end + 1, nullptr, 10));
            parsed = true;
        }
        std::uint32_t v = next;
        next += step;
        return v;
    }
    return plat_os_ticks_ms();
}

/* Milliseconds until `deadline` on the tick counter, negative once passed
** (modulo 2^32: right across a wrap). */
static std::int32_t ms_until(std::uint32_t deadline)
{
    return static_cast<std::int32_t>(deadline - plat_ticks_ms());
}

/* The longest sleep of plat_sleep_until: an interrupt is looked at after it
** also where a signal does not cut a sleep short (a Windows console event). */
constexpr std::int32_t SLEEP_SLICE_MS = 20;

int plat_sleep_until(std::uint32_t deadline)
{
    const bool test_clock = g_ticks_hook || !plat_getenv("MIPA_FAKE_TICKS").empty();
    for (;;) {
        if (plat_interrupted()) return -1;
        const std::int32_t left = ms_until(deadline);
        if (left <= 0) return 0;
        if (!test_clock) os_sleep_ms(left < SLEEP_SLICE_MS ? left : SLEEP_SLICE_MS);
    }
}

std::string plat_fold_full_width(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const size_t len = plat_char_len(s, i);
        char ascii = 0;
        for (size_t k = 0; k < OS_FOLDED_COUNT && !ascii; k++)
            if (s.compare(i, len, OS_FOLDED_CHARS[k].wide) == 0) ascii = OS_FOLDED_CHARS[k].ascii;
        if (ascii)
            out += ascii;
        else
            out.append(s, i, len);
        i += len;
    }
    return out;
}
