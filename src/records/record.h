/*
** The practice record: one line per drill, appended after the drill, and the
** statistics read back from it.
*/
#pragma once

#include <ctime>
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

/* Appends the line of `r` to rec_file in one write flushed to disk. Returns 0,
** or 1 after telling the learner and showing the line so it can be kept. */
int add_record(const std::string &rec_file, const PracticeRecord &r);

/* Reads rec_file into *st. Returns 0, or -1 when the file cannot be opened. */
int read_record_stats(const std::string &rec_file, RecordStats *st);

/* "%02d/%02d/%02d" (year - 2000, month, day) of a calendar time, local time. */
std::string date_string(std::time_t t);

/* "%02d/%02d/%02d,%02d:%02d" (date, hour, minute) of a calendar time, local time. */
std::string date_time_string(std::time_t t);
