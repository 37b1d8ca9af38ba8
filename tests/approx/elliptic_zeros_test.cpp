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

// Order 14, 1 dB, stop edge 1.0003014143419022938 (41 dB below the peak): the poles of the
// elliptic low pass from mpmath (50 digits, the closed form through sn, cn, dn and the
// incomplete integral), the upper one 7.3e-5 from the axis.
TEST(EllipticZeros, PolesMatchTheMultiPrecisionValues)
{
    const long double want[][2] = {{-0.29740637129995911245L, 0.38420786477438509704L},
                                   {-0.11632773843899909177L, 0.82936464795106924956L},
                                   {-0.031009710002606592838L, 0.95898637852970140265L},
                                   {-0.0074684927036755501147L, 0.99048102198373766968L},
                                   {-0.0017545703519118111104L, 0.99788948907482171156L},
                                   {-0.00040519984593148963152L, 0.99961653738539624719L},
                                   {-0.000073449543997936982675L, 0.99999888698370000223L}};
    const long double e = std::sqrt(std::pow(10.0L, 0.1L) - 1);
    rootl poles;
    ASSERT_TRUE(elliptic_function_poles(14, 1.0003014143419022938L, e, poles));
    ASSERT_EQ(poles.or, 14);
    for (const auto& p : want) {
        long double nearest = INFINITY;
        int at = 0;
        for (int i = 1; i <= poles.or; ++i) {
            const long double d = std::hypot(poles.root[i].re - p[0], poles.root[i].im - p[1]);
            if (d < nearest) {
                nearest = d;
                at = i;
            }
        }
        // Real parts to 1e-14 of themselves (the smallest is 7e-5), the rest to 1e-17.
        EXPECT_NEAR(static_cast<double>(poles.root[at].re / p[0]), 1.0, 1e-14) << (double)p[1];
        EXPECT_LE(static_cast<double>(std::fabs(poles.root[at].im - p[1])), 1e-17) << (double)p[1];
        // Conjugate pairs adjacent.
        const int partner = at % 2 == 1 ? at + 1 : at - 1;
        EXPECT_EQ(poles.root[partner].im, -poles.root[at].im);
        EXPECT_EQ(poles.root[partner].re, poles.root[at].re);
    }
}

// An odd order has one real pole, first: order 3, 1 dB, ratio 2 (34.454 dB) from mpmath.
TEST(EllipticZeros, OddOrderHasOneRealPole)
{
    const long double e = std::sqrt(std::pow(10.0L, 0.1L) - 1);
    rootl poles;
    ASSERT_TRUE(elliptic_function_poles(3, 2.0L, e, poles));
    ASSERT_EQ(poles.or, 3);
    EXPECT_EQ(poles.root[1].im, 0.0L);
    EXPECT_NEAR(static_cast<double>(poles.root[1].re / -0.5399584449498718527166L), 1.0, 1e-17);
    EXPECT_NEAR(static_cast<double>(poles.root[2].re / -0.2170337085261604402712L), 1.0, 1e-17);
    EXPECT_NEAR(static_cast<double>(std::fabs(poles.root[2].im) / 0.9815753070453091911138L), 1.0,
                1e-17);
    EXPECT_EQ(poles.root[3].im, -poles.root[2].im);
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
    EXPECT_FALSE(elliptic_function_poles(5, 1.2L, 0, a));
    EXPECT_FALSE(elliptic_function_poles(5, 1.0L, 0.5L, a));
}

}  // namespace
