/*
** The drill's random generator (MT19937) and the draws built on it.
*/
#pragma once

#include <cstdint>

struct TermRule;

/* MT19937 state: 624 words and the index of the next one; 624 means all
** words are used, 625 that the state was never seeded. */
struct MtState {
    std::uint32_t mt[624];
    int mti = 625;
};

/* Seeds the state (the published 2002 initialisation); index becomes 624. */
void init_MT(std::uint32_t seed, MtState *st);

/* The next 32-bit number. An unseeded state first seeds itself from the
** calendar time (the drill seeds its state before the first draw). */
std::uint32_t gen_MT(MtState *st);

/* A value of min..max; with no_tens never a multiple of 10. A range of one
** value or less prints its message and gives 0. */
int get_MTran(MtState *st, int min, int max, int no_tens);

/* Fills dst[0..2M-1] so that each half holds exactly N ones among zeros and
** returns 0. M above 10, or N outside 1..M, cannot be served: its message is
** printed, dst is left as it was and the result is 1 (the caller ends the run). */
int set_atari_num(int *dst, MtState *st, int M, int N);

/* A random permutation of 0..n-1 in perm[0..n-1]. */
void get_perm(MtState *st, int *perm, int n);

/* Reorders records in place: new record j is old record perm[j]. */
void apply_perm(TermRule *records, const int *perm, int n);

/* The operator index picked by `draw` among those set in enzan_bits. */
int pick_op(std::uint32_t draw, int enzan_bits);
