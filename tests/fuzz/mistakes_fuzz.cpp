// The mistakes file read back: every line is a mistake, a right answer or
// skipped; every line that reads is written back as itself (a carriage
// return before its end aside); every mistake gets one kind with words, and
// the tendencies and open problems stay within what was read.
#include "fuzz_util.h"
#include "mistakes/tendencies.h"
#include "records/record.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::write_file("taro_5_mistakes.txt", text);
    std::vector<Mistake> mistakes;
    std::vector<MistakeRight> rights;
    long long skipped = -1;
    const int rc = read_mistakes("taro_5_mistakes.txt", &mistakes, &rights, &skipped);
    FUZZ_CHECK(rc == 0); /* the file was written */
    FUZZ_CHECK(static_cast<long long>(mistakes.size() + rights.size()) + skipped ==
               fuzz::count_lines(text));

    /* each line on its own: what reads formats back to the line */
    size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        Mistake m;
        MistakeRight r;
        const int kind = read_mistakes_line(line, &m, &r);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (kind == 1) FUZZ_CHECK(format_mistake_line(m) == line + "\n");
        if (kind == 2) FUZZ_CHECK(format_right_line(r) == line + "\n");
    }

    for (const Mistake &m : mistakes) {
        Mistake back;
        MistakeRight r;
        const std::string line = format_mistake_line(m);
        FUZZ_CHECK(read_mistakes_line(line.substr(0, line.size() - 1), &back, &r) == 1);
        FUZZ_CHECK(back.typed == m.typed && back.answer == m.answer);
        FUZZ_CHECK(mistake_key(back) == mistake_key(m));
        const std::vector<MistakeKind> kinds = classify_mistake(m);
        FUZZ_CHECK(kinds.size() == 1);
        FUZZ_CHECK(!mistake_kind_label(kinds[0]).empty() && !mistake_kind_key(kinds[0]).empty());
        FUZZ_CHECK(!mistake_problem_text(m).empty());
        Problem p;
        int i = -1;
        if (rebuild_problem(m, mistake_conditions(m), &p, &i)) FUZZ_CHECK(i == m.index);
    }
    for (char category : {'m', 'k', 'w', 'M', 'K', 'W', '\0'}) {
        long long counted = 0;
        for (const MistakeTendency &t :
             mistake_tendencies(mistakes, category, 900000000 + T_BASE, 30000)) {
            FUZZ_CHECK(t.count >= 1 && t.example.category == category);
            counted += t.count;
        }
        FUZZ_CHECK(counted <= static_cast<long long>(mistakes.size()));
        const std::vector<Mistake> open = open_mistakes(mistakes, rights, category);
        FUZZ_CHECK(open.size() <= mistakes.size());
        for (size_t k = 1; k < open.size(); k++) FUZZ_CHECK(open[k - 1].when >= open[k].when);
    }
    FUZZ_CHECK(drill_kind_lines(mistakes).size() <= mistakes.size());
    return 0;
}
