// The quadrature and Bessel functions of the spectral-domain strip solutions
// (spectral_quadrature.h).

#include "circuit/lines/spectral_quadrature.h"

#include <algorithm>
#include <cmath>

#include "numeric/constants.h"

namespace spectral {

// Gauss-Legendre nodes and weights on [-1, 1], by Newton on the Legendre polynomial.
const gauss_rule& gauss()
{
    static const gauss_rule rule = [] {
        gauss_rule r;
        constexpr int n = gauss_points;
        for (int i = 0; i < n; ++i) {
            long double x = std::cos(pi * (i + 0.75L) / (n + 0.5L));
            long double dp = 1.0L;
            for (int it = 0; it < 100; ++it) {
                long double p0 = 1.0L, p1 = x;
                for (int k = 2; k <= n; ++k) {
                    const long double p2 = ((2.0L * k - 1.0L) * x * p1 - (k - 1.0L) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = n * (x * p1 - p0) / (x * x - 1.0L);
                const long double dx = p1 / dp;
                x -= dx;
                if (std::fabs(dx) < 1e-19L) break;
            }
            r.x[static_cast<std::size_t>(i)] = x;
            r.w[static_cast<std::size_t>(i)] = 2.0L / ((1.0L - x * x) * dp * dp);
        }
        return r;
    }();
    return rule;
}

void bessel_row(long double x, long double* j, int count)
{
    for (int k = 0; k < count; ++k) j[k] = 0.0L;
    if (x < 25.0L) {
        // The recurrence starts where its miss has fallen below the rounding of the row's largest
        // entry: count + 14 + 2x orders up (checked against a start 30 orders higher on a quarter
        // million arguments below 25), and no higher than x + 40.
        const int start = std::min(2 * ((static_cast<int>(x) + 40) / 2), 2 * ((count + 14 + 2 * static_cast<int>(x)) / 2));
        long double next = 0.0L, cur = 1e-30L, norm = 0.0L;
        for (int k = start; k >= 1; --k) {
            const long double prev = 2.0L * k / x * cur - next;
            next = cur;
            cur = prev;
            if (k - 1 < count) j[k - 1] = cur;
            if ((k - 1) % 2 == 0 && k - 1 > 0) norm += 2.0L * cur;
            if (std::fabs(cur) > 1e300L) {
                next *= 1e-300L;
                cur *= 1e-300L;
                norm *= 1e-300L;
                for (int i = 0; i < count; ++i) j[i] *= 1e-300L;
            }
        }
        norm += cur;  // J0 + 2 (J2 + J4 + ...) = 1
        for (int i = 0; i < count; ++i) j[i] /= norm;
        return;
    }
    long double jn[2];
    for (int nu = 0; nu <= 1; ++nu) {
        const long double mu = 4.0L * nu * nu;
        long double p = 1.0L, q = 0.0L, term = 1.0L;
        for (int k = 1; k < 60; ++k) {
            term *= (mu - (2.0L * k - 1.0L) * (2.0L * k - 1.0L)) / (k * 8.0L * x);
            if (k % 2 == 1)
                q += (k % 4 == 1 ? 1.0L : -1.0L) * term;
            else
                p += (k % 4 == 2 ? -1.0L : 1.0L) * term;
            if (std::fabs(term) < 1e-20L) break;
        }
        const long double om = x - nu * pi / 2.0L - pi / 4.0L;
        jn[nu] = std::sqrt(2.0L / (pi * x)) * (p * std::cos(om) - q * std::sin(om));
    }
    j[0] = jn[0];
    j[1] = jn[1];
    for (int k = 1; k + 1 < count; ++k) j[k + 1] = 2.0L * k / x * j[k] - j[k - 1];
}

}  // namespace spectral
