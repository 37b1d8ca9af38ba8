// Equiripple group-delay refinement: the delay condition at the interpolation frequencies, the
// scaled Bessel set, the blend and the untouched design state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "approx/group_delay.h"
#include "approx_test_support.h"
#include "design/design_state.h"
#include "numeric/generators.h"
#include "numeric/poly2.h"

using namespace approx_test;

namespace {

// 2 pi, named apart from the shared constant two_pi that other sources of the batch bring in.
constexpr long double full_turn = 2 * std::numbers::pi_v<long double>;

struct refinement {
    long double b1[21] = {};
    long double b0[21] = {};
    long double sigma = 0;
    long double w_t[21] = {};
    int n = 0;

    explicit refinement(int order, long double spacing) : n(order)
    {
        for (int k = 1; k <= n; ++k) w_t[k] = (k - 1) * spacing;
    }
    void run() { refine_equiripple_delay_poles(b1, b0, sigma, w_t, full_turn, n); }
    poly2l all_pole() const { return approx_test::all_pole(b1, b0, sigma, n); }
};

class DelayRefinement : public ::testing::Test {
protected:
    design_values_guard guard;
    poly2l saved_gsproto;
    void SetUp() override
    {
        norder = 7;
        gsproto = poly2l(poly({3}), poly({3, 3, 1}));
        gsproto.val = 1;
        saved_gsproto = gsproto;
    }
    void expect_design_state_unchanged()
    {
        EXPECT_EQ(norder, 7);
        EXPECT_TRUE(gsproto == saved_gsproto);
        EXPECT_EQ(gsproto.val, 1);
    }
};

TEST_F(DelayRefinement, NothingForOrderZero)
{
    refinement r(0, 1);
    r.b1[1] = 5;
    r.sigma = 6;
    r.run();
    EXPECT_EQ(r.b1[1], 5);
    EXPECT_EQ(r.sigma, 6);
}

TEST_F(DelayRefinement, FirstOrderMeetsTheDelayAtZero)
{
    refinement r(1, 0);
    r.run();
    EXPECT_TRUE(close(r.sigma, 2, 64));
    expect_design_state_unchanged();
}

struct delay_case {
    int n;
    long double spacing;
};

class DelayAtTargets : public DelayRefinement, public ::testing::WithParamInterface<delay_case> {};

// Outside truth: the closed-form group delay of the all-pole result is 1/2 at every target.
TEST_P(DelayAtTargets, HalfAtEveryInterpolationFrequency)
{
    const auto c = GetParam();
    refinement r(c.n, c.spacing);
    r.run();
    const poly2l f = r.all_pole();
    // The Newton steps stop once their correction sum is at most 1e-10 (a stated tolerance of
    // the solver); the delay condition holds to that order.
    for (int k = 1; k <= c.n; ++k)
        EXPECT_NEAR(static_cast<double>(2 * f.group_delay_at(r.w_t[k])), 1.0, 1e-10) << k;
    // Stable poles.
    for (int k = 1; k <= c.n / 2; ++k) {
        EXPECT_GT(r.b1[k], 0);
        EXPECT_GT(r.b0[k], 0);
    }
    expect_design_state_unchanged();
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayAtTargets,
                         ::testing::Values(delay_case{2, 1.5L}, delay_case{3, 2}, delay_case{4, 2.5L},
                                           delay_case{5, 1.8L}, delay_case{6, 2.2L},
                                           delay_case{7, 1.3L}),
                         [](const auto& info) {
                             return "n" + std::to_string(info.param.n) + "_s" +
                                    std::to_string(static_cast<int>(10 * info.param.spacing));
                         });

// Below a spacing of 0.05 the result is the Bessel set scaled to delay 1/2 at w = 0.
TEST_F(DelayRefinement, SmallSpacingGivesTheScaledBesselSet)
{
    for (int n : {3, 4, 6}) {
        refinement r(n, 0.01L);
        const refinement before = r;
        r.run();
        const poly2l f = r.all_pole();
        EXPECT_TRUE(close(f.group_delay_at(0), 0.5L, 1024)) << n;
        // Same poles as the Bessel polynomial up to one frequency scale: the product of the
        // scaled polynomial's roots against the monic Bessel polynomial's.
        const polyl bessel = bessel_poly(n);
        const polyl& d = f.den;
        // d(s) = c^n B(s/c) / lead: d.co[n-1]/d.co[n] = c B1/Bn, d.co[0]/d.co[n] = c^n B0/Bn.
        const long double c = (d.co[n - 1] / d.co[n]) / (bessel.co[n - 1] / bessel.co[n]);
        for (int i = 0; i <= n; ++i)
            EXPECT_TRUE(close(d.co[i] / d.co[n],
                              bessel.co[i] / bessel.co[n] * std::pow(c, n - i), 1 << 12))
                << n << " " << i;
        for (int k = 1; k <= n; ++k) EXPECT_EQ(r.w_t[k], before.w_t[k]);
        expect_design_state_unchanged();
    }
}

// Between 0.05 and the minimum spacing: the targets come back as the uniform grid at the
// minimum spacing, and the pairs lie between the Bessel pairs and the pairs refined there.
TEST_F(DelayRefinement, NearFlatSpacingBlendsTowardsBessel)
{
    const int n = 8;
    const long double theta = static_cast<long double>(0.2);  // minimum spacing of order 8 (a double)
    const long double s = 0.1L;
    refinement blended(n, s);
    blended.run();
    for (int k = 1; k <= n; ++k)
        EXPECT_TRUE(close(blended.w_t[k], (k - 1) * theta, 4)) << k;

    refinement bessel(n, 0.01L);
    bessel.run();
    refinement flat(n, theta);
    flat.run();
    auto sorted = [](refinement r) {
        for (int m = 1; m < r.n / 2; ++m)
            for (int j = m + 1; j <= r.n / 2; ++j)
                if (r.b1[j] > r.b1[m]) {
                    std::swap(r.b1[m], r.b1[j]);
                    std::swap(r.b0[m], r.b0[j]);
                }
        return r;
    };
    const refinement B = sorted(bessel), R = sorted(flat);
    const long double E = ((n - 1) * s / (n - 1)) / theta;
    for (int k = 1; k <= n / 2; ++k) {
        // The refined end of the line is the solution on the minimum-spacing grid, reached
        // through another continuation path: equal within the solver's stated stopping
        // tolerance of 1e-10 on the correction sum, amplified by the conditioning of the
        // order-8 system.
        EXPECT_NEAR(static_cast<double>(blended.b1[k]),
                    static_cast<double>(B.b1[k] + (R.b1[k] - B.b1[k]) * E), 1e-8)
            << k;
        EXPECT_NEAR(static_cast<double>(blended.b0[k]),
                    static_cast<double>(B.b0[k] + (R.b0[k] - B.b0[k]) * E), 1e-8)
            << k;
    }
    expect_design_state_unchanged();
}

}  // namespace
