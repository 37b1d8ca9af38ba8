// Hourglass prototype: the reciprocal equiripple K(s) by a fixed-point iteration on its
// numerator, the even-order options and the asymmetric band pass. The scale search that the
// prototype driver runs on an asymmetric hourglass band design is in prototype_from_k.cpp.

#include "approx/hourglass.h"

#include <cmath>

#include "approx/band_zeros.h"
#include "approx/chebyshev1.h"
#include "approx/inverse_band_parts.h"
#include "approx/main_window_controls.h"
#include "approx/stopband_shared.h"
#include "approx/x_domain.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/root_finder.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

namespace {

constexpr long double seed_frequency = 0.5L;
constexpr long double fallback_edge_ratio = 1.2L;
constexpr long double parameter_floor = 1e-16L;
constexpr long double change_tolerance = 1e-21L;
constexpr int growth_limit = 6;
constexpr int iteration_limit = 200;

// Base of the zig-zag spread constant: 5.5 for order 5, 8.5 for order 7, 12 otherwise.
long double zigzag_base(int order)
{
    return order == 5 ? 5.5L : (order == 7 ? 8.5L : 12.0L);
}

bool checked(TCheckBox* box)
{
    return is_checked_and_visible(box);
}

// The work objects of the generator, built on first use and reset on every call.
struct hourglass_work {
    polyl Q;     // reversed (or band-inverted) numerator
    polyl A;     // average of Q and the denominator
    polyl E;     // equiripple numerator
    polyl work;  // product of the x-domain factors
    polyl P;     // zero parameters
    polyl compact;
    rootl R;     // reflection roots, then the band images
    rootl T;     // poles for the even-order steps
    rootl U;     // zeros for the even-order steps
    rootl spread;
};

hourglass_work& work_objects()
{
    static hourglass_work w;
    return w;
}

// The stop rules of both iterations: the change of the measured value below 1e-21, six passes
// whose change grew, or 200 passes.
struct fixed_point_rule {
    long double err = 10.0L;
    long double delta = c_1;
    long double old_delta = c_0;
    int iterations = 0;
    int growths = 0;

