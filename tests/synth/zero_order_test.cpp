// The working zero list of the ladder extraction: the reversed sequence of a swapped design, the
// two-band rearrangement, the order bookkeeping of two-sided designs with real zeros, and the
// search over further orders of the zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "synth/zero_order.h"

namespace {

rootl zeros_of(const std::vector<complexl>& z)
{
    rootl r;
    r.clear();
    r.or = static_cast<int>(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) r.root[i + 1] = z[i];
    return r;
}

// The ladder turned end for end numbers its positions from the other end, one lower. Zeros
// without sequence numbers (placed where the extraction finds them due) keep none: lowered to -1
// they named no position, and the turned two-sided band pass into an open load placed none of its
// zeros.
TEST(ZeroSequence, SwappedSequenceIsReversedAndLowered)
{
    struct row {
        int given[3];
        int turned[3];
    };
    const row rows[] = {
        {{1, 2, 3}, {2, 1, 0}},
        {{0, 4, 0}, {0, 3, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{5, 0, 2}, {1, 0, 4}},
    };
    for (const row& r : rows) {
        rootl z = zeros_of({{0, 2}, {0, 3}, {0, 4}});
        for (int j = 0; j < 3; ++j) z.iseq[j + 1] = r.given[j];
        rootl seq = z;
        reverse_sequence(seq, z);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(seq.iseq[j + 1], r.turned[j]) << r.given[0] << r.given[1] << r.given[2] << " entry " << j + 1;
    }
}

TEST(ZeroSequence, TwoBandRearrangementPutsOddEntriesFirst)
{
    rootl seq;
    seq.clear();
    for (int i = 1; i <= 6; ++i) seq.iseq[i] = i;
    arrange_two_band_sequence(seq, 6);
    const int want[] = {1, 3, 5, 2, 4, 6};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(seq.iseq[i], want[i - 1]) << i;
}

TEST(ZeroSequence, RealZerosMoveOrderBetweenTheSides)
{
    struct order_case {
        const char* name;
        int norder, norderhi;
        std::vector<int> seq;  // sequence numbers of real-axis zeros
        int want_lo, want_hi;
    };
    const order_case cases[] = {
        {"EqualSidesLowZeros", 5, 5, {1, 2}, 7, 3},
        {"UpperLarger", 4, 6, {0, 0, 0}, 1, 9},
        {"SequenceAtTheOrderCountsForNeither", 5, 5, {5}, 5, 5},
        {"NoUpperOrderTakesTheLower", 4, 0, {9}, 3, 5},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.name);
        rootl z;
        z.clear();
        z.or = static_cast<int>(c.seq.size());
        for (std::size_t i = 0; i < c.seq.size(); ++i) {
            z.root[i + 1] = complexl(0.5L + i, 0);
            z.iseq[i + 1] = c.seq[i];
        }
        int lo = c.norder, hi = c.norderhi;
        move_orders_for_real_zeros(z, lo, hi);
        EXPECT_EQ(lo, c.want_lo);
        EXPECT_EQ(hi, c.want_hi);
    }
}

zero_search_inputs chebyshev(bool auto_sequence)
{
    zero_search_inputs in;
    in.itype = 3;
    in.auto_sequence = auto_sequence;
    return in;
}

// Passes the search allows, counting the first one.
int passes(zero_search_inputs in, rootl z)
{
    zero_search s;
    rootl seq = z;
    int count = 1;
    s.attempts = 1;
    while (next_zero_order(s, in, true, z, seq)) {
        ++count;
        ++s.attempts;
        if (count > 1000) break;
    }
    return count;
}

TEST(ZeroSearch, LimitsAndConditions)
{
    const rootl three = zeros_of({{0, 2}, {0, 3}, {0, 5}});
    EXPECT_EQ(passes(chebyshev(false), three), 1);  // "Auto Sequence" off: never reordered
    EXPECT_EQ(passes(chebyshev(true), three), 30);  // 10 passes per zero
    zero_search_inputs hilo = chebyshev(true);
    hilo.lapasshilo = true;
    EXPECT_EQ(passes(hilo, three), 15);
    zero_search_inputs zigzag = chebyshev(true);
    zigzag.zigzag = true;
    EXPECT_EQ(passes(zigzag, three), 1);
    EXPECT_EQ(passes(chebyshev(true), zeros_of({{0, 2}})), 1);  // a single zero: no further pass
    zero_search_inputs other;
    other.itype = 6;
    // 199 passes, then the magnitude-sorted order restarts the count: its pass and 199 more.
    EXPECT_EQ(passes(other, three), 199 + 1 + 199);
}

// The orders visited with four zeros: exchanges of the pairs (2,1), (3,1), (4,1), (3,2) ... of
// the base order, then rotations, then the reversed order; every one a permutation.
TEST(ZeroSearch, OrdersArePermutationsOfTheZeros)
{
    rootl z = zeros_of({{0, 2}, {0, 3}, {0, 5}, {0, 7}});
    zero_search s;
    zero_search_inputs in;
    in.itype = 6;
    rootl seq = z;
    std::vector<std::vector<int>> orders;
    for (int pass = 0; pass < 12; ++pass) {
        ASSERT_TRUE(next_zero_order(s, in, true, z, seq));
        ++s.attempts;
        std::vector<int> order;
        std::set<int> seen;
        for (int j = 1; j <= 4; ++j) {
            order.push_back(static_cast<int>(seq.root[j].im));
            seen.insert(order.back());
        }
        EXPECT_EQ(seen, (std::set<int>{2, 3, 5, 7}));
        orders.push_back(order);
    }
    EXPECT_EQ(orders[0], (std::vector<int>{3, 2, 5, 7}));  // (2,1)
    EXPECT_EQ(orders[1], (std::vector<int>{5, 3, 2, 7}));  // (3,1)
    EXPECT_EQ(orders[2], (std::vector<int>{7, 3, 5, 2}));  // (4,1)
}

// A two-sided design never moves a zero across the centre frequency.
TEST(ZeroSearch, TwoSidedDesignsKeepEachZeroOnItsSide)
{
    rootl z = zeros_of({{0, 0.5L}, {0, 2}, {0, 0.7L}, {0, 3}});
    zero_search s;
    zero_search_inputs in;
    in.itype = 6;
    in.two_sided = true;
    in.lapasshilo = true;
    rootl seq = z;
    for (int pass = 0; pass < 60 && next_zero_order(s, in, true, z, seq); ++pass) {
        ++s.attempts;
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(std::fabs(seq.root[j].im) > 1, std::fabs(z.root[j].im) > 1) << "pass " << pass << " slot " << j;
    }
}

}  // namespace
