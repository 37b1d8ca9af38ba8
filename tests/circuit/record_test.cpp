// The circuit record: start values, reset, whole copies and the capacities.

#include <gtest/gtest.h>

#include "circuit/circuit.h"

namespace {

// A default record is checked field by field, then serves as the yardstick for clear, copying and
// table bounds. Most checks compare whole records, so a new field has to take part in equality to
// be covered.
TEST(CircuitRecord, StartsEmptyWithItsDefaults)
{
    const circuit c;
    EXPECT_EQ(c.nele, 0);
    EXPECT_EQ(c.ntabzs, -1);
    EXPECT_EQ(c.ntabzl, -1);
    EXPECT_EQ(c.ntab, -1);
    EXPECT_EQ(c.tubsel, -1);
    EXPECT_EQ(c.src, 'V');
    EXPECT_EQ(c.Wo, 1.0L);
    EXPECT_EQ(c.W2, 1.0L);
    EXPECT_EQ(c.wbas, 1.0L);
    EXPECT_EQ(c.TubVal, -1.0L);
    EXPECT_EQ(c.typesense, 70);
    EXPECT_EQ(c.ori1, 4);
    // The loop runs over the full array length, so index 0 and the spare entries behind the last
    // element must hold the start values too.
    for (int i = 0; i < circuit::positions; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.typ[i], 70);
        EXPECT_EQ(c.pastyp[i], 70);
        EXPECT_EQ(c.xpastyp[i], 70);
        EXPECT_EQ(c.ori[i], 4);
        EXPECT_EQ(c.wo[i], 1.0L);
        EXPECT_EQ(c.paswo[i], 1.0L);
        EXPECT_EQ(c.bwo[i], 1.0L);
        EXPECT_EQ(c.bpaswo[i], 1.0L);
        EXPECT_EQ(c.indk[i], 1.0);
        EXPECT_EQ(c.bindk[i], 1.0);
        EXPECT_EQ(c.siz[i], 0.0L);
        EXPECT_EQ(c.ires[i], 0);
        EXPECT_EQ(c.desig[i], 0);
        EXPECT_EQ(c.lbal[i], 0);
    }
    EXPECT_EQ(c.rg, 0.0L);
    EXPECT_EQ(c.rl, 0.0L);
    EXPECT_EQ(c.timestamp[0], 0);
    EXPECT_EQ(c.ampcomp, ampcomp{});
}

TEST(CircuitRecord, ClearKeepsPlotCopyAndExportSettings)
{
    circuit c;
    c.plot.x = 7;
    c.copy.start_x = 11;
    c.orvex_discretes.TavikEMpoints = 99;
    c.nele = 5;
    c.siz[3] = 1e-9L;
    c.typ[3] = 2;
    c.ntabzl = 4;
    c.ampcomp.lacomp = 1;
    c.param.cutfr = 123.0;
    c.clear();

    // The expected record is a new one with just the three surviving groups copied in, so a
    // compared field that clear forgets makes the records differ.
    circuit fresh;
    fresh.plot = c.plot;
    fresh.copy = c.copy;
    fresh.orvex_discretes = c.orvex_discretes;
    EXPECT_EQ(c, fresh);
    EXPECT_EQ(c.plot.x, 7);
    EXPECT_EQ(c.copy.start_x, 11);
    EXPECT_EQ(c.orvex_discretes.TavikEMpoints, 99);
}

TEST(CircuitRecord, AssignmentCopiesWholeTablesIndependently)
{
    circuit a;
    // The count fields hold the last used index: 39 means rows 0 to 39, and -1 an empty table.
    a.ntabzs = 39;
    for (int i = 0; i <= 39; ++i) {
        a.zsomega[i] = 1000.0L * (i + 1);
        a.zs[i] = complexl(50.0L + i, -1.0L * i);
    }
    circuit b;
    b = a;
    EXPECT_EQ(b, a);
    for (int i = 0; i <= 39; ++i) {
        EXPECT_EQ(b.zsomega[i], a.zsomega[i]);
        EXPECT_EQ(b.zs[i], a.zs[i]);
    }
    // Changing b must not reach a, whose row 5 still reads 50 + 5 = 55, -5 and 1000 * 6 = 6000.
    b.zs[5] = complexl(1.0L, 1.0L);
    b.zsomega[5] = 1.0L;
    EXPECT_EQ(a.zs[5], complexl(55.0L, -5.0L));
    EXPECT_EQ(a.zsomega[5], 6000.0L);
}

TEST(CircuitRecord, FullTerminationGridLeavesFollowingMembersAlone)
{
    circuit c;
    const circuit before = c;
    c.ntabzl = 48;  // 49 rows, the most a termination grid delivers
    for (int i = 0; i <= 48; ++i) {
        c.zlomega[i] = i + 1.0L;
        c.zl[i] = complexl(i, i);
    }
    // Writing rows 0 to 48 must not spill into other members or into row 49.
    EXPECT_EQ(c.ntabzs, before.ntabzs);
    EXPECT_EQ(c.lpolzl, before.lpolzl);
    EXPECT_EQ(c.zs[0], before.zs[0]);
    EXPECT_EQ(c.zin[0], before.zin[0]);
    EXPECT_EQ(c.zlomega[49], 0.0L);
    EXPECT_EQ(c.zl[49], complexl());
}

TEST(CircuitRecord, CapacitiesLeaveRoomForSentinelsAndHandOver)
{
    EXPECT_EQ(circuit::max_elements, 49);
    // At least 52 entries leave index 0 and two positions beyond 49 free.
    EXPECT_GE(circuit::positions, circuit::max_elements + 3);
    EXPECT_EQ(circuit::table_size, 152);
}

}  // namespace
