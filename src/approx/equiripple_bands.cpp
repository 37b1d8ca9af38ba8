// Multi-band equiripple FIR design by the exchange iteration.

#include "approx/equiripple_bands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "approx/barycentric_double.h"
#include "approx/freq_sampling.h"
#include "numeric/constants.h"

namespace {

constexpr int band_max_passes = 100;
// An equiripple response: the weighted error on the grid peaks at the deviation within this.
constexpr long double band_equiripple_spread = 1.05L;
// The exchange has converged once the error peaks at the deviation within this.
constexpr long double band_settled_spread = 1.0000001L;
// The smallest deviation whose exchange passes take the error in double arithmetic. Below it the
// response lies within the double resolution of the desired values and the rounding would choose
// the extremals (the first passes from the equally spaced set of a long filter start there).
constexpr long double band_double_deviation_floor = 1e-11L;

struct band_grid {
    std::vector<long double> f, x, desired, weight;
    std::vector<double> x_double;  // x in double, for the passes in double arithmetic
    std::vector<int> band;         // the band of each point
};

band_grid band_grid_of(const std::vector<equiripple_band>& bands, int M, int density)
{
    band_grid g;
    const long double step = c_1_2 / (static_cast<long double>(density) * M);
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const equiripple_band& b = bands[k];
        const int points = std::max(2, static_cast<int>(std::ceil((b.high - b.low) / step)) + 1);
        for (int i = 0; i < points; ++i) {
            const long double f = i + 1 == points ? b.high : b.low + (b.high - b.low) * i / (points - 1);
            g.f.push_back(f);
            g.x.push_back(std::cos(c_2 * pi * f));
            g.x_double.push_back(static_cast<double>(g.x.back()));
            g.desired.push_back(b.desired);
            g.weight.push_back(b.weight);
            g.band.push_back(static_cast<int>(k));
        }
    }
    return g;
}

// The interpolant through the extremals: abscissae, barycentric weights, values, deviation.
struct band_interpolant {
    std::vector<long double> x, a, y;
    long double delta = 0;

    void set_up(const band_grid& g, const std::vector<int>& ext)
    {
        const std::size_t n = ext.size();
        x.assign(n, c_0);
        a.assign(n, c_0);
        y.assign(n, c_0);
        for (std::size_t j = 0; j < n; ++j) x[j] = g.x[static_cast<std::size_t>(ext[j])];
        // 1 / prod 2 (x_j - x_i): the factor 2 (exact) keeps long products inside the exponent
        // range and cancels in the deviation and in the interpolation.
        for (std::size_t j = 0; j < n; ++j) {
            long double product = c_1;
            for (std::size_t i = 0; i < n; ++i) {
                const long double d = x[j] - x[i];
                if (i != j && d != c_0) product *= c_2 * d;
            }
            a[j] = c_1 / product;
        }
        long double numerator = c_0, denominator = c_0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t i = static_cast<std::size_t>(ext[j]);
            const long double sign = j % 2 == 0 ? c_1 : c_m1;
            numerator += a[j] * g.desired[i];
            denominator += sign * a[j] / g.weight[i];
        }
        delta = denominator != c_0 ? numerator / denominator : c_0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t i = static_cast<std::size_t>(ext[j]);
            const long double sign = j % 2 == 0 ? c_1 : c_m1;
            y[j] = g.desired[i] - sign * delta / g.weight[i];
        }
    }

    long double at(long double xv) const
    {
        long double numerator = c_0, denominator = c_0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            const long double d = xv - x[j];
            if (std::fabs(d) < 1e-15L) return y[j];
            const long double c = a[j] / d;
            numerator += c * y[j];
            denominator += c;
        }
        return denominator != c_0 ? numerator / denominator : c_0;
    }
};

// The new extremal set from the local extremes of the error, band by band (each band's end
// points are candidates where the error does not grow towards the band's inside), alternating in
// sign, the surplus dropped at the ends of the list. Fewer candidates than extremals: false.
bool band_exchange(const band_grid& g, const std::vector<long double>& e, std::vector<int>& ext)
{
    std::vector<int> list;
    const int G = static_cast<int>(e.size());
    for (int i = 0; i < G; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const bool first = i == 0 || g.band[k - 1] != g.band[k];
        const bool last = i + 1 == G || g.band[k + 1] != g.band[k];
        const long double v = e[k];
        if (v == c_0) continue;
        const bool up = v > c_0;
        const auto beyond = [&](long double w) { return up ? v >= w : v <= w; };
        const bool left_ok = first || beyond(e[k - 1]);
        const bool right_ok = last || (up ? v > e[k + 1] : v < e[k + 1]);
        if (left_ok && right_ok) list.push_back(i);
    }
    std::vector<int> kept;
    for (const int i : list) {
        if (!kept.empty() && (e[static_cast<std::size_t>(i)] > c_0) == (e[static_cast<std::size_t>(kept.back())] > c_0)) {
            if (std::fabs(e[static_cast<std::size_t>(i)]) > std::fabs(e[static_cast<std::size_t>(kept.back())]))
                kept.back() = i;
            continue;
        }
        kept.push_back(i);
    }
    const std::size_t wanted = ext.size();
    if (kept.size() < wanted) return false;
    std::size_t first = 0, n = kept.size();
    while (n > wanted) {
        if (std::fabs(e[static_cast<std::size_t>(kept[first])]) <= std::fabs(e[static_cast<std::size_t>(kept[first + n - 1])]))
            ++first;
        --n;
    }
    for (std::size_t j = 0; j < wanted; ++j) ext[j] = kept[first + j];
    return true;
}

}  // namespace

