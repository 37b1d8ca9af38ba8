/*
 * Checks the search that finds the strip width for a wanted impedance on a substrate, together
 * with the impedance table behind it. The round-trip cases run a lookup, feed the width it found
 * to line_impedance_at, and require the model to give the wanted impedance back within a tight
 * relative bound. Other cases pin the refusals, which return -1, the width limits and the number
 * of table builds. The table, its build counter and the limits are shared state outside the
 * lookups, so the fixture resets the table and the limits around each case, and build counts are
 * compared with a count taken at the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "circuit/lines/line_models.h"
#include "circuit/lines/substrate_fixture.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/width_table.h"

namespace {

// The line quantities of one lookup.
struct lookup {
    // Z, So and PVo carry input into the search and results out of it. So starts at 1 because 0
    // means a line without physical length, for which the width is 0.
    long double Z, So = 1.0L, sqere = 1.0L, PVo = 100.0L, Vo = 0, Lo = 0, Co = 0;
    // The 9 is only a marker: after a run it tells losses left alone (still 9) from losses cleared
    // to 0.
    long double Ao = 9, Aco = 9, Ado = 9, Aro = 9;
    long double width = 0;
    explicit lookup(long double z) : Z(z) {}
    // Returns the lookup itself so that a result can be read in the same expression. A second run
    // would start from the Z, So and PVo the first one left, so the cases make a new lookup for
    // each search.
    lookup& run(const tsub& s, long double Sbas = 1.0L)
    {
        width = width_for_impedance(Z, Sbas, So, sqere, PVo, Vo, Lo, Co, Ao, Aco, Ado, Aro, 1e9,
                                    s, param());
        return *this;
    }
};

class WidthTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        invalidate_width_table();
        // A limit of 0 means no limit. One left over from an earlier case would clamp the widths
        // of the next.
        lines_state().width_upper_limit = 0.0L;
        lines_state().width_lower_limit = 0.0L;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(WidthTable, ClosedFormKindsRoundTripToTheirImpedance)
{
    const tsub cases[] = {
        substrate(1, 2.2L, 1.5e-3L, 17.5e-6L),
        substrate(2, 9.8L, 0.635e-3L, 17.5e-6L),
        substrate(3, 9.8L, 0.635e-3L, 17.5e-6L, 2e-3L),
        substrate(6, 2.2L, 0.5e-3L, 17.5e-6L, 1.0e-3L),
    };
    // Steps of 10 are exact in floating point, so the loop does reach 150: 15 impedances for each
    // substrate.
    for (const tsub& s : cases)
        for (long double z = 10.0L; z <= 150.0L; z += 10.0L) {
            // Half of 17.5 um is 8.75 um, more than the 7.8 um that 140 ohm would need, so kinds 2
            // and 3 are refused at 140 and 150.
            if ((s.tsubtype == 2 || s.tsubtype == 3) && z > 130.0L) {
                // Narrower than half its copper: 140 ohm on alumina with 17.5 um is 7.8 um wide.
                lookup l(z);
                EXPECT_EQ(l.run(s).width, -1.0L) << z;
                continue;
            }
            lookup l(z);
            l.run(s);
            ASSERT_GT(l.width, 0.0L) << s.tsubtype << " " << z;
            long double sq = 0.0L;
            EXPECT_LT(std::fabs(s.line_impedance_at(l.width, sq) / z - 1.0L), 1e-13L)
                << s.tsubtype << " " << z;
            EXPECT_LT(std::fabs(l.Z / z - 1.0L), 1e-13L);
            EXPECT_EQ(l.Ao, 9.0L);  // lossless: the loss hook writes no attenuation
        }
}

TEST_F(WidthTable, LayeredKindsAreRefinedOnTheirModel)
{
    // 60 table points, then Newton on the layered solution as for the closed forms.
    const tsub cases[] = {
        substrate(3, 9.8L, 0.635e-3L, 17.5e-6L, 1e-3L),
        substrate(4, 3.0L, 0.254e-3L, 17.5e-6L, 3e-3L, 0.5e-3L),
        substrate(5, 3.0L, 0.254e-3L, 17.5e-6L, 2e-3L, 0.5e-3L),
    };
    for (const tsub& s : cases)
        for (long double z = 30.0L; z <= 130.0L; z += 20.0L) {
            lookup l(z);
            l.run(s);
            ASSERT_GT(l.width, 0.0L) << s.tsubtype << " " << z;
            long double sq = 0.0L;
            EXPECT_LT(std::fabs(s.line_impedance_at(l.width, sq) / z - 1.0L), 1e-12L) << s.tsubtype << " " << z;
            EXPECT_LT(std::fabs(l.Z / z - 1.0L), 1e-12L) << s.tsubtype << " " << z;
            // Exact equality ties sqere to the model at the returned width; a value interpolated
            // between table points would hardly pass.
            EXPECT_EQ(l.sqere, sq);
        }
    // Read after the loops, so this is the size of the table built last, the one for kind 5.
    EXPECT_EQ(line_width_table_state().n, 60);
}

// A search asked again is answered from what it found before, so each substrate field must tell
// its searches apart: substrates one field apart (permittivity, height, cover, gap, copper,
// kind), asked in turn for the same impedances twice over, each get a width of their own that
// gives the impedance on their own model.
TEST_F(WidthTable, SearchesAskedAgainKeepEachSubstratesOwnWidth)
{
    const tsub base = substrate(5, 3.0L, 0.254e-3L, 17.5e-6L, 2e-3L, 0.5e-3L);
    tsub er = base, h = base, cover = base, gap = base, copper = base, kind = base;
    er.set_permittivity(3.5L);
    er.update_line_constants();
    h.tsubh = 0.3e-3L;
    h.update_line_constants();
    // The cover, gap, copper and kind are changed without update_line_constants, so these copies
    // keep the constants derived for base and differ from it in that one field.
    cover.tsubh2 = 2.5e-3L;
    gap.tsubs = 0.6e-3L;
    copper.tsubt = 35e-6L;
    kind.tsubtype = 4;
    const tsub* cases[] = {&base, &er, &h, &cover, &gap, &copper, &kind};
    long double first[std::size(cases)][2] = {};
    // The first pass makes 14 searches (7 substrates, 2 impedances) and stores their widths; the
    // second must return them bit for bit, although other substrates were searched in between.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t c = 0; c < std::size(cases); ++c)
            for (int k = 0; k < 2; ++k) {
                const long double z = k == 0 ? 50.0L : 90.0L;
                lookup l(z);
                l.run(*cases[c]);
                ASSERT_GT(l.width, 0.0L) << pass << " " << c << " " << z;
                long double sq = 0.0L;
                EXPECT_LT(std::fabs(cases[c]->line_impedance_at(l.width, sq) / z - 1.0L), 1e-12L)
                    << pass << " " << c << " " << z;
                if (pass == 0)
                    first[c][k] = l.width;
                else
                    EXPECT_EQ(l.width, first[c][k]) << c << " " << z;
                // Base has to stay first in cases: its widths must be stored before the others are
                // compared with them.
                if (c > 0) EXPECT_NE(first[c][k], first[0][k]) << c << " " << z;
            }
}

TEST_F(WidthTable, NewtonConvergesOnATenMicronLine)
{
    const tsub s = substrate(2, 9.8L, 0.1e-3L, 1e-6L);
    long double sq = 0.0L;
    // The impedance is computed from a known width, so the search can be judged on the width
    // itself: 1e-10 of 10 um is 1e-15 m.
    const long double z = s.line_impedance_at(10e-6L, sq);
    lookup l(z);
    l.run(s);
    EXPECT_LT(std::fabs(l.width / 10e-6L - 1.0L), 1e-10L);
}

TEST_F(WidthTable, LengthAndPerMetreValues)
{
    const tsub strip = substrate(1, 2.2L, 1.5e-3L, 17.5e-6L);
    lookup l(50.0L);
    l.run(strip, 0.02L);
    EXPECT_EQ(l.So, 0.02L);
    EXPECT_EQ(l.sqere, strip.sqrt_er);
    // With sqere = sqrt(2.2) = 1.483 and 50 ohm, Co is about 99 pF per metre and Lo = Co * Z * Z
    // about 247 nH per metre.
    EXPECT_LT(std::fabs(l.Co - l.sqere / (light_speed * l.Z)), 1e-25L);
    EXPECT_LT(std::fabs(l.Lo / (l.Co * l.Z * l.Z) - 1.0L), 1e-15L);
    EXPECT_EQ(l.PVo, 100.0L / l.sqere);

    const tsub micro = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    lookup m(50.0L);
    m.run(micro, 0.02L);
    // The length is scaled by sqrt_er / sqere. The stripline above has sqere equal to sqrt_er, so
    // its length stayed at 0.02.
    EXPECT_EQ(m.So, 0.02L * micro.sqrt_er / m.sqere);
}

TEST_F(WidthTable, NoPhysicalLengthTouchesNoTable)
{
    const tsub s = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    const long builds = line_width_table_state().builds;
    lookup l(50.0L);
    l.So = 0.0L;
    l.PVo = 50.0L;
    EXPECT_EQ(l.run(s, 0.3L).width, 0.0L);
    EXPECT_EQ(l.So, 0.3L);
    // Without a width there is no model to ask, so sqere comes from the velocity given: 100 / 50 =
    // 2.
    EXPECT_EQ(l.sqere, 2.0L);
    EXPECT_EQ(l.Co, 2.0L / (light_speed * 50.0L));
    EXPECT_EQ(line_width_table_state().builds, builds);
}

TEST_F(WidthTable, ZeroThicknessFailsAndTheTableStaysInvalid)
{
    const tsub s = substrate(2, 9.8L, 0.635e-3L, 0.0L);
    lookup l(50.0L);
    EXPECT_EQ(l.run(s).width, -1.0L);
    EXPECT_EQ(l.Z, 50.0L);  // outputs untouched
    EXPECT_FALSE(line_width_table_state().valid);
    lookup again(50.0L);
    // Asked a second time, so that a failed build cannot pass for a finished table.
    EXPECT_EQ(again.run(s).width, -1.0L);
    EXPECT_EQ(line_width_table(1e-3L, s), -1.0L);
}

TEST_F(WidthTable, TooNarrowIsRefusedWithTheLossesCleared)
{
    const tsub s = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    lookup l(400.0L);  // beyond the table: its narrow end, 0.4 t, below t/2
    // The narrow end is 0.4 * 17.5 = 7 um and the refusal starts below 8.75 um. The losses go from
    // 9 to 0 here.
    EXPECT_EQ(l.run(s).width, -1.0L);
    EXPECT_EQ(l.Ao, 0.0L);
    EXPECT_EQ(l.Aco, 0.0L);
    EXPECT_EQ(l.Ado, 0.0L);
    EXPECT_EQ(l.Aro, 0.0L);
}

TEST_F(WidthTable, UpperLimitGivesExactlyTheLimit)
{
    const tsub s = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    set_width_upper_limit(2e-3L);
    lookup l(5.0L);
    // Exact equality shows that the limit itself is returned, not a width refined near it.
    EXPECT_EQ(l.run(s).width, 2e-3L);
    set_width_upper_limit(0.0L);
    set_width_lower_limit(1e-3L);
    lookup m(100.0L);
    EXPECT_EQ(m.run(s).width, 1e-3L);
}

TEST_F(WidthTable, OneBuildPerSubstrateAndARebuildWhenTheyAlternate)
{
    const tsub a = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    const tsub b = substrate(2, 3.0L, 0.635e-3L, 17.5e-6L);
    const long start = line_width_table_state().builds;
    lookup(50.0L).run(a);
    lookup(60.0L).run(a);
    line_width_table(1e-3L, a);
    EXPECT_EQ(line_width_table_state().builds, start + 1);
    // A filter on another substrate gets its own widths, not the first substrate's.
    lookup lb(50.0L);
    lb.run(b);
    long double sq = 0.0L;
    EXPECT_LT(std::fabs(b.line_impedance_at(lb.width, sq) / 50.0L - 1.0L), 1e-13L);
    lookup(50.0L).run(a);
    // Only one table is kept: b replaced the table of a, so coming back to a costs a third build.
    EXPECT_EQ(line_width_table_state().builds, start + 3);
    // The invalidation call still forces a rebuild.
    invalidate_width_table();
    lookup(50.0L).run(a);
    EXPECT_EQ(line_width_table_state().builds, start + 4);
}

TEST_F(WidthTable, ForwardLookupFollowsTheModel)
{
    // 601 points; largest error (2.9e-5) next to the switch between the narrow and the wide
    // offset-stripline forms at W = 0.35 (b - t).
    const tsub s = substrate(6, 2.2L, 0.5e-3L, 17.5e-6L, 1.0e-3L);
    for (long double x : {0.1e-3L, 0.5e-3L, 2e-3L}) {
        long double sq = 0.0L;
        EXPECT_LT(std::fabs(line_width_table(x, s) / s.line_impedance_at(x, sq) - 1.0L), 5e-5L)
            << x;
    }
}

TEST_F(WidthTable, PortWidthsFollowTheTerminations)
{
    auto t = std::make_unique<transline>();
    t->tsub = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    t->seg[0].So = 1.0L;
    t->rg = 50.0;
    t->rl = 1e15;  // an open load takes the source line's width
    t->update_port_widths();
    EXPECT_GT(t->Widrg, 0.0L);
    EXPECT_EQ(t->Widrl, t->Widrg);
    t->rg = 0.0;
    t->rl = 50.0;
    t->update_port_widths();
    EXPECT_EQ(t->Widrg, t->Widrl);
    EXPECT_GT(t->Widrl, 0.0L);
}

TEST_F(WidthTable, FilterTakesTheLimitsOrdered)
{
    auto t = std::make_unique<transline>();
    EXPECT_EQ(t->width_upper_limit, 0.0L);
    set_width_upper_limit(1e-3L);
    set_width_lower_limit(2e-3L);
    t->update_width_limits();
    EXPECT_EQ(t->width_upper_limit, 2e-3L);
    EXPECT_EQ(t->width_lower_limit, 1e-3L);
    // With 0 as the upper limit the pair must not be swapped: ordering by size alone would turn
    // the 2 mm lower limit into an upper one.
    set_width_upper_limit(0.0L);
    t->update_width_limits();
    EXPECT_EQ(t->width_upper_limit, 0.0L);
    EXPECT_EQ(t->width_lower_limit, 2e-3L);
}

}  // namespace
