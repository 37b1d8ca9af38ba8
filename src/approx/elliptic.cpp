// Elliptic prototype.

#include "approx/elliptic.h"

#include "approx/elliptic_ratio.h"
#include "approx/main_window_controls.h"
#include "approx/stopband_shared.h"
#include "approx/x_domain.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/generators.h"
#include <cmath>

#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/root_finder.h"
#include "numeric/roots.h"

namespace {

// Work objects of the iteration, kept between calls.
struct elliptic_work {
    polyl zero_params;  // value list: p_k = sqrt(1 - 1/w_k^2) per transmission-zero slot
    polyl product;      // work polynomial of x_roots_to_s_poly
    polyl numerator;    // N(s)
    polyl denominator;  // D(s), during the iteration in u = s^2
    rootl pole_roots;   // roots u_k = -w_k^2 of D in u
};

elliptic_work& work()
{
    static elliptic_work w;
    return w;
}

// The zig-zag spread constant for the transmission zeros in s^2.
long double zigzag_spread()
{
    long double c = norder == 5 ? 3.84L : (norder == 7 ? 6.8L : 12.0L);
    const double ratio = cutfr != 0.0 ? bw / cutfr : 0.0;
    c = c * std::sqrt(maxd(ratio, 0.1)) * powl_int(passf / 1.1L, 3);
    return c;
}

// One symmetric design: the fixed-point iteration for the edge ratio r. Leaves N and D (in s)
// in the work objects.
void iterate_symmetric(long double r, bool zig)
{
    elliptic_work& w = work();
    const int n = norder;
    passf_work = -(r * r);
    chebyshev_imag_poly_into(n, w.numerator);
    long double err = 99.0L;
    long double previous_err = 100.0L;
    long double value = 0.0L;
    long double previous_value = 0.0L;
    int passes = 0;
    int rises = 0;
    while (err >= 1e-21L && rises < 6 && passes < 200) {
        ++passes;
        w.denominator = to_square_variable(reciprocal_image(w.numerator, r));
        solve_roots(w.denominator, w.pole_roots);
        if (zig && n > 3) {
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
        value = abs(w.numerator.evaluate(cl_i));
        previous_err = err;
        err = absl(value - previous_value);
        if (previous_err < err) ++rises;
        previous_value = value;
    }
    w.denominator = from_square_variable(w.denominator);
    // D = s^n N(r/s) carries the leading coefficient of N and powers of r; scaled to D(0) = 1 it
    // is the product of (1 + s^2/w_k^2) that the equiripple numerator is normalised against, so
    // that |K| peaks at exactly 1 in the pass band and the ripple factor sets the ripple.
    if (w.denominator.co[0] != c_0) w.denominator /= w.denominator.co[0];
}

}  // namespace

void elliptic_prototype()
{
    // Entry.
    if (passf <= c_1) passf = 1.2L;
    passf_work = -(passf * passf);
    if (dbrip == c_0) {
        show_notice("ERROR!", "Passband Ripple Cannot be Zero");
        ks.val = 0;
        return;
    }
    const bool zig = (norder % 2 != 0) && (control_checked(main_controls.ZigZag) ||
                                          control_checked(main_controls.PasHiLo2));
    const band_edges entry = band_edges::current();
    if (bpass) widen_narrow_band();

    // Design.
    fill_param_from_main(ks.param);
    if (norderhi != 0 && norderhi % 2 == 0) ks.param.cutfr = static_cast<double>(entered_centre);
    // The stop band given in dB: the edge ratio from the degree equation.
    if (ldb && !stopband_search_active && (!zig || (norderhi != 0 && ks.param.lapasshilo2 == 0))) {
        elliptic_stopband_ratio(norder, passf, evenor != 0, dbrip, stopdb);
        passfdb = passf;
        const long double tiny = 1e-300L;
        if (lopas) stopfreq = static_cast<double>(passf * cutfr);
        if (hipas) stopfreq = static_cast<double>(cutfr / maxl(passf, tiny));
        if (bpass) stopfreq = static_cast<double>(passf * bw);
        if (bstop) stopfreq = static_cast<double>(bw / maxl(passf, tiny));
    }
    const bool sym = bpass && norderhi == norder &&
                     (nearly_equal(passf, passfhi, 1e-5) || ks.param.plasym == 0);

    elliptic_work& w = work();
    w.pole_roots.clear();
    iterate_symmetric(passf, zig);
    ks.num = w.numerator;
    ks.den = w.denominator;

    passf_work = sqrtl(absl(passf_work));
    if (sym) ks.num /= ks.magnitude(cl_i);

    entry.restore();
    ks.val = 1;
}
