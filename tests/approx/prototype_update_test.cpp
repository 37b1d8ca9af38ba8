// The prototype update: the early return while the prototype is valid, the failure of the
// approximation path, and the path from the s-plane window's points with its zero sets, gain
// and peak normalisation.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "approx/prototype_update.h"
#include "approx/stopband_prototype.h"
#include "prototype_test_support.h"

namespace {

using prototype_test::cld;
using prototype_test::design_guard;
using prototype_test::eps;
using prototype_test::model_controls;
using prototype_test::value_at;

// The prototype view of a stand-in s-plane window.
struct plane {
    bool moved[2] = {false, false};
    std::vector<prototype_plane_point> points[2];
};
plane view;

bool view_moved(int t) { return view.moved[t]; }
int view_count(int t) { return static_cast<int>(view.points[t].size()); }
prototype_plane_point view_point(int t, int k) { return view.points[t][k - 1]; }

prototype_plane_point at(double x, double y, int xalt = 0)
{
    prototype_plane_point p;
    p.x = x;
    p.y = y;
    p.onx = y == 0;
    p.ony = x == 0 && y != 0;
    p.xalt = xalt;
    return p;
}

class PrototypeUpdate : public ::testing::Test {
protected:
    design_guard design_;
    model_controls controls_;
    prototype_plane_links saved_plane_ = prototype_plane;
    stopband_prototype_links saved_links_ = stopband_links;
    std::unique_ptr<poly2l> gs_ = std::make_unique<poly2l>(gs);
    std::unique_ptr<poly2l> ro_ = std::make_unique<poly2l>(ro);
    std::unique_ptr<poly2l> cir_ = std::make_unique<poly2l>(gsproto_cir);
    std::unique_ptr<rootl> allzero_ = std::make_unique<rootl>(allzero);
    implementation_flags impl_ = implementation;

    void SetUp() override
    {
        view = plane{};
        prototype_plane = {nullptr, view_moved, view_count, view_point};
        stopband_links = {};
        gsproto.val = 0;
        gsproto_cir.val = 0;
        allzero.or = 0;
        gprzero.clear();
        norder = 3;
    }
    void TearDown() override
    {
        prototype_plane = saved_plane_;
        stopband_links = saved_links_;
        gs = *gs_;
        ro = *ro_;
        gsproto_cir = *cir_;
        allzero = *allzero_;
        implementation = impl_;
    }

    // Poles -1 and -1 +- j; zeros as given.
    void poles_moved()
    {
        view.moved[0] = true;
        view.points[0] = {at(-1, 0), at(-1, 1), at(-1, -1)};
    }
};

TEST_F(PrototypeUpdate, ValidPrototypeReturnsAtOnce)
{
    gsproto.val = 1;
    gsproto_cir.val = 1;
    cutdel = 5;
    allzero.or = 2;
    gsproto.num = approx_test::poly({3});
    update_prototype();
    EXPECT_EQ(cutdel, 5);
    EXPECT_EQ(allzero.or, 2);
    EXPECT_EQ(gsproto.num.co[0], 3.0L);
}

TEST_F(PrototypeUpdate, FailedApproximationLeavesEverythingInvalid)
{
    // Hourglass without its generator: K(s) stays invalid.
    itype = 5;
    ldb = 0;
    gs.val = 1;
    ro.val = 1;
    std::uint8_t busy = design_busy;
    design_busy = 1;  // the specification checks pass
    update_prototype();
    design_busy = busy;
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(gsproto_cir.val, 0);
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(ro.val, 0);
    EXPECT_EQ(cutdel, 1.0L);
}

// A stand-in driver: a first-order prototype, valid.
void first_order_driver()
{
    gsproto.num = approx_test::poly({2});
    gsproto.den = approx_test::poly({2, 1});
    gsproto.val = 1;
}

TEST_F(PrototypeUpdate, ApproximationPathTakesTheStopBandValuesOfK)
{
    itype = 4;
    ldb = 1;
    norderhi = 0;
    passfref = 1.75L;
    passf = 2;
    ks.val = 1;  // K(s) is current: the stop-band prototype returns at once
    ks.param.passf = 3;
    ks.param.stopdb = 45;
    ks.param.stopfreqhi = 7;
    gs.val = 1;
    prototype_plane.compute_prototype = first_order_driver;
    update_prototype();
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_EQ(gsproto_cir.val, 1);
    EXPECT_EQ(gsproto.param.passf, 3);
    EXPECT_EQ(gsproto.param.stopdb, 45);
    EXPECT_EQ(gsproto.param.stopfreqhi, 7);
    EXPECT_EQ(passf, 1.75L);
    EXPECT_EQ(cutdel, 1.0L);
}

TEST_F(PrototypeUpdate, WithoutTheDriverThePrototypeStaysInvalid)
{
    itype = 0;
    ks.val = 1;
    gs.val = 1;
    ro.val = 1;
    update_prototype();
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(gsproto_cir.val, 0);
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(ro.val, 0);
}

TEST_F(PrototypeUpdate, PolesFromThePlaneWithoutZerosHaveUnitDcGain)
{
    poles_moved();
    view.moved[1] = true;  // zero trace edited, no points
    update_prototype();
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_EQ(gsproto_cir.val, 1);
    // (s + 1)(s^2 + 2s + 2)
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, approx_test::poly({2, 4, 3, 1}), 4));
    ASSERT_EQ(gsproto.num.or, 0);
    EXPECT_EQ(gsproto.num.co[0], gsproto.den.co[0]);
    EXPECT_TRUE(approx_test::same_poly(gsproto_cir.den, gsproto.den, 0));
    EXPECT_EQ(gprzero.or, 0);
    EXPECT_EQ(cutdel, 1.0L);
    EXPECT_EQ(gsproto.param.rmid, 1.0);
}

