#pragma once
// The largest value of a magnitude over a band, as a design's level is set from it: the samples
// w = lo, lo + step, ... (count of them, w accumulated), and at every sample that is a local
// maximum among them the top between its two neighbours, found by golden section (80 steps).
// The samples alone miss the top of a ripple that lies between two of them: an odd-order
// "Hi/Lo 2" elliptic band pass divided by its sampled maximum rose 6.7e-7 above 1 in its pass
// band, where the reflection power 1 - |G|^2 of a lossless ladder between two resistors would be
// negative.

#include <cmath>
#include <vector>

#include "numeric/golden_section.h"

template <class Magnitude>
long double refined_peak(const Magnitude& at, long double lo, long double step, int count)
{
    if (count < 1) return 0.0L;
    std::vector<long double> w(static_cast<std::size_t>(count)), m(static_cast<std::size_t>(count));
    long double x = lo;
    long double peak = 0.0L;
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i] = x;
        m[i] = at(x);
        peak = std::fmax(peak, m[i]);
        x += step;
    }
    for (std::size_t i = 1; i + 1 < w.size(); ++i)
        if (m[i] >= m[i - 1] && m[i] >= m[i + 1])
            peak = std::fmax(peak, golden_section_maximum(at, w[i - 1], w[i + 1], 80));
    return peak;
}
