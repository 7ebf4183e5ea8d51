// Graph data of a run: dates, reference line files, record copy and names.
#include "records/graph_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "../graphs/graph_fixture.h"
#include "records/record.h"
#include "settings/conditions.h"

using namespace graph_test;

namespace
{

class GraphData : public UserFolder
{
};

RecordStats stats(long t_st, long t_ed, float last)
{
    RecordStats st;
    st.rec_line = 2, st.t_st = static_cast<int>(t_st), st.t_ed = static_cast<int>(t_ed);
    st.last_time = last;
    return st;
}

TEST_F(GraphData, DatesOfTheGraphPhase)
{
    // first practice 26/12/17, latest 27/01/31 23:30 (local): the end of the
    // plotted period is counted from the latest practice
    const std::time_t now = DEC17 + T_BASE + 45 * 86400L + 14 * 3600L;
    struct Case {
        int disp_days;
        const char *end_date;
    } cases[] = {{0, "27/02/01"}, {1, "27/02/01"}, {2, "27/02/03"}, {30, "27/03/03"}};
    for (const Case &k : cases) {
        DrillConditions c = grade5m();
        c.disp_days = k.disp_days;
        GraphDates d = graph_dates(c, stats(DEC17, now - T_BASE, 8.0f), now);
        EXPECT_EQ(d.str_st, "26/12/17");
        EXPECT_EQ(d.str_now, "27/01/31");
        EXPECT_EQ(d.yymm, "2701");
        EXPECT_EQ(d.end_date, k.end_date) << k.disp_days;
    }
}

TEST_F(GraphData, ReferenceLinesAndRecordCopy)
{
    const std::string rec = record_text({{DEC17, 0, 9.0}, {DEC17 + 86400, 0, 8.5}});
    spit("taro_5m.txt", rec);
    DrillConditions c = grade5m(); // whole drills of 10 problems, target 600 s
    const GraphFiles f = graph_files("taro", 5, 'm');
    GraphDates d =
        write_graph_data(c, stats(DEC17, DEC17 + 86400, 8.5f), DEC17 + 86400 + T_BASE, f);
    EXPECT_EQ(d.end_date, "26/12/19");
    EXPECT_EQ(slurp("gxdat/taro_5m_nowd.txt"), "85.00\t26/12/17\n85.00\t26/12/19\n");
    EXPECT_EQ(slurp("gxdat/taro_5m_trgd.txt"), "600.00\t26/12/17\n600.00\t26/12/19\n");
    // the record copy comes from the one read of the record
    RecordWants w;
    w.copy = f.rec_copy;
    RecordRead r;
    ASSERT_EQ(read_record("taro_5m.txt", w, &r), 0);
    EXPECT_EQ(slurp("gxdat/taro_5m_rec.txt"), rec);

    // no target: no target line is written, an old one stays as it was
    spit("gxdat/taro_5m_trgd.txt", "old\n");
    c.target_time = 0.0f;
    c.zenmon_time = 0;
    write_graph_data(c, stats(DEC17, DEC17 + 86400, 8.5f), DEC17 + 86400 + T_BASE, f);
    EXPECT_EQ(slurp("gxdat/taro_5m_nowd.txt"), "8.50\t26/12/17\n8.50\t26/12/19\n");
    EXPECT_EQ(slurp("gxdat/taro_5m_trgd.txt"), "old\n");
}

TEST_F(GraphData, FileNamesOfGradedAndGradeZeroLearners)
{
    GraphFiles g = graph_files("taro", 5, 'm');
    EXPECT_EQ(g.nowd, "gxdat/taro_5m_nowd.txt");
    EXPECT_EQ(g.trgd, "gxdat/taro_5m_trgd.txt");
    EXPECT_EQ(g.rec_copy, "gxdat/taro_5m_rec.txt");
    EXPECT_EQ(g.cd, "gxdat/taro_5m_cd.txt");
    EXPECT_EQ(g.fit, "gxdat/taro_5m_fit.txt");
    EXPECT_EQ(g.hist, "gxdat/taro_5m_hist.txt");
    EXPECT_EQ(g.now, "gxdat/taro_5m_now.txt");
    EXPECT_EQ(g.trg, "gxdat/taro_5m_trg.txt");
    GraphFiles z = graph_files("hana", 0, 0);
    EXPECT_EQ(z.nowd, "gxdat/hana_nowd.txt");
    EXPECT_EQ(z.trgd, "gxdat/hana_trgd.txt");
    EXPECT_EQ(z.rec_copy, "gxdat/hana_rec.txt");
    EXPECT_EQ(z.hist, "gxdat/hana_hist.txt");
    EXPECT_EQ(z.now, "gxdat/hana_now.txt");
    EXPECT_EQ(z.trg, "gxdat/hana_trg.txt");
    EXPECT_EQ(z.cd, "gxdat/hana_0"); // the name ends where the letter would be
    EXPECT_EQ(z.fit, "gxdat/hana_0");
}

TEST_F(GraphData, FailuresEndTheRun)
{
    spit("taro_5m.txt", record_text({{DEC17, 0, 9.0}}));
    const DrillConditions c = grade5m();
    const RecordStats st = stats(DEC17, DEC17, 9.0f);
    // a reference line file that cannot be created: message, closing texts, status 1
    std::filesystem::remove_all("gxdat");
    Outcome o =
        run_captured([&] { write_graph_data(c, st, DEC17 + T_BASE, graph_files("taro", 5, 'm')); });
    EXPECT_EQ(o.out,
              "\"gxdat/taro_5m_nowd.txt\"が開けませんでした。\n\n" + std::string(CLOSING_TEXT));
    EXPECT_EQ(o.status, 1);

    // a record copy that cannot be written: its message, closing texts, status 1
    RecordWants w;
    w.copy = graph_files("taro", 5, 'm').rec_copy;
    RecordRead r;
    o = run_captured([&] { read_record("taro_5m.txt", w, &r); });
    EXPECT_EQ(o.out,
              "\"gxdat/taro_5m_rec.txt\"が開けませんでした。\n\n" + std::string(CLOSING_TEXT));
    EXPECT_EQ(o.status, 1);
}

// The copy holds the record's lines alone, each ended, whatever lies between
// them; a record without practices leaves an earlier copy as it was.
TEST_F(GraphData, RecordCopyHoldsOnlyWholeRecordLines)
{
    const std::string a = record_text({{DEC17, 0, 9.0}}), b = record_text({{DEC17 + 60, 1, 8.0}});
    std::string cut = b.substr(0, b.size() - 1);
    spit("taro_5m.txt", a + std::string(4096, '\0') + "\n" + "garbage\n" + a.substr(0, 20) + "\n" +
                            cut + "\r\n" + cut);
    RecordWants w;
    w.copy = "gxdat/taro_5m_rec.txt";
    RecordRead r;
    ASSERT_EQ(read_record("taro_5m.txt", w, &r), 0);
    EXPECT_EQ(slurp(w.copy), a + b + b); // a CRLF line and a last line without line end count
    EXPECT_EQ(r.st.rec_line, 3);
    EXPECT_EQ(r.skipped, 3);

    spit("taro_5m.txt", "garbage\n");
    ASSERT_EQ(read_record("taro_5m.txt", w, &r), 0);
    EXPECT_EQ(slurp(w.copy), a + b + b);
}

// The copy is written again only when the record (or the copy or its
// stamp) differs from what the stamp says the copy was made from; else it
// stays the same file. Whatever happened, it then holds the record's whole
// lines, and the statistics are the record's.
TEST_F(GraphData, RecordCopyIsWrittenOnlyWhenTheRecordChanged)
{
    const std::string a = record_text({{DEC17, 0, 9.0}, {DEC17 + 60, 1, 8.5}});
    const std::string b = record_text({{DEC17 + 120, 0, 8.25}});
    std::string same_size = a;
    same_size[same_size.find(" 8.50 ")] = ' ', same_size[same_size.find("8.50 ")] = '7';
    ASSERT_EQ(same_size.size(), a.size());
    ASSERT_NE(same_size, a);
    const std::string copy = "gxdat/taro_5m_rec.txt", stamp = "gxdat/taro_5m_rec_id.txt";
    struct Step {
        const char *what;
        std::function<void()> change;
        bool written;
        std::string lines; /* what the copy holds after the read */
        int practices;
    } steps[] = {
        {"first read", [&] { spit("taro_5m.txt", a); }, true, a, 2},
        {"unchanged", [] {}, false, a, 2},
        {"a time changed in place, same size", [&] { spit("taro_5m.txt", same_size); }, true,
         same_size, 2},
        {"unchanged after it", [] {}, false, same_size, 2},
        {"back as it was", [&] { spit("taro_5m.txt", a); }, true, a, 2},
        {"a practice added", [&] { spit("taro_5m.txt", a + b); }, true, a + b, 3},
        {"a damaged line added", [&] { spit("taro_5m.txt", a + b + "x\n"); }, true, a + b, 3},
        {"the copy removed", [&] { std::filesystem::remove(copy); }, true, a + b, 3},
        {"the copy cut short", [&] { spit(copy, a); }, true, a + b, 3},
        {"the stamp removed", [&] { std::filesystem::remove(stamp); }, true, a + b, 3},
        {"the stamp damaged", [&] { spit(stamp, "12 zz\n"); }, true, a + b, 3},
        {"no practice left: the copy stays", [&] { spit("taro_5m.txt", "x\n"); }, false, a + b, 0},
        {"the practices back", [&] { spit("taro_5m.txt", a + b + "x\n"); }, false, a + b, 3},
        {"another record of the same size", [&] { spit("taro_5m.txt", same_size + b + "y\n"); },
         true, same_size + b, 3},
    };
    RecordWants w;
    w.copy = copy;
    w.copy_stamp = stamp;
    struct stat before = {}, after = {};
    for (const Step &s : steps) {
        s.change();
        const bool had = stat(copy.c_str(), &before) == 0;
        RecordRead r;
        ASSERT_EQ(read_record("taro_5m.txt", w, &r), 0) << s.what;
        ASSERT_EQ(stat(copy.c_str(), &after), 0) << s.what;
        EXPECT_EQ(!had || before.st_ino != after.st_ino, s.written) << s.what;
        EXPECT_EQ(slurp(copy), s.lines) << s.what;
        EXPECT_EQ(r.st.rec_line, s.practices) << s.what;
    }
}

} // namespace
