// The layout of the graphs' SVG files as real gnuplot writes them: no text
// covers another or runs past the picture, for records that test the
// layout (few practices, one day, 1,000 practices, the target at the
// longest time, a new best time); and their text-terminal form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <regex>

#include "graph_fixture.h"
#include "graphs/exam_graph.h"
#include "graphs/graph_phase.h"
#include "records/exam_history.h"

using namespace graph_test;

namespace
{

// A text of an SVG file and the box it is estimated to take: half the font
// size per ASCII character, the whole size per wider one, the baseline at a
// fifth of the height above its bottom.
struct SvgText {
    std::string text;
    double x0, y0, x1, y1;
};

int text_cols(const std::string &s)
{
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        n += len == 1 ? 1 : 2;
        i += len;
    }
    return n;
}

std::string unescaped(std::string s)
{
    for (const auto &e : {std::pair<const char *, const char *>{"&lt;", "<"},
                          {"&gt;", ">"},
                          {"&quot;", "\""},
                          {"&apos;", "'"},
                          {"&amp;", "&"}})
        for (size_t at; (at = s.find(e.first)) != std::string::npos;)
            s.replace(at, std::strlen(e.first), e.second);
    return s;
}

// The texts of an SVG file as gnuplot writes them: a group placed by
// translate(x,y) (rotate(270) for a vertical text) with a font size and an
// anchor, holding one <text>.
std::vector<SvgText> svg_texts(const std::string &svg)
{
    static const std::regex group(
        R"re(<g transform="translate\(([-0-9.]+),([-0-9.]+)\)( rotate\(([-0-9]+)\))?"[^>]*font-size="([0-9.]+)"\s*text-anchor="(\w+)">\s*<text[^>]*>(.*?)</text>)re");
    std::vector<SvgText> out;
    for (std::sregex_iterator i(svg.begin(), svg.end(), group), end; i != end; ++i) {
        const std::smatch &m = *i;
        const std::string text = unescaped(m[7].str());
        size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
        if (b == std::string::npos) continue;
        const std::string shown = text.substr(b, e - b + 1);
        const double x = std::stod(m[1].str()), y = std::stod(m[2].str());
        const double size = std::stod(m[5].str());
        const double len = text_cols(shown) * size / 2.0;
        const double lead = text_cols(text.substr(0, b)) * size / 2.0;
        const std::string anchor = m[6].str();
        const double whole = text_cols(text) * size / 2.0;
        double from = anchor == "middle" ? -whole / 2.0 : anchor == "end" ? -whole : 0.0;
        from += lead;
        if (m[3].matched) // rotate(270): the text runs upwards from (x, y)
            out.push_back({shown, x - 0.8 * size, y - from - len, x + 0.2 * size, y - from});
        else
            out.push_back({shown, x + from, y - 0.8 * size, x + from + len, y + 0.2 * size});
    }
    return out;
}

