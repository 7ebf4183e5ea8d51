// The kept mistakes: the entry made from a drill's problem, its line and the
// problem rebuilt from it, hostile typed text, the one append and the reader.
#include "mistakes/mistake.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fixtures/temp_file.h"
#include "drill/answer.h"
#include "platform/platform.h"
#include "problems/mondai.h"
#include "problems/mt.h"
#include "records/record.h"
#include "settings/conditions.h"

namespace
{

// The conditions of a grade's drill as its configuration file gives them.
DrillConditions grade(int kyuu, char category, int max1, int max2, int bits, int mondai, int kou)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.category = category;
    c.max_num1 = max1;
    c.max_num2 = max2;
    c.enzan_bits = bits;
    c.mondai_num = mondai;
    c.kou_num = kou;
    // Only the letter 'm', as category_letter gives it, gets format 2; each other letter gets 0.
    // The test goes through category_letter, not the raw category, because grades() also passes
    // upper-case categories and 0.
    c.hyouji_format = category_letter(category) == 'm' ? 2 : 0;
    return c;
}

// Every problem of one drill of `c`, drawn from `seed`.
std::vector<Problem> drill_problems(const DrillConditions &c, std::uint32_t seed)
{
    // The raw conditions go through problem_conditions first, and slots and problems are both made
    // from the result. A test that writes or judges an answer itself has to convert its conditions
    // the same way, or it works under other conditions than the drill did.
    const DrillConditions pc = problem_conditions(c);
    MtState st;
    init_MT(seed, &st);
    DrillMarks marks;
    // The marks come before the problems, because make_mondai reads them. Both calls share the one
    // generator state, so a changed order or an extra draw between them could change which
    // problems a seed gives.
    make_slots(&st, pc, &marks);
    std::vector<Problem> v;
    for (int i = 0; i < pc.mondai_num; i++) {
        Problem p;
        // EXPECT, not ASSERT: the fatal macros need a function returning void. After a failure the
        // problem is still pushed, so v[i] stays the problem of position i.
        EXPECT_EQ(make_mondai(&st, pc, marks, i, &p), 0);
        v.push_back(p);
    }
    return v;
}

// Built once, on the first call, and handed out by reference. The rows vary the grade, the
// category in both cases, the operators and the number of terms from 2 to 10; the last has neither
// grade nor category.
const std::vector<DrillConditions> &grades()
{
    static const std::vector<DrillConditions> v = {
        grade(1, 'm', 199999999, 199999999, OP_ADD | OP_SUB, 10, 10),
        grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 10),
        grade(9, 'm', 99, 99, OP_ADD, 10, 5),
        grade(3, 'k', 99999, 999, OP_MUL, 20, 2),
        grade(3, 'w', 9999, 999, OP_DIV, 20, 2),
        grade(5, 'k', 9999, 99, OP_MUL, 20, 2),
        grade(1, 'w', 99999, 19999, OP_DIV, 20, 2),
        grade(1, 'M', 999, 999, OP_ADD | OP_SUB, 20, 10),
        grade(1, 'W', 999, 99, OP_DIV, 30, 2),
        grade(0, 0, 5000, 300, OP_ADD | OP_SUB | OP_MUL, 10, 4),
    };
    return v;
}

// Compares just the parts in use: entries past kou_num are ignored, and the rule counts only when
// has_rule is set. The rule's fields are listed by hand, so a new field of TermRule has to be
// added here too, or a loss of it in the line would go unnoticed.
bool same_problem(const Problem &a, const Problem &b)
{
    if (a.kou_num != b.kou_num || a.has_rule != b.has_rule) return false;
    for (int k = 0; k < a.kou_num; k++)
        if (a.kou[k] != b.kou[k] || a.acc[k] != b.acc[k]) return false;
    // Operators stand between terms, so there is one fewer than terms: enzan[k] joins terms k and
    // k + 1.
    for (int k = 0; k + 1 < a.kou_num; k++)
        if (a.enzan[k] != b.enzan[k]) return false;
    const TermRule &r = a.rule, &s = b.rule;
    return !a.has_rule ||
           (r.keta1 == s.keta1 && r.exp1 == s.exp1 && r.step1 == s.step1 && r.keta2 == s.keta2 &&
            r.exp2 == s.exp2 && r.keta_ans == s.keta_ans && r.exp_ans == s.exp_ans &&
            r.ans_min == s.ans_min && r.ans_max == s.ans_max && r.ans_step == s.ans_step &&
            r.dividend_first == s.dividend_first);
}

