/*
** Target time and grade changes: the time forms, the confirmation and the
** rewrite of the settings file through a temporary copy.
*/
#include "settings/editing.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/textfile.h"
#include "settings/rewrite.h"
#include "settings/values.h"

/* The temporary file as the Windows messages name it. */
static const char *const TMP_FILE = "dum2";

void split_minutes(double minutes, int *whole, double *seconds)
{
    if (!(minutes > INT_MIN && minutes < INT_MAX)) { /* more minutes than an int holds */
        *whole = minutes < 0 ? INT_MIN : INT_MAX;
        *seconds = 0.0;
        return;
    }
    *whole = static_cast<int>(minutes);
    *seconds = (minutes - *whole) * 60.0;
}

int read_target_text(const std::string &text, double *minutes)
{
    size_t apos = text.find('\'');
    size_t quote = text.find('"');
    bool quote_form = apos != std::string::npos && quote != std::string::npos;
    bool decimal_form = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    if ((!quote_form && !decimal_form) || (quote_form && quote < apos)) return 1;
    if (decimal_form) {
        *minutes = std::strtod(text.c_str(), nullptr);
        return 0;
    }
    int whole = atoi_value(text.substr(0, apos));
    int seconds = atoi_value(text.substr(apos + 1, quote - apos - 1));
    if (seconds >= 60) return 2;
    *minutes = whole + seconds * (1.0 / 60.0);
    return 0;
}

/* The message for a target time text that cannot be read, or nullptr. */
static const char *target_text_fault(const std::string &text)
{
    double minutes;
    int rc = read_target_text(text, &minutes);
    if (rc == 1) return "目標時間が3分30秒のときは、 3.5 もしくは 3'30\" のように設定します。\n\n";
    if (rc == 2)
        return "目標時間が3分30秒のときは、\"3.5\"もしくは\"3'30\"で設定します。\n"
               "秒を設定するとは60までの整数で設定します。\n\n";
    return nullptr;
}

/* Reads a target time text into minutes, or ends the run after the form or
** seconds messages. */
static double parse_target_text(const std::string &text)
{
    if (const char *fault = target_text_fault(text)) {
        std::printf("%s", fault);
        end_with_closing(1);
    }
    double minutes = 0.0;
    read_target_text(text, &minutes);
    return minutes;
}

/* An answer to the confirmation: y, n or another target time. */
static const char *refuse_confirmation(const std::string &word)
{
    return word == "y" || word == "n" ? nullptr : target_text_fault(word);
}

/* The rewrite in progress: the settings file as read, its lines taken in
** turn, the new content gathered here. It is written only when it is
** complete, so that a refusal leaves no file behind, and only over the file
** as it was read, so that a change another run made meanwhile is not lost. */
struct Rewrite {
    TextFile *settings;
    const std::string *path;
    SettingsText read;
    size_t next = 0;
    std::string text;
    std::string done; /* what is changed, shown once the file is replaced */
};

static void start_rewrite(Rewrite &w)
{
    if (read_settings_text(*w.settings, &w.read) != 0)
        std::printf("fseek 関数の実行に失敗しました: %s\n", std::strerror(errno));
    w.next = 0;
    w.text.clear();
    w.done.clear();
}

/* Takes the next settings line (whole, with its line end) or ends the run
** with the line's message. */
static std::string rewrite_line(Rewrite &w, const char *label)
{
    if (w.next == w.read.lines.size()) {
        std::printf("\"%s\"から「%s」の行が読み込めません。\n終了するにはEnterキーを押してください。",
                    w.path->c_str(), label);
        con_wait();
        end_run(1);
    }
    return w.read.lines[w.next++];
}

/* Puts the new content in place of the settings file, tells what was
** changed once it is there, and ends the run. */
[[noreturn]] static void finish_rewrite(Rewrite &w)
{
    w.settings->close();
    if (replace_settings_file(*w.path, w.read, w.text, TMP_FILE) == 0)
        std::printf("%s", w.done.c_str());
    end_with_closing(1);
}

/* The rest of a target line after its value: the text after the number's
** characters (get_double_rest), without an exponent that followed them, so
** that the new value is not read with the old value's exponent. */
static std::string rest_after_value(const std::string &line)
{
    std::string rest;
    get_double_rest(line, &rest);
    if (rest.empty() || (rest[0] != 'e' && rest[0] != 'E')) return rest;
    size_t k = 1;
    if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) k++;
    size_t digits = k;
    while (k < rest.size() && rest[k] >= '0' && rest[k] <= '9') k++;
    return k > digits ? rest.substr(k) : rest;
}

