// The drill's generator and its draws: MT19937, ranges, slot marks,
// permutations and the operator pick.
#include "problems/mt.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "problems/term_rule.h"

namespace
{

// Both a single-value range and a reversed range must print exactly this text, trailing newline
// included.
const char RANGE_MESSAGE[] = "get_MTran()でmaxとminの間が小さいか、maxがminより小さいです。\n";

// Gives each check a fresh stream, so a std::mt19937 built from the same seed can be stepped
// beside it word for word.
MtState seeded(std::uint32_t seed)
{
    MtState st;
    init_MT(seed, &st);
    return st;
}

TEST(GenMT, EqualsTheStandardMt19937)
{
    // 2000 draws run the twist four times.
    for (std::uint32_t seed : {0u, 1u, 5489u, 19650218u, 1700000000u, 0xffffffffu}) {
        MtState st = seeded(seed);
        std::mt19937 ref(seed);
        for (int k = 0; k < 2000; k++)
            ASSERT_EQ(gen_MT(&st), ref()) << "seed " << seed << " draw " << k;
    }
}

TEST(GenMT, UnseededStateSeedsItselfFromTheCalendarTime)
{
    // The seed is known only if the clock reads the same before and after the draws; otherwise the
    // round is thrown away and run again with a new state.
    for (;;) { /* a second that does not change during the two draws */
        const std::time_t before = std::time(nullptr);
        MtState st; // index 625: never seeded
        // Declarators run left to right, so first is the earlier word. The second word shows that
        // seeding happens once: seeding again on each call would repeat the first.
        const std::uint32_t first = gen_MT(&st), second = gen_MT(&st);
        if (std::time(nullptr) != before) continue;
        std::mt19937 ref(static_cast<std::uint32_t>(before));
        EXPECT_EQ(first, ref());
        EXPECT_EQ(second, ref());
        break;
    }
}

TEST(GetMTran, EachDrawIsMinPlusOneGeneratorWordModuloTheSpan)
{
    struct Case {
        int min, max, no_tens;
    } cases[] = {
        {0, 9, 0},
        {11, 99, 1},           // repeats consume further words
        {-15, 15, 1},          // negative multiples of 10 are skipped too
        {INT_MIN, INT_MAX, 0}, // span 2^32 must not overflow
        {1001, 99999, 1},
    };
    for (const Case &c : cases) {
        MtState st = seeded(42);
        std::mt19937 ref(42);
        // Widened before subtracting, since INT_MAX - INT_MIN + 1 is 4294967296 and does not fit
        // an int.
        long long span = static_cast<long long>(c.max) - c.min + 1;
        for (int k = 0; k < 300; k++) {
            long long v;
            // For -15..15 the span is 31, so a word of 46 gives 46 % 31 = 15 and v = 0, which
            // no_tens rejects, and the next word is taken. For the full int range the modulo
            // leaves the word unchanged.
            do v = c.min + static_cast<long long>(ref() % static_cast<unsigned long long>(span));
            while (c.no_tens && v % 10 == 0);
            // Both generators run on through all 300 draws, so a retry that used one word too many
            // or too few would put the later values out of step.
            ASSERT_EQ(get_MTran(&st, c.min, c.max, c.no_tens), v) << c.min << ".." << c.max;
        }
    }
}

TEST(GetMTran, CoversTheRangeAndSkipsMultiplesOfTen)
{
    MtState st = seeded(7);
    std::set<int> seen;
    for (int k = 0; k < 500; k++) seen.insert(get_MTran(&st, 0, 9, 0));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);

    // The first range left 0 in the set, which would spoil both the count and the check for
    // multiples of ten.
    seen.clear();
    for (int k = 0; k < 5000; k++) seen.insert(get_MTran(&st, 11, 99, 1));
    EXPECT_EQ(seen.size(), 81u); // 89 values less 20, 30, ... 90
    for (int v : seen) EXPECT_NE(v % 10, 0) << v;
}

TEST(GetMTran, OneValueOrEmptyRangeGivesZeroWithItsMessage)
{
    struct Case {
        int min, max;
    } cases[] = {{5, 5}, {7, 3}, {INT_MAX, INT_MIN}};
    for (const Case &c : cases) {
        MtState st = seeded(1);
        testing::internal::CaptureStdout();
        int v = get_MTran(&st, c.min, c.max, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), RANGE_MESSAGE);
        // 0 can also be an ordinary draw, as in 0..9, so the value alone does not tell a caller
        // that the range was refused.
        EXPECT_EQ(v, 0);
        EXPECT_EQ(gen_MT(&st), std::mt19937(1)()) << "no draw consumed";
    }
}

