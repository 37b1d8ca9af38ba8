// Pair and triple reductions and the resonator split: each keeps the network.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace reductions_test_file {

namespace {

using namespace circuit_test;

// Each reduction runs on a small ladder and is judged twice: by the values it stores and by
// comparing the network with a copy taken beforehand. Merging elements shortens the ladder and
// moves the followers down, while the resonator split lengthens it by one. Elements of one
// orientation may be merged or reordered because series impedances add, as do shunt admittances. A
// call whose conditions are not met has to return false and leave the record as it was.
constexpr long double eps = std::numeric_limits<long double>::epsilon();


// Shunt capacitors and series inductors add. Series capacitors and shunt inductors combine as
// product over sum, so 2 nF with 2 nF gives 1 nF.
struct pair_case {
    const char* name;
    bool capacitor_op;
    std::uint8_t kind, orientation;
    long double v1, v2, expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const pair_case& k, std::ostream* os) { *os << k.name; }

class PairCombination : public testing::TestWithParam<pair_case> {};

TEST_P(PairCombination, ValueAndNetwork)
{
    const pair_case& k = GetParam();
    // The end elements take the other orientation, so they cannot be merged with the pair at 2 and
    // 3.
    const std::uint8_t end_ori = k.orientation == S ? P : S;
    circuit c = ladder({{C, end_ori, 1e-9L}, {k.kind, k.orientation, k.v1},
                        {k.kind, k.orientation, k.v2}, {L, end_ori, 1e-6L}});
    c.sizq[2] = c.sizq[3] = 80;
    const circuit before = c;
    ASSERT_TRUE(k.capacitor_op ? c.combine_capacitor_pair(2) : c.combine_inductor_pair(2));
    EXPECT_EQ(c.nele, 3);
    EXPECT_NEAR(c.siz[2], k.expected, 64 * eps * k.expected);
    EXPECT_NEAR(c.sizq[2], 80.0L, 64 * eps * 80);  // equal Q stays
    EXPECT_EQ(c.typ[3], before.typ[4]);
    expect_same_network(before, c, 1e3L);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, PairCombination,
    testing::Values(pair_case{"ShuntCapacitors", true, C, P, 1e-9L, 2e-9L, 3e-9L},
                    pair_case{"SeriesCapacitors", true, C, S, 2e-9L, 2e-9L, 1e-9L},
                    pair_case{"SeriesInductors", false, L, S, 1e-6L, 3e-6L, 4e-6L},
                    pair_case{"ShuntInductors", false, L, P, 2e-6L, 2e-6L, 1e-6L}),
    [](const testing::TestParamInfo<pair_case>& info) { return std::string(info.param.name); });

TEST(PairCombination, LossDataByRow)
{
    circuit c = ladder({{C, P, 1e-9L}, {C, P, 3e-9L}});
    c.sizrs[1] = 1, c.sizrs[2] = 3;
    c.sizXr[1] = 2e-9L, c.sizXr[2] = 2e-9L;
    c.sizq[1] = 100, c.sizq[2] = 200;
    c.alt[2] = 1;
    // The Q average is weighted with the already combined 4 nF, not the first 1 nF: (4 * 100 + 3 *
    // 200) / 7 is about 142.9. Changing the order of the steps would change the result. The alt
    // flag is kept although only the second element had it.
    ASSERT_TRUE(c.combine_capacitor_pair(1));
    EXPECT_EQ(c.sizrs[1], 4.0L);                           // add
    EXPECT_NEAR(c.sizXr[1], 1e-9L, 64 * eps * 1e-9L);      // par
    // Q weights: the combined 4 nF and the second 3 nF.
    EXPECT_NEAR(c.sizq[1], (4e-9L * 100 + 3e-9L * 200) / 7e-9L, 1e3L * eps * 200);
    EXPECT_EQ(c.alt[1], 1);
}

TEST(PairCombination, EqualAndOppositeValuesVanish)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 5}, {L, S, -5}, {C, P, 2e-9L}});
    // 5 and -5 add up to zero, and a series inductor of zero is a plain connection. Both positions
    // go, and the capacitor from 4 lands at 2.
    ASSERT_TRUE(c.combine_inductor_pair(2));
    EXPECT_EQ(c.nele, 2);
    EXPECT_EQ(c.siz[2], 2e-9L);
}

TEST(PairCombination, Preconditions)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, P, 1e-6L}, {L, S, 1e-6L}, {T, S, 1e-6L, 1e-9L},
                        {T, S, 1e-6L, 1e-9L}});
    const circuit before = c;
    EXPECT_FALSE(c.combine_capacitor_pair(1));  // kinds differ
    EXPECT_FALSE(c.combine_inductor_pair(2));   // orientations differ
    EXPECT_FALSE(c.combine_inductor_pair(4));   // compound
    EXPECT_FALSE(c.combine_inductor_pair(5));   // nothing after the last
    EXPECT_EQ(c, before);
}

