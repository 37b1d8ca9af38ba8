// Independent checks shared by the Chebyshev II and hourglass tests: the zeros of a polynomial
// on the jw axis, a local minimum of |K(jw)|, and the stop-band edges of an asymmetric band
// design from the inverse band map.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "design/specification.h"
#include "prototype_test_support.h"

namespace inverse_band_test {

using prototype_test::eps;
using prototype_test::magnitude_jw;

// Positive imaginary parts of the roots of p, ascending (roots at the origin skipped); every
// root must lie on the jw axis (real roots are let through when `real_allowed`).
inline std::vector<long double> axis_frequencies(const polyl& p, bool real_allowed = false)
{
    const rootl r = p.roots();
    std::vector<long double> w;
    for (int i = 1; i <= r.or; ++i) {
        if (real_allowed && r.root[i].im == 0) continue;
        EXPECT_EQ(r.root[i].re, 0.0L) << "root " << i << " off the axis";
        if (r.root[i].im > 0) w.push_back(r.root[i].im);
    }
    std::sort(w.begin(), w.end());
    return w;
}

// The local minimum of |K(jw)| in [a, b] by golden-section search.
inline long double local_minimum(const poly2l& k, long double a, long double b)
{
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    long double x1 = b - g * (b - a), x2 = a + g * (b - a);
    long double f1 = magnitude_jw(k, x1), f2 = magnitude_jw(k, x2);
    for (int i = 0; i < 200 && b - a > eps * b; ++i) {
        if (f1 > f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = magnitude_jw(k, x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = magnitude_jw(k, x1);
        }
    }
    return std::fmin(f1, f2);
}

// The stop edges stopfreq (upper) and stopfreqhi (lower) of a band design on 0.8 .. 1.25
// (centre 1): relative to the centre w that the inverse band map used, the low-pass equivalent
// v - 1/v of the upper stop edge is passf times that of the upper band edge b0 = 1.25, and the
// one of the lower stop edge passfhi times that of the lower band edge a0 = 0.8. w follows from
// the first relation by bisection; the second must then hold as well (to the doubles in which
// the edges are stored).
inline void expect_stop_edges(long double p_lo, long double p_hi)
{
    const long double up = stopfreq, down = stopfreqhi, a0 = 0.8L, b0 = 1.25L;
    ASSERT_GT(up, b0);
    ASSERT_GT(down, 0);
    ASSERT_LT(down, a0);
    auto upper = [&](long double w) { return (up / w - w / up) - p_lo * (b0 / w - w / b0); };
    long double lo = a0, hi = b0;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        (upper(mid) * upper(lo) > 0 ? lo : hi) = mid;
    }
    const long double w = (lo + hi) / 2;
    const long double lower = (w / down - down / w) - p_hi * (w / a0 - a0 / w);
    EXPECT_NEAR(lower, 0.0L, 64 * std::numeric_limits<double>::epsilon() * (w / down));
}

}  // namespace inverse_band_test
