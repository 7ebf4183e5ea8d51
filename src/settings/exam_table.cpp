/*
** The table of examinations: one line per grade, the grade, the sheet's
** categories as <letter><problems>x<points>, the minutes and the pass mark.
*/
#include "settings/exam_table.h"

#include <cstdio>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"

// Turns one line of an examination table into a checked set of rules: the line is cut at '#',
// split into words, each category word is parsed on its own, and the minutes and pass mark are
// checked last, since the pass mark is limited by the total of the parts. Reading a table applies
// this to its lines in grade order, so line number and grade must agree. The parsers hand back a
// fault text, and only the file reader prints it and waits for Enter.
const char *const EXAM_TABLE_FILE = "kyuu_conf" PLAT_SEP "exam.txt";
const char *const ANZAN_EXAM_TABLE_FILE = "kyuu_conf" PLAT_SEP "anzan_exam.txt";

int exam_total(const ExamRules &r)
{
    int total = 0;
    for (const ExamPart &part : r.parts) total += part.count * part.points;
    return total;
}

// Expects the lower-case letter held in an ExamPart: whatever is not 'm' or 'k' gets the division
// name, so an upper-case 'M' would too.
const char *exam_category_name(char category, bool anzan)
{
    if (anzan) return category == 'm' ? "みとり暗算" : category == 'k' ? "かけ暗算" : "わり暗算";
    return category == 'm' ? "見取算" : category == 'k' ? "乗算" : "除算";
}

/* The values of a line: the words before the first '#'. */
static std::vector<std::string> words_before_comment(const std::string &line)
{
    // Without a '#', find gives npos and substr keeps the whole line.
    return split_words(line.substr(0, line.find('#')));
}

/* Digits only, at most six of them (any value the table allows fits). */
static bool read_count(const std::string &text, int *value)
{
    // Six digits give at most 999999, so the sum below cannot overflow an int. Signs and empty
    // text are refused, and *value is written only on success.
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    *value = v;
    return true;
}

// The format must take the text first; numbers it does not use are ignored.
static std::string format_fault(const char *format, const std::string &text, int a = 0, int b = 0)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, format, text.c_str(), a, b);
    return buf;
}

/* One category word such as k20x5. Returns 0, or 1 with *fault. */
static int parse_part(const std::string &word, int kyuu, bool anzan, ExamPart *part,
                      std::string *fault)
{
    size_t x = word.find('x');
    // Division is left out for written grade 9, and mental grades 7 and up take 'm' alone.
    const char *letters = anzan ? (kyuu >= 7 ? "m" : "mkw") : kyuu == 9 ? "mk" : "mkw";
    // The shortest valid word has four characters, as in k5x2. The test for a missing 'x' must
    // precede the substr calls, which compute with its position. For k20x5, x is 3, giving "20"
    // and "5".
    if (word.size() < 4 || std::string(letters).find(word[0]) == std::string::npos ||
        x == std::string::npos || !read_count(word.substr(1, x - 1), &part->count) ||
        !read_count(word.substr(x + 1), &part->points)) {
        *fault = format_fault(letters[1] == '\0' ? "「%s」は種類(m)、問題数、'x'、配点を続けたもの"
                                                   "(例: m50x10)にしてください。"
                              : kyuu == 9 && !anzan
                                  ? "「%s」は種類(m,k)、問題数、'x'、配点を続けたもの"
                                    "(例: k20x5)にしてください。"
                                  : "「%s」は種類(m,k,w)、問題数、'x'、配点を続けたもの"
                                    "(例: k20x5)にしてください。",
                              word);
        return 1;
    }
    part->category = word[0];
    if (part->count < 1 || part->count > EXAM_MAX_COUNT) {
        *fault = format_fault("「%s」の問題数は1以上%d以下にしてください。", word, EXAM_MAX_COUNT);
        return 1;
    }
    if (part->points < 1 || part->points > EXAM_MAX_POINTS) {
        *fault = format_fault("「%s」の配点は1以上%d以下にしてください。", word, EXAM_MAX_POINTS);
        return 1;
    }
    return 0;
}

int parse_exam_rules_line(const std::string &line, int kyuu, ExamRules *out, std::string *fault,
                          bool anzan)
{
    // Filled locally, so that *out stays untouched when the line is refused.
    ExamRules r;
    r.kyuu = kyuu;
    std::vector<std::string> words = words_before_comment(line);
    if (words.size() < 4 || words.size() > 6) {
        *fault = "値は「級 種類と問題数x配点(1-3個) 時間 合格点」の順に書いてください。";
        return 1;
    }
    int grade = 0;
    if (!read_count(words[0], &grade) || grade != kyuu) {
        *fault = format_fault("「級」は%sではなく%dにしてください。", words[0], kyuu);
        return 1;
    }
    // Skips the grade in front and the minutes and pass mark at the end: with five words, k runs
    // over 1 and 2.
    for (size_t k = 1; k + 2 < words.size(); k++) {
        ExamPart part;
        if (parse_part(words[k], kyuu, anzan, &part, fault) != 0) return 1;
        for (const ExamPart &seen : r.parts) {
            if (seen.category == part.category) {
                *fault = format_fault("種類'%s'は1回だけにしてください。", words[k].substr(0, 1));
                return 1;
            }
        }
        r.parts.push_back(part);
    }
    const std::string &minutes = words[words.size() - 2];
    if (!read_count(minutes, &r.minutes) || r.minutes < 1 || r.minutes > EXAM_MAX_MINUTES) {
        *fault = format_fault("「時間」は%sではなく1から%dまでの分にしてください。", minutes,
                              EXAM_MAX_MINUTES);
        return 1;
    }
    const std::string &pass = words.back();
    // Needs all parts parsed: m20x5 and k10x10 give 100 + 100, so the pass mark may be at most
    // 200.
    const int total = exam_total(r);
    if (!read_count(pass, &r.pass_mark) || r.pass_mark < 1 || r.pass_mark > total) {
        *fault =
            format_fault("「合格点」は%sではなく1以上%d以下(満点)にしてください。", pass, total);
        return 1;
    }
    *out = r;
    return 0;
}

int read_exam_rules(const std::string &path, int kyuu, ExamRules *out, bool anzan)
{
    TextFile f(path, "r");
    if (!f.is_open()) {
        std::printf("\"%s\"がありません。\n終了するにはEnterキーを押してください。", path.c_str());
        con_wait();
        return 1;
    }
    const int grades = anzan ? 10 : 9;
    // Reads on past the wanted grade, so a fault in any grade's line refuses the table, even after
    // *out was set. A blank or comment-only line counts as a grade's line and is refused for
    // having too few words.
    for (int grade = 1; grade <= grades; grade++) {
        std::string line, fault;
        if (!f.read_line(line)) {
            std::printf("\"%s\"から%d行目(%d級の試験)が読み込めません。\n"
                        "終了するにはEnterキーを押してください。",
                        path.c_str(), grade, grade);
            con_wait();
            return 1;
        }
        ExamRules r;
        if (parse_exam_rules_line(line, grade, &r, &fault, anzan) != 0) {
            std::printf("\"%s\"の%d行目(%d級の試験): %s\n終了するにはEnterキーを押してください。",
                        path.c_str(), grade, grade, fault.c_str());
            con_wait();
            return 1;
        }
        if (grade == kyuu) *out = r;
    }
    return 0;
}
