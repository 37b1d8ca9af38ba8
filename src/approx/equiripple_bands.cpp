// Multi-band equiripple FIR design by the exchange iteration.

#include "approx/equiripple_bands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "approx/barycentric_double.h"
#include "approx/equiripple_fir.h"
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
// Nor while the largest error passes the deviation by more than this: the double rounding of a
// response that large (about 1e-16 of it) would reach a hundredth of the deviation and choose
// the extremes (a start far from the optimum, whose interpolant swings to 1e11 between them).
constexpr long double band_double_error_reach = 1e14L;
// The grid points taken again in extended arithmetic on each side of an extreme of the double
// error in a windowed pass. Near its peak the error falls by about (pi k / density)^2 / 2 of the
// deviation k points away (1 % at one point for 20 points per extremal spacing), far more than
// the double rounding (some 1e-7 of the response for a thousand extremals), so a double
// extreme lies within a point of the extended one.
constexpr int band_window = 3;
// Windowed passes before the exchange goes on in extended arithmetic on the whole grid.
constexpr int band_windowed_passes = 30;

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

namespace {

// The exchange from the extremal set `ext` (grid indices, strictly increasing) on the grid `g`:
// `p` holds the last interpolant and `largest` the largest weighted error of it on the grid in
// extended arithmetic; `ext` the set it ends with. True when it ends equiripple.
bool band_exchange_run(const band_grid& g, std::vector<int>& ext, band_interpolant& p, long double& largest)
{
    const int G = static_cast<int>(g.f.size());
    std::vector<long double> e(static_cast<std::size_t>(G));
    std::vector<double> value;
    std::vector<char> window(static_cast<std::size_t>(G));
    largest = c_0;
    // The error on the grid is taken in double arithmetic while the double rounding cannot move
    // an extreme (the deviation far above the double resolution) and each pass raises the
    // deviation, as every exchange does in exact arithmetic. Once a pass does not, the rounding
    // is choosing among near-equal neighbours at the extremes: the passes go on windowed, the
    // error in double with the points around each of its extremes (and at the band ends) taken
    // again in extended arithmetic. The set that ends a windowed run is judged again on the
    // whole grid in extended arithmetic, and the passes go on there until it ends; the taps
    // always come from the extended interpolant.
    enum class error_mode { in_double, windowed, extended };
    error_mode mode = error_mode::in_double;
    int windowed_passes = 0;
    bool last_rose_checked = false;
    long double last_deviation = c_0;
    bool last_full_extended = false;
    for (int pass = 0; pass < band_max_passes; ++pass) {
        p.set_up(g, ext);
        const long double deviation = std::fabs(p.delta);
        if (last_rose_checked && !(deviation > last_deviation)) mode = error_mode::windowed;
        if (mode == error_mode::windowed && ++windowed_passes > band_windowed_passes) mode = error_mode::extended;
        bool have_double = mode != error_mode::extended &&
                           barycentric_double::values_on_grid(p.x.data(), p.a.data(), p.y.data(), p.x.size(),
                                                              ext.data(), g.x_double.data(), e.size(), value);
        if (have_double) {
            largest = c_0;
            for (std::size_t i = 0; i < e.size(); ++i) {
                e[i] = g.weight[i] * (g.desired[i] - static_cast<long double>(value[i]));
                largest = std::max(largest, std::fabs(e[i]));
            }
            if (mode == error_mode::in_double &&
                (deviation < band_double_deviation_floor || largest > band_double_error_reach * deviation))
                have_double = false;
        }
        const bool windowed = have_double && mode == error_mode::windowed;
        if (windowed) {
            std::fill(window.begin(), window.end(), char{0});
            const auto mark = [&](int centre) {
                const int b = g.band[static_cast<std::size_t>(centre)];
                for (int i = std::max(0, centre - band_window); i <= std::min(G - 1, centre + band_window); ++i)
                    if (g.band[static_cast<std::size_t>(i)] == b) window[static_cast<std::size_t>(i)] = 1;
            };
            for (int i = 0; i < G; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                const bool first = i == 0 || g.band[k - 1] != g.band[k];
                const bool last = i + 1 == G || g.band[k + 1] != g.band[k];
                const long double v = std::fabs(e[k]);
                if (first || last || ((v >= std::fabs(e[k - 1])) && (v >= std::fabs(e[k + 1])))) mark(i);
            }
            largest = c_0;
            for (std::size_t i = 0; i < e.size(); ++i) {
                if (window[i]) e[i] = g.weight[i] * (g.desired[i] - p.at(g.x[i]));
                largest = std::max(largest, std::fabs(e[i]));
            }
        }
        if (!have_double) {
            largest = c_0;
            for (std::size_t i = 0; i < e.size(); ++i) {
                e[i] = g.weight[i] * (g.desired[i] - p.at(g.x[i]));
                largest = std::max(largest, std::fabs(e[i]));
            }
        }
        last_full_extended = !have_double;
        last_rose_checked = have_double && mode == error_mode::in_double;
        last_deviation = deviation;
        const std::vector<int> previous = ext;
        const bool settled = largest <= band_settled_spread * deviation;
        const bool ended = settled || !band_exchange(g, e, ext) || ext == previous;
        if (ended && last_full_extended) break;
        if (ended) {
            // Judged again from the same set: windowed after double, on the whole grid in
            // extended arithmetic after a windowed run.
            ext = previous;
            mode = mode == error_mode::in_double ? error_mode::windowed : error_mode::extended;
            last_rose_checked = false;
        }
    }
    if (!last_full_extended) {
        // The pass limit ended a run in double or windowed: the verdict needs the whole error.
        p.set_up(g, ext);
        largest = c_0;
        for (std::size_t i = 0; i < e.size(); ++i)
            largest = std::max(largest, std::fabs(g.weight[i] * (g.desired[i] - p.at(g.x[i]))));
    }
    const long double delta = std::fabs(p.delta);
    return delta > c_0 && largest <= band_equiripple_spread * delta;
}

// The extremal set of a design on the grid `from` carried over to the grid `to` with `count`
// extremals: each band keeps its share of the extremals, and the k-th new extremal of a band
// lies where the band's old extremals, read as a function of their rank, put the same fraction
// of the rank range, on the nearest point of the new grid. Empty when no strictly increasing set
// comes out (a band left with fewer grid points than extremals).
std::vector<int> scaled_extremals(const band_grid& from, const std::vector<int>& old_ext, const band_grid& to,
                                  std::size_t count, std::size_t bands)
{
    std::vector<std::vector<long double>> f(bands);
    for (const int i : old_ext) f[static_cast<std::size_t>(from.band[static_cast<std::size_t>(i)])].push_back(from.f[static_cast<std::size_t>(i)]);
    // The new counts by largest remainders of the old shares.
    std::vector<std::size_t> n(bands, 0);
    std::vector<std::pair<long double, std::size_t>> remainders;
    std::size_t given = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        const long double share = static_cast<long double>(f[b].size()) * count / static_cast<long double>(old_ext.size());
        n[b] = static_cast<std::size_t>(std::floor(share));
        given += n[b];
        remainders.emplace_back(share - std::floor(share), b);
    }
    std::sort(remainders.begin(), remainders.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    for (std::size_t k = 0; given < count && k < remainders.size(); ++k, ++given) ++n[remainders[k].second];
    if (given != count) return {};
    std::vector<int> ext;
    std::size_t start = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        std::size_t end = start;
        while (end < to.f.size() && to.band[end] == static_cast<int>(b)) ++end;
        const std::size_t points = end - start;
        if (n[b] > points) return {};
        const std::vector<long double>& old = f[b];
        for (std::size_t k = 0; k < n[b]; ++k) {
            long double target = to.f[start];
            if (old.size() == 1) target = old.front();
            else if (old.size() > 1 && n[b] > 1) {
                const long double t = static_cast<long double>(k) * (old.size() - 1) / static_cast<long double>(n[b] - 1);
                const std::size_t i = std::min(static_cast<std::size_t>(t), old.size() - 2);
                target = old[i] + (t - i) * (old[i + 1] - old[i]);
            }
            const long double low = to.f[start], high = to.f[end - 1];
            long double place = points > 1 ? (target - low) / (high - low) * (points - 1) : c_0;
            place = std::clamp(place, c_0, static_cast<long double>(points - 1));
            int index = static_cast<int>(start + static_cast<std::size_t>(std::lround(place)));
            // Strictly increasing, with room left in the band for the extremals still to come.
            const int least = ext.empty() || to.band[static_cast<std::size_t>(ext.back())] != static_cast<int>(b)
                                  ? static_cast<int>(start)
                                  : ext.back() + 1;
            const int most = static_cast<int>(end) - static_cast<int>(n[b] - k);
            if (least > most) return {};
            index = std::clamp(index, least, most);
            ext.push_back(index);
        }
        start = end;
    }
    return ext.size() == count ? ext : std::vector<int>{};
}

