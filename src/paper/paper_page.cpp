/*
** Writing the printed sheet's page: every unit of the layout at its fixed
** height, each page a box of the printable height that ends with a page
** break, so that the browser prints the pages the layout made.
*/
#include "paper/paper_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "drill/answer.h"
#include "drill/display.h"
#include "exam/sheet.h"
#include "paper/paper_layout.h"
#include "paper/sheet_code.h"
#include "platform/platform.h"
#include "reports/html.h"

// Turns a finished layout into one HTML string. paper_page_html walks the layout's pages in order
// and hands each unit to the writer for its kind, which opens a box of the unit's height, fills it
// from the sheet and closes it. A unit carries only a part index and a range of problems, so the
// writers find conditions, column widths and drawn problems through these numbers; sheet and
// layout must therefore belong together. No state is kept between calls. The file name is built
// from the same code text that the headings print.
std::string paper_file_name(const std::string &name, const SheetCode &code)
{
    const std::string text = format_sheet_code(code);
    if (name.empty()) return "paper_" + text + ".htm";
    return name + "_" + std::to_string(code.kyuu) + "_paper_" + text + ".htm";
}

/* Tenths of a millimetre as a CSS length. */
static std::string mm(int tenths)
{
    // Whole and tenth are written as two integers, so the decimal point does not depend on the
    // locale, as it would with a floating-point format: 1860 gives "186.0mm" and 65 gives "6.5mm".
    // Lengths must not be negative, since the remainder would then carry a sign of its own.
    char text[32];
    std::snprintf(text, sizeof text, "%d.%dmm", tenths / 10, tenths % 10);
    return text;
}

/* A written number or answer for the page: a leading yen mark as its
** character reference (the Windows encoding's yen byte reads as a backslash
** in a page), the rest escaped. */
static std::string page_text(const std::string &written)
{
    const std::string yen = PLAT_YEN;
    // The comparison covers only the first yen.size() bytes and simply fails on shorter text. The
    // reference is joined on after the escaping, so that its own ampersand does not go through
    // html_escape.
    if (written.compare(0, yen.size(), yen) == 0)
        return "&yen;" + html_escape(written.substr(yen.size()));
    return html_escape(written);
}

// Term k as HTML that is ready to insert and must not be escaped again. The callers keep k below
// the problem's kou_num.
static std::string term_text(const DrillConditions &c, const Problem &p, int k)
{
    return page_text(grouped_text(p.kou[k], shown_term_exp(c, p, k)));
}

// The result is HTML, not plain text, so it goes into the page unescaped. Any operator other than
// the three named ones is written as a division sign.
static const char *op_text(int op)
{
    switch (op) {
    case OPI_ADD:
        return "+";
    case OPI_SUB:
        return "-";
    case OPI_MUL:
        return "&times;";
    default:
        return "&divide;";
    }
}

// Problems count from 0 in the sheet and from 1 on paper: index 19 is printed as "(20)".
static std::string number_label(int i)
{
    return "(" + std::to_string(i + 1) + ")";
}

