// Norton ratio and the level transformation at a position: the ratio formulas, the trivial
// factors, the insertions of null neighbours, the level change of the far part and the
// handling of negative neighbour values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "circuit/circuit.h"
#include "circuit/norton.h"
#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace norton_test_file {

namespace {

using namespace circuit_test;

constexpr long double eps = std::numeric_limits<long double>::epsilon();

struct ratio_case {
    const char* name;
    bool series, capacitor, toward;
    int mode;
    long double left, middle, right, want;
};

class NortonRatio : public ::testing::TestWithParam<ratio_case> {};

TEST_P(NortonRatio, Formula)
{
    const ratio_case& k = GetParam();
    EXPECT_NEAR(norton_ratio(k.left, k.middle, k.right, k.series, k.capacitor, k.toward, k.mode),
                k.want, 4 * eps * std::fabs(k.want));
}

// n the neighbour, b the middle value: set A is used for mode 1 toward the load and mode 3
// toward the source.
INSTANTIATE_TEST_SUITE_P(
    Sets, NortonRatio,
    ::testing::Values(
        ratio_case{"SeriesCapacitorSetA", true, true, true, 1, 2e-9L, 2e-9L, 0, 0.5L},
        ratio_case{"SeriesCapacitorSetB", true, true, false, 1, 2e-9L, 2e-9L, 0, 2.0L},
        ratio_case{"ShuntCapacitorSetA", false, true, false, 3, 0, 1, 3, 4.0L / 3},
        ratio_case{"ShuntCapacitorSetB", false, true, true, 3, 0, 1, 3, 0.75L},
        ratio_case{"SeriesInductorSetA", true, false, true, 1, 3, 1, 0, 0.75L},
        ratio_case{"SeriesInductorSetB", true, false, false, 1, 3, 1, 0, 4.0L / 3},
        ratio_case{"ShuntInductorSetA", false, false, true, 1, 3, 1, 0, 4.0L},
        ratio_case{"ShuntInductorSetB", false, false, false, 1, 3, 1, 0, 0.25L},
        ratio_case{"ZeroNeighbour", true, true, true, 1, 0, 2e-9L, 5, 1.0L},
        ratio_case{"ZeroMiddle", true, true, true, 1, 1, 0, 1, 0.0L},
        ratio_case{"ZeroSum", true, true, true, 1, -2, 2, 0, 0.0L}),
    [](const auto& info) { return std::string(info.param.name); });

circuit pi_of_capacitors()
{
    circuit c = ladder({{C, P, 4e-9L}, {C, S, 2e-9L}, {C, P, 5e-9L}, {L, S, 1e-4L},
                        {C, P, 3e-9L}});
    c.regroup_elements();
    return c;
}

TEST(TransformLevel, TrivialFactors)
{
    circuit c = pi_of_capacitors();
    const circuit before = c;
    int p = 2;
    EXPECT_TRUE(c.transform_level_from(1.0L, p, 6, true));
    EXPECT_TRUE(c == before);
    EXPECT_FALSE(c.transform_level_from(0.0L, p, 6, true));
    EXPECT_TRUE(c == before);
    EXPECT_FALSE(c.transform_level_from(2.0L, p, 2, true));  // the far end at p
    EXPECT_TRUE(c == before);
}

TEST(TransformLevel, SeriesCapacitorBetweenShuntCapacitors)
{
    circuit c = pi_of_capacitors();
    const circuit before = c;
    int p = 2;
    ASSERT_TRUE(c.apply_impedance_transform(2.0L, p, 6));
    EXPECT_EQ(p, 2);
    EXPECT_EQ(c.nele, 5);  // nothing inserted
    EXPECT_NEAR(c.siz[4], 4e-4L, 4 * eps * 4e-4L);   // inductance times 4
    EXPECT_NEAR(c.siz[5], 7.5e-10L, 4 * eps * 7.5e-10L);  // capacitance over 4
    EXPECT_EQ(c.rl, 200.0L);
    EXPECT_EQ(c.rg, 50.0L);
    expect_same_network(before, c, 64);
}

TEST(TransformLevel, FirstPositionTowardTheSourceChangesOnlyTheSourceSide)
{
    // A null shunt capacitor opens on the source side of position 1; the source termination
    // takes the level change (kept for a diplexer).
    for (bool diplexer : {false, true}) {
        circuit c = ladder({{C, S, 2e-9L}, {C, P, 5e-9L}, {L, S, 1e-4L}});
        c.param.diplex = diplexer ? 1 : 0;
        c.regroup_elements();
        int p = 1;
        ASSERT_TRUE(c.apply_impedance_transform(0.5L, p, 0));
        EXPECT_EQ(p, 2);
        EXPECT_EQ(c.rg, diplexer ? 50.0L : 12.5L);
        EXPECT_EQ(c.siz[c.nele], 1e-4L);
        EXPECT_EQ(c.rl, 50.0L);
    }
}

TEST(TransformLevel, NullNeighbourInsertedOnTheLeft)
{
    // A series inductor with a shunt inductor on its right and a capacitor on its left.
    circuit c = ladder({{C, P, 4e-9L}, {L, S, 1e-4L}, {L, P, 3e-4L}, {C, P, 2e-9L}});
    c.regroup_elements();
    int p = 2;
    const circuit::level_outcome r = c.transform_level(1.5L, p, 0, false);
    EXPECT_NE(r, circuit::level_outcome::refused);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(c.typ[2], L);
    EXPECT_EQ(c.ori[2], P);
}

TEST(TransformLevel, NoLikeNeighbourIsRefused)
{
    circuit c = ladder({{C, P, 4e-9L}, {L, S, 1e-4L}, {C, P, 2e-9L}});
    const circuit before = c;
    int p = 2;
    EXPECT_FALSE(c.apply_impedance_transform(1.5L, p, 0));
    EXPECT_TRUE(c == before);
}

TEST(TransformLevel, TankWithNothingOnItsLeftGetsTwoNullElements)
{
    circuit c = ladder({{T, P, 2e-5L, 4e-8L}, {C, S, 2e-8L}, {L, S, 8e-5L}, {C, P, 4e-9L}});
    c.regroup_elements();
    const circuit before = c;
    int p = 1;
    c.iwork3 = 1;
    ASSERT_NE(c.transform_level(1.2L, p, 5, false), circuit::level_outcome::refused);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(c.iwork3, 3);
    EXPECT_EQ(c.typ[3], T);
    expect_same_network(before, c, 256);
}

TEST(TransformLevel, NegativeNeighbourUndoneWithBackupAndReportedWithout)
{
    // A ratio far from the one that empties the neighbour drives it negative.
    const circuit base = pi_of_capacitors();
    circuit with = base;
    int p = 2;
    EXPECT_FALSE(with.transform_level_from(5.0L, p, 6, true));
    EXPECT_TRUE(with == base);

    circuit without = base;
    p = 2;
    EXPECT_EQ(without.transform_level(5.0L, p, 6, false),
              circuit::level_outcome::negative_neighbour);
    EXPECT_FALSE(without.apply_impedance_transform(1.0L + 1e-3L, p, 6) &&
                 (without.siz[p - 1] < 0 || without.siz[p + 1] < 0));
    circuit again = base;
    p = 2;
    EXPECT_FALSE(again.apply_impedance_transform(5.0L, p, 6));
    EXPECT_LT(std::min(again.siz[1], again.siz[3]), 0.0L);  // kept, but not called a success
}

}  // namespace

}  // namespace norton_test_file
