// Element exchanges: slots keep their orientation and pairing, elements move with their groups.

#include <gtest/gtest.h>

#include <limits>

#include "ladder_fixture.h"

namespace {

using namespace circuit_test;

constexpr long double eps = std::numeric_limits<long double>::epsilon();


// A positive ires pairs a position with the one after it. The pairing and wo belong to the slot,
// while type, size, sizq, siztol and sizmark travel with the element.
TEST(CircuitSwap, NeighbourInItsPairingDirection)
{
    circuit c = ladder({{C, P, 1e-9L}, {C, S, 2e-9L}, {L, S, 3e-6L}, {C, P, 4e-9L}});
    c.ires[2] = 3;
    c.sizq[2] = 60;
    c.siztol[2] = 0.02L;
    c.sizmark[2] = 1;
    c.wo[2] = 5;
    const circuit before = c;
    ASSERT_TRUE(c.swap_with_neighbour(2));
    EXPECT_EQ(c.ires[2], 1);  // stored back clamped
    EXPECT_EQ(c.typ[3], C);
    EXPECT_EQ(c.siz[3], 2e-9L);
    EXPECT_EQ(c.sizq[3], 60.0L);
    EXPECT_EQ(c.siztol[3], 0.02L);
    EXPECT_EQ(c.sizmark[3], 1);
    EXPECT_EQ(c.typ[2], L);
    EXPECT_EQ(c.wo[2], 5.0L);  // the slot's frequency stays
    EXPECT_EQ(c.ires[3], 0);
    expect_same_network(before, c, 1e3L);  // two series elements commute
}

// Comparing the whole circuit shows that a refused swap changes no field, not just that the
// element stays put.
TEST(CircuitSwap, UnpairedPositionDoesNothing)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}});
    const circuit before = c;
    EXPECT_FALSE(c.swap_with_neighbour(1));
    EXPECT_EQ(c, before);
}

// Orientation belongs to the slot, so the series capacitor turns shunt in position 2 and the
// inductor turns series in position 1. The network itself changes here, which is why it is not
// compared with the one before.
TEST(CircuitSwap, SeriesElementIntoAShuntSlotBecomesShunt)
{
    circuit c = ladder({{C, S, 2e-9L}, {L, P, 1e-6L}});
    c.ires[1] = 1;
    ASSERT_TRUE(c.swap_with_neighbour(1));
    EXPECT_EQ(c.typ[2], C);
    EXPECT_EQ(c.ori[2], P);
    EXPECT_EQ(c.siz[2], 2e-9L);
    EXPECT_EQ(c.ori[1], S);
}

TEST(CircuitSwap, BalancedGroupsMoveOnlyForABalancedSeriesSlot)
{
    circuit c = ladder({{C, S, 2e-9L}, {L, S, 1e-6L}});
    c.ires[1] = 1;
    c.bsiz[1] = 7;
    ASSERT_TRUE(c.swap_with_neighbour(1));
    EXPECT_EQ(c.bsiz[1], 7.0L);  // plain ladder: untouched
    // The second swap still finds its partner because the first left ires[1] set. With lbal[1] now
    // on, bsiz and the flag itself move to position 2.
    c.lbal[1] = 1;
    ASSERT_TRUE(c.swap_with_neighbour(1));
    EXPECT_EQ(c.bsiz[2], 7.0L);
    EXPECT_EQ(c.lbal[2], 1);
    EXPECT_EQ(c.lbal[1], 0);
}

