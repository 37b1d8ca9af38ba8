// The substrate line models against closed forms computed independently by
// tools/line_model_reference_values.py.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/handler_guard.h"
#include "circuit/lines/layered_strip.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/substrate_fixture.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"

namespace {

long double rel(long double a, long double b) { return std::fabs(a / b - 1.0L); }

struct hj_case {
    long double u, z, eeff;
};

TEST(LineModels, MicrostripMatchesHammerstadJensenAtZeroThickness)
{
    const hj_case cases[] = {
        {0.1L, 107.913896028030L, 5.928687654830L},
        {1.0L, 49.288799925358L, 6.579026554066L},
        {10.0L, 10.019681158555L, 8.388977432225L},
    };
    const long double h = 0.635e-3L;
    const tsub s = substrate(2, 9.8L, h, 0.0L);
    for (const hj_case& c : cases) {
        long double sq = 0.0L;
        const long double z = s.line_impedance_at(c.u * h, sq);
        EXPECT_LT(rel(z, c.z), 1e-12L) << c.u;
        EXPECT_LT(rel(sq * sq, c.eeff), 1e-12L) << c.u;
        EXPECT_LT(rel(s.effective_permittivity_at(c.u * h), c.eeff), 1e-12L) << c.u;
    }
    long double sq = 0.0L;
    EXPECT_LT(std::fabs(s.line_impedance_at(0.971052629285L * h, sq) - 50.0L), 1e-9L);
}

struct microstrip_row {
    long double er, u, tn, z, eeff;
};
const microstrip_row microstrip_rows[] = {
#define MICROSTRIP_ROWS
#include "circuit/lines/line_model_table.inc"
#undef MICROSTRIP_ROWS
};

TEST(LineModels, MicrostripMeetsHammerstadJensenWithThickness)
{
    // tools/gen_line_model_table.py: the published formulas coded afresh, over er 1 to 12,
    // W/h 0.05 to 20 and t/h 0 to 0.1.
    const long double h = 1e-3L;
    for (const microstrip_row& r : microstrip_rows) {
        const tsub s = substrate(2, r.er, h, r.tn * h);
        long double sq = 0.0L;
        const long double z = s.line_impedance_at(r.u * h, sq);
        const long double e = s.effective_permittivity_at(r.u * h);
        EXPECT_LT(rel(z, r.z), 1e-12L) << r.er << " " << r.u << " " << r.tn;
        EXPECT_LT(rel(e, r.eeff), 1e-12L) << r.er << " " << r.u << " " << r.tn;
        EXPECT_LT(rel(sq * sq, r.eeff), 1e-12L);
        const line_quantities q = microstrip_line(r.u, r.tn, r.er);
        EXPECT_EQ(q.z0, z);
    }
    EXPECT_EQ(std::size(microstrip_rows), 648u);
}

TEST(LineModels, MicrostripThicknessLowersTheImpedance)
{
    // Copper widens the strip: at W/h 1 on er 9.8, 17.5 um on 0.635 mm gives 48.6037 ohm
    // (49.2888 without), and a 50 ohm line on FR4 (1.6 mm, 35 um) is 3.0169 mm wide.
    const long double h = 0.635e-3L;
    const tsub thin = substrate(2, 9.8L, h, 0.0L);
    const tsub thick = substrate(2, 9.8L, h, 17.5e-6L);
    long double sq = 0.0L;
    EXPECT_NEAR(static_cast<double>(thick.line_impedance_at(h, sq)), 48.603698, 1e-5);
    for (long double u : {0.1L, 1.0L, 10.0L}) {
        long double s0 = 0.0L, s1 = 0.0L;
        EXPECT_LT(thick.line_impedance_at(u * h, s1), thin.line_impedance_at(u * h, s0)) << u;
        EXPECT_LT(s1, s0) << u;
    }
}

TEST(LineModels, MicrostripIsTheStaticLimitOfKirschningJansen)
{
    // Dispersive effective permittivity at W/h 1: at 10 MHz the static model is the limit;
    // at 10 GHz the static model is 5 % low (see README, "What it does not do").
    const long double kj_10mhz = 6.579037171548L;
    const long double kj_10ghz = 6.928186326421L;
    const long double h = 0.635e-3L;
    const tsub s = substrate(2, 9.8L, h, 0.0L);
    const long double e = s.effective_permittivity_at(h);
    EXPECT_LT(rel(e, kj_10mhz), 2e-6L);
    EXPECT_GT(kj_10ghz / e - 1.0L, 0.05L);
}

TEST(LineModels, MicrostripPermittivityOfANullWidthIsTheSubstrates)
{
    const tsub s = substrate(2, 9.8L, 0.635e-3L, 0.0L);
    EXPECT_EQ(s.effective_permittivity_at(1e-60L), 9.8L);
    const tsub thick = substrate(2, 1.5L, 0.1e-3L, 0.09e-3L);
    for (long double x : {1e-9L, 1e-6L, 1e-4L, 1e-2L})
        EXPECT_GE(thick.effective_permittivity_at(x), 1.0L);
}

TEST(LineModels, OlderMicrostripCodeUsesTheMicrostripPermittivity)
{
    const long double h = 0.635e-3L;
    tsub s = substrate(2, 9.8L, h, 0.0L);
    long double sq = 0.0L;
    const long double z2 = s.line_impedance_at(h, sq);
    s.tsubtype = 21;
    const long double z21 = s.line_impedance_at(h, sq);
    EXPECT_NEAR(static_cast<double>(z21), 49.14, 0.01);
    EXPECT_LT(rel(z21, z2), 0.004L);
}

struct stripline_row {
    long double er, wb, z;
};
const stripline_row stripline_rows[] = {
#define STRIPLINE_ROWS
#include "circuit/lines/line_model_table.inc"
#undef STRIPLINE_ROWS
};

TEST(LineModels, StriplineIsCohnsExactMapAtZeroThickness)
{
    for (const stripline_row& r : stripline_rows) {
        const long double b = 1e-3L;
        const tsub s = substrate(1, r.er, b, 0.0L);
        long double sq = 0.0L;
        EXPECT_LT(rel(s.line_impedance_at(r.wb * b, sq), r.z), 1e-12L) << r.er << " " << r.wb;
        EXPECT_EQ(sq, std::sqrt(r.er));
        EXPECT_EQ(s.effective_permittivity_at(r.wb * b), r.er);
    }
    // A strip as thick as the plane spacing has no impedance.
    const tsub full = substrate(1, 2.2L, 1e-3L, 1e-3L);
    long double sq = 0.0L;
    EXPECT_EQ(full.line_impedance_at(1e-3L, sq), 0.0L);
    // Very wide strips: the parallel plates and four edges, (eta0/4)/(W/b + 2 ln 2/pi).
    const tsub s = substrate(1, 1.0L, 1e-3L, 0.0L);
    for (long double wb : {20.0L, 25.0L, 26.0L, 100.0L, 1000.0L}) {
        const long double expected =
            eta0 / 4.0L / (wb + 2.0L * std::numbers::ln2_v<long double> / std::numbers::pi_v<long double>);
        EXPECT_LT(rel(s.line_impedance_at(wb * 1e-3L, sq), expected), 1e-15L) << wb;
    }
}

struct thick_stripline_row {
    long double wb, tb, z, error;
};
const thick_stripline_row thick_stripline_rows[] = {
#include "circuit/lines/stripline_reference.inc"
};

TEST(LineModels, ThickStriplineMeetsTheFieldSolution)
{
    // tools/gen_layered_line_reference.py: the finite-volume field solution of a thick strip
    // centred between the planes (about 1e-4 itself). Measured: 1e-4 and better for
    // W/(b - t) >= 1; 8e-4 for t <= W/4; 0.4 % for t <= W; 1.1 % for a strip four times
    // taller than wide (W/b 0.05, t/b 0.2).
    const long double b = 1e-3L;
    for (const thick_stripline_row& r : thick_stripline_rows) {
        const tsub s = substrate(1, 1.0L, b, r.tb * b);
        long double sq = 0.0L;
        const long double e = rel(s.line_impedance_at(r.wb * b, sq), r.z);
        const long double tolerance = r.wb / (1.0L - r.tb) >= 1.0L ? 1e-4L + r.error
                                      : r.tb <= r.wb / 4.0L       ? 8e-4L + r.error
                                      : r.tb <= r.wb              ? 0.004L
                                                                  : 0.012L;
        EXPECT_LT(e, tolerance) << r.wb << " " << r.tb;
        RecordProperty("stripline_" + std::to_string(static_cast<double>(r.wb)) + "_"
                           + std::to_string(static_cast<double>(r.tb)),
                       std::to_string(static_cast<double>(e)));
    }
}

TEST(LineModels, ThickStriplineIsNearCohn)
{
    struct cohn_case {
        long double wb, tb, z;
    };
    const cohn_case cases[] = {
        {0.5L, 0.02L, 64.260607643434L}, {0.5L, 0.05L, 60.713472114423L},
        {0.5L, 0.1L, 55.906942048244L},  {1.0L, 0.02L, 42.373974000926L},
        {1.0L, 0.05L, 40.383821996525L}, {1.0L, 0.1L, 37.538816887867L},
        {2.0L, 0.02L, 25.204847270080L}, {2.0L, 0.05L, 24.186396345059L},
        {2.0L, 0.1L, 22.653369412731L},
    };
    const long double b = 1e-3L;
    for (const cohn_case& c : cases) {
        const tsub s = substrate(1, 2.2L, b, c.tb * b);
        long double sq = 0.0L;
        EXPECT_LT(rel(s.line_impedance_at(c.wb * b, sq), c.z), 0.005L) << c.wb << " " << c.tb;
    }
}

TEST(LineModels, CentredOffsetStriplineIsTheExactStripline)
{
    // Cohn's exact map. The offset-stripline formula alone was below it by 1.17 % at W/b 0.35,
    // 0.37 % at 0.5 and 0.013 % at 1.
    struct case_ {
        long double wb, exact;
    };
    const case_ cases[] = {
        {0.35L, 120.434972240260L},
        {0.5L, 100.432450729869L},
        {1.0L, 65.353625109861L},
    };
    const long double h = 0.5e-3L;
    const tsub s = substrate(6, 1.0L, h, 0.0L, h);
    for (const case_& c : cases) {
        long double sq = 0.0L;
        EXPECT_LT(rel(s.line_impedance_at(c.wb * 2.0L * h, sq), c.exact), 2e-5L) << c.wb;
        EXPECT_EQ(sq, 1.0L);
    }
}

struct offset_row {
    long double hs, wb, tb, z, error;
};
const offset_row offset_rows[] = {
#include "circuit/lines/offset_stripline_reference.inc"
};

TEST(LineModels, OffsetStriplineMeetsTheFieldSolution)
{
    // tools/gen_layered_line_reference.py --write-offset: the finite-volume field solution of a
    // strip between planes b apart, its centre at 0.25 to 0.45 b, W/b 0.05 to 5, t/b 0 to 0.05,
    // in air; in a dielectric Z0 falls by sqrt(er). Measured: zero thickness 6e-5, t = 0.01 b
    // 0.087 %, t = 0.05 b 0.34 % (the offset-stripline formula alone was 1.7 % low at W/b 0.35;
    // its thickness increment on the thin strip 0.26 % and 0.51 % off).
    const long double b = 2e-3L;
    long double worst[3] = {0.0L, 0.0L, 0.0L};
    for (const offset_row& r : offset_rows) {
        for (long double er : {1.0L, 2.2L}) {
            const tsub s = substrate(6, er, r.hs * b, r.tb * b, (1.0L - r.hs) * b);
            long double sq = 0.0L;
            const long double e = rel(s.line_impedance_at(r.wb * b, sq) * std::sqrt(er), r.z);
            const int k = r.tb == 0.0L ? 0 : r.tb < 0.02L ? 1 : 2;
            const long double goal[3] = {2e-4L, 1.2e-3L, 4e-3L};
            EXPECT_LT(e, goal[k]) << "hs " << r.hs << " W/b " << r.wb << " t/b " << r.tb << " er " << er;
            worst[k] = std::fmax(worst[k], e);
        }
    }
    RecordProperty("worst_thin", std::to_string(static_cast<double>(worst[0])));
    RecordProperty("worst_t001", std::to_string(static_cast<double>(worst[1])));
    RecordProperty("worst_t005", std::to_string(static_cast<double>(worst[2])));
}

TEST(LineModels, FarCoverLeavesTheOpenStrip)
{
    // A cover moving away leaves the open strip (a cover 100 heights away still lowers Z0 by
    // up to 2e-4 at W/h 10); the open strip without gap is a microstrip: within
    // Hammerstad-Jensen's own accuracy (0.03 % in Z0 in air, 0.2 % in eeff) of their formulas.
    const long double h = 0.635e-3L;
    const tsub m = substrate(2, 9.8L, h, 0.0L);
    const tsub c = substrate(3, 9.8L, h, 0.0L, 100.0L * h);
    const tsub far = substrate(3, 9.8L, h, 0.0L, 1000.0L * h);
    const tsub open = substrate(4, 9.8L, h, 0.0L, 0.0L, 0.0L);
    for (long double u : {0.1L, 0.5L, 1.0L, 3.0L, 10.0L}) {
        long double s2 = 0.0L, s3 = 0.0L, s4 = 0.0L, sf = 0.0L;
        const long double z3 = c.line_impedance_at(u * h, s3);
        const long double z4 = open.line_impedance_at(u * h, s4);
        const long double zf = far.line_impedance_at(u * h, sf);
        EXPECT_LT(z3, z4) << u;
        EXPECT_LT(rel(z3, z4), 3e-4L) << u;
        EXPECT_LT(rel(zf, z4), rel(z3, z4) / 5.0L) << u;
        EXPECT_LT(rel(s3, s4), 3e-4L) << u;
        EXPECT_LT(rel(z4, m.line_impedance_at(u * h, s2)), 5e-4L) << u;
        EXPECT_LT(rel(s4 * s4, s2 * s2), 1e-3L) << u;
    }
}

TEST(LineModels, CoveredMicrostripWithoutRoomForTheStripHasNoImpedance)
{
    tsub c = substrate(3, 9.8L, 0.635e-3L, 17.5e-6L, 0.0L);
    long double sq = 7.0L;
    EXPECT_EQ(c.line_impedance_at(0.6e-3L, sq), 0.0L);
    EXPECT_EQ(sq, 7.0L);
}

// Heights out of all proportion (a design file's, a mistyped unit) have no layered model: the
// spectral sum for the wide strip that gives the fringe would run to hundreds of thousands of
// panels (over a minute for one substrate). The substrate then has no fringe, not an infinite
// one; a thin but real offset (the strip 1/50 of the way up) keeps its model.
TEST(LineModels, LayeredStacksOutOfAllProportionHaveNoModelAndNoFringe)
{
    struct row {
        int kind;
        long double h, t, h2, s;
        bool modelled;
    };
    const row rows[] = {
        {6, 6.35L, 17.5e-6L, 0.635e-3L, 0.0L, false},       // 6.35 m under a 0.635 mm cover
        {6, 0.635e-3L, 0.0L, 6.35L, 0.0L, false},           // and the other way up
        {3, 0.635e-3L, 0.0L, 0.2e-6L, 0.0L, false},          // a cover 0.2 um over the strip
        {6, 0.03e-3L, 0.0L, 1.5e-3L, 0.0L, true},           // a strip 1/50 of the way up
        {4, 0.127e-3L, 17.5e-6L, 0.0L, 3e-3L, true},        // 0.127 mm suspended in a 3 mm gap
        {4, 50e-6L, 5e-6L, 0.0L, 2e-3L, true},              // a 50 um film in a 2 mm gap
        {6, 0.8e-3L, 17.5e-6L, 0.8e-3L, 0.0L, true},        // the centred stripline
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<double>(r.h)) + " " + std::to_string(static_cast<double>(r.h2)));
        const tsub u = substrate(r.kind, 2.2L, r.h, r.t, r.h2, r.s);
        long double sq = 1.0L;
        const long double z = u.line_impedance_at(1e-3L, sq);
        EXPECT_TRUE(std::isfinite(static_cast<double>(u.edge_cap)));
        EXPECT_TRUE(std::isfinite(static_cast<double>(u.edge_cap_air)));
        if (r.modelled) {
            EXPECT_GT(z, 0.0L);
            EXPECT_GT(u.edge_cap, 0.0L);
        } else {
            EXPECT_EQ(u.edge_cap, 0.0L);
            EXPECT_EQ(u.edge_cap_air, 0.0L);
        }
    }
}

