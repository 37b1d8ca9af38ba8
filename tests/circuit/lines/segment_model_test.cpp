// Segment line models (plain, short wide section, corner, gap piece, coupled pair), the
// substrate's corner capacitance model, the gap model, the widths from impedance and the
// update of a whole filter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "circuit/lines/width_table.h"
#include "substrate_fixture.h"

namespace {

const tsub alumina = substrate(2, 9.8L, 0.635e-3L, 5e-6L);

tseg line_of_width(long double W, long double So)
{
    tseg g;
    g.segtximp = 2;
    g.segWid = W;
    g.So = g.Sbas = So;
    return g;
}

TEST(SegmentModel, NoMediumOnlyClearsTheEndValues)
{
    tseg g = line_of_width(1e-3L, 0.01L);
    g.segtximp = 0;
    g.cap = g.viaind = g.capj = 1;
    g.Zo = 77;
    EXPECT_TRUE(g.compute_line_model(alumina, param()));
    EXPECT_EQ(g.cap, 0.0L);
    EXPECT_EQ(g.capj, 0.0L);
    EXPECT_EQ(g.Zo, 77.0L);
    tseg n = line_of_width(0, 0.01L);
    EXPECT_FALSE(n.compute_line_model(alumina, param()));
}

TEST(SegmentModel, PlainLineFollowsTheSubstrateModel)
{
    tseg g = line_of_width(0.6e-3L, 0.01L);
    ASSERT_TRUE(g.compute_line_model(alumina, param()));
    long double sq = 0;
    EXPECT_EQ(g.Zo, alumina.line_impedance_at(0.6e-3L, sq));
    EXPECT_EQ(g.sqere, sq);
    EXPECT_NEAR(static_cast<double>(g.Vo * g.sqere), 299792458.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(g.Lo / g.Co), static_cast<double>(g.Zo * g.Zo), 1e-9);
    // Exactly 0.750001 times the length counts as a plain line even with a capacitor.
    tseg w = line_of_width(0.750001L * 1e-3L, 1e-3L);
    w.seglseg = 1;
    w.captyp = 2;
    ASSERT_TRUE(w.compute_line_model(alumina, param()));
    EXPECT_EQ(w.Zo, alumina.line_impedance_at(w.segWid, sq));
}

// A capacitor section wider than 0.75 of its length: on microstrip it is its line (its ends
// are the width steps, whose capacitance the junction model adds); on stripline the overhang
// ends beyond 0.75 of its length add capacitance, sqere held at 1 or more.
TEST(SegmentModel, ShortWideSectionAddsItsOverhangsAndKeepsSqereAtLeastOne)
{
    // Microstrip and stripline take a wide section as its line (their step models are of the
    // full widths); the other media add its overhangs.
    const tsub strip = substrate(1, 9.8L, 0.635e-3L, 5e-6L);
    const tsub covered = substrate(3, 9.8L, 0.635e-3L, 5e-6L, 2e-3L);
    for (const tsub* s : {&alumina, &strip, &covered}) {
        SCOPED_TRACE(s->tsubtype);
        tseg g = line_of_width(4e-3L, 1e-3L);
        g.seglseg = 1;
        g.captyp = 2;
        ASSERT_TRUE(g.compute_line_model(*s, param()));
        tseg plain = line_of_width(4e-3L, 1e-3L);
        plain.compute_line_model(*s, param());
        if (s->tsubtype == 2 || s->tsubtype == 1)
            EXPECT_EQ(g.Co, plain.Co);
        else
            EXPECT_GT(g.Co, plain.Co);  // the two overhang ends add capacitance
        EXPECT_GE(g.sqere, 1.0L);
        EXPECT_NEAR(static_cast<double>(g.Vo * g.sqere), 299792458.0, 1e-6);
    }
    const tsub air = substrate(1, 1.0L, 0.635e-3L, 5e-6L);
    tseg a = line_of_width(4e-3L, 1e-3L);
    a.seglseg = 1;
    a.captyp = 2;
    ASSERT_TRUE(a.compute_line_model(air, param()));
    EXPECT_GE(a.sqere, 1.0L - 1e-15L);
}

TEST(SegmentModel, CornerInductanceDoesNotDependOnTheDielectric)
{
    const long double W = 0.6e-3L;
    tseg g = line_of_width(W, 0.05L);
    g.lcorner = 1;
    g.iport = 2;
    ASSERT_TRUE(g.compute_line_model(alumina, param()));
    EXPECT_EQ(g.iport, 0);
    EXPECT_EQ(g.So, W * sqrt2 / 2);
    EXPECT_EQ(g.Sbas, g.So);
    long double C = 0, L = 0, C0 = 0, L0 = 0;
    alumina.effective_constants_at(W, C, L);
    tsub air = alumina;
    air.tsuber = air.sqrt_er = 1;
    air.effective_constants_at(W, C0, L0);
    EXPECT_NEAR(static_cast<double>(L / L0), 1.0, 1e-15);  // a strip's inductance is the air one
    // Zo is then the quasi-static impedance of the model's capacitance per length r:
    // sqrt(eeff) / (r c) with eeff = C/C0.
    const long double r = C / (W / 2), eeff = C / C0;
    EXPECT_NEAR(static_cast<double>(g.Zo), static_cast<double>(std::sqrt(eeff) / (r * light_speed)), 1e-12);
    EXPECT_NEAR(static_cast<double>(g.Lo * g.So), static_cast<double>(L), 1e-24);
    // On air: L = (x/2)^2 / (C c^2); width 0 has no capacitance.
    air.effective_constants_at(W, C0, L0);
    EXPECT_NEAR(static_cast<double>(L0), static_cast<double>((W / 2) * (W / 2) / (C0 * light_speed * light_speed)), 1e-24);
    EXPECT_EQ(alumina.width_capacitance(0), 0.0L);
}

// The gap model stands on the coupled pair of its work segment: with the coupled-line model
// its capacitances are positive, the series one falls as the gap widens, and a gap of no
// width or spacing is still refused.
TEST(SegmentModel, GapCapacitancesComeFromTheCoupledPair)
{
    long double last = 1.0L;
    for (long double spacing : {0.05e-3L, 0.1e-3L, 0.3e-3L, 1e-3L}) {
        tgap gap;
        gap.width = 0.6e-3L;
        gap.spacing = spacing;
        ASSERT_TRUE(gap.compute_capacitances(alumina, param())) << static_cast<double>(spacing);
        EXPECT_GT(gap.shunt_cap, 0.0L);
        EXPECT_GT(gap.series_cap, 0.0L);
        EXPECT_LT(gap.series_cap, last);
        last = gap.series_cap;
    }
    tgap gap;
    gap.width = 0.6e-3L;
    gap.spacing = 0;
    EXPECT_FALSE(gap.compute_capacitances(alumina, param()));
    EXPECT_EQ(gap.series_cap, 0.0L);
    tseg g = line_of_width(0.6e-3L, 0.1e-3L);
    g.lgaponly = 1;
    g.Co = g.Ce = 5;
    EXPECT_TRUE(g.compute_line_model(alumina, param()));
    EXPECT_GT(g.Co, 0.0L);
    EXPECT_GT(g.Ce, 0.0L);
    EXPECT_LT(g.Co, 1e-12L);
}

// A coupled pair's modes come from its width and gap (coupled_models_test.cpp checks the
// values); the pair fills its single line of the same width and, in configuration 3, the
// open-end capacitance.
TEST(SegmentModel, CoupledPairGetsItsModesAndFillsItsSingleLine)
{
    tseg g = line_of_width(0.6e-3L, 0.01L);
    g.iport = 3;
    g.segGap = 0.2e-3L;
    g.Ze = 70;
    g.Zo = 36;
    g.sqere = 2.6L;
    g.sqero = 2.4L;
    ASSERT_TRUE(g.compute_line_model(alumina, param()));
    EXPECT_NE(g.Ze, 70.0L);
    EXPECT_GT(g.Ze, g.Zo);
    EXPECT_GT(g.sqere, g.sqero);  // the even mode has more of its field in the dielectric
    EXPECT_NEAR(static_cast<double>(g.Ce), static_cast<double>(g.sqere / (g.Ze * light_speed)), 1e-24);
    EXPECT_NEAR(static_cast<double>(g.Co), static_cast<double>(g.sqero / (g.Zo * light_speed)), 1e-24);
    long double sq = 0;
    EXPECT_EQ(g.Zo1, alumina.line_impedance_at(0.6e-3L, sq));
    EXPECT_GT(g.cap, 0.0L);  // configuration 3 has open ends
    g.segGap = 0;
    EXPECT_FALSE(g.compute_line_model(alumina, param()));
}

TEST(SegmentModel, UpdateOfAnEmptyFilterStillDoesTheDiplexerTables)
{
    auto t = std::make_unique<transline>();
    t->tsub = alumina;
    t->seg[0] = line_of_width(0.6e-3L, 0.01L);
    t->dseg[1] = line_of_width(0.6e-3L, 0.01L);
    t->param.diplex = 1;
    t->update_line_models();
    EXPECT_EQ(t->seg[0].Zo, 1.0L);  // Ns = -1: untouched
    EXPECT_NE(t->dseg[1].Zo, 1.0L);
}

TEST(PhysicalWidths, WideLineOnlyWithTuningValueAndKeptWithTheKeepFlag)
{
    invalidate_width_table();
    tseg g;
    g.Zo = 50;
    g.Sbas = g.So = 1e-9L;  // far shorter than wide
    g.segtl = 0;
    const double w = 2 * 3.14159265358979 * 1e9;
    const long double W = g.compute_physical_default(w, alumina, param());
    EXPECT_GT(W, 0.0L);
    EXPECT_FALSE(g.seglfat);
    EXPECT_EQ(g.segwidfat, 0.0L);
    g.Zo = 50;
    g.segtl = 1e-9L;
    g.So = g.Sbas = 1e-10L;
    const long double Wf = g.compute_physical(w, alumina, false, param());
    ASSERT_TRUE(g.seglfat);
    EXPECT_GT(g.segwidfat, 0.0L);
    EXPECT_GT(Wf, 0.0L);
    // With the keep flag a wide line stays wide even when it no longer qualifies.
    g.Zo = 50;
    g.So = g.Sbas = 1.0L;
    g.compute_physical(w, alumina, true, param());
    EXPECT_TRUE(g.seglfat);
}

TEST(PhysicalWidths, FailedLookupPassesThrough)
{
    tsub bad = alumina;
    bad.tsubt = 0;  // the table cannot be built
    tseg g;
    g.Zo = 50;
    g.So = g.Sbas = 0.01L;
    EXPECT_EQ(g.compute_physical_default(1e9, bad, param()), -1.0L);
    tstub s;
    s.stubZo = 50;
    s.stubSo = s.stubSbas = 0.01L;
    EXPECT_EQ(s.compute_physical(1e9, bad, param()), -1.0L);
    EXPECT_EQ(s.stubtximp, 2);
}

// Widths at the limits: a stub whose impedance asks for a wider (narrower) line than the
// limit gets exactly the limit, and its line values follow that width.
class PhysicalWidthLimits : public ::testing::Test {
protected:
    void TearDown() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
    }
};

TEST_F(PhysicalWidthLimits, StubWidthsAreClippedToTheLimits)
{
    tstub s;
    s.stubZo = 5;
    s.stubSo = s.stubSbas = 0.01L;
    set_width_upper_limit(2e-3L);
    EXPECT_EQ(s.compute_physical(1e9, alumina, param()), 2e-3L);
    set_width_upper_limit(0.0L);
    set_width_lower_limit(1e-3L);
    tstub n;
    n.stubZo = 100;
    n.stubSo = n.stubSbas = 0.01L;
    EXPECT_EQ(n.compute_physical(1e9, alumina, param()), 1e-3L);
    long double sq = 0;
    EXPECT_NEAR(static_cast<double>(n.stubZo), static_cast<double>(alumina.line_impedance_at(1e-3L, sq)), 1e-9);
}

}  // namespace
