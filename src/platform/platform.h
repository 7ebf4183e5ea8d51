/*
** Operating-system layer: console input, file operations, child programs,
** clocks and the user's special folders. Nothing outside this folder calls the OS.
*/
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

/* The folder separator of this platform, as a character and as a string. */
#ifdef _WIN32
#define PLAT_SEP "\\"
#else
#define PLAT_SEP "/"
#endif

/* The yen mark as this platform's console shows it: the byte 0x5C under
** Shift_JIS, the sign U+00A5 under UTF-8. */
#ifdef _WIN32
#define PLAT_YEN "\\"
#else
#define PLAT_YEN "\u00a5"
#endif

/* The same encoding as gnuplot's "set encoding" names it. */
#ifdef _WIN32
#define PLAT_GP_ENCODING "sjis"
#else
#define PLAT_GP_ENCODING "utf8"
#endif

/* The null device, as files and programs name it. */
#ifdef _WIN32
#define PLAT_NULL_DEVICE "nul"
#else
#define PLAT_NULL_DEVICE "/dev/null"
#endif

/* Whether a settings file that could not be put in place is reported as the
** copy command that puts it there on this platform ("copy dum2 <file>"). */
#ifdef _WIN32
#define PLAT_NAMES_COPY_COMMAND 1
#else
#define PLAT_NAMES_COPY_COMMAND 0
#endif

/* The encoding of every text the program writes, as HTML names it. */
#ifdef _WIN32
#define PLAT_CHARSET "Shift_JIS"
#else
#define PLAT_CHARSET "UTF-8"
#endif

/* Files that only an installation folder laid out for the other platform
** holds (its program, its desktop link template), and that platform's name:
** the texts of such a folder are written for the other platform (Shift_JIS
** on Windows, UTF-8 on Linux), and its learners' names with them. */
#ifdef _WIN32
#define PLAT_OTHER_FOLDER_FILES                                                                    \
    {                                                                                              \
        "mipa", "templete\\mipa.desktop"                                                           \
    }
#define PLAT_OTHER_FOLDER_TEXT "Linux用(mipaとUTF-8の文字)"
#define PLAT_NAME "Windows"
#else
#define PLAT_OTHER_FOLDER_FILES                                                                    \
    {                                                                                              \
        "mipa.exe", "templete/mipa.lnk"                                                            \
    }
#define PLAT_OTHER_FOLDER_TEXT "Windows用(mipa.exeとシフトJISの文字)"
#define PLAT_NAME "Linux"
#endif

/* ---- Console ---- */

/* Sets the console up for the run, before anything is printed: standard
** output and standard error become fully buffered, so that each text reaches
** the terminal whole (plat_flush_output empties them before every read, wait
** and child program). On Windows, when the process has a console, its output
** and input code pages become 932 (the program's texts) until plat_console_end,
** and also a Ctrl-C, Ctrl-Break or closed window gives the learner's back. */
void plat_console_begin();

/* Flushes output and gives the console back what plat_console_begin changed. */
void plat_console_end();

/* Flushes standard output (and standard error), so that everything printed so
** far is visible before input is read or a child program starts. */
void plat_flush_output();

/* Standard input is read through one buffer of this layer, which every read
** below takes from: on Windows a console's characters are converted there to
** code page 932. */

/* Reads one line from standard input into `line` without its line end,
** keeping at most `limit` bytes of it; the rest of a longer line is read and
** dropped. Flushes output first. Returns 0, or -1 at end of input when nothing
** was read and after an interrupt (plat_catch_interrupts; `line` is then
** empty). */
int plat_read_line(std::string &line, size_t limit);

/* The byte of the line last read (plat_read_line, plat_read_line_until)
** where the first character stands that the console gave but the program's
** encoding cannot hold: a "?" was put in its place (one for each half of a
** character beyond U+FFFF). npos when there is none: always on POSIX, whose
** terminal gives UTF-8, and for pipes and files, whose bytes are kept. */
size_t plat_line_lost_at();