TEST(SetAtariNum, EachHalfHoldsExactlyNOnes)
{
    struct Case {
        int M, N;
    } cases[] = {{5, 2}, {10, 8}, {10, 5}, {10, 1}, {10, 10}, {1, 1}};
    for (const Case &c : cases) {
        // Gathered over all 20 seeds, because one seed may mark both halves alike by chance: with
        // M 5 and N 2 there are only 10 patterns.
        bool halves_ever_differ = false;
        for (std::uint32_t seed = 1; seed <= 20; seed++) {
            MtState st = seeded(seed);
            // Room for two halves of the largest M, 10, plus the guard. The slots are not
            // initialised, so the zeros have to come from set_atari_num as well as the ones.
            int dst[21];
            dst[2 * c.M] = 77; // guard beyond 2M
            set_atari_num(dst, &st, c.M, c.N);
            int first = 0, second = 0;
            for (int j = 0; j < c.M; j++) {
                ASSERT_TRUE(dst[j] == 0 || dst[j] == 1);
                ASSERT_TRUE(dst[c.M + j] == 0 || dst[c.M + j] == 1);
                first += dst[j];
                second += dst[c.M + j];
                if (dst[j] != dst[c.M + j]) halves_ever_differ = true;
            }
            EXPECT_EQ(first, c.N) << "M " << c.M << " N " << c.N;
            EXPECT_EQ(second, c.N) << "M " << c.M << " N " << c.N;
            EXPECT_EQ(dst[2 * c.M], 77);
        }
        // With N equal to M every slot is 1, so the halves cannot differ.
        if (c.N != c.M) {
            EXPECT_TRUE(halves_ever_differ) << "halves must be drawn apart";
        }
    }
}

// Counts that the draw could never serve are refused with their message and
// dst untouched; the caller then ends the run.
TEST(SetAtariNum, ImpossibleCountsAreRefusedWithTheMessage)
{
    struct Case {
        int M, N;
        const char *message;
    } cases[] = {
        {11, 2, "set_atari_num()のcand[]の配列数が小さいです。\n\n"},
        {5, 0, "set_atari_num()の当たりの数0は1以上5以下にしてください。\n\n"},
        {5, 6, "set_atari_num()の当たりの数6は1以上5以下にしてください。\n\n"},
    };
    for (const Case &c : cases) {
        MtState st = seeded(3);
        // Sized for both halves of the largest M here, 11, and zeroed so that a mark set before
        // the refusal would show.
        int dst[22] = {};
        testing::internal::CaptureStdout();
        int rc = set_atari_num(dst, &st, c.M, c.N);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, 1) << c.M << " " << c.N;
        EXPECT_EQ(out, c.message);
        for (int v : dst) EXPECT_EQ(v, 0);
    }
}

TEST(GetPerm, IsAPermutationFromThePoolDraws)
{
    for (int n : {1, 2, 10}) {
        MtState st = seeded(99);
        std::mt19937 ref(99);
        std::vector<int> pool;
        for (int j = 0; j < n; j++) pool.push_back(j);
        std::vector<int> expected;
        for (int j = 0; j < n; j++) {
            // With n = 3 and picks 1, 1, 0 the pool goes 0 1 2, then 0 2, then 0, giving 1 2 0.
            // Erasing keeps the remaining order, which later picks depend on.
            size_t k = ref() % static_cast<std::uint32_t>(n - j);
            expected.push_back(pool[k]);
            pool.erase(pool.begin() + static_cast<long>(k));
        }
        int perm[10];
        get_perm(&st, perm, n);
        EXPECT_EQ(std::vector<int>(perm, perm + n), expected) << "n " << n;
        // The last element has only one candidate but still uses up a word, so the next words
        // agree only if n were drawn.
        EXPECT_EQ(gen_MT(&st), ref()) << "n " << n << ": one draw per element";
    }
}

TEST(ApplyPerm, NewRecordJIsOldRecordPermJ)
{
    TermRule records[3] = {};
    records[0].keta1 = 10;
    records[1].keta1 = 20;
    records[2].keta1 = 30;
    // A second field shows that the record moves as a whole, not just keta1.
    records[2].dividend_first = 1;
    // Applied the wrong way round it would give 30, 10, 20 instead of 20, 30, 10.
    const int perm[3] = {1, 2, 0}; // not its own inverse
    apply_perm(records, perm, 3);
    EXPECT_EQ(records[0].keta1, 20);
    EXPECT_EQ(records[1].keta1, 30);
    EXPECT_EQ(records[1].dividend_first, 1);
    EXPECT_EQ(records[2].keta1, 10);
}

TEST(PickOp, IndexesTheSetOperatorsInAscendingOrder)
{
    // Bit i of bits allows operator i, and draw modulo the number of allowed operators picks among
    // them from the lowest up. Bits 10 allows 1 and 3, so draw 1 gives 1 % 2 = 1, the second of
    // them, 3.
    struct Case {
        std::uint32_t draw;
        int bits;
        int op;
    } cases[] = {
        {0, 3, 0},
        {1, 3, 1},
        {2, 3, 0},
        {7, 3, 1},
        {0, 8, 3},
        {5, 8, 3},
        {0, 10, 1},
        {1, 10, 3},
        {6, 15, 2},
        {7, 15, 3},
        {1, 6, 2},
        {2, 9, 0},
        {1, 16 | 4, 2},      // bits above the four operators do not
                             // count
        {0xffffffffu, 7, 0}, // unsigned: 4294967295 mod 3 is 0
    };
    for (const Case &c : cases) EXPECT_EQ(pick_op(c.draw, c.bits), c.op) << c.draw << " " << c.bits;
}

} // namespace