TEST_F(PrototypeUpdate, ZeroAtTheOriginIsNotAPrototypeZero)
{
    poles_moved();
    view.moved[1] = true;
    view.points[1] = {at(0, 0), at(0, 2), at(0, -2)};
    update_prototype();
    // s (s^2 + 4), unscaled: its constant term is 0.
    EXPECT_TRUE(approx_test::same_poly(gsproto.num, approx_test::poly({0, 4, 0, 1}), 4));
    EXPECT_TRUE(approx_test::same_poly(gsproto_cir.num, gsproto.num, 0));
    ASSERT_EQ(gprzero.or, 1);
    EXPECT_EQ(gprzero.root[1].re, 0);
    EXPECT_EQ(gprzero.root[1].im, 2);
}

TEST_F(PrototypeUpdate, MirrorPairedZerosAreAllPassZeros)
{
    poles_moved();
    view.moved[1] = true;
    // A pair mirrored across the axis by poles: not in the circuit's set nor the prototype zeros.
    view.points[1] = {at(0.3, 0.5, 2), at(0.3, -0.5, 3), at(0, 3), at(0, -3)};
    update_prototype();
    // Full numerator: (s^2 - 2a s + a^2 + b^2)(s^2 + 9), a, b the points' doubles, scaled to
    // unit DC gain.
    const long double a = 0.3;
    const long double b = 0.5;
    const polyl full = approx_test::poly({a * a + b * b, -2 * a, 1}) * approx_test::poly({9, 0, 1});
    const long double k = gsproto.den.co[0] / full.co[0];
    EXPECT_TRUE(approx_test::same_poly(gsproto.num, full * k, 16));
    // Circuit numerator: s^2 + 9 only.
    const long double kc = gsproto_cir.den.co[0] / 9;
    EXPECT_TRUE(approx_test::same_poly(gsproto_cir.num, approx_test::poly({9, 0, 1}) * kc, 16));
    ASSERT_EQ(allzero.or, 1);
    EXPECT_NEAR(allzero.root[1].re, 0.3L, 4 * eps);
    EXPECT_NEAR(allzero.root[1].im, 0.5L, 4 * eps);
    ASSERT_EQ(gprzero.or, 1);
    EXPECT_EQ(gprzero.root[1].im, 3);
}

TEST_F(PrototypeUpdate, OddPassiveZigZagDesignsPeakAtOne)
{
    norder = 5;
    implementation.passive = 1;
    controls_->ZigZag->SetChecked(true);
    view.moved[0] = true;
    // A peaking response: poles -0.1 +- 0.8j, -0.2 +- 0.5j, -0.5.
    view.points[0] = {at(-0.5, 0), at(-0.1, 0.8), at(-0.1, -0.8), at(-0.2, 0.5), at(-0.2, -0.5)};
    update_prototype();
    long double peak = 0;
    long double w = 0;
    for (int i = 0; i < 1001; ++i, w += 0.001L)
        peak = std::max(peak, std::abs(value_at(gsproto, cld(0, w))));
    EXPECT_NEAR(peak, 1.0L, 16 * eps);
    EXPECT_GT(std::abs(value_at(gsproto, cld(0, 0))), 0);
    EXPECT_LT(std::abs(value_at(gsproto, cld(0, 0))), 1);
}

}  // namespace