bool equiripple_bands_valid(const std::vector<equiripple_band>& bands)
{
    if (bands.empty()) return false;
    long double end = -c_1;
    for (const equiripple_band& b : bands) {
        if (!(b.low >= c_0 && b.low < b.high && b.high <= c_1_2 && b.low > end && b.weight > c_0)) return false;
        if (!std::isfinite(b.weight) || !std::isfinite(b.desired)) return false;
        end = b.high;
    }
    return true;
}

bool design_equiripple_bands(const std::vector<equiripple_band>& bands, int ntaps, int density, long double* taps,
                             long double& deviation)
{
    deviation = c_0;
    if (ntaps >= 1)
        for (int i = 0; i < ntaps; ++i) taps[i] = c_0;
    if (ntaps < 3 || ntaps % 2 == 0 || density < 1 || !equiripple_bands_valid(bands)) return false;
    const int M = (ntaps + 1) / 2;
    const band_grid g = band_grid_of(bands, M, density);
    const int G = static_cast<int>(g.f.size());
    if (G < M + 1) return false;
    std::vector<int> ext(static_cast<std::size_t>(M + 1));
    for (int j = 0; j <= M; ++j)
        ext[static_cast<std::size_t>(j)] =
            static_cast<int>(std::lround(static_cast<double>(j) * (G - 1) / static_cast<double>(M)));
    band_interpolant p;
    std::vector<long double> e(static_cast<std::size_t>(G));
    std::vector<double> value;
    long double largest = c_0;
    // The error on the grid is taken in double arithmetic while the double rounding cannot move
    // an extreme (the deviation far above the double resolution) and each pass raises the
    // deviation, as every exchange does in exact arithmetic; once a pass does not, the passes go
    // on in extended arithmetic. The set that ends the exchange, settled or unchanged, is always
    // judged on the extended error, and the taps come from the extended interpolant.
    bool double_allowed = true, last_in_double = false;
    long double last_deviation = c_0;
    for (int pass = 0; pass < band_max_passes; ++pass) {
        p.set_up(g, ext);
        const long double deviation = std::fabs(p.delta);
        if (last_in_double && !(deviation > last_deviation)) double_allowed = false;
        bool in_double = double_allowed && deviation >= band_double_deviation_floor;
        if (in_double)
            in_double = barycentric_double::values_on_grid(p.x.data(), p.a.data(), p.y.data(), p.x.size(),
                                                           ext.data(), g.x_double.data(), e.size(), value);
        if (in_double) {
            largest = c_0;
            for (std::size_t i = 0; i < e.size(); ++i) {
                e[i] = g.weight[i] * (g.desired[i] - static_cast<long double>(value[i]));
                largest = std::max(largest, std::fabs(e[i]));
            }
        }
        if (!in_double) {
            largest = c_0;
            for (std::size_t i = 0; i < e.size(); ++i) {
                e[i] = g.weight[i] * (g.desired[i] - p.at(g.x[i]));
                largest = std::max(largest, std::fabs(e[i]));
            }
        }
        last_deviation = deviation;
        last_in_double = in_double;
        const std::vector<int> previous = ext;
        const bool settled = largest <= band_settled_spread * deviation;
        const bool ended = settled || !band_exchange(g, e, ext) || ext == previous;
        if (ended && !in_double) break;
        if (ended) {
            // Judged again on the extended error from the same set.
            ext = previous;
            double_allowed = false;
        }
    }
    const long double delta = std::fabs(p.delta);
    if (!(delta > c_0) || !(largest <= band_equiripple_spread * delta)) return false;
    // The amplitudes at f = k / ntaps, k = 0 .. M - 1, turned into the taps.
    std::vector<long double> samples(static_cast<std::size_t>(ntaps), c_0);
    for (int k = 0; k < M; ++k)
        samples[static_cast<std::size_t>(k)] = p.at(std::cos(c_2 * pi * k / static_cast<long double>(ntaps)));
    const FreqSampFilterSpec spec(1, 1, ntaps, samples.data());
    FreqSampFilterDesign design(&spec);
    design.design(&spec);
    design.copy_taps(taps);
    deviation = delta;
    return true;
}