    bool running() const
    {
        return delta > change_tolerance && growths < growth_limit && iterations < iteration_limit;
    }
    void record(long double value)
    {
        const long double previous = err;
        err = value;
        old_delta = delta;
        delta = absl(err - previous);
        if (delta > old_delta) ++growths;
    }
};

// One symmetric design with the edge ratio wp: the numerator from its seeds, then the
// iteration. Leaves K in `ks` (numerator still without the factor s of an odd order). False when
// the order is beyond what the equiripple numerator can be built for (the x-domain routine has
// shown its capacity notice).
bool symmetric_iteration(hourglass_work& w, long double wp, bool zig)
{
    const int n = norder;
    const int odd = n % 2;
    const int pairs = (n - odd) / 2;
    w.Q = polyl(n);
    w.A = polyl(n);
    w.E = polyl(n);
    w.work = polyl(n);
    w.P = polyl(n, c_1);

    w.R.clear(n - odd);
    for (int i = 1; i + 1 <= n - odd; i += 2) {
        w.R.root[i] = complexl(c_0, seed_frequency);
        w.R.root[i + 1] = complexl(c_0, -seed_frequency);
    }
    w.R.or = n - odd;
    w.R.expand(ks.num);

    fixed_point_rule rule;
    while (rule.running()) {
        ++rule.iterations;
        ks.num.lowpass_to_highpass(c_1, w.Q);

        // The even numerator as a polynomial in u = s^2, and its roots u_k = -w_k^2.
        w.compact = polyl(pairs);
        for (int i = 0; i <= pairs; ++i) w.compact.co[i] = ks.num.co[2 * i];
        w.R.clear(0);
        if (pairs > 0) solve_roots(w.compact, w.R);

        // A reflection zero w_k gives the transmission-zero parameter sqrt(1 - w_k^2 / wp^2) of
        // the zero wp / w_k, once in each half of the list.
        for (int k = 1; k <= w.R.or && k <= pairs; ++k) {
            const long double v = sqrtl_safe(maxl(parameter_floor, c_1 + w.R.root[k].re / (wp * wp)));
            w.P.co[k] = v;
            if (n / 2 + k <= n) w.P.co[n / 2 + k] = v;
        }
        w.P.co[0] = c_0;
        w.P.or = n;

        w.E.or = -1;
        x_roots_to_s_poly(w.P, w.work, w.E);
        if (w.E.or < 0) return false;
        w.E.lowpass_to_highpass(wp, ks.den);

        if (zig && ks.param.norder > 3) {
            w.spread = ks.den.roots();
            spread_roots(w.spread, zigzag_spread_constant(zigzag_base(norder)), false);
            ks.den = polyl(w.spread);
        }
        ks.den /= ks.den.co[0];

        w.A = (w.Q + ks.den) / c_2;
        w.A.lowpass_to_highpass(c_1, ks.num);

        rule.record(abs(ks.num.evaluate(cl_i)));
    }
    return true;
}

void symmetric_form(hourglass_work& w, bool zig)
{
    long double wp = passf;
    bool repeated = false;
    for (;;) {
        if (wp <= c_1) wp = fallback_edge_ratio;
        if (!symmetric_iteration(w, wp, zig)) {
            ks.val = 0;
            return;
        }
        if (norder % 2 != 0) ks.num.shift_up(1);
        w.T = ks.den.roots();

        // Mod Pass: the lowest reflection-zero pair to the origin.
        if (evenor && (checked(main_controls.EvenPass) || checked(main_controls.PasHiLo2) ||
                       force_even_pass || checked(main_controls.ZigZag)) &&
            !diplex && !diplex2) {
            poly2l::reflection_zeros_to_origin(ks, w.R);
            // The transform moved the poles as well; the rebuild below works on the moved ones.
            w.T = ks.den.roots();
        }

        // Mod Stop: the highest transmission-zero pair to infinity, and the second pass with the
        // edge ratio corrected for that move. Without the move there is no correction, and the
        // design is not repeated.
        if (!even_order_rebuild_applies()) break;
        long double x = wp;
        w.U = ks.num.roots();
        const bool moved = checked(main_controls.EvenStop) || checked(main_controls.PasHiLo2) ||
                           force_even_stop || diplex || diplex2 || checked(main_controls.ZigZag);
        if (!moved) break;
        passf_work = -(passf * passf);
        poly2l::from_roots(ks, w.U, w.T, &x, false);
        if (repeated) break;
        repeated = true;
        wp = passf * x;
        passf_work = -(wp * wp);
    }

    const long double m = ks.magnitude(cl_i);
    if (m != c_0 && std::isfinite(m)) ks.num /= m;
    passf_work = sqrtl(absl(passf_work));
    ks.val = 1;
}

// The seeds of the band form: pairs +-j sqrt(a) for the high-side orders, +-j sqrt(b) for the
// others; an odd high-side order gets the pair +-j E[norder] at its middle.
void band_seeds(hourglass_work& w, long double a, long double b)
{
    const int total = norder + norderhi;
    const int last = rootl::max_count - 1;
    w.E = polyl(total);
    auto seed = [&](int i, long double v) {
        if (i + 1 > last || i + 1 > polyl::max_order) return;
        w.E.co[i - 1] = v;
        w.E.co[i] = -v;
        w.R.root[i] = complexl(c_0, v);
        w.R.root[i + 1] = complexl(c_0, -v);
    };
    for (int i = 1; i <= norderhi; i += 2) seed(i, sqrtl_safe(a));
    for (int i = norderhi + 1; i <= total; i += 2) seed(i, sqrtl_safe(b));
    if (norderhi % 2 != 0 && norderhi + 1 <= polyl::max_order && norderhi + 1 <= last) {
        w.E.co[norderhi] = c_1;
        w.E.co[norderhi + 1] = c_1;
        w.R.root[norderhi] = complexl(c_0, w.E.co[norder]);
        w.R.root[norderhi + 1] = complexl(c_0, -w.E.co[norder]);
    }
    w.R.or = imin(total - total % 2, last);
    w.E = polyl(w.R);
    w.R.expand(ks.num);
}

void band_form(hourglass_work& w, const saved_bands& entry)
{
    if (passf <= c_1 || passfhi <= c_0) {
        passf = fallback_edge_ratio;
        passfhi = fallback_edge_ratio;
    }
    passf_work = passf;
    const long double r = static_cast<long double>(bw) / cutfr;
    const long double g = static_cast<long double>(bw2) / bw1;
    const long double a = static_cast<long double>(bw1) / cutfr;
    const long double b = static_cast<long double>(bw2) / cutfr;
    const int total = norder + norderhi;

    w.Q = polyl(total);
    w.A = polyl(total);
    w.work = polyl(total);
    w.R.clear(total);
    band_seeds(w, a, b);

    double x = 1.0;
    long double lo = c_1;
    long double hi = c_1;
    chebyshev1_prototype();
    if (ks.val == 0) {
        refuse_after_inner_design(entry);
        return;
    }
    passf_work = passf;
    w.P = polyl(total, c_1);
    for (int i = norder + 1; i <= total; ++i) w.P.co[i] = g;

    const double high_ratio = static_cast<double>(passfhi);
    const double low_ratio = static_cast<double>(passf);
    fixed_point_rule rule;
    while (rule.running()) {
        ++rule.iterations;
        w.Q = invert_band_zeros(ks.num, r, norderhi, 1.0, 1.0, x, w.R);
        ks.num = invert_band_zeros(ks.num, r, norderhi, high_ratio, low_ratio, lo, hi, x, w.R);

        // Parameters of the transmission zeros: below the band from slot 1 upwards, above it
        // from the last slot downwards, in twos; zeros inside the band are not used. Slots
        // outside 1..order are not written.
        const int order = w.P.or;
        int bottom = 0;
        int top = 0;
        for (int i = 1; i <= w.R.or; i += 2) {
            const long double y = powl_int(absl(w.R.root[i].im) / a, 2);
            const long double v = sqrtl_safe(absl((y - g * g) / (c_1 - y)));
            if (v < c_1) {
                if (bottom + 2 <= order) w.P.co[bottom + 1] = w.P.co[bottom + 2] = v;
                bottom += 2;
            } else if (v > g) {
                if (order - 1 - top >= 1) w.P.co[order - 1 - top] = w.P.co[order - top] = v;
                top += 2;
            }
        }
        mapped_numerator(w.P, g, ks);

        double centre = ks.param.rmid;
        ks.den = invert_band_zeros(ks.num, r, norderhi, high_ratio, low_ratio, centre, w.R);
        ks.param.rmid = centre;
        ks.den /= ks.den.co[ks.den.or];
        w.Q /= w.Q.co[w.Q.or];

        w.A = (w.Q + ks.den) / c_2;
        ks.num = invert_band_zeros(w.A, r, norderhi, 1.0, 1.0, x, w.R);
        rule.record(abs(ks.num.evaluate(complexl(c_0, a))));
    }
    if (total % 2 != 0) ks.num.shift_up(1);

    long double v = ks.magnitude(complexl(c_0, b));
    if (v != c_0) ks.num /= v;
    v = (ks.magnitude(complexl(c_0, b)) + ks.magnitude(complexl(c_0, a))) / c_2;
    if (v != c_0) ks.num /= v;

    double centre = ks.param.rmid;
    invert_band_zeros(ks.num, r, norderhi, high_ratio, low_ratio, lo, hi, centre, w.R);
    ks.param.rmid = centre;
    finish_asymmetric_band(lo, hi, entry);
}

}  // namespace

void hourglass_prototype()
{
    const leaves_used_edge used_edge;
    hourglass_work& w = work_objects();
    const int total = norder + norderhi;
    w.Q = polyl(total);
    w.A = polyl(total);
    w.E = polyl(total);
    w.work = polyl(total);
    w.P = polyl(total, c_1);
    w.R.clear(total);
    passf_work = -(passf * passf);

    const saved_bands entry = saved_bands::current();
    widen_narrow_band();
    const bool sym = bpass && norderhi == norder &&
                     (nearly_equal(passf, passfhi, 1e-5) || ks.param.plasym == 0);
    const bool zig = (norder % 2 != 0) &&
                     (checked(main_controls.ZigZag) || checked(main_controls.PasHiLo2));
    if (norderhi != 0 && !sym) {
        band_form(w, entry);
        return;
    }
    symmetric_form(w, zig);
}
