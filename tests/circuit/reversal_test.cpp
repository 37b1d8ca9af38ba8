// The reversed ladder, the collapsed element count and the negative-value scan.

#include <gtest/gtest.h>

#include <limits>

#include "ladder_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace reversal_test_file {

namespace {

using namespace circuit_test;

// Builds small ladders, runs reverse_from, collapsed_element_count or a negative-value scan on
// them, and compares the results with values worked out by hand. Positions count from 1, and a
// full reversal moves position i to nele + 1 - i, which the expected indices rest on. reverse_from
// fills the circuit it is called on from a separate source, so source and result can be compared.
// The tests share no circuits; one of them checks impedances instead of fields, and it alone uses
// eps.
constexpr long double eps = std::numeric_limits<long double>::epsilon();

// The two capacitors and the two terminations differ, and Gn is not zero, so an exchange or a
// change of sign shows in the values.
circuit clc()
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 2e-6L}, {C, P, 3e-9L}});
    c.rg = 50;
    c.rl = 75;
    c.Gn = 4;
    return c;
}

TEST(CircuitReversal, FullLengthMirrorsPositionsAndTerminations)
{
    const circuit s = clc();
    circuit t;
    t.reverse_from(s, true);
    EXPECT_EQ(t.nele, 3);
    EXPECT_EQ(t.siz[1], 3e-9L);
    EXPECT_EQ(t.siz[2], 2e-6L);
    EXPECT_EQ(t.siz[3], 1e-9L);
    EXPECT_EQ(t.typ[2], L);
    EXPECT_EQ(t.ori[1], P);
    EXPECT_EQ(t.rg, 75.0L);
    EXPECT_EQ(t.rl, 50.0L);
    EXPECT_EQ(t.lrev, 1);
    EXPECT_EQ(t.Gn, 4);
}

// With no group all three positions are mirrored, as in the full form. The two forms still differ:
// here Gn changes from 4 to -4 and lrev stays 0.
TEST(CircuitReversal, WithoutGroupsTheShortFormMirrorsTooButFlipsGn)
{
    const circuit s = clc();
    circuit t;
    t.reverse_from(s, false);
    EXPECT_EQ(t.siz[1], 3e-9L);
    EXPECT_EQ(t.siz[3], 1e-9L);
    EXPECT_EQ(t.lrev, 0);
    EXPECT_EQ(t.Gn, -4);
}

TEST(CircuitReversal, TwiceGivesTheLadderBack)
{
    circuit s = clc();
    // A mark that moves and changes sign must do both twice: the 1 at position 2 stays there but
    // becomes -1, then 1 again.
    s.ires[2] = 1;
    s.ires[3] = -1;
    s.sizq[1] = 80;
    s.sizmark[3] = 1;
    s.ntabzs = 0;
    s.zsomega[0] = 5;
    s.zs[0] = complexl(1, 2);
    s.lpolzs = 1;
    s.lrev = 1;  // what the second reversal records
    for (int k = 1; k <= 3; ++k)
        s.paswo[k] = s.bpaswo[k] = 0;  // what a reversal leaves where no partner lands
    circuit t, u;
    t.reverse_from(s, true);
    u.reverse_from(t, true);
    EXPECT_EQ(u, s);
}

TEST(CircuitReversal, OutputImpedanceIsTheInputImpedanceOfTheReversedLadder)
{
    // The impedance into the load end with the source resistance as termination equals the
    // input impedance of the reversed ladder.
    circuit s = ladder({{L, S, 1e-6L}, {C, P, 2e-9L}, {L, S, 3e-6L}, {C, P, 1e-9L}});
    s.rg = 20;
    s.rl = 80;
    circuit t;
    t.reverse_from(s, true);
    for (long double w : {1e5L, 1e6L, 1e7L}) {
        const complexl s_jw(0.0L, w);
        // Starting from s.rg, a series part adds to z and a shunt part is put in parallel with it.
        // The loop must run upwards from position 1, because the reversed ladder meets these same
        // parts last.
        complexl z(s.rg, 0.0L);  // walk from the source end towards the load
        for (int i = 1; i <= s.nele; ++i) {
            const complexl zi = part_impedance(s, i, w);
            z = s.ori[i] == S ? z + zi : z * zi / (z + zi);
        }
        const complexl r = input_impedance(t, w);
        // Both parts are measured against abs(z), since either the real or the imaginary part
        // alone can be small beside the rounding error of the whole.
        EXPECT_NEAR(r.re, z.re, 1e4L * eps * abs(z));
        EXPECT_NEAR(r.im, z.im, 1e4L * eps * abs(z));
    }
}

