// The prototype G(s) from the characteristic function: the closed forms of Butterworth and
// Chebyshev I against their textbook poles, the construction from K(s) against the defining
// relation |G|^2 = 1 / (1 + e^2 |K|^2), the Legendre numerator rule, the band placement and the
// two pass-band edges of an asymmetric Hourglass band design.
#include "approx/prototype_from_k.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver_test_support.h"

namespace {

using namespace driver_test;

class FromK : public ::testing::Test {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
};

TEST_F(FromK, ButterworthOrderTwoStandardCut)
{
    driver_design(2, 2);
    stcut = 1;
    atten = 1.0L;
    ks = poly2l(poly({0, 0, 1}), poly({1}));
    closed_form_butterworth();
    EXPECT_TRUE(same_poly(gsproto.den, poly({1, std::sqrt(2.0L), 1}), 8));
    EXPECT_TRUE(same_poly(gsproto.num, poly({1}), 0));
}

TEST_F(FromK, ButterworthOrderThreeMovedEdge)
{
    driver_design(2, 3);
    stcut = 0;
    atten = 0.5L;
    ks = poly2l(poly({0, 0, 0, 1}), poly({1}));
    closed_form_butterworth();
    const long double k = std::cbrt(2.0L);
    const polyl want = poly({k, 1}) * poly({k * k, k, 1});
    EXPECT_TRUE(same_poly(gsproto.den, want, 16));
    EXPECT_TRUE(same_poly(gsproto.num, poly({k * k * k}), 16));
}

// Chebyshev I poles: -sinh(a) sin(theta_i) +- j cosh(a) cos(theta_i), a = asinh(1/e)/n.
class ChebyshevClosedForm : public ::testing::TestWithParam<int> {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
};

TEST_P(ChebyshevClosedForm, PolesAndEdgeRipple)
{
    const int n = GetParam();
    driver_design(3, n);
    dbrip = -0.5L;
    const long double e = std::sqrt(std::pow(10.0L, 0.05L) - 1.0L);
    ks = poly2l(poly({1, 1}), poly({1}));
    cutdel = 1.0L;
    closed_form_chebyshev1();
    const long double a = std::asinh(1.0L / e) / n;
    std::vector<cld> want;
    for (int i = 1; i <= n; ++i) {
        const long double th = (2 * i - 1) * M_PIl / (2 * n);
        want.emplace_back(-std::sinh(a) * std::sin(th), std::cosh(a) * std::cos(th));
    }
    EXPECT_LE(pole_distance(roots_of(gsproto.den), want), 4096 * eps);
    // G(0) = 1; the pass-band edge at the ripple level below it, or for an even order (which
    // starts at a ripple minimum of the textbook form) at the level of w = 0, the pass band then
    // peaking the ripple above it, at the zeros of T_n: w = cos((2i - 1) pi / 2n).
    EXPECT_TRUE(close(gsproto.evaluate(0.0L), 1.0L, 64));
    if (n % 2 != 0) {
        EXPECT_TRUE(close(magnitude_jw(gsproto, 1.0L), 1.0L / std::sqrt(1.0L + e * e), 4096));
    } else {
        EXPECT_TRUE(close(magnitude_jw(gsproto, 1.0L), 1.0L, 4096));
        EXPECT_TRUE(close(magnitude_jw(gsproto, std::cos(M_PIl / (2 * n))),
                          std::sqrt(1.0L + e * e), 4096));
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, ChebyshevClosedForm, ::testing::Values(1, 2, 3, 4, 5, 8, 11),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST_F(FromK, ChebyshevOrderOneIsOneOverEpsilon)
{
    driver_design(3, 1);
    dbrip = -1.0L;
    stcut = 0;
    cutdel = 2.0L;
    ks = poly2l(poly({0, 1}), poly({1}));
    closed_form_chebyshev1();
    const long double e = std::sqrt(std::pow(10.0L, 0.1L) - 1.0L);
    EXPECT_TRUE(same_poly(gsproto.den, poly({1.0L / e / 2.0L, 1}), 16));
    EXPECT_TRUE(same_poly(gsproto.num, poly({gsproto.den.co[0]}), 0));
}

// The construction from K against the defining relation, for K of the stop-band generators.
struct relation_case {
    int type;
    int n;
};

void PrintTo(const relation_case& c, std::ostream* os)
{
    *os << "type" << c.type << "_n" << c.n;
}

class ConstructionFromK : public ::testing::TestWithParam<relation_case> {
protected:
    driver_guard guard;
    model_controls controls;
    driver_controls extra;
};

TEST_P(ConstructionFromK, MagnitudeFollowsTheCharacteristicFunction)
{
    const auto [type, n] = GetParam();
    driver_design(type, n);
    edge_attenuation(1.0);
    run_stopband_generator();
    ASSERT_EQ(ks.val, 1);
    ASSERT_TRUE(prototype_from_characteristic());
    const long double e = atten;
    // Every pole in the open left half-plane, G(0) = 1.
    for (const cld& p : roots_of(gsproto.den)) EXPECT_LT(p.real(), 0) << p;
    EXPECT_TRUE(close(gsproto.evaluate(0.0L), 1.0L, 1024));
    // 1/|G|^2 affine in |K|^2, and the pass-band edge e^2 above the level of w = 0 in 1/|G|^2
    // (|K(j)| = 1 after the normalisation; an even Elliptic K starts at |K(0)| = 1 too, so its
    // edge lies at the level of w = 0).
    expect_affine_in_k(gsproto, ks, n, 2, 4096);
    const long double a1 = 1.0L / std::pow(magnitude_jw(gsproto, 1.0L), 2);
    const long double edge_tol = 4096 * eps * std::pow(4.0L, n);
    if (type == 6 && n % 2 == 0)
        EXPECT_NEAR(static_cast<double>(a1), 1.0, static_cast<double>(edge_tol));
    else
        EXPECT_NEAR(static_cast<double>(a1), static_cast<double>(1.0L + e * e),
                    static_cast<double>(edge_tol));
}

const relation_case relation_cases[] = {
    {4, 2}, {4, 3}, {4, 5}, {4, 8}, {6, 2}, {6, 3}, {6, 4}, {6, 7},
};

INSTANTIATE_TEST_SUITE_P(Types, ConstructionFromK, ::testing::ValuesIn(relation_cases));

TEST_F(FromK, LegendreNumeratorKeepsEvenPowersFromFour)
{
    driver_design(12, 4);
    for (int order : {8, 6}) {
        polyl kn(order);
        for (int i = 0; i <= order; ++i) kn.co[i] = i + 1;
        ks = poly2l(kn, poly({1}));
        atten = 1.0L;
        prototype_from_characteristic();
        EXPECT_EQ(ks.num.co[0], 0.0L);
        for (int i = 1; i <= order; i += 2) EXPECT_EQ(ks.num.co[i], 0.0L) << i;
        if (order == 8)
            EXPECT_EQ(ks.num.co[2], 0.0L);
        else
            EXPECT_NE(ks.num.co[2], 0.0L);
    }
}

TEST_F(FromK, NumeratorWithAZeroAtTheOriginIsNotRescaled)
{
    driver_design(4, 2);
    // K = (s^2 + 1) / s: G = s / (c e D) keeps its zero at the origin.
    ks = poly2l(poly({1, 0, 1}), poly({0, 1}));
    atten = 1.0L;
    ASSERT_TRUE(prototype_from_characteristic());
    EXPECT_EQ(gsproto.num.co[0], 0.0L);
    EXPECT_TRUE(close(gsproto.num.co[1], 1.0L, 16));
}

// An asymmetric Hourglass band design (orders 4 and 2, 0.8 .. 1.25) whose K is unequal at its
// two pass-band edges: |K(j 0.8)| = 0.00185 and |K(j 1.25)| = 0.00477 for the K below. The
// scale alone could put only one edge on the asked attenuation (half power asked: the lower edge
// came out 0.61 dB down). The numerator's variable is scaled until both are equal: the
// transmission zeros stay, the reflection zeros all move by one factor, and both edges of G lie
// at half the power of G at a reflection zero, where 1/|G|^2 is least.
TEST_F(FromK, AsymmetricHourglassBandHoldsBothPassBandEdges)
{
    for (double edge_db : {static_cast<double>(half_power_db), -1.0}) {
        driver_design(5, 4);
        asymmetric_band_pass(4, 2);
        itype = 5;
        if (edge_db != static_cast<double>(half_power_db)) edge_attenuation(-edge_db);
        atten = 1.0L;
        const polyl num = poly({0.85L * 0.85L, 0, 1}) * poly({1, 0, 1}) * poly({1.15L * 1.15L, 0, 1});
        const polyl den = poly({0.25L, 0, 1}) * poly({4, 0, 1}) * poly({9, 0, 1});
        ks = poly2l(num, den);
        ks.param.bpass = 1;
        ks.param.norder = 4;
        ks.param.norderhi = 2;
        ks.param.rmid = 1.0;
        ASSERT_TRUE(prototype_from_characteristic());
        EXPECT_TRUE(same_poly(ks.den, den, 16));
        // The reflection zeros: the three of K moved by one factor.
        std::vector<long double> moved;
        for (const cld& z : roots_of(ks.num))
            if (z.imag() > 0) moved.push_back(z.imag());
        ASSERT_EQ(moved.size(), 3u);
        std::sort(moved.begin(), moved.end());
        const long double x = moved[1] / 1.0L;
        EXPECT_NEAR(static_cast<double>(moved[0] / x), 0.85, 1e-12);
        EXPECT_NEAR(static_cast<double>(moved[2] / x), 1.15, 1e-12);
        EXPECT_NE(static_cast<double>(x), 1.0);
        const long double top = magnitude_jw(gsproto, moved[1]);
        const long double asked = std::pow(10.0L, static_cast<long double>(edge_db) / 20.0L);
        EXPECT_NEAR(static_cast<double>(magnitude_jw(gsproto, 0.8L) / top), static_cast<double>(asked), 1e-12)
            << edge_db;
        EXPECT_NEAR(static_cast<double>(magnitude_jw(gsproto, 1.25L) / top), static_cast<double>(asked), 1e-12)
            << edge_db;
    }
}

}  // namespace
