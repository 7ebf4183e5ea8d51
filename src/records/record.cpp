/*
** Practice record lines: the append after each drill, and the one read of
** the record per run into RecordStats, the graphs' times and the record copy.
*/
#include "records/record.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/platform.h"
#include "records/line_blocks.h"

std::string format_record_line(const PracticeRecord &r)
{
    std::tm lt = plat_local_time(r.end_time);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%10ld %02d/%02d/%02d %02d:%02d:%02d %d %d %d %d %d %d %6.2f %6.2f\n",
                  static_cast<long>(r.end_time - T_BASE), lt.tm_year - 100, lt.tm_mon + 1, lt.tm_mday,
                  lt.tm_hour, lt.tm_min, lt.tm_sec, r.max_num1, r.max_num2, r.enzan_bits,
                  r.mondai_num, r.kou_num, r.machigai_num, r.ichimon_sec, r.zenmon_sec);
    return buf;
}

int append_or_show(const std::string &path, const std::string &line, const char *what)
{
    int err = 0;
    if (plat_append_durably(path, line, &err) == 0) return 0;
    std::printf("\"%s\"に%sを書き込めませんでした。(エラー%d)\n", path.c_str(), what, err);
    std::printf("今回の記録は次のとおりです。必要なら書き留めてください。\n%s\n", line.c_str());
    return 1;
}

int add_record(const std::string &rec_file, const PracticeRecord &r)
{
    return append_or_show(rec_file, format_record_line(r), "練習記録");
}

/* ---- Least-squares sums ---- */

void fit_sums_add(FitSums *s, long double u, long double y)
{
    s->n++;
    s->su += u;
    s->suu += u * u;
    s->sy += y;
    s->syy += y * y;
    s->suy += u * y;
}

bool fit_sums_line(const FitSums &s, double *p, double *q)
{
    if (s.n < 2) return false;
    const long double n = static_cast<long double>(s.n);
    const long double var = s.suu - s.su * s.su / n; /* n times the variance of u */
    const long double var_y = s.syy - s.sy * s.sy / n;
    const long double cov = s.suy - s.su * s.sy / n;
    /* values alike but for the rounding of their sums have no slope */
    if (!(var > 0.0L) || !(var_y > 1e-12L * s.syy) || !(cov != 0.0L)) return false;
    const long double slope = cov / var;
    *q = static_cast<double>(slope);
    *p = static_cast<double>((s.sy - slope * s.su) / n);
    return std::isfinite(*p) && std::isfinite(*q) && *q != 0.0;
}

/* ---- The record line ---- */

/* The fields of one record line that the run uses. */
struct RecordLine {
    int rec_sec;
    int machigai;
    long long centis[2]; /* columns 10 and 11 in hundredths */
    const char *text[2]; /* their text, for times too large for centis_time */
    const char *text_end[2];
};

/* The scanners below rely on the byte after a line: the line end, or the
** terminating NUL of a line that was gathered from two blocks, neither of
** which is a digit, a blank or a separator, so every scan stops there. */

static bool is_digit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

static bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

/* One or more blanks between two fields. */
static const char *take_gap(const char *p)
{
    if (p == nullptr || !is_blank(*p)) return nullptr;
    do p++;
    while (is_blank(*p));
    return p;
}

/* A whole number whose value is not needed: an optional minus and digits. */
static const char *skip_int(const char *p)
{
    if (p == nullptr) return nullptr;
    if (*p == '-') p++;
    if (!is_digit(*p)) return nullptr;
    do p++;
    while (is_digit(*p));
    return p;
}

/* A whole number: an optional minus and 1 to 18 digits. */
static const char *take_int(const char *p, long long *v)
{
    if (p == nullptr) return nullptr;
    const bool neg = *p == '-';
    if (neg) p++;
    const char *digits = p;
    long long x = 0;
    while (is_digit(*p) && p - digits < 18) x = x * 10 + (*p++ - '0');
    if (p == digits || is_digit(*p)) return nullptr;
    *v = neg ? -x : x;
    return p;
}

static const char *take_char(const char *p, char c)
{
    return p != nullptr && *p == c ? p + 1 : nullptr;
}

/* A time as "%6.2f" writes it: an optional minus, 1 to 15 digits, a point
** and two digits, in hundredths. */
static const char *take_centis(const char *p, long long *v)
{
    if (p == nullptr) return nullptr;
    const bool neg = *p == '-';
    if (neg) p++;
    const char *digits = p;
    long long x = 0;
    while (is_digit(*p) && p - digits < 15) x = x * 10 + (*p++ - '0');
    if (p == digits || p[0] != '.' || !is_digit(p[1]) || !is_digit(p[2]) || is_digit(p[3]))
        return nullptr;
    x = x * 100 + (p[1] - '0') * 10 + (p[2] - '0');
    *v = neg ? -x : x;
    return p + 3;
}

