/*
** フラッシュ暗算 in the summaries.
*/
#include "reports/flash_section.h"

#include <cstdio>

#include "flash/flash_record.h"
#include "platform/platform.h"
#include "records/record.h"

/* The right answers in whole percent of the sets, rounded down. */
static long long right_rate(const FlashLevelStats &st)
{
    // Multiplying before dividing keeps the fraction from being lost: 17 of 20 gives 1700 / 20 =
    // 85, and 2 of 3 gives 200 / 3 = 66. No sets gives 0 instead of a division by zero.
    return st.sets > 0 ? st.right * 100 / st.sets : 0;
}

std::string flash_section_text(int level, const std::vector<FlashLevelStats> &stats)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, "フラッシュ暗算: 現在のレベル%d\n", level);
    std::string s = buf;
    // buf is reused for each level, which works because s has already taken a copy of its content.
    // Levels appear in the order of stats.
    for (const FlashLevelStats &st : stats) {
        std::snprintf(buf, sizeof buf, "  レベル%d: %lld回 %lld問中%lld問正解 (%lld%%)\n", st.level,
                      st.sessions, st.sets, st.right, right_rate(st));
        s += buf;
    }
    return s + "\n";
}

std::string flash_section_html(int level, const std::vector<FlashLevelStats> &stats)
{
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<h3><center>フラッシュ暗算 (現在のレベル%d)</center></h3>\n"
                  "<center><table border=\"1\">\n"
                  "<tr><th>レベル</th><th>回数</th><th>正解</th><th>正解率</th></tr>\n",
                  level);
    std::string s = buf;
    for (const FlashLevelStats &st : stats) {
        std::snprintf(
            buf, sizeof buf,
            "<tr><td align=\"right\">%d</td><td align=\"right\">%lld回</td>"
            "<td align=\"right\">%lld問中%lld問</td><td align=\"right\">%lld%%</td></tr>\n",
            st.level, st.sessions, st.sets, st.right, right_rate(st));
        s += buf;
    }
    // Closing the table outside the loop keeps the markup complete even when stats is empty.
    return s + "</table></center>\n";
}

bool read_flash_figures(const std::string &folder, const std::string &name, int *level,
                        std::vector<FlashLevelStats> *stats, long long *skipped)
{
    // An empty folder must add no separator, since a path that starts with one would point to the
    // root.
    const std::string dir = folder.empty() ? "" : folder + PLAT_SEP;
    std::vector<FlashSession> sessions;
    // Returning here leaves *level and *stats as the caller set them.
    if (read_flash_record(dir + flash_record_file(name), &sessions, skipped) != 0) return false;
    const int kept = read_flash_level(dir + flash_level_file(name));
    *level = kept > 0 ? kept : 1;
    *stats = flash_stats(sessions);
    return true;
}

void flash_report(const std::string &name, std::string *text, int *wait_at_end)
{
    text->clear();
    int level = 0;
    std::vector<FlashLevelStats> stats;
    long long skipped = 0;
    const bool any = read_flash_figures("", name, &level, &stats, &skipped);
    // Runs whether or not a record was read, and only ever sets *wait_at_end, so a 1 from an
    // earlier report survives.
    if (report_skipped_lines(flash_record_file(name), skipped, "フラッシュ暗算の記録"))
        *wait_at_end = 1;
    if (any) *text = flash_section_text(level, stats);
}

std::string flash_page_section(const std::string &name)
{
    int level = 0;
    std::vector<FlashLevelStats> stats;
    long long skipped = 0;
    // The skipped count is dropped here; flash_report is the function that tells the learner about
    // such lines.
    if (!read_flash_figures("", name, &level, &stats, &skipped)) return "";
    return flash_section_html(level, stats);
}