// Typed lines that must neither break the line nor come back changed.
const char *const HOSTILE[] = {
    "",
    "1,234",
    "\t12\t",
    "12\n34",
    "\r",
    "\\x41",
    "\\",
    "\xEF\xBB\xBF"
    "123",
    "\x01\x02\x7F\x1B[31m",
    "\xC2\x85", // U+0085, a C1 control
    "\xFF\xFE\x80",
    "\xE3\x81",         // cut short
    "\xC0\xAF",         // overlong
    "\xED\xA0\x80",     // a surrogate
    "\x81\x5C\x82\xA0", // Shift_JIS bytes
    "\xC2\xA5"
    "12,345",
    "１，２３４",
    "  12  ",
    "d\t5m\t3\t4523+876",
};

TEST(MistakeLine, EveryDrillProblemAndHostileTypedTextComeBackExactly)
{
    for (const DrillConditions &c : grades()) {
        std::vector<Problem> problems = drill_problems(c, 20270103);
        for (size_t i = 0; i < problems.size(); i++) {
            const Problem &p = problems[i];
            // The nineteen strings are dealt out by position and start over with each drill. A
            // drill of 20 problems uses them all and comes back to the empty one at i = 19; a
            // drill of 10 stops at the tenth.
            const std::string typed = HOSTILE[i % (sizeof HOSTILE / sizeof HOSTILE[0])];
            // T_BASE is added because the line holds the time without it: this moment is written
            // as 853564200.
            Mistake m =
                make_mistake(c, p, static_cast<int>(i), typed, 853564200 + T_BASE, MISTAKE_SITTING);
            EXPECT_EQ(m.answer, written_answer_text(problem_conditions(c), p, static_cast<int>(i)));
            const std::string line = format_mistake_line(m);
            SCOPED_TRACE(line);
            // The first newline has to be the last byte, so a typed "12\n34" must have been
            // escaped. It is an ASSERT because the reads below cut off exactly that byte.
            ASSERT_EQ(line.find('\n'), line.size() - 1);
            // Seven tabs part eight fields. A tab typed by the user, as in "\t12\t", would raise
            // the count if it were written raw.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7);
            Mistake back;
            MistakeRight right;
            // The reader takes a line without its newline and tells the kind by its result: 1 for
            // a mistake, 2 for a right answer, 0 for a refused line.
            ASSERT_EQ(read_mistakes_line(line.substr(0, line.size() - 1), &back, &right), 1);
            EXPECT_EQ(back.when, m.when);
            EXPECT_EQ(back.source, MISTAKE_SITTING);
            EXPECT_EQ(back.kyuu, c.kyuu);
            EXPECT_EQ(back.category, c.category);
            EXPECT_EQ(back.index, static_cast<int>(i));
            EXPECT_TRUE(same_problem(back.problem, p));
            EXPECT_EQ(back.answer, m.answer);
            EXPECT_EQ(back.typed, typed);
            // a line written on Windows reads the same
            Mistake crlf;
            // One "\r" at the end is dropped as part of the line ending. The typed text "\r" still
            // comes back whole, because in the line it stands escaped.
            EXPECT_EQ(read_mistakes_line(line.substr(0, line.size() - 1) + "\r", &crlf, &right), 1);
            EXPECT_EQ(crlf.typed, typed);

            Problem rebuilt;
            int at = -1;
            // Rebuilding takes the drill's own conditions c, while the judgement further down
            // takes the converted ones.
            ASSERT_TRUE(rebuild_problem(back, c, &rebuilt, &at));
            EXPECT_TRUE(same_problem(rebuilt, p));
            EXPECT_EQ(at, static_cast<int>(i));
            // judged again as the drill judged it
            const DrillConditions pc = problem_conditions(c);
            EXPECT_EQ(judge_answer(pc, rebuilt, at, m.answer).fault, ANSWER_RIGHT);

            // The right answer is dated a minute later, yet its key must equal the mistake's: the
            // key ties the two by problem, not by time.
            MistakeRight r = make_mistake_right(c, p, static_cast<int>(i), m.when + 60);
            const std::string rline = format_right_line(r);
            MistakeRight rback;
            ASSERT_EQ(read_mistakes_line(rline.substr(0, rline.size() - 1), &back, &rback), 2);
            EXPECT_EQ(mistake_key(rback), mistake_key(m));
            EXPECT_EQ(rback.when, m.when + 60);
        }
    }
}

