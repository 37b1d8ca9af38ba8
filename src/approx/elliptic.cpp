// Elliptic prototype: the entry, the symmetric fixed-point design with the even-order
// translation and its second pass, and the finish. The asymmetric band pass is in
// elliptic_asymmetric.cpp, the constricted ripple in elliptic_constriction.cpp.

#include "approx/elliptic.h"

#include <cmath>

#include "approx/elliptic_parts.h"
#include "approx/elliptic_ratio.h"
#include "approx/elliptic_zeros.h"
#include "approx/main_window_controls.h"
#include "approx/prototype_roots.h"
#include "approx/stopband_shared.h"
#include "approx/x_domain.h"
#include "approx/zero_translation.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/root_finder.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

elliptic_work& elliptic_workspace()
{
    static elliptic_work w;
    return w;
}

namespace {

// The zig-zag spread constant for the transmission zeros in s^2.
long double zigzag_spread()
{
    long double c = norder == 5 ? 3.84L : (norder == 7 ? 6.8L : 12.0L);
    const double ratio = cutfr != 0.0 ? bw / cutfr : 0.0;
    c = c * std::sqrt(maxd(ratio, 0.1)) * powl_int(passf / 1.1L, 3);
    return c;
}

// One symmetric design for the edge ratio r. Leaves N and D (in s) in the work objects.
//
// Without the zig-zag spread the fixed-point iteration settles on the elliptic rational function,
// but slowly where the stop edge crowds the pass edge (order 16, 1 dB, 40 dB ends its passes with
// |K(0)| 1 % from 1), and the coefficients of N and D lose the crowded zeros on the way: the closed
// form of that function stands in for the passes, which run only where it fails. Of the passes it
// would take only the sign of N's leading coefficient, and every pass gives (-1)^n: that
// coefficient is the sum of the even coefficients of the monic polynomial B(x) of the zero
// parameters, (B(1) + B(-1)) / 2, and with every root p in [0, 1] (an odd order has one at 1),
// |B(-1)| = prod(1 + p) exceeds |B(1)| = prod(1 - p). Its zeros are kept with it: at high orders
// K's coefficients cannot hold them.
void iterate_symmetric(long double r, bool zig)
{
    elliptic_work& w = elliptic_workspace();
    const int n = norder;
    const bool spread = zig && n > 3;
    passf_work = -(r * r);
    if (!spread) {
        static rootl reflection;
        static rootl transmission;
        if (elliptic_function_zeros(n, r, reflection, transmission)) {
            elliptic_function_of_zeros(reflection, transmission, n % 2 == 0 ? c_1 : c_m1, w.numerator,
                                       w.denominator, w.pole_roots);
            keep_characteristic_zeros(poly2l(w.numerator, w.denominator), reflection, transmission, r);
            return;
        }
    }
    chebyshev_imag_poly_into(n, w.numerator);
    change_measure change;
    int passes = 0;
    while (change.unsettled(1e-21L) && passes < 200) {
        ++passes;
        w.denominator = to_square_variable(reciprocal_image(w.numerator, r));
        solve_roots(w.denominator, w.pole_roots);
        if (spread) {
            spread_roots(w.pole_roots, zigzag_spread(), true);
            w.denominator = polyl(w.pole_roots);
        }
        w.zero_params = polyl(n, c_1);
        for (int k = 1; 2 * k - 1 <= w.zero_params.or - 1 && k <= w.pole_roots.or; ++k) {
            const long double t = maxl(absl(w.pole_roots.root[k].re), c_1);
            const long double p = sqrtl_safe((t - c_1) / t);
            w.zero_params.co[2 * k - 1] = p;
            w.zero_params.co[2 * k] = p;
        }
        x_roots_to_s_poly(w.zero_params, w.product, w.numerator);
        change.record(abs(w.numerator.evaluate(cl_i)));
    }
    w.denominator = from_square_variable(w.denominator);
    // D = s^n N(r/s) carries the leading coefficient of N and powers of r; scaled to D(0) = 1 it
    // is the product of (1 + s^2/w_k^2) that the equiripple numerator is normalised against, so
    // that |K| peaks at exactly 1 in the pass band and the ripple factor sets the ripple.
    if (w.denominator.co[0] != c_0) w.denominator /= w.denominator.co[0];
}

bool checked(const TCheckBox* box)
{
    return is_checked_and_visible(box);
}

// The translations rebuild K from monic root polynomials. They keep w = 1 in place, where the
// untranslated K has its pass-band peak 1, so the numerator is scaled back to |K(j)| = 1.
void restore_unit_peak()
{
    const long double g = ks.magnitude(cl_i);
    if (g != c_0 && std::isfinite(g)) ks.num /= g;
}

// The stop-band edge frequency for the class, from the low-side ratio.
void store_stop_frequency()
{
    const long double tiny = 1e-300L;
    if (lopas) stopfreq = static_cast<double>(passf * cutfr);
    if (hipas) stopfreq = static_cast<double>(cutfr / maxl(passf, tiny));
    if (bpass) stopfreq = static_cast<double>(passf * bw);
    if (bstop) stopfreq = static_cast<double>(bw / maxl(passf, tiny));
}

// The symmetric design: the iteration, the even-order translation and, for the even-order
// modification, the rebuild and the second pass with the corrected ratio.
void symmetric_design(bool zig, bool sym)
{
    elliptic_work& w = elliptic_workspace();
    const bool diplexer = diplex != 0 || diplex2 != 0;
    const bool constrict_box = checked(main_controls.ConstrictPassband);
    const bool zigzag_box = checked(main_controls.ZigZag);
    const bool translate =
        (constrict_box && norder % 2 == 0) ||
        (evenor && !diplexer &&
         (checked(main_controls.EvenPass) || force_even_pass || zigzag_box || sym));
    const bool second_pass = (evenor && !diplexer) || (norder % 2 == 0 && diplexer);
    const bool rebuild = constrict_box || checked(main_controls.EvenStop) || force_even_stop ||
                         diplexer || zigzag_box || sym;

    // An even "Zig Zag" design given by its ratio is aimed at the entered edge until the rebuilt
    // design's own stop edge lies there: the one correction of the rebuild leaves it off (order 4,
    // ratio 1.2: its equiripple stop band began at 1.2116, 17.85 dB at the entered edge instead of
    // the 19.05 dB of the design entered). Secant steps on the ratio given to the iteration.
    const bool aim_edge = zigzag_box && !diplexer && rebuild && second_pass && !ldb && norder % 2 == 0;
    constexpr int aim_pass_limit = 40;
    long double r = passf;
    long double r_before = c_0, edge_before = c_0;
    for (int pass = 0; pass < (aim_edge ? aim_pass_limit : 2); ++pass) {
        iterate_symmetric(r, zig);
        ks.num = w.numerator;
        ks.den = w.denominator;
        // pole_roots holds the transmission zeros in u = s^2 until a translation leaves them in s.
        bool poles_in_s = false;
        // The kept zeros of K follow each translation (prototype_roots.h).
        static poly2l before;
        if (translate) {
            before = ks;
            poly2l::reflection_zeros_to_origin(ks, w.pole_roots);
            poles_in_s = true;
            restore_unit_peak();
            carry_characteristic_zeros(before, ks, k_translation::reflection_to_origin);
        }
        if (!second_pass) break;
        long double x = r;
        if (rebuild) {
            before = ks;
            if (zigzag_box) {
                // The rebuild needs the transmission zeros in s; without a translation they are
                // still the roots in u of the iteration, so they are taken from D itself.
                if (!poles_in_s) w.pole_roots = ks.den.roots();
                w.zero_roots = ks.num.roots();
                poly2l::from_roots(ks, w.zero_roots, w.pole_roots, &x, false);
            } else {
                poly2l::rebuild_from_roots(ks, &x, false);
            }
            restore_unit_peak();
            carry_characteristic_zeros(before, ks, k_translation::transmission_to_infinity);
        }
        // The second pass aims the translated design at the asked edge ratio with the correction
        // factor of the rebuild. Without a rebuild there is no correction: the first pass stands
        // (its ratio taken as the factor would square the edge ratio).
        if (aim_edge && pass != 0) {
            const long double edge = sqrtl_safe(absl(passf_work));
            if (absl(edge - passf) <= 1e-13L * passf || edge == edge_before) break;
            const long double next = r + (passf - edge) * (r - r_before) / (edge - edge_before);
            r_before = r;
            edge_before = edge;
            r = next;
            continue;
        }
        if (pass != 0 || ldb || !rebuild) break;
        if (aim_edge) {
            r_before = r;
            edge_before = sqrtl_safe(absl(passf_work));
        }
        r = passf * x;
    }

    passf_work = sqrtl_safe(absl(passf_work));
    if (ldb) {
        passf = passf_work;
        store_stop_frequency();
    }
    if (sym) ks.num /= ks.magnitude(cl_i);
}

}  // namespace