struct layered_row {
    int kind;
    long double er, u, s, h2, t, z, eeff, error;
};
const layered_row layered_rows[] = {
#include "circuit/lines/layered_line_reference.inc"
};

TEST(LineModels, CoveredAndSuspendedStripsMeetTheFieldSolution)
{
    // tools/gen_layered_line_reference.py: the finite-volume field solution over er 2 to 12,
    // W/h 0.1 to 10, gaps up to 3 h and covers from 0.5 h, thick strips of t = 0.01 h and
    // 0.05 h on the same er and W/h. Measured: zero thickness 7e-5 in Z0 and 2.3e-5 in eeff
    // (the field solution's own error is about 1e-4); t = 0.01 h 0.043 %, t = 0.05 h 0.18 %
    // (Hammerstad and Jensen's width increments on the thin strip were 0.69 % off in Z0 and
    // 0.81 % in eeff at 0.05 h).
    const long double h = 0.5e-3L;
    long double worst_z = 0.0L, worst_e = 0.0L, worst_t001 = 0.0L, worst_t005 = 0.0L;
    for (const layered_row& r : layered_rows) {
        const tsub s = substrate(r.kind, r.er, h, r.t * h, r.h2 * h, r.s * h);
        long double sq = 0.0L;
        const long double ez = rel(s.line_impedance_at(r.u * h, sq), r.z);
        const long double ee = rel(s.effective_permittivity_at(r.u * h), r.eeff);
        const long double goal = r.t > 0.02L ? 2.5e-3L : r.t > 0.0L ? 1e-3L : 5e-4L;
        EXPECT_LT(ez, goal) << r.kind << " er " << r.er << " u " << r.u << " s " << r.s << " h2 " << r.h2 << " t " << r.t;
        EXPECT_LT(ee, goal) << r.kind << " er " << r.er << " u " << r.u << " s " << r.s << " h2 " << r.h2 << " t " << r.t;
        if (r.t > 0.02L)
            worst_t005 = std::fmax(worst_t005, std::fmax(ez, ee));
        else if (r.t > 0.0L)
            worst_t001 = std::fmax(worst_t001, std::fmax(ez, ee));
        else {
            worst_z = std::fmax(worst_z, ez);
            worst_e = std::fmax(worst_e, ee);
        }
    }
    RecordProperty("worst_z0", std::to_string(static_cast<double>(worst_z)));
    RecordProperty("worst_eeff", std::to_string(static_cast<double>(worst_e)));
    RecordProperty("worst_t001", std::to_string(static_cast<double>(worst_t001)));
    RecordProperty("worst_t005", std::to_string(static_cast<double>(worst_t005)));
}

