// The tendencies of the kept mistakes: counting once per problem and drill,
// the window of days, the newest example, a drill's kind lines, and the open
// problems of the mistakes drill as the file gives them.
#include "mistakes/tendencies.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../fixtures/temp_file.h"
#include "mistake_cases.h"

namespace
{

// 4523 + 876 - 1290 + 45 = 4,154 (see the kinds' table): 4,144 drops the
// carry into 十, 4,054 has a wrong 百, 4154 lacks its comma
const std::vector<long long> A = {4523, 876, 1290, 45};
const std::time_t NOW = 853564200 + T_BASE;
const std::time_t DAY = 86400;

Mistake a(int number, const char *typed, std::time_t when, char source = MISTAKE_DRILL)
{
    return mistake(5, 'm', number, A, "+-+", NO_RULE, typed, when, source);
}

TEST(DrillKindLines, AProblemMissedSeveralTimesInOneDrillCountsOncePerKind)
{
    const std::time_t t = NOW - DAY;
    // problem 1 missed three times (twice the same way), problem 2 once
    const std::vector<Mistake> drill = {a(1, "4,144", t), a(1, "4,144", t), a(1, "4,054", t),
                                        a(2, "4,144", t)};
    const std::vector<std::string> want = {"十の位のくり上がり 2回", "百の位の数字 1回"};
    EXPECT_EQ(drill_kind_lines(drill), want);
    EXPECT_TRUE(drill_kind_lines({}).empty());
}

TEST(MistakeTendencies, TheCategorysKindsOfTheLastDaysMostFrequentFirst)
{
    const std::vector<Mistake> all = {
        a(1, "4154", NOW - 40 * DAY),              // before the 30 days
        a(1, "4,144", NOW - 2 * DAY),              // a drill
        a(1, "4,144", NOW - 2 * DAY),              //   the same miss again
        a(2, "4,144", NOW - 2 * DAY),              //   another problem
        a(1, "4,144", NOW - DAY),                  // the next drill
        a(1, "4,144", NOW - DAY, MISTAKE_SITTING), // a sitting at the same time
        a(3, "4154", NOW - DAY),                   // a form slip
        a(4, "4,054", NOW - DAY),                  // a digit
        mistake(5, 'k', 3, {4321, 56}, "*", NO_RULE, "241976", NOW - DAY), // another category
    };
    const std::vector<MistakeTendency> t = mistake_tendencies(all, 'm', NOW, 30);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].key, "carry:1");
    EXPECT_EQ(t[0].label, "十の位のくり上がり");
    EXPECT_EQ(t[0].count, 4);
    EXPECT_EQ(t[0].example.when, NOW - DAY);
    EXPECT_EQ(t[0].example.source, MISTAKE_SITTING); // of one time, the later line
    // equal counts in the order of the rules: the form before a digit
    EXPECT_EQ(t[1].key, "form-comma");
    EXPECT_EQ(t[1].count, 1);
    EXPECT_EQ(t[1].example.index, 2);
    EXPECT_EQ(t[2].key, "place:2");
    EXPECT_EQ(tendency_summary(t), "十の位のくり上がり 4回、書き方(コンマ) 1回、百の位の数字 1回");
    EXPECT_EQ(tendency_summary({}), "");

    // a window of one day takes the last drill alone; the old slip within 50
    EXPECT_EQ(mistake_tendencies(all, 'm', NOW, 1)[0].count, 2);
    EXPECT_EQ(mistake_tendencies(all, 'm', NOW, 50)[1].count, 2);
    const std::vector<MistakeTendency> k = mistake_tendencies(all, 'k', NOW, 30);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].key, "form-comma");
    EXPECT_TRUE(mistake_tendencies(all, 'w', NOW, 30).empty());
}

TEST(OpenMistakes, TwoRightAnswersCloseAProblemAndANewMissReopensIt)
{
    TempDir dir("mistakes");
    const std::string path = dir.file("taro_5_mistakes.txt");
    DrillConditions c;
    c.kyuu = 5;
    c.category = 'm';
    c.enzan_bits = OP_ADD | OP_SUB;
    const Mistake one = a(1, "4,144", NOW - 3 * DAY), two = a(2, "4,054", NOW - 3 * DAY);
    const Mistake kake = mistake(5, 'k', 3, {4321, 56}, "*", NO_RULE, "1", NOW - 3 * DAY);
    auto right = [&](const Mistake &m, std::time_t when) {
        return make_mistake_right(c, m.problem, m.index, when);
    };
    auto open_now = [&]() {
        std::vector<Mistake> mistakes;
        std::vector<MistakeRight> rights;
        long long skipped = -1;
        EXPECT_EQ(read_mistakes(path, &mistakes, &rights, &skipped), 0);
        EXPECT_EQ(skipped, 0);
        std::vector<int> numbers;
        for (const Mistake &m : open_mistakes(mistakes, rights, 'm'))
            numbers.push_back(m.index + 1);
        return numbers;
    };
    ASSERT_EQ(add_mistake_lines(path, {one, two, kake}, {}), 0);
    EXPECT_EQ(open_now(), (std::vector<int>{2, 1})); // of one drill, the later line first

    // the mistakes drill: problem 1 right, problem 2 right; again problem 1 right
    ASSERT_EQ(add_mistake_lines(path, {}, {right(one, NOW - 2 * DAY), right(two, NOW - 2 * DAY)}),
              0);
    EXPECT_EQ(open_now(), (std::vector<int>{2, 1}));
    ASSERT_EQ(add_mistake_lines(path, {}, {right(one, NOW - DAY)}), 0);
    EXPECT_EQ(open_now(), (std::vector<int>{2}));

    // problem 1 missed again in a drill: open, newest first, its rights before
    // the miss count no more; a right of a problem never missed changes nothing
    ASSERT_EQ(add_mistake_lines(path, {a(1, "4,145", NOW)}, {right(a(7, "1", NOW), NOW)}), 0);
    EXPECT_EQ(open_now(), (std::vector<int>{1, 2}));
    ASSERT_EQ(add_mistake_lines(path, {}, {right(one, NOW + DAY)}), 0);
    EXPECT_EQ(open_now(), (std::vector<int>{1, 2}));
    ASSERT_EQ(add_mistake_lines(path, {}, {right(one, NOW + 2 * DAY), right(two, NOW + 2 * DAY)}),
              0);
    EXPECT_TRUE(open_now().empty());
}

} // namespace
