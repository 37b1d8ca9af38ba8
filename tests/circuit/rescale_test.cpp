// Impedance rescaling of a ladder: which positions, families, tables and terminations move,
// by the ratio of the target resistance to the load resistance.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "circuit/circuit.h"
#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace rescale_test_file {

namespace {

using namespace circuit_test;

constexpr long double eps = std::numeric_limits<long double>::epsilon();

::testing::AssertionResult close(long double got, long double want)
{
    if (std::fabs(got - want) <= 4 * eps * std::fabs(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << want;
}

// Eight positions alternating series inductor / shunt capacitor with loss data, both tables.
circuit eight()
{
    circuit c = ladder({{L, S, 1}, {C, P, 2}, {L, S, 3}, {C, P, 4}, {L, S, 5}, {C, P, 6},
                        {L, S, 7}, {C, P, 8}});
    for (int i = 1; i <= 8; ++i) {
        c.sizq[i] = 40;
        c.sizrs[i] = 0.5L;
        c.sizXr[i] = 0.25L;
    }
    c.ntabzs = c.ntabzl = 1;
    c.ntab = -1;
    c.zs[0] = c.zs[1] = complexl(50, 5);
    c.zl[0] = c.zl[1] = complexl(50, -5);
    c.cLmin = 1;
    c.cLmax = 2;
    return c;
}

TEST(Rescale, ToResistanceScalesEverything)
{
    circuit c = eight();
    c.rescale_to_resistance(100);
    EXPECT_EQ(c.rl, 100.0L);
    EXPECT_TRUE(close(c.rg, 100));
    EXPECT_TRUE(close(c.siz[1], 2));    // inductance doubled
    EXPECT_TRUE(close(c.siz[2], 1));    // capacitance halved
    EXPECT_TRUE(close(c.sizrs[2], 1));  // loss resistances doubled
    EXPECT_TRUE(close(c.sizXr[1], 0.125L));  // inductor's parasitic capacitance halved
    EXPECT_TRUE(close(c.sizXr[2], 0.5L));    // capacitor's parasitic inductance doubled
    EXPECT_EQ(c.sizq[1], 40.0L);
    EXPECT_TRUE(close(c.zs[1].re, 100));
    EXPECT_TRUE(close(c.zl[1].im, -10));
    EXPECT_TRUE(close(c.cLmax, 4));
}

TEST(Rescale, RangeInsideLeavesTerminations)
{
    circuit c = eight();
    const circuit before = c;
    c.rescale_range(100, 3, 5);
    for (int i = 1; i <= 8; ++i) {
        const bool inside = i >= 3 && i <= 5;
        EXPECT_EQ(c.siz[i] != before.siz[i], inside) << i;
    }
    EXPECT_EQ(c.rl, 50.0L);
    EXPECT_EQ(c.rg, 50.0L);
    EXPECT_EQ(c.zs[1].re, 50.0L);
    EXPECT_EQ(c.cLmin, 1.0L);
}

TEST(Rescale, RangeCountsDownAndZeroStartTakesAll)
{
    circuit down = eight();
    const circuit before = down;
    down.rescale_range(100, 4, 2);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(down.siz[i] != before.siz[i], i >= 2 && i <= 4) << i;

    circuit all = eight();
    all.rescale_range(100, 0, 5);
    for (int i = 1; i <= 8; ++i)
        EXPECT_NE(all.siz[i], before.siz[i]) << i;
    EXPECT_EQ(all.rl, 100.0L);
    EXPECT_TRUE(close(all.rg, 100));
    EXPECT_TRUE(close(all.cLmin, 2));
}

TEST(Rescale, SourceSideWithoutLoadSide)
{
    // A range that starts at the source end (a = -1) takes the source termination only.
    circuit c = eight();
    c.rescale_range(100, 2, -1);
    EXPECT_TRUE(close(c.rg, 100));
    EXPECT_EQ(c.rl, 50.0L);
    EXPECT_TRUE(close(c.siz[1], 2));
    EXPECT_TRUE(close(c.siz[2], 1));
    EXPECT_EQ(c.siz[3], 3.0L);
}

TEST(Rescale, RangeFromTheSourceEndTakesTheSourceTermination)
{
    // A first argument of -1 reaches back to the source: positions 1..b and the source
    // termination, not the load.
    circuit c = eight();
    c.rescale_range(100, -1, 3);
    EXPECT_TRUE(close(c.rg, 100));
    EXPECT_TRUE(close(c.zs[0].re, 100));
    EXPECT_TRUE(close(c.siz[3], 6));
    EXPECT_EQ(c.siz[4], 4.0L);
    EXPECT_EQ(c.rl, 50.0L);
    EXPECT_EQ(c.zl[0].re, 50.0L);
}

TEST(Rescale, GroupsSkippedUnlessAll)
{
    circuit c = eight();
    c.icoup[3] = 1;
    c.icoup[5] = -1;
    const circuit before = c;
    c.rescale_elements(100, false);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(c.siz[i] == before.siz[i], i >= 3 && i <= 5) << i;
    EXPECT_EQ(c.rl, 100.0L);
}

TEST(Rescale, ZeroTargetOrLoadDoesNothing)
{
    for (bool zero_load : {false, true}) {
        circuit c = eight();
        if (zero_load)
            c.rl = 0;
        const circuit before = c;
        c.rescale_to_resistance(zero_load ? 100 : 0);
        EXPECT_TRUE(c == before);
    }
}

TEST(Rescale, PartnersBridgesTwinsAndSharedBridgeOnce)
{
    circuit c = ladder({{C, S, 2}, {L, P, 3}, {C, S, 4}});
    c.lpas[1] = 1;
    c.pastyp[1] = L;
    c.passiz[1] = 6;
    c.lbal[1] = c.lbal[3] = 1;
    c.bsiz[1] = 8;
    c.bsiz[3] = 8;
    for (int i : {1, 3}) {
        c.ipas[i] = 1;
        c.icr[i] = 5;
    }
    c.xpastyp[5] = C;
    c.xpassiz[5] = 10;
    c.rescale_to_resistance(100);
    EXPECT_TRUE(close(c.passiz[1], 12));
    EXPECT_TRUE(close(c.bsiz[1], 4));
    EXPECT_TRUE(close(c.xpassiz[5], 5));  // one element, rescaled once
}

TEST(Rescale, TankFamiliesAndSecondTank)
{
    circuit c = ladder({{T, S, 2, 8}});
    c.ltank2[1] = 1;
    c.tl2[1] = 4;
    c.tc2[1] = 6;
    c.tlXr[1] = 3;
    c.tcXr[1] = 3;
    c.rescale_to_resistance(150);
    EXPECT_TRUE(close(c.tl[1], 6));
    EXPECT_TRUE(close(c.tc[1], 8.0L / 3));
    EXPECT_TRUE(close(c.tl2[1], 12));
    EXPECT_TRUE(close(c.tc2[1], 2));
    EXPECT_TRUE(close(c.tlXr[1], 1));
    EXPECT_TRUE(close(c.tcXr[1], 9));
}

}  // namespace

}  // namespace rescale_test_file