/* Reads one byte from standard input; returns it, or -1 at end of input or
** after an interrupt. */
int plat_read_byte();

/* The result of plat_read_key_until when the deadline came first. */
#define PLAT_KEY_TIME_UP (-2)

/* Reads one byte from standard input like plat_read_byte, but stops waiting
** once the tick counter has reached `deadline`: returns the byte, -1 at end
** of input or after an interrupt, or PLAT_KEY_TIME_UP. A byte already read
** is returned also after the deadline. A terminal in line mode gives its
** bytes once Enter is pressed. */
int plat_read_key_until(std::uint32_t deadline);

/* While `on`, an interrupt does not end the process but is noted: SIGINT,
** SIGTERM and SIGHUP (a signal the process was started ignoring stays
** ignored); on Windows Ctrl-C and Ctrl-Break. A console read in progress or
** started later then returns -1 as at end of input, and plat_interrupted()
** tells why. On Windows a closed console window, a log-off or a shutdown is
** noted and then ends the process as it always does (the console read sees
** end of input meanwhile). `on` forgets an earlier interrupt; off restores
** what the signals did before. */
void plat_catch_interrupts(bool on);

/* Whether an interrupt was noted since plat_catch_interrupts(true). */
bool plat_interrupted();

/* Whether a run that ends after the interrupt should wait for Enter, so that
** its last words can be read before the console goes: on Windows after
** Ctrl-C or Ctrl-Break (a console opened for the program closes with it).
** Not after a closed window, a log-off or a shutdown, nor on POSIX, whose
** terminal stays (and SIGTERM and SIGHUP ask for an end without a wait). */
bool plat_interrupt_wants_wait();

/* Reads one line like plat_read_line, but stops waiting once the tick
** counter (plat_ticks_ms, test overrides included) has reached `deadline`,
** also in the middle of a line being typed. Returns 0, -1 at end of input
** when nothing was read and after an interrupt (as plat_read_line; `line`
** is then empty, also when part of it was typed), or 1 when the deadline
** came first: what was typed of the line is then dropped (at a terminal it
** may still be waiting there; plat_discard_typeahead drops it). A whole line
** already read is returned also after the deadline. */
int plat_read_line_until(std::string &line, size_t limit, std::uint32_t deadline);

/* Drops input typed ahead at a terminal (nothing happens on pipes and files,
** whose following lines are answers the caller has not yet asked for). */
void plat_discard_typeahead();

bool plat_stdin_is_terminal();
bool plat_stdout_is_terminal();

/* Columns and rows of the terminal on standard output; false when it is none. */
bool plat_terminal_size(int *cols, int *rows);

/* Whether a graphical display can be reached, so that programs may open
** windows on it (an X or Wayland display whose socket accepts a connection). */
bool plat_display_available();

/* A screen of its own for a display that is drawn and cleared in place, on
** a console that is driven through its own functions (Windows): a new
** screen buffer made the active one, its cursor hidden; its columns and rows
** in *cols and *rows. Returns 0, or -1 where there is none (POSIX, whose
** terminals take control sequences, and output that is no console): the
** caller then writes those sequences. */
int plat_screen_begin(int *cols, int *rows);

/* Clears the screen of plat_screen_begin and writes each of `rows` (one
** byte a column) at row top + k, column left, counted from 0. */
void plat_screen_show(const std::vector<std::string> &rows, int top, int left);

/* Makes the console's own screen, as before plat_screen_begin, the active one again. */
void plat_screen_end();

/* Waits until the tick counter (plat_ticks_ms, test overrides included) has
** reached `deadline`. Returns 0, or -1 as soon as an interrupt is noted
** (plat_catch_interrupts). With a test clock it does not sleep but reads
** the clock again, each reading moving it on. */
int plat_sleep_until(std::uint32_t deadline);

/* ---- Files and folders ---- */

bool plat_file_exists(const std::string &path);
bool plat_dir_exists(const std::string &path);

