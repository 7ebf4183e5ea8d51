/*
** Mock examination history lines: the durable append after a sitting and
** the read-back for the summary page and its graph.
*/
#include "records/exam_history.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/line_blocks.h"
#include "records/record.h"
#include "settings/exam_table.h"

std::string exam_history_file(const std::string &name, int kyuu, bool anzan)
{
    return name + "_" + std::to_string(kyuu) + (anzan ? "a_exam.txt" : "_exam.txt");
}

std::string paper_history_file(const std::string &name, int kyuu)
{
    return name + "_" + std::to_string(kyuu) + "_paper.txt";
}

/* Whether word[from, from + n) are n digits. */
static bool code_digits(const std::string &word, size_t from, size_t n)
{
    if (word.size() < from + n) return false;
    for (size_t k = from; k < from + n; k++)
        if (word[k] < '0' || word[k] > '9') return false;
    return true;
}

bool exam_code_form(const std::string &word)
{
    const size_t grade = word.find('-');
    if (grade == std::string::npos || grade < 1 || grade > 2 || word[0] == '0' ||
        !code_digits(word, 0, grade))
        return false;
    const size_t check = grade + 6; /* after the seed's four digits and the '-' */
    if (word.size() != check + 2 || !code_digits(word, grade + 1, 4) || word[check - 1] != '-')
        return false;
    for (size_t k = check; k < word.size(); k++)
        if (word[k] == '\0' || std::strchr(EXAM_CODE_CHECK_CHARS, word[k]) == nullptr) return false;
    return true;
}

std::string format_exam_line(const ExamSitting &s)
{
    std::tm lt = plat_local_time(s.end_time);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10ld %02d/%02d/%02d %02d:%02d:%02d %d",
                  static_cast<long>(s.end_time - T_BASE), lt.tm_year - 100, lt.tm_mon + 1,
                  lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, s.used_sec);
    std::string line = buf;
    for (const ExamScore &sc : s.scores) {
        std::snprintf(buf, sizeof buf, " %c%d/%d", sc.category, sc.right, sc.count);
        line += buf;
    }
    std::snprintf(buf, sizeof buf, " %d %d %d %d", s.points, s.total, s.pass_mark,
                  s.passed ? 1 : 0);
    line += buf;
    if (!s.code.empty()) line += " " + s.code;
    return line + "\n";
}

/* A whole number of the line with nothing after it; false otherwise. */
static bool read_number(const std::string &word, long *value)
{
    if (word.empty() || word.size() > 11) return false;
    char *end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *value = v;
    return true;
}

/* A category word such as k18/20: 1 to EXAM_MAX_COUNT problems, as the
** table allows, and no more right than asked. */
static bool read_score(const std::string &word, ExamScore *sc)
{
    if (word.size() < 4 || (word[0] != 'm' && word[0] != 'k' && word[0] != 'w')) return false;
    size_t slash = word.find('/');
    long right, count;
    if (slash == std::string::npos || !read_number(word.substr(1, slash - 1), &right) ||
        !read_number(word.substr(slash + 1), &count) || right < 0 || count < right || count < 1 ||
        count > EXAM_MAX_COUNT)
        return false;
    sc->category = word[0];
    sc->right = static_cast<int>(right);
    sc->count = static_cast<int>(count);
    return true;
}

/* Three numbers of a word exactly as "%02d<sep>%02d<sep>%02d" writes them. */
static bool read_triple(const std::string &word, char sep, long v[3])
{
    const size_t a = word.find(sep);
    const size_t b = a == std::string::npos ? a : word.find(sep, a + 1);
    if (b == std::string::npos || !read_number(word.substr(0, a), &v[0]) ||
        !read_number(word.substr(a + 1, b - a - 1), &v[1]) ||
        !read_number(word.substr(b + 1), &v[2]))
        return false;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02ld%c%02ld%c%02ld", v[0], sep, v[1], sep, v[2]);
    return word == buf;
}