// The upper-case words MARGIN, WIDTH and HEIGHT are placeholders; the lower-case CSS properties
// are left alone because the search is case-sensitive, so no new rule may use those words in
// capitals for anything else. Several sizes have to agree with the layout's constants: the
// columns' 12pt font is about 4.23 mm wide, half of which fits PAPER_CHAR_WIDTH, and the 14mm
// number in a key row is PAPER_KEY_LABEL_WIDTH. A problem row takes 16 + 104 + 62 = 182 mm of the
// 186 available.
static const char *const STYLE =
    "@page { size: A4; margin: MARGIN; }\n"
    "html, body { margin: 0; padding: 0; }\n"
    "body { font-family: \"IPAGothic\", \"IPAexGothic\", \"Noto Sans CJK JP\", \"MS Gothic\",\n"
    "  \"Meiryo\", sans-serif; font-size: 11pt; color: #000; background: #fff; }\n"
    ".page { width: WIDTH; height: HEIGHT; overflow: hidden; box-sizing: border-box;\n"
    "  break-after: page; page-break-after: always; }\n"
    ".page:last-child { break-after: auto; page-break-after: auto; }\n"
    "@media screen { body { background: #ccc; padding: 8mm 0; }\n"
    "  .page { box-sizing: content-box; background: #fff; margin: 0 auto 8mm auto;\n"
    "    border: MARGIN solid #fff; box-shadow: 0 0 2mm #666; } }\n"
    ".unit { box-sizing: border-box; overflow: hidden; width: WIDTH; }\n"
    ".head h1 { font-size: 18pt; margin: 0; padding-top: 1mm; }\n"
    ".code { float: right; font-size: 13pt; border: 0.4mm solid #000; padding: 1mm 3mm; }\n"
    ".rules { margin: 2mm 0 0 0; border-collapse: collapse; font-size: 10.5pt; }\n"
    ".rules td { padding: 0.3mm 4mm 0.3mm 0; }\n"
    ".rules td.points { text-align: right; }\n"
    ".total { margin: 1mm 0 0 0; font-size: 10.5pt; }\n"
    ".boxes { margin-top: 2mm; border-collapse: collapse; }\n"
    ".boxes th { font-weight: normal; padding: 0 2mm 0 0; text-align: left; }\n"
    ".boxes td { border: 0.3mm solid #000; height: 10mm; }\n"
    ".title { font-size: 13pt; font-weight: bold; padding-top: 3mm; }\n"
    ".title .how { font-size: 10pt; font-weight: normal; margin-left: 4mm; }\n"
    ".row { display: flex; align-items: center; font-size: 13pt; }\n"
    ".row .no { width: 16mm; }\n"
    ".row .problem { width: 104mm; font-family: \"IPAGothic\", \"MS Gothic\", monospace; }\n"
    ".row .first { display: inline-block; width: 32mm; text-align: right; }\n"
    ".row .box { width: 62mm; height: 8mm; border: 0.3mm solid #000; box-sizing: border-box; }\n"
    ".columns { border-collapse: collapse; table-layout: fixed; font-size: 12pt;\n"
    "  font-family: \"IPAGothic\", \"MS Gothic\", monospace; }\n"
    ".columns td, .columns th { border-left: 0.3mm solid #000; border-right: 0.3mm solid #000;\n"
    "  padding: 0 1.5mm; text-align: right; white-space: nowrap; overflow: hidden; }\n"
    ".columns th { font-weight: normal; text-align: center; border: 0.3mm solid #000; }\n"
    ".columns .label { border: 0; text-align: center; }\n"
    ".columns .op { float: left; }\n"
    ".columns .answer td { border: 0.3mm solid #000; }\n"
    ".columns .answer td.label { border: 0; }\n"
    ".keyhead h1 { font-size: 16pt; margin: 0; padding-top: 1mm; }\n"
    ".keyhead p { margin: 2mm 0 0 0; }\n"
    ".keyrow { display: flex; align-items: center; font-size: 12pt;\n"
    "  font-family: \"IPAGothic\", \"MS Gothic\", monospace; }\n"
    ".keyrow div { white-space: nowrap; overflow: hidden; }\n"
    ".keyrow .no { display: inline-block; width: 14mm; }\n";

/* The style with the layout's margin, width and page height in place of
** MARGIN, WIDTH and HEIGHT. */
static std::string page_style()
{
    std::string style = STYLE;
    const struct {
        const char *word;
        int tenths;
    } lengths[] = {
        {"MARGIN", PAPER_MARGIN}, {"WIDTH", PAPER_PAGE_WIDTH}, {"HEIGHT", PAPER_PAGE_HEIGHT}};
    // Each search resumes where the last replacement began. It still comes to an end, because a
    // length such as "12.0mm" contains none of the three words.
    for (const auto &l : lengths)
        for (size_t at = style.find(l.word); at != std::string::npos; at = style.find(l.word, at))
            style.replace(at, std::strlen(l.word), mm(l.tenths));
    return style;
}

