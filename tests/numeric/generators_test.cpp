// Classical polynomial generators, the integer and calculus members they use, and the magnitude
// slope on the jw axis, checked against closed forms and independent recurrences.

#include "numeric/generators.h"

#include "numeric/poly2.h"
#include "numeric/tolerance.h"
#include "poly_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using numeric_test::eps;
using numeric_test::relatively_near;
using poly_test::is_poly;
using poly_test::make;

// ---------------------------------------------------------------------------------------------
// Chebyshev polynomial on the imaginary axis

TEST(ChebyshevImag, LowOrders)
{
    // Expected lists start at the constant term. They follow P_n = 2s P_(n-1) + P_(n-2), for
    // example P_3 = 2s(2s^2 + 1) + s = 4s^3 + 3s, so no coefficient is negative.
    EXPECT_TRUE(is_poly(chebyshev_imag_poly(0), {1}));
    EXPECT_TRUE(is_poly(chebyshev_imag_poly(1), {0, 1}));
    EXPECT_TRUE(is_poly(chebyshev_imag_poly(2), {1, 0, 2}));
    EXPECT_TRUE(is_poly(chebyshev_imag_poly(3), {0, 3, 0, 4}));
    EXPECT_TRUE(is_poly(chebyshev_imag_poly(4), {1, 0, 8, 0, 8}));
    EXPECT_TRUE(is_poly(chebyshev_imag_poly(5), {0, 5, 0, 20, 0, 16}));
}

// Coefficient of s^(n-2k) of T_n(js)/j^n: n/(n-k) C(n-k, k) 2^(n-2k-1), exact in 128 bits for
// the orders used here.
unsigned __int128 chebyshev_coefficient(int n, int k)
{
    unsigned __int128 binomial = 1;  // C(n-k, k)
    // After step i the running value is C(n-k, i), an integer, so dividing by i leaves no
    // remainder. Multiplying has to come first for that to hold.
    for (int i = 1; i <= k; ++i) binomial = binomial * static_cast<unsigned>(n - k - i + 1) / i;
    const unsigned __int128 scaled = binomial * static_cast<unsigned>(n) / static_cast<unsigned>(n - k);
    const int power = n - 2 * k - 1;
    // The power is -1 just for the constant term of an even order, where a shift by a negative
    // count would be undefined. For n = 6, k = 3 scaled is 1 * 6 / 3 = 2, and halving gives 1; for
    // k = 1 it is 5 * 6 / 5 = 6, shifted by 3 to 48.
    return power >= 0 ? scaled << power : scaled / 2;
}

class ChebyshevImagOrders : public ::testing::TestWithParam<int> {};

TEST_P(ChebyshevImagOrders, CoefficientsAreTheNearestExtendedRealsOfTheExactIntegers)
{
    const int n = GetParam();
    const polyl p = chebyshev_imag_poly(n);
    ASSERT_EQ(p.or, n);
    for (int i = 0; i <= n; ++i) {
        // Powers whose parity differs from n do not occur in P_n, so they must be exactly zero,
        // without any rounding residue.
        if ((n - i) % 2 != 0) {
            EXPECT_EQ(p.co[i], 0.0L) << i;
            continue;
        }
        // The integer is exact and the conversion rounds it once, so the equality below demands a
        // correctly rounded coefficient rather than a close one.
        const long double expected = static_cast<long double>(chebyshev_coefficient(n, (n - i) / 2));
        EXPECT_EQ(p.co[i], expected) << "coefficient " << i;
    }
}

// Orders beyond 26 overflow 32-bit integers; 90 is the largest whose coefficients fit 128 bits.
INSTANTIATE_TEST_SUITE_P(Orders, ChebyshevImagOrders, ::testing::Values(6, 26, 27, 28, 43, 44, 64, 90),
                         [](const auto& info) { return "order_" + std::to_string(info.param); });

