// Equiripple FIR design: the grid set-up of the stated example, the alternation theorem on the
// designed taps, the ripple ratio, symmetry, and the refusal of band edges outside the Nyquist
// interval.
#include "approx/equiripple_fir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The amplitude of a symmetric (odd-length) tap set at f: sum h[n] cos(2 pi f (n - c)), summed
// as h[c] + 2 sum_k h[c + k] T_k(x), x = cos(2 pi f), by Clenshaw's recurrence (one cosine per
// point, so that filters of a thousand taps are measured on a fine grid in little time).
long double amplitude(const std::vector<long double>& h, long double f)
{
    const std::size_t c = (h.size() - 1) / 2;
    const long double x = std::cos(2 * std::numbers::pi_v<long double> * f);
    long double b1 = 0, b2 = 0;
    for (std::size_t k = c; k >= 1; --k) {
        const long double b = 2 * h[c + k] + 2 * x * b1 - b2;
        b2 = b1;
        b1 = b;
    }
    return h[c] + x * b1 - b2;
}

struct band_case {
    const char* name;
    int ntaps;
    long double vp;
    long double vs;
    long double rho;
};

void PrintTo(const band_case& c, std::ostream* os)
{
    *os << c.name;
}

// The weighted error of the taps over a fine grid of both bands, its alternating extremes (the
// extreme of each run of equal sign), and the largest magnitude.
struct alternation {
    int count = 0;
    long double largest = 0;
    long double smallest_extreme = 0;
    long double pass_peak = 0;
    long double stop_peak = 0;
};

alternation alternation_of(const std::vector<long double>& h, const band_case& c)
{
    const int points = 40000;
    std::vector<long double> e;
    for (int i = 0; i <= points; ++i) {
        const long double f = 0.5L * i / points;
        if (f > c.vp && f < c.vs) continue;
        const bool pass = f <= c.vp;
        const long double err = (pass ? 1 / c.rho : 1) * ((pass ? 1 : 0) - amplitude(h, f));
        e.push_back(err);
    }
    alternation a;
    long double run_extreme = 0;
    int run_sign = 0;
    std::vector<long double> extremes;
    for (long double v : e) {
        const int sign = v > 0 ? 1 : (v < 0 ? -1 : 0);
        if (sign == 0) continue;
        if (sign != run_sign) {
            if (run_sign != 0) extremes.push_back(run_extreme);
            run_sign = sign;
            run_extreme = v;
        } else if (std::fabs(v) > std::fabs(run_extreme)) {
            run_extreme = v;
        }
        a.largest = std::fmax(a.largest, std::fabs(v));
    }
    extremes.push_back(run_extreme);
    // Count the alternating extremes whose magnitude reaches the largest within the grid
    // tolerance.
    a.smallest_extreme = a.largest;
    for (long double x : extremes) {
        if (std::fabs(x) >= 0.97L * a.largest) {
            ++a.count;
            a.smallest_extreme = std::fmin(a.smallest_extreme, std::fabs(x));
        }
    }
    for (int i = 0; i <= points; ++i) {
        const long double f = 0.5L * i / points;
        if (f <= c.vp) a.pass_peak = std::fmax(a.pass_peak, std::fabs(1 - amplitude(h, f)));
        if (f >= c.vs) a.stop_peak = std::fmax(a.stop_peak, std::fabs(amplitude(h, f)));
    }
    return a;
}

class EquirippleDesign : public ::testing::TestWithParam<band_case> {};