// The line models keep what they solved by its exact inputs: asked again, in the opposite order,
// every table row is still answered with its own figures (a row differs from its neighbours in one
// of permittivity, width, copper, kind, cover or gap).
TEST(LineModels, SolutionsAskedAgainAreEachInputsOwn)
{
    const long double h = 1e-3L;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < std::size(microstrip_rows); ++i) {
            const microstrip_row& r = microstrip_rows[pass == 0 ? i : std::size(microstrip_rows) - 1 - i];
            const tsub s = substrate(2, r.er, h, r.tn * h);
            long double sq = 0.0L;
            EXPECT_LT(rel(s.line_impedance_at(r.u * h, sq), r.z), 1e-12L) << pass << " " << r.er << " " << r.u << " " << r.tn;
            EXPECT_LT(rel(s.effective_permittivity_at(r.u * h), r.eeff), 1e-12L) << pass << " " << r.er << " " << r.u;
        }
    const long double lh = 0.5e-3L;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < std::size(layered_rows); i += 7) {
            const layered_row& r = layered_rows[pass == 0 ? i : (std::size(layered_rows) - 1 - i) / 7 * 7];
            const tsub s = substrate(r.kind, r.er, lh, r.t * lh, r.h2 * lh, r.s * lh);
            long double sq = 0.0L;
            const long double goal = r.t > 0.02L ? 2.5e-3L : r.t > 0.0L ? 1e-3L : 5e-4L;
            EXPECT_LT(rel(s.line_impedance_at(r.u * lh, sq), r.z), goal) << pass << " " << r.kind << " er " << r.er << " u " << r.u;
            EXPECT_LT(rel(s.effective_permittivity_at(r.u * lh), r.eeff), goal) << pass << " " << r.kind << " er " << r.er;
        }
}

