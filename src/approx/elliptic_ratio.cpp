// Elliptic stop-band ratio from order, ripple and attenuation.

#include "approx/elliptic_ratio.h"

#include <cmath>

#include "approx/main_window_controls.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/root_finder.h"
#include "platform/controls_reading.h"

namespace {

constexpr int newton_limit = 50;
constexpr long double residual_limit = 1e-18L;
constexpr int fallback_order = 13;

// F(l) = l + 2 l^5 + 15 l^9 + 150 l^13 - q and F'(l) = 1 + 10 l^4 + 135 l^8 + 1950 l^12, the
// powers built by repeated multiplication.
void nome_series(long double l, long double q, long double& f, long double& df)
{
    long double series = c_0;
    df = c_1;
    long double p = c_1;
    for (int i = 1; i <= fallback_order; ++i) {
        p = p * l;
        switch (i) {
            case 1: series = series + p; break;
            case 4: df = df + 10.0L * p; break;
            case 5: series = series + 2.0L * p; break;
            case 8: df = df + 135.0L * p; break;
            case 9: series = series + 15.0L * p; break;
            case 12: df = df + 1950.0L * p; break;
            case 13: series = series + 150.0L * p; break;
            default: break;
        }
    }
    f = series - q;
}

// Newton's method from l = 1 (to the right of the root of the convex increasing F, so the
// iterates fall monotonically towards it). A lambda is accepted when the loop ended before its
// step limit, not on a zero derivative, inside (0, 1).
bool newton_lambda(long double q, long double& lambda)
{
    long double l = c_1;
    long double residual = c_1;
    int steps = 0;
    while (residual > residual_limit && steps < newton_limit) {
        ++steps;
        long double df = c_0;
        nome_series(l, q, residual, df);
        if (df == c_0) return false;
        l = l - residual / df;
    }
    if (steps >= newton_limit || !(l > c_0 && l < c_1)) return false;
    lambda = l;
    return true;
}

// The real root of the series polynomial in (0, 1), the first in the root finder's order.
bool fallback_lambda(long double q, long double& lambda)
{
    polyl p(fallback_order);
    p.co[0] = -q;
    p.co[1] = c_1;
    p.co[5] = c_2;
    p.co[9] = c_15;
    p.co[13] = 150.0L;
    const rootl r = p.roots_direct();
    for (int i = 1; i <= fallback_order && i <= r.or; ++i) {
        const complexl z = r.root[i];
        if (z.im == c_0 && z.re > c_0 && z.re < c_1) {
            lambda = z.re;
            return true;
        }
    }
    return false;
}

}  // namespace

bool elliptic_stopband_ratio(int n, long double& out, bool evenor, long double Ap,
                             long double As)
{
    if (n < 1) return false;
    const long double ripple = absl(Ap);
    long double Ae = absl(As);
    const bool even = n % 2 == 0;
    const bool mod_pass = is_checked_and_visible(main_controls.EvenPass) || force_even_pass != 0;
    if ((even && (!evenor || !mod_pass)) || diplex != 0 || diplex2 != 0) Ae = Ae + ripple;

    const long double rp = pow10l(ripple / c_10) - c_1;
    const long double rs = pow10l(Ae / c_10) - c_1;
    const long double k1sq = rp / rs;
    const long double q = powl_signed(k1sq / c_16, c_1 / static_cast<long double>(n));
    // A zero ripple or attenuation leaves no nome in (0, 1) to invert.
    if (!(q > c_0) || !std::isfinite(q)) return false;

    long double lambda = c_0;
    if (!newton_lambda(q, lambda) && !fallback_lambda(q, lambda)) return false;

    const long double m = c_2 * lambda;
    stopband_ratio_found = 1;
    const long double t = (c_1 - m) / (c_1 + m);
    const long double t2 = t * t;
    const long double k = sqrtl_safe(c_1 - t2 * t2);
    out = c_1 / k;
    return true;
}
