/*
** The portable half of the console read with a deadline: the line is read
** through the C library's stream, one byte at a time, whenever the
** operating system's half says that a byte can be read without waiting.
*/
#pragma once

#include <cstdint>
#include <string>

/* Whether standard input can give a byte (or its end) without blocking,
** waiting at most `ms` milliseconds (0: only a look). Bytes the C library
** already holds in its buffer count. */
using PlatInputReady = bool (*)(int ms);

/* The loop of plat_read_line_until over `ready`; same results. */
int plat_read_line_polled(std::string &line, size_t limit, std::uint32_t deadline,
                          PlatInputReady ready);

/* After a read of standard input met its end: whether an interrupt
** (plat_catch_interrupts) ended it. On Windows a Ctrl-C ends a console read
** before its handler, which runs on a thread of its own, has noted it: this
** waits a moment for the handler to finish. */
bool os_read_ended_by_interrupt();
