/*
** Mock examination history lines: the durable append after a sitting and
** the read-back for the summary page and its graph.
*/
#include "records/exam_history.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/record.h"

std::string exam_history_file(const std::string &name, int kyuu, bool anzan)
{
    return name + "_" + std::to_string(kyuu) + (anzan ? "a_exam.txt" : "_exam.txt");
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
    std::snprintf(buf, sizeof buf, " %d %d %d %d\n", s.points, s.total, s.pass_mark,
                  s.passed ? 1 : 0);
    return line + buf;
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

/* A category word such as k18/20. */
static bool read_score(const std::string &word, ExamScore *sc)
{
    if (word.size() < 4 || (word[0] != 'm' && word[0] != 'k' && word[0] != 'w')) return false;
    size_t slash = word.find('/');
    long right, count;
    if (slash == std::string::npos || !read_number(word.substr(1, slash - 1), &right) ||
        !read_number(word.substr(slash + 1), &count) || right < 0 || count < right)
        return false;
    sc->category = word[0];
    sc->right = static_cast<int>(right);
    sc->count = static_cast<int>(count);
    return true;
}

bool read_exam_line(const std::string &line, ExamSitting *s)
{
    std::vector<std::string> w = split_words(line);
    if (w.size() < 9 || w.size() > 11) return false; /* 1 to 3 categories */
    long sec, used, points, total, pass, passed;
    if (!read_number(w[0], &sec) || !read_number(w[3], &used) || used < 0) return false;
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
    *s = r;
    return true;
}

int add_exam_sitting(const std::string &path, const ExamSitting &s)
{
    const std::string line = format_exam_line(s);
    int err = 0;
    if (plat_append_durably(path, line, &err) == 0) return 0;
    std::printf("\"%s\"に試験の記録を書き込めませんでした。(エラー%d)\n", path.c_str(), err);
    std::printf("今回の記録は次のとおりです。必要なら書き留めてください。\n%s\n", line.c_str());
    return 1;
}

int read_exam_history(const std::string &path, std::vector<ExamSitting> *out)
{
    out->clear();
    if (plat_dir_exists(path)) return -1;
    TextFile f(path, "r");
    if (!f.is_open()) return -1;
    std::string line;
    while (f.read_line(line)) {
        ExamSitting s;
        if (read_exam_line(line, &s)) out->push_back(s);
    }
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