/* One unit's box at its layout height. */
static std::string open_unit(const char *cls, const PaperUnit &u)
{
    // The div is left open, and each writer has to add the closing tag itself. The height includes
    // padding, as .unit uses border-box, so the 3mm above a title does not push the following
    // units down.
    return std::string("<div class=\"unit ") + cls + "\" style=\"height: " + mm(u.height) + "\">";
}

/* The points of every category and of the whole sheet, and the time. */
static std::string rules_rows(const Sheet &sh)
{
    std::string out = "<table class=\"rules\">";
    for (const ExamPart &part : sh.rules.parts) {
        char row[256];
        // A part of 20 problems at 5 points gives a row ending in 100点. The order of the arguments
        // must follow the format exactly, since its types are not checked at run time.
        std::snprintf(
            row, sizeof row,
            "<tr><td>%s</td><td>%d問 &times; %d点</td><td class=\"points\">%d点</td></tr>",
            exam_category_name(part.category), part.count, part.points, part.count * part.points);
        out += row;
    }
    char last[256];
    // This text also closes the table opened at the top of the function, so it has to follow the
    // last row even when there are no parts.
    std::snprintf(last, sizeof last,
                  "</table><p class=\"total\">満点 %d点、合格点 %d点、制限時間 %d分</p>",
                  exam_total(sh.rules), sh.rules.pass_mark, sh.rules.minutes);
    return out + last;
}

// The code's box comes before the h1 because it floats to the right: placed after the heading, it
// would start below that line instead of beside it.
static std::string head_unit(const Sheet &sh, const SheetCode &code, const PaperUnit &u)
{
    std::string out = open_unit("head", u);
    out += "<div class=\"code\">コード " + html_escape(format_sheet_code(code)) + "</div>";
    out += "<h1>" + std::to_string(sh.rules.kyuu) + "級 試験問題</h1>";
    out += rules_rows(sh);
    out += "<table class=\"boxes\"><tr><th>名前</th><td style=\"width: 70mm\"></td>"
           "<th style=\"padding-left: 5mm\">日付</th><td style=\"width: 40mm\"></td>"
           "<th style=\"padding-left: 5mm\">得点</th><td style=\"width: 25mm\"></td></tr></table>";
    return out + "</div>\n";
}

// Serves the sheet and the key alike; `key` changes only the bracket after the category's name,
// where the key gives the points for one problem and the sheet gives the count as well.
static std::string title_unit(const Sheet &sh, const PaperUnit &u, bool key)
{
    const ExamPart &part = sh.rules.parts[static_cast<size_t>(u.part)];
    std::string out = open_unit("title", u);
    out += exam_category_name(part.category);
    char how[128];
    // Continuation is tested first, so a repeated title reads the same on the sheet and in the key
    // and does not state the points twice.
    if (u.continued)
        std::snprintf(how, sizeof how, "(つづき)");
    else if (key)
        std::snprintf(how, sizeof how, "(1問%d点)", part.points);
    else
        std::snprintf(how, sizeof how, "(%d問 &times; %d点)", part.count, part.points);
    out += std::string("<span class=\"how\">") + how + "</span>";
    return out + "</div>\n";
}

// Searches the items for the pair of part and index, since an index alone does not identify a
// problem. The sheet must hold at least one item for the last line to be valid, and the reference
// lives only as long as the sheet's items stay unchanged.
static const SheetItem &item_of(const Sheet &sh, int part, int i)
{
    for (const SheetItem &item : sh.items)
        if (item.part == part && item.i == i) return item;
    return sh.items.front(); /* the layout names only drawn problems */
}