void elliptic_design(const saved_bands& entry, bool zig)
{
    stopband_ratio_found = 0;
    fill_param_from_main(ks.param);
    if (norderhi != 0 && norderhi % 2 == 0) ks.param.cutfr = static_cast<double>(entered_centre);
    // The stop band given in dB: the edge ratio from the degree equation.
    if (ldb && !stopband_search_active && (!zig || (norderhi != 0 && ks.param.lapasshilo2 == 0))) {
        elliptic_stopband_ratio(norder, passf, evenor != 0, dbrip, stopdb);
        passfdb = passf;
        passf_base = passf;
        store_stop_frequency();
    }

    elliptic_work& w = elliptic_workspace();
    w.zero_params = polyl(norder, c_1);
    w.product = polyl(0);
    w.pole_roots.clear();

    const bool sym = bpass && norderhi == norder &&
                     (nearly_equal(passf, passfhi, 1e-5) || ks.param.plasym == 0);
    if (norderhi == 0 || sym)
        symmetric_design(zig, sym);
    else
        elliptic_asymmetric(entry);
}

void elliptic_prototype()
{
    const leaves_used_edge used_edge;
    // The replacement ratio is the double 1.2.
    if (passf <= c_1) passf = 1.2;
    passf_work = -(passf * passf);
    if (dbrip == c_0) {
        show_notice("ERROR!", "Passband Ripple Cannot be Zero");
        ks.val = 0;
        return;
    }
    const bool zig = (norder % 2 != 0) && (checked(main_controls.ZigZag) ||
                                          checked(main_controls.PasHiLo2));
    const saved_bands entry = saved_bands::current();
    if (bpass) widen_narrow_band();

    if (constrictvar) {
        elliptic_constricted(entry, zig);
        return;
    }
    elliptic_design(entry, zig);
    entry.restore();
    ks.val = 1;
}
