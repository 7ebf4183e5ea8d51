/*
** フラッシュ暗算 in the summaries: the learner's level, the sessions and the
** right rate per level, on the console, on the summary page and in the record list.
*/
#pragma once

#include <string>
#include <vector>

#include "flash/flash_record.h"

/* The text after the console summary: "フラッシュ暗算: 現在のレベル7\n", a
** line per level played ("  レベル5: 2回 20問中17問正解 (85%)\n"), then a
** blank line. */
std::string flash_section_text(int level, const std::vector<FlashLevelStats> &stats);

/* The same as a table for the summary page. */
std::string flash_section_html(int level, const std::vector<FlashLevelStats> &stats);

/* The learner's flash figures from <name>_flash.txt and <name>_flash_level.txt
** in `folder` ("" for the current one), the level 1 when none is kept.
** Returns false when there is no flash record (nothing is set). Lines that
** are none are counted in *skipped. */
bool read_flash_figures(const std::string &folder, const std::string &name, int *level,
                        std::vector<FlashLevelStats> *stats, long long *skipped);

/* For the learner of the current folder: *text the console text of the
** section, or "" without a flash record; record lines that are none are
** told in one line, and *wait_at_end set. */
void flash_report(const std::string &name, std::string *text, int *wait_at_end);

/* The page's section for the learner of the current folder, or "" without
** a flash record. */
std::string flash_page_section(const std::string &name);
