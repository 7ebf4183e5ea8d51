/*
** The class table: the rows from the class summaries, and its three forms
** (page, console text, CSV), each written from the one table.
*/
#include "reports/class_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "console/console.h"
#include "console/textfile.h"
#include "platform/charset.h"
#include "platform/platform.h"
#include "records/record.h"
#include "reports/html.h"
#include "reports/opener.h"
#include "settings/values.h"

// Gathers one row per learner and grade from the files below the current folder, lays them out
// once as a table of ready-made cells, and prints that table as a web page, console text or CSV.
// Both runs at the end go through current_table, which feeds read_class_rows into
// build_class_table; the three writers only read the result. Headings and cells come from the same
// add_row code, so column j of the headings is cell j of every row. The last column holds the mark
// of rows that could not be read whole, and each writer treats it specially. The current folder
// has to be the one holding the learners' folders before the table is made.
const char *const CLASS_MARK_NOTE = "一部の記録が読めませんでした";

// Indexed like ClassSummary::cat and ::anzan, in the order m, k, w; the names serve as group
// headings, so neighbouring categories need different ones.
static const char *const WRITTEN_NAMES[3] = {"見取算", "掛算", "割算"};
static const char *const ANZAN_NAMES[3] = {"みとり暗算", "かけ暗算", "わり暗算"};

/* ---- The rows ---- */

