#include "numeric/special.h"

#include "numeric/constants.h"
#include "numeric/tolerance.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using numeric_test::eps;
using numeric_test::near_abs;
using numeric_test::relatively_near;

const long double sqrt_pi = 1.77245385090551602729816748334114518L;

// ---------------------------------------------------------------------------------------
// Gamma

TEST(Gamma, IntegersAreExactFactorials)
{
    // n! for n <= 20 fits the 64-bit significand, so the products are exact.
    long double factorial = 1;
    for (int n = 1; n <= 20; ++n) {
        factorial *= n;
        EXPECT_EQ(gamma_fn(n + 1), factorial) << n;
        EXPECT_EQ(gamma_int(n + 1), factorial) << n;
    }
    EXPECT_EQ(gamma_fn(1), 1.0L);
    EXPECT_EQ(gamma_fn(2), 1.0L);
    EXPECT_EQ(gamma_fn(5), 24.0L);
    EXPECT_EQ(gamma_int(1), 1.0L);
    EXPECT_EQ(gamma_int(-4), 1.0L);
}

TEST(Gamma, HalfIntegers)
{
    EXPECT_TRUE(relatively_near(gamma_fn(0.5L), sqrt_pi, 1));
    EXPECT_TRUE(relatively_near(gamma_fn(1.5L), sqrt_pi / 2, 1));
    EXPECT_TRUE(relatively_near(gamma_fn(2.5L), 1.5L * sqrt_pi / 2, 2));
    EXPECT_TRUE(relatively_near(gamma_fn(-0.5L), -2 * sqrt_pi, 2));
    EXPECT_TRUE(relatively_near(gamma_fn(-1.5L), 4 * sqrt_pi / 3, 4));
}

struct GammaCase {
    long double x;
    long double value;
};

void PrintTo(const GammaCase& c, std::ostream* os) { *os << "x=" << (double)c.x; }

class GammaReference : public ::testing::TestWithParam<GammaCase> {};

// Reference values: tools/special_reference_values.py. The series for 1 < x < 2 and the
// products and quotients around it add a few dozen roundings at most.
TEST_P(GammaReference, MatchesReference)
{
    EXPECT_TRUE(relatively_near(gamma_fn(GetParam().x), GetParam().value, 32));
}

const GammaCase gamma_cases[] = {
    {1.25L, 0.906402477055477077982671288967L},
    {1.75L, 0.919062526848883233846823727522L},
    {0.1L, 9.51350769866873183629248717727L},
    {3.7L, 4.17065178379660316539360299862L},
    {10.5L, 1.13327838894878556733457416559e+6L},
    {-1.5L, 2.36327180120735470306422331112L},
    {-2.3L, -1.44710739425591726385860778055L},
    {0.999L, 1.00057820562935864799009761532L},
    {1.0001L, 0.999942288323162419080573742256L},
    {25.5L, 3.08677054052869678277088219552e+24L},
};

INSTANTIATE_TEST_SUITE_P(Special, GammaReference, ::testing::ValuesIn(gamma_cases));

TEST(Gamma, RecurrenceAndReflection)
{
    for (long double x : {0.2L, 0.37L, 0.5001L, 0.8L, 1.3L, 1.9L}) {
        EXPECT_TRUE(relatively_near(gamma_fn(x + 1), x * gamma_fn(x), 32)) << (double)x;
        if (x < 1) {
            EXPECT_TRUE(relatively_near(gamma_fn(x) * gamma_fn(1 - x), pi / sinl(pi * x), 64))
                << (double)x;
        }
    }
}

TEST(Gamma, PolesAndBadInput)
{
    EXPECT_TRUE(std::isinf(gamma_fn(0)));
    EXPECT_TRUE(std::isinf(gamma_fn(-1)));
    EXPECT_TRUE(std::isinf(gamma_fn(-4)));
    EXPECT_TRUE(std::isinf(gamma_fn(3000)));  // beyond the extended range
    EXPECT_TRUE(std::isinf(gamma_fn(std::numeric_limits<long double>::infinity())));
    EXPECT_TRUE(std::isnan(gamma_fn(std::numeric_limits<long double>::quiet_NaN())));
    // Far below zero the value underflows; huge negative integers stay infinite.
    EXPECT_EQ(gamma_fn(-3000.5L), 0.0L);
    EXPECT_TRUE(std::isinf(gamma_fn(-1e30L)));
}

// ---------------------------------------------------------------------------------------
// Chebyshev

// T_n(x) by the recurrence T_(k+1) = 2x T_k - T_(k-1), the independent definition.
long double chebyshev_by_recurrence(long double x, int n)
{
    long double a = 1, b = x;
    if (n == 0) return a;
    for (int k = 1; k < n; ++k) {
        const long double c = 2 * x * b - a;
        a = b;
        b = c;
    }
    return b;
}

TEST(Chebyshev, FixedValues)
{
    EXPECT_EQ(chebyshev_t(1, 7), 1.0L);
    EXPECT_EQ(chebyshev_t(-1, 3), -1.0L);
    EXPECT_EQ(chebyshev_t(-1, 4), 1.0L);
    EXPECT_EQ(chebyshev_t(0, 3), 0.0L);
    EXPECT_EQ(chebyshev_t(0, 2), -1.0L);
    EXPECT_EQ(chebyshev_t(0, 4), 1.0L);
    EXPECT_EQ(chebyshev_t(0, 6), -1.0L);
    EXPECT_TRUE(relatively_near(chebyshev_t(2, 3), 26, 16));
    EXPECT_TRUE(relatively_near(chebyshev_inverse(26, 3), 2, 16));
    EXPECT_EQ(chebyshev_inverse(-1, 3), -1.0L);
    EXPECT_EQ(chebyshev_inverse(1, 5), 1.0L);
}

// Outside [-1, 1] the cosh form runs in extended precision: the error grows with n through
// the argument n acosh|x|, whose rounding is amplified by n in the exponent.
TEST(Chebyshev, CoshFormMatchesRecurrence)
{
    for (long double x : {1.01L, 1.5L, 2.0L, 3.7L, -1.2L, -2.5L}) {
        for (int n = 1; n <= 12; ++n) {
            const long double want = chebyshev_by_recurrence(x, n);
            EXPECT_TRUE(relatively_near(chebyshev_t(x, n), want, 16 * n * n))
                << "x=" << (double)x << " n=" << n;
            // The inverse gives the principal branch: x itself for x > 1, and for x < -1
            // when n is odd (T_n is then odd); |x| for even n.
            const long double principal = (x < 0 && n % 2 == 0) ? -x : x;
            EXPECT_TRUE(relatively_near(chebyshev_inverse(want, n), principal, 16 * n))
                << "x=" << (double)x << " n=" << n;
        }
    }
}

// Inside (-1, 1) the value is the double-precision cosine of n acos x.
TEST(Chebyshev, CosineFormMatchesRecurrence)
{
    for (long double x : {-0.9L, -0.31L, 0.2L, 0.5L, 0.77L, 0.999L}) {
        for (int n = 1; n <= 12; ++n) {
            EXPECT_TRUE(near_abs(chebyshev_t(x, n), chebyshev_by_recurrence(x, n),
                                 4 * n * DBL_EPSILON))
                << "x=" << (double)x << " n=" << n;
        }
        const long double t3 = chebyshev_by_recurrence(x, 3);
        if (fabsl(t3) < 1) {
            EXPECT_TRUE(near_abs(chebyshev_inverse(t3, 3), cosl(acosl(t3) / 3), 4 * DBL_EPSILON))
                << "x=" << (double)x;
        }
    }
}

}  // namespace
