// The delta and radial stub solvers on alumina microstrip: solved stubs present their
// capacitance at cutfr and a series resonance at Tnull (evaluated with the sectioned stub model),
// stay within the angle and width limits, and the fixed-angle, fallback and refusal paths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "substrate_fixture.h"

namespace {

constexpr long double deg = pi / 180.0L;
const tsub alumina = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
const long double H = alumina.total_height();

class ShapedStubSolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
        t = std::make_unique<transline>();
        t->tsub = alumina;
        t->Ns = 3;
        t->rg = t->rl = 50.0;
        t->param.cutfr = 2.0 * pi * 2e9;
    }
    void TearDown() override
    {
        set_width_upper_limit(0.0L);
        set_width_lower_limit(0.0L);
    }

    // An open straight stub fitted to C at cutfr, `width` wide, ready for the solver.
    tstub open_stub(long double C, long double width) const
    {
        tstub s;
        s.stubval = 1;
        s.stubtximp = 2;
        s.stubsiz = C;
        s.stubWid = width;
        s.fit_to_lumped_value(tstub(), t->param, alumina, 2, false, false);
        s.stubWidbas = s.stubWid;
        return s;
    }

    // r1 = w1 C X(w1) + 1 and X(w2) of the solved stub, lossless and without end capacitance as
    // the solver evaluates them.
    void residuals(const tstub& solved, long double& r1, long double& x2) const
    {
        tstub e = solved;
        e.stub_nores_copy = e.stub_model_switch = 1;
        e.stubcap = 0.0L;
        const long double w1 = t->param.cutfr, w2 = t->param.Tnull;
        r1 = w1 * e.stubsiz * e.input_impedance_at(t->param, w1, alumina).im + 1.0L;
        x2 = e.input_impedance_at(t->param, w2, alumina).im;
    }

    std::unique_ptr<transline> t;
};

}  // namespace

TEST_F(ShapedStubSolver, SolvedStubsMeetBothConditions)
{
    struct row {
        int shape;
        double null_ghz;
        long double C, width;
    };
    const row rows[] = {
        {2, 5.0, 2e-12L, 0.3e-3L}, {1, 5.0, 2e-12L, 0.3e-3L}, {2, 6.0, 1e-12L, 0.3e-3L},
        {1, 6.0, 1e-12L, 0.3e-3L}, {2, 4.0, 2e-12L, 0.2e-3L},
    };
    for (const row& r : rows) {
        t->param.Tshape = r.shape;
        t->param.Tnull = 2.0 * pi * r.null_ghz * 1e9;
        tstub s = open_stub(r.C, r.width);
        const flag nores = s.stub_nores_copy, sweep = s.stub_model_switch;
        ASSERT_TRUE(transline::solve_shaped_stub(*t, 2, s)) << r.shape << " " << r.null_ghz;
        long double r1 = 0, x2 = 0;
        residuals(s, r1, x2);
        EXPECT_LE(std::fabs(r1), 1e-3L) << r.shape << " " << r.null_ghz;
        EXPECT_LT(std::fabs(x2), 1e-3L) << r.shape << " " << r.null_ghz;
        EXPECT_EQ(s.stubishape, r.shape);
        EXPECT_GE(s.stubradang, 15.0L * deg);
        EXPECT_LE(s.stubradang, 120.0L * deg);
        EXPECT_LE(s.stubWid, H / 2.0L);
        EXPECT_LT(s.stubradin, s.stubSo);
        EXPECT_EQ(s.stub_nores_copy, nores);
        EXPECT_EQ(s.stub_model_switch, sweep);
        EXPECT_FALSE(s.stublfixangwid);
        // The stub's line model is the radial line's at its effective inner radius.
        EXPECT_NEAR(static_cast<double>(s.stubVo), static_cast<double>(light_speed / s.stubsqere), 1e-3);
    }
}

TEST_F(ShapedStubSolver, StubsThatDoNotQualifyBecomeStraight)
{
    t->param.Tshape = 2;
    t->param.Tnull = 2.0 * pi * 5e9;
    struct row {
        const char* what;
        void (*change)(tstub&, transline&);
    };
    const row rows[] = {
        {"no capacitance", [](tstub& s, transline&) { s.stubsiz = 0.0L; }},
        {"short-circuited", [](tstub& s, transline&) { s.stublshort = 1; }},
        {"absent", [](tstub& s, transline&) { s.stubval = 0; }},
        {"no medium on the stub", [](tstub& s, transline&) { s.stubtximp = 0; }},
        {"no length", [](tstub& s, transline&) { s.stubSo = 0.0L; }},
        {"no medium", [](tstub&, transline& f) { f.tsub.tsubtype = 0; }},
        {"no shape asked", [](tstub&, transline& f) { f.param.Tshape = 0; }},
    };
    for (const row& r : rows) {
        auto f = std::make_unique<transline>(*t);
        tstub s = open_stub(2e-12L, 0.3e-3L);
        s.stubishape = 2;
        s.stubradang = 40.0L * deg;
        s.stubradin = 1e-3L;
        s.stublradshunt = 1;
        s.stublserequ = 1;
        r.change(s, *f);
        EXPECT_FALSE(transline::solve_shaped_stub(*f, 2, s)) << r.what;
        EXPECT_EQ(s.stubishape, 0) << r.what;
        EXPECT_EQ(s.stubradang, 0.0L) << r.what;
        EXPECT_EQ(s.stubradin, 0.0L) << r.what;
        EXPECT_FALSE(s.stublradshunt) << r.what;
        EXPECT_FALSE(s.stublserequ) << r.what;
    }
}