/* The learner (the folder's name) and grade of a file
** <dat>/<name>/recdat/<name>_<k><suffix> below `dat` (k 1..9); false for
** any other path. The name's length follows from the path's, since it
** stands there twice: a separator is never looked for inside it, where a
** Shift_JIS character may hold its byte. */
static bool learner_file(const std::string &path, const std::string &dat, const std::string &suffix,
                         std::string *name, int *kyuu)
{
    // `dat` ends with the separator, so what remains starts at the learner's folder name.
    if (path.compare(0, dat.size(), dat) != 0) return false;
    const std::string rel = path.substr(dat.size());
    const std::string middle = PLAT_SEP "recdat" PLAT_SEP;
    // The bytes that are not name. With a one-byte separator and "_class.txt" this is 8 + 2 + 10 =
    // 20, so "abc/recdat/abc_3_class.txt" of 26 bytes leaves 6, two names of 3.
    const size_t fixed = middle.size() + 2 + suffix.size(); /* and "_<k>" */
    // At least one byte per name, and an even rest, as two equal names must share it. The size
    // test comes first because the unsigned subtraction would wrap on a shorter path.
    if (rel.size() < fixed + 2 || (rel.size() - fixed) % 2 != 0) return false;
    const size_t n = (rel.size() - fixed) / 2;
    *name = rel.substr(0, n);
    // In range, since the length is exactly 2n + fixed. *name is already set here although the
    // path may still be refused, so callers may use it only after true.
    const char k = rel[2 * n + middle.size() + 1];
    // The length alone proves nothing: the middle, the repeated name, the underscore, the grade
    // digit and the suffix are each checked at the place the length gives them.
    if (rel.compare(n, middle.size(), middle) != 0 ||
        rel.compare(n + middle.size(), n, *name) != 0 || rel[2 * n + middle.size()] != '_' ||
        k < '1' || k > '9' || rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    *kyuu = k - '0';
    return true;
}

/* What a record list's summary file holds of a row: its practice counts
** and the date of the latest practice. */
static void read_mip_row(const std::string &path, ClassSummary *s, std::string *latest)
{
    // A file that cannot be opened leaves the row with only its name and grade.
    TextFile f(path, "r");
    std::string line;
    static const char *const COUNT_KEYS[3] = {"m_time:", "k_time:", "w_time:"};
    while (f.is_open() && f.read_line(line)) {
        // Every key here is 7 characters long, which is why one offset serves them all.
        if (line.compare(0, 7, "latest:") == 0) *latest = first_word(line.substr(7));
        for (int i = 0; i < 3; i++) {
            int n;
            // A count of 0 leaves the category not present, so its cells stay empty instead of
            // showing 0.
            if (line.compare(0, 7, COUNT_KEYS[i]) == 0 && read_int_value(line.substr(7), &n) &&
                n > 0) {
                s->cat[i].present = true;
                s->cat[i].total = n;
            }
        }
    }
}

std::vector<ClassRowSource> read_class_rows(const std::vector<std::string> &mip_paths)
{
    // The map joins the two sources by name and grade and also sets the row order: names by byte
    // order, then grades ascending.
    std::map<std::pair<std::string, int>, ClassRowSource> rows;
    std::vector<std::string> paths;
    int err = 0;
    // A failed listing counts as no files; the rows may still come from the .mip paths.
    if (plat_list_files(".", "_class.txt", paths, &err) != 0) paths.clear();
    const std::string dat = plat_current_dir() + PLAT_SEP;
    std::string name;
    int kyuu;
    for (const std::string &p : paths) {
        if (!learner_file(p, dat, "_class.txt", &name, &kyuu)) continue;
        ClassRowSource &row = rows[{name, kyuu}];
        // The grade written in the file is compared before the path's grade replaces it below. A
        // file that disagrees with its own name keeps its figures but is marked.
        row.whole = read_class_summary_file(p, &row.summary) && row.summary.kyuu == kyuu;
        // The path decides whose row this is, whatever name the file's text holds.
        row.summary.name = name;
        row.summary.kyuu = kyuu;
    }
    for (const std::string &p : mip_paths) {
        // A class summary wins even when it was read only in part; the .mip file serves just the
        // learners and grades without one.
        if (!learner_file(p, dat, ".mip", &name, &kyuu) || rows.count({name, kyuu})) continue;
        ClassRowSource &row = rows[{name, kyuu}];
        row.whole = false; /* no class summary: only what the summary file holds */
        row.summary.name = name;
        row.summary.kyuu = kyuu;
        read_mip_row(p, &row.summary, &row.latest);
    }
    std::vector<ClassRowSource> out;
    for (auto &r : rows) out.push_back(std::move(r.second));
    return out;
}

/* ---- The table ---- */

static ClassCell text_cell(const std::string &text)
{
    ClassCell c;
    c.text = text;
    return c;
}

// `fmt` must take exactly one double. The text is rounded for display while `value` keeps the full
// figure, so 12.34 shows as 12.3 but sorts as 12.34.
static ClassCell number_cell(double v, const char *fmt)
{
    ClassCell c;
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    c.text = buf;
    c.number = true;
    c.value = v;
    return c;
}

static ClassCell count_cell(long long n)
{
    return number_cell(static_cast<double>(n), "%.0f");
}

/* The columns and cells of the table, added side by side. */
struct TableBuilder {
    ClassTable *t;
    std::vector<ClassCell> *row; /* nullptr while the columns are laid out */
    // Uses either the headings or the cell, depending on the mode. A call must therefore happen
    // under the same conditions in both modes; one that depended on a row's figures would shift
    // all its later cells under wrong headings.
    void add(const std::string &group, const std::string &head, const ClassCell &cell)
    {
        if (row)
            row->push_back(cell);
        else
            t->columns.push_back({group, head});
    }
};

/* A category's cells; the week's count needs the row's summary whole or
** days of the category (a row without a summary knows no week). */
static void add_category(TableBuilder &b, const std::string &group, const ClassCategory &c,
                         bool applies, bool target, bool whole, std::int32_t now)
{
    // `applies` is false for a category that the grade does not have; its cells are added all the
    // same, but empty.
    const bool shown = applies && c.present;
    b.add(group, "今週",
          shown && (whole || !c.days.empty()) ? count_cell(class_week_count(c, now)) : ClassCell());
    b.add(group, "計", shown ? count_cell(c.total) : ClassCell());
    // A time of 0 means none was recorded and gives an empty cell.
    b.add(group, "最近", shown && c.latest > 0 ? number_cell(c.latest, "%.1f") : ClassCell());
    b.add(group, "最短", shown && c.best > 0 ? number_cell(c.best, "%.1f") : ClassCell());
    // The target does not ask for `present`: it can be shown before the first practice.
    if (target)
        b.add(group, "目標", applies && c.has_target ? number_cell(c.target, "%.1f") : ClassCell());
}

static void add_exam(TableBuilder &b, const std::string &group, const ClassExam &e)
{
    // Without a sitting the figures are unset, so they stay empty; with one, a 0 is a real result
    // and is shown.
    const bool shown = e.count > 0;
    b.add(group, "回数", shown ? count_cell(e.count) : ClassCell());
    b.add(group, "最新", shown ? count_cell(e.latest) : ClassCell());
    b.add(group, "最高", shown ? count_cell(e.best) : ClassCell());
    b.add(group, "直近10回合格", shown ? count_cell(e.passes) : ClassCell());
}

static ClassCell probability_cell(double p)
{
    // 0.873 shows as 87.3 and 0 as 0.0; only a negative value, the sign for not known, gives an
    // empty cell.
    return p >= 0 ? number_cell(p * 100, "%.1f") : ClassCell();
}

/* Which optional columns the table has. */
struct ClassColumnsShown {
    bool anzan = false, flash = false, paper = false;
};

/* The columns (row nullptr) or the cells of one row `r`. */
static void add_row(TableBuilder &b, const ClassRowSource &r, const ClassColumnsShown &shown,
                    std::int32_t now)
{
    // Which columns are added may depend on `shown` only, never on `s` or `r`, which decide just
    // whether a cell is filled.
    const ClassSummary &s = r.summary;
    b.add("", "名前", text_cell(s.name));
    b.add("", "級", count_cell(s.kyuu));
    // Record seconds count from T_BASE, so it is added back to get a calendar time. Without them
    // the date text from the .mip file is used, which is empty for other rows.
    b.add(
        "", "最終練習",
        text_cell(s.last != 0 ? date_string(static_cast<std::time_t>(s.last) + T_BASE) : r.latest));
    // Grade 9 has no figures for the third category, but its empty cells keep the row aligned with
    // the other grades.
    for (int i = 0; i < 3; i++)
        add_category(b, WRITTEN_NAMES[i], s.cat[i], i != 2 || s.kyuu != 9, true, r.whole, now);
    b.add("", "短縮(秒/週)", s.has_trend ? number_cell(s.trend, "%.1f") : ClassCell());
    b.add("", "合格確率(%)", probability_cell(s.pass));
    add_exam(b, "模擬試験", s.exam);
    if (shown.anzan) {
        b.add("", "暗算の級", s.anzan_kyuu ? count_cell(s.anzan_kyuu) : ClassCell());
        for (int i = 0; i < 3; i++)
            add_category(b, ANZAN_NAMES[i], s.anzan[i], s.anzan_kyuu != 0, false, r.whole, now);
        // A probability counts only together with a 暗算 grade. The examination cells after it do
        // not ask for one, matching the test that turns these columns on.
        b.add("", "暗算合格確率(%)", probability_cell(s.anzan_kyuu ? s.anzan_pass : -1.0));
        add_exam(b, "暗算の模擬試験", s.anzan_exam);
    }
    if (shown.paper) {
        const ClassExam &e = s.paper;
        b.add("紙の試験", "回数", e.count ? count_cell(e.count) : ClassCell());
        b.add("紙の試験", "最新", e.count ? count_cell(e.latest) : ClassCell());
        b.add("紙の試験", "最高", e.count ? count_cell(e.best) : ClassCell());
    }
    if (shown.flash)
        b.add("", "フラッシュ暗算レベル", s.flash_level ? count_cell(s.flash_level) : ClassCell());
}

ClassTable build_class_table(const std::vector<ClassRowSource> &rows, std::int32_t now)
{
    ClassTable t;
    ClassColumnsShown shown;
    // One row with a figure is enough to bring in an optional group for all rows, and one
    // incomplete row marks the table.
    for (const ClassRowSource &r : rows) {
        shown.anzan = shown.anzan || r.summary.anzan_kyuu != 0 || r.summary.anzan_exam.count > 0;
        shown.flash = shown.flash || r.summary.flash_level > 0;
        shown.paper = shown.paper || r.summary.paper.count > 0;
        t.marked = t.marked || !r.whole;
    }
    TableBuilder b{&t, nullptr};
    // A trial layout without the optional groups, made only to count the fixed columns: 3 + 3 x 5
    // + 2 + 4 = 24, so the optional ones start at index 24. It is cleared before the real layout.
    add_row(b, ClassRowSource(), ClassColumnsShown(), now);
    const size_t optional_from = t.columns.size(); /* the 暗算, paper and flash columns */
    t.columns.clear();
    add_row(b, ClassRowSource(), shown, now);
    for (const ClassRowSource &r : rows) {
        t.rows.emplace_back();
        // Taken anew for each row, since growing t.rows may move the earlier ones.
        b.row = &t.rows.back();
        add_row(b, r, shown, now);
        // The mark goes in last, past the builder, and its heading follows after the loop; by then
        // the builder may point at a row and would no longer add headings.
        b.row->push_back(text_cell(r.whole ? "" : "*"));
    }
    t.columns.push_back({"", "注"});
    /* of those only the columns that some row has a figure in */
    for (size_t j = t.columns.size() - 1; j-- > optional_from;) {
        bool any = false;
        for (const std::vector<ClassCell> &row : t.rows) any = any || !row[j].text.empty();
        if (any) continue;
        // Heading and cells go together, or the columns to the right would no longer match.
        t.columns.erase(t.columns.begin() + static_cast<long>(j));
        for (std::vector<ClassCell> &row : t.rows) row.erase(row.begin() + static_cast<long>(j));
    }
    return t;
}

/* ---- The page ---- */

/* A cell's value as its data-v attribute: enough digits to sort it. */
static std::string number_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

/* A click on a heading sorts the rows by its column, again the other way
** round; numbers by their value, texts as text, empty cells always last.
** The hint that says so shows only where the script runs. */
static const char *const SORT_SCRIPT =
    "<script>\n"
    "function classSort(th) {\n"
    "  var col = +th.getAttribute('data-col');\n"
    "  var up = th.getAttribute('data-up') !== '1';\n"
    "  var heads = document.querySelectorAll('th[data-col]');\n"
    "  for (var i = 0; i < heads.length; i++) heads[i].removeAttribute('data-up');\n"
    "  if (up) th.setAttribute('data-up', '1');\n"
    "  var body = document.getElementById('class').tBodies[0];\n"
    "  var rows = Array.prototype.slice.call(body.rows);\n"
    "  function key(r) {\n"
    "    var c = r.cells[col];\n"
    "    if (c.hasAttribute('data-v')) return parseFloat(c.getAttribute('data-v'));\n"
    "    return c.textContent === '' ? null : c.textContent;\n"
    "  }\n"
    "  rows.sort(function (a, b) {\n"
    "    var x = key(a), y = key(b);\n"
    "    if (x === null || y === null) return (x === null) - (y === null);\n"
    "    var d = typeof x === 'number' ? x - y : x < y ? -1 : x > y ? 1 : 0;\n"
    "    return up ? d : -d;\n"
    "  });\n"
    "  for (var j = 0; j < rows.length; j++) body.appendChild(rows[j]);\n"
    "}\n"
    "var hint = document.querySelector('p.hint');\n"
    "if (hint) hint.style.display = 'block';\n"
    "var heads = document.querySelectorAll('th[data-col]');\n"
    "for (var i = 0; i < heads.length; i++)\n"
    "  heads[i].onclick = function () { classSort(this); };\n"
    "</script>\n";

// t.date must be set by now; build_class_table leaves that to its caller. The hint starts hidden
// and the script shows it by an inline style, which the print rule can override only with
// !important.
static void add_html_head(std::string *h, const ClassTable &t)
{
    *h += "<html>\n<head>\n";
    *h += std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
          PLAT_CHARSET + "\">\n";
    *h += "<title>クラスの練習記録一覧</title>\n";
    *h += "<style type=\"text/css\">\n"
          "BODY, TH, TD { font-family: \"MS UI Gothic\", sans-serif; font-size: 10pt; }\n"
          "TABLE { border-collapse: collapse; margin: auto; }\n"
          "TH, TD { border: 1px solid #888888; padding: 2px 4px; }\n"
          "TH { background: #00dddd; }\n"
          "TH[data-col] { cursor: pointer; }\n"
          "TD.n { text-align: right; }\n"
          "TBODY TR:nth-child(even) { background: #eef8f8; }\n"
          "P { text-align: center; }\n"
          "P.hint { display: none; }\n"
          "@page { size: A4 landscape; margin: 8mm; }\n"
          "@media print { BODY, TH, TD { font-size: 7pt; } P.hint { display: none !important; } }\n"
          "</style>\n</head>\n\n<body>\n";
    *h += "<h3><center>クラスの練習記録一覧</center></h3>\n";
    *h += "<p>" + html_escape(t.date) + "現在。今週は今日までの7日間です。時間は秒です。</p>\n";
    *h += "<p class=hint>見出しをクリックすると、その列で並べ替えます。</p>\n";
}

std::string class_table_html(const ClassTable &t)
{
    std::string h;
    add_html_head(&h, t);
    h += "<table id=\"class\">\n<thead>\n<tr>\n";
    // Grouped columns need two heading rows, written in one pass: the group goes straight into the
    // first, its columns' headings are kept here for the second.
    std::string second;
    const size_t ncols = t.marked ? t.columns.size() : t.columns.size() - 1; /* the marks' column */
    for (size_t j = 0; j < ncols;) {
        const ClassColumn &c = t.columns[j];
        if (c.group.empty()) {
            // data-col is the index the script looks up among a row's cells, so it must count the
            // body's columns, not the heading cells.
            h += "\t<th rowspan=2 data-col=" + std::to_string(j) + ">" + html_escape(c.head) +
                 "</th>\n";
            j++;
            continue;
        }
        size_t n = 0;
        // Takes the run of neighbours with the same group name; the bound keeps it off a mark
        // column that is not shown.
        for (; j + n < ncols && t.columns[j + n].group == c.group; n++)
            second += "\t<th data-col=" + std::to_string(j + n) + ">" +
                      html_escape(t.columns[j + n].head) + "</th>\n";
        h += "\t<th colspan=" + std::to_string(n) + ">" + html_escape(c.group) + "</th>\n";
        j += n;
    }
    h += "</tr>\n<tr>\n" + second + "</tr>\n</thead>\n<tbody>\n";
    for (const std::vector<ClassCell> &row : t.rows) {
        h += "<tr>\n";
        for (size_t j = 0; j < ncols; j++) {
            const ClassCell &c = row[j];
            // An empty cell is not a number, so it gets no data-v and the script sorts it last
            // instead of as 0.
            if (c.number)
                h += "\t<td class=n data-v=\"" + html_escape(number_text(c.value)) + "\">" +
                     html_escape(c.text) + "</td>\n";
            else
                h += "\t<td>" + html_escape(c.text) + "</td>\n";
        }
        h += "</tr>\n";
    }
    h += "</tbody>\n</table>\n";
    if (t.marked) h += std::string("<p>*: ") + CLASS_MARK_NOTE + "</p>\n";
    h += SORT_SCRIPT;
    h += "</body>\n</html>\n";
    return h;
}

/* ---- The console text ---- */

static std::string padded(const std::string &text, size_t width, bool right)
{
    // Width as printed, not the byte count, which differs for Japanese text. A text wider than the
    // column is returned whole, and the test keeps the subtraction from wrapping.
    const size_t w = plat_text_width(text);
    const std::string blanks(w < width ? width - w : 0, ' ');
    return right ? blanks + text : text + blanks;
}

/* The columns of one block, and the lines of it. */
static std::string text_block(const ClassTable &t, const std::vector<size_t> &cols,
                              const std::vector<size_t> &widths)
{
    std::string groups, heads;
    bool any_group = false;
    for (size_t k = 0; k < cols.size();) {
        const std::string &g = t.columns[cols[k]].group;
        // A group covers its columns and the two blanks between each: widths 4, 5 and 6 give 4 + 2
        // + 5 + 2 + 6 = 19.
        size_t span = widths[cols[k]], n = 1;
        while (k + n < cols.size() && !g.empty() && t.columns[cols[k + n]].group == g)
            span += 2 + widths[cols[k + n]], n++;
        if (k > 0) groups += "  ";
        groups += padded(g, span, false);
        any_group = any_group || !g.empty();
        k += n;
    }
    // Headings are right-aligned over the figures, except the name's.
    for (size_t k = 0; k < cols.size(); k++)
        heads += (k ? "  " : "") + padded(t.columns[cols[k]].head, widths[cols[k]], k > 0);
    std::string text;
    auto line = [&](std::string l) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        text += l + "\n";
    };
    // A block of ungrouped columns alone has no first heading line.
    if (any_group) line(groups);
    line(heads);
    for (const std::vector<ClassCell> &row : t.rows) {
        std::string l;
        for (size_t k = 0; k < cols.size(); k++) {
            const ClassCell &c = row[cols[k]];
            std::string cell = c.text;
            // The last cell of a row is always its mark; the name column was measured with one
            // place more to hold it.
            if (cols[k] == 0 && row.back().text == "*") cell += "*";
            l += (k ? "  " : "") + padded(cell, widths[cols[k]], c.number);
        }
        line(l);
    }
    return text;
}

