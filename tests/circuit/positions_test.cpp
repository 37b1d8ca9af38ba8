// Position shifting, mark lists, neighbour clean-up and regrouping.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ladder_fixture.h"

namespace {

using namespace circuit_test;

// Short ladders are altered by position and checked for what must follow each element. Elements
// stand at positions 1 to nele. A shift with a positive count removes positions from the given one
// on, and a negative count opens new ones. The neighbour clean-up drops elements negligible beside
// the one at pos and corrects the caller's index. Regrouping then derives pair links, frequencies
// and loss resistances from the values as they stand, so it has to run before a test reads ires,
// wo or sizr.
constexpr long double eps = std::numeric_limits<long double>::epsilon();

// Shunt capacitors stand at odd positions and series inductors at even ones. Each value equals its
// starting position, so after a shift siz tells where an element came from.
circuit five()
{
    return ladder({{C, P, 1}, {L, S, 2}, {C, P, 3}, {L, S, 4}, {C, P, 5}});
}

TEST(CircuitShift, RemovingMovesEveryArrayDown)
{
    circuit c = five();
    c.sizq[4] = 40;
    c.siztol[4] = 0.05L;
    c.sizmark[4] = 1;
    c.ix[4] = 7;
    // Positions 2 and 3 go, so the element from 4 lands at 2 and the one from 5 at 3.
    ASSERT_TRUE(c.shift_elements(2, 2));
    EXPECT_EQ(c.nele, 3);
    EXPECT_EQ(c.siz[1], 1.0L);
    EXPECT_EQ(c.siz[2], 4.0L);
    EXPECT_EQ(c.siz[3], 5.0L);
    EXPECT_EQ(c.typ[2], L);
    EXPECT_EQ(c.ori[2], S);
    EXPECT_EQ(c.sizq[2], 40.0L);
    EXPECT_EQ(c.siztol[2], 0.05L);  // tolerances move with their element
    EXPECT_EQ(c.sizmark[2], 1);
    EXPECT_EQ(c.ix[2], 7);
    EXPECT_EQ(c.desig[2], 2);  // renumbered
}

TEST(CircuitShift, EveryGroupMovesWithItsPosition)
{
    circuit c = five();
    c.typ[5] = T;
    c.tl[5] = 1e-6L;
    c.tc[5] = 1e-9L;
    c.tlq[5] = 33;
    c.btl[5] = 2e-6L;
    c.bsiz[5] = 9;
    c.lbal[5] = 1;
    c.lpas[5] = 1;
    c.pastyp[5] = L;
    c.passiz[5] = 7e-6L;
    c.pastol[5] = 0.2L;
    c.indk[5] = 0.5;
    c.zlfix[5] = 1;
    c.icoup[5] = -2;
    // Removing positions 1 and 2 brings position 5 down to 3. An array left out of the shift would
    // still hold its old entry at 3, so a new per-position array needs a line here.
    ASSERT_TRUE(c.shift_element_arrays(1, 2));
    EXPECT_EQ(c.typ[3], T);
    EXPECT_EQ(c.tl[3], 1e-6L);
    EXPECT_EQ(c.tc[3], 1e-9L);
    EXPECT_EQ(c.tlq[3], 33.0L);
    EXPECT_EQ(c.btl[3], 2e-6L);
    EXPECT_EQ(c.bsiz[3], 9.0L);
    EXPECT_EQ(c.lbal[3], 1);
    EXPECT_EQ(c.lpas[3], 1);
    EXPECT_EQ(c.pastyp[3], L);
    EXPECT_EQ(c.passiz[3], 7e-6L);
    EXPECT_EQ(c.pastol[3], 0.2L);
    EXPECT_EQ(c.indk[3], 0.5);
    EXPECT_EQ(c.zlfix[3], 1);
    EXPECT_EQ(c.icoup[3], -2);
}

TEST(CircuitShift, OutlandishBlockOffsetsAreHarmless)
{
    circuit c = five();
    // ipas is an offset from its own position to the block's end. Adding position 1 to 2147483647
    // would overflow an int, so the offset has to be bounded before it is used.
    c.ipas[1] = 2147483647;
    c.ipas[3] = -2147483647;
    EXPECT_TRUE(c.shift_elements(2, 1));
    circuit t;
    t.reverse_from(c, true);
    EXPECT_EQ(t.nele, 4);
}

TEST(CircuitShift, RemovingAPairedElementUnpairsItsPartner)
{
    circuit c = ladder({{C, S, 1e-9L}, {L, P, 1e-6L}, {C, P, 1e-6L}, {L, S, 1e-6L}});
    c.regroup_elements();
    // The inductor at 2 and the capacitor at 3 point at each other through the offsets 1 and -1.
    // Once 2 is removed, a surviving -1 would point at the unrelated capacitor at 1.
    ASSERT_EQ(c.ires[2], 1);
    ASSERT_EQ(c.ires[3], -1);
    ASSERT_TRUE(c.shift_elements(2, 1));
    EXPECT_EQ(c.ires[2], 0);  // the capacitor that followed
    EXPECT_EQ(c.wo[2], 1e6L);
}

TEST(CircuitShift, OpeningCopiesAndMarksTheOpenedPositions)
{
    circuit c = five();
    c.param.cutfr = 2e6;
    c.alt[3] = 1;
    c.lbal[3] = 1;
    c.ires[3] = 1;
    // Opening two positions at 3 moves the elements from 3, 4 and 5 to 5, 6 and 7.
    ASSERT_TRUE(c.shift_element_arrays(3, -2));
    EXPECT_EQ(c.nele, 7);
    // The opened positions keep what they held; what stood from 3 on moved up by two.
    EXPECT_EQ(c.siz[3], 3.0L);
    EXPECT_EQ(c.siz[4], 4.0L);
    EXPECT_EQ(c.siz[5], 3.0L);
    EXPECT_EQ(c.siz[6], 4.0L);
    EXPECT_EQ(c.siz[7], 5.0L);
    // The opened positions are copies in value only. Flags and pair links are cleared, since a
    // copied link would claim a partner that does not belong to it, and all four frequencies start
    // at the cut-off of 2e6.
    for (int i : {3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.newele[i], 1);
        EXPECT_EQ(c.alt[i], 0);
        EXPECT_EQ(c.lbal[i], 0);
        EXPECT_EQ(c.ires[i], 0);
        EXPECT_EQ(c.wo[i], 2e6L);
        EXPECT_EQ(c.paswo[i], 2e6L);
        EXPECT_EQ(c.bwo[i], 2e6L);
        EXPECT_EQ(c.bpaswo[i], 2e6L);
    }
    EXPECT_EQ(c.alt[5], 1);
    EXPECT_EQ(c.newele[5], 0);
}

TEST(CircuitShift, OpeningOneInAFiveElementLadder)
{
    circuit c = five();
    ASSERT_TRUE(c.shift_elements(3, -1));
    EXPECT_EQ(c.nele, 6);
    EXPECT_EQ(c.siz[3], c.siz[4]);
    EXPECT_EQ(c.typ[3], c.typ[4]);
    EXPECT_EQ(c.siz[6], 5.0L);
}

TEST(CircuitShift, OpeningBehindTheLastElementAppends)
{
    circuit c = five();
    // One past the last element is the furthest position that can be opened. With five elements 6
    // is accepted, while 7 is among the refused cases below.
    ASSERT_TRUE(c.shift_elements(6, -1));
    EXPECT_EQ(c.nele, 6);
}

struct refusal_case {
    int nele;
    int pos;
    int n;
};

TEST(CircuitShift, RefusesWhatWouldLeaveTheLadderOrPass49)
{
    // In order: growing to 50 by one and by two, a position before 1, a removal of 5 and 6 where 6
    // does not exist, an opening beyond nele + 1, a negative position, and a ladder already over
    // 49, for which even a removal is refused.
    const refusal_case cases[] = {
        {49, 1, -1}, {48, 3, -2}, {5, 0, 1}, {5, 5, 2}, {5, 7, -1}, {5, -3, -1}, {50, 1, 1},
    };
    for (const refusal_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.nele << " " << k.pos << " " << k.n);
        circuit c;
        c.nele = k.nele;
        for (int i = 1; i < circuit::positions; ++i)
            c.siz[i] = i;
        const circuit before = c;
        // A refusal must leave the whole record equal to its copy, so the limits have to be
        // settled before the first array moves. The distinct values in siz would expose a partial
        // move.
        EXPECT_FALSE(c.shift_elements(k.pos, k.n));
        EXPECT_EQ(c, before);
    }
    circuit full;
    full.nele = 48;
    EXPECT_TRUE(full.shift_elements(48, -1));  // exactly 49
    EXPECT_EQ(full.nele, 49);
}

