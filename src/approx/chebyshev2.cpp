// Chebyshev II prototype: the plain and constricted forms, the zig-zag spreading and numerator,
// the even-order rebuild and the symmetric band-pass scaling. The asymmetric band forms are in
// chebyshev2_band.cpp.

#include "approx/chebyshev2.h"

#include <cmath>

#include "approx/chebyshev1.h"
#include "approx/chebyshev2_parts.h"
#include "approx/inverse_band_parts.h"
#include "approx/main_window_controls.h"
#include "approx/root_list.h"
#include "approx/stopband_shared.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyp.h"
#include "numeric/precise.h"
#include "numeric/roots.h"
#include "numeric/special.h"
#include "platform/controls_reading.h"

namespace {

// Pass limit of the Newton search for the edge ratio of a constricted design in dB mode.
constexpr int edge_search_count_limit = 50;
constexpr long double edge_search_tolerance = 1e-4L;

// The band is narrow for the order: the product with (s + 2 cutfr/bw), whose constant term is
// then very large, is formed in multi-precision.
bool narrow_for_order()
{
    const double r = cutfr != 0.0 ? bw / cutfr : 0.0;
    return (norder >= 6 && r < 0.04999) || (norder >= 8 && r < 0.14999) ||
           (norder >= 10 && r < 0.29999) || (norder >= 12 && r < 0.99999) || norder >= 14;
}

// numerator := numerator / s * (s + 2 cutfr / bw).
void zigzag_numerator()
{
    polyl& num = ks.num;
    shift_poly_down(num, 1);
    if (bw == 0.0) return;
    if (!is_checked_and_visible(main_controls.PasHiLo) && narrow_for_order()) {
        precise_work = precise(bw) / precise(cutfr);
        polyp factor(p_1, p_2 / precise_work);
        poly2p_work.num = polyp(num);
        poly2p_work.num *= factor;
        polyl back(poly2p_work.num.or);
        for (int i = 0; i <= back.or; ++i) back.co[i] = to_long_double(poly2p_work.num.co[i]);
        num = back;
    } else {
        num *= linear_poly(c_1, 2.0L * cutfr / bw);
    }
}

// Attenuation in dB (negative) of K at s = jw with the current ripple factor.
long double edge_loss(const poly2l& k, long double w)
{
    const long double m = k.magnitude(complexl(c_0, w));
    return db20(c_1 / sqrtl_safe(c_1 + atten * atten * m * m));
}

// K's numerator scaled so that |K(j)| = 1 (a zero or non-finite modulus changes nothing).
void scale_to_unit_at_one(poly2l& k)
{
    const long double m = k.magnitude(cl_i);
    if (std::isfinite(m) && m != c_0) k.num /= m;
}

// The constricted Chebyshev I design K_I(s) = N_I(s) / D_I(s) in `ks`, computed without the
// user's stop-band zeros, at the standard cut-off and as a low pass. False when that design was
// refused (ks.val 0): nothing may be built on what it left in `ks`.
bool constricted_chebyshev1()
{
    const std::uint8_t saved_evenor = evenor;
    const std::int32_t saved_norderhi = norderhi;
    const std::int32_t saved_zeros = zeros.or;
    const std::uint8_t saved_field_stcut = ks.param.stcut;
    // The inner design starts its own stop-edge bookkeeping; this generator's value is kept.
    const long double saved_stop_edge = passf_work;

    evenor = 1;
    zeros.or = 0;
    stcut = 1;
    ks.param.stcut = 1;
    norderhi = 0;
    chebyshev1_prototype();
    evenor = saved_evenor;
    norderhi = saved_norderhi;
    zeros.or = saved_zeros;
    stcut = saved_field_stcut;
    ks.param.stcut = saved_field_stcut;
    passf_work = saved_stop_edge;
    return ks.val != 0;
}

// The constricted form with a given edge ratio: K(s) = s^n / (s^n N_I(wp/s)), scaled to
// |K(j)| = 1. The modulus is used: the real part of K(j) is 0 for odd orders and negative for
// some even ones.
void constricted_form(long double wp, const polyl& n_i)
{
    ks.num = shift_up(polyl_one, norder);
    ks.den = reciprocal_image(n_i, wp);
    scale_to_unit_at_one(ks);
}

// The edge ratio of a constricted design whose stop band is given in dB: Newton steps on the
// loss at the stop edge w = 1 + t until it is the asked attenuation (1e-4 dB) or the pass limit
// is reached. The first pass always runs, so K is built from N_I even when the start value
// happens to meet the attenuation already. Returns the edge ratio; `ks` holds K for it.
long double constricted_edge_search(long double wp, const polyl& n_i)
{
    static poly2l trial;
    trial = ks;
    trial.num = shift_up(polyl_one, norder);
    ks.num = trial.num;
    long double loss = edge_loss(ks, wp);
    long double t = wp - c_1;
    const long double target = absl(static_cast<long double>(stopdb));
    int count = 0;
    bool first = true;
    while (first || absl(loss + target) > edge_search_tolerance) {
        first = false;
        if (++count >= edge_search_count_limit) break;
        ks.den = reciprocal_image(n_i, c_1 + t);
        scale_to_unit_at_one(ks);
        loss = edge_loss(ks, c_1 + t);
        const long double dt = 1e-5L * t;
        trial.den = reciprocal_image(n_i, c_1 + t + dt);
        scale_to_unit_at_one(trial);
        const long double loss2 = edge_loss(trial, c_1 + t + dt);
        const long double slope = (loss - loss2) / dt;
        if (slope != c_0 && std::isfinite(slope)) {
            t = t + (loss + target) / slope;
            wp = c_1 + t;
        }
    }
    return wp;
}

// The roots of reciprocal_image(chebyshev_imag_poly(n), wp), K's denominator: +-j wp / cos(t_k),
// t_k = (2k - 1) pi / 2n, one pair per k below n / 2 (for an odd order the middle one lies at
// infinity, the polynomial being of order n - 1). The root finder on the coefficients loses the
// crowded lower zeros of a high order to their conditioning (order 20 at an edge ratio of 1.5:
// 1.6e-13, which the ladders of the design carry into their values); here each is to the rounding
// of the extended type. cos(t_k) is taken as sin((n - 2k + 1) pi / 2n), exact where it is small.
void closed_form_zeros(int n, long double wp, rootl& out)
{
    out.clear();
    for (int k = 1; 2 * k <= n; ++k) {
        const long double c = std::sin(static_cast<long double>(n - 2 * k + 1) * pi / (2.0L * n));
        const long double w = wp / c;
        push_root(out, complexl(c_0, w), "chebyshev2_prototype");
        push_root(out, complexl(c_0, -w), "chebyshev2_prototype");
    }
}

}  // namespace

