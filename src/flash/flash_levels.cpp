/*
** The flash levels: the table file and the free set of the name line.
*/
#include "flash/flash_levels.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"

// Turns the level table, or the two words of a free set, into checked FlashLevel and FlashForm
// values, and turns those back into Japanese text. read_flash_levels gathers the file into one
// string for parse_flash_levels, which strips comments and hands each remaining line to
// parse_level_line. The shape and seconds of a line end in parse_flash_form, which also checks a
// free set typed by the learner, so both obey the same limits. The parsers return 0, or 1 with a
// message in `fault`; printing it is left to the caller.
const char *const FLASH_TABLE_FILE = "kyuu_conf" PLAT_SEP "flash.txt";

/* A whole number of digits only, at most 6 of them; -1 otherwise. */
static int read_digits(const std::string &s)
{
    // Six digits keep v at 999999 or less, so the sum below cannot overflow. Empty text is refused
    // instead of being read as 0.
    if (s.empty() || s.size() > 6) return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

/* Seconds as "3" or "3.5" in milliseconds; -1 otherwise. */
static int read_seconds_ms(const std::string &s)
{
    const size_t dot = s.find('.');
    if (dot == std::string::npos) {
        int whole = read_digits(s);
        return whole < 0 || whole > 1000 ? -1 : whole * 1000;
    }
    int whole = read_digits(s.substr(0, dot));
    int tenth = read_digits(s.substr(dot + 1));
    // "3.5" gives whole 3 and tenth 5, hence 3500. "3." and ".5" fail because one side is empty,
    // "3.25" because two digits follow the dot.
    if (whole < 0 || whole > 1000 || tenth < 0 || s.size() - dot - 1 != 1) return -1;
    return whole * 1000 + tenth * 100;
}

// `format` must take the text first, then at most two ints; a format that uses fewer simply
// ignores the rest.
static std::string format_fault(const char *format, const std::string &text, int a = 0, int b = 0)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, format, text.c_str(), a, b);
    return buf;
}

int parse_flash_form(const std::string &shape, const std::string &seconds, FlashForm *out,
                     std::string *fault)
{
    // The split is at the first 'x', so "2x5x3" leaves "5x3" as the count, which read_digits
    // refuses.
    const size_t x = shape.find('x');
    const int digits = x == std::string::npos ? -1 : read_digits(shape.substr(0, x));
    const int count = x == std::string::npos ? -1 : read_digits(shape.substr(x + 1));
    if (digits < 0 || count < 0) {
        *fault =
            format_fault("「%s」は桁数、'x'、口数を続けたもの(例: 2x5)にしてください。", shape);
        return 1;
    }
    if (digits < 1 || digits > FLASH_MAX_DIGITS) {
        *fault = format_fault("「%s」の桁数は1以上%d以下にしてください。", shape, FLASH_MAX_DIGITS);
        return 1;
    }
    if (count < 2 || count > FLASH_MAX_COUNT) {
        *fault = format_fault("「%s」の口数は2以上%d以下にしてください。", shape, FLASH_MAX_COUNT);
        return 1;
    }
    const int ms = read_seconds_ms(seconds);
    // Unreadable seconds arrive as -1 and fall under the minimum, so one message serves both
    // cases.
    if (ms < FLASH_MIN_MS || ms > FLASH_MAX_MS) {
        *fault =
            format_fault("「%s」は0.5から99.9までの秒(小数は1桁まで)にしてください。", seconds);
        return 1;
    }
    if (ms < count * FLASH_MIN_SLOT_MS) {
        *fault = format_fault(
            "「%s」秒では速すぎます。1口あたり0.05秒以上になるようにしてください。", seconds);
        return 1;
    }
    // Written only after every check has passed: a refused form leaves `out` untouched.
    out->digits = digits;
    out->count = count;
    out->ms = ms;
    return 0;
}

/* One line of the table without its comment; 0 with the level, 1 with the fault. */
static int parse_level_line(const std::string &values, int number, FlashLevel *out,
                            std::string *fault)
{
    const std::vector<std::string> words = split_words(values);
    if (words.size() != 4) {
        *fault = "値は「番号 名前 桁数x口数 秒」の順に書いてください。";
        return 1;
    }
    // Numbers must run 1, 2, 3 without gaps, because run_flash's helpers find a level at index
    // number - 1 and the next one at index number.
    if (read_digits(words[0]) != number) {
        *fault = format_fault("「番号」は%sではなく%dにしてください。", words[0], number);
        return 1;
    }
    out->number = number;
    out->name = words[1];
    return parse_flash_form(words[2], words[3], &out->form, fault);
}

int parse_flash_levels(const std::string &text, std::vector<FlashLevel> *out, std::string *fault)
{
    out->clear();
    size_t at = 0;
    // line_no also counts blank and comment lines, so a fault names the line as an editor shows
    // it, while the expected level number comes from the levels stored so far.
    for (int line_no = 1; at < text.size(); line_no++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (split_words(line).empty()) continue;
        FlashLevel level;
        if (parse_level_line(line, static_cast<int>(out->size()) + 1, &level, fault) != 0) {
            char where[32];
            std::snprintf(where, sizeof where, "%d行目: ", line_no);
            *fault = where + *fault;
            return 1;
        }
        out->push_back(level);
    }
    if (out->empty()) {
        *fault = "レベルが1つも書かれていません。";
        return 1;
    }
    return 0;
}

int read_flash_levels(const std::string &path, std::vector<FlashLevel> *out)
{
    TextFile f(path, "r");
    if (!f.is_open()) {
        std::printf("\"%s\"がありません。\n", path.c_str());
        return 1;
    }
    std::string text, line;
    while (f.read_line(line)) text += line; /* each with its line end, as written */
    std::string fault;
    if (parse_flash_levels(text, out, &fault) != 0) {
        std::printf("\"%s\"の%s\n", path.c_str(), fault.c_str());
        return 1;
    }
    return 0;
}

std::string flash_form_text(const FlashForm &form)
{
    char buf[64];
    // 3500 ms prints as 3.5 and 3000 ms as plain 3. One decimal is enough because read_seconds_ms
    // yields only multiples of 100.
    if (form.ms % 1000 == 0)
        std::snprintf(buf, sizeof buf, "%d桁%d口 %d秒", form.digits, form.count, form.ms / 1000);
    else
        std::snprintf(buf, sizeof buf, "%d桁%d口 %d.%d秒", form.digits, form.count, form.ms / 1000,
                      form.ms % 1000 / 100);
    return buf;
}

std::string flash_level_text(const FlashLevel &level)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "レベル%d (%s %s)", level.number, level.name.c_str(),
                  flash_form_text(level.form).c_str());
    return buf;
}

void print_flash_levels(const std::vector<FlashLevel> &levels)
{
    std::printf("  番号  級・段  桁と口数  秒\n");
    for (const FlashLevel &l : levels) {
        const std::string form = flash_form_text(l.form);
        // The columns depend on the single space flash_form_text puts between the count and the
        // seconds.
        const size_t space = form.find(' ');
        std::printf("  %4d  %s  %s  %s\n", l.number, l.name.c_str(), form.substr(0, space).c_str(),
                    form.substr(space + 1).c_str());
    }
}