TEST(CircuitShift, CrossSectionAndBlockLinksFollow)
{
    circuit c = ladder({{C, P, 1}, {L, S, 2}, {C, P, 3}, {L, S, 4}, {C, P, 5}, {L, S, 6}});
    c.lcross = 1;
    c.ifirstcross = 3;
    c.ilastcross = 5;
    c.xcoup[3] = c.xcoup[4] = c.xcoup[5] = 1;
    c.ipas[1] = 4;  // block 1..5 reaches over the removed position
    c.ipas[2] = 0;
    // The section 3..5 becomes 2..4 because the removed position lies before it. The block from 1
    // shrinks from 1..5 to 1..4, so its offset drops from 4 to 3.
    ASSERT_TRUE(c.shift_element_arrays(2, 1));
    EXPECT_EQ(c.ifirstcross, 2);
    EXPECT_EQ(c.ilastcross, 4);
    EXPECT_EQ(c.xcoup[2], 1);
    EXPECT_EQ(c.xcoup[4], 1);
    EXPECT_EQ(c.xcoup[5], 0);  // outside the section now
    EXPECT_EQ(c.ipas[1], 3);
}

TEST(CircuitShift, AttachedMarkListsMoveAndOpenedMarksClear)
{
    position_mark_list marks;
    for (int i = 1; i <= 5; ++i)
        marks.mark[i] = static_cast<std::uint8_t>(10 + i);
    // Attaching takes no circuit, so the list follows shifts of a ladder created later. A second
    // attach of the same list is refused.
    ASSERT_TRUE(attach_position_marks(&marks));
    EXPECT_FALSE(attach_position_marks(&marks));
    circuit c = five();
    ASSERT_TRUE(c.shift_elements(2, 1));
    EXPECT_EQ(marks.mark[1], 11);
    EXPECT_EQ(marks.mark[2], 13);
    EXPECT_EQ(marks.mark[4], 15);
    // The marks go from 11, 13, 14, 15 to 11, 0, 13, 14, 15. Unlike siz, an opened mark does not
    // keep its old content.
    ASSERT_TRUE(c.shift_elements(2, -1));
    EXPECT_EQ(marks.mark[2], 0);
    EXPECT_EQ(marks.mark[3], 13);
    EXPECT_EQ(marks.mark[5], 15);
    // The list is a local held by address, so it has to be detached before it goes out of scope.
    detach_position_marks(&marks);
    ASSERT_TRUE(c.shift_elements(1, 1));
    EXPECT_EQ(marks.mark[1], 11);  // detached: left alone
}