/* 乗算 or 除算: the number, the problem as one line, the answer box. */
static std::string row_unit(const Sheet &sh, const PaperUnit &u)
{
    const DrillConditions &c = sh.conds[static_cast<size_t>(u.part)];
    // A row holds a single problem, so only `first` is read and the unit's count plays no part.
    const SheetItem &item = item_of(sh, u.part, u.first);
    /* the first term right-aligned before the operator, so that the
    ** operators of the rows stand one under the other */
    std::string problem = "<span class=\"first\">";
    // The yen mark goes inside the right-aligned span, so it stands next to the first term and
    // does not shift the operator.
    if (line_shows_yen(c, item.p, item.i)) problem += "&yen; ";
    problem += term_text(c, item.p, 0) + "</span>";
    // enzan[k] stands between term k and term k + 1, so there is one operator fewer than terms:
    // two terms make one turn of the loop, three make two.
    for (int k = 0; k + 1 < item.p.kou_num; k++)
        problem += std::string(" ") + op_text(item.p.enzan[k]) + " " + term_text(c, item.p, k + 1);
    problem += " =";
    std::string out = open_unit("row", u);
    out += "<span class=\"no\">" + number_label(item.i) + "</span><span class=\"problem\">" +
           problem + "</span><span class=\"box\"></span>";
    return out + "</div>\n";
}

