/*
** The practice record: one line per drill, appended after the drill, and the
** statistics read back from it.
*/
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>

/* 2000-01-01 00:00:00 at UTC+9 in calendar seconds: record seconds count from it. */
constexpr long T_BASE = 946652400L;

/* One drill as the record line holds it. */
struct PracticeRecord {
    std::time_t end_time = 0; /* calendar time right after the last problem */
    int max_num1 = 0;
    int max_num2 = 0;
    int enzan_bits = 0;
    int mondai_num = 0;
    int kou_num = 0;
    int machigai_num = 0;
    double ichimon_sec = 0.0;
    double zenmon_sec = 0.0;
};

/* Statistics of one read-back; times are seconds per problem. */
struct RecordStats {
    int rec_line = 0;
    int t_st = 0; /* record seconds of the first and the latest practice */
    int t_ed = 0;
    float last_time = 0.0f;
    float best_time = 10000.0f;
    float prev_best_time = 10000.0f;
    int best_line = 0;
    float worst_time = 0.0f;
    float beat_time = 0.0f; /* the best before the latest practice */
    int cont_right_max = 0;
    int cont_right_there = 0;
    int kikan_sec = 0;
    int kikan_flag = 1; /* 2 when kikan_sec >= one week */
};

/* The record line of `r`, with its line end. */
std::string format_record_line(const PracticeRecord &r);

/* Appends `line` (its line end included) to the record `path` of the kind
** `what` ("練習記録", "試験の記録") in one write flushed to disk, waiting
** for another computer's lock as long as it takes. Returns 0, or 1 after
** telling the learner and showing the line so it can be kept. */
int append_or_show(const std::string &path, const std::string &line, const char *what);

/* Appends the line of `r` to rec_file (append_or_show). */
int add_record(const std::string &rec_file, const PracticeRecord &r);

/* Sums for the least-squares line y = p + q * u through points (u, y), where
** u is the record second of a practice less that of the first practice. */
struct FitSums {
    long long n = 0;
    long double su = 0.0L, suu = 0.0L, sy = 0.0L, syy = 0.0L, suy = 0.0L;
};

void fit_sums_add(FitSums *s, long double u, long double y);

/* The line of the sums; false when it has no slope (fewer than two dates,
** all dates alike, or all values alike but for rounding). */
bool fit_sums_line(const FitSums &s, double *p, double *q);

/* What the graphs take from the record, of one time column (10 or 11). */
struct RecordTimes {
    std::map<float, long long> counts; /* practices per time: one entry per distinct time */
    std::deque<float> latest;          /* the times of the latest practices, oldest first */
    FitSums line;                      /* time against date */
    FitSums log_line;                  /* log10(time) against date, positive times only */
};

/* What one pass over the record is to collect besides the statistics. */
struct RecordWants {
    int time_column = 0;    /* 10 or 11: fill RecordTimes from that column; 0: no times */
    size_t keep_latest = 0; /* how many of the latest times to keep */
    std::string copy;       /* the record copy to write (its lines only), "" for none */
    /* where the copy's stamp tells the record it was made from: a copy whose
    ** record is unchanged is not written again; "" writes it on every read */
    std::string copy_stamp;
};

/* One read of the record. A line of the record line's form holds the 11
** fields that format_record_line writes, between blanks (leading and
** trailing blanks and a carriage return before the line end allowed). Its
** limits, stricter than "%ld" and "%f" would read:
** - the record seconds and the wrong answers: an optional minus and 1 to 18
**   digits (leading zeros count), within the int range;
** - the date, the clock and the drill's conditions: an optional minus and
**   any number of digits, their values not read;
** - each time: an optional minus, 1 to 15 digits, a point and exactly two
**   digits (no exponent, no "nan"); "-0.00" is the time 0, without sign.
** Other lines (garbage, NUL blocks, a line cut short or longer than
** LINE_LIMIT) take no part in anything and are counted in `skipped`. A UTF-8
** byte-order mark before the first line is no part of it. */
struct RecordRead {
    RecordStats st;
    RecordTimes times;
    long long skipped = 0;
};

/* Reads rec_file once, in blocks, into *out (memory stays the same whatever
** the file's size). Returns 0, or -1 when the file cannot be opened. A copy
** that cannot be written ends the run (status 1) after its message. When
** the stamp says that the copy was made from a record of the same size, the
** copy is written only when the hash of the record's bytes differs, in a
** second read. */
int read_record(const std::string &rec_file, const RecordWants &want, RecordRead *out);

/* One practice as a record line holds it, for readers that go through the
** practices one by one (the monthly report). */
struct RecordEntry {
    std::time_t end_time = 0; /* calendar time of the end of the drill */
    int machigai = 0;         /* wrong answers */
    double drill_sec = 0.0;   /* seconds of the whole drill (column 11) */
};

/* Hands every practice of rec_file that reads as a record line (the form
** read_record takes) to `take`, in the file's order, in blocks; other lines
** are counted in *skipped. Returns 0, or -1 when the file cannot be opened. */
int read_record_entries(const std::string &rec_file,
                        const std::function<void(const RecordEntry &)> &take, long long *skipped);

/* Reads rec_file into *st (read_record without times or copy). Returns 0, or
** -1 when the file cannot be opened. */
int read_record_stats(const std::string &rec_file, RecordStats *st);

/* Tells the learner, in one line, how many lines of `file` were skipped as
** not of the form of `kind` ("練習記録", "試験の記録"); nothing when
** `skipped` is 0. Returns whether it printed. */
bool report_skipped_lines(const std::string &file, long long skipped, const char *kind);

/* "%02d/%02d/%02d" (year - 2000, month, day) of a calendar time, local time. */
std::string date_string(std::time_t t);

/* "%02d/%02d/%02d,%02d:%02d" (date, hour, minute) of a calendar time, local time. */
std::string date_time_string(std::time_t t);
