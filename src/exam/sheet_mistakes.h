/*
** The wrong and empty answers of a sheet (a sitting on the screen, or a
** printed sheet marked afterwards) kept in the learner's mistakes file.
*/
#pragma once

#include <ctime>
#include <string>

struct Sheet;

/* Appends every problem of the sheet that was not answered right (wrong,
** or left empty: kept with nothing typed) as a mistake of `source`
** (MISTAKE_SITTING, MISTAKE_PAPER) made at `when` to the mistakes file of
** the sheet's grade in the folder `folder` of learner `name`, in one durable
** append; nothing when all were right. Returns 0, or 1 after the message
** and the lines for the learner to keep. */
int keep_sheet_mistakes(const Sheet &sh, const std::string &folder, const std::string &name,
                        std::time_t when, char source);