// The shortest filter whose failed exchange is tried again from a shorter design's optimum.
constexpr int band_scaled_start_taps = 65;

// The extremal set a design of `ntaps` taps over `bands` ends with, on its grid `g`, and its last
// interpolant in `p`; false when it does not end equiripple. Long filters with narrow transition
// bands lose their way from the equally spaced start (the deviation of the first sets lies below
// the arithmetic's resolution): the optimum of a filter of about half the length, scaled to this
// one, starts the exchange again near its own optimum; that shorter design is found the same way
// when it needs it.
bool band_design(const std::vector<equiripple_band>& bands, int ntaps, int density, band_grid& g,
                 std::vector<int>& ext, band_interpolant& p)
{
    const int M = (ntaps + 1) / 2;
    g = band_grid_of(bands, M, density);
    const int G = static_cast<int>(g.f.size());
    if (G < M + 1) return false;
    ext.assign(static_cast<std::size_t>(M + 1), 0);
    for (int j = 0; j <= M; ++j)
        ext[static_cast<std::size_t>(j)] =
            static_cast<int>(std::lround(static_cast<double>(j) * (G - 1) / static_cast<double>(M)));
    long double largest = c_0;
    if (band_exchange_run(g, ext, p, largest)) return true;
    if (ntaps < band_scaled_start_taps) return false;
    band_grid shorter;
    std::vector<int> shorter_ext;
    band_interpolant shorter_p;
    if (!band_design(bands, ((ntaps - 1) / 2) | 1, density, shorter, shorter_ext, shorter_p)) return false;
    ext = scaled_extremals(shorter, shorter_ext, g, static_cast<std::size_t>(M + 1), bands.size());
    return !ext.empty() && band_exchange_run(g, ext, p, largest);
}