/* Checks that the line [p, end) has the form of a record line (trailing
** blanks and a carriage return allowed) and takes its fields. */
static bool parse_record_line(const char *p, const char *end, RecordLine *out)
{
    long long sec = 0, mis = 0;
    while (is_blank(*p)) p++;
    p = take_int(p, &sec);
    p = skip_int(take_char(skip_int(take_char(skip_int(take_gap(p)), '/')), '/')); /* date */
    p = skip_int(take_char(skip_int(take_char(skip_int(take_gap(p)), ':')), ':')); /* clock */
    for (int i = 0; i < 5; i++) p = skip_int(take_gap(p)); /* the drill's conditions */
    p = take_int(take_gap(p), &mis);
    for (int i = 0; i < 2; i++) {
        p = take_gap(p);
        out->text[i] = p;
        p = take_centis(p, &out->centis[i]);
        out->text_end[i] = p;
    }
    if (p == nullptr) return false;
    while (is_blank(*p)) p++;
    if (*p == '\r') p++;
    while (is_blank(*p)) p++;
    if (p != end) return false;
    /* record seconds are a signed 32-bit count, wrong answers an int */
    if (sec < INT_MIN || sec > INT_MAX || mis < INT_MIN || mis > INT_MAX) return false;
    out->rec_sec = static_cast<int>(sec);
    out->machigai = static_cast<int>(mis);
    return true;
}

/* A time of the line as single precision, as "%f" reads its text: exact
** hundredths below 2^24 divide correctly rounded; larger ones are converted
** from the text. */
static float centis_time(const RecordLine &l, int i)
{
    const long long c = l.centis[i];
    if (c > -(1LL << 24) && c < (1LL << 24)) return static_cast<float>(c) / 100.0f;
    char buf[32];
    size_t n = static_cast<size_t>(l.text_end[i] - l.text[i]);
    if (n >= sizeof buf) n = sizeof buf - 1;
    std::memcpy(buf, l.text[i], n);
    buf[n] = '\0';
    return std::strtof(buf, nullptr);
}

/* ---- Reading the record in blocks ---- */

/* The statistics of one more practice; `runs` holds run and best_run. */
static void add_to_stats(RecordStats *st, const RecordLine &l, float ichimon, int runs[2])
{
    st->rec_line++;
    if (st->rec_line == 1) st->t_st = l.rec_sec;
    st->t_ed = l.rec_sec;
    st->last_time = ichimon;
    if (l.machigai == 0) {
        runs[0]++;
        if (runs[0] > runs[1]) runs[1] = runs[0];
    } else {
        runs[0] = 0;
    }
    if (ichimon < st->best_time) {
        st->prev_best_time = st->rec_line == 1 ? ichimon : st->best_time;
        st->best_time = ichimon;
        st->best_line = st->rec_line;
    }
    if (ichimon > st->worst_time) st->worst_time = ichimon;
}

static void finish_stats(RecordStats *st, const int runs[2])
{
    st->cont_right_max = runs[1];
    st->cont_right_there = runs[0];
    st->beat_time = (st->best_line == st->rec_line && st->rec_line != 1) ? st->prev_best_time
                                                                          : st->best_time;
    const long long kikan = static_cast<long long>(st->t_ed) - st->t_st; /* may pass 32 bits */
    st->kikan_sec = kikan > INT_MAX ? INT_MAX : kikan < INT_MIN ? INT_MIN : static_cast<int>(kikan);
    st->kikan_flag = st->kikan_sec >= 604800 ? 2 : 1;
}

/* The time of the graphs' column: counted, kept among the latest, summed. */
static void add_to_times(RecordTimes *t, const RecordLine &l, int col, size_t keep, int t_st)
{
    const float v = centis_time(l, col);
    t->counts[v]++;
    if (keep > 0) {
        if (t->latest.size() == keep) t->latest.pop_front();
        t->latest.push_back(v);
    }
    const long double u = static_cast<long double>(l.rec_sec) - t_st;
    const long double y = static_cast<long double>(l.centis[col]) / 100.0L;
    fit_sums_add(&t->line, u, y);
    if (y > 0.0L) fit_sums_add(&t->log_line, u, std::log10(y));
}

/* The record copy: whole record lines written in blocks. */
struct RecordCopy {
    TextFile file;
    std::string block;
    long long bytes = 0;
    bool write(const char *b, const char *e)
    {
        block.append(b, e);
        block.push_back('\n');
        bytes += e - b + 1;
        if (block.size() < (1 << 16)) return true;
        const bool ok = file.write(block);
        block.clear();
        return ok;
    }
};

/* What the copy's stamp says it was made from: the record's size and hash,
** and the size of the copy as written. */
struct CopyStamp {
    long long record_bytes = -1;
    unsigned long long hash = 0;
    long long copy_bytes = -1;
};

static CopyStamp read_stamp(const std::string &path)
{
    CopyStamp s;
    TextFile f(path, "r");
    std::string line;
    if (!f.is_open() || !f.read_line(line) ||
        std::sscanf(line.c_str(), "%lld %llx %lld", &s.record_bytes, &s.hash, &s.copy_bytes) != 3)
        return CopyStamp();
    return s;
}