layered_stack stack_of(long double er, long double h, long double gap, long double cover, long double er_up)
{
    layered_stack st;
    st.er = er;
    st.h = h;
    st.gap = gap;
    st.cover = cover;
    st.er_up = er_up;
    return st;
}

// The line solves the strip in its media and in air together, on shared quadrature points:
// each must be the very number of its own solution (a medium's constants or matrix taken for
// the other's would move it), on thin and thick strips, under a cover and open, and on strips
// wide enough to be carried on from narrower solutions.
TEST(LineModels, TheLinesTwoSolutionsAreEachMediumsOwn)
{
    struct stack_row {
        long double er, h, gap, cover, er_up, w, t;
    };
    const stack_row rows[] = {
        {9.8L, 0.635e-3L, 0.0L, 0.635e-3L, 1.0L, 0.6e-3L, 0.0L},        // covered, thin
        {4.4L, 1e-3L, 1e-3L, 0.0L, 1.0L, 1e-3L, 1e-5L},                 // suspended, thick
        {2.2L, 0.5e-3L, 0.5e-3L, 2e-3L, 1.0L, 0.3e-3L, 17e-6L},         // suspended, covered
        {12.0L, 0.2e-3L, 0.1e-3L, 0.4e-3L, 1.0L, 9e-3L, 5e-6L},         // wide under the cover
        {3.0L, 0.3e-3L, 0.2e-3L, 0.0L, 1.0L, 14e-3L, 5e-6L},            // wide and open
        {3.0L, 0.4e-3L, 0.0L, 0.8e-3L, 3.0L, 0.5e-3L, 17e-6L},          // dielectric above
    };
    for (const stack_row& r : rows) {
        const layered_stack st = stack_of(r.er, r.h, r.gap, r.cover, r.er_up);
        const long double c = layered_strip_capacitance(st, r.w, false, r.t);
        const long double c0 = layered_strip_capacitance(st, r.w, true, r.t);
        ASSERT_GT(c, c0) << r.er << " " << r.w;
        ASSERT_GT(c0, 0.0L);
        const line_quantities q = layered_strip_line(st, r.w, r.t);
        EXPECT_EQ(q.z0, eta0 / std::sqrt(c * c0)) << r.er << " " << r.w << " " << r.t;
        EXPECT_EQ(q.eeff, c / c0) << r.er << " " << r.w << " " << r.t;
    }
}

// A strip wider than 10 times the largest height under a cover is the solution at 10 heights
// plus plate capacitance; open above, the solutions at 16 and 24 heights carry it on with a
// ln w fringe. Those narrower solutions are kept between calls: stacks one field apart (and the
// strip in its media and in air), asked in turn, must each be carried on from their own.
TEST(LineModels, WideStripsAreCarriedOnFromTheirOwnStacksSolutions)
{
    struct stack_row {
        long double er, h, gap, cover, er_up, t;
    };
    const stack_row covered{9.8L, 0.4e-3L, 0.2e-3L, 1e-3L, 1.0L, 5e-6L};
    const stack_row open{3.0L, 0.3e-3L, 0.2e-3L, 0.0L, 1.0L, 5e-6L};
    // Each base, then each base with one field changed (a thin strip among them), the base asked
    // again between them.
    std::vector<stack_row> rows;
    for (const stack_row& base : {covered, open}) {
        std::vector<stack_row> changed(6, base);
        changed[0].er *= 1.5L;
        changed[1].h *= 1.25L;
        changed[2].gap *= 0.5L;
        changed[3].er_up = 2.0L;
        changed[4].t = 0.0L;
        changed[5].cover = base.cover > 0.0L ? 1.2e-3L : 0.0L;
        for (const stack_row& c : changed) {
            rows.push_back(base);
            rows.push_back(c);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const stack_row& r = rows[i];
        const layered_stack st = stack_of(r.er, r.h, r.gap, r.cover, r.er_up);
        const long double H = std::fmax(r.h + r.gap, r.cover);
        for (const bool air : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "row " << i << (air ? " in air" : " in its media") << " er " << r.er
                                              << " h " << r.h << " gap " << r.gap << " cover " << r.cover << " er_up "
                                              << r.er_up << " t " << r.t);
            const long double er = air ? 1.0L : r.er, er_up = air ? 1.0L : r.er_up;
            const long double plate = 1.0L / (r.h / er + r.gap) + (r.cover > 0.0L ? er_up / (r.cover - r.t) : 0.0L);
            for (const long double times : {30.0L, 45.0L}) {
                const long double w = times * H;
                long double expected = 0.0L;
                if (r.cover > 0.0L) {
                    expected = layered_strip_capacitance(st, 10.0L * H, air, r.t) + plate * (w - 10.0L * H);
                } else {
                    const long double w1 = 24.0L * H, w2 = 16.0L * H;
                    const long double c1 = layered_strip_capacitance(st, w1, air, r.t);
                    const long double c2 = layered_strip_capacitance(st, w2, air, r.t);
                    const long double B = (c1 - c2 - plate * (w1 - w2)) / std::log(w1 / w2);
                    expected = c1 + plate * (w - w1) + B * std::log(w / w1);
                }
                ASSERT_GT(expected, 0.0L);
                EXPECT_LT(rel(layered_strip_capacitance(st, w, air, r.t), expected), 1e-12L) << times << " heights";
            }
        }
        // The pair of solutions the line models take, against the single ones.
        const long double w = 30.0L * H;
        const long double c = layered_strip_capacitance(st, w, false, r.t);
        const long double c0 = layered_strip_capacitance(st, w, true, r.t);
        const line_quantities q = layered_strip_line(st, w, r.t);
        EXPECT_LT(rel(q.z0, eta0 / std::sqrt(c * c0)), 1e-12L) << "row " << i;
        EXPECT_LT(rel(q.eeff, c / c0), 1e-12L) << "row " << i;
    }
}