/* The size in bytes of a file (the holes of a sparse file included), -1
** when there is none (or a folder) at `path`. */
long long plat_file_size(const std::string &path);

/* Creates one folder. Returns 0 (also when it already exists) or an errno. */
int plat_make_dir(const std::string &path);

/* Changes the working directory. Returns 0 or -1. */
int plat_change_dir(const std::string &path);

/* The working directory's full path, or "" when it cannot be read. */
std::string plat_current_dir();

/* A text of the program's encoding in UTF-8, for files that other programs
** read as UTF-8 (a spreadsheet's CSV file): as it is on Linux; converted
** from code page 932 on Windows, where a byte that starts no character
** becomes U+FFFD. */
std::string plat_text_to_utf8(const std::string &s);

/* Removes one file; failures are ignored. */
void plat_remove_file(const std::string &path);

/* Makes a file executable for everyone who may read it (desktop entries
** must be, to be started). */
void plat_make_executable(const std::string &path);

/* Copies `src` over `dst`. A missing source is not an error (nothing is
** copied). Returns 0, or -1 with *err set when the copy failed; `dst` is then
** left as it was. */
int plat_copy_file(const std::string &src, const std::string &dst, int *err);

/* A new name beside `path` for a temporary file of this process that is to
** replace `path` when it is finished: "<path>.tmp.<host>.<pid>.<random>",
** which says whose it is (plat_remove_stale_temps). */
std::string plat_temp_path(const std::string &path);

/* This computer's name as temporary file names carry it: letters, digits,
** '-' and '_' only ("host" when it has none). */
std::string plat_host_name();

/* Puts the finished file `tmp` in place of `target` in one step, so that a
** reader sees either the old or the new content. The content is not forced
** to disk first (for files made anew on every run). Returns 0 or -1 with *err. */
int plat_replace_file(const std::string &tmp, const std::string &target, int *err);

/* Removes a folder with everything in it, without following links out of it.
** Returns 0 (also when it did not exist) or -1 with *err. */
int plat_remove_tree(const std::string &path, int *err);

/* Lists the full paths of all files below `dir` whose names end in `suffix`,
** sorted as text. Returns 0 or -1 with *err. */
int plat_list_files(const std::string &dir, const std::string &suffix,
                    std::vector<std::string> &paths, int *err);

/* At a hole of a sparse file (bytes never written, which read as NULs),
** moves `fp` (opened for reading in binary) past it and returns its size;
** returns 0 elsewhere, or where the file system tells no holes. */
long long plat_skip_hole(std::FILE *fp);

/* Appends `text` to `path` with one write under the lock of the file's end
** (waiting for it as long as another holds it) and forces it to disk, so
** that a crash or a second writer, also on another computer, never leaves a
** partial line; a file whose last line was cut short (no line end) gets its
** line end first, so that `text` starts a line. Returns 0 or -1 with *err
** (the file is then unchanged). */
int plat_append_durably(const std::string &path, const std::string &text, int *err);

/* Writes `text` to the finished file `path` durably (a temporary file beside
** it, flushed to disk and renamed over it). Returns 0 or -1 with *err. */
int plat_write_file_atomically(const std::string &path, const std::string &text, int *err);

/* Replaces `path` with `text` (as plat_write_file_atomically does) only
** while the file still holds `expected`, the content its caller read it with
** and changed: `expected` as this platform's text files are read (line ends
** as "\n"). The new content is written and flushed to disk first; then the
** file is locked, compared and replaced, with nothing written between the
** comparison and the replacement. Every rewrite through this function holds
** the lock from the comparison to the replacement, so of two runs that read
** one content only the first replaces it and the second finds the file
** changed. Returns 0; 1 when the file holds other content or is missing (it
** is then left as it was); -1 with *err when it could not be read, locked
** or written. */
int plat_replace_if_unchanged(const std::string &path, const std::string &expected,
                              const std::string &text, int *err);