/* One pass over the record from its start into *out: the statistics, the
** times, and (when `copy` is open) the copy's lines. */
static bool read_pass(TextFile &f, const RecordWants &want, RecordCopy *copy, StreamHash *hash,
                      RecordRead *out)
{
    *out = RecordRead();
    const int col = want.time_column == 11 ? 1 : 0;
    LineBlocks lines(f, hash);
    const char *b, *e;
    bool too_long;
    int runs[2] = {0, 0}; /* the current and the longest run of right drills */
    bool copied = true;
    while (lines.next(&b, &e, &too_long)) {
        RecordLine l;
        if (too_long || !parse_record_line(b, e, &l)) {
            out->skipped++;
            continue;
        }
        add_to_stats(&out->st, l, centis_time(l, 0), runs);
        if (want.time_column != 0)
            add_to_times(&out->times, l, col, want.keep_latest, out->st.t_st);
        if (copy->file.is_open()) copied = copy->write(b, l.text_end[1]) && copied;
    }
    finish_stats(&out->st, runs);
    return copied;
}

/* Writes the copy in a pass of its own over the record, then its stamp.
** The old stamp goes first: a run that stops between the two leaves a copy
** without a stamp, which the next run writes anew. */
static void write_copy(TextFile &f, const RecordWants &want, RecordRead *out)
{
    RecordCopy copy;
    StreamHash hash;
    if (!copy.file.open(want.copy, "w")) end_unopenable(want.copy, copy.file.fault());
    bool copied = read_pass(f, want, &copy, &hash, out);
    if (out->st.rec_line == 0) { /* no graphs follow: the copy and its stamp stay */
        copy.file.discard();
        return;
    }
    if (!want.copy_stamp.empty()) plat_remove_file(want.copy_stamp);
    if (!copy.block.empty()) copied = copy.file.write(copy.block) && copied;
    if (!copied || !copy.file.close()) end_unopenable(want.copy, copy.file.fault());
    if (want.copy_stamp.empty()) return;
    TextFile stamp(want.copy_stamp, "w");
    char line[80];
    std::snprintf(line, sizeof line, "%lld %016llx %lld\n", hash.bytes(),
                  static_cast<unsigned long long>(hash.value()), copy.bytes);
    /* without it, only the next run writes the copy */
    if (stamp.is_open() && stamp.write(line)) stamp.close();
}

int read_record(const std::string &rec_file, const RecordWants &want, RecordRead *out)
{
    if (plat_dir_exists(rec_file)) return -1; /* a folder in its place holds no record */
    TextFile f(rec_file, "rb");
    if (!f.is_open()) return -1;
    if (want.copy.empty()) {
        RecordCopy none;
        read_pass(f, want, &none, nullptr, out);
        return 0;
    }
    /* the copy of an earlier run stays while the record has the bytes it
    ** was made from: same sizes, then the same hash */
    const CopyStamp stamp = want.copy_stamp.empty() ? CopyStamp() : read_stamp(want.copy_stamp);
    if (stamp.record_bytes >= 0 && plat_file_size(rec_file) == stamp.record_bytes &&
        plat_file_size(want.copy) == stamp.copy_bytes) {
        RecordCopy none;
        StreamHash hash;
        read_pass(f, want, &none, &hash, out);
        if (hash.bytes() == stamp.record_bytes && hash.value() == stamp.hash) return 0;
        if (f.rewind() != 0) end_unopenable(rec_file); /* changed in place: read again */
    }
    write_copy(f, want, out);
    return 0;
}

int read_record_entries(const std::string &rec_file,
                        const std::function<void(const RecordEntry &)> &take, long long *skipped)
{
    if (plat_dir_exists(rec_file)) return -1; /* a folder in its place holds no record */
    TextFile f(rec_file, "rb");
    if (!f.is_open()) return -1;
    LineBlocks lines(f);
    const char *b, *e;
    bool too_long;
    while (lines.next(&b, &e, &too_long)) {
        RecordLine l;
        if (too_long || !parse_record_line(b, e, &l)) {
            (*skipped)++;
            continue;
        }
        RecordEntry entry;
        entry.end_time = static_cast<std::time_t>(l.rec_sec) + T_BASE;
        entry.machigai = l.machigai;
        entry.drill_sec = static_cast<double>(l.centis[1]) / 100.0;
        take(entry);
    }
    return 0;
}

int read_record_stats(const std::string &rec_file, RecordStats *st)
{
    RecordRead r;
    if (read_record(rec_file, RecordWants(), &r) != 0) return -1;
    *st = r.st;
    return 0;
}

bool report_skipped_lines(const std::string &file, long long skipped, const char *kind)
{
    if (skipped == 0) return false;
    std::printf("\"%s\"の%lld行は%sの形をしていないので読み飛ばしました。\n\n", file.c_str(),
                skipped, kind);
    return true;
}

std::string date_string(std::time_t t)
{
    std::tm lt = plat_local_time(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", lt.tm_year - 100, lt.tm_mon + 1, lt.tm_mday);
    return buf;
}

std::string date_time_string(std::time_t t)
{
    std::tm lt = plat_local_time(t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d,%02d:%02d", lt.tm_year - 100, lt.tm_mon + 1,
                  lt.tm_mday, lt.tm_hour, lt.tm_min);
    return buf;
}
