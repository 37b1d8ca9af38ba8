// Narrow-band root-set adjustment: the threshold table, the forward and inverse maps and their
// round trip.

#include "approx/narrow_band.h"

#include <gtest/gtest.h>

#include <cmath>

#include "approx_test_support.h"
#include "numeric/poly2.h"

using namespace approx_test;

namespace {

class NarrowBand : public ::testing::Test {
protected:
    design_values_guard guard;

    // A design widened at k and asked for a fractional bandwidth of 0.05 at centre 2.
    void narrow_design()
    {
        // The orders add up to 9, which falls in the lowest row of the threshold table, k =
        // 0.1999. The scale is then k * cutfr / bw = 0.1999 * 2 / 0.1 = 3.998, the factor behind
        // the expected values in the tests that call this.
        norder = 5;
        norderhi = 4;
        cutfr = 2.0;
        bw = 0.1;
    }
};

struct threshold_case {
    int total;
    double k;
};

class NarrowBandThreshold : public ::testing::TestWithParam<threshold_case> {};

TEST_P(NarrowBandThreshold, ByTotalOrder)
{
    EXPECT_EQ(narrow_band_threshold(GetParam().total), GetParam().k);
}

// The totals sit on both sides of each step of the table, 13 against 14 and 17 against 18, so a
// step moved by one order shows up.
INSTANTIATE_TEST_SUITE_P(Table, NarrowBandThreshold,
                         ::testing::Values(threshold_case{2, 0.1999}, threshold_case{13, 0.1999},
                                           threshold_case{14, 0.2499}, threshold_case{17, 0.2499},
                                           threshold_case{18, 0.3999}, threshold_case{40, 0.3999}),
                         [](const auto& info) { return "T" + std::to_string(info.param.total); });

TEST_F(NarrowBand, ScaleIsTheRatioOfTheFractionalBandwidths)
{
    narrow_design();
    // 0.1999L would differ from the double by far more than the tolerance of 4 allows. The 0.1
    // below is widened from double for the same reason, as bw holds a double.
    const long double k = 0.1999;  // the double threshold, widened
    EXPECT_TRUE(close(narrow_band_scale(), k * 2.0L / static_cast<long double>(0.1), 4));
}

TEST_F(NarrowBand, UnitScaleLeavesEveryRootInPlace)
{
    // A total order of 6 selects k = 0.1999, so with centre 1 and a width equal to k the scale is
    // exactly 1 and both directions reduce to the identity.
    norder = 3;
    norderhi = 3;
    cutfr = 1.0;
    bw = 0.1999;
    const rootl start = root_set({{-0.1L, 1.2L}, {-0.1L, -1.2L}, {-0.3L, 0}, {0, 0}});
    rootl r = start;
    adjust_root_set(r);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(close(r.root[i], start.root[i], 4)) << i;
}

TEST_F(NarrowBand, FixedPointsAndRealRoots)
{
    narrow_design();
    const long double c = narrow_band_scale();
    rootl f = root_set({cl_i, cl_minus_i, cl_zero, {-0.5L, 0}});
    rootl b = f;
    adjust_root_set(f);
    adjust_root_set_inverse(b);
    EXPECT_EQ(f.root[1], cl_i);
    EXPECT_EQ(f.root[2], cl_minus_i);
    EXPECT_EQ(f.root[3], cl_zero);
    EXPECT_EQ(b.root[1], cl_i);
    EXPECT_EQ(b.root[2], cl_minus_i);
    EXPECT_EQ(b.root[3], cl_zero);
    // Real roots are scaled about the origin and not about +-j: -0.5 goes to about -0.125 forward
    // and to -1.999 in the inverse.
    EXPECT_TRUE(close(f.root[4], complexl(-0.5L / c, 0), 2));
    EXPECT_TRUE(close(b.root[4], complexl(-0.5L * c, 0), 2));
    EXPECT_EQ(f.root[4].im, c_0);
}

TEST_F(NarrowBand, ComplexRootsApproachTheCentreByTheScale)
{
    narrow_design();
    const long double c = narrow_band_scale();
    const complexl upper(-0.2L, 1.3L);
    rootl r = root_set({upper, conj(upper)});
    adjust_root_set(r);
    // Only the distance from j shrinks: upper - j = -0.2 + 0.3j becomes about -0.05 + 0.075j, so
    // the root lands near -0.05 + 1.075j. Its conjugate moves towards -j in the same way, which
    // keeps the set symmetric and its polynomial real.
    EXPECT_TRUE(close(r.root[1], cl_i + (upper - cl_i) / c, 4));
    EXPECT_TRUE(close(r.root[2], conj(r.root[1]), 4));
}

// Adjust, then invert, gives the original set back (and the other way round): the inverse
// multiplies by the same scale the adjustment divides by.
TEST_F(NarrowBand, RoundTripRestoresTheSet)
{
    narrow_design();
    const rootl start = root_set({{-0.05L, 0.97L},
                                  {-0.05L, -0.97L},
                                  {-0.02L, 1.04L},
                                  {-0.02L, -1.04L},
                                  {-0.3L, 0},
                                  {0, 0},
                                  {0, 1.5L},
                                  {0, -1.5L}});
    rootl there = start;
    adjust_root_set(there);
    adjust_root_set_inverse(there);
    rootl back = start;
    adjust_root_set_inverse(back);
    adjust_root_set(back);
    const long double c = narrow_band_scale();
    for (int i = 1; i <= start.or; ++i) {
        // The inverse multiplies the distance from the centre by c, and with it the rounding left
        // by the division, so the tolerance carries the factor c.
        EXPECT_TRUE(close(there.root[i], start.root[i], 16 * c)) << i;
        EXPECT_TRUE(close(back.root[i], start.root[i], 16 * c)) << i;
    }
    // The adjustment really moved the roots (it is not the identity here).
    rootl moved = start;
    adjust_root_set(moved);
    // Root 5 is the real one at -0.3, which goes to about -0.075, a move of 0.225.
    EXPECT_GT(abs(moved.root[5] - start.root[5]), 0.1L);
}

TEST_F(NarrowBand, EmptySetStaysEmpty)
{
    narrow_design();
    rootl r;
    r.clear(0);
    adjust_root_set(r);
    adjust_root_set_inverse(r);
    EXPECT_EQ(r.or, 0);
}

TEST_F(NarrowBand, ZeroCentreSendsRootsToTheCentresAndTheOrigin)
{
    narrow_design();
    // A zero centre makes the scale 0. Multiplying by it in the inverse collapses each distance,
    // and the forward direction must end at the same points instead of dividing by 0.
    cutfr = 0;
    for (bool inverse : {false, true}) {
        rootl r = root_set({{-0.2L, 1.3L}, {-0.2L, -1.3L}, {-0.7L, 0}});
        inverse ? adjust_root_set_inverse(r) : adjust_root_set(r);
        EXPECT_EQ(r.root[1], cl_i);
        EXPECT_EQ(r.root[2], cl_minus_i);
        EXPECT_EQ(r.root[3], cl_zero);
    }
}

// A zero width has no scale; the set is left alone rather than filled with infinities.
TEST_F(NarrowBand, ZeroWidthLeavesTheSetAlone)
{
    narrow_design();
    bw = 0;
    const rootl start = root_set({cl_i, {-0.2L, 1.3L}, {-0.7L, 0}});
    for (bool inverse : {false, true}) {
        rootl r = start;
        inverse ? adjust_root_set_inverse(r) : adjust_root_set(r);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.root[i], start.root[i]);
    }
}