// Alternation theorem: the best approximation by a cosine polynomial of degree L = M - 1 has at
// least L + 2 = M + 1 extremes of alternating sign and equal weighted error. The design works
// on a grid of 20 points per extremal, so "equal" holds to within the grid's resolution (3%).
TEST_P(EquirippleDesign, SatisfiesTheAlternationTheorem)
{
    const band_case& c = GetParam();
    auto work = std::make_unique<EquirippleWork>();
    std::vector<long double> h(static_cast<std::size_t>(c.ntaps));
    ASSERT_TRUE(design_equiripple_fir(*work, c.ntaps, 20, c.rho, c.vp, c.vs, h.data()));
    const int M = (c.ntaps + 1) / 2;
    const alternation a = alternation_of(h, c);
    EXPECT_GE(a.count, M + 1);
    // Pass-band deviation over stop-band deviation is the ripple ratio.
    EXPECT_NEAR(static_cast<double>(a.pass_peak / a.stop_peak), static_cast<double>(c.rho),
                static_cast<double>(0.03L * c.rho));
    // Linear phase: the taps are symmetric.
    for (int n = 0; n < c.ntaps; ++n)
        EXPECT_NEAR(static_cast<double>(h[n]), static_cast<double>(h[c.ntaps - 1 - n]), 1e-15) << n;
    // The design's own deviation matches the measured peak.
    EXPECT_NEAR(static_cast<double>(std::fabs(equiripple_deviation())), static_cast<double>(a.stop_peak),
                static_cast<double>(0.03L * a.stop_peak));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquirippleDesign,
    ::testing::Values(band_case{"taps21_equal_ripple", 21, 0.1L, 0.15L, 1},
                      band_case{"taps21_ratio15", 21, 0.1L, 0.15L, 15},
                      band_case{"taps31_wide", 31, 0.2L, 0.3L, 1},
                      band_case{"taps61_narrow_pass", 61, 0.05L, 0.08L, 5},
                      band_case{"taps101", 101, 0.15L, 0.18L, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Long filters: 801 taps with a transition band of 0.01 converge from the evenly spread start, as
// do 1001 taps with a transition band of 5/1001 and a ripple ratio of 15 (the exchange in double
// arithmetic at that length);
// 1001 taps with transition bands of 0.01 and 0.02 (where that start loses its way in the 80-bit
// arithmetic, and once returned all-zero taps as a success) converge from the scaled optimum of
// a shorter filter, equiripple on the design grid. Transition bands of 0.03 and 0.05 ask for
// deviations near 1e-22 and 1e-37, below the arithmetic's resolution: refused with every tap 0.
TEST(EquirippleLong, ConvergesOrReportsFailure)
{
    struct long_case {
        band_case band;
        bool converges;
    };
    const long_case cases[] = {{{"taps801", 801, 0.2L, 0.21L, 1}, true},
                               {{"taps1001_010", 1001, 0.2L, 0.21L, 1}, true},
                               {{"taps1001_020", 1001, 0.2L, 0.22L, 1}, true},
                               {{"taps1001_ratio15", 1001, 0.1L, 0.1L + 5.0L / 1001, 15}, true},
                               {{"taps1001_narrow_ratio10", 1001, 0.05L, 0.06L, 10}, true},
                               {{"taps1001_030", 1001, 0.2L, 0.23L, 1}, false},
                               {{"taps1001_050", 1001, 0.2L, 0.25L, 1}, false}};
    auto work = std::make_unique<EquirippleWork>();
    for (const long_case& l : cases) {
        const band_case& c = l.band;
        std::vector<long double> h(static_cast<std::size_t>(c.ntaps), 1);
        const bool ok = design_equiripple_fir(*work, c.ntaps, 20, c.rho, c.vp, c.vs, h.data());
        EXPECT_EQ(ok, l.converges) << c.name;
        long double largest_tap = 0;
        for (long double x : h) largest_tap = std::fmax(largest_tap, std::fabs(x));
        if (!ok) {
            EXPECT_EQ(largest_tap, 0) << c.name;
            continue;
        }
        // Equiripple on the design grid: the error at every grid point within the deviation.
        long double largest_error = 0;
        for (int i = 0; i <= work->grid_last; ++i)
            largest_error = std::fmax(largest_error, std::fabs(work->error[i]));
        EXPECT_LE(largest_error, 1.05L * std::fabs(equiripple_deviation())) << c.name;
        EXPECT_GT(largest_tap, 0.1L) << c.name;
        // The delivered taps meet the grid as the interpolant does: their own response, summed
        // independently, within the deviation at every grid point (at 0.02 the deviation is
        // 1.7e-15, and taps sampled from the interpolant in extended arithmetic once missed it
        // by 9e-9).
        long double taps_error = 0;
        for (int i = 0; i <= work->grid_last; ++i) {
            const long double f = equiripple_grid_frequency(*work, i);
            const bool pass = f <= work->pass_edge;
            taps_error = std::fmax(taps_error, std::fabs((pass ? 1 / c.rho : 1) * ((pass ? 1 : 0) - amplitude(h, f))));
        }
        EXPECT_LE(taps_error, 1.05L * std::fabs(equiripple_deviation())) << c.name;
    }
}

// 1001 taps with a transition band of 0.01 meet the alternation theorem on the continuous bands:
// at least M + 1 = 502 alternating extremes of equal weighted error, the deviation of the optimum
// (1.5289e-8 on the continuous bands; the grid of 20 points per extremal lands within 1 %).
TEST(EquirippleLong, ThousandTapsMeetTheAlternationTheorem)
{
    const band_case c{"taps1001_010", 1001, 0.2L, 0.21L, 1};
    auto work = std::make_unique<EquirippleWork>();
    std::vector<long double> h(static_cast<std::size_t>(c.ntaps));
    ASSERT_TRUE(design_equiripple_fir(*work, c.ntaps, 20, c.rho, c.vp, c.vs, h.data()));
    const alternation a = alternation_of(h, c);
    EXPECT_GE(a.count, (c.ntaps + 1) / 2 + 1);
    EXPECT_NEAR(static_cast<double>(a.largest), 1.5289e-8, 0.01 * 1.5289e-8);
    EXPECT_NEAR(static_cast<double>(std::fabs(equiripple_deviation())), static_cast<double>(a.largest),
                static_cast<double>(0.03L * a.largest));
}

// The worked set-up: 21 taps, edges 0.1 and 0.15: M = 11, Kp = 2, pass_end 40, Ks = 10, G = 221.
TEST(EquirippleGrid, StatedExample)
{
    auto work = std::make_unique<EquirippleWork>();
    work->ntaps = 21;
    work->density = 20;
    work->ripple_ratio = 1;
    work->pass_edge = 0.1L;
    work->stop_edge = 0.15L;
    work->ncoef = 11;
    equiripple_setup_grid(*work);
    EXPECT_EQ(work->pass_count, 2);
    EXPECT_EQ(work->pass_end, 40);
    EXPECT_EQ(work->stop_count, 10);
    EXPECT_EQ(work->grid_last, 221);
    EXPECT_EQ(work->pass_edge, 0.1L + 0.1L / 80);
    EXPECT_EQ(work->ext[0], 20);
    EXPECT_EQ(work->ext[1], 40);
    EXPECT_EQ(work->ext[2], 41);
    EXPECT_EQ(work->ext[11], 221);
    EXPECT_EQ(equiripple_grid_frequency(*work, 40), 0.1L / 40 * 40);
    EXPECT_EQ(equiripple_grid_frequency(*work, 41), 0.15L);
    EXPECT_NEAR(static_cast<double>(equiripple_grid_frequency(*work, 221)), 0.5, 1e-18);
}

// The band-edge grid points are candidates of every exchange, whatever their error.
TEST(EquirippleGrid, BandEdgesAreAlwaysCandidates)
{
    auto work = std::make_unique<EquirippleWork>();
    std::vector<long double> h(21);
    ASSERT_TRUE(design_equiripple_fir(*work, 21, 20, 1, 0.1L, 0.15L, h.data()));
    bool pass_edge = false;
    bool stop_edge = false;
    for (int j = 0; j <= work->ncoef; ++j) {
        pass_edge = pass_edge || work->ext[j] == work->pass_end;
        stop_edge = stop_edge || work->ext[j] == work->pass_end + 1;
    }
    EXPECT_TRUE(pass_edge);
    EXPECT_TRUE(stop_edge);
}

struct edge_case {
    const char* name;
    int ntaps;
    long double vp;
    long double vs;
};

void PrintTo(const edge_case& c, std::ostream* os)
{
    *os << c.name;
}

class EquirippleRefusal : public ::testing::TestWithParam<edge_case> {};

// Edges outside 0 < vp < vs < 0.5 have no grid: the design is refused and every tap is 0
// (under the sanitizer this also shows that nothing is written past the work record).
TEST_P(EquirippleRefusal, RefusesEdgesOutsideTheNyquistInterval)
{
    const edge_case& c = GetParam();
    auto work = std::make_unique<EquirippleWork>();
    std::vector<long double> h(static_cast<std::size_t>(c.ntaps), 7);
    EXPECT_FALSE(design_equiripple_fir(*work, c.ntaps, 20, 15, c.vp, c.vs, h.data()));
    for (long double v : h) EXPECT_EQ(v, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquirippleRefusal,
    // 201 taps, cut-off 0.3 fs, ratio 2.66: the stop edge lies at 0.798 fs.
    ::testing::Values(edge_case{"stop_edge_past_nyquist", 201, 0.3L, 0.798L},
                      edge_case{"stop_edge_at_nyquist", 21, 0.2L, 0.5L},
                      edge_case{"pass_edge_at_zero", 21, 0, 0.2L},
                      edge_case{"edges_reversed", 21, 0.3L, 0.2L},
                      edge_case{"even_taps", 20, 0.1L, 0.2L}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EquirippleEdges, ValidInterval)
{
    EXPECT_TRUE(equiripple_edges_valid(0.1L, 0.2L));
    EXPECT_TRUE(equiripple_edges_valid(0.001L, 0.499L));
    EXPECT_FALSE(equiripple_edges_valid(0.2L, 0.2L));
    EXPECT_FALSE(equiripple_edges_valid(-0.1L, 0.2L));
    EXPECT_FALSE(equiripple_edges_valid(0.1L, 0.5L));
}

}  // namespace

namespace {

// The ripple spread of symmetric low-pass taps measured on a grid `fine` times denser than the
// design grid of `density` points per extremal: the largest weighted error over the smallest
// local extreme of |error| in the two bands, less 1. The equiripple optimum has every extreme at
// its deviation.
struct spread_case {
    const char* name;
    int ntaps;
    long double vp, vs, rho;
};

long double dense_spread(const std::vector<long double>& h, const spread_case& c, int density, int fine)
{
    const int points = ((c.ntaps + 1) / 2 + 1) * density * fine;
    long double peak = 0, floor = 1e300L;
    const auto band = [&](long double from, long double to, long double weight, long double desired) {
        const int n = static_cast<int>(static_cast<long double>(points) * (to - from) / (c.vp + 0.5L - c.vs));
        long double before = 0, here = std::fabs(weight * (desired - amplitude(h, from)));
        peak = std::fmax(peak, here);
        for (int k = 1; k <= n; ++k) {
            const long double next = std::fabs(weight * (desired - amplitude(h, from + (to - from) * k / n)));
            if (k >= 2 && here >= before && here >= next) floor = std::fmin(floor, here);
            peak = std::fmax(peak, next);
            before = here;
            here = next;
        }
    };
    band(0, c.vp, 1 / c.rho, 1);
    band(c.vs, 0.5L, 1, 0);
    return peak / floor - 1;
}

}  // namespace

// Long filters with narrow transitions: the exchange on the grid alone settles with extremes
// between its points several per cent above its deviation; the optimum between the grid points
// has every extreme within 0.1 % of one another on a grid 40 times the design grid.
TEST(EquirippleLong, TheOptimumHoldsBetweenTheGridPoints)
{
    const spread_case cases[] = {{"taps1001_010", 1001, 0.2L, 0.21L, 1}, {"taps1001_rho15", 1001, 0.2L, 0.21L, 15}};
    for (const spread_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto work = std::make_unique<EquirippleWork>();
        std::vector<long double> h(static_cast<std::size_t>(c.ntaps));
        ASSERT_TRUE(design_equiripple_fir(*work, c.ntaps, 20, c.rho, c.vp, c.vs, h.data()));
        EXPECT_LE(static_cast<double>(dense_spread(h, c, 20, 40)), 1e-3);
    }
}
