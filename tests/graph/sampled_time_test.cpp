// The time curves from a sampled frequency response against closed forms: a first-order low
// pass behind a delay, whose Gaussian-smoothed step is
//   s(t) = Phi(x / sigma) - exp(-a x + (a sigma)^2 / 2) Phi(x / sigma - a sigma),  x = t - tau,
// its ramp (the step's integral from where the smoothed step begins, by Simpson's rule here) and its mean impulse over each record
// interval; and the refusals: a response that rings past the longest transform, a span too long
// for the band, a response that is no result.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/sampled_time.h"
#include "numeric/constants.h"

namespace sampled_time_test_file {

namespace {

double phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double smoothed_step(double t, double tau, double a, double sigma)
{
    const double x = t - tau;
    return phi(x / sigma) - std::exp(-a * x + a * a * sigma * sigma / 2) * phi(x / sigma - a * sigma);
}

struct lag_case {
    double tau_periods;  // delay in units of 1/a
    double span;         // tmax in units of 1/a
    int points;
};

class SampledTime : public ::testing::TestWithParam<lag_case> {};

TEST_P(SampledTime, DelayedLowPassEqualsItsClosedForm)
{
    const lag_case c = GetParam();
    const double a = 2 * M_PI * 1e9;
    const double tau = c.tau_periods / a, tmax = c.span / a;
    const sampled_transfer h = [=](long double w, complexl& v) {
        const std::complex<long double> z =
            std::exp(std::complex<long double>(0, -w * tau)) / std::complex<long double>(1, w / a);
        v = complexl(z.real(), z.imag());
        return true;
    };
    sampled_curves out;
    ASSERT_EQ(sampled_time_curves(h, tmax, c.points, a, out), sampled_outcome::done);
    ASSERT_EQ(out.step.size(), static_cast<std::size_t>(c.points + 1));
    const double sigma = static_cast<double>(out.plan.sigma);
    EXPECT_NEAR(sigma, std::sqrt(2e-3) / a, 1e-9 * sigma);
    // No wrap-around: the period holds at least twice the span.
    EXPECT_GE(static_cast<double>(out.plan.points * out.plan.dt), 2 * tmax * (1 - 1e-12));
    const double dt = tmax / c.points;
    double worst_step = 0, worst_ramp = 0, worst_impulse = 0, ramp = 0;
    for (int j = 0; j <= c.points; ++j) {
        const double t = j * dt;
        worst_step = std::max(worst_step, std::abs(static_cast<double>(out.step[j]) - smoothed_step(t, tau, a, sigma)));
        // Simpson's rule on 200 panels per interval, from 8 sigma before 0 (where the smoothed
        // step begins) for the first point.
        const double t0 = j == 0 ? -8 * sigma : t - dt, panel = (t - t0) / 200;
        for (int i = 0; i < 200; ++i) {
            const double u = t0 + i * panel;
            ramp += panel / 6 *
                    (smoothed_step(u, tau, a, sigma) + 4 * smoothed_step(u + panel / 2, tau, a, sigma) +
                     smoothed_step(u + panel, tau, a, sigma));
        }
        worst_ramp = std::max(worst_ramp, std::abs(static_cast<double>(out.ramp[j]) - ramp) * a);
        const double mean = (smoothed_step(t + dt / 2, tau, a, sigma) - smoothed_step(t - dt / 2, tau, a, sigma)) / dt;
        worst_impulse = std::max(worst_impulse, std::abs(static_cast<double>(out.impulse[j]) - mean) / a);
    }
    EXPECT_LE(worst_step, 1e-6);
    EXPECT_LE(worst_ramp, 1e-5);  // in units of 1/a, the ramp reaching about span - tau
    EXPECT_LE(worst_impulse, 1e-5);  // in units of a, the impulse's peak
}

INSTANTIATE_TEST_SUITE_P(Cases, SampledTime,
                         ::testing::Values(lag_case{3, 20, 500},    // coarse record: stride above 2
                                           lag_case{0, 12, 5000},   // no delay, fine record
                                           lag_case{9.5, 10, 40}),  // the rise at the span's end
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SampledTimeRefusals, RingingSpanAndNoResult)
{
    const double w0 = 2 * M_PI * 1e9;
    // A resonator of Q 1e7 rings for about 1e7 periods: longer than any transform holds.
    const sampled_transfer ringing = [=](long double w, complexl& v) {
        const std::complex<long double> z =
            1.0L / std::complex<long double>(1, 1e7L * (w / w0 - (w > 0 ? w0 / w : 0)));
        v = complexl(z.real(), z.imag());
        return true;
    };
    sampled_curves out;
    EXPECT_EQ(sampled_time_curves(ringing, 50 / w0, 500, w0, out), sampled_outcome::not_settled);
    // A span of 1e6 periods of the band top needs more than the longest transform.
    const sampled_transfer flat = [](long double, complexl& v) {
        v = complexl(1, 0);
        return true;
    };
    EXPECT_EQ(sampled_time_curves(flat, 1e6 * 2 * M_PI / w0, 500, w0, out), sampled_outcome::too_many_points);
    sampled_time_plan plan;
    EXPECT_FALSE(plan_sampled_time(1e6 * 2 * M_PI / w0, 500, w0, plan));
    EXPECT_FALSE(plan_sampled_time(0, 500, w0, plan));
    // A response that is no result somewhere on the grid.
    const sampled_transfer broken = [=](long double w, complexl& v) {
        v = complexl(1, 0);
        return w < 3 * w0;
    };
    EXPECT_EQ(sampled_time_curves(broken, 20 / w0, 500, w0, out), sampled_outcome::not_a_result);
}

}  // namespace

}  // namespace sampled_time_test_file
