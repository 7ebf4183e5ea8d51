// A typed answer: its written-form check under every yen and decimals switch,
// and the judgement of grade 0, a yen amount and grade-3 products and quotients.
#include "drill/answer.h"
#include "fuzz_util.h"
#include "problems/mondai.h"
#include "settings/conditions.h"

#include <climits>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

static DrillConditions conditions(int kyuu, int enzan_bits)
{
    DrillConditions c;
    c.kyuu = kyuu;
    c.enzan_bits = enzan_bits;
    c.kou_num = 2;
    c.mondai_num = 20;
    return c;
}

static Problem two_terms(int op, int answer, int exp1, int exp2, int exp_ans, int dividend_first)
{
    Problem p;
    p.kou_num = 2;
    p.enzan[0] = op;
    p.acc[1] = answer;
    p.has_rule = true;
    p.rule.exp1 = exp1;
    p.rule.exp2 = exp2;
    p.rule.exp_ans = exp_ans;
    p.rule.dividend_first = dividend_first;
    return p;
}

/* What an accepted entry must look like. */
static void check_accepted(const std::string &line, int yen, int decimals, int typed_ans,
                           int typed_exp)
{
    FUZZ_CHECK(typed_ans >= 0);
    FUZZ_CHECK(typed_exp <= 0);
    if (!decimals) FUZZ_CHECK(typed_exp == 0);
    const size_t start = line.find_first_of("0123456789");
    FUZZ_CHECK(start != std::string::npos);
    if (!yen) FUZZ_CHECK(start == 0);
    const size_t point = line.find('.', start);
    const std::string whole =
        line.substr(start, point == std::string::npos ? std::string::npos : point - start);
    if (point != std::string::npos)
        FUZZ_CHECK(typed_exp == -static_cast<int>(line.size() - point - 1));
    /* the whole part is digits grouped by threes from the right */
    std::string digits;
    for (size_t k = 0; k < whole.size(); k++) {
        const size_t from_right = whole.size() - k;
        if (from_right % 4 == 0) {
            FUZZ_CHECK(whole[k] == ',');
        } else {
            FUZZ_CHECK(whole[k] >= '0' && whole[k] <= '9');
            digits.push_back(whole[k]);
        }
    }
    if (point == std::string::npos) {
        long long v = 0;
        for (char ch : digits) {
            v = v * 10 + (ch - '0');
            FUZZ_CHECK(v <= INT_MAX);
        }
        FUZZ_CHECK(v == typed_ans);
    }
}

/* The drill's judgement of problem i, its messages printed; the judgement
** itself: a rejected line leaves no typed value, a right answer no hint. */
static void judge(const DrillConditions &c, const Problem &p, int i, const std::string &line)
{
    (void)judge_entry(c, p, i, line);
    const Judgement j = judge_answer(c, p, i, line);
    if (j.fault == ANSWER_RIGHT) FUZZ_CHECK(j.rounding == ROUNDING_NONE);
    if (j.fault != ANSWER_RIGHT && j.fault != ANSWER_WRONG_VALUE) FUZZ_CHECK(j.typed == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string line(reinterpret_cast<const char *>(data), size);
    line = line.substr(0, line.find('\n')); /* one typed line, without its line end */

    for (int yen = 0; yen <= 1; yen++) {
        for (int decimals = 0; decimals <= 1; decimals++) {
            int typed_ans = -1, typed_exp = 0;
            if (check_ans(line, &typed_ans, yen, decimals, &typed_exp))
                check_accepted(line, yen, decimals, typed_ans, typed_exp);
            else
                FUZZ_CHECK(typed_ans == 0);
        }
    }

    /* grade 0: the leading integer, no form */
    judge(conditions(0, 3), two_terms(0, 123, 0, 0, 0, 0), 0, line);
    /* grade 5: problem 13 of a multiplication drill is a yen amount */
    judge(conditions(5, 4), two_terms(2, 123456, 0, 0, 0, 0), 12, line);
    /* grade 3 products: abstract to two places, yen to whole yen */
    judge(conditions(3, 4), two_terms(2, 56088, -4, -1, 0, 0), 2, line);
    judge(conditions(3, 4), two_terms(2, 540125, 0, -1, 0, 0), 14, line);
    /* grade 3 quotients, drawn first and dividend first */
    judge(conditions(3, 8), two_terms(3, 123, -4, -3, -1, 0), 6, line);
    judge(conditions(3, 8), two_terms(3, 1235, -6, -3, -3, 1), 4, line);
    judge(conditions(3, 8), two_terms(3, 12345, -4, -3, -1, 1), 14, line);
    return 0;
}
