/*
 * Checks the defaults, the field layout and the copying of the parameter block, of two smaller
 * records and of the capacity notices. Layout is tested with offsetof and a raw byte comparison,
 * so a field moved within a run or a default that changes shows up here. The notice test goes
 * through two globals that its handler writes, and it puts the earlier handler back before it
 * ends.
 */
#include "numeric/param.h"

#include "numeric/capacity.h"
#include "numeric/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

// 20 log10(sqrt(2)/2) = -10 log10(2), the half-power level in dB.
const double half_power_db_reference = -10.0 * std::log10(2.0);

TEST(Param, HalfPowerLevelIsNegative)
{
    const param p;
    EXPECT_LT(p.equdb, 0.0);
    // The reference is about -3.0103, so the tolerance is 4 * 2.2e-16 * 3.01, about 2.7e-15: room
    // for rounding in the last places and nothing more.
    EXPECT_NEAR(p.equdb, half_power_db_reference,
                4 * std::numeric_limits<double>::epsilon() * std::fabs(half_power_db_reference));
}

TEST(Param, FiveFieldsDefaultToOneOrTheHalfPowerLevelAndTheRestToZero)
{
    param p;
    EXPECT_EQ(p.range, 1.0);
    EXPECT_EQ(p.ranged, 1.0);
    EXPECT_EQ(p.rmid, 1.0);
    EXPECT_EQ(p.equw2, 1.0);
    EXPECT_EQ(p.equw1, 0.0);
    // With the five set apart, every byte of the block is zero: every int, flag, double and
    // array entry (no negative zeros either).
    p.range = p.ranged = p.rmid = p.equw2 = p.equdb = 0.0;
    // memcmp also reads padding, such as the unused bytes of an 80-bit long double, so
    // construction has to clear raw bytes as well as values.
    unsigned char zeros[sizeof(param)] = {};
    EXPECT_EQ(std::memcmp(&p, zeros, sizeof(param)), 0);
}

TEST(Param, RunsHoldTheIntsFlagsDoublesAndArraysInOrder)
{
    // 33 ints, 92 flag bytes, 74 doubles, two arrays of 16 extended reals.
    EXPECT_EQ(offsetof(param, lgsplaneup) - offsetof(param, sigdig), 32 * sizeof(std::int32_t));
    EXPECT_EQ(offsetof(param, zoom) - offsetof(param, lgsplaneup), sizeof(std::int32_t));
    EXPECT_EQ(offsetof(param, adjradlen) - offsetof(param, zoom), 91u);
    EXPECT_EQ(offsetof(param, TOffsetval) - offsetof(param, bitres), 73 * sizeof(double));
    // Between runs just the order is checked, because alignment may put a gap there.
    EXPECT_GT(offsetof(param, bitres), offsetof(param, adjradlen));
    EXPECT_GT(offsetof(param, ncpassN), offsetof(param, TOffsetval));
    EXPECT_EQ(offsetof(param, ncstopN) - offsetof(param, ncpassN), 16 * sizeof(long double));
    EXPECT_EQ(offsetof(param, sigdig), 0u);
}

TEST(Param, DefaultBlocksCompareEqualFieldByField)
{
    const param a;
    param b;
    EXPECT_TRUE(a == b);
    // The last entry of the last array: a comparison that stops early would miss it.
    b.ncstopN[15] = 1.0L;
    EXPECT_FALSE(a == b);
    b.ncstopN[15] = 0.0L;
    b.plasymCheck = 1;
    EXPECT_FALSE(a == b);
}

TEST(Param, CopyAndAssignmentCarryEveryRun)
{
    param a;
    // The first and last int, the last flag, the last double and the last array entry are among
    // the fields set, so a copy that cuts a run short fails.
    a.sigdig = 7;
    a.lgsplaneup = -3;
    a.lopas = 1;
    a.adjradlen = 1;
    a.cutfr = 1e3;
    a.TOffsetval = 2.5;
    a.ncpassN[1] = 0.25L;
    a.ncstopN[16 - 1] = 4.0L;

    const param copied(a);
    param assigned;
    assigned = a;
    EXPECT_TRUE(copied == a);
    EXPECT_TRUE(assigned == a);

    // Values, not references: changing the source leaves the copies alone.
    a.cutfr = 5.0;
    a.ncpassN[1] = 0.0L;
    EXPECT_EQ(copied.cutfr, 1e3);
    EXPECT_EQ(assigned.ncpassN[1], 0.25L);
}

TEST(Poly2Init, ConstructorBuildsTheBlockAndCopiesCarryTheValidByte)
{
    poly2_init record;
    EXPECT_TRUE(record.param == param());
    record.val = 1;
    record.param.norder = 5;
    const poly2_init copy = record;
    EXPECT_EQ(copy.val, 1);
    EXPECT_EQ(copy.param.norder, 5);
    EXPECT_EQ(offsetof(poly2_init, val), 0u);
}

TEST(Plot, IsSixZeroWordsAfterConstruction)
{
    const plot p;
    EXPECT_EQ(sizeof(plot), 6 * sizeof(std::int32_t));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    for (std::int32_t w : p.w) EXPECT_EQ(w, 0);
    plot q;
    q.x = 3;
    q.w[3] = -1;
    const plot r = q;
    EXPECT_TRUE(r == q);
    EXPECT_FALSE(r == p);
}

// Records what the capacity notice path passes on.
capacity_notice last_notice{};
int notices_seen = 0;
void record_notice(const capacity_notice& n)
{
    last_notice = n;
    ++notices_seen;
}

TEST(CapacityNotice, ReachesTheInstalledHandlerAndIsCounted)
{
    // The count is not reset here, so the test measures its growth.
    const long before = capacity_refusal_count();
    notices_seen = 0;
    const capacity_notice_handler previous = set_capacity_notice_handler(record_notice);
    report_capacity_exceeded("test operation", 205, 203);
    EXPECT_EQ(notices_seen, 1);
    EXPECT_STREQ(last_notice.operation, "test operation");
    EXPECT_EQ(last_notice.needed, 205);
    EXPECT_EQ(last_notice.limit, 203);
    // The setter returns the handler it replaces, so this call both restores and checks. The next
    // report then adds to the count, giving 2, without reaching record_notice.
    EXPECT_EQ(set_capacity_notice_handler(previous), record_notice);
    report_capacity_exceeded("without handler", 1, 0);
    EXPECT_EQ(notices_seen, 1);
    EXPECT_EQ(capacity_refusal_count(), before + 2);
}

}  // namespace