long double zigzag_spread_constant(long double base)
{
    const double ratio = cutfr != 0.0 ? bw / cutfr : 0.0;
    return base * std::sqrt(maxd(0.1, ratio)) * powl_int(0.9090909090909091L * passf, 3);
}

bool even_order_rebuild_applies()
{
    return (!constrictvar && evenor && !diplex && !diplex2) ||
           (norder % 2 == 0 && (diplex || diplex2));
}

void refuse_after_inner_design(const saved_bands& entry)
{
    ks.val = 0;
    entry.restore();
}

void chebyshev2_prototype()
{
    const leaves_used_edge used_edge;
    const saved_bands entry = saved_bands::current();
    widen_narrow_band();
    long double wp = passf;
    passf_work = -(passf * passf);
    const bool sym = bpass && norderhi == norder &&
                     (nearly_equal(passf, passfhi, 1e-5) || ks.param.plasym == 0);
    const bool zig = (norder % 2 != 0) && (is_checked_and_visible(main_controls.ZigZag) ||
                                          is_checked_and_visible(main_controls.PasHiLo2));
    if (norderhi != 0 && !sym) {
        chebyshev2_band(entry);
        return;
    }

    const int n = norder;
    // With the zig-zag form the stop band in dB is met by the driver's search over passf, so the
    // generator keeps passf as it is given.
    const bool db_mode = ldb && !zig;
    static polyl n_i;
    static rootl R;
    static rootl Z0;
    for (int pass = 0;; ++pass) {
        stopband_search_active = 0;
        if (db_mode) {
            const long double e =
                sqrtl_safe(pow10l(absl(static_cast<long double>(stopdb)) / c_10) - c_1);
            wp = chebyshev_inverse(e / atten, n);
            passf = wp;
            passf_work = -(wp * wp);
        }
        ks.num = shift_up(polyl_one, n);
        ks.den = reciprocal_image(chebyshev_imag_poly(n), wp);

        if (constrictvar) {
            if (!constricted_chebyshev1()) {
                refuse_after_inner_design(entry);
                return;
            }
            n_i = ks.num;
            if (!db_mode) {
                constricted_form(wp, n_i);
            } else {
                wp = constricted_edge_search(wp, n_i);
                passf = wp;
                ks.param.passf = static_cast<double>(wp);
                passf_work = -(wp * wp);
            }
        }

        if (zig && ks.param.norder > 3) {
            R = ks.den.roots();
            spread_roots(R, zigzag_spread_constant(chebyshev2_zigzag_base(norder)), false);
            const long double lead = ks.den.co[ks.den.or];
            ks.den = polyl(R);
            ks.den.scale_poly(lead);
        } else if (!constrictvar && ks.den.or == 2 * (n / 2)) {
            closed_form_zeros(n, wp, R);
        } else {
            R = ks.den.roots();
        }

        if (!even_order_rebuild_applies()) break;
        Z0 = ks.num.roots();
        long double x = wp;
        poly2l::from_roots(ks, Z0, R, &x, false);
        if (pass != 0 || ldb) break;
        wp = passf * x;
        passf_work = -(wp * wp);
    }

    passf_work = sqrtl(absl(passf_work));
    // An even-order modified design given in dB: the rebuild carried the edge of the ratio found
    // to where the rebuilt design reaches the entered attenuation, and that is the ratio it
    // states (order 4, 45 dB: the stop band begins at 2.440, not at the 2.286 of the design
    // before it, which reaches only 38.7 dB there; the stop frequency already said 2.440).
    if (db_mode && even_order_rebuild_applies() && norder % 2 == 0) {
        passf = passf_work;
        ks.param.passf = static_cast<double>(passf);
    }

    if (zig) {
        ks.param.norderhi = 0;
        ks.param.norder = norder;
        zigzag_numerator();
        if (is_checked_and_visible(main_controls.PasHiLo2)) ks.param.norderhi = norderhi;
    }
    if (sym) ks.num /= ks.magnitude(cl_i);
    ks.val = 1;
}