std::string class_table_text(const ClassTable &t, size_t width)
{
    const size_t ncols = t.columns.size() - 1; /* the mark follows the name instead */
    std::vector<size_t> widths(ncols, 0);
    for (size_t j = 0; j < ncols; j++) {
        widths[j] = plat_text_width(t.columns[j].head);
        // The extra place in column 0 is for the star after a name.
        for (const std::vector<ClassCell> &row : t.rows)
            widths[j] = std::max(widths[j], plat_text_width(row[j].text) + (j == 0 ? 1 : 0));
    }
    /* a group's heading as wide as its columns at least */
    std::vector<std::pair<size_t, size_t>> units; /* first column, count */
    // Name and grade are left out, as they open every block. A unit is a whole group or a single
    // ungrouped column, and is never split between blocks.
    for (size_t j = 2; j < ncols;) {
        size_t n = 1;
        const std::string &g = t.columns[j].group;
        while (j + n < ncols && !g.empty() && t.columns[j + n].group == g) n++;
        size_t span = 2 * (n - 1);
        for (size_t k = 0; k < n; k++) span += widths[j + k];
        // The last column takes up the difference: a heading of width 14 over columns of 4 and 6
        // (span 12) widens the 6 to 8. Without this the columns after it would be pushed out of
        // line.
        if (plat_text_width(g) > span) widths[j + n - 1] += plat_text_width(g) - span;
        units.push_back({j, n});
        j += n;
    }
    const size_t key_width = widths[0] + 2 + widths[1];
    std::string text;
    std::vector<size_t> cols = {0, 1};
    size_t used = key_width;
    for (size_t u = 0; u < units.size(); u++) {
        size_t w = 0;
        for (size_t k = 0; k < units[u].second; k++) w += 2 + widths[units[u].first + k];
        // A block takes at least one unit even if that is wider than `width`, so no block is
        // without figures. With width 79, a key of 12 and units of 30, 30 and 20, the first two
        // make 72 and the third opens a new block.
        if (cols.size() > 2 && used + w > width) {
            text += text_block(t, cols, widths) + "\n";
            cols = {0, 1};
            used = key_width;
        }
        for (size_t k = 0; k < units[u].second; k++) cols.push_back(units[u].first + k);
        used += w;
    }
    // The block still being filled when the units run out.
    if (cols.size() > 2) text += text_block(t, cols, widths) + "\n";
    if (t.marked) text += std::string("*: ") + CLASS_MARK_NOTE + "\n\n";
    return text;
}