// Checks that no text's box covers another's or runs past the picture of
// the SVG file `path`, whose size its <svg> element gives.
void check_svg_layout(const std::string &path, const std::string &what)
{
    const std::string svg = slurp(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"re(<svg[^>]*width="(\d+)" height="(\d+)")re")))
        << what << ": no SVG picture in " << path;
    const double width = std::stod(m[1].str()), height = std::stod(m[2].str());
    const std::vector<SvgText> texts = svg_texts(svg);
    ASSERT_FALSE(texts.empty()) << what;
    for (size_t i = 0; i < texts.size(); i++) {
        const SvgText &a = texts[i];
        EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= width && a.y1 <= height)
            << what << ": \"" << a.text << "\" runs past the picture (" << a.x0 << "," << a.y0
            << ")-(" << a.x1 << "," << a.y1 << ")";
        for (size_t j = i + 1; j < texts.size(); j++) {
            const SvgText &b = texts[j];
            const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            EXPECT_FALSE(overlap) << what << ": \"" << a.text << "\" covers \"" << b.text << "\"";
        }
    }
    if (const char *keep = std::getenv("MIPA_KEEP_SVG")) { // to look at them
        std::string name = what;
        for (char &ch : name)
            if (ch == ' ' || ch == '/') ch = '_';
        std::filesystem::copy_file(path, std::string(keep) + "/" + name + ".svg",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// `n` practices over `days` days, seconds per problem from `first` falling
// towards `last`, a little scatter; the latest one the fastest where `new_best`.
std::vector<Practice> record_of(int n, double days, double first, double last, bool new_best)
{
    std::vector<Practice> ps;
    for (int i = 0; i < n; i++) {
        const long sec = DEC17 + static_cast<long>(i * days * 86400.0 / (n > 1 ? n - 1 : 1));
        double t = last + (first - last) * std::exp(-5.0 * i / n) + ((i * 7) % 5 - 2) * 0.1;
        if (new_best && i == n - 1) t = last - 0.5;
        ps.push_back({sec, i % 3 == 1 ? 1 : 0, std::round(t * 100.0) / 100.0});
    }
    return ps;
}

class SvgLayout : public UserFolder
{
  protected:
    void SetUp() override
    {
        if (!exists("/usr/bin/gnuplot")) GTEST_SKIP() << "gnuplot is not installed";
        UserFolder::SetUp();
        setenv("COLUMNS", "120", 1);
        setenv("LINES", "40", 1);
    }
};

TEST_F(SvgLayout, TrendAndHistogramTextsStandApart)
{
    struct Case {
        const char *what;
        int n;
        double days;
        bool new_best, target_at_longest;
        int zenmon_time, kyuu;
    } cases[] = {
        {"few practices", 3, 2.0, false, false, 1, 5},
        {"one day", 12, 0.4, false, false, 0, 5},
        {"1000 practices", 1000, 300.0, false, false, 1, 5},
        {"target at the longest time", 40, 30.0, false, true, 0, 5},
        {"a new best time", 40, 30.0, true, false, 1, 5},
        {"grade 0", 40, 30.0, true, false, 0, 0},
        {"grade 0, times alike", 8, 3.0, false, false, 1, 0},
    };
    for (const auto &sz : {std::pair<const char *, const char *>{"120", "40"}, {"80", "24"}})
        for (const Case &k : cases) {
            setenv("COLUMNS", sz.first, 1);
            setenv("LINES", sz.second, 1);
            DrillConditions c = grade5m();
            c.zenmon_time = k.zenmon_time, c.kyuu = k.kyuu;
            if (k.kyuu == 0) c.category = 0, c.rec_file = "taro.txt";
            std::vector<Practice> ps = record_of(k.n, k.days, 14.0, 8.0, k.new_best);
            if (std::strstr(k.what, "alike"))
                for (size_t i = 0; i < ps.size(); i++) ps[i].ichimon = 1.859 + (i % 2) * 0.001;
            double longest = 0;
            for (const Practice &p : ps) longest = std::fmax(longest, p.ichimon);
            c.target_time = k.target_at_longest
                                ? static_cast<float>(longest * (k.zenmon_time ? c.mondai_num : 1))
                            : c.zenmon_time ? 95.0f
                                            : 9.5f;
            if (std::strstr(k.what, "alike")) c.fit_disp = 0, c.target_time = 0.0f;
            spit(c.rec_file, record_text(ps));
            RecordRead rec;
            ASSERT_EQ(read_record(c.rec_file, graph_wants(c, "taro"), &rec), 0) << k.what;
            int wait = 0;
            GraphDates dates;
            testing::internal::CaptureStderr();
            const Outcome o = run_captured(
                [&] { graph_phase(c, "taro", rec, rec.st.t_ed + T_BASE, &wait, &dates); });
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(err.find("Too many axis ticks"), std::string::npos) << k.what << "\n" << err;
            const std::string stem = k.kyuu == 0 ? "" : "5m_";
            check_svg_layout(stem + "henka.svg", std::string(k.what) + " trend");
            if (k.new_best) { // the cheer on a line of its own, above the counts
                bool alone = false;
                for (const SvgText &t : svg_texts(slurp(stem + "henka.svg")))
                    alone = alone || t.text == "(^_^) 最速値を更新しました (^_^)";
                EXPECT_TRUE(alone) << k.what;
            }
            if (k.n > 3) // a histogram needs more practices
                check_svg_layout(stem + "hist.svg", std::string(k.what) + " histogram");
            // the text terminal's form: no markup of the key, axis numbers as short as they can be
            EXPECT_EQ(o.out.find("$$$"), std::string::npos) << k.what << "\n" << o.out;
            EXPECT_FALSE(std::regex_search(o.out, std::regex(R"([0-9]\.[0-9]{4,})")))
                << k.what << ": axis numbers with more digits than they need\n"
                << o.out;
        }
}

TEST_F(SvgLayout, ExamGraphTextsStandApart)
{
    struct Case {
        const char *what;
        std::vector<long> hours; // the sittings' ends, hours after the first
    } cases[] = {
        {"one sitting", {0}},
        {"sittings of one day", {0, 1, 2, 3, 5, 8}},
        {"sittings over a month", {0, 24, 100, 300, 500, 720}},
    };
    for (const Case &k : cases) {
        std::vector<ExamSitting> sittings;
        for (size_t i = 0; i < k.hours.size(); i++) {
            ExamSitting s;
            s.end_time = DEC17 + T_BASE + k.hours[i] * 3600;
            s.total = 300, s.pass_mark = 210, s.points = 150 + 20 * static_cast<int>(i);
            sittings.push_back(s);
        }
        testing::internal::CaptureStderr();
        const Outcome o = run_captured([&] { exam_graph("gnuplot", -1, "taro", 5, false, sittings); });
        testing::internal::GetCapturedStderr();
        check_svg_layout("5_exam.svg", std::string(k.what) + " exam");
        // each date of the x axis once
        const std::vector<SvgText> texts = svg_texts(slurp("5_exam.svg"));
        std::vector<std::string> dates;
        for (const SvgText &t : texts)
            if (std::regex_match(t.text, std::regex(R"(\d\d/\d\d( \d\d:\d\d)?)"))) {
                EXPECT_EQ(std::find(dates.begin(), dates.end(), t.text), dates.end())
                    << k.what << ": " << t.text << " twice";
                dates.push_back(t.text);
            }
        EXPECT_FALSE(dates.empty()) << k.what;
        EXPECT_EQ(o.out.find("$$$"), std::string::npos) << k.what << "\n" << o.out;
    }
}

} // namespace
