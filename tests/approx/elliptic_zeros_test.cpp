// The zeros of the elliptic rational function against mpmath (50 digits).

#include "approx/elliptic_zeros.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Order 16, edge ratio 1.0000703258437774978 (1 dB, 40 dB): sn(iK/16, 1/r) for i = 1, 3, ..., 15,
// from mpmath's ellipfun; the upper ones lie within 1e-5 of 1.
TEST(EllipticZeros, MatchTheMultiPrecisionValues)
{
    const long double sn[] = {0.34857583870489009229L, 0.79742505469103786417L,
                              0.94877584683263404154L, 0.98783423108098890658L,
                              0.99717463892495253317L, 0.99936649964312884194L,
                              0.99987721865630274727L, 0.99999027436135157308L};
    const long double r = 1.0000703258437774978L;
    rootl reflection;
    rootl transmission;
    ASSERT_TRUE(elliptic_function_zeros(16, r, reflection, transmission));
    ASSERT_EQ(reflection.or, 16);
    ASSERT_EQ(transmission.or, 16);
    for (int i = 0; i < 8; ++i) {
        const complexl z = reflection.root[2 * i + 1];
        EXPECT_EQ(z.re, 0.0L);
        // The distance from the pass-band edge keeps its digits: 1 - sn to 1e-12 of itself.
        EXPECT_NEAR(static_cast<double>((1 - z.im) / (1 - sn[i])), 1.0, 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(z.im / sn[i]), 1.0, 1e-16) << i;
        EXPECT_EQ(reflection.root[2 * i + 2].im, -z.im);
        EXPECT_EQ(transmission.root[2 * i + 1].im, r / z.im);
        EXPECT_EQ(transmission.root[2 * i + 2].im, -r / z.im);
    }
}

// An odd order has one reflection zero at the origin and one transmission zero fewer.
TEST(EllipticZeros, OddOrderHasAZeroAtTheOrigin)
{
    rootl reflection;
    rootl transmission;
    ASSERT_TRUE(elliptic_function_zeros(5, 1.2L, reflection, transmission));
    EXPECT_EQ(reflection.or, 5);
    EXPECT_EQ(transmission.or, 4);
    EXPECT_EQ(reflection.root[1].re, 0.0L);
    EXPECT_EQ(reflection.root[1].im, 0.0L);
}

// K = N / D from the zeros: |K| reaches 1 at w = 1 and at its pass-band maxima, 0 at its zeros,
// D(0) = 1, and the sign of N follows the one asked.
TEST(EllipticZeros, FunctionIsNormalisedLikeTheIteration)
{
    polyl num;
    polyl den;
    rootl u;
    ASSERT_TRUE(elliptic_function(7, 1.5L, -1, num, den, u));
    EXPECT_EQ(num.or, 7);
    EXPECT_EQ(den.or, 6);
    EXPECT_EQ(den.co[0], 1.0L);
    EXPECT_LT(num.co[num.or], 0.0L);
    EXPECT_NEAR(static_cast<double>(abs(num.evaluate(complexl(0, 1))) /
                                    abs(den.evaluate(complexl(0, 1)))),
                1.0, 1e-15);
    ASSERT_EQ(u.or, 3);
    for (int i = 1; i <= u.or; ++i) {
        EXPECT_LT(u.root[i].re, -1.5L * 1.5L * 0.999L);
        EXPECT_NEAR(static_cast<double>(abs(den.evaluate(complexl(0, std::sqrt(-u.root[i].re))))),
                    0.0, 1e-12);
    }
}

// No function without an order in range or a ratio above 1.
TEST(EllipticZeros, RefusesOrdersAndRatiosOutOfRange)
{
    rootl a;
    rootl b;
    EXPECT_FALSE(elliptic_function_zeros(0, 1.2L, a, b));
    EXPECT_FALSE(elliptic_function_zeros(44, 1.2L, a, b));
    EXPECT_FALSE(elliptic_function_zeros(5, 1.0L, a, b));
    EXPECT_FALSE(elliptic_function_zeros(5, NAN, a, b));
}

}  // namespace
