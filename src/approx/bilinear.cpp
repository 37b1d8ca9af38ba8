// Bilinear transformation of sections and cascades, and its inverse.

#include "approx/bilinear.h"

#include <cmath>

#include "approx/section_forms.h"
#include "approx/transfer_links.h"
#include "design/design_state.h"
#include "design/specification.h"
#include "numeric/guarded.h"

namespace {

// sum over k = 0..p.or of p_k a^k b^(M - k): the substitution of a ratio a/b of two first-order
// polynomials into p, cleared of the common denominator b^M.
polysl substitute_ratio(const polysl& p, const polysl& a, const polysl& b, int M)
{
    polysl sum(0);
    sum.co[0] = c_0;
    bool first = true;
    for (int k = 0; k <= p.or; ++k) {
        polysl term = pow(a, k);
        term *= pow(b, M - k);
        term *= p.co[k];
        if (first) {
            sum = term;
            first = false;
        } else {
            sum += term;
        }
    }
    return sum;
}

void divide_both(polysl& num, polysl& den, long double lambda)
{
    if (lambda == c_0) lambda = c_1;
    for (int i = 0; i <= num.or; ++i) num.co[i] = num.co[i] / lambda;
    for (int i = 0; i <= den.or; ++i) den.co[i] = den.co[i] / lambda;
}

}  // namespace

polys2l bilinear_section(const polys2l& s, double T, bool prewarp)
{
    const long double t = T;
    long double K = c_2 / t;
    if (prewarp) {
        const long double wc = s.param.cutfr;
        K = wc / std::tan(wc * t / c_2);
    }
    const int M = imax(s.num.or, s.den.or);
    // s = K (z - 1)/(z + 1): numerator K (z - 1), denominator z + 1.
    const polysl a = linear_polysl(K, -K);
    const polysl b = linear_polysl(c_1, c_1);
    polys2l r = blank_section(s.param);
    r.val = s.val;
    r.num = substitute_ratio(s.num, a, b, M);
    r.den = substitute_ratio(s.den, a, b, M);

    const long double g = absl(r.num.evaluate(c_1));
    if (g != c_0) zero_coefficients_below(r.num, 1e-18L * g);
    divide_both(r.num, r.den, r.den.co[r.den.or]);
    r.normalize();
    return r;
}

void bilinear_transform_sections(polyml& src, polyml& dst, double T, bool prewarp)
{
    const param p = src.meml[1].param;
    if (&dst != &src) dst = src;
    if (prewarp && (p.bpass || p.bstop || p.npass != 0)) prewarp_band_edges(src, T);

    const bool section_prewarp = prewarp && (p.lopas || p.hipas);
    dst.npol = src.npol;
    for (int i = 1; i <= src.npol; ++i) {
        src.section[i].param = p;
        dst.section[i] = bilinear_section(src.section[i], T, section_prewarp);
    }
    dst.k = src.k;
    set_gain_section(dst);
    dst.normalize();
    rebuild_whole_product(dst);
}

polyml bilinear_transform_sections_copy(polyml& src, double T, bool prewarp)
{
    polyml& scratch = design_objects().section_work;
    if (&scratch != &src) scratch = src;
    bilinear_transform_sections(src, scratch, T, prewarp);
    return scratch;
}

void prewarp_band_edges(const polyml& cascade, double T)
{
    const param p = cascade.meml[1].param;
    if (p.npass != 0) return;  // multi-band designs are never prewarped
    const long double x = c_2 / static_cast<long double>(T > 0.0 ? T : p.tn);

    const double saved_low = bw1;
    const double saved_high = bw2;
    const double saved_centre = cutfr;
    const double saved_width = bw;

    // The edges are prewarped, and the centre and width formed from them (their geometric mean
    // and difference): a band entered as centre and width is rebuilt from those two, and a
    // centre prewarped on its own would move both edges off their digital frequencies.
    const long double low = x * std::tan(p.bw1 / x);
    const long double high = x * std::tan(p.bw2 / x);
    bw1 = static_cast<double>(low);
    bw2 = static_cast<double>(high);
    cutfr = static_cast<double>(std::sqrt(std::fabs(low * high)));
    bw = static_cast<double>(std::fabs(high - low));

    design_state& d = design_objects();
    d.gs.val = 0;
    d.gz.val = 0;
    // The caller's quiet state comes back: a quiet trial of the transformation (a refusal's
    // advice, the switched-capacitor page's search) stays quiet after the redesign.
    const std::uint8_t kept_quiet = quiet_checks;
    quiet_checks = 1;
    prewarp = 0;

    run_compute_continuous_transfer();
    if (numerators_exchanged) d.gsmp.exchange_section_numerators();

    bw1 = saved_low;
    bw2 = saved_high;
    cutfr = saved_centre;
    bw = saved_width;
    d.gs.val = 0;
    prewarp = 1;
    quiet_checks = kept_quiet;
}

polys2l inverse_bilinear_section(const polys2l& s, bool prewarp)
{
    const long double tn = s.param.tn;
    long double c = c_1 / c_2;
    if (prewarp) {
        const long double wc = s.param.cutfr;
        c = std::tan(wc * tn / c_2) / (tn * wc);
    }
    const int M = imax(s.num.or, s.den.or);
    // z = (1 + c s)/(1 - c s).
    const polysl a = linear_polysl(c, c_1);
    const polysl b = linear_polysl(-c, c_1);
    polys2l r = blank_section(s.param);
    r.val = s.val;
    r.num = substitute_ratio(s.num, a, b, M);
    r.den = substitute_ratio(s.den, a, b, M);
    divide_both(r.num, r.den, r.den.co[r.den.or]);
    r.normalize();
    r.param = s.param;

    drop_zero_leading(r.num);
    zero_coefficients_at_most(r.num, 1e-8L);
    cancel_common_variable(r.num, r.den);
    r.scale_variable(tn);
    return r;
}
