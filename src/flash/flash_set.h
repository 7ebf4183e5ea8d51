/*
** One flashed set: its numbers, the times each is drawn and cleared, the
** block font they are drawn in and the terminal bytes that show them.
*/
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flash/flash_levels.h"

struct MtState;

/* The numbers of a set: form.count numbers of form.digits digits each, none
** with a leading zero, no two neighbours alike; drawn from `st`, so that a
** seed gives the same set again. */
std::vector<int> flash_numbers(MtState *st, const FlashForm &form);

/* A moment of a set: number `index` is drawn, or the screen cleared after it. */
struct FlashEvent {
    std::uint32_t at_ms = 0; /* after the set's start */
    int index = 0;
    bool draw = false;
};

/* Each number is shown for FLASH_SHOWN_QUARTERS quarters of its slot and the
** screen is blank for the rest; the last clear ends the set's time. */
constexpr int FLASH_SHOWN_QUARTERS = 3;

/* The draws and clears of a set in order, 2 * form.count of them: the first
** draw at 0, the last clear at form.ms, every slot of equal length (within
** a millisecond). */
std::vector<FlashEvent> flash_schedule(const FlashForm &form);

/* Rows of the block font. */
constexpr int FLASH_FONT_ROWS = 7;

/* The rows of `number` in the block font: ASCII '#' and spaces, each glyph
** 10 columns wide with 2 between glyphs; trailing spaces kept, every row of
** one width. */
std::vector<std::string> flash_glyph_rows(int number);

/* The terminal's alternate screen with the cursor hidden, and back. */
extern const char FLASH_SCREEN_ENTER[];
extern const char FLASH_SCREEN_LEAVE[];

/* Where a number stands on a screen: its glyph rows, without trailing
** spaces, from row `top` and column `left` (counted from 0). */
struct FlashFrame {
    std::vector<std::string> rows;
    int top = 0;
    int left = 0;
};

/* `number` in the centre of a screen of `cols` x `rows` (a smaller one:
** from its top left). */
FlashFrame flash_frame(int number, int cols, int rows);

/* The bytes that clear a terminal's screen and draw flash_frame(number,
** cols, rows). */
std::string flash_draw_bytes(int number, int cols, int rows);

/* The bytes that clear the screen. */
std::string flash_clear_bytes();

/* Shows the set: at each event of flash_schedule(form) after `start` on the
** tick counter (plat_ticks_ms), calls `show` with the number to draw, or -1
** to clear the screen. Waits by plat_sleep_until, so that every time is
** taken from the clock against the start and a slow drawing does not move
** the ones after it. Returns 0, or -1 as soon as an interrupt is noted
** (nothing more is shown). */
int flash_show(const std::vector<int> &numbers, const FlashForm &form, std::uint32_t start,
               void (*show)(int number));
