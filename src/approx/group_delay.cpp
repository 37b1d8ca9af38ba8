// Group delay of a rational function and the Newton step of the equiripple delay.

#include "approx/group_delay.h"

#include <cmath>
#include <numbers>

#include "numeric/capacity.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"

// ---------------------------------------------------------------------------------------------
// Group delay of a rational function

namespace {

// Phase slope d/dw arg P(jw), summed in one pass over the coefficients up to order m; 0 where
// P(jw) is exactly 0.
template <class P>
long double phase_slope(const P& p, int m, long double w)
{
    long double R = c_0;
    long double I = c_0;
    long double dR = c_0;
    long double dI = c_0;
    long double power = c_1;
    const int r = p.or;
    for (int i = 0; i <= m; ++i) {
        // The powers of j run 1, j, -1, -j, so the sign pattern is + + - - and odd orders go to I.
        const long double sign = (i / 2) % 2 == 0 ? c_1 : c_m1;
        if (i <= r) {
            if (i % 2 == 0)
                R = R + sign * p.co[i] * power;
            else
                I = I + sign * p.co[i] * power;
        }
        // Coefficient i + 1 contributes its derivative at power i. Going from an odd i to i + 1
        // crosses into the next sign pair, hence the minus for dR.
        if (i < r) {
            const long double term = static_cast<long double>(i + 1) * p.co[i + 1] * power;
            if (i % 2 == 0)
                dI = dI + sign * term;
            else
                dR = dR - sign * term;
        }
        power = power * w;
    }
    if (R == c_0 && I == c_0) return c_0;
    return (R * dI - I * dR) / (R * R + I * I);
}

}  // namespace

long double poly2l::group_delay_at(long double w) const
{
    const int m = num.or > den.or ? num.or : den.or;
    // Delay is minus the phase slope of num / den, so the denominator counts positively: 1 / (1 +
    // s) gives 1 at w = 0.
    return phase_slope(den, m, w) - phase_slope(num, m, w);
}

long double polys2l::group_delay_at(long double w) const
{
    const int m = num.or > den.or ? num.or : den.or;
    return phase_slope(den, m, w) - phase_slope(num, m, w);
}

// ---------------------------------------------------------------------------------------------
// Newton step of the equiripple delay

void solve_equiripple_delay_step(long double* b1, long double* b0, long double& sigma,
                                 long double x, int n, matrixl& J, vectorl& r, vectorl& delta,
                                 long double* b1_backup, long double* b0_backup,
                                 long double& sigma_backup, const long double* w2,
                                 const long double* w4)
{
    constexpr int step_limit = 20;
    if (n < 1) return;
    if (n > matrixl::capacity - 1) {
        report_capacity_exceeded("solve_equiripple_delay_step", n, matrixl::capacity - 1);
        return;
    }
    // The unknowns are h pairs b1, b0 of factors s^2 + b1 s + b0 and, for odd n, one real factor s
    // + sigma. All arrays count from 1; n = 5 puts b1 in columns 1 and 2, b0 in 3 and 4, sigma in
    // 5.
    const int h = n / 2;
    const bool odd = n % 2 != 0;
    const long double target = x / (c_2 * std::numbers::pi_v<long double>);
    const long double tolerance = n >= 13 ? 1e-7L : 1e-10L;

    // The starting values count as accepted, so a failure in the first step hands them back
    // unchanged.
    for (int k = 1; k <= h; ++k) {
        b1_backup[k] = b1[k];
        b0_backup[k] = b0[k];
    }
    sigma_backup = sigma;
    // This is also the bar for the first step: a correction whose magnitudes sum to 10 or more is
    // not accepted.
    long double accepted = c_10;

    for (int step = 1; step <= step_limit && accepted > tolerance; ++step) {
        J.clear(n);
        r.clear();
        r.n = n;
        for (int i = 1; i <= n; ++i) {
            long double sum = c_0;
            for (int k = 1; k <= h; ++k) {
                // D is |P(jw)|^2 of the factor and N / D its delay, with w2 and w4 holding w^2 and
                // w^4. The two J entries below are its quotient-rule derivatives by b1 and b0.
                const long double D = w4[i] + (b1[k] * b1[k] - c_2 * b0[k]) * w2[i] + b0[k] * b0[k];
                const long double N = b1[k] * (w2[i] + b0[k]);
                sum = sum + N / D;
                J(i, k) = c_2 * ((w2[i] + b0[k]) / D - N * (c_2 * b1[k] * w2[i]) / (D * D));
                J(i, h + k) = c_2 * (b1[k] / D - N * (c_2 * b0[k] - c_2 * w2[i]) / (D * D));
            }
            if (odd) {
                const long double q = sigma * sigma + w2[i];
                sum = sum + sigma / q;
                J(i, n) = c_2 * (w2[i] - sigma * sigma) / (q * q);
            }
            r[i] = c_2 * sum - target;
        }
        delta = solve(J, r);
        if (delta.valid == 0) break;  // singular: keep the last accepted iterate

        long double size = c_0;
        for (int k = 1; k <= h; ++k) {
            b1[k] = b1[k] - delta[k];
            b0[k] = b0[k] - delta[h + k];
        }
        if (odd) sigma = sigma - delta[n];
        for (int j = 1; j <= n; ++j) size = size + absl(delta[j]);
        // The iterate has already been changed here; the copy after the loop discards it.
        if (!std::isfinite(size)) break;
        // A larger step is not recorded, yet the next one starts from it. With sizes 0.5, 0.8, 0.3
        // the first and third are accepted; stopping after the second would return the first.
        if (size < accepted) {
            for (int k = 1; k <= h; ++k) {
                b1_backup[k] = b1[k];
                b0_backup[k] = b0[k];
            }
            sigma_backup = sigma;
            accepted = size;
        }
    }

    // The last iterate tried may have been rejected, so the results come from the backups on every
    // way out of the loop.
    for (int k = 1; k <= h; ++k) {
        b1[k] = b1_backup[k];
        b0[k] = b0_backup[k];
    }
    sigma = sigma_backup;
}