/* Whether the date (year - 2000, month, day) and the clock of a line are a
** real day and time of day (a leap second allowed). They are not held
** against the record seconds: those do not change with the time zone. */
static bool real_date_and_time(const std::string &date, const std::string &clock)
{
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long d[3], t[3];
    if (!read_triple(date, '/', d) || !read_triple(clock, ':', t)) return false;
    if (d[0] < -99 || d[0] > 99 || d[1] < 1 || d[1] > 12 || d[2] < 1) return false;
    const long year = 2000 + d[0];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = DAYS[d[1] - 1] + (d[1] == 2 && leap ? 1 : 0);
    return d[2] <= days && t[0] >= 0 && t[0] <= 23 && t[1] >= 0 && t[1] <= 59 && t[2] >= 0 &&
           t[2] <= 60;
}

/* Whether the figures of a sitting can be those of a sheet: each category
** once, every problem worth 1 to EXAM_MAX_POINTS points, the points within
** the total, the pass mark from 1 to the total, and the verdict theirs. */
static bool sitting_consistent(const ExamSitting &r)
{
    long long problems = 0;
    for (size_t k = 0; k < r.scores.size(); k++) {
        for (size_t j = 0; j < k; j++)
            if (r.scores[j].category == r.scores[k].category) return false;
        problems += r.scores[k].count;
    }
    return r.total >= problems && r.total <= problems * EXAM_MAX_POINTS && r.points >= 0 &&
           r.points <= r.total && r.pass_mark >= 1 && r.pass_mark <= r.total &&
           r.passed == (r.points >= r.pass_mark);
}

bool read_exam_line(const std::string &line, ExamSitting *s, bool paper)
{
    std::vector<std::string> w = split_words(line);
    std::string code;
    if (paper) {
        if (w.empty() || !exam_code_form(w.back())) return false;
        code = w.back();
        w.pop_back();
    }
    if (w.size() < 9 || w.size() > 11) return false; /* 1 to 3 categories */
    long sec, used, points, total, pass, passed;
    if (!read_number(w[0], &sec) || !real_date_and_time(w[1], w[2]) || !read_number(w[3], &used) ||
        used < 0)
        return false;
    const size_t n = w.size();
    if (!read_number(w[n - 4], &points) || !read_number(w[n - 3], &total) ||
        !read_number(w[n - 2], &pass) || !read_number(w[n - 1], &passed) || passed < 0 ||
        passed > 1)
        return false;
    ExamSitting r;
    for (size_t k = 4; k + 4 < n; k++) {
        ExamScore sc;
        if (!read_score(w[k], &sc)) return false;
        r.scores.push_back(sc);
    }
    r.end_time = static_cast<std::time_t>(sec) + T_BASE;
    r.used_sec = static_cast<int>(used);
    r.points = static_cast<int>(points);
    r.total = static_cast<int>(total);
    r.pass_mark = static_cast<int>(pass);
    r.passed = passed == 1;
    r.code = code;
    if (!sitting_consistent(r)) return false;
    *s = r;
    return true;
}

int add_exam_sitting(const std::string &path, const ExamSitting &s)
{
    return append_or_show(path, format_exam_line(s), "試験の記録");
}

int read_exam_history(const std::string &path, std::vector<ExamSitting> *out, long long *skipped,
                      bool paper)
{
    out->clear();
    read_form_lines(
        path,
        [out, paper](const std::string &line) {
            ExamSitting s;
            if (!read_exam_line(line, &s, paper)) return false;
            out->push_back(s);
            return true;
        },
        skipped);
    return out->empty() ? -1 : 0;
}

ExamStats exam_stats(const std::vector<ExamSitting> &sittings)
{
    ExamStats st;
    st.count = static_cast<int>(sittings.size());
    for (size_t k = 0; k < sittings.size(); k++) {
        const ExamSitting &s = sittings[k];
        if (k == 0 || s.points > st.best) st.best = s.points;
        if (k + 10 >= sittings.size()) {
            st.recent++;
            if (s.passed) st.recent_passes++;
        }
    }
    if (!sittings.empty()) {
        st.latest = sittings.back().points;
        st.latest_total = sittings.back().total;
    }
    return st;
}
