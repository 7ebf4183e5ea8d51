/*
** The learner's flash record, one line per finished session in
** <name>_flash.txt, its read-back and figures, and the learner's level in
** <name>_flash_level.txt.
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

/* One finished session as its line holds it. */
struct FlashSession {
    std::time_t end_time = 0;
    int level = 0; /* the level's number in the table */
    int sets = 0;  /* 1..FLASH_MAX_SETS */
    int right = 0; /* 0..sets */
};

constexpr int FLASH_MAX_SETS = 100;
constexpr int FLASH_MAX_LEVEL = 999;

/* The sessions of one level, for the summaries. */
struct FlashLevelStats {
    int level = 0;
    long long sessions = 0; /* sums over a record a learner may edit: no overflow */
    long long sets = 0;
    long long right = 0;
};

/* The record's and the level's file names of a learner, in the learner's folder. */
std::string flash_record_file(const std::string &name);
std::string flash_level_file(const std::string &name);

/* The line of a session, line end included:
** "%10ld %02d/%02d/%02d %02d:%02d:%02d <level> <sets> <right>", the
** seconds counted from T_BASE and the same moment in local time. */
std::string format_flash_line(const FlashSession &s);

/* Reads one record line; false when it is not one (it is then skipped):
** other than format_flash_line writes for the values it holds, or values
** out of their ranges (level 1..FLASH_MAX_LEVEL, sets 1..FLASH_MAX_SETS,
** right 0..sets). */
bool read_flash_line(const std::string &line, FlashSession *s);

/* Appends the session's line in one durable write. Returns 0, or 1 after
** the message and the line for the learner to keep. */
int add_flash_session(const std::string &path, const FlashSession &s);

/* Reads every session of the file in order; *skipped counts the lines that
** are no record line. Returns 0, or -1 when there is no record (no file, or
** no line that reads). */
int read_flash_record(const std::string &path, std::vector<FlashSession> *out, long long *skipped);

/* The sessions of each level played, by level number. */
std::vector<FlashLevelStats> flash_stats(const std::vector<FlashSession> &sessions);

/* The level kept at `path`: its first word, a number 1..FLASH_MAX_LEVEL;
** 0 when the file is missing or holds no such number. */
int read_flash_level(const std::string &path);

/* Keeps `level` at `path` (written whole, replacing what was there).
** Returns 0, or 1 after the message. */
int write_flash_level(const std::string &path, int level);
