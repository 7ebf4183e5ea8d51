// The graphs on gnuplot's text terminal (real gnuplot) at 80x24 and 120x40:
// every label whole on lines of its own above the frame, every key title
// beside the frame, every frame unbroken, each graph drawn once.
#include <gtest/gtest.h>

#include <regex>

#include "graph_fixture.h"
#include "graphs/gp_run.h"
#include "graphs/gp_script.h"
#include "graphs/gp_text.h"
#include "graphs/graph_phase.h"
#include "graphs/sum_graph.h"
#include "records/fit_params.h"

using namespace graph_test;

namespace
{

// One character of a line as a terminal shows it.
struct Cell {
    // The bytes of one UTF-8 character, so up to four chars long; compare it with string literals,
    // not with a single char.
    std::string ch;
    int col;   // the first column it takes
    int width; // 0 (zero-width space), 1 or 2 (kana, kanji, fullwidth forms)
};

// Splits a line of UTF-8 text into characters and adds up their widths to get each one's column:
// "aあb" gives columns 0, 1 and 3. The line must begin at a character boundary, since the first
// byte of each character decides how many bytes are taken. The checks below rely on this, because
// byte offsets and screen columns differ as soon as a line holds Japanese text.
std::vector<Cell> cells(const std::string &line)
{
    std::vector<Cell> out;
    int col = 0;
    for (size_t i = 0; i < line.size();) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        const std::string ch = line.substr(i, len);
        int w = 1;
        if (ch == "\u200b")
            w = 0;
        else if (len == 3 && (b >= 0xE3 && b <= 0xE9))
            w = 2; // kana, CJK
        else if (len == 3 && b == 0xEF &&
                 (static_cast<unsigned char>(line[i + 1]) == 0xBC ||
                  static_cast<unsigned char>(line[i + 1]) == 0xBD))
            w = 2; // fullwidth forms
        out.push_back({ch, col, w});
        col += w;
        i += len;
    }
    return out;
}

// Gives the screen width of a line, or of the part before some position, which turns a byte offset
// into a column. A zero-width space adds nothing.
int columns(const std::string &line)
{
    int n = 0;
    for (const Cell &c : cells(line)) n += c.width;
    return n;
}

// The character shown at column `col`, or "" when none starts there.
std::string at_column(const std::string &line, int col)
{
    // A zero-width space has the same column as the character after it, so the width test is
    // needed to reach the visible one. The second column of a wide character starts no cell and
    // gives "".
    for (const Cell &c : cells(line))
        if (c.col == col && c.width > 0) return c.ch;
    return "";
}

// Drops ASCII blanks and zero-width spaces but keeps the ideographic space. Page text and expected
// text both go through it, so a blank lost or added where a label is wrapped makes no difference
// to a comparison.
std::string without_blanks(const std::string &s)
{
    std::string out;
    for (const Cell &c : cells(s))
        if (c.ch != " " && c.width > 0) out += c.ch;
    return out;
}

