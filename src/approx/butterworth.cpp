// Butterworth prototype.

#include "approx/butterworth.h"

#include "approx/main_window_controls.h"
#include "approx/stopband_shared.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

namespace {

const char* const below_centre_line = "Number of Zeros Less Than Center Frequency";
const char* const below_centre_hint = "Cannot Exceed Half the High Order.";
const char* const above_centre_line = "Number of Zeros Greater Than Center Frequency";
const char* const above_centre_hint = "Cannot Exceed Half the Low Order.";

// After a division by s or s^2 for a real or off-axis zero: the order comes back to 0 when it
// went negative, and only the leading coefficient is kept.
void keep_leading_only(polyl& d)
{
    if (d.or < 0) d.or = 0;
    for (int i = 0; i < d.or; ++i) d.co[i] = c_0;
}

// The factor of one stop-band zero: s^2 +- re^2 on an axis, the quartic with roots
// +-a +-jb off the axes. In the asymmetric high-pass case the zero is inverted first.
polyl zero_factor(long double re, long double im, bool invert)
{
    if (im == c_0) {
        polyl f = quadratic_poly(c_1, c_0, re < c_0 ? -(re * re) : re * re);
        if (invert && f.co[0] != c_0) f.co[0] = c_1 / f.co[0];
        return f;
    }
    complexl z(re, im);
    if (invert && z != cl_zero) z = c_1 / z;
    rootl four;
    four.append_roots({complexl(z.re, z.im), complexl(z.re, -z.im), complexl(-z.re, z.im),
                       complexl(-z.re, -z.im)});
    return polyl(four);
}

// The prototype zero set: one root per table entry (jx on the axis, |x| for a real pair, x + jy
// off the axes); every entry gives its sequence number to the last root of the set.
void rebuild_zero_set()
{
    gprzero.clear();
    const int n = zerosor();
    for (int i = 1; i <= n; ++i) {
        const long double re = zerosco(i);
        const long double im = zeroscoim(i);
        if (im != c_0)
            gprzero.append_roots({complexl(re, im)});
        else if (re < c_0)
            gprzero.append_roots({complexl(-re, c_0)});
        else if (re > c_0)
            gprzero.append_roots({complexl(c_0, re)});
        if (i <= sequence_capacity && gprzero.or <= sequence_capacity)
            gprzero.iseq[gprzero.or] = iseq[i];
    }
}

void fail(const char* line, const char* hint)
{
    show_notice("ERROR!", line, hint);
    ks.val = 0;
}

}  // namespace

void butterworth_prototype()
{
    if (norder < 1) {
        show_notice("ERROR!", "Buttorworth Filter Minimum Order Is 1.");
        ks.val = 0;
        return;
    }
    const saved_bands entry = saved_bands::current();

    widen_narrow_band();

    // Core of K(s).
    const int m = (norder + norderhi) / 2;
    if (norderhi == 0) {
        ks.num = shift_up(polyl_one, norder);
        ks.den = polyl_one;
    } else if (bpass) {
        ks.den = shift_up(polyl_one, norderhi);
        ks.num = pow(quadratic_poly(c_1, c_0, c_1), m);
        if ((norder + norderhi) % 2 != 0) ks.num *= linear_poly(c_1, c_1);
        ks.den *= static_cast<double>(pow_int(bw / cutfr, norderhi));
        if (bstop) ks.invert();
    }
    // An asymmetric design without the band-pass flag keeps the function its caller prepared.

    const int nz = zerosor();
    const int used = imin(nz, m);

    // Each stop-band zero takes its share of the denominator's power of s.
    if (norderhi != 0 && nz != 0) {
        const bool high_low = bpass && is_checked_and_visible(main_controls.PasHiLo);
        polyl& d = ks.den;
        for (int i = 1; i <= used; ++i) {
            const long double re = zerosco(i);
            const long double im = zeroscoim(i);
            if (re < c_0 && im == c_0) {
                shift_poly_down(d, 1);
                keep_leading_only(d);
            } else if (im != c_0 && high_low) {
                // A "High / Low Pass" ladder realises each quadruplet in the half on its side,
                // so the quadruplet takes its four zeros from that side alone, as an axis zero
                // takes its two: below the band from the origin, above it from infinity.
                if (hipas ? abs(complexl(re, im)) > c_1 : abs(complexl(re, im)) < c_1) shift_poly_down(d, 4);
            } else if (im != c_0) {
                shift_poly_down(d, 2);
                keep_leading_only(d);
            } else if (hipas ? absl(re) > c_1 : absl(re) < c_1) {
                shift_poly_down(d, 2);  // may leave a negative order, caught below
            }
        }
        if (d.or <= 0 && d.co[0] == c_0) d = polyl_one;
    }

    if (ks.den.or >= 0) {
        const bool invert = norderhi != 0 && bpass && hipas;
        for (int i = 1; i <= used; ++i) ks.den *= zero_factor(zerosco(i), zeroscoim(i), invert);

        if (narrow_band) {
            const double widened_centre = cutfr;
            const double widened_width = bw;
            cutfr = narrow_center_freq;
            bw = narrow_band_width;
            ks.den.adjust_roots_inverse();
            cutfr = widened_centre;
            bw = widened_width;
        }

        if (norderhi != 0 && (norderhi != norder || nz != 0)) {
            long double scale = c_1;
            equalize_asymmetric_edges(ks, entry.bw1 / entry.cutfr, entry.bw2 / entry.cutfr, norder,
                                      norderhi, scale);
            ks.param.rmid = static_cast<double>(scale);
        } else {
            rebuild_zero_set();
        }
    }

    // Too many real zeros on one side of the centre of an asymmetric band pass.
    bool all_real = nz != 0;
    for (int i = 1; i <= nz && all_real; ++i) all_real = zeroscoim(i) == c_0;
    const int dn = ks.den.or;
    const int nn = ks.num.or;
    if (norderhi != 0 && all_real && (itype == 2 || itype == 3) && (norderhi > 1 || norder > 1)) {
        if ((dn < 0 && !hipas) || (dn > nn && hipas)) {
            fail(below_centre_line, below_centre_hint);
            return;
        }
        if ((dn < 0 && hipas) || (dn > nn && !hipas)) {
            fail(above_centre_line, above_centre_hint);
            return;
        }
    }
    // The zeros have used up more than the denominator's power of s in a case the count check
    // above does not cover (complex zeros present, another type, or both orders 1): the
    // function has no valid denominator, so the design fails with the notice of its side.
    if (dn < 0) {
        if (hipas)
            fail(above_centre_line, above_centre_hint);
        else
            fail(below_centre_line, below_centre_hint);
        return;
    }

    if (narrow_band) entry.restore();
    ks.val = 1;
}