/* Every writer above that replaces an existing file gives the new file the
** old one's mode (on Windows its hidden, system and archive attributes), and
** refuses a file whose owner made it read-only (no write permission for its
** owner; on Windows the read-only attribute), by those bits alone, so that
** it holds for an administrator too: -1 with *err, whose plat_fault_of is
** PLAT_FAULT_READ_ONLY. */

/* Removes the temporary files that runs killed while writing left in `dir`
** (not below it): only names of exactly the form plat_temp_path gives; of
** them those of this host whose process has ended, and those of another
** host or of a process id now reused only when they are older than a day.
** Other names ("notes.tmp4000000") stay; failures are ignored. */
void plat_remove_stale_temps(const std::string &dir);

/* Test hooks of the writers above: the environment variable
** MIPA_FAIL_WRITE=<text> makes each of them fail with ENOSPC, before writing
** anything, for every path that contains <text> (a full disk for those
** files). MIPA_PAUSE_REWRITE=<text> makes plat_replace_if_unchanged, for a
** path that contains <text>, wait once the new content is on disk and
** before the file is locked and compared: it makes the file "<path>.paused"
** and goes on when that file is gone again (or after 30 seconds). */

/* ---- Writes shared between computers ----
**
** A file that runs on several computers can write at once (a class's folder
** on a file server) is written in one of two ways, each under the byte-range
** lock that a file server keeps between its clients (fcntl record locks;
** LockFileEx on Windows): an append (plat_append_durably) locks the file's
** end, writes its line at the end it then reads and forces it to disk; a
** rewrite (plat_write_file_atomically, plat_replace_if_unchanged,
** plat_replace_file) writes and flushes its new file first, then locks the
** old one, compares where it must, and renames, trying a rename that the
** server refuses again for a few seconds and never leaving the file missing.
** An append waits for its lock as long as it takes; a rewrite gives up after
** PLAT_LOCK_WAIT_MS with an error whose plat_fault_of is PLAT_FAULT_BUSY. */

/* How long a rewrite, and a run that begins, waits for a lock. */
#define PLAT_LOCK_WAIT_MS 10000

/* How long a write waits before it tells the notice below. */
#define PLAT_LOCK_NOTICE_MS 1000

/* Sets the function told once a write, or the wait below, has waited
** PLAT_LOCK_NOTICE_MS for the lock of `path`, so that it can say that it
** waits; nullptr tells nothing. */
void plat_set_lock_notice(void (*notice)(const std::string &path));

/* Waits, at most PLAT_LOCK_WAIT_MS, until `path` could be locked for
** writing, and lets it go at once: whether another run or computer is
** writing it. Returns 0 when it could be locked (or there is no such file),
** 1 when it stayed locked, -1 with *err when it could not be opened. */
int plat_wait_for_lock(const std::string &path, int *err);

/* What an error of a file operation says of its cause, as far as it tells. */
enum PlatFault {
    PLAT_FAULT_UNKNOWN,
    PLAT_FAULT_DISK_FULL, /* no room left on the disk (or the user's quota) */
    PLAT_FAULT_DENIED,    /* no permission to write there */
    PLAT_FAULT_READ_ONLY, /* the file, or its disk, is read-only */
    PLAT_FAULT_FOLDER,    /* a folder in the file's place */
    PLAT_FAULT_BUSY,      /* locked by another run or computer all the while */
};

/* The cause of `err`, an error of this layer's file functions (an errno; a
** system error code on Windows). */
PlatFault plat_fault_of(int err);

/* The cause of `e`, an errno of the C library's file functions (fopen,
** fwrite, fclose). */
PlatFault plat_fault_of_errno(int e);

/* Whether `path` is itself a symbolic link (on Windows also a junction). */
bool plat_is_link(const std::string &path);

/* The full path of the file or folder at `path` with every link on the way
** followed, or "" when it cannot be resolved (missing, a loop). */
std::string plat_real_path(const std::string &path);

