// The spectral factor, the Hurwitz factor and the Gaussian series.

#include "approx/spectral.h"

#include "approx/narrow_band.h"
#include "approx/spectral_kernel.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/complexl.h"
#include "numeric/guarded.h"
#include "numeric/poly2.h"
#include "numeric/root_finder.h"

// ---------------------------------------------------------------------------------------------
// Spectral factor

namespace {

// The even part of P as a polynomial in u = s^2, flag 0.
polyl even_part_in_u(const polyl& P)
{
    polyl Q(P.or < 0 ? 0 : P.or / 2);
    for (int k = 0; 2 * k <= P.or; ++k) Q.co[k] = P.co[2 * k];
    return Q;
}

// The extended factor: thresholds 1e-5 and 0.025 (the double values), the result built from a
// copy of the chosen roots, moved into the requested band for a widened narrow-band design.
struct extended_kind {
    using poly_type = polyl;
    using roots_type = rootl;
    using real = long double;

    static real zero() { return c_0; }
    static bool is_zero(long double c) { return c == c_0; }
    static real abs(long double x) { return absl(x); }
    static rootl roots_of(const polyl& q) { return q.roots(); }
    static complexl real_root(long double x) { return complexl(x, c_0); }
    static complexl complex_real(long double x) { return complexl(x, c_0); }
    static real axis_factor() { return static_cast<long double>(1e-5); }
    static real near_factor() { return static_cast<long double>(0.025); }
    static polyl result(const rootl& roots)
    {
        static rootl chosen;
        chosen = roots;
        if (norderhi != 0 && narrow_band) adjust_root_set(chosen);
        return polyl(chosen);
    }
};

}  // namespace

polyl spectral_factor_core(polyl P, bool axis_zeros, bool force_pairing, long double zero_freq,
                           rootl& roots)
{
    return spectral_kernel::factor<extended_kind>(P, axis_zeros, force_pairing, zero_freq, roots);
}

polyl spectral_factor(polyl P, bool axis_zeros, bool force_pairing, long double zero_freq)
{
    static rootl work;
    work.clear();
    return spectral_factor_core(P, axis_zeros, force_pairing, zero_freq, work);
}

// ---------------------------------------------------------------------------------------------
// Hurwitz factor

namespace {

// The clamp factor: 1e-10 as the nearest extended value.
constexpr long double hurwitz_clamp = 1e-10L;
// The pairing factor: 1e-10 as the nearest double, a little larger than the clamp, so every root
// the clamp has put onto re = -clamp |im| passes the near-axis test.
constexpr long double hurwitz_axis = static_cast<long double>(1e-10);
constexpr long double hurwitz_near = static_cast<long double>(0.05);

}  // namespace

polyl hurwitz_polynomial(polyl P)
{
    static rootl r;
    const polyl W = even_part_in_u(P);
    {
        spectral_kernel::keep_small_coefficients_scope keep;
        r = W.roots();
    }
    const int n = r.or;
    for (int i = 1; i <= n; ++i) {
        complexl& z = r.root[i];
        z = sqrt(z);
        z.re = -absl(z.re);
        z.re = minl(z.re, -hurwitz_clamp * absl(z.im));
    }
    spectral_kernel::pair_axis_roots<extended_kind>(r, hurwitz_axis, hurwitz_near);
    for (int i = 1; i <= n; ++i) r.root[i].re = minl(r.root[i].re, -hurwitz_clamp * absl(r.root[i].im));
    return polyl(r);
}

polyl gaussian_series_polynomial(int n)
{
    if (n <= 0) return polyl_one;
    if (n == 1) return linear_poly(c_1, c_1);
    if (2 * n > polyl::max_order) {
        report_capacity_exceeded("gaussian_series_polynomial", 2 * n, polyl::max_order);
        return polyl_one;
    }
    static polyl W;
    W = polyl(2 * n);
    W.co[0] = c_1;
    long double t = c_1;
    for (int i = 1; i <= n; ++i) {
        t = t * static_cast<long double>(-i);
        W.co[2 * i] = c_1 / t;
    }
    ks.num = W;
    ks.num.co[0] = c_0;
    ks.den = constant_poly(c_1);
    return hurwitz_polynomial(W);
}
