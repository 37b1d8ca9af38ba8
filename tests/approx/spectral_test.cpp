// Spectral factor, Hurwitz factor and Gaussian series: the specified branches and the outside
// truth that a factor multiplies back to its even polynomial.

#include "approx/spectral.h"

#include <gtest/gtest.h>

#include <cmath>

#include "approx/narrow_band.h"
#include "approx/window_links.h"
#include "approx_test_support.h"
#include "design/design_state.h"
#include "numeric/capacity.h"
#include "numeric/root_finder.h"

using namespace approx_test;

namespace {

class SpectralFactor : public ::testing::Test {
protected:
    design_values_guard guard;

    void SetUp() override
    {
        design_values_guard::spectral_defaults();
        rlvalue = rgvalue;
    }
    void unequal_terminations() { rlvalue = 75; }
};

// F(s) F(-s) equals P up to the sign (-1)^order that a monic factor cannot carry.
::testing::AssertionResult multiplies_back(const polyl& factor, const polyl& P, long double k)
{
    polyl back = mirrored(factor);
    const long double lead = P.co[P.or];
    polyl scaled = P / (lead * ((factor.or % 2) ? -1 : 1));
    return same_poly(back, scaled, k);
}

TEST_F(SpectralFactor, ZeroPolynomialComesBackAsOrderZero)
{
    rootl r = root_set({{1, 2}});
    polyl zero(6);
    const polyl result = spectral_factor_core(zero, false, false, 0, r);
    EXPECT_EQ(result.or, 0);
    EXPECT_EQ(result.co[0], c_0);
    EXPECT_EQ(r.or, 1);  // the root set is not touched
    EXPECT_EQ(r.root[1], complexl(1, 2));

    polyl unset;
    unset.or = -1;
    EXPECT_EQ(spectral_factor(unset, false, false, 0).or, 0);
}

TEST_F(SpectralFactor, ConstantGivesOne)
{
    EXPECT_TRUE(same_poly(spectral_factor(poly({4}), false, false, 0), poly({1}), 0));
}

// Outside truth: the left-half-plane factor of a mirrored Hurwitz polynomial is that
// polynomial (made monic), and it multiplies back to P.
TEST_F(SpectralFactor, HurwitzPolynomialIsRecoveredFromItsMirror)
{
    unequal_terminations();
    const polyl F = poly({0.5L, 1}) * poly({1.3L, 0.6L, 1}) * poly({2.7L, 1.1L, 1});
    const polyl P = mirrored(F);
    const polyl G = spectral_factor(P, false, false, 0);
    EXPECT_TRUE(same_poly(G, F, 4096));
    EXPECT_TRUE(multiplies_back(G, P, 4096));
}

TEST_F(SpectralFactor, OddCoefficientsDoNotMatter)
{
    unequal_terminations();
    const polyl P = mirrored(poly({2, 3, 1}));
    polyl noisy = P;
    noisy.co[1] = 0.5L;
    noisy.co[3] = -7;
    EXPECT_TRUE(same_poly(spectral_factor(noisy, false, false, 0), spectral_factor(P, false, false, 0), 0));
    // A non-zero odd coefficient keeps an otherwise zero polynomial from the zero return.
    polyl odd_only(3);
    odd_only.co[1] = 1;
    EXPECT_TRUE(same_poly(spectral_factor(odd_only, false, false, 0), poly({1}), 0));
}

TEST_F(SpectralFactor, AxisZerosOfTheStandardTypesGoToTheOrigin)
{
    for (int type : {2, 4}) {
        itype = type;
        const polyl P = mirrored(poly({1, 2.6131259L, 3.4142136L, 2.6131259L, 1}));
        EXPECT_TRUE(same_poly(spectral_factor(P, true, false, 0), poly({0, 0, 0, 0, 1}), 0)) << type;
    }
}

TEST_F(SpectralFactor, OffNeutralZeroFrequencyPlacesEveryZeroOnItsPair)
{
    const long double x = 1.5L;
    for (int n : {3, 4}) {
        polyl F = poly({1});
        for (int k = 0; k < n; ++k) F *= poly({0.5L + k, 1});
        const polyl P = mirrored(F);
        const polyl expected = n % 2 ? poly({x * x * x, x * x, x, 1})
                                     : poly({x * x * x * x, 0, 2 * x * x, 0, 1});
        EXPECT_TRUE(same_poly(spectral_factor(P, false, false, x), expected, 16)) << n;
    }
}

TEST_F(SpectralFactor, MergeOfDoubleAxisRootsTakesEachOnce)
{
    itype = 6;
    // F = s (s^2 + 1)(s^2 + 4); P = F(s) F(-s) = -F^2.
    const polyl F = poly({0, 4, 0, 5, 0, 1});
    rootl r;
    const polyl G = spectral_factor_core(mirrored(F), true, false, 0, r);
    EXPECT_TRUE(same_poly(G, F, 64));
    EXPECT_EQ(r.or, 5);
    EXPECT_EQ(r.root[1], cl_zero);  // u = 0 stays as the s-root 0
}

TEST_F(SpectralFactor, MergeWithEvenCountKeepsTheTwoLargestURoots)
{
    itype = 5;
    // P = ((s^2 + 1)(s^2 + 4))^2; with u = 0 forced, Q = u (u + 5)(u^2 + 5u + 8), whose complex
    // pair lands at -2.5 twice once the imaginary parts are cleared: u-roots 0, -2.5, -2.5, -5.
    const polyl P = mirrored(poly({4, 0, 5, 0, 1}));
    rootl r;
    spectral_factor_core(P, true, false, 0, r);
    ASSERT_EQ(r.or, 4);
    // Roots 1 and 2, the largest u-roots, stay as they are; roots 3 and 4 are merged.
    EXPECT_EQ(r.root[1], cl_zero);
    EXPECT_TRUE(close(r.root[2], complexl(-2.5L, 0), 16));
    EXPECT_TRUE(close(r.root[3], complexl(0, std::sqrt(3.75L)), 16));
    EXPECT_EQ(r.root[4], conj(r.root[3]));
}

TEST_F(SpectralFactor, NearAxisPairingSplitsADoubleRoot)
{
    unequal_terminations();
    const polyl P = poly({1, 0, 2, 0, 1});  // (1 + s^2)^2
    EXPECT_TRUE(same_poly(spectral_factor(P, false, true, 0), poly({1, 0, 1}), 16));
    // Without pairing both square roots land at +j and the pair is lost.
    EXPECT_FALSE(same_poly(spectral_factor(P, false, false, 0), poly({1, 0, 1}), 16));
    // The pairing also runs for the types that ask for it.
    itype = 12;
    EXPECT_TRUE(same_poly(spectral_factor(P, false, false, 0), poly({1, 0, 1}), 16));
}

TEST_F(SpectralFactor, SPlaneEditsAskForThePairing)
{
    unequal_terminations();
    approx_links.splane_roots_moved = [] { return true; };
    const polyl G = spectral_factor(poly({1, 0, 2, 0, 1}), false, false, 0);
    approx_links.splane_roots_moved = nullptr;
    EXPECT_TRUE(same_poly(G, poly({1, 0, 1}), 16));
}

TEST_F(SpectralFactor, RootAtTheOriginStays)
{
    unequal_terminations();
    const polyl P = poly({0, 0, -1, 0, 1});  // s^2 (s^2 - 1)
    rootl r;
    const polyl G = spectral_factor_core(P, false, true, 0, r);
    EXPECT_TRUE(same_poly(G, poly({0, 1, 1}), 16));
}

TEST_F(SpectralFactor, NarrowBandResultIsAdjustedButTheRootsAreNot)
{
    unequal_terminations();
    norder = 4;
    norderhi = 2;
    narrow_band = 1;
    cutfr = 3;
    bw = 0.2;
    const polyl F = poly({1.2L, 0.3L, 1});
    rootl r;
    const polyl G = spectral_factor_core(mirrored(F), false, false, 0, r);
    rootl adjusted = r;
    adjust_root_set(adjusted);
    EXPECT_TRUE(same_poly(G, polyl(adjusted), 0));
    EXPECT_TRUE(same_poly(polyl(r), F, 64));
}

// ---------------------------------------------------------------------------------------------

TEST(HurwitzPolynomial, FirstOrder)
{
    EXPECT_TRUE(same_poly(hurwitz_polynomial(poly({1, 0, -1})), poly({1, 1}), 4));
}

TEST(HurwitzPolynomial, DoubleAxisRootSplitsIntoAPair)
{
    const long double e1 = 1e-10L;
    const polyl D = hurwitz_polynomial(poly({1, 0, 2, 0, 1}));
    EXPECT_TRUE(same_poly(D, poly({1 + e1 * e1, 2 * e1, 1}), 16));
}

TEST(HurwitzPolynomial, ZeroRootGivesTheFactorS)
{
    EXPECT_TRUE(same_poly(hurwitz_polynomial(poly({0, 0, -1, 0, 1})), poly({0, 1, 1}), 16));
}

TEST(HurwitzPolynomial, ClearsTheKeepSmallSwitch)
{
    hurwitz_polynomial(poly({1, 0, -1}));
    EXPECT_EQ(keep_small_coefficients, 0);
}

class GaussianSeries : public ::testing::TestWithParam<int> {};

// D(s) D(-s) = n! W(s): the factor multiplies back to the series.
TEST_P(GaussianSeries, FactorMultipliesBackToTheSeries)
{
    const int n = GetParam();
    const poly2l saved = ks;
    const polyl D = gaussian_series_polynomial(n);
    ASSERT_EQ(D.or, n);
    polyl W(2 * n);
    long double f = 1;
    for (int i = 0; i <= n; ++i) {
        if (i > 0) f *= i;
        W.co[2 * i] = ((i % 2) ? -1 : 1) / f;
    }
    const polyl back = mirrored(D);
    for (int i = 0; i <= 2 * n; ++i)
        EXPECT_NEAR(static_cast<double>(back.co[i] / f), static_cast<double>(W.co[i]),
                    1e6 * static_cast<double>(eps) * std::fabs(static_cast<double>(W.co[i])) + 1e-300)
            << i;
    // Every root in the left half-plane.
    const rootl r = D.roots();
    for (int i = 1; i <= r.or; ++i) EXPECT_LT(r.root[i].re, 0) << i;
    // K(s) K(-s) = W(s) - 1 over 1.
    polyl expected_num = W;
    expected_num.co[0] = 0;
    EXPECT_TRUE(same_poly(ks.num, expected_num, 0));
    EXPECT_TRUE(same_poly(ks.den, poly({1}), 0));
    ks = saved;
}

INSTANTIATE_TEST_SUITE_P(Orders, GaussianSeries, ::testing::Values(2, 3, 5, 8, 13, 15),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST(GaussianSeriesEdges, LowOrdersLeaveKAlone)
{
    const poly2l saved = ks;
    ks.num = poly({7});
    EXPECT_TRUE(same_poly(gaussian_series_polynomial(0), poly({1}), 0));
    EXPECT_TRUE(same_poly(gaussian_series_polynomial(1), poly({1, 1}), 0));
    EXPECT_TRUE(same_poly(ks.num, poly({7}), 0));
    const long before = capacity_refusal_count();
    EXPECT_TRUE(same_poly(gaussian_series_polynomial(102), poly({1}), 0));
    EXPECT_EQ(capacity_refusal_count(), before + 1);
    EXPECT_TRUE(same_poly(ks.num, poly({7}), 0));
    ks = saved;
}

}  // namespace
