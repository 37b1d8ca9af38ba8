// The spectral factor, the Hurwitz factor and the Gaussian series.

#include "approx/spectral.h"

#include "approx/narrow_band.h"
#include "approx/window_links.h"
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

bool standard_zero_type(int t) { return t == 2 || t == 4; }
bool merged_axis_type(int t) { return t == 3 || t == 5 || t == 6; }
bool paired_type(int t) { return t == 7 || t == 10 || t == 12; }

// Roots near the imaginary axis (|re| < axis |im|) that coincide within `near` get alternating
// signs of their imaginary parts, so a double root put twice at +jw becomes +jw and -jw.
void pair_axis_roots(rootl& r, long double axis, long double near)
{
    const int n = r.or;
    for (int i = 1; i <= n - 1; ++i) {
        const complexl& a = r.root[i];
        if (!(absl(a.re) < axis * absl(a.im))) continue;
        for (int j = i + 1; j <= n; ++j) {
            complexl& b = r.root[j];
            if (absl(b.re) < axis * absl(b.im) &&
                absl(r.root[i].im - b.im) < near * absl(r.root[i].im + b.im))
                b.im = -b.im;
        }
    }
}

}  // namespace

polyl spectral_factor_core(polyl P, bool axis_zeros, bool force_pairing, long double zero_freq,
                           rootl& roots)
{
    // 1. The zero polynomial (also an unset one of negative order) comes back as order 0.
    bool all_zero = true;
    for (int i = 0; i <= P.or; ++i)
        if (P.co[i] != c_0) all_zero = false;
    if (all_zero) {
        P.or = 0;
        return P;
    }

    const bool off_neutral = zero_freq != c_0 && zero_freq != c_1;

    // 2.-3. The even part in u and the terminations.
    const polyl Q0 = even_part_in_u(P);
    polyl Q = Q0;
    const long double RS = distributed_mode ? TRg : static_cast<long double>(rgvalue);
    const long double RL = distributed_mode ? TRl : static_cast<long double>(rlvalue);
    const bool equal = RS == RL;

    // 4.-5. u-roots; u = 0 is made a root for zeros on the axis with equal terminations.
    if (axis_zeros && equal) Q.co[0] = c_0;
    roots = Q.roots();
    const int n = roots.or;

    // 6.-8. Placement of the u-roots.
    if (axis_zeros || off_neutral)
        for (int i = 1; i <= n; ++i) roots.root[i].im = c_0;
    if (off_neutral && equal && standard_zero_type(itype))
        for (int i = 1; i <= n; ++i) roots.root[i] = complexl(-(zero_freq * zero_freq), c_0);
    if (axis_zeros && equal && standard_zero_type(itype))
        for (int i = 1; i <= n; ++i) roots.root[i].re = c_0;

    // 9. From u-roots to s-roots.
    if (equal && merged_axis_type(itype) && axis_zeros) {
        // a. Each double root -w^2 becomes the pair +-jw, taken once. Descending real parts;
        // equal ones keep their order.
        for (int i = 1; i <= n - 1; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (roots.root[j].re > roots.root[i].re) {
                    roots.root[0] = roots.root[i];
                    roots.root[i] = roots.root[j];
                    roots.root[j] = roots.root[0];
                }
        const int first = n % 2 != 0 ? 2 : 3;
        for (int i = first; i <= n - 1; i += 2) {
            const long double m = (roots.root[i].re + roots.root[i + 1].re) / c_2;
            roots.root[i] = sqrt(complexl(m, c_0));
            roots.root[i + 1] = conj(roots.root[i]);
        }
    } else {
        // b. Principal roots moved into the left half-plane, near-axis doubles paired.
        for (int i = 1; i <= n; ++i) {
            roots.root[i] = sqrt(roots.root[i]);
            roots.root[i].re = -absl(roots.root[i].re);
        }
        if (paired_type(itype) || off_neutral || force_pairing || splane_roots_moved())
            pair_axis_roots(roots, static_cast<long double>(1e-5),
                            static_cast<long double>(0.025));
    }

    // 10. Axis placement.
    if (!(norderhi != 0 && itype == 3)) {
        if (zero_freq != c_0)
            for (int i = 1; i <= n; ++i) roots.root[i].re = c_0;
        if (off_neutral && n % 2 != 0) roots.root[n] = complexl(-roots.root[n].im, c_0);
    }

    // 11.-12. The monic polynomial of the chosen roots, in the requested band of a widened design.
    static rootl chosen;
    chosen = roots;
    if (norderhi != 0 && narrow_band) adjust_root_set(chosen);
    return polyl(chosen);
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

// RAII switch: the root finder keeps tiny coefficients while it lives.
class keep_small_coefficients_scope {
public:
    keep_small_coefficients_scope() { keep_small_coefficients = 1; }
    ~keep_small_coefficients_scope() { keep_small_coefficients = 0; }
    keep_small_coefficients_scope(const keep_small_coefficients_scope&) = delete;
    keep_small_coefficients_scope& operator=(const keep_small_coefficients_scope&) = delete;
};

}  // namespace

polyl hurwitz_polynomial(polyl P)
{
    static rootl r;
    const polyl W = even_part_in_u(P);
    {
        keep_small_coefficients_scope keep;
        r = W.roots();
    }
    const int n = r.or;
    for (int i = 1; i <= n; ++i) {
        complexl& z = r.root[i];
        z = sqrt(z);
        z.re = -absl(z.re);
        z.re = minl(z.re, -hurwitz_clamp * absl(z.im));
    }
    pair_axis_roots(r, hurwitz_axis, hurwitz_near);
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
