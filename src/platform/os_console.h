/*
** The operating system's part of setting the console up for a run, behind
** plat_console_begin and plat_console_end.
*/
#pragma once

#include <cstddef>

/* Called once standard output and standard error are buffered. */
void os_console_begin();

/* Called after the last flush of the run. */
void os_console_end();

/* Called by plat_flush_output once standard output was flushed: returns when
** what it wrote has reached the console (Windows writes it through a thread
** of its own). */
void os_console_drain();

/* The length of the longest beginning of data[0..size) (which starts a
** character) that ends at a character boundary of Shift_JIS, code page 932:
** all of it unless its last byte is a lead byte (0x81-0x9F, 0xE0-0xFC) whose
** second byte has not come yet. The Windows console is written in such
** pieces, so that no character is split between two writes; portable, so
** that it is tested everywhere. */
size_t sjis_whole_prefix(const char *data, size_t size);
