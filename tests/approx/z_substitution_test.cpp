// Substitution Z^2 = (s^2 + b^2)/s^2 into an even polynomial.

#include <gtest/gtest.h>

#include "approx/transformed_variable.h"
#include "approx_test_support.h"

using namespace approx_test;

namespace {

TEST(ZToS, ConstantAndQuadratic)
{
    EXPECT_TRUE(same_poly(z_to_s_polynomial(poly({2.5L}), 0, 1), poly({2.5L}), 0));
    const long double b = 0.8L;
    // e0 s^2 + e2 (s^2 + b^2)
    EXPECT_TRUE(same_poly(z_to_s_polynomial(poly({3, 7, -2}), 0, b),
                          poly({-2 * b * b, 0, 3 - 2}), 4));
}

TEST(ZToS, WorkedExample)
{
    const polyl E = poly({-1, 0, -4.0L / 3});
    const polyl N = z_to_s_polynomial(E, 0, 1);
    EXPECT_TRUE(same_poly(N, poly({-4.0L / 3, 0, -7.0L / 3}), 8));
}

// N(s) = s^n E(Z) with Z^2 = (s^2 + b^2)/s^2, by evaluation; odd coefficients of E do not enter.
TEST(ZToS, MatchesTheSubstitutionByEvaluation)
{
    const polyl E = poly({0.9L, 5, -1.3L, 7, 0.45L, -2, 2.2L});
    const long double b = 1.15L;
    const polyl N = z_to_s_polynomial(E, 0, b);
    ASSERT_EQ(N.or, 6);
    for (cld s : {cld(0, 0.4L), cld(0.3L, 0.9L), cld(1.7L, 0)}) {
        const cld Z2 = (s * s + b * b) / (s * s);
        const cld e = cld(E.co[0]) + cld(E.co[2]) * Z2 + cld(E.co[4]) * Z2 * Z2 +
                      cld(E.co[6]) * Z2 * Z2 * Z2;
        EXPECT_TRUE(close(value_at(N, s), std::pow(s, 6) * e, 256)) << s;
    }
}

TEST(ZToS, NonZeroLowerEdgeClearsBothDenominators)
{
    const polyl E = poly({0.5L, 0, 2, 0, -1});
    const long double a = 0.3L;
    const long double b = 1.1L;
    const polyl N = z_to_s_polynomial(E, a, b);
    const cld s(0.2L, 0.8L);
    const cld Z2 = (s * s + b * b) / (s * s + a * a);
    const cld e = cld(0.5L) + 2.0L * Z2 - Z2 * Z2;
    EXPECT_TRUE(close(value_at(N, s), std::pow(s * s + a * a, 2) * e, 256));
}

}  // namespace
