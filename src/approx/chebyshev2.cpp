// Chebyshev II prototype.

#include "approx/chebyshev2.h"

#include <cmath>

#include "approx/main_window_controls.h"
#include "approx/stopband_shared.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyp.h"
#include "numeric/precise.h"
#include "numeric/special.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

namespace {

// The zig-zag spread constant for the transmission zeros in s.
long double zigzag_spread()
{
    long double c = norder == 5 ? 7.5L : (norder == 7 ? 12.0L : 15.0L);
    const double ratio = cutfr != 0.0 ? bw / cutfr : 0.0;
    return c * std::sqrt(maxd(0.1, ratio)) * powl_int(0.9090909090909091L * passf, 3);
}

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

}  // namespace

void chebyshev2_prototype()
{
    const band_edges entry = band_edges::current();
    (void)entry;  // the symmetric path leaves the widened edges to the caller
    widen_narrow_band();
    long double wp = passf;
    passf_work = -(passf * passf);
    const bool sym = bpass && norderhi == norder &&
                     (nearly_equal(passf, passfhi, 1e-5) || ks.param.plasym == 0);
    const bool zig = (norder % 2 != 0) && (is_checked_and_visible(main_controls.ZigZag) ||
                                          is_checked_and_visible(main_controls.PasHiLo2));
    const int n = norder;

    stopband_search_active = 0;
    if (ldb && !zig) {
        const long double e = sqrtl_safe(pow10l(absl(static_cast<long double>(stopdb)) / 10.0L) - c_1);
        wp = chebyshev_inverse(e / atten, n);
        passf = wp;
        passf_work = -(wp * wp);
    }
    ks.num = shift_up(polyl_one, n);
    ks.den = reciprocal_image(chebyshev_imag_poly(n), wp);

    if (zig && ks.param.norder > 3) {
        rootl r = ks.den.roots();
        spread_roots(r, zigzag_spread(), false);
        const long double lead = ks.den.co[ks.den.or];
        ks.den = polyl(r);
        ks.den.scale_poly(lead);
    }

    passf_work = sqrtl(absl(passf_work));

    if (zig) {
        ks.param.norderhi = 0;
        ks.param.norder = norder;
        zigzag_numerator();
        if (is_checked_and_visible(main_controls.PasHiLo2)) ks.param.norderhi = norderhi;
    }
    if (sym) ks.num /= ks.magnitude(cl_i);
    ks.val = 1;
}