TEST(LineModels, SuspendedWithoutGapIsTheCoveredMicrostrip)
{
    const long double h = 0.635e-3L;
    const tsub c = substrate(3, 9.8L, h, 17.5e-6L, 1.2L * h);
    const tsub before = c;
    tsub susp = c;
    susp.tsubtype = 5;
    susp.tsubs = 0.0L;
    for (long double u : {0.2L, 2.0L, 12.0L}) {
        long double sq = 0.0L, sq5 = 0.0L;
        EXPECT_EQ(c.line_impedance_at(u * h, sq), susp.line_impedance_at(u * h, sq5)) << u;
        EXPECT_EQ(sq, sq5) << u;
        EXPECT_GT(sq, 1.0L);
    }
    EXPECT_TRUE(c == before);
}

TEST(LineModels, LayeredSolutionMeetsTheExactStripline)
{
    // A strip halfway between two planes in one dielectric: Cohn's exact map (from
    // tools/gen_line_model_table.py) to 5e-7, the accuracy of the spectral integration.
    for (const stripline_row& r : stripline_rows) {
        if (r.wb > 10.0L) continue;
        layered_stack st;
        st.er = st.er_up = r.er;
        st.h = st.cover = 0.5e-3L;
        const line_quantities q = layered_strip_line(st, r.wb * 1e-3L, 0.0L);
        EXPECT_LT(rel(q.z0, r.z), 5e-7L) << r.er << " " << r.wb;
        EXPECT_LT(rel(q.eeff, r.er), 1e-12L);
    }
    layered_stack none;
    EXPECT_EQ(layered_strip_capacitance(none, 1e-3L, false), 0.0L);
    none.h = 1e-3L;
    EXPECT_EQ(layered_strip_capacitance(none, 0.0L, false), 0.0L);
}

TEST(LineModels, TotalHeightByKind)
{
    tsub s;
    s.tsubh = 1e-3L;
    s.tsubs = 0.5e-3L;
    s.tsubh2 = 2e-3L;
    s.tsubtype = 4;
    EXPECT_EQ(s.total_height(), s.tsubh + s.tsubs);
    s.tsubtype = 5;
    EXPECT_EQ(s.total_height(), s.tsubh + s.tsubs);
    s.tsubtype = 6;
    EXPECT_EQ(s.total_height(), s.tsubh + s.tsubh2);
    s.tsubtype = 3;
    EXPECT_EQ(s.total_height(), 1e-3L);
}

TEST(LineModels, NoMediumNoWidthNoImpedance)
{
    for (int kind : {0, 7, 20}) {
        tsub s = substrate(kind, 4.0L, 1e-3L, 1e-6L);
        long double sq = 3.0L;
        EXPECT_EQ(s.line_impedance_at(1e-3L, sq), 0.0L) << kind;
        EXPECT_EQ(sq, 3.0L);
    }
    for (int kind : {1, 2, 3, 4, 5, 6}) {
        tsub s = substrate(kind, 4.0L, 1e-3L, 1e-6L, 2e-3L, 0.2e-3L);
        long double sq = 3.0L;
        EXPECT_EQ(s.line_impedance_at(0.0L, sq), 0.0L) << kind;
        EXPECT_EQ(s.line_impedance_at(-1e-3L, sq), 0.0L) << kind;
        EXPECT_EQ(sq, 3.0L);
    }
}

TEST(LineModels, LayeredPermittivityIsTheLineModels)
{
    // The permittivity is the one the impedance comes with. Without a gap a wider strip has
    // more of its field in the dielectric; over an air gap a wide strip tends to the plate
    // value (h + s)/(h/er + s) of the two layers in series.
    const long double h = 0.254e-3L, gap = 0.5e-3L;
    for (int kind : {3, 4, 5}) {
        const tsub s = substrate(kind, 9.0L, h, 17.5e-6L, 3e-3L, gap);
        long double last = 1.0L;
        for (long double x : {1e-5L, 1e-4L, 1e-3L, 1e-2L}) {
            long double sq = 0.0L;
            s.line_impedance_at(x, sq);
            const long double e = s.effective_permittivity_at(x);
            EXPECT_LT(rel(e, sq * sq), 1e-15L) << kind << " " << x;
            EXPECT_GT(e, 1.0L);
            EXPECT_LT(e, 9.0L);
            if (kind == 3) {
                EXPECT_GT(e, last) << x;
            }
            last = e;
        }
    }
    const tsub s = substrate(4, 9.0L, h, 0.0L, 0.0L, gap);
    EXPECT_LT(rel(s.effective_permittivity_at(0.2L), (h + gap) / (h / 9.0L + gap)), 0.01L);
}

TEST(LineModels, SuspendedWithoutGapIsNearHammerstadJensen)
{
    // The layered solution of a plain microstrip: within Hammerstad-Jensen's own accuracy.
    const long double h = 0.635e-3L;
    const tsub m = substrate(2, 9.8L, h, 0.0L);
    const tsub s = substrate(4, 9.8L, h, 1e-9L, 0.00127L, 0.0L);
    for (long double u : {0.3L, 1.0L, 3.0L}) {
        long double sm = 0.0L, ss = 0.0L;
        const long double zm = m.line_impedance_at(u * h, sm);
        const long double zs = s.line_impedance_at(u * h, ss);
        EXPECT_LT(rel(zs, zm), 5e-4L) << u << " " << zs << " " << zm;
        EXPECT_GT(zs, 0.0L);
    }
}

TEST(LineModels, SuspendedAirJoinsTheLayeredSeries)
{
    // er = 1 takes the closed-form air shortcut, er = 1.0001 runs the layered series. The two
    // meet only as closely as the series meets the closed form: measured 0.9 % at s = 0 and
    // 2.4 % at s = 2 h for the impedance of a 1 mm strip (edge capacitances up to 15 %).
    const long double h = 0.254e-3L;
    struct case_ {
        int kind;
        long double s, tolerance;
    };
    const case_ cases[] = {{4, 0.0L, 0.01L}, {4, 0.1e-3L, 0.01L}, {4, 0.5e-3L, 0.025L},
                           {5, 0.5e-3L, 0.025L}};
    for (const case_& c : cases) {
        const tsub air = substrate(c.kind, 1.0L, h, 17.5e-6L, 3e-3L, c.s);
        const tsub near_air = substrate(c.kind, 1.0001L, h, 17.5e-6L, 3e-3L, c.s);
        for (long double x : {0.2e-3L, 1e-3L}) {
            EXPECT_GT(air.edge_capacitance_at(x), 0.0L);
            EXPECT_GT(near_air.edge_capacitance_at(x), 0.0L);
            long double sa = 0.0L, sn = 0.0L;
            const long double za = air.line_impedance_at(x, sa);
            const long double zn = near_air.line_impedance_at(x, sn);
            EXPECT_LT(rel(zn, za), c.tolerance) << c.kind << " " << c.s << " " << x;
        }
    }
}

