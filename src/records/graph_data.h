/*
** Graph data of a run: the dates that bound the graphs, the latest-time and
** target reference lines, and the names of the files of gxdat/.
*/
#pragma once

#include <ctime>
#include <string>

struct DrillConditions;
struct RecordStats;

/* Dates of the graph phase, local time. */
struct GraphDates {
    std::string str_st;   /* yy/mm/dd of the first practice */
    std::string str_now;  /* yy/mm/dd of now_time */
    std::string yymm;     /* yymm of now_time: names the month's summary page */
    std::time_t end_time = 0;
    std::string end_date; /* yy/mm/dd of end_time */
};

/* Computes the dates of the graph phase (no files written). */
GraphDates graph_dates(const DrillConditions &c, const RecordStats &st, std::time_t now_time);

/* Names of the files of gxdat/ that the graph phase writes or reads, relative
** to the user folder. Grade 0 has no category letter: its files are named
** after the learner alone, and its pre-fit and fit parameters share the one
** file gxdat/<name>_0. A 暗算 category's files carry "a" before its letter. */
struct GraphFiles {
    std::string nowd;     /* latest line */
    std::string trgd;     /* target line */
    std::string rec_copy; /* copy of the record file */
    std::string rec_id;   /* the stamp of the copy: the record it was made from */
    std::string cd;       /* pre-fit parameters (saved by gnuplot) */
    std::string fit;      /* fit parameters (saved by gnuplot) */
    std::string hist;     /* histogram blocks */
    std::string now;      /* latest marker */
    std::string trg;      /* target marker */
};

GraphFiles graph_files(const std::string &name, int kyuu, char category);

/* Writes the latest line file and the target line file (only with a
** target), and returns the dates of the graph phase. A file that cannot be
** written ends the run (status 1) after its message. */
GraphDates write_graph_data(const DrillConditions &c, const RecordStats &st,
                            std::time_t now_time, const GraphFiles &files);
