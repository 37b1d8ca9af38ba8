// Polynomials in s from x-domain values: the closed edge cases and the substitution identity
// C(s) = s^n E(1 + 1/s^2), checked by evaluation.

#include "approx/x_domain.h"

#include <gtest/gtest.h>

#include "approx_test_support.h"
#include "numeric/capacity.h"

using namespace approx_test;

namespace {

// With no factors the product is the constant 1, so n = 0 and s^0 leaves C equal to B.
TEST(XDomain, EmptyListGivesOne)
{
    polyl B, C;
    x_roots_to_s_poly(value_list({}), B, C);
    EXPECT_TRUE(same_poly(B, poly({1}), 0));
    EXPECT_TRUE(same_poly(C, poly({1}), 0));
}

// Only even powers of x enter E, so the x term of B drops out: E = -0.7 and C(s) = -0.7 s, which
// has no constant term.
TEST(XDomain, OneValueGivesALinearTerm)
{
    polyl B, C;
    x_roots_to_s_poly(value_list({0.7L}), B, C);
    EXPECT_TRUE(same_poly(B, poly({-0.7L, 1}), 0));
    EXPECT_TRUE(same_poly(C, poly({0, -0.7L}), 0));
}

// For a, a the product is x^2 - 2ax + a^2; dropping the odd term gives E(y) = y + a^2, hence C(s)
// = 1 + (1 + a^2) s^2. For a, -a the constant changes sign, giving 1 + (1 - a^2) s^2.
TEST(XDomain, DoubleValueAndOppositeValues)
{
    const long double a = 0.6L;
    polyl B, C;
    x_roots_to_s_poly(value_list({a, a}), B, C);
    EXPECT_TRUE(same_poly(C, poly({1, 0, a * a + 1}), 2));
    x_roots_to_s_poly(value_list({a, -a}), B, C);
    EXPECT_TRUE(same_poly(C, poly({1, 0, 1 - a * a}), 2));
}

// E(y) = b0 + b2 y + b4 y^2 + ... with y = x^2 = 1 + 1/s^2; C(s) = s^n E(1 + 1/s^2).
cld substitution_value(const polyl& B, int n, cld s)
{
    const cld y = 1.0L + 1.0L / (s * s);
    cld e = 0;
    // Horner's rule in y, from the highest even index not above n: for n = 3 it starts at b2, and
    // b3 is never read. s must not be zero.
    for (int k = 2 * (n / 2); k >= 0; k -= 2) e = e * y + cld(B.co[k]);
    return std::pow(s, n) * e;
}

class XDomainOrders : public ::testing::TestWithParam<int> {};

TEST_P(XDomainOrders, RealFormMatchesTheSubstitution)
{
    const int n = GetParam();
    polyl list(n);
    // Values start at index 1 and alternate in sign: 0.46, 0.13, 0.68, -0.09 and so on.
    for (int i = 1; i <= n; ++i) list.co[i] = 0.35L + 0.11L * i * (i % 2 ? 1 : -1);
    polyl B, C;
    x_roots_to_s_poly(list, B, C);
    ASSERT_EQ(C.or, n);
    // s^n times powers of 1/s^2 reaches only s^n, s^(n-2) and so on, so the coefficients between
    // must be exactly zero, not merely small.
    for (int j = 0; j <= n; ++j)
        if ((n - j) % 2 != 0) { EXPECT_EQ(C.co[j], c_0) << j; }
    for (cld s : {cld(0, 0.5L), cld(0.3L, 1.1L), cld(2, 0)}) {
        // Rounding grows with the terms that cancel: sum |c_j| |s|^j.
        long double terms = 0;
        for (int j = 0; j <= C.or; ++j) terms += std::fabs(C.co[j]) * std::pow(std::abs(s), j);
        const long double y = std::abs(1.0L + 1.0L / (s * s));
        long double reference_terms = 0;
        for (int k = 0; 2 * k <= n; ++k) reference_terms += std::fabs(B.co[2 * k]) * std::pow(y, k);
        terms += reference_terms * std::pow(std::abs(s), n);
        EXPECT_LE(std::abs(value_at(C, s) - substitution_value(B, n, s)), 256 * eps * terms) << s;
    }
}

TEST_P(XDomainOrders, ComplexFormAgreesWithTheRealFormOnRealValues)
{
    const int n = GetParam();
    polyl list(n);
    polycl clist;
    clist.or = n;
    for (int i = 1; i <= n; ++i) {
        list.co[i] = 0.2L * i - 0.9L;
        clist.co[i] = complexl(list.co[i], c_0);
    }
    polyl B, C;
    polycl CB, CC;
    x_roots_to_s_poly(list, B, C);
    x_roots_to_s_polycl(clist, CB, CC);
    ASSERT_EQ(CC.or, n);
    for (int j = 0; j <= n; ++j) {
        EXPECT_TRUE(close(CC.co[j], complexl(C.co[j], 0), 64)) << j;
        EXPECT_TRUE(close(CB.co[j], complexl(B.co[j], 0), 64)) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, XDomainOrders, ::testing::Values(2, 3, 6, 9, 14, 20),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST(XDomain, SixthOrderCoefficients)
{
    polyl list(6);
    for (int i = 1; i <= 6; ++i) list.co[i] = 0.1L * i;
    polyl B, C;
    x_roots_to_s_poly(list, B, C);
    const long double* b = B.co;
    // Each b_2k contributes b_2k s^(6-2k) (s^2 + 1)^k, so the binomial rows give the weights: b6
    // spreads as 1, 3, 3, 1 and b4 as 1, 2, 1.
    const polyl expected =
        poly({b[6], 0, b[4] + 3 * b[6], 0, b[2] + 2 * b[4] + 3 * b[6], 0, b[0] + b[2] + b[4] + b[6]});
    EXPECT_TRUE(same_poly(C, expected, 16));
}

TEST(XDomain, ComplexValuesSatisfyTheSubstitution)
{
    polycl list;
    list.or = 4;
    list.co[1] = complexl(0.3L, 0.4L);
    list.co[2] = complexl(0.3L, -0.4L);
    // This value has no conjugate in the list, so the coefficients are truly complex and the
    // imaginary parts get tested too.
    list.co[3] = complexl(-0.5L, 0.1L);
    list.co[4] = complexl(1.2L, 0);
    polycl B, C;
    x_roots_to_s_polycl(list, B, C);
    for (cld s : {cld(0, 0.7L), cld(0.2L, 1.3L)}) {
        const cld y = 1.0L + 1.0L / (s * s);
        cld e = 0;
        for (int k = 4; k >= 0; k -= 2) e = e * y + cld(B.co[k].re, B.co[k].im);
        EXPECT_TRUE(close(value_at(C, s), std::pow(s, 4) * e, 256)) << s;
    }
}

TEST(XDomain, ListsPastTheWeightTablesAreRefused)
{
    polyl list(46);
    polyl B = poly({5}), C = poly({7});
    // The refusal count is cumulative, so each check is relative to this starting value.
    const long before = capacity_refusal_count();
    x_roots_to_s_poly(list, B, C);
    EXPECT_EQ(capacity_refusal_count(), before + 1);
    // A refused call must leave the caller's C as it was.
    EXPECT_TRUE(same_poly(C, poly({7}), 0));

    polycl clist;
    clist.or = 41;
    polycl CB, CC;
    x_roots_to_s_polycl(clist, CB, CC);
    EXPECT_EQ(capacity_refusal_count(), before + 2);

    // The longest lists accepted are 45 real values and 40 complex ones; one more of either is
    // refused above, and here the count must stay put.
    polyl fits(45);
    x_roots_to_s_poly(fits, B, C);
    EXPECT_EQ(C.or, 45);
    clist.or = 40;
    x_roots_to_s_polycl(clist, CB, CC);
    EXPECT_EQ(CC.or, 40);
    EXPECT_EQ(capacity_refusal_count(), before + 2);
}

}  // namespace