static const struct {
    char letter;
    const char *label;
    const char *range_format;
    const char *done_format;
} TARGET_LINES[3] = {
    {'m', "見取り算目標時間", "「見取り算目標時間」は%lfではなく0.1-60[分]にしてください。\n\n",
     "見取り算の目標時間を%.2lf分(%d'%02.0f\")に変更しました。\n\n"},
    {'k', "掛算目標時間", "「掛算目標時間」は%lfではなく0.1-60[分]にしてください。\n\n",
     "掛算の目標時間を%.2lf分(%d'%02.0f\")に変更しました。\n\n"},
    {'w', "割算目標時間", "「割算目標時間」は%.2lfではなく0.1-60[分]にしてください。\n\n",
     "割算の目標時間を%.2lf分(%d'%02.0f\")に変更しました。\n\n"},
};

[[noreturn]] static void rewrite_target(Rewrite &w, char letter, double value)
{
    start_rewrite(w);
    w.text += rewrite_line(w, "級");
    for (const auto &t : TARGET_LINES) {
        std::string line = rewrite_line(w, t.label);
        if (t.letter != letter) {
            w.text += line;
            continue;
        }
        if (value < 0.1 || value > 60.0) {
            std::printf(t.range_format, value);
            end_with_closing(1);
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%lf", value);
        w.text += join_double_rest(buf, rest_after_value(line));
        int whole;
        double seconds;
        split_minutes(value, &whole, &seconds);
        char done[128];
        std::snprintf(done, sizeof done, t.done_format, value, whole, seconds);
        w.done = done;
    }
    finish_rewrite(w);
}

[[noreturn]] static void rewrite_grade(Rewrite &w, const std::string &text, const std::string &name)
{
    int new_kyuu = atoi_value(text);
    start_rewrite(w);
    std::string line = rewrite_line(w, "級");
    if (new_kyuu < 0 || new_kyuu > 9) {
        std::printf("級は%dではなく0-9にしてください。\n\n", new_kyuu);
        end_with_closing(1);
    }
    std::string rest;
    int old_kyuu = get_int_rest(line, &rest);
    if (new_kyuu == 0 && old_kyuu >= 1 && old_kyuu <= 9) {
        std::printf("9-1級から0級(条件詳細設定時)への級変更はできません。\n");
        std::printf("いったん、\"%s r\"でユーザファイルを削除してください。\n\n", name.c_str());
        end_with_closing(1);
    }
    w.text += join_int_rest(std::to_string(new_kyuu), rest);
    char done[128];
    std::snprintf(done, sizeof done, "級を\"%d級\"から\"%d級\"に変更しました。\n\n", old_kyuu,
                  new_kyuu);
    w.done = done;
    for (const auto &t : TARGET_LINES) w.text += rewrite_line(w, t.label);
    finish_rewrite(w);
}

void change_target_time(int kyuu, char letter, const std::string &text, TextFile &settings,
                        const std::string &path, const std::string &name)
{
    (void)kyuu;
    Rewrite w;
    w.settings = &settings;
    w.path = &path;
    if (letter == 'c') rewrite_grade(w, text, name);

    double value = parse_target_text(text);
    for (;;) {
        int whole;
        double seconds;
        split_minutes(value, &whole, &seconds);
        char question[1024]; /* room for the digits of any time a line can hold */
        std::snprintf(
            question, sizeof question,
            "新しい目標時間を%.2lf分(%d'%02.0f\")に変更しますか?\n\t(y/n(終了)/別の目標時間): ",
            value, whole, seconds);
        bool eof = false;
        std::string answer = ask_until_taken(question, refuse_confirmation, false, &eof);
        if (answer == "y") rewrite_target(w, letter, value);
        if (answer == "n" || eof) {
            std::printf("\nプログラムを終了します。\n");
            std::printf("終了するにはEnterキーを押してください。");
            con_wait();
            end_run(1);
        }
        if (answer.empty()) end_with_closing(1); /* refused once more than it is asked again */
        read_target_text(answer, &value);
    }
}
