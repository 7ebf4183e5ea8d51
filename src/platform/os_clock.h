/*
** The operating system's own millisecond tick counter, behind the test
** overrides of the portable clock functions.
*/
#pragma once

#include <cstdint>

/* The tick counter of the system: milliseconds, wrapping at 2^32. */
std::uint32_t plat_os_ticks_ms();

/* Sleeps about `ms` milliseconds (less when a signal comes). */
void os_sleep_ms(int ms);