// Orders whose coefficients pass 128 bits: against the recurrence in exact integers, each
// coefficient rounded once (tools/gen_chebyshev_imag_table.py).
TEST(ChebyshevImag, HighOrdersAreTheExactIntegersRoundedOnce)
{
    struct order_case {
        int n;
        std::vector<long double> coefficients;
    };
    // The included table supplies the initializers, an order followed by its coefficients from the
    // constant term up.
    static const std::vector<order_case> cases{
#include "chebyshev_imag_table.inc"
    };
    // A table that lost entries would otherwise let the loop pass while checking less.
    ASSERT_EQ(cases.size(), 3u);
    for (const order_case& c : cases) {
        const polyl p = chebyshev_imag_poly(c.n);
        ASSERT_EQ(p.or, c.n);
        // The length has to be asserted before the loop, which indexes the expected list up to n.
        ASSERT_EQ(c.coefficients.size(), static_cast<std::size_t>(c.n) + 1);
        for (int i = 0; i <= c.n; ++i)
            EXPECT_EQ(p.co[i], c.coefficients[static_cast<std::size_t>(i)]) << "order " << c.n << ", s^" << i;
    }
}

TEST(ChebyshevImag, ValueAtOneFollowsThePellRecurrence)
{
    // P_n(1) = ((1 + sqrt 2)^n + (1 - sqrt 2)^n)/2: 1, 1, 3, 7, 17, ... (a_n = 2a_(n-1) + a_(n-2)).
    unsigned long long older = 1, old = 1;
    // At n = 50 the value is about 6.9e18, below 2^64, so both the integer recurrence and the
    // 64-bit significand hold it exactly. The coefficients are nonnegative, so no partial sum
    // exceeds the final one and the comparison needs no tolerance.
    for (int n = 2; n <= 50; ++n) {
        const unsigned long long next = 2 * old + older;
        older = old;
        old = next;
        const polyl p = chebyshev_imag_poly(n);
        long double sum = 0;
        for (int i = 0; i <= n; ++i) sum += p.co[i];
        EXPECT_EQ(sum, static_cast<long double>(next)) << n;
    }
}