TEST(CircuitNeighbours, TinySeriesInductorBesideAShuntInductorGoes)
{
    struct tiny_case {
        long double value;
        int left;
    };
    // Beside 1 uH the two values give ratios of 1e12 and 1e7. The first exceeds the 1e8 passed
    // below and the inductor goes; the second stays within it.
    for (const tiny_case k : {tiny_case{1e-18L, 2}, tiny_case{1e-13L, 3}}) {
        SCOPED_TRACE(static_cast<double>(k.value));
        circuit c = ladder({{C, P, 1e-9L}, {L, P, 1e-6L}, {L, S, k.value}});
        int pos = 2;
        c.check_neighbour_values(pos, 1e8);
        EXPECT_EQ(c.nele, k.left);
        EXPECT_EQ(pos, 2);
    }
}

TEST(CircuitNeighbours, RemovalBeforePosKeepsPosOnItsElementAndMovesTheCursor)
{
    // Beside a 2 nF shunt capacitor a 1000 F series capacitor is a short and goes; a 1 pF
    // series capacitor stays.
    circuit c = ladder({{C, P, 1e-9L}, {C, S, 1e3L}, {C, P, 2e-9L}, {C, S, 1e-12L}});
    int pos = 3;
    c.iwork3 = 4;
    // The removed element stands at 2, before both indices. pos drops from 3 to 2 and iwork3 from
    // 4 to 3, so each still names the element it named before.
    c.check_neighbour_values(pos, 1e8);
    EXPECT_EQ(c.nele, 3);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(c.siz[2], 2e-9L);
    EXPECT_EQ(c.siz[3], 1e-12L);
    EXPECT_EQ(c.iwork3, 3);
}