// Below this deviation the taps are held to the grid themselves.
constexpr long double band_checked_deviation = 1e-7L;

// The largest weighted error of the taps' own response on the grid; M - 1 is the middle tap.
long double band_taps_largest_error(const band_grid& g, const long double* taps, int M)
{
    long double e = c_0;
    for (std::size_t k = 0; k < g.x.size(); ++k)
        e = std::fmax(e, std::fabs(g.weight[k] * (g.desired[k] - symmetric_taps_amplitude(taps, M - 1, g.x[k]))));
    return e;
}

}  // namespace

bool design_equiripple_bands(const std::vector<equiripple_band>& bands, int ntaps, int density, long double* taps,
                             long double& deviation)
{
    deviation = c_0;
    if (ntaps >= 1)
        for (int i = 0; i < ntaps; ++i) taps[i] = c_0;
    if (ntaps < 3 || ntaps % 2 == 0 || density < 1 || !equiripple_bands_valid(bands)) return false;
    const int M = (ntaps + 1) / 2;
    band_grid g;
    std::vector<int> ext;
    band_interpolant p;
    if (!band_design(bands, ntaps, density, g, ext, p)) return false;
    const long double delta = std::fabs(p.delta);
    // The amplitudes at f = k / ntaps, k = 0 .. M - 1, turned into the taps.
    std::vector<long double> samples(static_cast<std::size_t>(ntaps), c_0);
    for (int k = 0; k < M; ++k)
        samples[static_cast<std::size_t>(k)] = p.at(std::cos(c_2 * pi * k / static_cast<long double>(ntaps)));
    const FreqSampFilterSpec spec(1, 1, ntaps, samples.data());
    FreqSampFilterDesign design(&spec);
    design.design(&spec);
    design.copy_taps(taps);
    // A small deviation: the taps must meet the grid as the interpolant does (the samples of a
    // transition band where the interpolant swings high carry their rounding into every tap).
    if (delta < band_checked_deviation && band_taps_largest_error(g, taps, M) > band_equiripple_spread * delta) {
        for (int i = 0; i < ntaps; ++i) taps[i] = c_0;
        return false;
    }
    deviation = delta;
    return true;
}
