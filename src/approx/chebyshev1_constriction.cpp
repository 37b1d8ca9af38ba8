// Chebyshev I pass-band constriction: the pre-step that checks how far the pass band may be
// constricted and moves the band edges, and the acceptance test of constricted results.

#include <cmath>
#include <string>

#include "approx/chebyshev1.h"
#include "approx/chebyshev1_parts.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

namespace {

bool finite_poly(const polyl& p)
{
    for (int i = 0; i <= p.or; ++i)
        if (!std::isfinite(p.co[i])) return false;
    return true;
}

long double magnitude_at(const poly2l& k, long double w)
{
    return abs(k.evaluate(complexl(c_0, w)));
}

// The largest |K(jw)| over [from, to]: a grid fine enough to separate every ripple of the
// function's order, and a golden-section search around every local maximum of the grid.
long double largest_magnitude(const poly2l& k, long double from, long double to)
{
    const int order = imax(k.num.or, k.den.or);
    const int steps = 64 * (order + 1);
    const long double h = (to - from) / steps;
    long double best = c_0;
    long double before = magnitude_at(k, from);
    long double here = before;
    best = before;
    for (int i = 1; i <= steps; ++i) {
        const long double after = magnitude_at(k, from + h * i);
        best = maxl(best, after);
        if (i >= 2 && here >= before && here >= after) {
            long double a = from + h * (i - 2);
            long double b = from + h * i;
            const long double g = inv_golden;
            long double x1 = b - g * (b - a);
            long double x2 = a + g * (b - a);
            long double f1 = magnitude_at(k, x1);
            long double f2 = magnitude_at(k, x2);
            for (int it = 0; it < 80; ++it) {
                if (f1 < f2) {
                    a = x1;
                    x1 = x2;
                    f1 = f2;
                    x2 = a + g * (b - a);
                    f2 = magnitude_at(k, x2);
                } else {
                    b = x2;
                    x2 = x1;
                    f2 = f1;
                    x1 = b - g * (b - a);
                    f1 = magnitude_at(k, x1);
                }
            }
            best = maxl(best, maxl(f1, f2));
        }
        before = here;
        here = after;
    }
    return best;
}

// The pass band [from, to] of K within the ripple once K is scaled to the ripple level at the
// pass-band edge `to`: |K(jw)| never exceeds |K(j to)|. The scale of K does not matter, since the
// generator sets it afterwards.
bool within_ripple(const poly2l& k, long double from, long double to)
{
    if (!(from <= to)) return false;
    const long double level = magnitude_at(k, to);
    if (!std::isfinite(level) || !(level > c_0)) return false;
    const long double top = largest_magnitude(k, from, to);
    return std::isfinite(top) && top <= level * (c_1 + constriction_tolerance);
}

}  // namespace

bool constricted_result_accepted(const poly2l& k, double edge, double upper, double ratio,
                                 double attenuation, int /*band*/)
{
    if (k.num.or < 1 || k.den.or < 0 || !finite_poly(k.num) || !finite_poly(k.den)) return false;
    if (!(edge > 0.0) || !(edge <= upper)) return false;
    const bool lowpass_shape = k.den.co[0] != c_0;
    if (!within_ripple(k, lowpass_shape ? c_0 : static_cast<long double>(edge), upper))
        return false;
    if (ratio > 0.0 && attenuation > 0.0) {
        const long double e = atten * magnitude_at(k, ratio) / magnitude_at(k, upper);
        if (c_10 * log10l_safe(c_1 + e * e) < attenuation) return false;
    }
    return true;
}

bool constricted_zigzag_accepted(const poly2l& k, double lower, double upper)
{
    if (k.num.or < 1 || k.den.or < 0 || !finite_poly(k.num) || !finite_poly(k.den)) return false;
    if (!(lower > 0.0) || !(lower <= upper)) return false;
    return within_ripple(k, lower, upper);
}

bool constriction_prestep(const saved_bands& entry)
{
    constrictvar = 0;
    chebyshev1_prototype();
    constrictvar = 1;

    const long double w_ext = lowest_axis_extremum(ks);

    bw2 = 1.0;
    const double kept = 1.0 - 0.01 * constrictval;
    if (!bstop) {
        bw1 = kept;
    } else {
        const double a = kept * entry.bw1 / entry.cutfr;
        bw1 = (entry.bw / entry.cutfr) * a / (1.0 - a * a);
    }
    cutfr = std::sqrt(bw1 * bw2);
    bw = std::fabs(bw2 - bw1);

    if (bw1 < w_ext && w_ext < 1e299L) {
        if (order_search_active) {
            entry.restore();
            return false;
        }
        ks.val = 0;
        long double p;
        if (!bstop) {
            p = (c_1 - w_ext) * c_100;
        } else {
            const long double d = w_ext * entry.cutfr / entry.bw;
            const long double t = absl(c_1 / d - sqrtl_safe(c_1 / (d * d) + c_4)) * c_1_2;
            p = (c_1 - t * entry.cutfr / entry.bw1) * c_100;
        }
        const std::string line = "Maximum Passband Constriction For Your Filter Setup Conditions is " +
                                 format_value(static_cast<double>(p), 4, false, "%") + " ";
        show_notice("Notice!", line,
                    "Decrease Constriction Percentage or Uncheck \"Constrict Ripple\"");
        entry.restore();
        return false;
    }
    norder -= 1;
    return true;
}