TEST(CircuitNeighbours, CursorPassedAsPosMovesOnce)
{
    circuit c = ladder({{C, P, 1e-9L}, {C, S, 1e3L}, {C, P, 2e-9L}});
    c.iwork3 = 3;
    // Here pos is a reference to iwork3 itself. Correcting both separately would lower the same
    // integer twice and give 1 instead of 2.
    c.check_neighbour_values(c.iwork3, 1e8);
    EXPECT_EQ(c.iwork3, 2);
}

TEST(CircuitNeighbours, CompoundReferencesItsTankParts)
{
    // Shunt series-LC tank; a series inductor neighbour of 1e-20 H is negligible beside 1 uH.
    circuit c = ladder({{L, S, 1e-20L}, {T, P, 1e-6L, 1e-9L}, {C, S, 1e6L}});
    // Each neighbour is measured against the tank part of its own kind: the inductor against 1 uH,
    // the capacitor against 1 nF. Both go, and losing the left one moves pos to 1.
    int pos = 2;
    c.check_neighbour_values(pos, 1e8);  // 1e6 F in series is a short beside 1 nF
    EXPECT_EQ(c.nele, 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(c.typ[1], T);
}

TEST(CircuitRegroup, ShuntInductorAndCapacitorPair)
{
    circuit c = ladder({{L, P, 1e-6L}, {C, P, 1e-6L}});
    c.sizq[2] = 100;
    c.sizq[1] = 50;
    // The pair resonates at 1/sqrt(1e-6 * 1e-6) = 1e6, which both members get as wo. The loss
    // resistances use that frequency, giving 100 / (1e6 * 1e-6) = 100 for the capacitor and 1 / 50
    // = 0.02 for the inductor.
    c.regroup_elements();
    EXPECT_EQ(c.ires[1], 1);
    EXPECT_EQ(c.ires[2], -1);
    EXPECT_NEAR(c.wo[1], 1e6L, 64 * eps * 1e6L);
    EXPECT_NEAR(c.wo[2], 1e6L, 64 * eps * 1e6L);
    EXPECT_NEAR(c.sizr[2], 100.0L, 64 * eps * 100);  // Q / (w C)
    EXPECT_NEAR(c.sizr[1], 1e6L * 1e-6L / 50, 64 * eps);  // w L / Q
}

TEST(CircuitRegroup, UnpairedCompoundRunsAtItsTankFrequency)
{
    // The tank's own parts give 1/sqrt(1e-6 * 1e-9), about 3.16e7, so a compound needs no partner
    // to leave the cut-off.
    circuit c = ladder({{C, P, 1e-9L}, {T, S, 1e-6L, 1e-9L}, {C, P, 1e-9L}});
    c.regroup_elements();
    EXPECT_EQ(c.ires[2], 0);
    EXPECT_NEAR(c.wo[2], 1.0L / std::sqrt(1e-15L), 1e3L * eps * 3.2e7L);
    EXPECT_EQ(c.wo[1], 1e6L);  // plain unpaired: the cut-off
}

struct regroup_case {
    const char* name;
    std::uint8_t t1, o1, t2, o2;
    bool paired;
};

// A pair needs equal orientation and different kinds. It need not be an inductor with a capacitor.
TEST(CircuitRegroup, PairingRules)
{
    const regroup_case cases[] = {
        {"LC shunt", L, P, C, P, true},    {"LC series", L, S, C, S, true},
        {"orientations differ", L, S, C, P, false},
        {"kinds equal", C, P, C, P, false}, {"resistor and capacitor", R, P, C, P, true},
    };
    for (const regroup_case& k : cases) {
        SCOPED_TRACE(k.name);
        circuit c = ladder({{k.t1, k.o1, 1e-6L}, {k.t2, k.o2, 1e-6L}, {C, P, 1e-9L}});
        // The third element stays in the arrays but outside the ladder, so content past nele must
        // not affect the pairing.
        c.nele = 2;
        c.regroup_elements();
        EXPECT_EQ(c.ires[1], k.paired ? 1 : 0);
        EXPECT_EQ(c.ires[2], k.paired ? -1 : 0);
    }
}

TEST(CircuitRegroup, MergedNeighbourOrPartnerPreventsPairing)
{
    // The first two elements would pair on their own; the merged type at 3, right behind them, is
    // what stops it.
    circuit c = ladder({{L, P, 1e-6L}, {C, P, 1e-6L}, {L, S, 1e-6L}, {L, P, 1e-6L}});
    c.typ[3] = circuit::merged;
    c.regroup_elements();
    EXPECT_EQ(c.ires[1], 0);

    circuit d = ladder({{L, P, 1e-6L}, {C, P, 1e-6L}, {L, S, 1e-6L}});
    // Here the capacitor carries a partner element of its own, which also rules the pair out.
    d.lpas[2] = 1;
    d.pastyp[2] = C;
    d.regroup_elements();
    EXPECT_EQ(d.ires[1], 0);

    circuit e = ladder({{T, P, 1e-6L, 1e-9L}, {C, P, 1e-6L}, {L, S, 1e-6L}});
    e.regroup_elements();
    EXPECT_EQ(e.ires[1], 0);  // a compound member needs its resistor
    e.tr[1] = 1;
    e.regroup_elements();
    EXPECT_EQ(e.ires[1], 1);
    // A shunt compound paired with a shunt capacitor runs at 1/sqrt(C tl).
    EXPECT_NEAR(e.wo[1], 1.0L / std::sqrt(1e-12L), 64 * eps * 1e6L);
}

TEST(CircuitRegroup, RangeTakesInAPairItCuts)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, S, 1e-9L}, {L, P, 1e-6L}});
    c.regroup_elements();
    ASSERT_EQ(c.ires[2], 1);
    ASSERT_EQ(c.ires[3], -1);
    c.siz[3] = 4e-9L;
    // The range begins at the second half of the pair 2 and 3, so it has to widen back to 2.
    // Otherwise wo[2] would keep the value for 1 nF, about 3.16e7, instead of about 1.58e7 for 4
    // nF.
    c.regroup_range(3, 4);
    EXPECT_EQ(c.ires[2], 1);
    EXPECT_EQ(c.ires[3], -1);
    EXPECT_NEAR(c.wo[2], 1.0L / std::sqrt(4e-15L), 1e3L * eps * 1.6e7L);
}

