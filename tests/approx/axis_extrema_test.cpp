// Gains at the outermost extrema on the frequency axis.

#include "approx/axis_extrema.h"

#include <gtest/gtest.h>

#include <cmath>

#include "approx_test_support.h"

using namespace approx_test;

namespace {

long double gain(long double m) { return -10 * std::log10(1 + m); }

TEST(AxisZeroRange, CubicWithStationaryPointsAtUnitFrequency)
{
    const poly2l F(poly({0, 3, 0, 1}), poly({1}));
    long double upper = 99, lower = 99;
    EXPECT_TRUE(axis_zero_range(F, 1, upper, lower));
    EXPECT_TRUE(close(upper, gain(4), 16));  // |F(j)| = 2
    EXPECT_TRUE(close(lower, gain(4), 16));
    EXPECT_TRUE(axis_zero_range(F, 1, upper, lower, true));
    EXPECT_TRUE(close(upper, gain(2), 16));
    EXPECT_TRUE(close(lower, gain(2), 16));
}

TEST(AxisZeroRange, StationaryPointAtTheOriginDoesNotCount)
{
    const poly2l F(poly({1, 0, 1}), poly({1}));
    long double upper = 0, lower = 0;
    EXPECT_FALSE(axis_zero_range(F, 1, upper, lower));
    EXPECT_TRUE(close(upper, gain(1), 16));
    // |F(j 1e300)| = 1e600, still inside the extended range.
    EXPECT_TRUE(close(lower, -10 * std::log10(1 + 1e1200L), 64));
}

TEST(AxisZeroRange, ConstantHasNoStationaryPoint)
{
    const poly2l F(poly({0.5L}), poly({1}));
    long double upper = 0, lower = 0;
    EXPECT_FALSE(axis_zero_range(F, 3, upper, lower));
    EXPECT_TRUE(close(upper, gain(2.25L), 16));
    EXPECT_TRUE(close(lower, gain(2.25L), 16));
}

TEST(AxisZeroRange, ExtremaOfAChebyshevFunction)
{
    // T4(w) on the axis: F(s) = 8 s^4 + 8 s^2 + 1 has F(jw) = T4(w), extrema at w = 0,
    // 1/sqrt(2) (inside) and none beyond; the stationary points on the positive axis: 1/sqrt(2).
    const poly2l F(poly({1, 0, 8, 0, 8}), poly({1}));
    long double upper = 0, lower = 0;
    EXPECT_TRUE(axis_zero_range(F, 0.5L, upper, lower));
    EXPECT_TRUE(close(upper, gain(0.25L), 64));  // |T4| = 1 there
    EXPECT_EQ(upper, lower);
}

// A high-order function evaluated at w = 1e300 leaves the extended range: the outputs stay
// finite (the limit of |F| for large w takes the place of the overflowing value).
TEST(AxisZeroRange, HighOrderStaysFinite)
{
    polyl num(20);
    num.co[0] = 1;
    num.co[20] = 1;
    polyl den(18);
    den.co[0] = 1;
    den.co[18] = 2;
    for (const poly2l& F : {poly2l(num, poly({1})), poly2l(poly({1}), num), poly2l(num, den)}) {
        long double upper = 0, lower = 0;
        axis_zero_range(F, 1, upper, lower);
        EXPECT_TRUE(std::isfinite(upper));
        EXPECT_TRUE(std::isfinite(lower));
        EXPECT_LE(lower, 0);
    }
    // Equal orders: the ratio of the leading coefficients.
    polyl den20(20);
    den20.co[0] = 1;
    den20.co[20] = 0.5L;
    long double upper = 0, lower = 0;
    axis_zero_range(poly2l(num, den20), 1, upper, lower);
    EXPECT_TRUE(close(lower, gain(4), 64));
}

}  // namespace
