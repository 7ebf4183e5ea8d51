// The history of mock examinations read back, as a screen history and as a
// paper one: every line is a sitting or skipped, every sitting kept is one a
// sheet can give and reads the same once written again (a paper sitting with
// its code of the code's form, a screen one without), no line is a sitting
// of both histories, and the summary's figures stay in their bounds.
#include "fuzz_util.h"
#include "records/exam_history.h"
#include "settings/exam_table.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::write_file("taro_5_exam.txt", text);
    std::vector<ExamSitting> screen;
    long long skipped = -1;
    int rc = read_exam_history("taro_5_exam.txt", &screen, &skipped);
    FUZZ_CHECK(rc == (screen.empty() ? -1 : 0));
    /* every line is a sitting or skipped */
    FUZZ_CHECK(static_cast<long long>(screen.size()) + skipped == fuzz::count_lines(text));
    std::vector<ExamSitting> paper;
    rc = read_exam_history("taro_5_exam.txt", &paper, &skipped, true);
    FUZZ_CHECK(rc == (paper.empty() ? -1 : 0));
    FUZZ_CHECK(static_cast<long long>(paper.size()) + skipped == fuzz::count_lines(text));
    /* a line is a sitting of one history at most */
    FUZZ_CHECK(static_cast<long long>(screen.size() + paper.size()) <= fuzz::count_lines(text));
    std::vector<ExamSitting> v = screen;
    v.insert(v.end(), paper.begin(), paper.end());
    for (size_t k = 0; k < v.size(); k++) {
        const ExamSitting &s = v[k];
        const bool is_paper = k >= screen.size();
        FUZZ_CHECK(s.code.empty() != is_paper);
        if (is_paper) FUZZ_CHECK(exam_code_form(s.code));
        ExamSitting back;
        FUZZ_CHECK(read_exam_line(format_exam_line(s), &back, is_paper));
        FUZZ_CHECK(!read_exam_line(format_exam_line(s), &back, !is_paper));
        FUZZ_CHECK(read_exam_line(format_exam_line(s), &back, is_paper) && back.code == s.code);
        FUZZ_CHECK(back.end_time == s.end_time && back.used_sec == s.used_sec);
        FUZZ_CHECK(back.points == s.points && back.total == s.total);
        FUZZ_CHECK(back.pass_mark == s.pass_mark && back.passed == s.passed);
        FUZZ_CHECK(back.scores.size() == s.scores.size());
        FUZZ_CHECK(!s.scores.empty() && s.scores.size() <= 3);
        for (const ExamScore &sc : s.scores) FUZZ_CHECK(sc.right >= 0 && sc.right <= sc.count);
        FUZZ_CHECK(s.points >= 0 && s.points <= s.total &&
                   s.total <= 3 * EXAM_MAX_COUNT * EXAM_MAX_POINTS);
        FUZZ_CHECK(s.pass_mark >= 1 && s.pass_mark <= s.total);
        FUZZ_CHECK(s.passed == (s.points >= s.pass_mark));
    }
    const ExamStats st = exam_stats(v);
    FUZZ_CHECK(st.count == static_cast<int>(v.size()));
    FUZZ_CHECK(st.recent <= 10 && st.recent <= st.count);
    FUZZ_CHECK(st.recent_passes >= 0 && st.recent_passes <= st.recent);
    if (!v.empty()) FUZZ_CHECK(st.best >= st.latest);
    return 0;
}