TEST(CircuitRegroup, NegativeValuesGiveFiniteFrequencies)
{
    // The product of the two values is -1e-12, whose plain square root would be NaN and would
    // spread into wo and sizr.
    circuit c = ladder({{L, P, -1e-6L}, {C, P, 1e-6L}});
    c.sizq[2] = 100;
    c.regroup_elements();
    EXPECT_TRUE(std::isfinite(c.wo[1]));
    EXPECT_TRUE(std::isfinite(c.sizr[2]));
}

TEST(CircuitRegroup, ExtraPartnerLossByItsIndexOnly)
{
    circuit c = ladder({{C, P, 1e-9L}, {L, S, 1e-6L}, {C, P, 1e-9L}});
    c.ipas[1] = 2;
    // The block 1..3 finds its extra element through icr, which indexes the xpas tables. The loss
    // is 100 / (1e6 * 1e-6) = 100.
    c.icr[1] = 3;
    c.xpastyp[3] = C;
    c.xpassiz[3] = 1e-6L;
    c.xpassizq[3] = 100;
    c.xpaswo[3] = 1e6L;
    c.regroup_elements();
    EXPECT_NEAR(c.xpassizr[3], 100.0L, 64 * eps * 100);
    c.icr[1] = 5000;  // out of the table: no write anywhere
    c.regroup_elements();
}

}  // namespace
