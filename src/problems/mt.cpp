/*
** The drill's random generator (MT19937, 2002 initialisation) and the draws
** built on it: ranges, slot marks, permutations and the operator pick.
*/
#include "problems/mt.h"

#include <cassert>
#include <cstdio>
#include <ctime>
#include <vector>

#include "problems/term_rule.h"

// Produces a repeatable stream of 32-bit numbers from one seed and turns it into bounded values,
// marks and orderings. The draws take their numbers from gen_MT, which refills the shared MtState
// in one pass when its words run out; pick_op instead gets its number from the caller, and
// apply_perm uses a finished permutation. Some draws repeat until a value fits, so the count of
// numbers used varies, and adding, dropping or reordering a call changes what later calls get from
// the same seed.
static const int MT_N = 624;
static const int MT_M = 397;
static const std::uint32_t MT_MATRIX_A = 0x9908b0dfU;
static const std::uint32_t MT_UPPER_MASK = 0x80000000U;
static const std::uint32_t MT_LOWER_MASK = 0x7fffffffU;

void init_MT(std::uint32_t seed, MtState *st)
{
    st->mt[0] = seed;
    for (int i = 1; i < MT_N; i++) {
        std::uint32_t prev = st->mt[i - 1];
        st->mt[i] = 1812433253U * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
    st->mti = MT_N;
}

/* Regenerates all 624 words (the twist). */
static void mt_twist(MtState *st)
{
    static const std::uint32_t mag01[2] = {0U, MT_MATRIX_A};
    std::uint32_t y;
    int kk;
    // The twist works in place. These first 227 words combine with words 397 ahead, which still
    // hold old values.
    for (kk = 0; kk < MT_N - MT_M; kk++) {
        y = (st->mt[kk] & MT_UPPER_MASK) | (st->mt[kk + 1] & MT_LOWER_MASK);
        st->mt[kk] = st->mt[kk + MT_M] ^ (y >> 1) ^ mag01[y & 1U];
    }
    // From here the partner index wraps, so word 227 uses word 0, already renewed in this pass;
    // the ascending order matters.
    for (; kk < MT_N - 1; kk++) {
        y = (st->mt[kk] & MT_UPPER_MASK) | (st->mt[kk + 1] & MT_LOWER_MASK);
        st->mt[kk] = st->mt[kk + (MT_M - MT_N)] ^ (y >> 1) ^ mag01[y & 1U];
    }
    y = (st->mt[MT_N - 1] & MT_UPPER_MASK) | (st->mt[0] & MT_LOWER_MASK);
    st->mt[MT_N - 1] = st->mt[MT_M - 1] ^ (y >> 1) ^ mag01[y & 1U];
    st->mti = 0;
}

std::uint32_t gen_MT(MtState *st)
{
    if (st->mti > MT_N) /* never seeded: the drill always seeds first */
        init_MT(static_cast<std::uint32_t>(std::time(nullptr)), st);
    if (st->mti >= MT_N) mt_twist(st);

    std::uint32_t y = st->mt[st->mti++];
    // The mixing changes only the copy y; the stored word must stay raw for the next twist.
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= (y >> 18);
    return y;
}

int get_MTran(MtState *st, int min, int max, int no_tens)
{
    long long span = static_cast<long long>(max) - min + 1; /* up to 2^32: no int overflow */
    if (span <= 1) {
        std::printf("get_MTran()でmaxとminの間が小さいか、maxがminより小さいです。\n");
        return 0;
    }
    // The loop ends because a span of at least two neighbouring values holds one that is not a
    // multiple of 10. For 12..14 a raw draw of 7 gives 12 + 7 % 3 = 13.
    for (;;) {
        long long value =
            min + static_cast<long long>(gen_MT(st) % static_cast<unsigned long long>(span));
        if (!no_tens || value % 10 != 0) return static_cast<int>(value);
    }
}

/* Marks exactly n of cand[0..m-1] with 1, drawing positions until n differ. */
static void atari_fill(MtState *st, int *cand, int m, int n)
{
    for (int j = 0; j < m; j++) cand[j] = 0;
    int count;
    // A repeated position adds nothing, so the count rises by at most one per pass and cannot jump
    // over n.
    do {
        cand[gen_MT(st) % static_cast<std::uint32_t>(m)] = 1;
        count = 0;
        for (int j = 0; j < m; j++) count += cand[j];
    } while (count != n);
}

int set_atari_num(int *dst, MtState *st, int M, int N)
{
    const int CAND_MAX = 10;
    int cand[CAND_MAX];
    if (M > CAND_MAX) {
        std::printf("set_atari_num()のcand[]の配列数が小さいです。\n\n");
        return 1;
    }
    if (N < 1 || N > M) { /* the loop could never reach N ones */
        std::printf("set_atari_num()の当たりの数%dは1以上%d以下にしてください。\n\n", N, M);
        return 1;
    }
    atari_fill(st, cand, M, N);
    for (int j = 0; j < M; j++) dst[j] = cand[j];
    atari_fill(st, cand, M, N);
    for (int j = 0; j < M; j++) dst[M + j] = cand[j];
    return 0;
}

void get_perm(MtState *st, int *perm, int n)
{
    if (n <= 0) return;
    std::vector<int> pool(static_cast<size_t>(n));
    for (int j = 0; j < n; j++) pool[static_cast<size_t>(j)] = j;
    for (int j = 0; j < n; j++) {
        int left = n - j;
        int k = static_cast<int>(gen_MT(st) % static_cast<std::uint32_t>(left));
        perm[j] = pool[static_cast<size_t>(k)];
        // Closing the gap keeps the unused numbers in ascending order: with n = 3, picking k = 1
        // twice gives 1, then 2.
        for (int q = k; q < left - 1; q++)
            pool[static_cast<size_t>(q)] = pool[static_cast<size_t>(q + 1)];
    }
}

void apply_perm(TermRule *records, const int *perm, int n)
{
    if (n <= 0) return;
    // Reads come from a copy, since an earlier step may already have overwritten the record
    // wanted.
    std::vector<TermRule> copy(records, records + n);
    for (int j = 0; j < n; j++) {
        assert(perm[j] >= 0 && perm[j] < n);
        records[j] = copy[static_cast<size_t>(perm[j])];
    }
}

int pick_op(std::uint32_t draw, int enzan_bits)
{
    int list[4];
    int len = 0;
    for (int op = 0; op < 4; op++)
        if (enzan_bits & (1 << op)) list[len++] = op;
    assert(len > 0 && "enzan_bits holds none of + - * /");
    if (len == 0) return 0; /* impossible set: addition */
    // Bits 1010 in binary list operators 1 and 3, so draw 5 picks 5 % 2 = 1, operator 3.
    return list[draw % static_cast<std::uint32_t>(len)];
}
