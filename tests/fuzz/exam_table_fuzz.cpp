// The table of examinations: a whole file read for every grade, and each
// of its lines on its own; what is accepted keeps the table's invariants.
#include "fuzz_util.h"
#include "settings/exam_table.h"

#include <set>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

// What every accepted set of rules must satisfy, whether it came from the whole file or from a
// single line.
static void check_rules(const ExamRules &r, int kyuu)
{
    FUZZ_CHECK(r.kyuu == kyuu);
    FUZZ_CHECK(!r.parts.empty() && r.parts.size() <= 3);
    std::set<char> seen;
    for (const ExamPart &p : r.parts) {
        FUZZ_CHECK(p.category == 'm' || p.category == 'k' || (p.category == 'w' && kyuu != 9));
        // insert reports false for a category already seen, so a repeated part fails here.
        FUZZ_CHECK(seen.insert(p.category).second);
        FUZZ_CHECK(p.count >= 1 && p.count <= EXAM_MAX_COUNT);
        FUZZ_CHECK(p.points >= 1 && p.points <= EXAM_MAX_POINTS);
    }
    FUZZ_CHECK(r.minutes >= 1 && r.minutes <= EXAM_MAX_MINUTES);
    // The pass mark may equal the full total but not exceed it, so a perfect sheet can always
    // pass.
    FUZZ_CHECK(r.pass_mark >= 1 && r.pass_mark <= exam_total(r));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::write_file("exam.txt", text);
    for (int kyuu = 1; kyuu <= 9; kyuu++) {
        ExamRules r;
        if (read_exam_rules("exam.txt", kyuu, &r) == 0) check_rules(r, kyuu);
    }
    std::istringstream lines(text);
    std::string line;
    // The n-th line is parsed as the rules of grade n, for nine lines at most. A line may be
    // refused, but then the parser has to say why.
    for (int kyuu = 1; kyuu <= 9 && std::getline(lines, line); kyuu++) {
        ExamRules r;
        std::string fault;
        if (parse_exam_rules_line(line, kyuu, &r, &fault) == 0)
            check_rules(r, kyuu);
        else
            FUZZ_CHECK(!fault.empty());
    }
    return 0;
}