/* ---- The CSV file ---- */

std::string csv_field(const std::string &text, bool number)
{
    std::string f = text;
    // A spreadsheet would take a text with such a first character as a formula; the apostrophe
    // makes it plain text. Numbers are exempt, so that a negative trend stays a number.
    if (!number && !f.empty() && (f[0] == '=' || f[0] == '+' || f[0] == '-' || f[0] == '@'))
        f = "'" + f;
    // Quotes are added only where the field needs them, with inner ones doubled: a"b,c becomes
    // "a""b,c".
    if (f.find_first_of("\",\r\n") == std::string::npos) return f;
    std::string q = "\"";
    for (char ch : f) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + "\"";
}

std::string class_table_csv(const ClassTable &t, std::string (*to_utf8)(const std::string &))
{
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
    std::string csv = "\xEF\xBB\xBF";
    const size_t ncols = t.marked ? t.columns.size() : t.columns.size() - 1;
    for (size_t j = 0; j < ncols; j++) {
        const ClassColumn &c = t.columns[j];
        // CSV has one heading line, so the group is put before the heading; otherwise several
        // columns would have the same name.
        const std::string head = c.group.empty() ? c.head : c.group + " " + c.head;
        csv += (j ? "," : "") + csv_field(to_utf8(head), false);
    }
    csv += "\r\n";
    for (const std::vector<ClassCell> &row : t.rows) {
        for (size_t j = 0; j < ncols; j++) {
            const ClassCell &c = row[j];
            // There is no footnote in this form, so the star is replaced by the note itself.
            const std::string text =
                j == t.columns.size() - 1 && c.text == "*" ? CLASS_MARK_NOTE : c.text;
            csv += (j ? "," : "") + csv_field(to_utf8(text), c.number);
        }
        csv += "\r\n";
    }
    return csv;
}

