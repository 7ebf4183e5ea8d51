/*
** The operating system's half of the one reader of standard input: raw
** reads that fill the buffer of input.cpp, in the program's encoding.
*/
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/* What one fill of the input buffer brought. */
enum OsFill {
    OS_FILL_READ,        /* bytes were appended */
    OS_FILL_END,         /* end of input, nothing appended */
    OS_FILL_INTERRUPTED, /* an interrupt (plat_catch_interrupts) came before or during the read */
    OS_FILL_TIME_UP,     /* the deadline came first, nothing appended */
};

/* Bytes read from standard input and not yet taken, in the program's
** encoding. `lost` holds, in ascending order, the offsets in `bytes` of the
** characters put in ("?") for ones the console gave that the encoding
** cannot hold. */
struct OsInput {
    std::string bytes;
    std::vector<size_t> lost;
};

/* Reads what standard input has, at least one byte, and appends it to `in`.
** With `timed`, gives up once the tick counter (plat_ticks_ms) has reached
** `deadline`; without, waits as long as it takes. On Windows a console line
** that starts with Ctrl-Z is the end of input, and so is a Ctrl-Z in a pipe
** or file, from there on. */
OsFill os_input_fill(OsInput &in, bool timed, std::uint32_t deadline);

/* The milliseconds to wait before the clock is read again on the way to
** `deadline`: at most 100, so that a test's fixed clock can make the time
** run out while nothing is typed; 0 or less once the deadline has passed. */
std::int32_t os_wait_slice(std::uint32_t deadline);

/* Drops what a terminal holds typed ahead (the buffer's part is dropped by
** plat_discard_typeahead). */
void os_discard_typeahead();