// Keeps empty lines, so an index into the result is a row of the page. A newline at the very end
// adds no further line.
std::vector<std::string> lines_of(const std::string &page)
{
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A frame: its top and bottom rows and the columns of its sides.
struct Frame {
    size_t top, bottom;
    int left, right;
};

// The frames of a page: a row "+----+" and the next such row with the same
// columns; every row between must show "|" in both columns.
std::vector<Frame> frames(const std::vector<std::string> &lines, const std::string &what)
{
    // The prefix is matched lazily, so the leftmost border of a row is taken. At least three
    // dashes are required, which keeps a short mark such as "+-+" from passing for a border.
    static const std::regex border(R"(^(.*?)\+-{3,}\+)");
    std::vector<Frame> out;
    for (size_t i = 0; i < lines.size(); i++) {
        std::smatch m;
        if (!std::regex_search(lines[i], m, border)) continue;
        // The prefix may hold wide characters and is measured in columns, while the border is
        // plain ASCII, where bytes equal columns. With 6 columns before "+----+", left is 6 and
        // right is 6 + 6 - 1 = 11.
        const int left = columns(m[1].str());
        const int right = left + static_cast<int>(m[0].length() - m[1].length()) - 1;
        size_t j = i + 1;
        // Stops at the first row that lacks either side. That row has to be the bottom border, so
        // both of its corners are checked for "+" next.
        while (j < lines.size() && at_column(lines[j], left) == "|" &&
               at_column(lines[j], right) == "|")
            j++;
        EXPECT_LT(j, lines.size()) << what << ": frame from row " << i << " never closes";
        if (j >= lines.size()) break;
        EXPECT_EQ(at_column(lines[j], left), "+") << what << ": frame broken at row " << j << "\n"
                                                  << lines[j];
        EXPECT_EQ(at_column(lines[j], right), "+") << what << ": frame broken at row " << j << "\n"
                                                   << lines[j];
        out.push_back({i, j, left, right});
        // Continues below the bottom border; otherwise that row would match the pattern again and
        // be taken for the top of another frame.
        i = j;
    }
    return out;
}

// Every text of `texts` (a regular expression over the text without blanks)
// stands whole, in order, on the lines above the first frame, which hold
// nothing else; every key title stands at the end of a line, right of a frame.
void check_page(const std::string &page, int cols, int rows, const std::vector<std::string> &texts,
                const std::vector<std::string> &titles, const std::string &what)
{
    const std::vector<std::string> lines = lines_of(page);
    for (const std::string &l : lines)
        EXPECT_LE(columns(l), cols) << what << ": wider than the terminal\n" << l;
    // The comparison is strict: a page on a 24-row terminal may have at most 23 lines.
    EXPECT_LT(lines.size(), static_cast<size_t>(rows)) << what << ": no row left for the prompt";
    const std::vector<Frame> fr = frames(lines, what);
    ASSERT_FALSE(fr.empty()) << what << "\n" << page;
    // Joins the rows above the frame without blanks, so a text that was wrapped over several rows
    // can be matched as one piece.
    std::string above;
    for (size_t i = 0; i < fr[0].top; i++) above += without_blanks(lines[i]);
    std::string want;
    for (const std::string &t : texts) want += t;
    for (const std::string &t : texts) { // each text begins a line of its own
        std::string start;
        // Takes the fixed beginning of the expression, up to its first unescaped special
        // character, and undoes the escapes made by literal(). The hyphen is among the stops
        // because NUMBER begins with "-?". For "所要時間今回:[0-9]+" the result is "所要時間今回:". This whole
        // beginning must fit on one row, and a text that starts with a pattern has an empty
        // beginning and fails.
        for (size_t i = 0; i < t.size() && std::string("-.[(*+?|").find(t[i]) == std::string::npos;
             i++)
            start += t[i] == '\\' && i + 1 < t.size() ? t[++i] : t[i];
        bool begins = false;
        for (size_t i = 0; i < fr[0].top; i++)
            begins = begins || (!start.empty() && without_blanks(lines[i]).rfind(start, 0) == 0);
        EXPECT_TRUE(begins) << what << ": no line begins with " << start << "\n" << page;
    }
    // regex_match must consume the entire string, so a stray character, a repeated label or a
    // changed order above the frame fails here even when each text was found by itself.
    EXPECT_TRUE(std::regex_match(above, std::regex(want))) << what << ": " << above << "\n" << page;
    for (const std::string &t : titles) {
        bool found = false;
        for (const Frame &f : fr)
            for (size_t i = f.top; i <= f.bottom && !found; i++) {
                // Only rows of a frame, borders included, are searched. The last occurrence in the
                // row counts: it must start right of the frame's right side and have nothing but
                // blanks after it. Titles are compared without blanks, so those passed in must
                // contain none.
                const std::string &l = lines[i];
                const size_t at = l.rfind(t);
                found = at != std::string::npos && columns(l.substr(0, at)) > f.right &&
                        without_blanks(l.substr(at)) == t;
            }
        EXPECT_TRUE(found) << what << ": key title " << t << "\n" << page;
    }
}

// The graphs drawn (each begins with a form feed), without zero-width spaces.
std::vector<std::string> pages(const std::string &out)
{
    std::string s;
    for (size_t i = 0; i < out.size(); i++) {
        // The zero-width space is three bytes in UTF-8; two are skipped here and the third by the
        // loop's own increment.
        if (out.compare(i, 3, "\u200b") == 0) {
            i += 2;
            continue;
        }
        s += out[i];
    }
    std::vector<std::string> p;
    size_t at = 0;
    // A page runs from just after one form feed to just before the next, or to the end of the
    // output. Anything printed before the first form feed belongs to no page and is dropped.
    while ((at = s.find('\f', at)) != std::string::npos) {
        const size_t next = s.find('\f', at + 1);
        p.push_back(
            s.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = at + 1;
    }
    return p;
}

// Turns plain text into an expression that matches exactly that text in a page stripped of blanks:
// "0.9 回" becomes "0\.9回". Blanks have to go first, as check_page compares without them.
std::string literal(const std::string &s)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(without_blanks(s), special, R"(\$&)");
}

// The decimal part is required, so a fitted value printed as a whole number does not match.
const char *const NUMBER = "-?[0-9]+\\.[0-9]+";

// Sets the terminal size through COLUMNS and LINES, which belong to the whole process, and puts
// the former values back afterwards so that a size chosen here does not reach later tests.
class TextTerminal : public UserFolder
{
  protected:
    void SetUp() override
    {
        if (!exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
        UserFolder::SetUp();
        for (const char *v : {"COLUMNS", "LINES"}) {
            // The value is copied into a string because the pointer from getenv may no longer hold
            // it once setenv has changed the variable.
            const char *old = std::getenv(v);
            saved_.push_back({v, old ? old : ""});
        }
    }
    void TearDown() override
    {
        for (const auto &kv : saved_) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        UserFolder::TearDown();
    }
    // Call this before drawing; the tests use it at the start of each round, so that the graph and
    // the limits given to check_page agree on the size.
    void size(int cols, int rows)
    {
        setenv("COLUMNS", std::to_string(cols).c_str(), 1);
        setenv("LINES", std::to_string(rows).c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

// The texts of the trend graph and the histogram above their frames.
std::vector<std::string> label_texts(const std::string &conditions, bool fits)
{
    // Times and streak lengths are left open as digit patterns, but the counts are fixed and
    // belong to improving(35, 40.0): 35 practices in 40 days are 0.875 a day, shown as 0.9.
    // Changing the practices of the test means changing this text too.
    std::vector<std::string> t = {
        literal("お名前:taro,"), literal(conditions),
        literal("所要時間 今回: ") + "[0-9]+'[0-9]+\"," + literal("以前最速値: ") +
            "[0-9]+'[0-9]+\"," + literal("総練習回数:35回, 40.0日, 0.9回/日, 最大連続正解数:") +
            "[0-9]+" + literal("回, 現在連続正解数:") + "[0-9]+" + literal("回 です。")};
    // The two sentences on the fitted curves are expected above the trend graph only; the
    // histogram is checked with `fits` false.
    if (fits) {
        t.push_back(literal("直線フィッティングでは") + NUMBER +
                    literal("[秒/週] 速くなっています。"));
        t.push_back(literal("所要時間10%減期は") + NUMBER + literal("[日]です。"));
    }
    return t;
}

TEST_F(TextTerminal, TrendAndHistogramReadWell)
{
    struct Case {
        const char *what;
        int zenmon_time, bunkatsu_disp;
    } cases[] = {
        {"whole drills, split histogram", 1, 1},
        {"seconds per problem, single histogram", 0, 0},
    };
    // Has to agree with what grade5m() sets. It goes through literal(), so its plus sign is
    // escaped and its blanks do not count.
    const std::string conditions =
        "5級相当見取り算, 最大値:9999, 9999 問題数:10, 項数:10, 演算:「+-」";
    for (const Case &k : cases)
        for (const auto &sz : {std::pair<int, int>{80, 24}, {120, 40}}) {
            size(sz.first, sz.second);
            const std::string what = std::string(k.what) + " " + std::to_string(sz.first) + "x" +
                                     std::to_string(sz.second);
            DrillConditions c = grade5m();
            c.zenmon_time = k.zenmon_time, c.bunkatsu_disp = k.bunkatsu_disp;
            std::vector<Practice> ps = improving(35, 40.0);
            spit(c.rec_file, record_text(ps));
            RecordRead rec;
            ASSERT_EQ(read_record(c.rec_file, graph_wants(c, "taro"), &rec), 0);
            int wait = 0;
            GraphDates dates;
            Outcome o = run_captured(
                [&] { graph_phase(c, "taro", rec, rec.st.t_ed + T_BASE, &wait, &dates); });
            const std::vector<std::string> p = pages(o.out);
            ASSERT_EQ(p.size(), 2u) << what << ": the trend graph and the histogram, once each\n"
                                    << o.out;
            std::vector<std::string> texts = label_texts(conditions, true);
            // Goes last because check_page matches in order: the axis title stands below the other
            // labels, directly above the frame.
            texts.push_back(literal("日時"));
            check_page(p[0], sz.first, sz.second, texts,
                       {"所要時間履歴", "直線フィッティング", "対数フィッティング", "最新記録",
                        "目標時間"},
                       what + " trend");
            // the latest time's line runs inside the frame up to its top
            const std::vector<std::string> lines = lines_of(p[0]);
            // The search for the star gives a byte offset, so the text before it is measured in
            // columns. The star must lie beyond the column next to the left side: with the side at
            // column 8, column 10 or more.
            const Frame f = frames(lines, what)[0];
            const std::string &first = lines[f.top + 1];
            const size_t star = first.find('*');
            ASSERT_NE(star, std::string::npos) << what << "\n" << p[0];
            EXPECT_GT(columns(first.substr(0, star)), f.left + 1) << what << "\n" << p[0];

            texts = label_texts(conditions, false);
            texts.push_back(literal("頻度"));
            std::vector<std::string> titles = {"最新記録", "目標時間"};
            // The 35 practices hold three full groups of ten, counted back from the latest. With
            // the whole set that makes four histograms, hence the four frames expected below.
            if (k.bunkatsu_disp)
                for (const char *t : {"全体35回", "最新の1-10回", "最新の11-20回", "最新の21-30回"})
                    titles.push_back(t);
            check_page(p[1], sz.first, sz.second, texts, titles, what + " histogram");
            EXPECT_EQ(frames(lines_of(p[1]), what).size(), k.bunkatsu_disp ? 4u : 1u) << what;
        }
}

TEST_F(TextTerminal, SumGraphReadsWell)
{
    FitParams fp;
    // All three drills get the same curves, both passing through 300 seconds at t_ed: one linear,
    // a second faster per week, and one logarithmic, 10% faster per 30 days. The 30 practices of
    // each drill and the 30 days between t_st and t_ed give the "30+30+30=90回/30.0日" expected
    // below.
    for (FitBlock *b : {&fp.m, &fp.k, &fp.w}) {
        b->t_st = DEC17, b->t_ed = DEC17 + 30 * 86400;
        b->a = -604800.0, b->b = b->t_ed + 604800.0 * 300;
        b->c = 30 * 86400 / std::log10(0.9), b->d = b->t_ed - b->c * std::log10(300.0);
        b->dur = 300, b->dur_min_rec = 290, b->rec_line = 30;
    }
    spit("taro_5_nowd_all_his.txt", "905.0\t27/01/10,20:15\n900.0\t27/01/15,12:30\n");
    DrillConditions c = grade5m();
    c.target_sec_m = c.target_sec_k = c.target_sec_w = 600, c.disp_days = 30;
    for (const auto &sz : {std::pair<int, int>{80, 24}, {120, 40}}) {
        size(sz.first, sz.second);
        const std::string what = std::to_string(sz.first) + "x" + std::to_string(sz.second);
        SumPass pass;
        pass.script = "taro_5_sum.dem", pass.range_file = "gxdat/taro_5_range.dem";
        ASSERT_EQ(mk_sum_dem(2, "taro", c, fp, T_BASE, pass), 0);
        int err = 0;
        // The first run is needed for its range file, which is read back into `pass` before the
        // script is written again under the same name. It stays outside run_captured, so the
        // captured output holds the final drawing alone.
        ASSERT_EQ(run_gp("gnuplot", pass.script, true, &err), 0);
        ASSERT_EQ(read_sum_range(pass.range_file, &pass.x_lo, &pass.x_hi), 0);
        pass.pass_mode = 0;
        ASSERT_EQ(mk_sum_dem(2, "taro", c, fp, T_BASE, pass), 0);
        Outcome o =
            run_captured([&] { EXPECT_EQ(run_gp("gnuplot", pass.script, false, &err), 0); });
        const std::vector<std::string> p = pages(o.out);
        ASSERT_EQ(p.size(), 1u) << what << "\n" << o.out;
        // The times in the three middle rows are left open by ".*"; their headings and order are
        // still checked. The ideographic spaces in the headings are kept by literal() and must
        // match exactly.
        check_page(p[0], sz.first, sz.second,
                   {literal("近似曲線の和による所要時間の推移"), literal("お名前:taro,"),
                    literal("5級相当 総練習回数:30+30+30=90回/30.0日"),
                    literal("所要時間　　　　　今回:") + ".*",
                    literal("所要時間　最短時間の和:") + ".*",
                    literal("目標時間　　　　　　　:") + ".*", literal("日時")},
                   {"見取り算", "掛算", "割算", "目標値の和", "近似曲線の和", "最新練習の和の履歴",
                    "最新練習日"},
                   what);
    }
}

TEST(TextWrap, LinesFitAndBreakAfterBlanksOrCommas)
{
    // In the first case "所要時間 今回:" takes 14 columns, and a blank plus the next 6 would make 21,
    // over the limit of 20. `value_cols` is the width reserved for a number format: with 8,
    // "%.2f[日]" counts as 8 + 4 = 12 columns and just fits. A blank at a break is dropped, and
    // empty text still gives one empty line.
    struct Case {
        const char *text;
        int cols, value_cols;
        std::vector<std::string> lines;
    } cases[] = {
        {"所要時間 今回: 4'02\", 総練習回数:35回",
         20,
         0,
         {"所要時間 今回:", "4'02\", 総練習回数:35", "回"}},
        {"お名前:taro,", 80, 0, {"お名前:taro,"}},
        {"あいうえおかきくけこ", 7, 0, {"あいう", "えおか", "きくけ", "こ"}}, // no break: any two
        {"ab cd", 3, 0, {"ab", "cd"}},
        {"10%%減期は%.2f[日]です。", 12, 8, {"10%%減期は", "%.2f[日]", "です。"}},
        {"", 10, 0, {""}},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(gp_wrap(k.text, k.cols, k.value_cols), k.lines) << k.text;
        for (const std::string &l : gp_wrap(k.text, k.cols, k.value_cols))
            if (k.value_cols == 0) {
                // Checked only without a number format, since columns() would count the characters
                // of "%.2f" and not the width reserved for its value.
                EXPECT_LE(columns(l), k.cols) << k.text;
            }
    }
}

TEST(TextWrap, LabelsAreWrittenFromTheirPieces)
{
    // the window's command quotes each piece by its kind, the text terminal
    // shows the pieces joined as they are
    const GpLabel name = {1, {{"お名前:a"}, {"'", true}, {"b, 5級"}}, "", " at screen 0.05, 0.98"};
    // A piece marked true is written in double quotes with the apostrophe as an octal escape,
    // while the others use single quotes; the dot operator joins them.
    EXPECT_EQ(gp_label_cmd(name),
              "set label 1 'お名前:a' . \"\\0047\" . 'b, 5級' at screen 0.05, 0.98\n");
    EXPECT_EQ(gp_label_string(name), "お名前:a'b, 5級");
    const GpLabel counts = {2, {{"今回: 4'02\", x"}}, "", " at screen 0.05, 0.95"};
    // Inside single quotes gnuplot reads a doubled apostrophe as one, so the command has two where
    // the shown text has one.
    EXPECT_EQ(gp_label_cmd(counts), "set label 2 '今回: 4''02\", x' at screen 0.05, 0.95\n");
    EXPECT_EQ(gp_label_string(counts), "今回: 4'02\", x");
    // These texts hold characters with a meaning of their own to gnuplot, such as macro signs,
    // backslashes and backquotes, and also a newline. The command must carry them exactly as
    // gp_quote writes them, and the joined text must keep them unchanged.
    for (const std::string &text : {std::string("o'@GPVAL_PWD\\0123`x`"), std::string("\n1あ\"")}) {
        const GpLabel l = {1, {{"名:"}, {text, true}, {", 5級"}}, "", " at screen 0, 0"};
        EXPECT_EQ(gp_label_cmd(l),
                  "set label 1 '名:' . " + gp_quote(text) + " . ', 5級' at screen 0, 0\n");
        EXPECT_EQ(gp_label_string(l), "名:" + text + ", 5級");
    }
    // A label with an expression becomes a sprintf call, so its "%%" stays doubled in the command.
    // The expression is stored with a leading blank, which gp_label_gptext removes.
    const GpLabel fit = {4, {{"10%%減期は%.2f[日]"}}, " log10(c)", " at screen 0, 0"};
    EXPECT_EQ(gp_label_cmd(fit),
              "set label 4 sprintf('10%%減期は%.2f[日]', log10(c)) at screen 0, 0\n");
    EXPECT_EQ(gp_label_gptext(fit).value, "log10(c)");
    // The break comes at the comma after the name piece. A comma inside the name does not split
    // it, and neither does a later one within "最大値:9, 9".
    EXPECT_EQ(
        gp_name_texts({1, {{"お名前:"}, {"a, b", true}, {", 5級相当掛算, 最大値:9"}}})[0].text,
        "お名前:a, b,");
    EXPECT_EQ(gp_name_texts({1, {{"お名前:"}, {"a, b", true}, {", 最大値:9, 9"}}})[1].text,
              "最大値:9, 9");
}

} // namespace