// A table on either side is enough to exchange both sides. First zs[3] and lpolzs stay put; once
// ntabzl is set they move to the zl side, although the only table was on that side.
TEST(CircuitReversal, TablesExchangeOnlyWhenOneExists)
{
    circuit s = clc();
    s.zs[3] = complexl(9, 9);
    s.lpolzs = 2;
    circuit t;
    t.reverse_from(s, true);
    EXPECT_EQ(t.zs[3], complexl(9, 9));  // no table: nothing exchanged
    EXPECT_EQ(t.lpolzs, 2);

    s.ntabzl = 1;
    s.zlomega[1] = 7;
    t.reverse_from(s, true);
    EXPECT_EQ(t.zl[3], complexl(9, 9));
    EXPECT_EQ(t.zsomega[1], 7.0L);
    EXPECT_EQ(t.ntabzs, 1);
    // The -1 comes from s.ntabzs, which this test leaves at its initial value, so -1 is the count
    // of a side without a table.
    EXPECT_EQ(t.ntabzl, -1);
    EXPECT_EQ(t.lpolzl, 2);
}

// The source halves 50 + 50 equal the load of 100, so the terminations look the same from both
// ends. The end_value entries change places within their pairs, 0 to 1 and 2 to 3, and the flag
// goes from 1 to 0.
TEST(CircuitReversal, BalancedTerminations)
{
    circuit s = clc();
    s.cbal = 1;
    s.rg = 50;
    s.brg = 50;
    s.rl = 100;
    s.ampcomp.end_value[0] = 1;
    s.ampcomp.end_value[2] = 3;
    s.ampcomp.end_flag[1] = 1;
    circuit t;
    t.reverse_from(s, true);
    EXPECT_EQ(t.rl, 100.0L);
    EXPECT_EQ(t.rg, 50.0L);
    EXPECT_EQ(t.brg, 50.0L);
    EXPECT_EQ(t.ampcomp.end_value[1], 1.0L);
    EXPECT_EQ(t.ampcomp.end_value[3], 3.0L);
    EXPECT_EQ(t.ampcomp.end_flag[0], 1);
}

// In each pair the positive mark sits at the lower position. Mirroring turns the pair 1, 2 into 5,
// 4, so without the change of sign the positive mark would end up at the higher position.
TEST(CircuitReversal, PairingAndCouplingMarksNegate)
{
    circuit s = ladder({{L, P, 1e-6L}, {C, P, 1e-9L}, {L, S, 1e-6L}, {L, P, 1e-6L},
                        {L, P, 1e-6L}});
    s.ires[1] = 1;
    s.ires[2] = -1;
    s.icoup[3] = 1;
    s.icoup[5] = -1;
    circuit t;
    t.reverse_from(s, true);
    EXPECT_EQ(t.ires[4], 1);  // was -1 at 2
    EXPECT_EQ(t.ires[5], -1);
    EXPECT_EQ(t.icoup[1], 1);
    EXPECT_EQ(t.icoup[3], -1);
}

TEST(CircuitReversal, PartnerMovesToTheStartOfItsMirroredSection)
{
    // Bridged section C-L-C at 2..4 of a five-element ladder, the bridge carried by 2.
    circuit s = ladder({{L, S, 1e-6L}, {C, S, 1e-9L}, {L, P, 2e-6L}, {C, S, 3e-9L},
                        {L, S, 1e-6L}});
    s.lpas[2] = 1;
    s.pastyp[2] = L;
    s.passiz[2] = 5e-6L;
    s.passizq[2] = 40;
    circuit t;
    t.reverse_from(s, true);
    // Source position 2 becomes position 4; ori[3] is shunt, so the partner goes to 4 - 2.
    EXPECT_EQ(t.lpas[2], 1);
    EXPECT_EQ(t.passiz[2], 5e-6L);
    EXPECT_EQ(t.passizq[2], 40.0L);
    EXPECT_EQ(t.pastyp[2], L);
    // The mirrored carrier, position 4, must not keep a copy of the partner; 70 is the unset kind.
    EXPECT_EQ(t.lpas[4], 0);
    EXPECT_EQ(t.pastyp[4], 70);
    EXPECT_EQ(t.passiz[4], 0.0L);
}

