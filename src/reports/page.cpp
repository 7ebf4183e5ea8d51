/*
** The summary page and the opening of pages in the browser.
*/
#include "reports/page.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/textfile.h"
#include "graphs/exam_graph.h"
#include "graphs/gp_script.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "records/graph_data.h"
#include "records/status_files.h"
#include "reports/exam_section.h"
#include "reports/flash_section.h"
#include "reports/html.h"
#include "reports/mistakes_section.h"
#include "reports/summary.h"
#include "settings/anzan_grade.h"
#include "settings/conditions.h"

std::string page_name(const std::string &name, int kyuu, const std::string &yymm)
{
    return name + "_" + std::to_string(kyuu) + "_" + yymm + ".htm";
}

/* The end of the line "</table>" of `text` (its line end included, as
** the piece was written: "\n", or "\r\n" on Windows), or npos. */
static size_t table_end_line(const std::string &text, std::string *eol)
{
    const std::string tag = "</table>";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        if (at != 0 && text[at - 1] != '\n') continue;
        const size_t end = at + tag.size();
        for (const char *line_end : {"\n", "\r\n"}) {
            *eol = line_end;
            if (text.compare(end, eol->size(), *eol) == 0) return end + eol->size();
        }
    }
    return std::string::npos;
}

/* `text` with every line end ("\n" or "\r\n") written as `eol`. */
static std::string with_line_ends(const std::string &text, const std::string &eol)
{
    std::string out;
    for (size_t k = 0; k < text.size(); k++) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
        if (text[k] == '\n')
            out += eol;
        else
            out += text[k];
    }
    return out;
}

/* Appends the whole of `piece` to the open page, with `after_table` after
** the line that ends the table, in the piece's line ends; false when it
** cannot be opened or read. */
static bool append_piece(TextFile &page, const std::string &piece,
                         const std::string &after_table = "")
{
    TextFile in(piece, "rb");
    if (!in.is_open()) return false;
    std::string text;
    if (!in.read_rest(text)) return false; /* no page of a part of it */
    std::string eol;
    const size_t at = after_table.empty() ? std::string::npos : table_end_line(text, &eol);
    if (at != std::string::npos) text.insert(at, with_line_ends(after_table, eol));
    page.write(text);
    return true;
}

/* ---- The graphs below the table ---- */

/* The line shown for a graph whose SVG file gnuplot did not write. */
static const char *const SVG_MISSING = "gnuplotがこのグラフのSVGファイルを書き出せませんでした。";

/* A graph of the page: its SVG file beside the page, its alternative text,
** and the line that the page shows instead when the file is not there. */
struct PageGraph {
    std::string file;
    std::string alt;
    std::string missing;
};

/* Whether gnuplot finished the SVG file: it ends with the closing tag. */
static bool svg_complete(const std::string &path)
{
    TextFile f(path, "rb");
    if (!f.is_open()) return false;
    std::string text;
    f.read_rest(text);
    const size_t end = text.find_last_not_of(" \r\n\t");
    return end != std::string::npos && end >= 5 && text.compare(end - 5, 6, "</svg>") == 0;
}

/* One section of graphs: a heading, then each graph as an image that links
** to its file, or the one line that says why it is missing. */
static std::string graph_section(const std::string &heading, const std::vector<PageGraph> &graphs)
{
    std::string s = "<h4><center>" + html_escape(heading) + "</center></h4>\n";
    for (const PageGraph &g : graphs) {
        if (svg_complete(g.file)) {
            const std::string href = html_escape(html_link(g.file));
            s += "<p><center><a href=\"" + href + "\"><img src=\"" + href + "\" alt=\"" +
                 html_escape(g.alt) +
                 "\" width=\"1024\" height=\"768\" style=\"max-width:100%; height:auto\"></a>"
                 "</center></p>\n";
        } else {
            s += "<p><center>" + html_escape(g.missing) + "</center></p>\n";
        }
    }
    return s;
}

/* Practices of a category of the grade from its status file; -1 when it has none. */
static int category_practices(const std::string &name, int kyuu, char category)
{
    TextFile f(renrec_path(name, kyuu, category), "r");
    if (!f.is_open()) return -1;
    std::string line;
    for (int i = 0; i < 5 && f.read_line(line); i++) {
    }
    return std::atoi(line.c_str());
}

/* One category's trend graph and histogram, or the line that it has not
** been practised. */
static std::string category_graphs(const std::string &name, int kyuu, char category)
{
    const std::string none = SVG_MISSING;
    const std::string word = category_word(category);
    const int practices = category_practices(name, kyuu, category);
    if (practices < 0) return graph_section(word, {{"", "", word + "はまだ練習していません。"}});
    const std::string hist_missing =
        practices <= 3 ? "ヒストグラムは練習4回目から描かれます。"
                       : "ヒストグラムは表示しない設定か、gnuplotがSVGファイルを書き出せません"
                         "でした。";
    return graph_section(
        word, {{graph_svg_name(kyuu, category, "henka"), word + "の所要時間の推移", none},
               {graph_svg_name(kyuu, category, "hist"), word + "のヒストグラム", hist_missing}});
}

/* The graphs of the grade: the sum of its categories, then each category's
** trend graph and histogram. */
static std::string page_graphs(const std::string &name, int kyuu)
{
    static const struct {
        char letter;
        const char *word;
    } CATEGORIES[] = {{'m', "見取り算"}, {'k', "掛算"}, {'w', "割算"}};
    const int n = kyuu == 9 ? 2 : 3;
    bool all_fitted = true;
    for (int i = 0; i < n; i++)
        all_fitted =
            all_fitted && plat_file_exists(graph_files(name, kyuu, CATEGORIES[i].letter).fit);
    const std::string none = SVG_MISSING;

    std::string s = "<br>\n";
    s += graph_section(
        "種目の和",
        {{graph_svg_name(kyuu, 0, "sum"), "近似曲線の和による所要時間の推移",
          all_fitted ? none
                     : "種目の和のグラフは、どの種目も練習開始から7日以上、20回以上練習すると描か"
                       "れます。"}});
    for (int i = 0; i < n; i++) s += category_graphs(name, kyuu, CATEGORIES[i].letter);
    return s;
}

