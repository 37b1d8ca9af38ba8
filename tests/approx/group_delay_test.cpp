// Group delay of a rational function in closed form, and the Newton step of the equiripple
// delay checked through it.

#include "approx/group_delay.h"

#include <gtest/gtest.h>

#include <numbers>

#include "approx_test_support.h"
#include "numeric/poly2.h"

using namespace approx_test;

namespace {

TEST(GroupDelay, FirstAndSecondOrderClosedForms)
{
    const long double a = 1.3L;
    const long double b1 = 0.9L;
    const long double b0 = 2.2L;
    const poly2l first(poly({1}), poly({a, 1}));
    const poly2l second(poly({1}), poly({b0, b1, 1}));
    for (long double w : {0.0L, 0.5L, 1.0L, 3.7L}) {
        EXPECT_TRUE(close(first.group_delay_at(w), a / (a * a + w * w), 8)) << w;
        const long double d = (b0 - w * w) * (b0 - w * w) + b1 * b1 * w * w;
        EXPECT_TRUE(close(second.group_delay_at(w), b1 * (w * w + b0) / d, 16)) << w;
    }
}

TEST(GroupDelay, AllPassDoublesTheDelay)
{
    const long double a = 0.7L;
    const poly2l allpass(poly({-a, 1}), poly({a, 1}));
    for (long double w : {0.0L, 0.4L, 2.0L})
        EXPECT_TRUE(close(allpass.group_delay_at(w), 2 * a / (a * a + w * w), 8)) << w;
}

TEST(GroupDelay, AtZeroTheRatiosOfTheLowCoefficients)
{
    const poly2l f(poly({2, 3, 1}), poly({5, 4, 7, 1}));
    EXPECT_TRUE(close(f.group_delay_at(0), 4.0L / 5 - 3.0L / 2, 4));
}

TEST(GroupDelay, NumeratorOfHigherOrderThanTheDenominator)
{
    // (s + 2)(s + 3) / (s + 1): the numerator's slopes enter with the opposite sign.
    const poly2l f(poly({6, 5, 1}), poly({1, 1}));
    const long double w = 0.8L;
    const long double expected = 1 / (1 + w * w) - 2 / (4 + w * w) - 3 / (9 + w * w);
    EXPECT_TRUE(close(f.group_delay_at(w), expected, 16));
}

TEST(GroupDelay, UnsetPolynomialsGiveZero)
{
    poly2l f;
    f.num.or = -1;
    f.den.or = -1;
    EXPECT_EQ(f.group_delay_at(1.5L), c_0);
    // A zero of the denominator on the axis contributes no slope.
    const poly2l g(poly({1}), poly({1, 0, 1}));
    EXPECT_EQ(g.group_delay_at(1), c_0);
}

// The reverse Bessel polynomial theta_n by theta_n = (2n - 1) theta_(n-1) + s^2 theta_(n-2).
polyl reverse_bessel(int n)
{
    polyl previous = poly({1});
    polyl current = poly({1, 1});
    if (n == 0) return previous;
    for (int k = 2; k <= n; ++k) {
        polyl next = current * static_cast<long double>(2 * k - 1);
        polyl shifted = previous;
        shifted.shift_up(2);
        next += shifted;
        previous = current;
        current = next;
    }
    return current;
}

class BesselDelay : public ::testing::TestWithParam<int> {};

// 1/theta_n(s) has the delay 1 - w^(2n) / |theta_n(jw)|^2, unit delay at w = 0.
TEST_P(BesselDelay, MatchesTheClosedForm)
{
    const int n = GetParam();
    const polyl theta = reverse_bessel(n);
    const poly2l f(poly({theta.co[0]}), theta);
    for (long double w : {0.0L, 0.3L, 1.0L, 2.0L, 4.5L}) {
        const long double m = std::abs(value_at(theta, cld(0, w)));
        const long double expected = 1 - std::pow(w, 2 * n) / (m * m);
        EXPECT_TRUE(close(f.group_delay_at(w), expected, 4096)) << "w = " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, BesselDelay, ::testing::Values(1, 2, 3, 5, 8, 12),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

// ---------------------------------------------------------------------------------------------
// Newton step

struct step_run {
    long double b1[21] = {};
    long double b0[21] = {};
    long double sigma = 0;
    long double b1_backup[21] = {};
    long double b0_backup[21] = {};
    long double sigma_backup = 0;
    long double w[21] = {};
    long double w2[21] = {};
    long double w4[21] = {};
    matrixl J;
    vectorl r;
    vectorl delta;

    void grid(std::initializer_list<long double> ws)
    {
        int i = 1;
        for (long double v : ws) {
            w[i] = v;
            w2[i] = v * v;
            w4[i] = w2[i] * w2[i];
            ++i;
        }
    }
    void run(long double x, int n)
    {
        solve_equiripple_delay_step(b1, b0, sigma, x, n, J, r, delta, b1_backup, b0_backup,
                                    sigma_backup, w2, w4);
    }
};

TEST(EquirippleDelayStep, FirstOrderMeetsTheDelayAtZero)
{
    step_run s;
    s.sigma = 1.0L;
    s.grid({0});
    s.run(2 * std::numbers::pi_v<long double>, 1);
    EXPECT_TRUE(close(s.sigma, 2, 64));
    EXPECT_EQ(s.sigma_backup, s.sigma);
}

class EquirippleDelaySolve : public ::testing::TestWithParam<int> {};

// After the step every grid frequency has 2 tau = 1 (x = 2 pi), measured by the closed-form
// delay of the all-pole function.
TEST_P(EquirippleDelaySolve, DelayMeetsTheTargetOnTheGrid)
{
    const int n = GetParam();
    step_run s;
    long double re = n - 1, im = n % 2 ? 5.0L : 2.5L;
    for (int k = 1; k <= n / 2; ++k) {
        s.b1[k] = 2 * re;
        s.b0[k] = re * re + im * im;
        im += 4.5L;
        re -= 1.2L;
    }
    s.sigma = n;
    long double w[21];
    for (int k = 1; k <= n; ++k) w[k] = 2 * k - 1;
    for (int k = 1; k <= n; ++k) {
        s.w[k] = w[k];
        s.w2[k] = w[k] * w[k];
        s.w4[k] = s.w2[k] * s.w2[k];
    }
    s.run(2 * std::numbers::pi_v<long double>, n);
    const poly2l f = all_pole(s.b1, s.b0, s.sigma, n);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(static_cast<double>(2 * f.group_delay_at(w[k])), 1.0, 1e-6) << k;
    // The pole set holds the last accepted iterate, which the backups hold too.
    for (int k = 1; k <= n / 2; ++k) {
        EXPECT_EQ(s.b1[k], s.b1_backup[k]);
        EXPECT_EQ(s.b0[k], s.b0_backup[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, EquirippleDelaySolve, ::testing::Values(2, 3, 4, 5, 6),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST(EquirippleDelayStep, NothingForOrderZero)
{
    step_run s;
    s.sigma = 3;
    s.b1[1] = 4;
    s.run(1, 0);
    EXPECT_EQ(s.sigma, 3);
    EXPECT_EQ(s.b1[1], 4);
}

// Two equal grid frequencies make the system singular: the set keeps its starting values.
TEST(EquirippleDelayStep, SingularSystemKeepsTheStartingSet)
{
    step_run s;
    s.b1[1] = 2;
    s.b0[1] = 5;
    s.grid({1, 1});
    s.run(2 * std::numbers::pi_v<long double>, 2);
    EXPECT_EQ(s.b1[1], 2);
    EXPECT_EQ(s.b0[1], 5);
}

}  // namespace
