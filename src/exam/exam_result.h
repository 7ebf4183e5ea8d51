/*
** The result of a marked sheet, shared by the screen sitting and the marking
** of a printed sheet: the parts' scores, the result and the review.
*/
#pragma once

#include "records/exam_history.h"

struct ExamRules;
struct Sheet;
struct SheetItem;

/* The category names padded to one width on the console. */
const char *exam_padded_name(char category, bool anzan);

/* The parts of the rules, one line each with their problems, points a
** problem and points, then the full marks, the pass mark and the minutes
** and an empty line. */
void print_exam_parts(const ExamRules &r, bool anzan);

/* Whether a problem of the sheet was answered, and answered right. */
bool exam_item_right(const SheetItem &item);

/* The scores of the parts, the points and the verdict of a marked sheet
** (the times and the code left for the caller). */
ExamSitting score_sheet(const Sheet &sh);

/* "得点: %d点 / %d点 (合格点 %d点) 合格" (or 不合格), with its line end. */
void print_exam_score(const ExamSitting &s);

/* The result of a screen sitting: its heading, each part's right answers
** and points, the score and the time used. */
void print_exam_result(const Sheet &sh, const ExamSitting &s);

/* The result of a marked paper sheet of code `code`: its heading, the
** parts and the score as the sitting's, then the minutes when they were
** given (s.used_sec > 0). */
void print_paper_result(const Sheet &sh, const ExamSitting &s, const std::string &code);

/* The review: every wrong problem with its right answer, what was written
** and why it is wrong; of a screen sitting the unanswered ones by their
** numbers in one line, of a paper sheet (`paper`) every empty box in the
** list as a wrong one, then their numbers; the score again. "全問正解です。"
** when nothing is wrong. */
void print_exam_review(const Sheet &sh, const ExamSitting &s, bool paper);
