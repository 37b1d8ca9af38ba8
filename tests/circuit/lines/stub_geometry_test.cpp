// Stub line models and the geometry of delta and radial stubs, and the sectioned shaped-stub
// model: convergence with the section count, its distance from the radial-line Bessel ratio,
// and its edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "circuit/lines/shaped_stub.h"
#include "circuit/lines/width_table.h"
#include "line_check.h"
#include "substrate_fixture.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace stub_geometry_test_file {

namespace {

const tsub alumina = substrate(2, 9.8L, 0.635e-3L, 5e-6L);
constexpr long double deg = pi / 180.0L;

std::unique_ptr<transline> filter_with_stub(int shape, long double angle, long double W,
                                            long double So)
{
    auto t = std::make_unique<transline>();
    t->tsub = alumina;
    t->Ns = 2;
    t->param.Tshape = shape;
    tstub& s = t->stub[1][1];
    s.stubval = 1;
    s.stubishape = shape;
    s.stubradang = angle;
    s.stubWid = W;
    s.stubSo = So;
    s.stubtximp = 2;
    return t;
}

TEST(StubGeometry, NinetyDegreeRadialStub)
{
    auto t = filter_with_stub(2, 90 * deg, 0.5e-3L, 4e-3L);
    t->update_stub_dimensions();
    const tstub& s = t->stub[1][1];
    EXPECT_NEAR(static_cast<double>(s.stubradin), static_cast<double>(0.5e-3L / std::sqrt(2.0L)), 1e-18);
    EXPECT_GT(s.stubradineff, s.stubradin);  // the thickness correction widens it
    EXPECT_GT(s.stubSoeff, s.stubSo);        // and the fringing lengthens it
    EXPECT_EQ(s.stubSbas, s.stubSo);
    const long double H = alumina.total_height();
    EXPECT_NEAR(static_cast<double>(s.stubZo),
                static_cast<double>(eta0 * H / (90 * deg * s.stubradineff * s.stubsqere)), 1e-12);
    // Width from radius for a radial stub: the chord at the inner radius.
    tstub r = s;
    r.stubradin = 1e-3L;
    t->update_shaped_stub(1, r, true);
    EXPECT_NEAR(static_cast<double>(r.stubWid), static_cast<double>(2e-3L * std::sin(45 * deg)), 1e-18);
}

TEST(StubGeometry, DeltaStubAndClamping)
{
    auto t = filter_with_stub(1, 150 * deg, 0.5e-3L, 4e-3L);
    t->update_stub_dimensions();
    const tstub& d = t->stub[1][1];
    const long double s = std::sin(75 * deg);
    EXPECT_NEAR(static_cast<double>(d.stubradin), static_cast<double>(0.5e-3L / (2 * s)), 1e-18);
    EXPECT_EQ(d.stubradineff, d.stubradin);
    EXPECT_EQ(d.stubSoeff, d.stubSo);
    const long double H = alumina.total_height();
    // A delta stub is not clamped to 120 degrees.
    EXPECT_NEAR(static_cast<double>(d.stubZo),
                static_cast<double>(eta0 * H / (150 * deg * d.stubradin * d.stubsqere)), 1e-12);
    auto r = filter_with_stub(2, 150 * deg, 0.5e-3L, 4e-3L);
    r->update_stub_dimensions();
    const tstub& q = r->stub[1][1];
    EXPECT_NEAR(static_cast<double>(q.stubZo),
                static_cast<double>(eta0 * H / (120 * deg * q.stubradineff * q.stubsqere)), 1e-12);
    EXPECT_EQ(q.stubradang, 150 * deg);  // the stored angle is kept
}

TEST(StubGeometry, ThicknessCorrectionFormsMeetAtTheirBoundary)
{
    // Widths just either side of H/(2 pi) give nearly the same effective inner radius.
    const long double H = alumina.total_height();
    const long double W0 = H / (2 * pi);
    auto a = filter_with_stub(2, 60 * deg, W0 * (1 - 1e-9L), 4e-3L);
    auto b = filter_with_stub(2, 60 * deg, W0 * (1 + 1e-9L), 4e-3L);
    a->update_stub_dimensions();
    b->update_stub_dimensions();
    EXPECT_NEAR(static_cast<double>(a->stub[1][1].stubradineff / b->stub[1][1].stubradineff), 1.0, 1e-8);
}

TEST(StubGeometry, FeedWidthSearchesBothSides)
{
    auto t = filter_with_stub(2, 60 * deg, 0.5e-3L, 4e-3L);
    t->Widrg = t->Widrl = 0.3e-3L;
    t->rg = t->rl = 50;
    t->seg[0].So = 0.01L;
    t->seg[0].segWid = 0.2e-3L;
    t->seg[2].So = 0.01L;
    t->seg[2].segWid = 0.9e-3L;
    EXPECT_EQ(t->feed_width_at(1), 0.9e-3L);
    // Position 0 has nothing to its left: the source port width meets segment 0.
    EXPECT_EQ(t->feed_width_at(0), 0.3e-3L);
    t->seg[2].segWid = 0.1e-3L;
    EXPECT_EQ(t->feed_width_at(1), 0.2e-3L);
    t->seg[0].So = 0;  // an empty segment is passed over
    EXPECT_EQ(t->feed_width_at(1), 0.3e-3L);
}

TEST(StubGeometry, StraightStubLineModel)
{
    tstub s;
    s.stubtximp = 2;
    s.stubWid = 0.6e-3L;
    ASSERT_TRUE(s.compute_line_model(alumina, param()));
    long double sq = 0;
    EXPECT_EQ(s.stubZo, alumina.line_impedance_at(0.6e-3L, sq));
    EXPECT_GT(s.stubcap, 0.0L);  // open end
    s.stubWid = 0;
    EXPECT_FALSE(s.compute_line_model(alumina, param()));
    EXPECT_EQ(s.stubsqere, alumina.sqrt_er);
    s.stubtximp = 0;
    EXPECT_TRUE(s.compute_line_model(alumina, param()));
}

// A shaped stub on the alumina substrate with its geometry and line values computed.
tstub shaped(int shape, long double angle, long double So)
{
    auto t = filter_with_stub(shape, angle, 0.4e-3L, So);
    t->update_stub_dimensions();
    tstub s = t->stub[1][1];
    s.compute_line_model(alumina, param());
    return s;
}

TEST(ShapedStub, SectionCounts)
{
    EXPECT_EQ(shaped_stub_sections(30 * deg), 10);
    EXPECT_EQ(shaped_stub_sections(90 * deg), 25);
    EXPECT_EQ(shaped_stub_sections(90.0001L * deg), 50);
}

TEST(ShapedStub, EdgeCases)
{
    tstub s = shaped(2, 60 * deg, 3e-3L);
    const long double w = 2 * pi * 5e9L;
    tstub z = s;
    z.stubWid = 0;
    EXPECT_EQ(abs(z.input_impedance_at(param(), w, alumina)), 0.0L);
    z = s;
    z.stubSo = 0;
    EXPECT_EQ(abs(z.shaped_input_impedance_at(param(), w, alumina)), 0.0L);
    EXPECT_EQ(s.input_impedance_at(param(), 0, alumina).re, ten_100);
    // Lossless: the stub is a pure reactance.
    const complexl r = s.input_impedance_at(param(), w, alumina);
    EXPECT_NEAR(static_cast<double>(r.re), 0.0, 1e-9 * static_cast<double>(abs(r)));
}

TEST(ShapedStub, BothShapesConvergeAsTheSectionCountGrows)
{
    const long double w = 2 * pi * 5e9L;
    for (int shape : {1, 2}) {
        const tstub s = shaped(shape, 60 * deg, 3e-3L);
        const complexl z100 = shaped_stub_impedance(s, param(), w, alumina, 100);
        const complexl z200 = shaped_stub_impedance(s, param(), w, alumina, 200);
        const complexl z400 = shaped_stub_impedance(s, param(), w, alumina, 400);
        const long double d1 = abs(z200 - z100), d2 = abs(z400 - z200);
        EXPECT_LT(d2, d1) << shape;
        EXPECT_LT(d2, 0.01L * abs(z400)) << shape;
    }
}

// The sectioned models are kept between asks: each ask after a change of one input (the stub's
// radius, angle or width, the substrate's height or permittivity, the section count) answers
// as the same ask on a thread of its own, whose store is empty, and differs from the ask before.
TEST(ShapedStub, AnAskAfterAChangeAnswersAsAFreshModel)
{
    const long double w = 2 * pi * 5e9L;
    // One specification for every ask, as an analysis passes its filter's.
    const param spec;
    struct ask {
        const char* what;
        tstub s;
        tsub sub;
        int n;
    };
    const tstub radial = shaped(2, 60 * deg, 3e-3L);
    std::vector<ask> asks{{"radial", radial, alumina, 25}};
    const auto add = [&](const char* what, auto change) {
        ask a = asks.front();
        a.what = what;
        change(a);
        asks.push_back(a);
        asks.push_back(asks.front());
    };
    add("radius", [](ask& a) { a.s.stubSo *= 1.1L; });
    add("angle", [](ask& a) { a.s.stubradang += 5 * deg; });
    add("width", [](ask& a) { a.s.stubWid *= 1.2L; });
    add("height", [](ask& a) { a.sub.tsubh *= 1.2L; });
    add("permittivity", [](ask& a) { a.sub.set_permittivity(9.9L); });
    add("sections", [](ask& a) { a.n = 50; });
    add("delta", [](ask& a) { a.s = shaped(1, 60 * deg, 3e-3L); });
    // The store is keyed by the width table's builds: the table is built for the substrate
    // first, so that the first ask's model can be found again.
    ASSERT_NE(line_width_table(radial.stubWid, alumina), -1.0L);
    complexl before = shaped_stub_impedance(radial, spec, w, alumina, 25);
    for (std::size_t i = 0; i < asks.size(); ++i) {
        const ask& a = asks[i];
        const complexl z = shaped_stub_impedance(a.s, spec, w, a.sub, a.n);
        complexl fresh{};
        std::thread([&] { fresh = shaped_stub_impedance(a.s, spec, w, a.sub, a.n); }).join();
        EXPECT_EQ(z.re, fresh.re) << a.what << " " << i;
        EXPECT_EQ(z.im, fresh.im) << a.what << " " << i;
        if (i > 0) {
            EXPECT_GT(abs(z - before), 1e-6L * abs(z)) << a.what << " " << i;
        } else {
            EXPECT_EQ(abs(z - before), 0.0L);
        }
        before = z;
    }
}

// The sectioned radial stub and the radial-line Bessel model agree only loosely; the measured
// gap in the input reactance is pinned so a change of either model shows. The open radial line
// is Zin = -j Zo(r_in) ratio, with radial wavenumber x/(2 Vo): the ratio is taken at x = 2w.
TEST(ShapedStub, RadialStubAgainstTheBesselRatio)
{
    const long double w = 2 * pi * 1e9L;
    struct Case {
        long double angle, gap;
    };
    for (const Case c : {Case{60 * deg, -0.2307L}, Case{90 * deg, -0.1422L}}) {
        const tstub s = shaped(2, c.angle, 4e-3L);
        const complexl sectioned = s.input_impedance_at(param(), w, alumina);
        const complexl bessel = complexl(0, -1) * complexl(s.stubZo) * s.radial_ratio_at(2 * w);
        ASSERT_LT(sectioned.im, 0.0L);  // capacitive below resonance, both models
        ASSERT_LT(bessel.im, 0.0L);
        const long double gap = sectioned.im / bessel.im - 1;
        RecordProperty(c.angle > 80 * deg ? "gap90" : "gap60", std::to_string(static_cast<double>(gap)));
        EXPECT_NEAR(static_cast<double>(gap), static_cast<double>(c.gap), 0.001);
    }
}

}  // namespace

namespace {

// A delta stub of zero angle is a straight open stub of its width cut into sections: it must
// meet the straight stub with the same end capacitance, up to the difference between the
// width table and the line model (about 1 %).
TEST(ShapedStub, ZeroAngleDeltaStubIsTheStraightStub)
{
    const long double w = 2 * pi * 2e9L;
    tstub s;
    s.stubval = 1;
    s.stubtximp = 2;
    s.stubWid = 0.6e-3L;
    s.stubSo = s.stubSbas = 6e-3L;
    s.compute_line_model(alumina, param());
    ASSERT_GT(s.stubcap, 0.0L);
    const complexl straight = s.input_impedance_at(param(), w, alumina);
    tstub d = s;
    d.stubishape = 1;
    d.stubradang = 0;
    const complexl sectioned = shaped_stub_impedance(d, param(), w, alumina, 50);
    EXPECT_TRUE(near_c(sectioned, straight, 0.03L));
}

}  // namespace

}  // namespace stub_geometry_test_file
