// The peak of a sampled response: where it lies between samples, at an end of the range, behind
// a point where the response is undefined, and the delivered peak never above 0 dB.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "host/transition_goals.h"

namespace {

using calvera::host::delivered_peak_loss;
using calvera::host::response_peak;

struct peak_case {
    const char* label;
    std::function<double(double)> level;
    double a, b;
    std::optional<double> peak;
};

TEST(ResponsePeak, FindsTheHighestValueOverTheRange) {
    // The order-5 Chebyshev I response of 0.5 dB ripple, |H|^2 = 1 / (1 + e^2 T5(x)^2): its
    // ripple peaks reach 0 dB at the zeros of T5, cos((2k - 1) pi / 10), between the samples.
    const double e2 = std::pow(10.0, 0.05) - 1;
    const auto cheb5 = [e2](double x) {
        const double t = 16 * std::pow(x, 5) - 20 * std::pow(x, 3) + 5 * x;
        return -10 * std::log10(1 + e2 * t * t);
    };
    const peak_case rows[] = {
        {"a parabola peaking between samples", [](double x) { return -3 - (x - 0.123456789) * (x - 0.123456789); }, 0, 1,
         -3.0},
        {"a falling response peaks at its start", [](double x) { return -x; }, 2, 5, -2.0},
        {"a rising response peaks at its end", [](double x) { return x - 7; }, 2, 5, -2.0},
        {"undefined at the start, passed over", [](double x) { return x == 0 ? NAN : -1 - x; }, 0, 1, -1.0},
        {"a Chebyshev ripple peak at cos(3 pi / 10)", cheb5, 0.5, 0.9, 0.0},
        {"an empty range", [](double) { return 0.0; }, 1, 1, std::nullopt},
        {"nowhere finite", [](double) { return NAN; }, 0, 1, std::nullopt},
    };
    for (const peak_case& t : rows) {
        SCOPED_TRACE(t.label);
        const std::optional<double> p = response_peak(t.level, t.a, t.b);
        ASSERT_EQ(p.has_value(), t.peak.has_value());
        if (t.peak) EXPECT_NEAR(*p, *t.peak, 1e-9);
    }
    // Between its ripple peaks at 0.587785 and 0.951057 the Chebyshev stays below 0 dB.
    EXPECT_LT(*response_peak(cheb5, 0.6, 0.94), -1e-4);
}

TEST(ResponsePeak, DeliveredPeakOverSeveralBandsNeverAboveAllThePower) {
    const auto level = [](double x) { return x < 10 ? -0.2 - 0.01 * x : -0.7 + 0.001 * x; };
    // The higher of the bands' peaks.
    EXPECT_NEAR(*delivered_peak_loss(level, {0, 20}, {5, 30}), -0.2, 1e-12);
    EXPECT_NEAR(*delivered_peak_loss(level, {6, 20}, {8, 30}), -0.26, 1e-12);
    // A response that rounds above 0 dB is held to all the available power.
    EXPECT_EQ(*delivered_peak_loss([](double) { return 1e-9; }, {0}, {1}), 0.0);
    EXPECT_FALSE(delivered_peak_loss(level, {}, {}));
    EXPECT_FALSE(delivered_peak_loss(level, {3}, {3}));
}

}  // namespace
