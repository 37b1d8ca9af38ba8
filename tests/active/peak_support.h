#pragma once
// The largest magnitude of a response on the jw axis as the tests find it on their own, apart
// from the program's peak search: a logarithmic sweep, each sampled local maximum refined by
// golden-section steps between its neighbours.

#include <algorithm>
#include <cmath>

namespace active_test {

template <class Magnitude>
long double sampled_peak(const Magnitude& mag, long double lo, long double hi, int points)
{
    const long double ratio = std::pow(hi / lo, 1.0L / (points - 1));
    long double best = 0.0L, prev2 = 0.0L, prev = 0.0L;
    for (int i = 0; i < points; ++i) {
        const long double x = lo * std::pow(ratio, static_cast<long double>(i));
        const long double v = mag(x);
        best = std::max(best, v);
        if (i >= 2 && prev >= prev2 && prev >= v) {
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