TEST(CircuitReversal, PartnerThatWouldLandBeforePositionOneIsSkipped)
{
    circuit s = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}});
    s.lpas[3] = 1;  // becomes position 1: target 1 - 2 = -1
    s.pastyp[3] = L;
    s.passiz[3] = 1e-6L;
    s.lpas[2] = 1;  // becomes position 2: ori[3] shunt, target 0
    s.pastyp[2] = C;
    s.passiz[2] = 1e-9L;
    circuit t;
    t.reverse_from(s, true);
    // The loop starts at 0 because one of the targets is 0, an index that exists in the arrays but
    // is no ladder position.
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(t.lpas[k], 0);
    }
    EXPECT_EQ(t.passiz[0], 0.0L);
}

// A link is stored at the first position of its block, so it cannot simply follow that position: 1
// mirrors to 5, which is the end of the block. The stored length 2 and the icr value travel
// unchanged.
TEST(CircuitReversal, BlockLinksLandAtTheirMirroredStart)
{
    circuit s = ladder({{C, P, 1}, {L, S, 1}, {C, P, 1}, {L, S, 1}, {C, P, 1}});
    s.ipas[1] = 2;  // block 1..3
    s.icr[1] = 4;
    circuit t;
    t.reverse_from(s, true);
    EXPECT_EQ(t.ipas[3], 2);  // C = 5 - 2 = 3: block 3..5
    EXPECT_EQ(t.icr[3], 4);
    EXPECT_EQ(t.ipas[1], 0);
}

// The limits mirror and change roles: the new first is 6 - 4 = 2 and the new last is 6 - 2 = 4.
// The crossval entries reverse their order, while the xcoup mark moves from 2 to 4 with its sign
// kept.
TEST(CircuitReversal, CrossCoupledSectionMirrors)
{
    circuit s = ladder({{C, P, 1}, {L, S, 1}, {C, P, 1}, {L, S, 1}, {C, P, 1}});
    s.lcross = 1;
    s.ifirstcross = 2;
    s.ilastcross = 4;
    s.crossval[1] = 10;
    s.crossval[2] = 20;
    s.xcoup[2] = 1;
    circuit t;
    t.reverse_from(s, true);
    EXPECT_EQ(t.ifirstcross, 2);
    EXPECT_EQ(t.ilastcross, 4);
    EXPECT_EQ(t.crossval[1], 20.0L);
    EXPECT_EQ(t.crossval[2], 10.0L);
    EXPECT_EQ(t.xcoup[4], 1);
    EXPECT_EQ(t.xcoup[2], 0);
}

// Only positions 1 to m are mirrored, here 1 and 2, although both lie inside the group. The rest
// stays as copied and nele remains 5. The collapsed count of this same ladder is also 2.
TEST(CircuitReversal, ShortFormSkipsGroupPositions)
{
    // A coupled group at 1..3 of a five-position ladder: m = 5 - 3 = 2.
    circuit s = ladder({{L, P, 1}, {L, S, 2}, {L, P, 3}, {C, S, 4}, {C, P, 5}});
    s.icoup[1] = 1;
    s.icoup[3] = -1;
    circuit t;
    t.reverse_from(s, false);
    EXPECT_EQ(t.siz[1], 2.0L);
    EXPECT_EQ(t.siz[2], 1.0L);
    EXPECT_EQ(t.siz[3], 3.0L);  // beyond m: as copied
    EXPECT_EQ(t.siz[5], 5.0L);
    EXPECT_EQ(t.nele, 5);
}

