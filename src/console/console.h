/*
** Console conventions of every run: questions, waits, closing texts, the end
** of a run and the report of an operation that could not be started.
** The floor above the platform layer: every subsystem and the run use it.
*/
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

/* Longest line read from the console or from any text file. */
constexpr size_t LINE_LIMIT = 255;

/* The file that takes the messages of the programs a run starts (gnuplot's
** standard error, the browser opener's output), in the learner's folder; in
** dat for the record list. */
constexpr const char *HELPERS_LOG = "mipa_helpers.log";

/* How a run ended: thrown by end_run and caught only by run_main, so that
** every end of a run passes one place and tests can see its status. */
struct RunEnd {
    int status;
};

/* Ends the run with `status` (output flushed). Never returns. */
[[noreturn]] void end_run(int status);

/* Prints "終了するにはEnterキーを押してください。", waits and ends with status 1. */
[[noreturn]] void pause_and_exit();

/* Waits until Enter is pressed (returns at once at end of input). */
void con_wait();

/* After a drill or sitting was left on an interrupt and said so, with the
** interrupts no longer caught: where the platform wants it
** (plat_interrupt_wants_wait: Ctrl-C on Windows), prints
** "終了するにはEnterキーを押してください。" and waits for Enter; a second
** interrupt ends the wait. Elsewhere returns at once. */
void con_wait_after_interrupt();

/* Prints "プログラムを終了します。\n" and "終了するにはEnterキーを押してください。",
** waits and ends the run with `status`. */
[[noreturn]] void end_with_closing(int status);

/* The question idiom: prints `question`, reads one line, returns its first
** whitespace-delimited word ("" for an empty line or at end of input), drops
** the rest of the line and typed-ahead input, and prints "\n" unless
** `newline` is false. *at_eof tells whether input had ended. */
std::string ask_token(const char *question, bool newline = true, bool *at_eof = nullptr);

/* How many times a question with fixed answers is asked again after a
** refused answer before the run ends. */
constexpr int ASK_AGAIN_LIMIT = 3;

/* The message for a word that a question does not take, or nullptr when it
** takes the word. */
typedef const char *(*AnswerRefusal)(const std::string &word);

/* A question with fixed answers, asked as ask_token asks: the word is read
** with its upper-case ASCII letters in lower case and, the line read before
** it is split, full-width digits and spaces as ASCII (plat_fold_full_width).
** A refused word's message is printed and the question asked again, up to
** ASK_AGAIN_LIMIT times. Returns the word taken, or "" after the last
** refusal (its message printed) or at end of input (*at_eof set, nothing
** printed). */
std::string ask_until_taken(const char *question, AnswerRefusal refusal, bool newline,
                            bool *at_eof);

/* Reads one line of the console (at most LINE_LIMIT bytes) and drops any
** typed-ahead input. Returns 0, or -1 at end of input. */
int con_read_line(std::string &line);

/* Prints the report of an operation that could not be started:
** "\"%s\"で実行エラー%dが起きました。\n" with its command text and error number. */
void report_start_failure(const std::string &command, int err);

/* Prints in one line the cause of a failed write of `path`, when it is
** known: a folder in the file's place (seen also when `fault` does not say
** so), a full disk, no permission, a read-only file or disk. Nothing for an
** unknown cause. */
void report_write_cause(const std::string &path, PlatFault fault);

/* Reports the file `path` that could not be put in place by a copy: on
** Windows as the copy command `command` that does it there (report_start_failure),
** elsewhere "\"%s\"に書き込めませんでした。(エラー%d)\n" with the path and the
** error; then the line of its cause (report_write_cause). `err` is an error
** of the platform layer. */
void report_copy_failure(const std::string &command, const std::string &path, int err);

/* Reports a file that could not be opened or not be written whole:
** "\"%s\"が開けませんでした。\n" with its path, the line of its cause
** (report_write_cause), "\n", "プログラムを終了します。\n" and the press-Enter
** text, then waits for Enter. The caller returns its failure result (1) or
** ends the run. */
void report_unopenable(const std::string &path, PlatFault fault = PLAT_FAULT_UNKNOWN);

/* report_unopenable, then ends the run with status 1. */
[[noreturn]] void end_unopenable(const std::string &path, PlatFault fault = PLAT_FAULT_UNKNOWN);

/* The first whitespace-delimited word of `text`. */
std::string first_word(const std::string &text);

/* Every whitespace-delimited word of `text`, in order. */
std::vector<std::string> split_words(const std::string &text);