void equalize_asymmetric_edges(poly2l& k, long double edge1, long double edge2, int nlo, int nhi,
                               long double& scale)
{
    if (nhi == 0) return;
    const long double lo = minl(edge1, edge2);
    const long double hi = maxl(edge1, edge2);
    const complexl jlo(c_0, lo);
    const complexl jhi(c_0, hi);

    // Newton iteration on the scale of the numerator's variable. The denominator terms of the
    // two slopes cancel in their difference.
    long double x = c_1;
    long double err = 1e300L;
    long double best = 1e300L;
    long double best_x = 1e300L;
    int passes = 0;
    do {
        poly2l kx = k;
        kx.num.scale_variable(x);
        err = logl_safe(abs(kx.evaluate(jlo))) - logl_safe(abs(kx.evaluate(jhi)));
        if (absl(err) < best) {
            best = absl(err);
            best_x = x;
        }
        poly2l at_lo = k;
        at_lo.num.scale_variable(lo);
        poly2l at_hi = k;
        at_hi.num.scale_variable(hi);
        const long double slope =
            at_lo.log_magnitude_slope_jw(x) - at_hi.log_magnitude_slope_jw(x);
        ++passes;
        if (slope == c_0) break;
        x = x - err / slope;
    } while (absl(err) > 1e-12L && passes < 50);

    if (best < 1e-4L) {
        k.num.scale_variable(best_x);
        k.num /= abs(k.evaluate(jlo));
        scale = best_x;
        return;
    }

    // Fallback: both edges at the half-power point of T(s) = D(s)D(-s) / (N(s)N(-s) + D(s)D(-s)).
    scale = c_1;
    const long double e = nhi > nlo ? edge2 : edge1;
    const long double f = nhi > nlo ? edge1 : edge2;
    const complexl je(c_0, e);
    const complexl jf(c_0, f);
    bool outer = true;
    for (int op = 0; op < 300 && outer; ++op) {
        poly2l t;
        long double g1 = c_0;
        bool inner = true;
        for (int ip = 0; ip < 300 && inner; ++ip) {
            polyl dd = k.den;
            dd.mirror_product();
            polyl nn = k.num;
            nn.mirror_product();
            nn += dd;
            t.num = dd;
            t.den = nn;
            g1 = abs(t.evaluate(je));
            const long double d1 = g1 - c_1_2;
            inner = absl(d1) > 1e-5L;
            if (inner) k.num.scale_poly(c_1 + d1);
        }
        const long double g2 = abs(t.evaluate(jf));
        const long double d2 = g2 - c_1_2;
        outer = absl(d2) > 1e-5L;
        if (outer) {
            const long double step = (g2 < g1 ? d2 : -d2) / c_20 + c_1;
            scale = scale * step;
            k.num.scale_variable(step);
        }
    }
    scale = c_1 / scale;
}