TEST(LineModels, WideStripsUseTheCachedEdgeCapacitance)
{
    tsub s = substrate(4, 3.0L, 0.254e-3L, 17.5e-6L, 3e-3L, 0.5e-3L);
    s.edge_cap = 1.25e-11L;
    s.edge_cap_air = 0.5e-11L;
    const long double x = 8.01L * s.total_height();
    EXPECT_EQ(s.edge_capacitance_at(x), 1.25e-11L);
    tsub a = s;
    a.tsuber = 1.0L;
    EXPECT_EQ(a.edge_capacitance_at(x), 0.5e-11L);
    byte_guard busy(lines_state().line_constants_busy, std::uint8_t{1});
    EXPECT_NE(s.edge_capacitance_at(x), 1.25e-11L);
}

TEST(LineModels, LayeredSolverClampsWidthAndCover)
{
    // While the line constants are computed the solver always runs; widths above 8 heights
    // are solved as 8 heights and covers beyond 20 heights count as 20.
    const long double h = 0.254e-3L;
    const tsub s = substrate(5, 3.0L, h, 17.5e-6L, 30.0L * h, 0.5e-3L);
    const tsub far = substrate(5, 3.0L, h, 17.5e-6L, 60.0L * h, 0.5e-3L);
    byte_guard busy(lines_state().line_constants_busy, std::uint8_t{1});
    long double a8 = 0, a9 = 0, b = 0;
    suspended_edge_capacitance(8.0L * h, 1e9L * s.total_height(), s, a8, b);
    suspended_edge_capacitance(9.0L * h, 1e9L * s.total_height(), s, a9, b);
    EXPECT_EQ(a8, a9);
    EXPECT_EQ(b, 0.0L);
    long double f8 = 0;
    suspended_edge_capacitance(8.0L * h, 1e9L * s.total_height(), far, f8, b);
    EXPECT_EQ(a8, f8);
    EXPECT_GT(a8, 0.0L);
}

TEST(LineModels, NegativeMediumKindIsNone)
{
    tsub s;
    s.set_medium_kind(-3);
    EXPECT_EQ(s.tsubtype, 0);
    s.set_medium_kind(21);
    EXPECT_EQ(s.tsubtype, 21);
}

TEST(LineModels, ModelsLeaveTheSubstrateAsTheyFoundIt)
{
    for (int kind : {1, 2, 3, 4, 5, 6, 21}) {
        const tsub s = substrate(kind, 4.4L, 0.8e-3L, 35e-6L, 1.1e-3L, 0.3e-3L);
        const tsub before = s;
        long double sq = 0.0L;
        for (long double x : {1e-5L, 1e-3L, 2e-2L}) {
            s.line_impedance_at(x, sq);
            s.effective_permittivity_at(x);
        }
        EXPECT_TRUE(s == before) << kind;
        EXPECT_EQ(lines_state().cover_fallback_active, 0);
        EXPECT_EQ(lines_state().line_constants_busy, 0);
    }
}

TEST(EndEffects, GoldfarbPucelVia)
{
    struct via_case {
        long double w, nh;
    };
    const via_case cases[] = {
        {0.0002L, 0.197811266L}, {0.0006L, 0.094248435L}, {0.001L, 0.059863718L}};
    const tsub s = substrate(2, 9.8L, 0.635e-3L, 17.5e-6L);
    for (const via_case& c : cases)
        EXPECT_LT(rel(s.via_inductance(c.w) * 1e9L, c.nh), 1e-8L) << c.w;
    EXPECT_EQ(s.via_inductance(0.0L), 0.0L);
    EXPECT_EQ(s.open_end_capacitance(-1e-3L), 0.0L);
    // A stripline via is half a microstrip via of height (h - t)/2.
    const tsub strip = substrate(1, 2.2L, 1e-3L, 20e-6L);
    const tsub micro = substrate(2, 2.2L, (1e-3L - 20e-6L) / 2.0L, 20e-6L);
    EXPECT_LT(rel(strip.via_inductance(0.5e-3L), micro.via_inductance(0.5e-3L) / 2.0L), 1e-15L);
}

// A microstrip's open end after Kirschning, Jansen and Koster: the length extension and its
// capacitance dl sqrt(eeff)/(c Z0), as tools/microstrip_closed_forms.py ("open ER H T W") gives
// them from the paper's equations and its own Hammerstad-Jensen line. The rows span the fit's
// W/h range 0.01 to 100 and hold the narrow strips the edge-capacitance rule undercounted (a
// quarter of it at 117.6 Ohm on FR4, 4.34e-15 F; a tenth on alumina at W/h 0.062). Stripline
// keeps the edge rule.
TEST(EndEffects, MicrostripOpenEndFollowsKirschningJansenKoster)
{
    struct open_case {
        long double er, h, t, w, dl, c;
    };
    const open_case cases[] = {
        {4.4L, 0.0016L, 3.5e-05L, 0.0003906509524L, 0.0003713209564L, 1.791738387e-14L},  // W/h 0.244, 117.6 Ohm
        {4.4L, 0.0016L, 3.5e-05L, 0.003L, 0.0006419702677L, 7.75523538e-14L},              // W/h 1.88, 50.2 Ohm
        {4.4L, 0.0016L, 3.5e-05L, 4.5e-05L, 0.0002162856187L, 6.519153417e-15L},           // W/h 0.028, 180.6 Ohm
        {9.8L, 0.00127L, 5e-06L, 7.874e-05L, 0.0001814242894L, 1.22541116e-14L},           // W/h 0.062, 118.4 Ohm
        {9.8L, 0.00127L, 5e-06L, 0.00127L, 0.0004030322158L, 7.002450502e-14L},            // W/h 1, 49.2 Ohm
        {9.8L, 0.000635L, 0.0L, 6.35e-06L, 7.052753162e-05L, 3.366973587e-15L},            // W/h 0.01, 167.3 Ohm
        {2.2L, 0.000787L, 1.7e-05L, 0.01574L, 0.0005326978302L, 2.295432167e-13L},         // W/h 20, 11.2 Ohm
        {12.9L, 0.0001L, 0.0L, 0.01L, 4.235763275e-05L, 4.895317835e-13L},                 // W/h 100, 1.0 Ohm
    };
    for (const open_case& c : cases) {
        const tsub s = substrate(2, c.er, c.h, c.t);
        long double sq = 0.0L;
        s.line_impedance_at(c.w, sq);
        EXPECT_LT(rel(c.h * microstrip_open_end_extension(c.w / c.h, c.er, sq * sq), c.dl), 1e-8L) << c.w;
        EXPECT_LT(rel(s.open_end_capacitance(c.w), c.c), 1e-8L) << c.w;
        // A stub's and a segment's open ends take it.
        tstub st;
        st.stubWid = c.w;
        st.compute_end_effects(s);
        EXPECT_LT(rel(st.stubcap, c.c), 1e-8L) << c.w;
    }
    // Stripline keeps the edge rule.
    const tsub strip = substrate(1, 2.2L, 1.575e-3L, 17e-6L);
    const long double x = 1e-3L, H = strip.total_height();
    EXPECT_LT(rel(strip.open_end_capacitance(x), strip.edge_cap * x * (x / H + 0.22L) / (x / H + 0.88L)), 1e-15L);
    EXPECT_EQ(substrate(2, 4.4L, 1.6e-3L, 35e-6L).open_end_capacitance(0.0L), 0.0L);
}

