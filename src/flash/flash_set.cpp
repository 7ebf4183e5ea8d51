/*
** One flashed set: numbers, schedule, block font and the screen bytes.
*/
#include "flash/flash_set.h"

#include <cstdio>

#include "platform/platform.h"
#include "problems/mt.h"

std::vector<int> flash_numbers(MtState *st, const FlashForm &form)
{
    int low = 1;
    // For 3 digits low becomes 100 and high 999; for 1 digit the range is 1 to 9, so 0 is not
    // drawn.
    for (int d = 1; d < form.digits; d++) low *= 10;
    const int high = low * 10 - 1;
    std::vector<int> numbers;
    while (static_cast<int>(numbers.size()) < form.count) {
        const int n =
            low + static_cast<int>(gen_MT(st) % static_cast<std::uint32_t>(high - low + 1));
        // The rejected draw still advances the generator, but a seed repeats the same rejections
        // and so the same set. The loop can end because even one digit leaves eight other numbers.
        if (!numbers.empty() && numbers.back() == n) continue; /* a neighbour alike: draw again */
        numbers.push_back(n);
    }
    return numbers;
}

/* Slot k starts at k * 4 * ms / (4 * count - 1): the last slot's shown part,
** three quarters, then ends exactly at ms. */
std::vector<FlashEvent> flash_schedule(const FlashForm &form)
{
    const std::uint64_t ms = static_cast<std::uint64_t>(form.ms);
    // The blank quarter after the last number is left out of the total: 5 numbers make 4 * 5 - 1 =
    // 19 quarters.
    const std::uint64_t quarters =
        4u * static_cast<std::uint64_t>(form.count) - (4u - FLASH_SHOWN_QUARTERS);
    std::vector<FlashEvent> events;
    for (int k = 0; k < form.count; k++) {
        const std::uint64_t q = 4u * static_cast<std::uint64_t>(k);
        FlashEvent draw, clear;
        // Each time is computed from the set's start, so rounding does not add up. With 5 numbers
        // in 5000 ms, number 1 is drawn at 4 * 5000 / 19 = 1052 and cleared at 7 * 5000 / 19 =
        // 1842; the last clear falls at 19 * 5000 / 19 = 5000.
        draw.at_ms = static_cast<std::uint32_t>(q * ms / quarters);
        draw.index = k;
        draw.draw = true;
        clear.at_ms = static_cast<std::uint32_t>((q + FLASH_SHOWN_QUARTERS) * ms / quarters);
        clear.index = k;
        events.push_back(draw);
        events.push_back(clear);
    }
    return events;
}

/* The digits 0-9, five cells by seven rows, '#' a filled cell. */
static const char *const FONT[10][FLASH_FONT_ROWS] = {
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
    {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
    {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "},
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
};

std::vector<std::string> flash_glyph_rows(int number)
{
    // The number must not be negative: a minus sign would index outside FONT.
    const std::string digits = std::to_string(number);
    std::vector<std::string> rows(FLASH_FONT_ROWS);
    for (size_t d = 0; d < digits.size(); d++) {
        for (int r = 0; r < FLASH_FONT_ROWS; r++) {
            if (d > 0) rows[r] += "  ";
            for (const char *cell = FONT[digits[d] - '0'][r]; *cell; cell++)
                rows[r] += *cell == '#' ? "##" : "  "; /* a cell two columns wide: nearly square */
        }
    }
    return rows;
}

const char FLASH_SCREEN_ENTER[] = "\033[?1049h\033[?25l";
// Undoes the enter sequence in reverse: the cursor is shown again, then the normal screen returns.
const char FLASH_SCREEN_LEAVE[] = "\033[?25h\033[?1049l";

std::string flash_clear_bytes()
{
    return "\033[H\033[2J";
}

FlashFrame flash_frame(int number, int cols, int rows)
{
    FlashFrame f;
    f.rows = flash_glyph_rows(number);
    // Measured before the trailing spaces go, while all rows have one width. Two digits take 10 +
    // 2 + 10 = 22 columns, so on 80 x 24 left is 29 and top is 8.
    const int width = static_cast<int>(f.rows[0].size());
    f.left = cols > width ? (cols - width) / 2 : 0;
    f.top = rows > FLASH_FONT_ROWS ? (rows - FLASH_FONT_ROWS) / 2 : 0;
    // For a row of spaces only, npos + 1 wraps to 0 and the whole row is erased.
    for (std::string &row : f.rows) row.erase(row.find_last_not_of(' ') + 1);
    return f;
}

std::string flash_draw_bytes(int number, int cols, int rows)
{
    const FlashFrame f = flash_frame(number, cols, rows);
    std::string bytes = flash_clear_bytes();
    for (size_t r = 0; r < f.rows.size(); r++) {
        char at[32];
        // Terminal positions count from 1, the frame's from 0, hence the two additions.
        std::snprintf(at, sizeof at, "\033[%d;%dH", f.top + static_cast<int>(r) + 1, f.left + 1);
        bytes += at + f.rows[r];
    }
    return bytes;
}

int flash_show(const std::vector<int> &numbers, const FlashForm &form, std::uint32_t start,
               void (*show)(int number))
{
    for (const FlashEvent &ev : flash_schedule(form)) {
        // Waiting comes before showing, and an interrupted wait returns without a final clear, so
        // the caller may find a number still on the screen.
        if (plat_sleep_until(start + ev.at_ms) != 0) return -1;
        // numbers needs at least form.count entries, as the index is not checked. -1 cannot be
        // mistaken for a number, since flash_numbers draws from 1 upwards.
        show(ev.draw ? numbers[static_cast<size_t>(ev.index)] : -1);
    }
    return 0;
}
