/*
** The tendencies of the kept mistakes on the summary page and the console.
*/
#include "reports/mistakes_section.h"

#include <cstdio>

#include "mistakes/tendencies.h"
#include "platform/platform.h"
#include "records/record.h"
#include "reports/html.h"
#include "settings/conditions.h"

// The letters m, k and w are tried in that order, which is also the order of the categories on the
// page and in the console line. Without `anzan` only w depends on the grade: grade 9 gives m, k
// and grade 5 gives m, k, w. With it anzan_has_category decides for each letter, and
// anzan_category turns the letter into the one that is kept.
std::vector<char> mistakes_categories(int kyuu, bool anzan)
{
    std::vector<char> out;
    for (char letter : {'m', 'k', 'w'}) {
        if (anzan && anzan_has_category(kyuu, letter)) out.push_back(anzan_category(letter));
        if (!anzan && (letter != 'w' || kyuu != 9)) out.push_back(letter);
    }
    return out;
}

/* What was typed as the page shows it: control bytes, which show nothing
** or break the table's text, as "?", "(空欄)" for an empty answer. */
static std::string typed_shown(const std::string &typed)
{
    // An answer of nothing but spaces and tabs counts as empty too, since it would show as a blank
    // cell.
    if (typed.find_first_not_of(" \t") == std::string::npos) return "(空欄)";
    std::string s;
    // The byte is compared as unsigned: where char is signed, the bytes of Japanese text are
    // negative and would all turn into "?".
    for (unsigned char ch : typed) s += ch < 0x20 || ch == 0x7f ? '?' : static_cast<char>(ch);
    return html_escape(s);
}

// Texts are escaped here one by one, except the typed answer: typed_shown has already escaped it,
// and a second pass would show the character references themselves.
static std::string tendency_rows(const std::vector<MistakeTendency> &tendencies)
{
    std::string s = "<center><table border=\"1\">\n"
                    "<tr><th>まちがいの種類</th><th>回数</th><th>問題の例</th><th>正しい答</th>"
                    "<th>入力した答</th></tr>\n";
    for (const MistakeTendency &t : tendencies) {
        const Mistake &m = t.example;
        s += "<tr><td>" + html_escape(t.label) + "</td><td align=\"right\">" +
             std::to_string(t.count) + "回</td><td>" + html_escape(mistake_problem_text(m)) +
             "</td><td align=\"right\">" + html_escape(m.answer) + "</td><td align=\"right\">" +
             typed_shown(m.typed) + "</td></tr>\n";
    }
    return s + "</table></center>\n";
}

// The body is built before the heading, because only after the last category is it known whether
// there is anything to show. If all categories are empty, their headings and "none" lines are
// dropped with it.
std::string mistakes_section_html(const std::vector<Mistake> &all,
                                  const std::vector<char> &categories, bool anzan, std::time_t now)
{
    std::string body;
    bool any = false;
    for (char category : categories) {
        const std::vector<MistakeTendency> t =
            mistake_tendencies(all, category, now, MISTAKE_TENDENCY_DAYS);
        body += "<h4><center>" + html_escape(category_word(category)) + "</center></h4>\n";
        if (t.empty()) {
            body += "<p><center>この期間のまちがいはありません。</center></p>\n";
            continue;
        }
        any = true;
        body += tendency_rows(t);
    }
    if (!any) return "";
    char head[256];
    std::snprintf(head, sizeof head, "<h3><center>%s (この%d日間)</center></h3>\n",
                  anzan ? "暗算のまちがいの傾向" : "まちがいの傾向", MISTAKE_TENDENCY_DAYS);
    return head + body;
}

std::string mistakes_section_text(const std::vector<Mistake> &all,
                                  const std::vector<char> &categories, bool anzan, std::time_t now)
{
    std::string kinds;
    for (char category : categories) {
        const std::string line =
            tendency_summary(mistake_tendencies(all, category, now, MISTAKE_TENDENCY_DAYS));
        if (line.empty()) continue;
        // The separator depends on the text so far, not on the category's place: when m has no
        // mistakes and k has some, the line starts with k and without a stray slash.
        kinds += (kinds.empty() ? "" : " / ") + std::string(category_word(category)) + " " + line;
    }
    if (kinds.empty()) return "";
    char head[128];
    std::snprintf(head, sizeof head,
                  "%s (%d日): ", anzan ? "暗算のまちがいの傾向" : "まちがいの傾向",
                  MISTAKE_TENDENCY_DAYS);
    return head + kinds + "\n\n";
}

/* The learner's mistakes of the grade; *skipped the lines that are none. */
static std::vector<Mistake> read_kept(const std::string &file, long long *skipped)
{
    std::vector<Mistake> mistakes;
    std::vector<MistakeRight> rights;
    // A failed read gives an empty list, so both the page section and the console line become "".
    if (read_mistakes(file, &mistakes, &rights, skipped) != 0) return {};
    return mistakes;
}

void mistakes_report(const std::string &name, int kyuu, bool anzan, std::string *text,
                     int *wait_at_end)
{
    const std::string file = mistakes_file_name(name, kyuu, anzan);
    long long skipped = 0;
    const std::vector<Mistake> all = read_kept(file, &skipped);
    // *wait_at_end is only ever set here, never cleared, so a wait asked for by an earlier report
    // stays.
    if (report_skipped_lines(file, skipped, MISTAKES_FILE_KIND)) *wait_at_end = 1;
    *text = mistakes_section_text(all, mistakes_categories(kyuu, anzan), anzan, plat_time_now());
}

std::string mistakes_page_section(const std::string &name, int kyuu, bool anzan)
{
    long long skipped = 0;
    const std::vector<Mistake> all = read_kept(mistakes_file_name(name, kyuu, anzan), &skipped);
    return mistakes_section_html(all, mistakes_categories(kyuu, anzan), anzan, plat_time_now());
}