/* ---- The runs ---- */

/* The table of the learners below the current folder (dat), as of now. */
static ClassTable current_table()
{
    std::vector<std::string> mips;
    int err = 0;
    if (plat_list_files(".", ".mip", mips, &err) != 0) mips.clear();
    // Read once, so that the week's counts and the printed date belong to the same day even when
    // the run passes midnight.
    const std::time_t now = plat_time_now();
    ClassTable t =
        build_class_table(read_class_rows(mips), static_cast<std::int32_t>(now - T_BASE));
    t.date = date_string(now);
    return t;
}

// Works in the current folder and leaves *text untouched on failure, when the message has already
// been given.
bool mk_class_table(std::string *text)
{
    const ClassTable t = current_table();
    TextFile htm("class.htm", "w");
    // The close is tested too, since buffered output may fail only then.
    if (!htm.is_open() || !htm.write(class_table_html(t)) || !htm.close()) {
        report_unopenable("class.htm", htm.fault());
        return false;
    }
    *text = class_table_text(t, CLASS_TEXT_WIDTH);
    *text += "クラスの練習記録一覧のページ: " + page_address("class.htm") + "\n";
    return true;
}

void show_class_csv()
{
    // Everything after this uses relative paths: the learners are looked for in dat and the CSV
    // file is written there.
    if (plat_change_dir("dat") != 0) {
        std::printf("Error in chdir()\n");
        std::printf("Push any key to quit.\n");
        con_wait();
        end_run(1);
    }
    const ClassTable t = current_table();
    if (t.rows.empty()) {
        std::printf("一度も練習していないので、クラスの練習記録一覧を書き出せません。\n\n");
        end_with_closing(1);
    }
    std::string date = t.date;
    // Slashes would be taken as folders in a file name; 2024/05/07 becomes 20240507. A second
    // export on the same day replaces the first.
    for (size_t at; (at = date.find('/')) != std::string::npos;) date.erase(at, 1);
    const std::string file = "class_" + date + ".csv";
    // Binary mode, as the text already has its own CR LF line ends, which text mode could change.
    TextFile csv(file, "wb");
    if (!csv.is_open() || !csv.write(class_table_csv(t, plat_text_to_utf8)) || !csv.close())
        end_unopenable(file, csv.fault());
    std::printf("クラスの練習記録一覧をCSVファイルに書き出しました: %s\n\n",
                (plat_current_dir() + PLAT_SEP + file).c_str());
    end_with_closing(0);
}
