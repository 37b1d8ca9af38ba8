#pragma once
// The spectral factor written once over the number kind: traits K name the polynomial, root set,
// real and complex types and the steps in which the extended and the multi-precision factor
// differ (the zero test, the root finder, the near-axis thresholds, the result).
//
// Steps (u = s^2):
//  1. a polynomial whose coefficients are all zero comes back with order 0;
//  2. Q(u) = the even part of P;
//  3.-4. with axis zeros and equal terminations u = 0 is made a root;
//  5. the u-roots of Q;
//  6.-8. their placement: real for axis zeros or an off-neutral zero frequency, all at
//     -zero_freq^2 or at 0 for the Butterworth and Chebyshev II types;
//  9. to s-roots: for the Chebyshev I, Hourglass and Elliptic types with axis zeros and equal
//     terminations each double root -w^2 becomes the pair +-jw once (the largest u-roots stay);
//     otherwise the principal roots moved into the left half-plane, coincident near-axis roots
//     given alternating signs where the type, the caller or an s-plane edit asks for it;
// 10. onto the imaginary axis for a non-zero zero frequency (not for the asymmetric Chebyshev I).

#include "approx/window_links.h"
#include "design/specification.h"
#include "numeric/root_finder.h"

namespace spectral_kernel {

// RAII switch: the root finder keeps tiny coefficients while it lives.
class keep_small_coefficients_scope {
public:
    keep_small_coefficients_scope() { keep_small_coefficients = 1; }
    ~keep_small_coefficients_scope() { keep_small_coefficients = 0; }
    keep_small_coefficients_scope(const keep_small_coefficients_scope&) = delete;
    keep_small_coefficients_scope& operator=(const keep_small_coefficients_scope&) = delete;
};

inline bool standard_zero_type(int t) { return t == 2 || t == 4; }
inline bool merged_axis_type(int t) { return t == 3 || t == 5 || t == 6; }
inline bool paired_type(int t) { return t == 7 || t == 10 || t == 12; }

// Roots near the imaginary axis (|re| < axis |im|) that coincide within `near` get alternating
// signs of their imaginary parts, so a double root put twice at +jw becomes +jw and -jw.
template <class K>
void pair_axis_roots(typename K::roots_type& r, const typename K::real& axis,
                     const typename K::real& near)
{
    const int n = r.or;
    for (int i = 1; i <= n - 1; ++i) {
        if (!(K::abs(r.root[i].re) < axis * K::abs(r.root[i].im))) continue;
        for (int j = i + 1; j <= n; ++j) {
            auto& b = r.root[j];
            if (K::abs(b.re) < axis * K::abs(b.im) &&
                K::abs(r.root[i].im - b.im) < near * K::abs(r.root[i].im + b.im))
                b.im = -b.im;
        }
    }
}

template <class K>
typename K::poly_type factor(typename K::poly_type P, bool axis_zeros, bool force_pairing,
                             long double zero_freq, typename K::roots_type& roots)
{
    using poly = typename K::poly_type;
    using real = typename K::real;
    const real zero = K::zero();

    // 1. The zero polynomial (also an unset one of negative order) comes back as order 0.
    bool all_zero = true;
    for (int i = 0; i <= P.or; ++i)
        if (!K::is_zero(P.co[i])) all_zero = false;
    if (all_zero) {
        P.or = 0;
        return P;
    }
    const bool off_neutral = zero_freq != 0.0L && zero_freq != 1.0L;

    // 2.-5. u-roots of the even part; u = 0 forced for axis zeros with equal terminations.
    poly Q;
    Q.or = P.or < 0 ? 0 : P.or / 2;
    for (int k = 0; 2 * k <= P.or; ++k) Q.co[k] = P.co[2 * k];
    const long double RS = distributed_mode ? TRg : static_cast<long double>(rgvalue);
    const long double RL = distributed_mode ? TRl : static_cast<long double>(rlvalue);
    const bool equal = RS == RL;
    if (axis_zeros && equal) Q.co[0] = zero;
    roots = K::roots_of(Q);
    const int n = roots.or;

    // 6.-8. Placement of the u-roots.
    if (axis_zeros || off_neutral)
        for (int i = 1; i <= n; ++i) roots.root[i].im = zero;
    if (off_neutral && equal && standard_zero_type(itype))
        for (int i = 1; i <= n; ++i) roots.root[i] = K::real_root(-(zero_freq * zero_freq));
    if (axis_zeros && equal && standard_zero_type(itype))
        for (int i = 1; i <= n; ++i) roots.root[i].re = zero;

    // 9. From u-roots to s-roots.
    if (equal && merged_axis_type(itype) && axis_zeros) {
        // Descending real parts, equal ones in their order; place 0 is the exchange slot.
        for (int i = 1; i <= n - 1; ++i)
            for (int j = i + 1; j <= n; ++j)
                if (roots.root[j].re > roots.root[i].re) {
                    roots.root[0] = roots.root[i];
                    roots.root[i] = roots.root[j];
                    roots.root[j] = roots.root[0];
                }
        const int first = n % 2 != 0 ? 2 : 3;
        for (int i = first; i <= n - 1; i += 2) {
            const real m = (roots.root[i].re + roots.root[i + 1].re) / 2.0L;
            roots.root[i] = sqrt(K::complex_real(m));
            roots.root[i + 1] = conj(roots.root[i]);
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            roots.root[i] = sqrt(roots.root[i]);
            roots.root[i].re = -K::abs(roots.root[i].re);
        }
        if (paired_type(itype) || off_neutral || force_pairing || splane_roots_moved())
            pair_axis_roots<K>(roots, K::axis_factor(), K::near_factor());
    }

    // 10. Axis placement.
    if (!(norderhi != 0 && itype == 3)) {
        if (zero_freq != 0.0L)
            for (int i = 1; i <= n; ++i) roots.root[i].re = zero;
        if (off_neutral && n % 2 != 0)
            roots.root[n] = K::complex_real(-roots.root[n].im);
    }
    return K::result(roots);
}

}  // namespace spectral_kernel