// Strips of one width ratio on one dielectric differ, with their thickness, only in the line's
// effective permittivity, and the extensions are kept by their inputs: asked in either order,
// each strip keeps its own (tools/microstrip_closed_forms.py "open ER H T W").
TEST(EndEffects, OpenEndsOfOneWidthRatioAreEachStripsOwn)
{
    struct open_case {
        long double er, h, t, w, dl;
    };
    const open_case cases[] = {
        {4.4L, 0.0016L, 3.5e-05L, 0.003L, 0.0006419702677L},
        {4.4L, 0.0016L, 0.0L, 0.003L, 0.0006411431974L},
        {4.4L, 0.0016L, 3.5e-05L, 0.0003906509524L, 0.0003713209564L},
        {4.4L, 0.0016L, 0.0L, 0.0003906509524L, 0.0003698141186L},
        {9.8L, 0.00127L, 5e-06L, 0.00127L, 0.0004030322158L},
        {9.8L, 0.00127L, 0.0L, 0.00127L, 0.0004029116421L},
        {9.8L, 0.00127L, 2e-05L, 0.00127L, 0.0004033058644L},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const open_case& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
            const tsub s = substrate(2, c.er, c.h, c.t);
            long double sq = 0.0L;
            s.line_impedance_at(c.w, sq);
            EXPECT_LT(rel(c.h * microstrip_open_end_extension(c.w / c.h, c.er, sq * sq), c.dl), 1e-8L)
                << pass << " er " << c.er << " w " << c.w << " t " << c.t;
        }
}

TEST(EndEffects, NoMediumHasOnlyTheReferenceHeight)
{
    tsub s = substrate(0, 9.8L, 0.635e-3L, 17.5e-6L);
    EXPECT_EQ(s.edge_cap, 0.0L);
    EXPECT_EQ(s.edge_cap_air, 0.0L);
    EXPECT_EQ(s.plate_cap, 0.0L);
    EXPECT_EQ(s.plate_cap_air, 0.0L);
    EXPECT_EQ(s.ref_height, 0.635e-3L);
    EXPECT_EQ(s.via_inductance(1e-3L), 0.0L);
    EXPECT_EQ(s.open_end_capacitance(1e-3L), 0.0L);
}

// Three segments of length So on `sub`, the middle one of width `middle` and impedance `zm`,
// the outer ones of `outer` and `zo`.
std::unique_ptr<transline> three_segments(const tsub& sub, long double So, long double outer, long double zo,
                                          long double middle, long double zm, long double sqere)
{
    auto t = std::make_unique<transline>();
    t->tsub = sub;
    t->Ns = 2;
    for (int i = 0; i <= 2; ++i) {
        t->seg[i].So = So;
        t->seg[i].segWid = i == 1 ? middle : outer;
        t->seg[i].Zo = i == 1 ? zm : zo;
        t->seg[i].sqere = sqere;
    }
    return t;
}

TEST(EndEffects, JunctionOfEqualOrWideSegmentsIsZero)
{
    auto t = three_segments(substrate(2, 9.8L, 0.635e-3L, 17.5e-6L), 5e-3L, 0.6e-3L, 50.0L, 0.6e-3L, 50.0L, 2.5L);
    t->seg[2].segWid = 0.603e-3L;  // within 1 %
    t->update_junction_capacitance(2);
    EXPECT_EQ(t->seg[2].capj, 0.0L);
    t->seg[2].segWid = 0.2e-3L;
    t->update_junction_capacitance(2);
    EXPECT_GT(t->seg[2].capj, 0.0L);
    t->seg[1].seglfat = 1;
    t->seg[0].seglfat = 1;
    t->update_junction_capacitance(2);
    EXPECT_EQ(t->seg[2].capj, 0.0L);
    t->seg[0].seglfat = t->seg[1].seglfat = 0;
    t->nores = 1;
    t->update_junction_capacitance(2);
    EXPECT_EQ(t->seg[2].capj, 0.0L);
    t->nores = 0;
    t->update_junction_capacitance(0);
    EXPECT_EQ(t->seg[0].capj, 0.0L);
}