/* The figures of the mock examinations when the learner has sat the
** grade's examination (their piece is there), or "". Returns false when the
** piece is there but cannot be read. */
static bool exam_section(const std::string &piece, std::string *text)
{
    text->clear();
    if (!plat_file_exists(piece)) return true;
    TextFile in(piece, "rb");
    if (!in.is_open()) return false;
    return in.read_rest(*text);
}

/* The section of the sittings of grade `kyuu` (of the 暗算 examination with
** `anzan`): the points graph above the figures, or "" without sittings; of
** a written grade the marked paper sheets' section after it.
** Returns false after the message that the piece cannot be read. */
static bool exam_graphs(const std::string &name, int kyuu, bool anzan, std::string *html)
{
    const std::string piece = "recdat" PLAT_SEP + exam_section_file(name, kyuu, anzan);
    if (!exam_section(piece, html)) {
        report_unopenable(piece);
        return false;
    }
    const std::string word = anzan ? "暗算の試験" : "試験";
    if (!html->empty())
        *html = graph_section(word,
                              {{exam_svg_name(kyuu, anzan), word + "の得点の推移", SVG_MISSING}}) +
                *html;
    if (anzan) return true;
    /* the marked paper sheets apart, under a heading of their own */
    const std::string paper_piece = "recdat" PLAT_SEP + paper_section_file(name, kyuu);
    std::string paper;
    if (!exam_section(paper_piece, &paper)) {
        report_unopenable(paper_piece);
        return false;
    }
    if (!paper.empty())
        *html += graph_section("紙の試験 (採点した試験用紙)",
                               {{paper_svg_name(kyuu), "紙の試験の得点の推移", SVG_MISSING}}) +
                 paper;
    return true;
}

/* The sections of the learner's 暗算 grade, when the learner has one: a
** heading with the pass probability of its examination when known, each
** category's graphs as a written one's, then its sittings. Returns false
** after the message that a piece cannot be read. */
static bool anzan_graphs(const std::string &name, std::string *html)
{
    html->clear();
    /* a damaged grade file is told by the 暗算 commands, not by the written reports */
    const int kyuu = peek_anzan_grade(name + "_anzan.txt");
    if (kyuu == 0) return true;
    std::string s =
        "<h3><center>" + html_escape("暗算" + std::to_string(kyuu) + "級") + "</center></h3>\n";
    const double p = anzan_pass_probability(PASS_HIS_NUM, name, kyuu);
    if (p >= 0) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "<center>暗算%d級(試験時間12分)の合格確率： <b>%.2lf%%</b></center>\n", kyuu,
                      p * 100);
        s += line;
    }
    for (char letter : {'m', 'k', 'w'})
        if (anzan_has_category(kyuu, letter))
            s += category_graphs(name, kyuu, anzan_category(letter));
    std::string exam;
    if (!exam_graphs(name, kyuu, true, &exam)) return false;
    *html = s + exam + mistakes_page_section(name, kyuu, true);
    return true;
}

int cat_htm(const std::string &name, int kyuu, const std::string &yymm)
{
    std::string exam, anzan;
    if (!exam_graphs(name, kyuu, false, &exam) || !anzan_graphs(name, &anzan)) return 1;
    const std::string page_path = page_name(name, kyuu, yymm);
    TextFile page(page_path, "wb");
    if (!page.is_open()) {
        report_unopenable(page_path, page.fault());
        return 1;
    }
    const std::string recdat = "recdat" PLAT_SEP;
    const std::string grade = "_" + std::to_string(kyuu);
    const std::string pieces[4] = {recdat + name + "_head.txt", recdat + name + grade + "_body.txt",
                                   recdat + name + grade + "_leg.txt", recdat + name + "_foot.txt"};
    for (const std::string &piece : pieces) {
        const std::string after = piece == pieces[3]
                                      ? page_graphs(name, kyuu) + exam +
                                            mistakes_page_section(name, kyuu, false) + anzan +
                                            flash_page_section(name)
                                      : "";
        if (!append_piece(page, piece, after)) {
            page.discard(); /* last month's page stays */
            report_unopenable(piece);
            return 1;
        }
    }
    if (!page.close()) {
        report_unopenable(page_path, page.fault());
        return 1;
    }
    return 0;
}

static bool url_safe(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/' || ch == ':';
}

std::string file_url(const std::string &abs_path)
{
    std::string url = "file://";
    if (abs_path.empty() || abs_path[0] != '/') url += '/'; /* a drive letter first */
    /* by characters: in Shift_JIS a second byte may be the separator's */
    for (size_t i = 0; i < abs_path.size();) {
        const size_t len = plat_char_len(abs_path, i);
        const unsigned char ch = static_cast<unsigned char>(abs_path[i]);
        if (len == 1 && ch == PLAT_SEP[0])
            url += '/';
        else if (len == 1 && url_safe(ch))
            url += static_cast<char>(ch);
        else
            for (size_t k = i; k < i + len; k++)
                url_add_percent(url, static_cast<unsigned char>(abs_path[k]));
        i += len;
    }
    return url;
}

int open_in_browser(const std::string &file, int *err)
{
    return plat_open_document(file_url(plat_current_dir() + PLAT_SEP + file), err) == -1 ? -1 : 0;
}