TEST(MistakeLine, TheLinesOfTheHeaderExamples)
{
    // 4523 + 876 - 1290 + 45 = 4154, typed with two digits exchanged
    Problem p;
    p.kou_num = 4;
    const long long terms[] = {4523, 876, 1290, 45};
    const int ops[] = {OPI_ADD, OPI_SUB, OPI_ADD};
    for (int k = 0; k < 4; k++) p.kou[k] = terms[k];
    for (int k = 0; k < 3; k++) p.enzan[k] = ops[k];
    // acc[k] is the running total after term k: 4523, + 876 = 5399, - 1290 = 4109, + 45 = 4154.
    // The last one is the answer that the line shows as 4,154.
    p.acc[0] = 4523;
    p.acc[1] = 5399;
    p.acc[2] = 4109;
    p.acc[3] = 4154;
    const DrillConditions c5 = grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 4);
    // Position 2 is written as number 3, since positions count from 0 and the file from 1. With no
    // source given, the entry counts as a drill's and gets the letter d.
    Mistake m = make_mistake(c5, p, 2, "4,145", 853564200 + T_BASE);
    EXPECT_EQ(format_mistake_line(m), "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145\n");
    // A right line ends after the rule field: six fields with the letter o, and neither an answer
    // nor a typed text.
    EXPECT_EQ(format_right_line(make_mistake_right(c5, p, 2, 853564200 + T_BASE)),
              "853564200\to\t5m\t3\t4523+876-1290+45\t-\n");
    EXPECT_EQ(mistake_problem_text(m), "4,523 + 876 - 1,290 + 45");

    // a yen product of grade 3: 4321 x 0.567 = 2450.007, written ¥2,450
    Problem q;
    q.kou_num = 2;
    q.kou[0] = 4321;
    q.kou[1] = 567;
    q.enzan[0] = OPI_MUL;
    q.acc[0] = 4321;
    // The product is kept in whole numbers, 4321 x 567 = 2450007. The second term's exponent of -3
    // makes that 2450.007, which is written without its decimals as 2,450.
    q.acc[1] = 4321LL * 567;
    q.has_rule = true;
    // The line lists these eleven values in this order. The 4 and the 3 are the digits of the two
    // terms, and the -3 is the exponent that turns 567 into 0.567.
    q.rule = TermRule{4, 0, 0, 3, -3, 0, 0, 0, 0, 0, 0};
    const DrillConditions c3 = grade(3, 'k', 99999, 999, OP_MUL, 20, 2);
    Mistake y = make_mistake(c3, q, 11, "2450", 853564200 + T_BASE, MISTAKE_SITTING);
    // The typed 2450 stays as it was entered, without yen mark or comma, while the answer beside
    // it has both. The source letter s marks a sitting.
    EXPECT_EQ(format_mistake_line(y),
              "853564200\ts\t3k\t12\t4321*0.567\t4,0,0,3,-3,0,0,0,0,0,0\t" PLAT_YEN
              "2,450\t2450\n");
    EXPECT_EQ(mistake_problem_text(y), PLAT_YEN " 4,321 * 0.567");
    EXPECT_EQ(mistake_source_word(y.source), std::string("試験"));
    // a yen column of ten terms shows its mark before the terms
    Problem col;
    // The operators are left as a new Problem has them, and the expected text with its plus signs
    // relies on that being addition. The terms 1001 to 1010 add up to 10,055.
    col.kou_num = 10;
    for (int k = 0; k < 10; k++) {
        col.kou[k] = 1001 + k;
        col.acc[k] = (k ? col.acc[k - 1] : 0) + col.kou[k];
    }
    const Mistake yc = make_mistake(c5, col, 0, "10,045", T_BASE);
    EXPECT_EQ(yc.answer, PLAT_YEN "10,055");
    EXPECT_EQ(mistake_problem_text(yc), PLAT_YEN " 1,001 + 1,002 + 1,003 + 1,004 + 1,005 + 1,006 + "
                                                 "1,007 + 1,008 + 1,009 + 1,010");
    // The optional third argument puts an "a" after the grade, so those mistakes go to a file of
    // their own.
    EXPECT_EQ(mistakes_file_name("taro", 5), "taro_5_mistakes.txt");
    EXPECT_EQ(mistakes_file_name("taro", 3, true), "taro_3a_mistakes.txt");
}