TEST_F(ShapedStubSolver, FixedAngle)
{
    t->param.Tshape = 2;
    t->param.Tnull = 2.0 * pi * 5e9;
    t->param.Tfixrad = 1;
    t->param.Tradval = 70.0;
    tstub s = open_stub(2e-12L, 0.3e-3L);
    ASSERT_TRUE(transline::solve_shaped_stub(*t, 2, s));
    EXPECT_NEAR(static_cast<double>(s.stubradang), static_cast<double>(70.0L * deg), 1e-15);
    EXPECT_TRUE(s.stublfixangwid && s.stublcirc);
    EXPECT_EQ(s.stubWid, 0.3e-3L);
    // The outer radius presents the capacitance at cutfr (the stub's own flags).
    const long double w1 = t->param.cutfr;
    EXPECT_LT(std::fabs(-w1 * s.stubsiz * s.input_impedance_at(t->param, w1, alumina).im - 1.0L), 1e-3L);
    // Without a width the stub starts at half the substrate height; true also when the length
    // cannot meet its tolerance (a capacitance no radial stub of this angle presents near cutfr).
    tstub n = open_stub(2e-12L, 0.3e-3L);
    n.stubWid = 0.0L;
    n.stubsiz = 1e-9L;
    EXPECT_TRUE(transline::solve_shaped_stub(*t, 2, n));
    EXPECT_EQ(n.stubWid, H / 2.0L);
}

TEST_F(ShapedStubSolver, AngleDrivenToTheLowerLimitIsSolvedAtFifteenDegrees)
{
    // A nearly straight solution: the angle iteration reaches 1 degree, which counts as
    // converged, and the outer radius is solved alone at 15 degrees for the capacitance.
    t->param.Tshape = 2;
    t->param.Tnull = 2.0 * pi * 8e9;
    tstub s = open_stub(0.5e-12L, 0.3e-3L);
    EXPECT_TRUE(transline::solve_shaped_stub(*t, 2, s));
    EXPECT_NEAR(static_cast<double>(s.stubradang), static_cast<double>(15.0L * deg), 1e-15);
    long double r1 = 0, x2 = 0;
    residuals(s, r1, x2);
    EXPECT_LE(std::fabs(r1), 1e-3L);
    EXPECT_LT(s.stubradin, s.stubSo);
}

TEST_F(ShapedStubSolver, WidthCutToHalfTheHeight)
{
    // A width above 1.0001 H/2 is cut to H/2 and the solve counts as converged, unless "Adjust
    // Width on Max Limit" is set.
    t->param.Tshape = 2;
    t->param.Tnull = 2.0 * pi * 5e9;
    tstub wide = open_stub(2e-12L, 0.6e-3L);
    tstub cut = wide;
    EXPECT_TRUE(transline::solve_shaped_stub(*t, 2, cut));
    EXPECT_EQ(cut.stubWid, H / 2.0L);
    t->param.adjradwid = 1;
    tstub kept = wide;
    EXPECT_TRUE(transline::solve_shaped_stub(*t, 2, kept));
    EXPECT_GT(kept.stubWid, H / 2.0L);
    long double r1 = 0, x2 = 0;
    residuals(kept, r1, x2);
    EXPECT_LE(std::fabs(r1), 1e-3L);
    EXPECT_LT(std::fabs(x2), 1e-3L);
    // With "Adjust Length on Max Limit" the cut stub's radius is solved again for cutfr.
    t->param.adjradwid = 0;
    t->param.adjradlen = 1;
    tstub relength = wide;
    EXPECT_TRUE(transline::solve_shaped_stub(*t, 2, relength));
    EXPECT_EQ(relength.stubWid, H / 2.0L);
    residuals(relength, r1, x2);
    EXPECT_LE(std::fabs(r1), 1e-3L);
}

TEST_F(ShapedStubSolver, WidthLimits)
{
    t->param.Tshape = 2;
    t->param.Tnull = 2.0 * pi * 5e9;
    set_width_upper_limit(0.25e-3L);
    tstub s = open_stub(2e-12L, 0.3e-3L);
    transline::solve_shaped_stub(*t, 2, s);
    EXPECT_EQ(s.stubWid, 0.25e-3L);
    set_width_upper_limit(0.0L);
    set_width_lower_limit(0.35e-3L);
    tstub l = open_stub(2e-12L, 0.3e-3L);
    transline::solve_shaped_stub(*t, 2, l);
    EXPECT_EQ(l.stubWid, 0.35e-3L);
}

TEST_F(ShapedStubSolver, LengthSolveWithoutPositionChangesNothing)
{
    t->param.Tshape = 2;
    tstub s = open_stub(2e-12L, 0.3e-3L);
    s.stubishape = 2;
    const tstub before = s;
    EXPECT_EQ(transline::solve_stub_length(*t, -1, s, 30.0L * deg, t->param.cutfr), before.stubSo);
    EXPECT_TRUE(s == before);
}
