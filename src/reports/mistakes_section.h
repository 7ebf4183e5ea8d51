/*
** The kept mistakes in the summaries: per category of the grade the kinds
** of the last days with their counts and one example each, on the summary
** page, and in one line of its text on the console.
*/
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "mistakes/mistake.h"

/* The categories of grade `kyuu` as Mistake::category holds them: m, k (and
** w below grade 9); of the 暗算 grade with `anzan`, its kinds in upper case. */
std::vector<char> mistakes_categories(int kyuu, bool anzan);

/* The section for the page: a heading 「まちがいの傾向」 (「暗算のまちがいの
**傾向」 with `anzan`), then per category of `categories` a table of the
** kinds of the MISTAKE_TENDENCY_DAYS days before `now` (the kind, its count,
** its newest example: the problem, the right answer and what was typed), or
** a line that it has none. "" when no category has a mistake in those days. */
std::string mistakes_section_html(const std::vector<Mistake> &all,
                                  const std::vector<char> &categories, bool anzan, std::time_t now);

/* The console's line: 「まちがいの傾向 (30日): 見取り算 十の位のくり上がり 3回、
** 書き方(コンマ) 2回 / 掛算 けたのずれ(10倍) 1回」 with the categories that
** have mistakes in those days, then a blank line; "" when none has. */
std::string mistakes_section_text(const std::vector<Mistake> &all,
                                  const std::vector<char> &categories, bool anzan, std::time_t now);

/* For the learner of the current folder and grade `kyuu` (the 暗算 grade
** with `anzan`): *text the console line of its mistakes file at this
** moment; lines of the file that are none are told in one line, and
** *wait_at_end set. */
void mistakes_report(const std::string &name, int kyuu, bool anzan, std::string *text,
                     int *wait_at_end);

/* The page's section for the learner of the current folder, read at this
** moment without a word (mistakes_report tells the file's faults). */
std::string mistakes_page_section(const std::string &name, int kyuu, bool anzan);