TEST(MistakeLine, ALongTypedLineIsCutBeforeACharacter)
{
    const DrillConditions c = grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 10);
    const Problem p = drill_problems(c, 5)[0];
    std::string wide;
    // Each of these characters takes three bytes in UTF-8.
    for (int k = 0; k < 100; k++) wide += "あ"; // 300 bytes
    // The leading "1" shifts every character boundary by one byte, so the limit meets the
    // characters at another offset than in the first text. The sevens, one byte each, can be cut
    // anywhere.
    for (const std::string &typed : {wide, "1" + wide, std::string(400, '7')}) {
        const Mistake m = make_mistake(c, p, 0, typed, T_BASE);
        EXPECT_LE(m.typed.size(), MISTAKE_TYPED_MAX);
        // A cut before a three-byte character gives up at most two bytes below the limit. Anything
        // shorter would mean that whole characters were lost.
        EXPECT_GE(m.typed.size(), MISTAKE_TYPED_MAX - 2);
        EXPECT_EQ(m.typed, typed.substr(0, m.typed.size()));
        Mistake back;
        MistakeRight r;
        const std::string line = format_mistake_line(m);
        ASSERT_EQ(read_mistakes_line(line.substr(0, line.size() - 1), &back, &r), 1);
        EXPECT_EQ(back.typed, m.typed); // no character cut in two, nothing escaped
        // Half a character would be invalid UTF-8 and would show up in the line as an escape.
        EXPECT_EQ(line.find("\\x"), std::string::npos);
    }
}

