// Hammerstad's T-junction reference planes against the published formulas written out afresh in
// tools/tee_junction_reference.py ("table" prints these rows), and the pieces of metal each arm
// keeps inside a junction held to the junction's metal.
#include <gtest/gtest.h>

#include <cmath>

#include "circuit/lines/junction_model.h"
#include "circuit/lines/layout_columns.h"
#include "../../export/layout_fixtures.h"

namespace {

using calvera::layout::hammerstad_tee_shifts;
using calvera::layout::main_arm_piece;
using calvera::layout::side_arm_piece;
using calvera::layout::tee_arm;

struct tee_row {
    double h, za, ea, zb, eb, z2, e2, f;
    double da, db, d2;
};

// Equal 50 ohm arms (static and at 2 GHz), a wide low stub on narrow high lines and the same on
// alumina (beyond the fitted range of ratios: the planes leave the junction), a narrow stub on
// wide lines, unequal arms with the frequency terms.
const tee_row tee_rows[] = {
    {0.0016, 50, 3.34, 50, 3.34, 50, 3.34, 0, 0.0003628022747155511, 0.0003628022747155511, 0.0020361284078558341},
    {0.0016, 50, 3.34, 50, 3.34, 50, 3.34, 2e+09, 0.00034422679825011487, 0.00034422679825011487, 0.0019939114158889337},
    {0.0016, 180.5, 2.95, 180.5, 2.95, 22.9, 3.75, 1e+09, 0.0058469392259629712, 0.0058469392259629712, 0.0055698529335967617},
    {0.00127, 171, 6, 171, 6, 27.1, 8, 2e+09, 0.0021285563909762368, 0.0021285563909762368, 0.0024520012139135931},
    {0.000635, 20, 8.1, 20, 8.1, 50, 6.7, 3e+09, 3.8820213137666171e-05, 3.8820213137666171e-05, 0.00112541710083102},
    {0.000508, 50, 2.65, 90, 2.45, 35, 2.8, 5e+09, 0.00024491902521425193, 0.00045031969511367574, 0.00097480130969248267},
};

TEST(JunctionModel, HammerstadShiftsMeetThePublishedFormulas)
{
    for (const tee_row& r : tee_rows) {
        SCOPED_TRACE(testing::Message() << r.za << "/" << r.zb << "/" << r.z2 << " ohm at " << r.f);
        const auto s = hammerstad_tee_shifts(r.h, tee_arm{r.za, r.ea}, tee_arm{r.zb, r.eb}, tee_arm{r.z2, r.e2}, r.f);
        ASSERT_TRUE(s.valid);
        EXPECT_NEAR(static_cast<double>(s.da), r.da, 1e-12 * r.h);
        EXPECT_NEAR(static_cast<double>(s.db), r.db, 1e-12 * r.h);
        EXPECT_NEAR(static_cast<double>(s.d2), r.d2, 1e-12 * r.h);
    }
    // No impedance, permittivity or height: no planes.
    EXPECT_FALSE(hammerstad_tee_shifts(1e-3L, tee_arm{0, 3}, tee_arm{50, 3}, tee_arm{50, 3}, 1e9L).valid);
    EXPECT_FALSE(hammerstad_tee_shifts(1e-3L, tee_arm{50, 3}, tee_arm{50, 0}, tee_arm{50, 3}, 1e9L).valid);
    EXPECT_FALSE(hammerstad_tee_shifts(0, tee_arm{50, 3}, tee_arm{50, 3}, tee_arm{50, 3}, 1e9L).valid);
}

TEST(JunctionModel, PiecesStayInsideTheJunctionsMetal)
{
    const struct {
        double width, shift, piece;
    } rows[] = {
        {2e-3, 0.36e-3, 0.64e-3},  // inside: half the width less the shift
        {2e-3, 0, 1e-3},           // on the centre line: half the width
        {2e-3, -0.5e-3, 1e-3},     // a plane beyond the centre: held to half the width
        {9.34e-3, 5.85e-3, 0},     // beyond the metal's edge: the arm keeps nothing
        {0, 1e-3, 0},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(static_cast<double>(main_arm_piece(r.width, r.shift)), r.piece, 1e-15) << r.width << " " << r.shift;
        EXPECT_NEAR(static_cast<double>(side_arm_piece(r.width, r.shift)), r.piece, 1e-15) << r.width << " " << r.shift;
    }
}

// On a filter: without a medium the planes lie on the stubs' centre lines (half widths); on the
// substrate each line's share is its junctions' pieces, no more than the half widths.
TEST(JunctionModel, ALinesShareFollowsItsJunctionsPlanes)
{
    auto t = layout_fixtures::stub_band_pass();
    const double half_widths = calvera::layout::junction_piece_length(*t, 1) / 2 + calvera::layout::junction_piece_length(*t, 2) / 2;
    const double share = calvera::layout::junction_share(*t, 1);
    EXPECT_GT(share, 0.0);
    EXPECT_LT(share, half_widths);
    t->tsub.tsubtype = 0;
    EXPECT_NEAR(calvera::layout::junction_share(*t, 1), half_widths, 1e-15);
}

// On stripline the planes are read in the strips' parallel-plate guide: h is a quarter of the
// ground planes' spacing b (Z = eta0 b / (4 D sqrt(er)) for the guide of width D). The pieces of
// metal each arm keeps against tools/tee_junction_reference.py "stripline", whose guide widths
// come from the thin strip's exact conformal map: equal 2 mm arms over b = 1 mm (W/b 2, where D
// is Altschuler and Oliner's W + (2 b / pi) ln 2), and the end junction of the stub low pass on
// 3.2 mm RT/duroid 5880 at 1 GHz (a 2.60 mm port line and a 118 um line on a 2.17 mm stub).
// Read with b for h the shifts are four times these: the pieces 0.463 mm and none in the first
// row, 0.415 mm and none in the second.
TEST(JunctionModel, StriplinePlanesLieInTheStripsParallelPlateGuide)
{
    const struct {
        const char* what;
        double b, f, port, line, stub;  // metres, hertz
        double before, after, side;     // pieces: the port side's, the line side's, the stub's
        double da, db, d2;              // the shifts, for the tolerance
    } rows[] = {
        {"equal 2 mm arms, W/b 2", 1e-3, 1e6, 2e-3, 2e-3, 2e-3, 1e-3 - 0.000134269901, 1e-3 - 0.000134269901,
         1e-3 - 0.000753553046, 0.000134269901, 0.000134269901, 0.000753553046},
        {"the stub low pass's end junction", 3.2e-3, 1e9, 2.602e-3, 118e-6, 2.172e-3, 1.086e-3 - 0.000175232159,
         1.086e-3 - 0.000593594516, 1.301e-3 - 0.00103127456, 0.000175232159, 0.000593594516, 0.00103127456},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        auto t = layout_fixtures::stub_band_pass();
        t->tsub.tsubtype = 1;
        t->tsub.tsubh = r.b;
        t->tsub.tsubt = 0;
        t->tsub.set_permittivity(2.2L);
        t->param.cutfr = 2 * layout_fixtures::pi * r.f;
        t->Widrg = r.port;
        t->seg[0].So = 0;  // the first stub on the port line
        for (int i = 1; i <= 3; ++i) t->seg[i].segWid = r.line;
        t->stub[1][1].stubWid = r.stub;
        const double L = static_cast<double>(t->stub[1][1].stubSo);
        // The guide's widths agree within 1 % (the line models against the conformal map).
        EXPECT_NEAR(calvera::layout::junction_arm_piece(*t, 1, false), r.before, 0.01 * r.da);
        EXPECT_NEAR(calvera::layout::junction_arm_piece(*t, 1, true), r.after, 0.01 * r.db);
        EXPECT_NEAR(L - calvera::layout::drawn_stub_length(*t, 1, t->stub[1][1]), r.side, 0.01 * r.d2);
    }
}

}  // namespace