TEST(PairCombination, BalancedTwinsCombineToo)
{
    circuit c = ladder({{C, S, 2e-9L}, {C, S, 2e-9L}});
    // The flag on the first element is enough for the twins to be combined. They follow the same
    // series rule, 4 nF with 4 nF giving 2 nF.
    c.lbal[1] = 1;
    c.bsiz[1] = 4e-9L;
    c.bsiz[2] = 4e-9L;
    ASSERT_TRUE(c.combine_capacitor_pair(1));
    EXPECT_NEAR(c.bsiz[1], 2e-9L, 64 * eps * 2e-9L);
}

struct triple_case {
    const char* name;
    bool cap_outer;
    std::uint8_t orientation;
    long double a, b;
    long double expected;
};

void PrintTo(const triple_case& k, std::ostream* os) { *os << k.name; }

class TripleReduction : public testing::TestWithParam<triple_case> {};

TEST_P(TripleReduction, OuterElementsMerge)
{
    const triple_case& k = GetParam();
    const std::uint8_t outer = k.cap_outer ? C : L;
    const std::uint8_t middle = k.cap_outer ? L : C;
    const std::uint8_t end_ori = k.orientation == S ? P : S;
    circuit c = ladder({{R, end_ori, 10}, {outer, k.orientation, k.a},
                        {middle, k.orientation, k.cap_outer ? 1e-6L : 1e-9L},
                        {outer, k.orientation, k.b}, {R, end_ori, 20}});
    const circuit before = c;
    // The position passed is that of the middle element, not of the first one as in the pair
    // methods. The merged value lands at 2, the middle stays at 3, and the end resistor moves from
    // 5 to 4.
    ASSERT_TRUE(k.cap_outer ? c.reduce_cap_ind_cap(3) : c.reduce_ind_cap_ind(3));
    EXPECT_EQ(c.nele, 4);
    EXPECT_NEAR(c.siz[2], k.expected, 64 * eps * k.expected);
    EXPECT_EQ(c.typ[3], middle);
    EXPECT_EQ(c.siz[3], before.siz[3]);
    EXPECT_EQ(c.siz[4], 20.0L);
    expect_same_network(before, c, 1e3L);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, TripleReduction,
    testing::Values(triple_case{"CLCSeries", true, S, 2e-9L, 2e-9L, 1e-9L},
                    triple_case{"CLCShunt", true, P, 2e-9L, 3e-9L, 5e-9L},
                    triple_case{"LCLSeries", false, S, 2e-6L, 3e-6L, 5e-6L},
                    triple_case{"LCLShunt", false, P, 2e-6L, 2e-6L, 1e-6L}),
    [](const testing::TestParamInfo<triple_case>& info) { return std::string(info.param.name); });

TEST(TripleReduction, CompoundMiddleKeepsItsData)
{
    circuit c = ladder({{C, P, 1e-9L}, {T, P, 1e-6L, 2e-9L}, {C, P, 3e-9L}});
    c.tr[2] = 4;
    const circuit before = c;
    // A tank is accepted as the middle element. Its own capacitor stays out of the sum, so the
    // outer ones give 1 + 3 = 4 nF.
    ASSERT_TRUE(c.reduce_cap_ind_cap(2));
    EXPECT_EQ(c.nele, 2);
    EXPECT_NEAR(c.siz[1], 4e-9L, 64 * eps * 4e-9L);
    EXPECT_EQ(c.typ[2], T);
    EXPECT_EQ(c.tl[2], 1e-6L);
    EXPECT_EQ(c.tr[2], 4.0L);
    expect_same_network(before, c, 1e3L);
}

TEST(TripleReduction, BalancedSeriesMiddleCombinesTheTwins)
{
    circuit c = ladder({{R, P, 10}, {C, S, 2e-9L}, {L, S, 1e-6L}, {C, S, 2e-9L}, {R, P, 20}});
    // The balance flag read here is the middle element's, while the twin data sits on the outer
    // ones.
    c.lbal[3] = 1;
    c.bsiz[2] = c.bsiz[4] = 4e-9L;
    c.bsizrs[2] = 1, c.bsizrs[4] = 2;
    c.bsizXr[2] = 1e-9L, c.bsizXr[4] = 3e-9L;
    // The bsizXr values add to 4 nF here, whereas the pair test above combines sizXr as product
    // over sum. The two rules must not be unified.
    ASSERT_TRUE(c.reduce_cap_ind_cap(3));
    EXPECT_NEAR(c.bsiz[2], 2e-9L, 64 * eps * 2e-9L);
    EXPECT_EQ(c.bsizrs[2], 3.0L);
    EXPECT_NEAR(c.bsizXr[2], 4e-9L, 64 * eps * 4e-9L);  // added in the C-L-C row
}