TEST(MistakeLine, LinesNotOfTheFormAreRefused)
{
    const std::string good = "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145";
    Mistake m;
    MistakeRight r;
    // The good line has to pass first: many of the bad ones are this line with a small change, and
    // their refusal would prove nothing if it were refused too.
    ASSERT_EQ(read_mistakes_line(good, &m, &r), 1);
    const char *const bad[] = {
        "",
        "853564200",
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154", // no typed field
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145\textra",
        "0853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145", // leading zero
        "+853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145",
        "99999999999\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145", // beyond the int range
        "853564200\tq\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145",   // no such source
        "853564200\to\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145",   // a right line has 6 fields
        "853564200\td\t5\t3\t4523+876-1290+45\t-\t4,154\t4,145",    // a grade without category
        "853564200\td\t0m\t3\t4523+876-1290+45\t-\t4,154\t4,145",
        "853564200\td\t10m\t3\t4523+876-1290+45\t-\t4,154\t4,145", // 10級 is 暗算 only
        "853564200\td\t5x\t3\t4523+876-1290+45\t-\t4,154\t4,145",
        "853564200\td\t5m\t0\t4523+876-1290+45\t-\t4,154\t4,145", // numbers count from 1
        "853564200\td\t5m\t03\t4523+876-1290+45\t-\t4,154\t4,145",
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,155\t4,145",  // not the answer
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4154\t4,145",   // not as written
        "853564200\td\t5m\t3\t4523+0876-1290+45\t-\t4,154\t4,145", // leading zero of a term
        "853564200\td\t5m\t3\t4523+876-1290+45+\t-\t4,154\t4,145",
        "853564200\td\t5m\t3\t4523*876\t-\t3,962,148\t1",            // * is no 見取算
        "853564200\td\t5m\t3\t4523+876-1290+45\t1,2\t4,154\t4,145",  // a rule at grade 5
        "853564200\td\t3k\t12\t4321*0.567\t-\t" PLAT_YEN "2,450\t1", // no rule at grade 3
        "853564200\td\t3k\t12\t4321*0.567\t4,0,0,3,-3,0,0,0,0,0\t" PLAT_YEN "2,450\t1",
        "853564200\td\t3k\t12\t4321*0.567\t4,0,0,3,-3,0,0,0,0,0,0,0\t" PLAT_YEN "2,450\t1",
        "853564200\td\t3k\t12\t4321*0.567\t4,0,0,3,-30,0,0,0,0,0,0\t" PLAT_YEN "2,450\t1",
        "853564200\td\t3k\t12\t4321*0.5670\t4,0,0,3,-3,0,0,0,0,0,0\t" PLAT_YEN "2,450\t1",
        "853564200\td\t3k\t12\t4321*0.567\t4,0,0,3,-3,0,0,0,0,0,0\t2,450\t1", // yen left out
        "853564200\td\t5w\t3\t4523/0\t-\t1\t1",                               // by zero
        "853564200\td\t5w\t3\t4523/7\t-\t646\t1",                             // a remainder
        "853564200\td\t5m\t3\t2147483647+1\t-\t2,147,483,648\t1",             // beyond the range
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\t",
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\tab\tc",
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\\x4",  // cut escape
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\\x41", // an escape of a kept byte
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\\x0a", // lower-case hex
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\\n",
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\x01", // a raw control byte
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t\xFF", // a raw invalid byte
        "853564200\td\t5m\t3\t4523+876-1290+45\t-\t4,154\t4,145\r\r",
    };
    for (const char *line : bad) {
        SCOPED_TRACE(line);
        m = Mistake();
        // A marker to show that a refused line leaves the caller's entry alone. It is set anew for
        // each line, so one failure does not carry over into the next.
        m.typed = "untouched";
        EXPECT_EQ(read_mistakes_line(line, &m, &r), 0);
        EXPECT_EQ(m.typed, "untouched");
    }
}

TEST(MistakeFile, OneAppendPerDrillAndTheReaderSkipsAndCountsWhatIsNoLine)
{
    TempDir dir("mistakes");
    const std::string path = dir.file("taro_5_mistakes.txt");
    const DrillConditions c = grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 10);
    std::vector<Problem> problems = drill_problems(c, 7);
    std::vector<Mistake> drill;
    // Position 4 appears twice on purpose: two misses of one problem stay two entries in the file.
    for (int i : {1, 4, 4})
        drill.push_back(make_mistake(c, problems[static_cast<size_t>(i)], i, "1", 1000 + T_BASE));
    EXPECT_EQ(add_mistakes(path, {}), 0);
    EXPECT_FALSE(plat_file_exists(path)); // nothing to keep: no file
    EXPECT_EQ(add_mistakes(path, drill), 0);
    {
        // Binary mode keeps "\n" a single byte on Windows as well. The block closes the stream, so
        // both lines are in the file before the next append.
        std::ofstream out(path, std::ios::app | std::ios::binary);
        // Two lines the reader must pass over: one without the form, and one of digits longer than
        // MISTAKE_LINE_MAX. The good lines after them must still be read.
        out << "garbage\n" << std::string(MISTAKE_LINE_MAX + 10, '7') << "\n";
    }
    std::vector<MistakeRight> rights = {make_mistake_right(c, problems[4], 4, 2000 + T_BASE)};
    EXPECT_EQ(add_mistake_lines(path, {make_mistake(c, problems[9], 9, "", 2000 + T_BASE)}, rights),
              0);

    std::vector<Mistake> got;
    std::vector<MistakeRight> got_rights;
    // Starts at -1, so the count of 2 has to come from the reader.
    long long skipped = -1;
    ASSERT_EQ(read_mistakes(path, &got, &got_rights, &skipped), 0);
    EXPECT_EQ(skipped, 2);
    // Three from the drill and one from the second append; neither bad line leaves an entry
    // behind.
    ASSERT_EQ(got.size(), 4u);
    ASSERT_EQ(got_rights.size(), 1u);
    EXPECT_EQ(got[0].index, 1);
    EXPECT_EQ(got[2].index, 4);
    EXPECT_EQ(got[3].index, 9);
    EXPECT_EQ(got[3].typed, "");
    // the file's order: the right answer after the mistake written with it
    EXPECT_LT(got[2].order, got[3].order);
    EXPECT_LT(got[3].order, got_rights[0].order);
    // got[1] is one of the two misses of position 4, and the right answer to that problem carries
    // the same key although its time is later.
    EXPECT_EQ(mistake_key(got_rights[0]), mistake_key(got[1]));

    std::vector<Mistake> none;
    // A missing file gives -1, unlike the 0 of a file that was read, even one with skipped lines.
    EXPECT_EQ(read_mistakes(dir.file("nobody_5_mistakes.txt"), &none, &got_rights, &skipped), -1);
}

