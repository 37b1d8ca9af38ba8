// Substitution Z^2 = (s^2 + b^2)/s^2 into an even polynomial.

#include <gtest/gtest.h>

#include "approx/transformed_variable.h"
#include "approx_test_support.h"
#include "numeric/capacity.h"

#include <cstdio>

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

// ---------------------------------------------------------------------------------------------
// Even and odd parts of the product over the transformed transmission zeros.

namespace {

poly2l with_orders(const polyl& den, int n, int nhi)
{
    poly2l K;
    K.num = poly({1});
    K.den = den;
    K.param.norder = n;
    K.param.norderhi = nhi;
    return K;
}

TEST(ZProductParts, WorkedExample)
{
    poly2l K = with_orders(poly({4, 0, 1}), 3, 0);
    std::snprintf(K.caption, sizeof K.caption, "%s", "K(s)");
    K.val = 1;
    const poly2l parts = z_product_parts(K, value_list({-1}), 0, 1);
    // Q(Z) = (Z + sqrt(0.75))^2 (Z + 1)(Z - 1); even part over -0.75, odd part unscaled.
    const long double r = std::sqrt(0.75L);
    EXPECT_TRUE(same_poly(parts.num, poly({1, 0, (0.75L - 1) / -0.75L, 0, 1 / -0.75L}), 64));
    EXPECT_TRUE(same_poly(parts.den, poly({0, -2 * r, 0, 2 * r}), 64));
    // Every other field comes along.
    EXPECT_EQ(parts.val, 1);
    EXPECT_STREQ(parts.caption, "K(s)");
    EXPECT_EQ(parts.param, K.param);
    // The caller's chain: divide by Z^2 - 1 and substitute.
    const poly2l q = divide(parts.num, poly({-1, 0, 1}));
    const polyl N = z_to_s_polynomial(q.num, 0, 1);
    EXPECT_TRUE(same_poly(N, poly({-4.0L / 3, 0, -7.0L / 3}), 64));
}

TEST(ZProductParts, ConstantDenominatorGivesPowersOfZPlusOne)
{
    const poly2l parts = z_product_parts(with_orders(poly({1}), 3, 1), value_list({}), 0, 1);
    // (Z + 1)^4: even part 1 + 6Z^2 + Z^4, odd part 4Z + 4Z^3.
    EXPECT_TRUE(same_poly(parts.num, poly({1, 0, 6, 0, 1}), 16));
    EXPECT_TRUE(same_poly(parts.den, poly({0, 4, 0, 4}), 16));
}

TEST(ZProductParts, StopBandPairGivesADoubleRealRoot)
{
    const long double w = 1.6L;
    const long double b = 0.9L;
    // N = d = 2: no root -1 appended; Q = (Z + r)^2 with r = sqrt(1 - b^2/w^2).
    const poly2l parts = z_product_parts(with_orders(poly({w * w, 0, 1}), 2, 0), value_list({}), 0, b);
    const long double r = std::sqrt(1 - b * b / (w * w));
    EXPECT_TRUE(same_poly(parts.num, poly({1, 0, 1 / (r * r)}), 64));
    EXPECT_TRUE(same_poly(parts.den, poly({0, 2 * r}), 64));
}

TEST(ZProductParts, RootsPastTheSetCapacityAreRefused)
{
    polyl list(50);
    for (int i = 1; i <= 50; ++i) list.co[i] = 0.5L;
    const long before = capacity_refusal_count();
    const poly2l parts = z_product_parts(with_orders(poly({1}), 190, 0), list, 0, 1);
    EXPECT_GT(capacity_refusal_count(), before);
    EXPECT_LE(parts.num.or, polyl::max_order);
}

}  // namespace
