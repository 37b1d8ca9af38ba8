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
using calvera::host::held_flat_band;
using calvera::host::held_margin_db;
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

// Flat bands held against responses whose band ends early, as a line filter's does when it
// passes again: each range ends where the response leaves the band, at the design's level where
// the response meets it and at the response's own worst level where it does not.
TEST(ResponsePeak, HeldFlatBandsEndWhereTheResponseLeavesTheBand) {
    struct held_case {
        const char* label;
        std::function<double(double)> level;
        double edge, far, goal, leave;
        bool stop, held;
        double from, to, at;
    };
    // A stop band at -40 dB from 1 to 3 that rises by 20 dB per unit into a pass band again.
    const auto rising = [](double floor) {
        return [floor](double x) { return x <= 3 ? floor : std::min(0.0, floor + 20 * (x - 3)); };
    };
    // A pass band from -0.5 dB at 1 to 0 dB at 1.5, flat to 2, then falling 10 dB per unit.
    const auto pass = [](double x) {
        return x < 1.5 ? -0.5 + (x - 1) : x <= 2 ? 0.0 : -10 * (x - 2);
    };
    const held_case rows[] = {
        {"a stop band above its design level is held at its own", rising(-40), 1, 10, -50, -25.5, true, true, 1, 3,
         -40 + held_margin_db},
        {"a stop band below its design level keeps it, up to where it rises through it", rising(-60), 1, 10, -50,
         -25.5, true, true, 1, 3.5, -50},
        {"a stop band below the pass band, read from its upper edge", [](double x) { return -60 + 20 * std::max(0.0, 2 - x); },
         5, 0, -50, -25.5, true, true, 1.5, 5, -50},
        {"a response already out of its stop band at the edge", rising(-20), 1, 10, -50, -25.5, true, false, 0, 0, 0},
        {"a pass band that falls away keeps its level while it meets it", pass, 1, 10, -0.5, -10.5, false, true, 1,
         2.05, -0.5},
        {"a pass band dipping below its level is held at its worst", [](double x) { return -0.6 - 0.01 * (x - 1); }, 1,
         3, -0.5, -10.5, false, true, 1, 3, -0.62 - held_margin_db},
    };
    for (const held_case& t : rows) {
        SCOPED_TRACE(t.label);
        const std::optional<calvera::host::held_band> h = held_flat_band(t.level, t.edge, t.far, t.goal, t.leave, t.stop);
        ASSERT_EQ(h.has_value(), t.held);
        if (!t.held) continue;
        const double step = std::fabs(t.far - t.edge) / 8192;
        EXPECT_NEAR(h->from, t.from, 2 * step);
        EXPECT_NEAR(h->to, t.to, 2 * step);
        EXPECT_NEAR(h->level, t.at, 1e-9);
        EXPECT_LE(h->from, h->to);
    }
}

}  // namespace
