/*
** The operating system's part of setting the console up for a run, behind
** plat_console_begin and plat_console_end.
*/
#pragma once

/* Called once standard output and standard error are buffered. */
void os_console_begin();

/* Called after the last flush of the run. */
void os_console_end();
