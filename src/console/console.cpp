/*
** Console conventions: the question idiom, waits and the ends of a run.
*/
#include "console/console.h"

#include <cstdio>

#include "platform/charset.h"
#include "platform/platform.h"

// Puts questions on the console, waits for Enter, prints failure reports and ends the run. Answers
// come in through con_read_line, which takes one line and then drops typed-ahead input, and
// first_word cuts the answer out of it. The closing functions print and wait first and then call
// end_run, which flushes the output and throws RunEnd, so the callers' local objects are destroyed
// on the way out. Reports of a failed write finish in report_write_cause, which adds at most one
// line.
void end_run(int status)
{
    plat_flush_output();
    throw RunEnd{status};
}

void con_wait()
{
    std::string ignored;
    plat_read_line(ignored, LINE_LIMIT);
}

void con_wait_after_interrupt()
{
    if (!plat_interrupt_wants_wait()) return;
    plat_catch_interrupts(true); /* the first is forgotten; a second ends the wait */
    // Without this, a line typed before the interrupt would end the wait at once.
    plat_discard_typeahead();
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    plat_catch_interrupts(false);
}

void pause_and_exit()
{
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    end_run(1);
}

void end_with_closing(int status)
{
    std::printf("プログラムを終了します。\n");
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
    end_run(status);
}

int con_read_line(std::string &line)
{
    int rc = plat_read_line(line, LINE_LIMIT);
    plat_discard_typeahead();
    return rc;
}

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string first_word(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) i++;
    // For "  12 ab" i is 2 and j becomes 4, giving "12"; in blank text both stop at the size and
    // the result is "".
    size_t j = i;
    while (j < text.size() && !is_blank(text[j])) j++;
    return text.substr(i, j - i);
}

std::vector<std::string> split_words(const std::string &text)
{
    std::vector<std::string> words;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && is_blank(text[i])) i++;
        // Blanks are skipped before this test, so trailing ones add no empty word.
        if (i == text.size()) return words;
        size_t j = i;
        while (j < text.size() && !is_blank(text[j])) j++;
        words.push_back(text.substr(i, j - i));
        i = j;
    }
}

std::string ask_token(const char *question, bool newline, bool *at_eof)
{
    std::printf("%s", question);
    std::string line;
    bool eof = con_read_line(line) != 0;
    if (at_eof) *at_eof = eof;
    if (newline) std::printf("\n");
    return first_word(line);
}

std::string ask_until_taken(const char *question, AnswerRefusal refusal, bool newline, bool *at_eof)
{
    *at_eof = false;
    for (int asked = 0;; asked++) {
        std::printf("%s", question);
        std::string line;
        *at_eof = con_read_line(line) != 0;
        if (newline) std::printf("\n");
        if (*at_eof) return "";
        std::string word = first_word(plat_fold_full_width(line));
        // In a double-byte character set a second byte can have the value of an ASCII letter, so
        // the loop steps by whole characters and changes only first bytes.
        for (size_t i = 0; i < word.size(); i += plat_char_len(word, i)) /* not a second byte */
            if (word[i] >= 'A' && word[i] <= 'Z') word[i] = static_cast<char>(word[i] - 'A' + 'a');
        const char *message = refusal(word);
        if (!message) return word;
        std::printf("%s", message);
        // Tested after the refusal with asked counted from 0, so a limit of 3 puts the question
        // four times at most.
        if (asked == ASK_AGAIN_LIMIT) return "";
    }
}

void report_write_cause(const std::string &path, PlatFault fault)
{
    // A folder in the way can surface as another error, such as a refused permission, so what is
    // found on the disk overrides the fault passed in.
    if (plat_dir_exists(path)) fault = PLAT_FAULT_FOLDER;
    switch (fault) {
    case PLAT_FAULT_DISK_FULL:
        std::printf("ディスクに空きがありません。\n");
        break;
    case PLAT_FAULT_DENIED:
        std::printf("書き込む権限がありません。\n");
        break;
    case PLAT_FAULT_READ_ONLY:
        std::printf("読み取り専用になっています。\n");
        break;
    case PLAT_FAULT_FOLDER:
        std::printf("ファイルの場所にフォルダがあります。\n");
        break;
    case PLAT_FAULT_BUSY:
        std::printf("ほかのパソコンで使用中です。\n");
        break;
    case PLAT_FAULT_UNKNOWN:
        break;
    }
}

void report_copy_failure(const std::string &command, const std::string &path, int err)
{
    if (PLAT_NAMES_COPY_COMMAND)
        report_start_failure(command, err);
    else
        std::printf("\"%s\"に書き込めませんでした。(エラー%d)\n", path.c_str(), err);
    report_write_cause(path, plat_fault_of(err));
}

void report_unopenable(const std::string &path, PlatFault fault)
{
    std::printf("\"%s\"が開けませんでした。\n", path.c_str());
    report_write_cause(path, fault);
    std::printf("\n");
    std::printf("プログラムを終了します。\n");
    std::printf("終了するにはEnterキーを押してください。");
    con_wait();
}

void end_unopenable(const std::string &path, PlatFault fault)
{
    // This has already printed the closing text and waited, so end_run follows directly;
    // end_with_closing would ask for Enter twice.
    report_unopenable(path, fault);
    end_run(1);
}

void report_start_failure(const std::string &command, int err)
{
    std::printf("\"%s\"で実行エラー%dが起きました。\n", command.c_str(), err);
}
