// Group-delay ripple measure, checked against the extrema of the closed-form delay.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "approx/group_delay.h"
#include "approx_test_support.h"
#include "numeric/poly2.h"

using namespace approx_test;

namespace {

struct pole_set {
    long double b1[21] = {};
    long double b0[21] = {};
    long double sigma = 0;
    int n = 0;

    poly2l all_pole() const { return approx_test::all_pole(b1, b0, sigma, n); }
};

// A pole set with a rippled delay: the starting set of the refinement, solved for delay 1/2 on
// the grid 0, x, 2x, ... (as the equiripple table routine lays it out).
pole_set rippled(int n, long double x)
{
    pole_set p;
    p.n = n;
    // Pairs spread along a line parallel to the axis give a rippled delay.
    for (int k = 1; k <= n / 2; ++k) {
        p.b1[k] = 2 * 0.6L;
        const long double im = x * (k - 0.5L);
        p.b0[k] = 0.36L + im * im;
    }
    p.sigma = 0.6L;
    return p;
}

long double variance(const std::vector<long double>& v)
{
    if (v.empty()) return 0;
    long double s = 0, q = 0;
    for (long double x : v) {
        s += x;
        q += x * x;
    }
    const long double N = v.size();
    return (N * q - s * s) / (N * (v.size() > 1 ? N - 1 : 1));
}

class DelayRippleSampled : public ::testing::TestWithParam<int> {};

// The sampled orders follow the delay on the grid h, 2h, ..., 101h.
TEST_P(DelayRippleSampled, MatchesTheSampledClosedFormDelay)
{
    const int n = GetParam();
    const long double x = 1.1L;
    const pole_set p = rippled(n, x);
    const poly2l f = p.all_pole();
    std::vector<long double> maxima, minima;
    const long double h = n * x / 100;
    long double v1 = 0, v2 = 0;
    for (int i = 1; i <= 101; ++i) {
        const long double v = f.group_delay_at(i * h);
        if (v < v1 && v2 < v1) maxima.push_back(v1);
        if (v > v1 && v2 > v1) minima.push_back(v1);
        v2 = v1;
        v1 = v;
    }
    ASSERT_GE(maxima.size() + minima.size(), 3u);
    const long double expected = variance(maxima) + variance(minima);
    EXPECT_NEAR(static_cast<double>(find_delay_extrema(p.b1, p.b0, p.sigma, n, x)),
                static_cast<double>(expected), static_cast<double>(4096 * eps));
}

INSTANTIATE_TEST_SUITE_P(Orders, DelayRippleSampled, ::testing::Values(8, 10, 12, 15),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

class DelayRippleRoots : public ::testing::TestWithParam<int> {};

// The other orders find every extremum at w > 0 from the roots of the derivative and record
// 2 tau; a dense scan of the closed-form delay finds the same extrema.
TEST_P(DelayRippleRoots, MatchesAScanOfTheClosedFormDelay)
{
    const int n = GetParam();
    const pole_set p = rippled(n, 1.1L);
    const poly2l f = p.all_pole();
    std::vector<long double> maxima, minima;
    const int steps = 400000;
    const long double top = 4 * n;
    long double prev = f.group_delay_at(0), cur = f.group_delay_at(top / steps);
    for (int i = 2; i <= steps; ++i) {
        const long double next = f.group_delay_at(i * top / steps);
        if ((cur > prev && cur > next) || (cur < prev && cur < next)) {
            // Refine the extremum of tau(w) by a golden-section search on [w - dw, w + dw].
            long double lo = (i - 2) * top / steps, hi = i * top / steps;
            const bool is_max = cur > prev;
            for (int it = 0; it < 200; ++it) {
                const long double m1 = lo + (hi - lo) * 0.381966L, m2 = hi - (hi - lo) * 0.381966L;
                const long double t1 = f.group_delay_at(m1), t2 = f.group_delay_at(m2);
                if ((t1 < t2) == is_max) lo = m1; else hi = m2;
            }
            const long double value = 2 * f.group_delay_at((lo + hi) / 2);
            (value > 1 ? maxima : minima).push_back(value);
        }
        prev = cur;
        cur = next;
    }
    const long double expected = variance(maxima) + variance(minima);
    const long double measured = find_delay_extrema(p.b1, p.b0, p.sigma, n, 1.1L);
    // At an extremum the delay is flat: locating it to sqrt(eps) leaves its value within a few
    // eps, and the variance within that of the values' scale.
    EXPECT_NEAR(static_cast<double>(measured), static_cast<double>(expected),
                static_cast<double>(4096 * eps));
}

INSTANTIATE_TEST_SUITE_P(Orders, DelayRippleRoots, ::testing::Values(3, 4, 5, 6, 7, 9, 11),
                         [](const auto& info) { return "n" + std::to_string(info.param); });

TEST(DelayRipple, MonotoneDelayHasNoExtremaAndMeasuresZero)
{
    pole_set p;
    p.n = 1;
    p.sigma = 2;
    EXPECT_EQ(find_delay_extrema(p.b1, p.b0, p.sigma, 1, 1), c_0);
}

TEST(DelayRipple, InputsAreNotChanged)
{
    pole_set p = rippled(6, 1.1L);
    const pole_set copy = p;
    find_delay_extrema(p.b1, p.b0, p.sigma, 6, 1.1L);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(p.b1[k], copy.b1[k]);
        EXPECT_EQ(p.b0[k], copy.b0[k]);
    }
}

}  // namespace