// A group of three positions takes 3 off the count, 5 - 3 = 2. Setting lquadpas at the group's
// start makes the count pass over that position, so the group is not seen and the result is 5
// again. A negative nele comes back as it is.
TEST(CircuitCollapsedCount, EmptyAndGroups)
{
    circuit c;
    EXPECT_EQ(c.collapsed_element_count(), 0);
    c.nele = -1;
    EXPECT_EQ(c.collapsed_element_count(), -1);

    circuit k = ladder({{L, P, 1}, {L, S, 2}, {L, P, 3}, {C, S, 4}, {C, P, 5}});
    EXPECT_EQ(k.collapsed_element_count(), 5);
    k.icoup[1] = 1;
    k.icoup[3] = -1;
    EXPECT_EQ(k.collapsed_element_count(), 2);
    k.lquadpas[1] = 1;  // a skipped position is not counted
    EXPECT_EQ(k.collapsed_element_count(), 5);
}

// A recognised partner group also takes 3 off, 4 - 3 = 1. Both conditions must hold: the partner's
// kind differs from that of its position, and the next position has the other orientation. If
// either fails, the count stays 4.
TEST(CircuitCollapsedCount, PartnerGroupNeedsAnotherKindAndANeighbourOfTheOtherKind)
{
    circuit k = ladder({{C, S, 1}, {L, P, 1}, {C, S, 1}, {L, P, 1}});
    k.lpas[1] = 1;
    k.pastyp[1] = L;
    EXPECT_EQ(k.collapsed_element_count(), 1);
    k.pastyp[1] = C;  // same kind as its position
    EXPECT_EQ(k.collapsed_element_count(), 4);
    k.pastyp[1] = L;
    k.ori[2] = S;  // neighbour of the same orientation
    EXPECT_EQ(k.collapsed_element_count(), 4);
}

// Which field is tested depends on the kind and the flags: tc for a compound position, passiz only
// while lpas is set. The steps build on one another: siz[2] and passiz[1] stay negative to the
// end, so the last check also shows that they are ignored.
TEST(CircuitNegativeElements, ScanFindsNegativeValues)
{
    circuit c = ladder({{C, P, 1e-9L}, {T, S, 1e-6L, 1e-9L}, {C, P, 1e-9L}});
    EXPECT_FALSE(c.has_negative_elements());
    c.siz[3] = 0;  // zero is not negative
    EXPECT_FALSE(c.has_negative_elements());
    c.tc[2] = -1e-9L;
    EXPECT_TRUE(c.has_negative_elements());
    c.tc[2] = 1e-9L;
    c.siz[2] = -1;  // a compound position's siz is not its value
    EXPECT_FALSE(c.has_negative_elements());
    c.lpas[1] = 1;
    c.passiz[1] = -1e-12L;
    EXPECT_TRUE(c.has_negative_elements());
    c.lpas[1] = 0;
    c.typ[3] = 70;
    c.siz[3] = -5;  // unset kind: no test
    EXPECT_FALSE(c.has_negative_elements());
}

// Each negative value is made positive before the next is tried, so a true result has one cause.
// The flags stay set and add up: bpassiz is reached with lpas and lbal, Co with compensate, and C2
// needs diplex2 as well.
TEST(CircuitNegativeElements, DiplexerChecksPartnerAndCompensation)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}});
    circuit partner = ladder({{C, P, 1e-9L}, {L, S, -1e-6L}});
    EXPECT_FALSE(c.scan_negative_elements(partner));  // not a diplexer
    c.param.diplex = 1;
    EXPECT_TRUE(c.scan_negative_elements(partner));
    partner.siz[2] = 1e-6L;
    c.lpas[1] = 1;
    c.lbal[1] = 1;
    c.bpassiz[1] = -1;
    EXPECT_TRUE(c.scan_negative_elements(partner));
    c.bpassiz[1] = 1;
    c.compensate = 1;
    partner.Co = -1;
    EXPECT_TRUE(c.scan_negative_elements(partner));
    partner.Co = 1;
    partner.C2 = -1;
    EXPECT_FALSE(c.scan_negative_elements(partner));
    c.param.diplex2 = 1;
    EXPECT_TRUE(c.scan_negative_elements(partner));
}

}  // namespace

}  // namespace reversal_test_file