TEST(TripleReduction, CancellingOuterElementsLeaveTheMiddle)
{
    circuit c = ladder({{R, S, 1}, {C, P, 2e-9L}, {L, P, 1e-6L}, {C, P, -2e-9L}, {R, S, 2}});
    // 2 nF and -2 nF cancel, so both outer positions go instead of one. The middle inductor moves
    // to 2 and the last resistor to 3.
    ASSERT_TRUE(c.reduce_cap_ind_cap(3));
    EXPECT_EQ(c.nele, 3);
    EXPECT_EQ(c.typ[2], L);
    EXPECT_EQ(c.siz[3], 2.0L);
}

TEST(TripleReduction, Preconditions)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}});
    const circuit before = c;
    EXPECT_FALSE(c.reduce_cap_ind_cap(2));  // orientations differ
    EXPECT_FALSE(c.reduce_ind_cap_ind(2));
    EXPECT_FALSE(c.reduce_cap_ind_cap(1));  // nothing before the first
    EXPECT_EQ(c, before);
}

// The backwards cases put the inductor before the capacitor, so the split has to follow the pair
// link in either direction.
struct split_case {
    const char* name;
    std::uint8_t orientation;
    bool backwards;
};

void PrintTo(const split_case& k, std::ostream* os) { *os << k.name; }

class ResonatorSplit : public testing::TestWithParam<split_case> {};

TEST_P(ResonatorSplit, InductorHalvesAroundTheCapacitor)
{
    const split_case& k = GetParam();
    const std::uint8_t o = k.orientation;
    const std::uint8_t end = o == S ? P : S;
    circuit c = k.backwards ? ladder({{R, end, 10}, {L, o, 2e-6L}, {C, o, 1e-9L}, {R, end, 20}})
                            : ladder({{R, end, 10}, {C, o, 1e-9L}, {L, o, 2e-6L}, {R, end, 20}});
    const int p = k.backwards ? 3 : 2;
    const int l = k.backwards ? 2 : 3;
    // The link is an offset to the partner. The capacitor at 2 points forward with 1, or the one
    // at 3 points back with -1.
    c.ires[p] = k.backwards ? -1 : 1;
    c.ires[l] = k.backwards ? 1 : -1;
    c.sizq[l] = 50;
    c.sizrs[l] = 4;
    const circuit before = c;
    // The argument is the capacitor's position. Whichever side the inductor was on, the halves end
    // up at 2 and 4 with the capacitor at 3, and the end resistor moves from 4 to 5.
    ASSERT_TRUE(c.split_with_inductor(p));
    EXPECT_EQ(c.nele, 5);
    // In series 1 + 1 uH gives back the 2 uH, in shunt 4 uH beside 4 uH does. The loss resistance
    // of 4 splits the same way into 2 or 8, which is why Q stays at 50.
    const long double half = o == S ? 1e-6L : 4e-6L;
    const long double rs = o == S ? 2.0L : 8.0L;
    for (int i : {2, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.typ[i], L);
        EXPECT_EQ(c.ori[i], o);
        EXPECT_NEAR(c.siz[i], half, 64 * eps * half);
        EXPECT_EQ(c.sizq[i], 50.0L);
        EXPECT_NEAR(c.sizrs[i], rs, 64 * eps * rs);
    }
    EXPECT_EQ(c.typ[3], C);
    EXPECT_EQ(c.siz[3], 1e-9L);
    EXPECT_EQ(c.siz[5], 20.0L);
    expect_same_network(before, c, 1e3L);
}

INSTANTIATE_TEST_SUITE_P(
    Circuit, ResonatorSplit,
    testing::Values(split_case{"SeriesForward", S, false}, split_case{"ShuntForward", P, false},
                    split_case{"SeriesBackward", S, true}, split_case{"ShuntBackward", P, true}),
    [](const testing::TestParamInfo<split_case>& info) { return std::string(info.param.name); });

TEST(ResonatorSplit, RefusedInAFullLadder)
{
    circuit c;
    c.nele = 49;
    for (int i = 1; i <= 49; ++i) {
        c.typ[i] = i % 2 ? C : L;
        c.ori[i] = S;
        c.siz[i] = 1;
    }
    // The link makes position 1 a capacitor with an inductor partner at 2, but the split needs one
    // more position than the 49 allowed. The refusal has to come before the inductor value is
    // changed.
    c.ires[1] = 1;
    const circuit before = c;
    EXPECT_FALSE(c.split_with_inductor(1));
    EXPECT_EQ(c, before);
}

}  // namespace

}  // namespace reductions_test_file
