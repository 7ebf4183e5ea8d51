/*
** The flash levels (kyuu_conf/flash.txt): per numbered level its name, the
** digits and count of the numbers flashed and the seconds they take.
*/
#pragma once

#include <string>
#include <vector>

/* How one set is flashed. Invariants once read: digits 1..FLASH_MAX_DIGITS,
** count 2..FLASH_MAX_COUNT, ms FLASH_MIN_MS..FLASH_MAX_MS and at least
** FLASH_MIN_SLOT_MS per number. */
struct FlashForm {
    int digits = 0;
    int count = 0; /* numbers (口) */
    int ms = 0;    /* from the first number shown to the last one cleared */
};

/* A level of the table: its number (1, 2, ... in the table's order), the
** grade it stands for ("10級", "初段"), and its set. */
struct FlashLevel {
    int number = 0;
    std::string name;
    FlashForm form;
};

constexpr int FLASH_MAX_DIGITS = 5;
constexpr int FLASH_MAX_COUNT = 30;
constexpr int FLASH_MIN_MS = 500;
constexpr int FLASH_MAX_MS = 99900;
constexpr int FLASH_MIN_SLOT_MS = 50;

/* The table's place in the installation folder. */
extern const char *const FLASH_TABLE_FILE;

/* Reads a set written as "<digits>x<count>" and "<seconds>" (at most one
** decimal place: "3", "3.5"). Returns 0, or 1 with *fault set to the
** message of the fault found. */
int parse_flash_form(const std::string &shape, const std::string &seconds, FlashForm *out,
                     std::string *fault);

/* Reads the table's text: lines "<number> <name> <digits>x<count> <seconds>"
** with an optional "# comment" after them, lines that are only a comment or
** blank, the numbers 1, 2, ... in order. Returns 0, or 1 with *fault set to
** the message of the first fault, which names the line. */
int parse_flash_levels(const std::string &text, std::vector<FlashLevel> *out, std::string *fault);

/* Reads the table at `path`. Returns 0, or 1 after printing the fault
** (naming the file) or that the file could not be opened. */
int read_flash_levels(const std::string &path, std::vector<FlashLevel> *out);

/* The level as the learner is shown it: "レベル7 (4級 2桁5口 5秒)". */
std::string flash_level_text(const FlashLevel &level);

/* The set as shown: "2桁5口 5秒", "3桁15口 1.5秒". */
std::string flash_form_text(const FlashForm &form);

/* Prints the table, one numbered level a line. */
void print_flash_levels(const std::vector<FlashLevel> &levels);