/* Whether `name` can be one file or folder name on this platform's file
** systems (no separator, no reserved character). */
bool plat_name_is_portable(const std::string &name);

/* ---- Programs ---- */

/* Opens a document or page with the desktop's opener without waiting for it
** (MIPA_OPENER names another opener). Returns 0 when the opener was started;
** 1 when there is no opener to start, or (Windows) the shell could not open
** the document: reported on standard error as a command interpreter would,
** and no failure of the run; or -1 with *err when no child process can be
** started at all.
** With `log` (Linux), the opener's standard output and standard error, and
** so those of the browser it starts, are appended to the file `log` (as
** plat_run_program's log is opened), and the opener is watched for
** PLAT_OPENER_WATCH_MS: when it ends within that time with a failure status,
** returns 2 with that status in *err. An opener still running then is taken
** as started, and the run does not wait for it. */
int plat_open_document(const std::string &path, int *err, const std::string &log = std::string());

/* How long plat_open_document watches an opener that has a log. */
#define PLAT_OPENER_WATCH_MS 2000

/* Where plat_run_program puts a program's standard error: appended to the
** file `path` (created when missing, started anew when it has grown beyond
** 1 MiB), except each appearance of `shown`, which goes to this process's
** standard error as it comes (a prompt the program shows before it reads the
** console). `written` receives the last 4 KiB of what went to the log.
** `taken` tells whether the log was used: when it cannot be opened, and on
** Windows, the standard error is this process's as without a log. */
struct PlatErrorLog {
    std::string path;
    std::string shown;
    std::string written;
    bool taken = false;
};

/* Runs a program with its arguments (argv[0] is looked up on PATH) and waits
** for it to end. With `discard_output` its standard output goes to the null
** device; with `log` its standard error goes there. Returns the program's
** exit status (127 when it could not be found, reported on standard error;
** on Windows 126, not reported, when it cannot start in the working folder
** because that folder's path is too long for a program's working folder),
** or -1 with *err when nothing could be started. */
int plat_run_program(const std::vector<std::string> &argv, bool discard_output, int *err,
                     PlatErrorLog *log = nullptr);

/* Runs a program with its arguments (argv[0] is looked up on PATH) on the
** console, sharing its input and output, and waits for it to end: an editor
** the learner works in. On Linux Ctrl+C and Ctrl+\ meanwhile end only the
** program, not this one.
** Returns its exit status (128 + the signal when a signal ended it), or -1
** with *err when it could not be started (ENOENT, ERROR_FILE_NOT_FOUND on
** Windows, when there is no such program). */
int plat_run_in_foreground(const std::vector<std::string> &argv, int *err);

/* The value of an environment variable, or "" when it is not set. */
std::string plat_getenv(const char *name);

/* ---- Clocks ---- */

/* Calendar time in whole seconds since 1970-01-01 00:00 UTC. */
std::time_t plat_time_now();

/* The millisecond tick counter; it wraps around at 2^32. */
std::uint32_t plat_ticks_ms();

/* Local broken-down time of a calendar time. */
std::tm plat_local_time(std::time_t t);

/* Test hooks: replace the two clocks (nullptr restores the real ones). The
** environment variables MIPA_FAKE_NOW (seconds) and MIPA_FAKE_TICKS
** ("start,step": each reading adds step) do the same for whole runs. */
void plat_set_clocks(std::time_t (*now)(), std::uint32_t (*ticks)());

/* ---- Special folders of the user account ("" when unavailable) ---- */

/* The program's own application-data folder (created when missing). */
std::string plat_app_data_dir();

/* The user's desktop folder (must exist). */
std::string plat_desktop_dir();

/* The full path of the running program. */
std::string plat_program_path(const char *argv0);

/* Makes the folder that holds the running program the working directory
** (/proc/self/exe on Linux, the module's own path on Windows, so that a path
** the console's code page cannot write works too). Returns 0, or -1 when the
** folder cannot be found or entered; the working directory is then unchanged. */
int plat_enter_program_dir();