// No ires is set here: the partner is found by looking at the adjacent positions, first the
// following and then the previous one. The second call starts at position 3 and so undoes the
// first, bringing the 2e-6 tank back to position 2.
TEST(CircuitSwap, CompoundNeighbourPrefersTheFollowingOne)
{
    circuit c = ladder({{T, S, 1e-6L, 1e-9L}, {T, S, 2e-6L, 2e-9L}, {T, S, 3e-6L, 3e-9L}});
    c.tr[2] = 5;
    c.trmark[2] = 1;
    const circuit before = c;
    ASSERT_TRUE(c.swap_with_compound_neighbour(2));
    EXPECT_EQ(c.tl[2], 3e-6L);
    EXPECT_EQ(c.tc[3], 2e-9L);
    EXPECT_EQ(c.tr[3], 5.0L);
    EXPECT_EQ(c.trmark[3], 1);
    EXPECT_EQ(c.tl[1], 1e-6L);
    expect_same_network(before, c, 1e3L);
    ASSERT_TRUE(c.swap_with_compound_neighbour(3));  // no following one: the previous
    EXPECT_EQ(c.tl[2], 2e-6L);
    circuit d = ladder({{C, P, 1e-9L}, {T, S, 1e-6L, 1e-9L}});
    EXPECT_FALSE(d.swap_with_compound_neighbour(2));  // orientations differ
}

TEST(CircuitSwap, CapacitorBetweenTwoCompoundsTakesTheFollowing)
{
    circuit c = ladder({{T, S, 1e-6L, 1e-9L}, {C, S, 5e-9L}, {T, S, 3e-6L, 3e-9L}});
    c.tr[3] = 9;
    c.wo[2] = 11;
    c.wo[3] = 22;
    const circuit before = c;
    ASSERT_TRUE(c.swap_capacitor_with_compound(2));
    EXPECT_EQ(c.typ[2], T);
    EXPECT_EQ(c.tl[2], 3e-6L);
    EXPECT_EQ(c.tc[2], 3e-9L);
    EXPECT_EQ(c.tr[2], 9.0L);
    // Unlike swap_with_neighbour, which leaves wo in its slot, this exchange carries the frequency
    // along with the element.
    EXPECT_EQ(c.wo[2], 22.0L);
    EXPECT_EQ(c.typ[3], C);
    EXPECT_EQ(c.siz[3], 5e-9L);
    EXPECT_EQ(c.wo[3], 11.0L);
    EXPECT_EQ(c.typ[1], T);
    expect_same_network(before, c, 1e3L);
}

// bsiz is the capacitor's twin value, while btl, btr and lbal2 describe the tank's twin. Both
// positions have lbal set, and the two btr values differ so that an exchange can be told from a
// copy left in place.
TEST(CircuitSwap, BalancedCapacitorAndCompoundCarryTheirTwins)
{
    circuit c = ladder({{C, S, 5e-9L}, {T, S, 3e-6L, 3e-9L}});
    c.lbal[1] = 1;
    c.lbal[2] = 1;
    c.lbal2[2] = 1;
    c.bsiz[1] = 6e-9L;
    c.btl[2] = 4e-6L;
    c.btr[1] = 1, c.btr[2] = 2;
    ASSERT_TRUE(c.swap_capacitor_with_compound(1));
    EXPECT_EQ(c.bsiz[2], 6e-9L);  // the capacitor's twin went with it
    EXPECT_EQ(c.btl[1], 4e-6L);   // and the tank's twin with the tank
    EXPECT_EQ(c.btr[1], 2.0L);
    EXPECT_EQ(c.lbal2[1], 1);
    EXPECT_EQ(c.lbal2[2], 0);
}

// The inductor sits in the last position, so the compound before it is the only possible partner.
TEST(CircuitSwap, InductorWithThePreviousCompound)
{
    circuit c = ladder({{C, P, 1e-9L}, {T, P, 1e-6L, 1e-9L}, {L, P, 4e-6L}});
    const circuit before = c;
    EXPECT_FALSE(c.swap_capacitor_with_compound(3));  // an inductor is not its kind
    ASSERT_TRUE(c.swap_inductor_with_compound(3));
    EXPECT_EQ(c.typ[2], L);
    EXPECT_EQ(c.siz[2], 4e-6L);
    EXPECT_EQ(c.typ[3], T);
    EXPECT_EQ(c.tl[3], 1e-6L);
    // All three elements are shunt branches across the same node, so their order does not affect
    // the network.
    expect_same_network(before, c, 1e3L);
}

}  // namespace