// A stripline's step in width is a series inductance. Against the field of the step: the
// quasi-static current flow through the planform of the strips' parallel-plate guides, solved
// by tools/stripline_step_field.py and checked there against the planform's conformal map,
// which gives the step N excess squares and mu0 b N / 4 of inductance. The steps are those of the
// stepped low passes on RT/duroid 5880 (b 3.2 mm): the closed form lies 3 % under the field at
// its largest steps (their D2 / D1 0.094 and 0.103) and 7 % under at the Chebyshev's step onto
// its port line (0.31); both steps' order is the same.
TEST(EndEffects, AStriplineStepInWidthIsTheInductanceOfItsCurrentCrowding)
{
    const long double b = 3.2e-3L, mu0 = 4e-7L * std::numbers::pi_v<long double>;
    const tsub strip = substrate(1, 2.2L, b, 17e-6L);
    struct step_case {
        long double w1, w2;
        long double field;  // excess squares of the field solution at the strips' D2 / D1
        long double below;  // how far under the field the closed form lies, at most
    };
    const step_case cases[] = {
        {13.389e-3L, 0.118e-3L, 0.60032L, 0.05L},  // D2 / D1 0.1034
        {0.3536e-3L, 17.34e-3L, 0.63145L, 0.05L},  // 0.0942 (the narrow strip first)
        {11.467e-3L, 2.6017e-3L, 0.25775L, 0.09L}, // 0.312
    };
    for (const step_case& c : cases) {
        const long double field = mu0 * b * c.field / 4.0L;
        const long double l = strip.stripline_step_inductance(c.w1, c.w2);
        EXPECT_LT(l, field) << c.w1 << " " << c.w2;
        EXPECT_GT(l, (1.0L - c.below) * field) << c.w1 << " " << c.w2;
        EXPECT_EQ(l, strip.stripline_step_inductance(c.w2, c.w1));
    }
    EXPECT_EQ(strip.stripline_step_inductance(1e-3L, 1e-3L), 0.0L);
    EXPECT_EQ(substrate(2, 4.4L, 1.6e-3L, 35e-6L).stripline_step_inductance(3e-3L, 0.1e-3L), 0.0L);
    // The range: both strips 0.35 b wide or more, the wider guide under half a wavelength.
    struct range_case {
        long double w1, w2, f;
        bool holds;
    };
    const range_case ranges[] = {
        {13.389e-3L, 0.118e-3L, 1e9L, false},
        {13.389e-3L, 1.2e-3L, 1e9L, true},
        {13.389e-3L, 1.1e-3L, 1e9L, false},
        {60e-3L, 2e-3L, 1e9L, true},    // D1 61.4 mm against the half wavelength 101 mm
        {60e-3L, 2e-3L, 2e9L, false},   // against 50.5 mm
    };
    for (const range_case& r : ranges)
        EXPECT_EQ(strip.stripline_step_model_holds(r.w1, r.w2, r.f), r.holds) << r.w1 << " " << r.w2 << " " << r.f;
}

// Between two single strips of a stripline the junction is a tee in the segment's junction
// network: that series inductance split in the ratio of the two lines' inductances per length
// (the narrow line's side taking most of it), and the wide strip's face fringe across its
// centre. A stub where they meet makes it a junction of another kind, the face fringe alone.
TEST(EndEffects, AStriplineStepBetweenSingleStripsIsItsSeriesInductance)
{
    auto t = three_segments(substrate(1, 2.2L, 3.2e-3L, 17e-6L), 14e-3L, 0.118e-3L, 161.8L, 13.389e-3L, 13.6L,
                            std::sqrt(2.2L));
    t->update_junction_capacitance(1);
    const long double l = t->tsub.stripline_step_inductance(13.389e-3L, 0.118e-3L);
    const long double face = t->tsub.edge_cap * (13.389e-3L - 0.118e-3L);
    EXPECT_GT(l, 0.5e-9L);
    EXPECT_LT(rel(t->seg[1].indj1 + t->seg[1].indj2, l), 1e-15L);
    EXPECT_LT(rel(t->seg[1].indj1 / t->seg[1].indj2, 161.8L / 13.6L), 1e-12L);
    EXPECT_LT(rel(t->seg[1].capj, face), 1e-15L);
    // Against the field of the same step of a strip of no thickness: 0.2107 pF of excess charge
    // (tools/stripline_step_charge.py); the face fringe of a thin strip lies 8 % over it (the
    // narrow strip's edges beside the face lose some of their fringe), within 10 %.
    auto thin = three_segments(substrate(1, 2.2L, 3.2e-3L, 0.0L), 14e-3L, 0.118e-3L, 161.8L, 13.389e-3L, 13.6L,
                               std::sqrt(2.2L));
    thin->update_junction_capacitance(1);
    EXPECT_GT(thin->seg[1].capj, 0.2107e-12L);
    EXPECT_LT(thin->seg[1].capj, 1.1L * 0.2107e-12L);
    t->stub[1][2].stubval = 1;
    t->update_junction_capacitance(2);
    EXPECT_EQ(t->seg[2].indj1, 0.0L);
    EXPECT_EQ(t->seg[2].indj2, 0.0L);
    EXPECT_GT(t->seg[2].capj, 0.0L);
}

}  // namespace

struct suspended_air_row {
    long double u, s, z;
};
const suspended_air_row suspended_air_rows[] = {
#include "circuit/lines/suspended_air_reference.inc"
};

TEST(LineModels, AnAirSuspendedStripIsTheAirMicrostripOfTheWholeHeight)
{
    // tools/suspended_line_check.py: with er = 1 the substrate is air, and a strip on it is an
    // air microstrip of height h + s, whose impedance Hammerstad and Jensen give within 0.03 %.
    // Over gaps of 0.25 h to 3 h and widths of 0.1 h to 8 h the layered solution meets it
    // within that accuracy, and its effective permittivity is 1.
    const long double h = 1.27e-3L;
    long double worst = 0.0L;
    for (const suspended_air_row& r : suspended_air_rows) {
        const tsub s = substrate(4, 1.0L, h, 0.0L, 0.0L, r.s * h);
        long double sq = 0.0L;
        const long double e = rel(s.line_impedance_at(r.u * h, sq), r.z);
        EXPECT_LT(e, 5e-4L) << "W/h " << r.u << " s/h " << r.s;
        EXPECT_NEAR(static_cast<double>(sq), 1.0, 1e-9) << "W/h " << r.u << " s/h " << r.s;
        worst = std::fmax(worst, e);
    }
    RecordProperty("worst_z0", std::to_string(static_cast<double>(worst)));
}

TEST(LineModels, TheSuspendedDuroidStripsOfTheLowPassMeetTheFieldSolution)
{
    // RT/duroid 5880 (er 2.2) of 1.27 mm with 2.54 um copper on a 1.27 mm air gap: the
    // widths of a low pass's lines (0.254 mm), its stubs at the 6.35 mm "Max Width" and at
    // 4 total heights (10.16 mm). The finite-volume field solution
    // (tools/gen_layered_line_reference.py --case 4 1.0 0.0 W/h 0.002 2.2, and 1.0 in air)
    // gives Z0 and eeff with an error of about 6e-5; the layered solution is within 2e-4.
    struct row {
        long double u, z, eeff;
    };
    const row rows[] = {{0.2L, 215.0438L, 1.47590L}, {1.0L, 139.5249L, 1.42166L}, {2.5L, 96.8872L, 1.37958L},
                        {5.0L, 67.0299L, 1.35680L}, {8.0L, 49.6629L, 1.34943L}};
    const long double h = 1.27e-3L;
    const tsub s = substrate(4, 2.2L, h, 2.54e-6L, 0.0L, h);
    for (const row& r : rows) {
        long double sq = 0.0L;
        EXPECT_LT(rel(s.line_impedance_at(r.u * h, sq), r.z), 5e-4L) << "W/h " << r.u;
        EXPECT_LT(rel(sq * sq, r.eeff), 5e-4L) << "W/h " << r.u;
    }
}