TEST_F(NarrowBand, PolynomialFormsAreMonicProductsOfTheMovedRoots)
{
    narrow_design();
    const long double c = narrow_band_scale();
    // The polynomial is rebuilt from its moved roots, so the leading 2 is lost: the result is s +
    // 1/c, and the inverse gives back s + 1, not 2s + 2.
    polyl p = poly({2, 2});  // 2 (s + 1)
    p.adjust_roots();
    EXPECT_TRUE(same_poly(p, poly({1 / c, 1}), 8));
    p.adjust_roots_inverse();
    EXPECT_TRUE(same_poly(p, poly({1, 1}), 8));

    // A pair near the centre j: the rational form takes both polynomials.
    const complexl r(-0.1L, 1.2L);
    // The numerator's factor 3 is dropped as well. Its roots -0.1 +- 1.2j move to about -0.025 +-
    // 1.05j, while the denominator's real root -0.5 is divided by c.
    poly2l f(poly({3}) * poly({abs(r) * abs(r), -2 * r.re, 1}), poly({0.5L, 1}));
    f.adjust_roots();
    const complexl moved = cl_i + (r - cl_i) / c;
    EXPECT_TRUE(same_poly(f.num, poly({abs(moved) * abs(moved), -2 * moved.re, 1}), 64));
    EXPECT_TRUE(same_poly(f.den, poly({0.5L / c, 1}), 8));
}

}  // namespace