TEST(MistakeFile, AFailedAppendIsToldAndTheLinesShown)
{
    TempDir dir("mistakes");
    // The folder "no-folder" is not made, so the file cannot be opened for the append.
    const std::string path = dir.file("no-folder") + "/taro_5_mistakes.txt";
    const DrillConditions c = grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 10);
    std::vector<Problem> problems = drill_problems(c, 7);
    Mistake m = make_mistake(c, problems[0], 0, "12", 1000 + T_BASE);
    // The failure is told on standard output, so it is captured around the append and fetched
    // before the checks.
    testing::internal::CaptureStdout();
    const int rc = add_mistakes(path, {m});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("まちがえた問題の記録を書き込めませんでした"), std::string::npos);
    // The whole line that could not be stored must appear in the output, in the form the file
    // would have had.
    EXPECT_NE(out.find(format_mistake_line(m)), std::string::npos);
}

TEST(RebuildProblem, OnlyUnderTheConditionsItBelongsTo)
{
    const DrillConditions c3k = grade(3, 'k', 99999, 999, OP_MUL, 20, 2);
    const DrillConditions c3w = grade(3, 'w', 9999, 999, OP_DIV, 20, 2);
    const DrillConditions c4k = grade(4, 'k', 9999, 999, OP_MUL, 20, 2);
    // Beside c3k, each of the next conditions changes something else: c3w the category and
    // operation, c4k the grade, and c3K just the case of the category letter, along with its
    // sizes.
    const DrillConditions c3K = grade(3, 'K', 999, 99, OP_MUL, 30, 2);
    const DrillConditions c5m = grade(5, 'm', 9999, 9999, OP_ADD | OP_SUB, 10, 10);
    const DrillConditions c5plus = grade(5, 'm', 9999, 9999, OP_ADD, 10, 10);
    Mistake k = make_mistake(c3k, drill_problems(c3k, 3)[0], 0, "1", T_BASE);
    Mistake m = make_mistake(c5m, drill_problems(c5m, 3)[0], 0, "1", T_BASE);
    Problem p;
    int i;
    EXPECT_TRUE(rebuild_problem(k, c3k, &p, &i));
    EXPECT_FALSE(rebuild_problem(k, c3w, &p, &i));
    EXPECT_FALSE(rebuild_problem(k, c4k, &p, &i));
    EXPECT_FALSE(rebuild_problem(k, c3K, &p, &i));
    EXPECT_TRUE(rebuild_problem(m, c5m, &p, &i));
    // a subtraction where the grade's file now has additions only
    bool has_minus = false;
    for (int j = 0; j + 1 < m.problem.kou_num; j++) has_minus |= m.problem.enzan[j] == OPI_SUB;
    // Whether the drawn problem has a subtraction depends on the seed, so the expected result is
    // worked out from its operators. A problem of additions alone still belongs to the narrower
    // conditions.
    EXPECT_EQ(rebuild_problem(m, c5plus, &p, &i), !has_minus);
}

} // namespace
