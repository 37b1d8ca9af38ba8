#pragma once
// The largest magnitude of a response on the jw axis as the tests find it on their own, apart
// from the program's peak search: a logarithmic sweep, each sampled local maximum refined by
// golden-section steps between its neighbours.

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace active_test {

// The sweep's frequencies lo * ratio^i. A test asks the same few sweeps of every design it
// checks, so each is worked out once and kept (the same values as worked out on each call).
struct log_sweep {
    long double ratio = 0.0L;
    std::vector<long double> x;
};

inline const log_sweep& log_sweep_of(long double lo, long double hi, int points)
{
    static std::map<std::tuple<long double, long double, int>, log_sweep> kept;
    if (kept.size() > 64) kept.clear();
    log_sweep& s = kept[{lo, hi, points}];
    if (s.x.empty()) {
        s.ratio = std::pow(hi / lo, 1.0L / (points - 1));
        for (int i = 0; i < points; ++i) s.x.push_back(lo * std::pow(s.ratio, static_cast<long double>(i)));
    }
    return s;
}

template <class Magnitude>
long double sampled_peak(const Magnitude& mag, long double lo, long double hi, int points)
{
    const log_sweep& sweep = log_sweep_of(lo, hi, points);
    const long double ratio = sweep.ratio;
    long double best = 0.0L, prev2 = 0.0L, prev = 0.0L;
    for (int i = 0; i < points; ++i) {
        const long double x = sweep.x[static_cast<std::size_t>(i)];
        const long double v = mag(x);
        best = std::max(best, v);
        // A local maximum within 1e-9 of both neighbours is the rounding of a flat stretch (a
        // high pass far above its band has hundreds) and is not refined: where a response is
        // locally quadratic, its maximum between the neighbours lies above the sample by a
        // quarter of the larger drop to them at most, here 2.5e-10 of the value (2.2e-9 dB).
        if (i >= 2 && prev >= prev2 && prev >= v && prev - std::min(prev2, v) > 1e-9L * prev) {
            long double a = x / ratio / ratio, b = x;
            for (int k = 0; k < 80; ++k) {
                const long double c1 = a + (b - a) * 0.381966011250105L, c2 = a + (b - a) * 0.618033988749895L;
                if (mag(c1) >= mag(c2))
                    b = c2;
                else
                    a = c1;
            }
            best = std::max(best, mag((a + b) / 2.0L));
        }
        prev2 = prev;
        prev = v;
    }
    return best;
}

}  // namespace active_test