TEST(ChebyshevImag, HighestOrderFitsAndBeyondIsRefused)
{
    const polyl top = chebyshev_imag_poly(polyl::max_order);
    EXPECT_EQ(top.or, polyl::max_order);
    // The leading coefficient of P_n is 2^(n-1), and the linear coefficient of an odd order is n,
    // as in P_5 = 5s + 20s^3 + 16s^5. The next check therefore relies on max_order being odd.
    EXPECT_EQ(top.co[polyl::max_order], ldexpl(1.0L, polyl::max_order - 1));
    EXPECT_EQ(top.co[1], static_cast<long double>(polyl::max_order));
    // P_n(x) = ((x + r)^n + (x - r)^n)/2 with r = sqrt(x^2 + 1).
    const long double x = 0.25L;
    const long double r = sqrtl(x * x + 1);
    const long double expected = (powl(x + r, polyl::max_order) + powl(x - r, polyl::max_order)) / 2;
    EXPECT_TRUE(relatively_near(top.evaluate(x), expected, 4096));

    // The counter has to be in place before the call that is expected to be refused; an order
    // equal to the capacity is already one too high.
    poly_test::refusal_counter refusals;
    polyl beyond;
    chebyshev_imag_poly_into(polyl::capacity, beyond);
    EXPECT_EQ(refusals.count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Legendre family

TEST(Legendre, LowOrders)
{
    EXPECT_TRUE(is_poly(legendre_poly(0), {1}));
    EXPECT_TRUE(is_poly(legendre_poly(1), {0, 1}));
    EXPECT_TRUE(is_poly(legendre_poly(2), {-0.5L, 0, 1.5L}));
    EXPECT_TRUE(is_poly(legendre_poly(3), {0, -1.5L, 0, 2.5L}));
}

TEST(Legendre, MatchesTheExplicitSum)
{
    // P_n(x) = 2^-n sum_k (-1)^k C(n, k) C(2n - 2k, n) x^(n - 2k).
    const auto binomial = [](int n, int k) {
        // Multiplying before dividing makes step i produce C(n-k+i, i), so the intermediate values
        // stay whole numbers as long as the significand can hold the products.
        long double b = 1;
        for (int i = 1; i <= k; ++i) b = b * (n - k + i) / i;
        return b;
    };
    for (int n : {4, 9, 16, 25}) {
        const polyl p = legendre_poly(n);
        ASSERT_EQ(p.or, n);
        // k steps the power down from n by two. For n = 2, k = 1 the term is -C(2, 1) C(2, 2) / 4
        // = -0.5, the constant term in the low-order list above.
        for (int k = 0; 2 * k <= n; ++k) {
            const long double expected =
                ldexpl((k % 2 ? -1 : 1) * binomial(n, k) * binomial(2 * n - 2 * k, n), -n);
            EXPECT_TRUE(relatively_near(p.co[n - 2 * k], expected, 64 * n)) << n << " " << k;
        }
        // P_n(1) = 1, within the rounding of a sum of terms as large as the coefficients.
        long double size = 0;
        for (int i = 0; i <= n; ++i) size += fabsl(p.co[i]);
        EXPECT_LD_NEAR(p.evaluate(1.0L), 1.0L, 64 * n * eps * size) << n;
    }
}

TEST(ShiftedLegendre, DegreeOneAndValueAtOne)
{
    // The generator takes a degree n and returns sqrt(2n + 1) P_n(2x^2 - 1), which has order 2n.
    // For n = 1 that is sqrt(3) (2x^2 - 1), hence order 2 and no linear term.
    const polyl p = shifted_legendre_poly(1);
    ASSERT_EQ(p.or, 2);
    EXPECT_TRUE(relatively_near(p.co[0], -sqrtl(3.0L), 2));
    EXPECT_EQ(p.co[1], 0.0L);
    EXPECT_TRUE(relatively_near(p.co[2], 2 * sqrtl(3.0L), 2));
    for (int n : {0, 2, 5}) {
        const polyl q = shifted_legendre_poly(n);
        long double size = 0;  // the value at 1 is a sum of terms of alternating sign
        for (int i = 0; i <= q.or; ++i) size += fabsl(q.co[i]);
        // P_n(1) = 1, so just the normalizing factor sqrt(2n + 1) remains at x = 1.
        EXPECT_LD_NEAR(q.evaluate(1.0L), sqrtl(2.0L * n + 1), 16 * eps * size) << n;
    }
}

TEST(ShiftedLegendre, CoefficientsAreProductsOfBinomials)
{
    // (n + i)!/((n - i)! (i!)^2) = C(n + i, i) C(n, i), exact in 128 bits up to degree 25.
    const auto binomial = [](int n, int k) {
        // An integer version of the product formula; each division is exact because the value
        // after step i is C(n-k+i, i).
        unsigned __int128 b = 1;
        for (int i = 1; i <= k; ++i) b = b * static_cast<unsigned>(n - k + i) / i;
        return b;
    };
    for (int n : {3, 12, 13, 20, 25}) {
        const polyl q = shifted_legendre_poly(n);
        ASSERT_EQ(q.or, 2 * n);
        const long double root = sqrtl(2.0L * n + 1);
        // Term i belongs to x^(2i), and its sign alternates downward from a positive leading term.
        // For n = 1 the binomial products are 1 and 2, giving -sqrt(3) and 2 sqrt(3).
        for (int i = 0; i <= n; ++i) {
            const long double magnitude =
                static_cast<long double>(binomial(n + i, i) * binomial(n, i)) * root;
            const long double expected = (n - i) % 2 ? -magnitude : magnitude;
            EXPECT_TRUE(relatively_near(q.co[2 * i], expected, 64)) << n << " " << i;
            // Above the leading term there is no odd coefficient to check: for i = n the index 2n
            // + 1 would lie past the order.
            if (i < n) {
                EXPECT_EQ(q.co[2 * i + 1], 0.0L);
            }
        }
    }
}

struct CharCase {
    int n;
    std::vector<long double> coefficients;  // constant term first, order 2n
};

class LegendreChar : public ::testing::TestWithParam<CharCase> {};

// The polynomials are in s with w^2 = -s^2. For n = 3, 3w^6 - 3w^4 + w^2 becomes -3s^6 - 3s^4 -
// s^2, which is why the nonzero entries of one order share a sign. The expected coefficients are
// small integers, so they are compared exactly.
TEST_P(LegendreChar, KnownCoefficients)
{
    const CharCase c = GetParam();
    polyl out;
    legendre_char_poly(c.n, out);
    ASSERT_EQ(out.or, 2 * c.n);
    for (int i = 0; i <= out.or; ++i) EXPECT_EQ(out.co[i], c.coefficients[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LegendreChar,
    ::testing::Values(CharCase{1, {0, 0, -1}}, CharCase{2, {0, 0, 0, 0, 1}},
                      CharCase{3, {0, 0, -1, 0, -3, 0, -3}},
                      CharCase{4, {0, 0, 0, 0, 3, 0, 8, 0, 6}},
                      CharCase{5, {0, 0, -1, 0, -8, 0, -28, 0, -40, 0, -20}},
                      CharCase{6, {0, 0, 0, 0, 6, 0, 40, 0, 105, 0, 120, 0, 50}},
                      CharCase{7, {0, 0, -1, 0, -15, 0, -105, 0, -355, 0, -615, 0, -525, 0, -175}}),
    [](const auto& info) { return "order_" + std::to_string(info.param.n); });

TEST(LegendreChar, UnitValueAtTheBandEdgeAndMonotonicInside)
{
    // With s = jw, L_n(-s^2) = L_n(w^2): 0 at w = 0, 1 at w = 1, non-decreasing between.
    for (int n = 1; n <= 20; ++n) {
        polyl out;
        legendre_char_poly(n, out);
        // With even powers alone, the value at s = jw is real, so taking the real part loses
        // nothing.
        const auto at = [&](long double w) { return out.evaluate(complexl(0, w)).re; };
        EXPECT_EQ(at(0), 0.0L) << n;
        EXPECT_TRUE(relatively_near(at(1), 1.0L, 1024)) << n;
        long double last = 0;
        for (int k = 1; k <= 100; ++k) {
            const long double v = at(k / 100.0L);
            // The curve can be nearly flat inside the band, where rounding may make a later sample
            // slightly smaller; the slack allows for that but not for a visible dip.
            EXPECT_GE(v, last - 1024 * eps) << n << " " << k;
            last = v;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Bessel polynomials

TEST(Bessel, LowOrders)
{
    EXPECT_TRUE(is_poly(bessel_poly(0), {1}));
    EXPECT_TRUE(is_poly(bessel_poly(1), {1, 1}));
    const polyl b2 = bessel_poly(2);
    // The polynomials are scaled in frequency until both end coefficients are 1. For n = 2, s^2 +
    // 3s + 3 with s replaced by sqrt(3) s and divided by 3 gives s^2 + sqrt(3) s + 1.
    EXPECT_TRUE(is_poly(b2, {1, sqrtl(3.0L), 1}));
    const polyl b3 = bessel_poly(3);
    ASSERT_EQ(b3.or, 3);
    // From s^3 + 6s^2 + 15s + 15 the scale is the cube root of 15, 2.46621, so c_2 = 6 / 2.46621
    // and c_1 = 15 / 2.46621^2.
    EXPECT_LD_NEAR(b3.co[2], 2.43288L, 1e-5L);
    EXPECT_LD_NEAR(b3.co[1], 2.46621L, 1e-5L);
    EXPECT_EQ(b3.co[3], 1.0L);
}

TEST(Bessel, MatchesTheExplicitCoefficients)
{
    // theta_n has a_k = (2n - k)!/(2^(n-k) k! (n - k)!); scaled, c_k = a_k / a_0^((n - k)/n).
    for (int n : {3, 7, 10, 11, 12, 25, 40, 80}) {
        std::vector<long double> a(n + 1);
        for (int k = 0; k <= n; ++k) {
            // Starting the product at n - k + 1 cancels (n - k)! without forming either large
            // factorial. For n = 2, k = 1 it is 2 * 3 = 6, and halving gives a_1 = 3.
            long double v = 1;
            for (int i = n - k + 1; i <= 2 * n - k; ++i) v *= i;  // (2n-k)!/(n-k)!
            for (int i = 2; i <= k; ++i) v /= i;
            a[k] = ldexpl(v, -(n - k));
        }
        const polyl b = bessel_poly(n);
        ASSERT_EQ(b.or, n);
        EXPECT_TRUE(relatively_near(b.co[0], 1.0L, 64 * n)) << n;
        // The leading coefficient must be exactly 1, while the constant term above may carry
        // rounding from the scaling.
        EXPECT_EQ(b.co[n], 1.0L) << n;
        for (int k = 1; k < n; ++k) {
            const long double expected = a[k] * powl(a[0], -static_cast<long double>(n - k) / n);
            EXPECT_TRUE(relatively_near(b.co[k], expected, 256 * n)) << n << " " << k;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Complex polynomial of a root set, integer members, calculus

TEST(ComplexFromRoots, ProductsOfLinearFactors)
{
    polycl out;
    // An empty root set is the empty product, the constant 1. The same output object is reused
    // below, so each call must replace what the last one left.
    polycl_from_roots_into(rootl(), out);
    EXPECT_EQ(out.or, 0);
    EXPECT_TRUE(out.co[0] == cl_one);

    // (s - 1 - j)(s - 2) = s^2 - (3 + j)s + 2 + 2j; these small integers come out exactly, so no
    // tolerance is used.
    const rootl two(complexl(1, 1), complexl(2, 0));
    polycl_from_roots_into(two, out);
    ASSERT_EQ(out.or, 2);
    EXPECT_TRUE(out.co[2] == cl_one);
    EXPECT_TRUE(out.co[1] == complexl(-3, -1));
    EXPECT_TRUE(out.co[0] == complexl(2, 2));

    rootl three = two;
    three.append_roots({complexl(0, -1)});
    polycl_from_roots_into(three, out);
    ASSERT_EQ(out.or, 3);
    // (s^2 - (3 + j)s + 2 + 2j)(s + j)
    EXPECT_TRUE(out.co[3] == cl_one);
    EXPECT_TRUE(out.co[2] == complexl(-3, 0));
    EXPECT_TRUE(out.co[1] == complexl(3, -1));
    EXPECT_TRUE(out.co[0] == complexl(-2, 2));
}

TEST(IntegerPolynomial, ScaleShiftAndSum)
{
    polyi p;
    p.or = 2;
    p.co[0] = 1;
    p.co[1] = -2;
    p.co[2] = 3;
    p *= 5;
    EXPECT_EQ(p.co[0], 5);
    EXPECT_EQ(p.co[2], 15);
    polyi q = p;
    // Shifting up by two multiplies by s^2: {5, -10, 15} becomes {0, 0, 5, -10, 15}.
    q.shift_up(2);
    EXPECT_EQ(q.or, 4);
    EXPECT_EQ(q.co[0], 0);
    EXPECT_EQ(q.co[4], 15);
    polyi r;
    r.or = 2;
    r.co[2] = -15;
    r.co[1] = 7;
    // {0, 7, -15} + {5, -10, 15} = {5, -3, 0}; the order has to fall to 1 so that the leading
    // coefficient is nonzero again.
    r += p;  // the s^2 terms cancel
    EXPECT_EQ(r.or, 1);
    EXPECT_EQ(r.co[0], 5);
    EXPECT_EQ(r.co[1], -3);
}

TEST(Calculus, IntegrateAndDifferentiate)
{
    polyl p = make<polyl>({1, 2, 3});
    // Integration divides the coefficient of s^i by i + 1 and takes 0 as the constant, so
    // differentiating afterwards restores the original.
    p.integrate();
    EXPECT_TRUE(is_poly(p, {0, 1, 1, 1}));
    p.differentiate();
    EXPECT_TRUE(is_poly(p, {1, 2, 3}));
    EXPECT_TRUE(is_poly(differentiated(make<polyl>({7})), {0}));
    polyl top(polyl::max_order);
    poly_test::refusal_counter refusals;
    // Integrating raises the order by one, for which a polynomial at max_order has no room; the
    // refusal must leave its order as it was.
    top.integrate();
    EXPECT_EQ(refusals.count(), 1);
    EXPECT_EQ(top.or, polyl::max_order);
}

// ---------------------------------------------------------------------------------------------
// Magnitude slope on the jw axis

TEST(MagnitudeSlope, ClosedForms)
{
    // On the axis |jw| = w, so the slope is 1 and the slope of the natural logarithm is 1/w.
    const poly2l s(make<polyl>({0, 1}), make<polyl>({1}));
    for (long double x : {0.5L, 1.0L, 3.0L}) {
        EXPECT_TRUE(relatively_near(s.magnitude_slope_jw(x), 1.0L, 4));
        EXPECT_TRUE(relatively_near(s.log_magnitude_slope_jw(x), 1.0L / x, 4));
    }
    // |1/(1 + jx)| = (1 + x^2)^(-1/2), whose derivative is -x (1 + x^2)^(-3/2); at x = 1 this is
    // -1/2^1.5 = -0.353553.
    const poly2l lowpass(make<polyl>({1}), make<polyl>({1, 1}));
    for (long double x : {0.25L, 1.0L, 4.0L})
        EXPECT_TRUE(relatively_near(lowpass.magnitude_slope_jw(x), -x / powl(1 + x * x, 1.5L), 16));
    EXPECT_LD_NEAR(lowpass.magnitude_slope_jw(1.0L), -0.353553L, 1e-6L);
    // 1 + s^2 becomes 1 - x^2 on the axis: at x = 0.5 the magnitude is 0.75 and its slope -2x =
    // -1.
    const poly2l notch(make<polyl>({1, 0, 1}), make<polyl>({1}));
    EXPECT_TRUE(relatively_near(notch.magnitude(complexl(0, 0.5L)), 0.75L, 4));
    EXPECT_TRUE(relatively_near(notch.magnitude_slope_jw(0.5L), -1.0L, 4));
}

TEST(MagnitudeSlope, AgreesWithCentralDifferences)
{
    // A fifth-order function with complex zeros and poles.
    const poly2l f(make<polyl>({2, 0.5L, 3, 0.25L}), make<polyl>({1, 3.2L, 5.1L, 5.2L, 3.2L, 1}));
    // A central difference has a truncation error of order h^2 and a rounding error of order eps /
    // h. With h the cube root of eps the two are of equal size, which is why the tolerances below
    // scale with h * h.
    const long double h = cbrtl(eps);
    for (long double x : {0.1L, 0.7L, 1.3L, 2.9L}) {
        const long double numeric = (f.magnitude(complexl(0, x + h)) - f.magnitude(complexl(0, x - h))) / (2 * h);
        EXPECT_LD_NEAR(f.magnitude_slope_jw(x), numeric, 1e3L * h * h);
        const long double log_numeric =
            (logl(f.magnitude(complexl(0, x + h))) - logl(f.magnitude(complexl(0, x - h)))) / (2 * h);
        EXPECT_LD_NEAR(f.log_magnitude_slope_jw(x), log_numeric, 1e3L * h * h);
    }
}

}  // namespace
