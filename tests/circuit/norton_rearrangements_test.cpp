// Rearrangements by level transformations: like-pair absorption, the ordering of tanks by
// resonance and the end rules of the reordering.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "circuit/circuit.h"
#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace norton_rearrangements_test_file {

namespace {

using namespace circuit_test;

constexpr long double eps = std::numeric_limits<long double>::epsilon();

TEST(NortonLikePair, NothingToDoAndRange)
{
    circuit series_pair = ladder({{C, S, 1e-9L}, {C, S, 2e-9L}, {L, P, 1e-4L}});
    circuit unlike = ladder({{C, P, 1e-9L}, {L, S, 2e-4L}, {C, P, 1e-9L}});
    for (circuit* c : {&series_pair, &unlike}) {
        const circuit before = *c;
        int p = 2;
        EXPECT_TRUE(c->norton_like_pair_before(p, 0));
        p = 1;
        EXPECT_TRUE(c->norton_like_pair_after(p, 0));
        EXPECT_TRUE(*c == before);
    }
    int p = 1;
    EXPECT_FALSE(unlike.norton_like_pair_before(p, 0));
    p = unlike.nele;
    EXPECT_FALSE(unlike.norton_like_pair_after(p, 0));
    circuit tank = ladder({{T, S, 1e-4L, 1e-9L}, {C, P, 1e-9L}});
    p = 1;
    EXPECT_FALSE(tank.norton_like_pair_after(p, 0));
}

TEST(NortonLikePair, AbsorbsTheNeighbourAndKeepsTheNetwork)
{
    // Shunt resonators coupled by a series capacitor: the shunt capacitor after the coupling
    // capacitor is absorbed into the level of the source side.
    circuit c = ladder({{C, P, 9e-9L}, {L, P, 1.1e-4L}, {C, S, 1.2e-9L}, {C, P, 8e-9L},
                        {L, P, 1.2e-4L}});
    c.nores = 1;
    c.regroup_elements();
    const circuit before = c;
    int p = 3;
    ASSERT_TRUE(c.norton_like_pair_after(p, 0));
    // The level toward the source changed by the squared ratio; the network from the load
    // side is the same with the source termination scaled alike.
    const long double X = c.rg / before.rg;
    EXPECT_NE(X, 1.0L);
    for (long double w : {5e5L, 1e6L, 2e6L}) {
        const complexl z0 = before.input_impedance_at(w) * X;
        const complexl z1 = c.input_impedance_at(w);
        EXPECT_NEAR(z1.re, z0.re, 1024 * eps * abs(z0)) << w;
        EXPECT_NEAR(z1.im, z0.im, 1024 * eps * abs(z0)) << w;
    }
}

TEST(OrderElementPairs, DescendingOrderPutsTheHigherTankFirst)
{
    circuit c = ladder({{C, P, 1e-9L}, {T, S, 1e-4L, 1e-8L}, {T, S, 1e-5L, 1e-9L},
                        {C, P, 1e-9L}, {L, S, 1e-4L}, {C, P, 1e-9L}});
    c.param.cutfr = 1e6;
    c.val = 1;
    c.regroup_elements();
    // Position 2 resonates below the cut-off (1e5.5), position 3 above (1e7).
    ASSERT_LT(c.wo[2], 1e6L);
    ASSERT_GT(c.wo[3], 1e6L);
    c.order_element_pairs(false);
    EXPECT_GT(c.wo[2], c.wo[3]);
}

TEST(ReorderCompoundElements, WithoutTanksNothingHappens)
{
    // No tank: nothing happens at all.
    circuit plain = ladder({{C, P, 1e-9L}, {L, S, 1e-4L}, {C, P, 1e-9L}});
    const circuit before = plain;
    plain.reorder_compound_elements();
    EXPECT_TRUE(plain == before);
}

TEST(AlternateElementKinds, ClearsTheSymmetryMark)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-4L}, {C, P, 1e-9L}});
    c.lsym = 1;
    c.param.norder = 3;
    c.alternate_element_kinds();
    EXPECT_EQ(c.lsym, 0);
}

TEST(ExchangeCompoundPair, RefusesWhatIsNotTwoTanksAroundAPair)
{
    circuit c = ladder({{T, S, 1e-4L, 1e-9L}, {L, P, 1e-4L}, {C, P, 1e-9L},
                        {T, S, 2e-4L, 2e-9L}});
    circuit wrong_distance = c;
    EXPECT_FALSE(wrong_distance.exchange_compound_pair(1, 3));
    circuit same_orientation = c;
    same_orientation.ori[2] = S;
    same_orientation.ori[3] = S;
    const circuit before = same_orientation;
    EXPECT_FALSE(same_orientation.exchange_compound_pair(1, 4));
    EXPECT_TRUE(same_orientation == before);
}

}  // namespace

}  // namespace norton_rearrangements_test_file
