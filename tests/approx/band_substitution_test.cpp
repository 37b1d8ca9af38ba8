// Numerator by band substitution: the edge cases and the zeros where u(s) = t^2.

#include <gtest/gtest.h>

#include "approx/band_zeros.h"
#include "approx_test_support.h"

using namespace approx_test;

namespace {

TEST(MappedNumerator, PairOfValues)
{
    poly2l K;
    K.den = poly({3, 0, 1});
    mapped_numerator(value_list({0.5L, -0.5L}), 2.0L, K);
    EXPECT_TRUE(same_poly(K.num, poly({-15, 0, -6}), 32));
    // Only the numerator is written.
    EXPECT_TRUE(same_poly(K.den, poly({3, 0, 1}), 0));
}

// u(s) = x (s^2 + x)/(1 + x s^2) equals t^2 at the zeros of N.
TEST(MappedNumerator, ZerosLieWhereTheSubstitutionMeetsTheValues)
{
    const long double x = 1.7L;
    poly2l K;
    mapped_numerator(value_list({0.4L, -0.4L, 0.8L, -0.8L, 2.5L, -2.5L}), x, K);
    ASSERT_EQ(K.num.or, 6);
    for (long double t : {0.4L, 0.8L, 2.5L}) {
        // x (s^2 + x) = t^2 (1 + x s^2)  =>  s^2 = (t^2 - x^2) / (x - t^2 x)
        const long double s2 = (t * t - x * x) / (x - t * t * x);
        const cld s = std::sqrt(cld(s2));
        EXPECT_LT(std::abs(value_at(K.num, s)), 4096 * eps * std::abs(value_at(K.num, cld(0, 1))))
            << t;
    }
}

TEST(MappedNumerator, ExtraValueOnlyScalesTheEvenPart)
{
    poly2l a, b;
    mapped_numerator(value_list({0.3L, -0.3L, 1.9L, -1.9L}), 1.4L, a);
    mapped_numerator(value_list({0.3L, -0.3L, 1.9L, -1.9L, 0.77L}), 1.4L, b);
    EXPECT_TRUE(same_poly(b.num, a.num, 64));
}

TEST(MappedNumerator, UnitRatioGivesPowersOfTheCentreFactor)
{
    poly2l K;
    mapped_numerator(value_list({0.3L, -0.3L, 0.6L, -0.6L}), 1.0L, K);
    // (1 + s^2)^2 times S(1) normalised: 1 - (1/0.09 + 1/0.36) + 1/(0.09 * 0.36)
    const long double f = 1 - (1 / 0.09L + 1 / 0.36L) + 1 / (0.09L * 0.36L);
    EXPECT_TRUE(same_poly(K.num, poly({f, 0, 2 * f, 0, f}), 64));
}

TEST(MappedNumerator, ValuesAtTheRatioGiveADoubleZeroAtTheOrigin)
{
    const long double x = 2.5L;
    poly2l K;
    mapped_numerator(value_list({x, -x}), x, K);
    ASSERT_EQ(K.num.or, 2);
    EXPECT_TRUE(close(K.num.co[0], 0, 32));
    EXPECT_TRUE(close(K.num.co[2], x - 1 / x, 32));
}

TEST(MappedNumerator, FewerThanTwoValuesGiveOne)
{
    poly2l K;
    mapped_numerator(value_list({0.4L}), 2.0L, K);
    EXPECT_TRUE(same_poly(K.num, poly({1}), 0));
    mapped_numerator(value_list({}), 2.0L, K);
    EXPECT_TRUE(same_poly(K.num, poly({1}), 0));
}

TEST(MappedNumerator, RootFormOnRealRootsMatchesTheValueForm)
{
    poly2l a, b;
    mapped_numerator(value_list({0.45L, -0.45L, 3.1L, -3.1L}), 2.2L, a);
    mapped_numerator(root_set({{0.45L, 0}, {-0.45L, 0}, {3.1L, 0}, {-3.1L, 0}}), 2.2L, b);
    EXPECT_TRUE(same_poly(b.num, a.num, 64));
}

TEST(MappedNumerator, RootFormOnImaginaryRootsUsesTheSumOfSquares)
{
    const long double t = 0.6L;
    const long double x = 1.8L;
    poly2l K;
    mapped_numerator(root_set({{0, t}, {0, -t}}), x, K);
    // S = w^2 + t^2: zeros where u = -t^2.
    const long double s2 = (-t * t - x * x) / (x + t * t * x);
    const cld s = std::sqrt(cld(s2));
    EXPECT_LT(std::abs(value_at(K.num, s)), 256 * eps * std::abs(K.num.co[2]));
}

}  // namespace
