// The last band-pass step of the reflection computation for minimum-inductor designs: one real
// reflection zero of the band-pass reflection coefficient moves to its mirror image across the
// imaginary axis (|rho(jw)| is unchanged), or a conjugate pair close to the real axis becomes
// the two real zeros +-|c|; the matching section of `robiq` gets the same change. Narrow,
// high-order band passes do the band-pass transform and the move in multi-precision arithmetic.

#include <cmath>

#include "approx/main_window_controls.h"
#include "approx/transfer_gs.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexp.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/polyp.h"
#include "numeric/polyp_ops.h"
#include "numeric/precise.h"
#include "platform/controls_reading.h"

namespace {

// The candidates of one scan, in the number kind of the variant.
template <class R, class C>
struct candidates {
    R maxv;
    R minv;
    C cmin;
    bool real_found = false;
    // Whether cmin is one of the zeros (a zero with a negative real part was scanned); without
    // one, cmin keeps its start value, which is no zero of the numerator.
    bool cmin_found = false;
};

// Scans a list of reflection zeros: real non-zero entries give the largest and the smallest;
// the entry with the most negative real part (the first of equals) becomes cmin.
template <class R, class C>
void scan(const C* list, int count, candidates<R, C>& c)
{
    for (int i = 0; i < count; ++i) {
        const C& z = list[i];
        if (z.im == R(0.0L) && !(z.re == R(0.0L))) {
            c.real_found = true;
            if (c.maxv < z.re) c.maxv = z.re;
            if (z.re < c.minv) c.minv = z.re;
        }
        if (z.re < c.cmin.re) {
            c.cmin = z;
            c.cmin_found = true;
        }
    }
}

long double abs_of(long double x) { return std::fabs(x); }
precise abs_of(const precise& x) { return abs(x); }

// Factors in the polynomial kinds: a s + b and a s^2 + b s + c.
polyl linear_of(const polyl&, long double a, long double b) { return linear_poly(a, b); }
polysl linear_of(const polysl&, long double a, long double b) { return linear_polysl(a, b); }
polyp linear_of(const polyp&, precise a, precise b) { return polyp(a, b); }
polyl quadratic_of(const polyl&, long double a, long double b, long double c) { return quadratic_poly(a, b, c); }
polysl quadratic_of(const polysl&, long double a, long double b, long double c) { return quadratic_polysl(a, b, c); }
polyp quadratic_of(const polyp&, precise a, precise b, precise c)
{
    polyp p;
    return p.assign_quadratic(a, b, c);
}

// The quotient of the division by a factor, the remainder dropped.
template <class P>
P quotient(const P& n, const P& d)
{
    return divide(n, d).num;
}

// The zero m moved to -m: N / (s - m) * (-s - m).
template <class P, class R>
P mirror_real_zero(const P& n, R m)
{
    const R one(1.0L);
    return quotient(n, linear_of(n, one, R(0.0L) - m)) * linear_of(n, R(0.0L) - one, R(0.0L) - m);
}

// The pair c, conj(c) replaced by the real zeros +-|c|: N / ((s - c)(s - c*)) * (s^2 - |c|^2).
template <class P, class R>
P straighten_pair(const P& n, R re, R im)
{
    const R one(1.0L);
    const R mag2 = re * re + im * im;
    return quotient(n, quadratic_of(n, one, R(0.0L) - (re + re), mag2)) *
           quadratic_of(n, one, R(0.0L), R(0.0L) - mag2);
}

template <class R>
R chosen_real_zero(R minv, R maxv)
{
    return abs_of(minv) < abs_of(maxv) ? minv : maxv;
}

// Sign and symmetry: a negative constant coefficient is negated; with equal lumped terminations
// the odd coefficients are exactly 0.
template <class P>
void sign_and_symmetry(P& n)
{
    using R = std::remove_cvref_t<decltype(n.co[0])>;
    if (n.co[0] < R(0.0L)) n.negate();
    if (rgvalue == rlvalue)
        for (int i = 1; i <= n.or; i += 2) n.co[i] = R(0.0L);
}

void zero_odd_coefficients(polyl& n)
{
    for (int i = 1; i <= n.or; i += 2) n.co[i] = 0.0L;
}

// The move on the matching section of `robiq`.
void move_in_sections(long double m, const candidates<long double, complexl>& c)
{
    const auto treat = [&](int i) {
        polysl& n = robiq.section[i].num;
        if (c.real_found)
            n = mirror_real_zero(n, chosen_real_zero(c.minv, c.maxv));
        else if (c.cmin_found && std::fabs(c.cmin.im) < 0.1L)
            n = straighten_pair(n, c.cmin.re, c.cmin.im);
        if (robiq.evaluate(complexl(0.0L, 0.0L)).re < 0.0L) n.negate();
    };
    bool second_order = false;
    for (int i = 1; i <= robiq.npol; ++i) {
        if (robiq.section[i].num.or != 2) continue;
        second_order = true;
        const rootl r = robiq.section[i].num.roots();
        if (r.root[1].im == 0.0L && std::fabs(r.root[1].re - m) < 0.005L) {
            treat(i);
            return;
        }
    }
    if (second_order) return;
    for (int i = 1; i <= robiq.npol; ++i) {
        if (robiq.section[i].num.or != 4) continue;
        const rootl r = robiq.section[i].num.roots();
        for (int j = 1; j <= r.or; ++j) {
            if (r.root[j].im == 0.0L && std::fabs(r.root[j].re - m) < 0.005L) {
                treat(i);
                return;
            }
        }
    }
}

// The move on the numerator n, after the scan c; m receives the moved zero (or -|cmin|). Returns
// false when the zeros have both signs (no move, no sign and symmetry rule).
template <class P, class R, class C>
bool move_zero(P& n, const candidates<R, C>& c, R& m)
{
    if (c.real_found) {
        if (!(R(0.0L) < c.maxv * c.minv)) return false;
        m = chosen_real_zero(c.minv, c.maxv);
        n = mirror_real_zero(n, m);
        return true;
    }
    // Only a pair of zeros is moved: with no zero left of the axis (an equal-termination elliptic
    // design has all its reflection zeros on it) cmin is still its start value 0, and dividing
    // by s^2 with the remainder dropped would throw away the numerator's low terms (the
    // reflection coefficient would then lose |rho| = 1 at the transmission zero at the origin,
    // and no ladder realises it). Nothing moves then.
    if (c.cmin_found && abs_of(c.cmin.im) < R(0.1L)) {
        n = straighten_pair(n, c.cmin.re, c.cmin.im);
        m = R(0.0L) - abs(c.cmin);
    }
    return true;
}

precise relative_band_width()
{
    return precise(bw) / precise(cutfr);
}

void odd_minimum_inductor(bool direct_num, bool narrow)
{
    candidates<long double, complexl> ext{-1e300L, 1e300L, complexl(0.0L, 0.0L)};
    long double m = 0.0L;
    bool moved = true;
    if (narrow) {
        // The relative width of this design; a type whose generator leaves no multi-precision
        // numerator gets the one of this design's reflection coefficient.
        precise_work = relative_band_width();
        if (direct_num && itype != 4 && itype != 6) poly2p_work.num = polyp(roproto.num);
        poly2p_work.den = polyp(roproto.den);
        poly2p_work.param = ro.param;
        candidates<precise, complexp> mp{precise(-1e300L), precise(1e300L), complexp()};
        if (direct_num) {
            poly2p_work.num.trim();
            mp.maxv = mp.minv = precise(-1.0L);
            mp.cmin = complexp(precise(-1.0L));
            mp.cmin_found = true;
            poly2p_work.lowpass_to_bandpass(precise_work);
        } else {
            poly2p_work.num = polyp(roproto.num);
            poly2p_work.num.trim();
            const rootp roots = rootp::roots_of(poly2p_work.num);
            const int n = roots.or;
            complexp images[2 * 44];
            for (int i = 1; i <= n; ++i) {
                const complexp t = roots.root[i] * complexp(precise_work);
                const complexp half = t / complexp(precise(2.0L));
                const complexp root = sqrt(t * t - complexp(precise(4.0L))) / complexp(precise(2.0L));
                images[i - 1] = half + root;
                images[n + i - 1] = half - root;
            }
            poly2p_work.lowpass_to_bandpass(precise_work);
            scan(images, 2 * n, mp);
        }
        precise mm(-1.0L);
        moved = move_zero(poly2p_work.num, mp, mm);
        if (moved) sign_and_symmetry(poly2p_work.num);
        ro = poly2l(poly2p_work);
        m = to_long_double(mm);
        ext.maxv = to_long_double(mp.maxv);
        ext.minv = to_long_double(mp.minv);
        ext.cmin = to_complexl(mp.cmin);
        ext.real_found = mp.real_found;
        ext.cmin_found = mp.cmin_found;
    } else {
        const rootl roots = ro.num.roots();
        scan(&roots.root[1], roots.or, ext);
        moved = move_zero(ro.num, ext, m);
        if (moved) sign_and_symmetry(ro.num);
    }
    roproto = ro;
    move_in_sections(m, ext);
}

}  // namespace

bool narrow_and_high(int n, long double q)
{
    return n >= 14 || (n >= 12 && q < 0.99999L) || (n >= 10 && q < 0.29999L) || (n >= 8 && q < 0.14999L) ||
           (n >= 6 && q < 0.04999L);
}

void adjust_band_pass_reflection_zeros(bool odd_min_l, bool direct_num)
{
    const long double q = cutfr != 0.0 ? static_cast<long double>(bw) / cutfr : 0.0L;
    const bool narrow = !is_checked_and_visible(main_controls.PasHiLo) && narrow_and_high(norder, q);
    if (odd_min_l && implementation.passive) {
        odd_minimum_inductor(direct_num, narrow);
        return;
    }
    if (is_checked_and_visible(main_controls.ZigZag) && implementation.passive) {
        if (rgvalue == rlvalue && !gsprotoplane.modplane) zero_odd_coefficients(ro.num);
        if (narrow) {
            poly2p_work = roproto;
            poly2p_work.lowpass_to_bandpass(relative_band_width());
        }
        roproto = ro;
    }
}
