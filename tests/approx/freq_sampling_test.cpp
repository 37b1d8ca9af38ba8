// Frequency-sampling FIR design: the closed cases, symmetry, and the samples reproduced by the
// amplitude response of the taps (an independent DFT identity).
#include "approx/freq_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "numeric/tolerance.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace freq_sampling_test_file {

namespace {

using numeric_test::eps;
// The design once took its cosines and sines of double arguments; the tolerance of the short
// cases still allows the double's rounding of the angle.
constexpr long double angle_eps = std::numeric_limits<double>::epsilon();

std::vector<long double> design(int type, int taps, std::vector<long double> samples)
{
    samples.resize(static_cast<std::size_t>(taps), 0);
    FreqSampFilterSpec spec(1, type, taps, samples.data());
    FreqSampFilterDesign d(&spec);
    d.design(&spec);
    std::vector<long double> h(static_cast<std::size_t>(taps), -1);
    EXPECT_EQ(d.copy_taps(h.data()), taps);
    EXPECT_EQ(d.coefficients_copy, d.coefficients);
    return h;
}

TEST(FreqSampling, ThreeTapsOfOneSample)
{
    const auto h = design(1, 3, {1, 0});
    for (long double v : h) EXPECT_NEAR(static_cast<double>(v), 1.0 / 3, 1e-18);
    for (long double v : h) EXPECT_LE(std::fabs(v - 1.0L / 3), 4 * eps);
}

TEST(FreqSampling, FlatSamplesGiveTheCentreImpulse)
{
    const auto h = design(1, 5, {1, 1, 1});
    const long double expected[] = {0, 0, 1, 0, 0};
    for (int n = 0; n < 5; ++n) EXPECT_LE(std::fabs(h[n] - expected[n]), 4 * angle_eps) << n;
}

struct sampling_case {
    const char* name;
    int type;
    int taps;
    std::vector<long double> samples;
};

void PrintTo(const sampling_case& c, std::ostream* os)
{
    *os << c.name;
}

class FreqSamplingTypes : public ::testing::TestWithParam<sampling_case> {};

// Types 1 and 2 are symmetric, 3 antisymmetric with a zero centre tap; the amplitude response
// of the taps at f = k/N, A(k/N) = |sum h[n] e^(-j 2 pi k n/N)|, equals the sample.
TEST_P(FreqSamplingTypes, SymmetryAndSamplesReproduced)
{
    const sampling_case& c = GetParam();
    const auto h = design(c.type, c.taps, c.samples);
    const int N = c.taps;
    const long double sign = c.type >= 3 ? -1 : 1;
    for (int n = 0; n < N; ++n) EXPECT_LE(std::fabs(h[n] - sign * h[N - 1 - n]), 64 * eps) << n;
    if (c.type == 3) {
        EXPECT_LE(std::fabs(h[(N - 1) / 2]), 64 * eps);
    }
    const int last = c.type == 1 || c.type == 3 ? (N - 1) / 2 : N / 2 - 1;
    for (int k = (c.type >= 3 ? 1 : 0); k <= last; ++k) {
        long double re = 0, im = 0;
        for (int n = 0; n < N; ++n) {
            const long double a = -2 * std::numbers::pi_v<long double> * k * n / N;
            re += h[n] * std::cos(a);
            im += h[n] * std::sin(a);
        }
        EXPECT_NEAR(static_cast<double>(std::hypot(re, im)), static_cast<double>(std::fabs(c.samples[k])),
                    static_cast<double>(1024 * eps * N))
            << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreqSamplingTypes,
    ::testing::Values(sampling_case{"type1_lowpass", 1, 11, {1, 1, 0.8L, 0.2L, 0, 0}},
                      sampling_case{"type2_lowpass", 2, 12, {1, 1, 0.7L, 0.1L, 0, 0}},
                      sampling_case{"type3_bandpass", 3, 11, {0, 0.5L, 1, 0.6L, 0.1L, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A long filter: the angles 2 pi k (n - alpha)/N of its sums reach hundreds of radians, where a
// cosine of the angle rounded to double is off by 1e-13 and the taps' response at the samples by
// about as much. Reduced exactly, the response at f = k/N (summed independently by Clenshaw's
// recurrence in x = cos(2 pi k/N)) meets every sample to the extended precision.
TEST(FreqSampling, LongFilterReproducesItsSamplesToExtendedPrecision)
{
    const int N = 1001;
    const int M = (N + 1) / 2;
    std::vector<long double> samples(static_cast<std::size_t>(M));
    for (int k = 0; k < M; ++k) samples[static_cast<std::size_t>(k)] = k < 200 ? 1 : (k == 200 ? 0.5L : 0);
    const auto h = design(1, N, samples);
    const std::size_t c = static_cast<std::size_t>(M - 1);
    long double worst = 0;
    for (int k = 0; k < M; ++k) {
        const long double x = std::cos(2 * std::numbers::pi_v<long double> * k / N);
        long double b1 = 0, b2 = 0;
        for (std::size_t m = c; m >= 1; --m) {
            const long double b = 2 * h[c + m] + 2 * x * b1 - b2;
            b2 = b1;
            b1 = b;
        }
        worst = std::fmax(worst, std::fabs(h[c] + x * b1 - b2 - samples[static_cast<std::size_t>(k)]));
    }
    EXPECT_LE(worst, 1e-16L);
}

// A length whose parity does not suit the type computes no tap.
TEST(FreqSampling, UnsuitedParityComputesNothing)
{
    const auto h = design(1, 4, {1, 1});
    for (long double v : h) EXPECT_EQ(v, 0);
}

TEST(FreqSampling, CopiedSpecificationOwnsItsSamples)
{
    std::vector<long double> s = {1, 0.5L, 0.25L};
    FreqSampFilterSpec a(1, 1, 5, s.data());
    FreqSampFilterSpec b(a);
    s[1] = 9;
    EXPECT_EQ(b.sample(1), 0.5L);
    EXPECT_EQ(b.sample(3), 0);
    EXPECT_EQ(b.taps(), 5);
    EXPECT_EQ(b.fir_type(), 1);
}

}  // namespace

}  // namespace freq_sampling_test_file
