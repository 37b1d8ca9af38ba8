// The three-band equiripple designs of long filters (a thousand taps and more), whose exchange
// takes its error in double arithmetic while the deviation lies far above the double
// resolution: each ends equiripple. The deviation of any alternating set bounds the optimum from
// below (de la Vallee Poussin), the largest error of the taps' own response bounds it from above,
// so an error that peaks at the deviation within 3 % on a fine grid of the bands, computed here
// from the taps alone, shows the design within 3 % of the optimum (the exchange works on a grid
// of 20 points per ripple; between its points the response overshoots by 1.4-1.8 % here). Each is
// also held to the largest weighted error of scipy.signal.remez's taps for the same bands (grid
// density 20, on 40,001 points a band), which bounds the optimum from above: band pass 1001
// 2.0806e-4 (its pass band), band stop 1001 2.0047e-4, band pass 2001 2.0712e-4. For the
// 2001-tap band stop scipy's exchange does not converge ("Failure to converge at iteration 38",
// maxiter 100); this one gets there from the optimum of its 1001-tap design, scaled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "approx/equiripple_bands.h"

namespace equiripple_bands_test_file {

struct long_band_case {
    const char* name;
    int taps;
    bool band_stop;
    double optimum;  // an outside optimum's deviation, 0 where none is held
};

// |H| of the symmetric taps at f cycles per sample.
double amplitude(const std::vector<long double>& h, double f)
{
    const double middle = (static_cast<double>(h.size()) - 1) / 2;
    // Taps n and N - 1 - n stand at opposite offsets from the middle, whose cosines are the
    // same: each is worked out once (the sum still runs over n in order).
    const std::size_t half = h.size() / 2;
    std::vector<double> c(half + 1);
    for (std::size_t n = 0; n <= half && n < h.size(); ++n)
        c[n] = std::cos(2 * M_PI * f * (static_cast<double>(n) - middle));
    double sum = 0;
    for (std::size_t n = 0; n < h.size(); ++n) {
        const std::size_t mirror = n <= half ? n : h.size() - 1 - n;
        sum += static_cast<double>(h[n]) * c[mirror];
    }
    return sum;
}

class LongBandDesigns : public ::testing::TestWithParam<long_band_case> {};

TEST_P(LongBandDesigns, EndEquiripple)
{
    const long_band_case c = GetParam();
    const long double t = 5.0L / c.taps;
    const std::vector<equiripple_band> bands =
        c.band_stop ? std::vector<equiripple_band>{{0, 0.2L, 1, 1}, {0.2L + t, 0.3L - t, 0, 15}, {0.3L, 0.5L, 1, 1}}
                    : std::vector<equiripple_band>{{0, 0.2L - t, 0, 15}, {0.2L, 0.3L, 1, 1}, {0.3L + t, 0.5L, 0, 15}};
    std::vector<long double> h(static_cast<std::size_t>(c.taps));
    long double deviation = 0;
    ASSERT_TRUE(design_equiripple_bands(bands, c.taps, 20, h.data(), deviation)) << c.name;
    ASSERT_GT(deviation, 0) << c.name;
    double worst = 0;
    for (const equiripple_band& b : bands) {
        const int points = 12000;
        for (int i = 0; i <= points; ++i) {
            const double f = static_cast<double>(b.low) + static_cast<double>(b.high - b.low) * i / points;
            worst = std::max(worst, static_cast<double>(b.weight) * std::fabs(static_cast<double>(b.desired) - amplitude(h, f)));
        }
    }
    EXPECT_LE(worst, 1.03 * static_cast<double>(deviation)) << c.name;
    EXPECT_GE(worst, 0.999 * static_cast<double>(deviation)) << c.name;
    if (c.optimum > 0) EXPECT_LE(static_cast<double>(deviation), 1.01 * c.optimum) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Taps, LongBandDesigns,
                         ::testing::Values(long_band_case{"band_pass_1001", 1001, false, 2.08055e-4},
                                           long_band_case{"band_stop_1001", 1001, true, 2.00466e-4},
                                           long_band_case{"band_pass_2001", 2001, false, 2.07115e-4},
                                           long_band_case{"band_stop_2001", 2001, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace equiripple_bands_test_file

namespace equiripple_bands_test_file {

// A band pass of 1501 taps with 0.01-wide transitions: the exchange reaches a deviation of about
// 1.9e-11 (from the 751-tap design's optimum, scaled), but the taps sampled from that
// interpolant miss the grid by more than twice the deviation (their response, summed from the
// taps here, 4.2e-11): refused, every tap 0, rather than delivered as equiripple.
TEST(LongBandDesigns, TapsThatMissTheirDeviationAreRefused)
{
    const std::vector<equiripple_band> bands{{0, 0.19L, 0, 15}, {0.2L, 0.3L, 1, 1}, {0.31L, 0.5L, 0, 15}};
    std::vector<long double> h(1501, 1);
    long double deviation = 1;
    EXPECT_FALSE(design_equiripple_bands(bands, 1501, 20, h.data(), deviation));
    EXPECT_EQ(deviation, 0);
    for (const long double v : h) ASSERT_EQ(v, 0);
}

}  // namespace equiripple_bands_test_file
