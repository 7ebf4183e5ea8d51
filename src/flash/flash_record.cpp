/*
** The flash record and the learner's flash level.
*/
#include "flash/flash_record.h"

#include <cstdio>
#include <map>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/line_blocks.h"
#include "records/record.h"

std::string flash_record_file(const std::string &name)
{
    return name + "_flash.txt";
}

std::string flash_level_file(const std::string &name)
{
    return name + "_flash_level.txt";
}

std::string format_flash_line(const FlashSession &s)
{
    const std::tm lt = plat_local_time(s.end_time);
    char buf[128];
    // tm_year counts from 1900, so subtracting 100 writes 2025 (125) as 25. This exact layout
    // matters beyond the file's looks: read_flash_line formats its values again through here and
    // refuses a line that differs, so a changed format makes records already written unreadable.
    std::snprintf(buf, sizeof buf, "%10ld %02d/%02d/%02d %02d:%02d:%02d %d %d %d\n",
                  static_cast<long>(s.end_time - T_BASE), lt.tm_year - 100, lt.tm_mon + 1,
                  lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, s.level, s.sets, s.right);
    return buf;
}

/* A number of digits only, at most 10 of them, into *value. */
static bool read_number(const std::string &word, long long *value)
{
    // Ten digits at most keep v far from overflowing a long long. A sign is no digit, so "-5" is
    // refused and no caller sees a negative value.
    if (word.empty() || word.size() > 10) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

bool read_flash_line(const std::string &line, FlashSession *s)
{
    std::vector<std::string> w = split_words(line);
    // The words are seconds, date, time, level, sets and right. Date and time (w[1], w[2]) are not
    // parsed here; the comparison with the rewritten line checks them.
    if (w.size() != 6) return false;
    long long sec, level, sets, right;
    if (!read_number(w[0], &sec) || !read_number(w[3], &level) || !read_number(w[4], &sets) ||
        !read_number(w[5], &right))
        return false;
    // Checked while still long long, so that the casts below cannot cut a ten-digit number down to
    // one that looks valid.
    if (level < 1 || level > FLASH_MAX_LEVEL || sets < 1 || sets > FLASH_MAX_SETS || right > sets)
        return false;
    FlashSession r;
    r.end_time = static_cast<std::time_t>(sec) + T_BASE;
    r.level = static_cast<int>(level);
    r.sets = static_cast<int>(sets);
    r.right = static_cast<int>(right);
    /* the line must be what the writer writes for these values (its line
    ** end, also a Windows one, aside): the date then is that of its seconds */
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // This also refuses other spellings of good values, such as a level "07", which reads as 7 and
    // is written back as "7".
    if (format_flash_line(r) != text + "\n") return false;
    *s = r;
    return true;
}

int add_flash_session(const std::string &path, const FlashSession &s)
{
    const std::string line = format_flash_line(s);
    return append_or_show(path, line, "フラッシュ暗算の記録");
}

int read_flash_record(const std::string &path, std::vector<FlashSession> *out, long long *skipped)
{
    // Emptied first, since the result is judged by whether anything was read into it.
    out->clear();
    read_form_lines(
        path,
        [out](const std::string &line) {
            FlashSession s;
            if (!read_flash_line(line, &s)) return false;
            out->push_back(s);
            return true;
        },
        skipped);
    return out->empty() ? -1 : 0;
}

std::vector<FlashLevelStats> flash_stats(const std::vector<FlashSession> &sessions)
{
    // The map keeps its keys sorted, which gives the result its order by level number whatever the
    // order of the sessions.
    std::map<int, FlashLevelStats> by_level;
    for (const FlashSession &s : sessions) {
        // A level met for the first time starts from zeros. Sessions of 10 sets with 8 right and 5
        // sets with 5 right at one level add up to 2 sessions, 15 sets, 13 right.
        FlashLevelStats &st = by_level[s.level];
        st.level = s.level;
        st.sessions++;
        st.sets += s.sets;
        st.right += s.right;
    }
    std::vector<FlashLevelStats> out;
    for (const auto &kv : by_level) out.push_back(kv.second);
    return out;
}

int read_flash_level(const std::string &path)
{
    TextFile f(path, "r");
    std::string line;
    if (!f.is_open() || !f.read_line(line)) return 0;
    const std::string word = first_word(line);
    long long v = 0;
    // 0 is free to mean "no level kept" because valid levels begin at 1.
    if (!read_number(word, &v) || v < 1 || v > FLASH_MAX_LEVEL) return 0;
    return static_cast<int>(v);
}

int write_flash_level(const std::string &path, int level)
{
    int err = 0;
    if (plat_write_file_atomically(path, std::to_string(level) + "\n", &err) == 0) return 0;
    std::printf("\"%s\"にフラッシュ暗算のレベルを書き込めませんでした。(エラー%d)\n", path.c_str(),
                err);
    report_write_cause(path, plat_fault_of(err));
    return 1;
}