/* 見取算: the numbers over the columns, the terms line by line (a minus sign
** before a subtracted term, a yen mark before the first term where the grade
** writes it), the answer boxes under them. */
static std::string columns_unit(const Sheet &sh, const PaperLayout &layout, const PaperUnit &u)
{
    const DrillConditions &c = sh.conds[static_cast<size_t>(u.part)];
    // The width belongs to the part, not to the block, so a category's columns are equally wide in
    // each of its blocks.
    const PaperPart &form = layout.parts[static_cast<size_t>(u.part)];
    const std::string width = mm(form.column_width);
    std::string out = open_unit("block", u);
    out +=
        "<table class=\"columns\"><colgroup><col style=\"width: " + mm(PAPER_LABEL_WIDTH) + "\">";
    // The table has a fixed layout, so these col elements decide the widths and a long number
    // cannot widen its column. One label column stands before them, and each later row needs the
    // same 1 + count cells.
    for (int n = 0; n < u.count; n++) out += "<col style=\"width: " + width + "\">";
    out += "</colgroup>\n<tr style=\"height: " + mm(PAPER_NUMBERS_HEIGHT) +
           "\"><td class=\"label\"></td>";
    // With first = 5 and count = 5 the headings run from (6) to (10).
    for (int n = 0; n < u.count; n++) out += "<th>" + number_label(u.first + n) + "</th>";
    out += "</tr>\n";
    // The block gets as many term lines as its longest problem has.
    int lines = 0;
    for (int n = 0; n < u.count; n++) {
        const SheetItem &item = item_of(sh, u.part, u.first + n);
        if (item.p.kou_num > lines) lines = item.p.kou_num;
    }
    for (int k = 0; k < lines; k++) {
        out += "<tr style=\"height: " + mm(PAPER_TERM_HEIGHT) + "\"><td class=\"label\"></td>";
        for (int n = 0; n < u.count; n++) {
            const SheetItem &item = item_of(sh, u.part, u.first + n);
            out += "<td>";
            // A problem with fewer terms than the longest still gets its empty cells, so the
            // column's side lines run down to the answer row.
            if (k < item.p.kou_num) {
                // The operator before term k is enzan[k - 1], so the first line can carry only a
                // yen mark. Additions get no sign. For terms 52 and 13 with enzan[0] equal to
                // OPI_SUB, the minus stands on the second line, floated to the cell's left edge
                // while the digits stay at the right.
                if (k == 0 && column_shows_yen(c, item.p))
                    out += "<span class=\"op\">&yen;</span>";
                else if (k > 0 && item.p.enzan[k - 1] == OPI_SUB)
                    out += "<span class=\"op\">-</span>";
                out += term_text(c, item.p, k);
            }
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "<tr class=\"answer\" style=\"height: " + mm(PAPER_ANSWER_HEIGHT) +
           "\"><td class=\"label\">答</td>";
    for (int n = 0; n < u.count; n++) out += "<td></td>";
    out += "</tr>\n</table>";
    return out + "</div>\n";
}

// Repeats the code from the sheet's heading, so that a key can be matched to its sheet once the
// pages are separated.
static std::string key_head_unit(const Sheet &sh, const SheetCode &code, const PaperUnit &u)
{
    std::string out = open_unit("keyhead", u);
    out += "<div class=\"code\">コード " + html_escape(format_sheet_code(code)) + "</div>";
    out += "<h1>" + std::to_string(sh.rules.kyuu) + "級 試験問題の解答</h1>";
    char line[256];
    std::snprintf(line, sizeof line, "<p>満点 %d点、合格点 %d点、制限時間 %d分</p>",
                  exam_total(sh.rules), sh.rules.pass_mark, sh.rules.minutes);
    out += line;
    out += "<p>答は級の書き方(カンマ、&yen;、小数)のとおりです。</p>";
    return out + "</div>\n";
}

static std::string key_row_unit(const Sheet &sh, const PaperLayout &layout, const PaperUnit &u)
{
    const DrillConditions &c = sh.conds[static_cast<size_t>(u.part)];
    // Each answer gets the part's fixed width, so a last row with fewer answers still lines up
    // under the rows above.
    const std::string width = mm(layout.parts[static_cast<size_t>(u.part)].key_width);
    std::string out = open_unit("keyrow", u);
    for (int n = 0; n < u.count; n++) {
        const SheetItem &item = item_of(sh, u.part, u.first + n);
        // The answer goes through page_text like the printed terms, because it may begin with a
        // yen mark.
        out += "<div style=\"width: " + width + "\"><span class=\"no\">" + number_label(item.i) +
               "</span>" + page_text(written_answer_text(c, item.p, item.i)) + "</div>";
    }
    return out + "</div>\n";
}

std::string paper_page_html(const Sheet &sh, const SheetCode &code, const PaperLayout &layout)
{
    std::string out = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n";
    // The declared charset has to match the encoding of the literals and names joined into the
    // page, as nothing is converted here.
    out += std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
           PLAT_CHARSET + "\">\n";
    out += "<title>" + std::to_string(sh.rules.kyuu) + "級 試験問題 " +
           html_escape(format_sheet_code(code)) + "</title>\n";
    out += "<style>\n" + page_style() + "</style>\n</head>\n<body>\n";
    // Pages and units are written strictly in layout order; nothing is measured or moved here, so
    // any change of placement belongs in the layout.
    for (const PaperPage &page : layout.pages) {
        out += page.key ? "<div class=\"page key\">\n" : "<div class=\"page\">\n";
        for (const PaperUnit &u : page.units) {
            // There is no default, which lets a compiler warn when a new unit kind has no case.
            // Such a unit would otherwise leave no box, and the units after it would move up.
            switch (u.kind) {
            case UNIT_HEAD:
                out += head_unit(sh, code, u);
                break;
            case UNIT_TITLE:
                out += title_unit(sh, u, false);
                break;
            case UNIT_ROW:
                out += row_unit(sh, u);
                break;
            case UNIT_COLUMNS:
                out += columns_unit(sh, layout, u);
                break;
            case UNIT_KEY_HEAD:
                out += key_head_unit(sh, code, u);
                break;
            case UNIT_KEY_TITLE:
                out += title_unit(sh, u, true);
                break;
            case UNIT_KEY_ROW:
                out += key_row_unit(sh, layout, u);
                break;
            }
        }
        out += "</div>\n";
    }
    return out + "</body>\n</html>\n";
}
