// Whole runs on damaged practice records: a last line cut short, random
// bytes and NUL blocks between the lines, a huge sparse file. Every run reads
// only the whole record lines, tells once how many others it skipped, and
// never holds or copies the file whole.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "learners.h"

namespace
{

const long NOW = 1797467415; // 2026-12-17 09:30:15 at UTC+9
const std::string REC = "dat/taro/taro_5m.txt";

size_t count(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t p = 0; (p = text.find(part, p)) != std::string::npos; p += part.size()) n++;
    return n;
}

std::string skipped(const std::string &file, long long n)
{
    return "\"" + file + "\"の" + std::to_string(n) +
           "行は練習記録の形をしていないので読み飛ばしました。\n\n";
}

// A grade-5 learner with 25 practices of 見取り算 over 40 days (graphs on).
std::string graded_record()
{
    return learners::earlier_record(25, NOW - T_BASE - 86400, 10, 10, 3, 9999, 9999, 30.0);
}

TEST(DamagedRecord, CutLastLineThenTheDrillAppendsOnANewLine)
{
    Install inst;
    inst.write("dat/taro/taro.txt", learners::GRADE0);
    const std::string path = std::string("dat/taro/") + learners::GRADE0_RECORD;
    const std::string old =
        learners::earlier_record(3, NOW - T_BASE - 86400, 10, 3, 3, 99, 99, 9.0);
    const std::string cut = old.substr(0, old.size() - 20); // a crash inside the last line
    inst.write(path, cut);
    std::string input;
    for (const std::string &a : learners::grade0_answers(NOW)) input += a;
    RunResult r = inst.run(input, {"taro"}, learners::clocks(NOW));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string rec = inst.read(path);
    EXPECT_EQ(rec, cut + "\n" + " 850815015 26/12/17 09:30:15 99 99 3 10 3 0   8.35  83.46\n");
    // the cut line stays behind, skipped and told once
    EXPECT_EQ(count(r.out, skipped(learners::GRADE0_RECORD, 1)), 1u) << r.out;

    // the next run finds two whole practices before the new one
    r = inst.run(learners::grade0_input(NOW + 60), {"taro"}, learners::clocks(NOW + 60));
    EXPECT_EQ(count(r.out, skipped(learners::GRADE0_RECORD, 1)), 1u) << r.out;
    EXPECT_EQ(learners::count_lines(inst.read(path)), 5u);
}

TEST(DamagedRecord, RandomBytesAndNulBlocksAreSkippedAndToldOnce)
{
    std::vector<std::string> lines;
    const std::string clean = graded_record();
    for (size_t at = 0, nl; (nl = clean.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(clean.substr(at, nl + 1 - at));
    std::string damaged, left; // left: what the damaged record really holds
    for (size_t k = 0; k < lines.size(); k++) {
        if (k == 4) {
            damaged += std::string(5000, '\0') + lines[k]; // a NUL block swallows a practice
            continue;
        }
        damaged += lines[k];
        left += lines[k];
        if (k == 7) damaged += "\n";
        if (k == 11) damaged += std::string("\x8e\xfc\xff\x01 12/34 \xe3\x81\n\x7f\x93\n", 17);
        if (k == 15) damaged += lines[k].substr(0, 31) + "\n"; // half a line
    }

    Install a, b;
    for (Install *inst : {&a, &b}) inst->write("dat/taro/taro.txt", graded_settings(5));
    a.write(REC, damaged);
    b.write(REC, left);
    RunResult ra = a.run("", {"taro", "d", "m"}, learners::clocks(NOW));
    RunResult rb = b.run("", {"taro", "d", "m"}, learners::clocks(NOW));
    EXPECT_EQ(ra.status, 0) << ra.out;
    const std::string told = skipped("taro_5m.txt", 5);
    EXPECT_EQ(count(ra.out, "読み飛ばしました"), 1u) << ra.out;
    ASSERT_EQ(count(ra.out, told), 1u) << ra.out;
    // the graphs and the reports see the whole lines alone
    std::string without = ra.out;
    without.erase(without.find(told), told.size());
    for (size_t at; (at = without.find(a.root)) != std::string::npos;) // the page's address
        without.replace(at, a.root.size(), b.root);
    EXPECT_EQ(without, rb.out);
    EXPECT_EQ(a.read("dat/taro/gxdat/taro_5m_rec.txt"), left);
    for (const char *f : {"dat/taro/recdat/taro_5_m_renrec.txt", "dat/taro/gxdat/taro_5m_hist.txt",
                          "dat/taro/taro_5_henka.dem", "dat/taro/taro_5_hist.dem"})
        EXPECT_EQ(a.read(f), b.read(f)) << f;
}

TEST(DamagedRecord, SparseHugeRecordIsReadInConstantMemoryAndNotCopied)
{
    Install inst;
    inst.write("dat/taro/taro.txt", graded_settings(5));
    const std::string clean = graded_record();
    inst.write(REC, clean);
    const std::string path = inst.root + "/" + REC;
    std::filesystem::resize_file(path, 2LL << 30); // 2 GiB, all but the lines a hole
    RunResult r = inst.run("", {"taro", "d", "m"}, learners::clocks(NOW));
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_EQ(count(r.out, skipped("taro_5m.txt", 1)), 1u) << r.out.substr(0, 2000);
    EXPECT_EQ(inst.read("dat/taro/gxdat/taro_5m_rec.txt"), clean);
    struct rusage ru;
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &ru), 0);
    EXPECT_LT(ru.ru_maxrss, 256L * 1024); // kilobytes, of the largest child: the file is 2 GiB
}

} // namespace
