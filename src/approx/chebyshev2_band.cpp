// Chebyshev II asymmetric band forms and the ending of an asymmetric band design, which the
// hourglass generator shares.
//
// The band pass inverts the reflection zeros of the asymmetric Chebyshev I design into its
// transmission zeros (each side of the band with its own stop-band ratio) and puts every
// reflection zero at the band centre; the band stop is the inverse of the Chebyshev I band pass.

#include <cmath>

#include "approx/axis_extrema.h"
#include "approx/band_zeros.h"
#include "approx/butterworth.h"
#include "approx/chebyshev1.h"
#include "approx/chebyshev2_parts.h"
#include "approx/inverse_band_parts.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

namespace {

// A real reflection zero of the Chebyshev I design (the merged one of an odd total order) has
// its image at the band centre: a transmission zero pair +-j centre in the middle of the pass
// band, which would make the band pass stop there and pass at infinity. The pair is divided
// out, so that K keeps a transmission zero at infinity instead.
void remove_centre_pairs(polyl& den, const polyl& n_i, double centre)
{
    const rootl r = n_i.roots();
    const polyl pair = quadratic_poly(c_1, c_0, static_cast<long double>(centre) * centre);
    for (int i = 1; i <= r.or; ++i) {
        if (r.root[i].im != c_0 || r.root[i].re == c_0 || den.or < 2) continue;
        den = divide(den, pair).num;
    }
}

void band_pass(const saved_bands& entry)
{
    const int total = norder + norderhi;
    const int m = total / 2;
    const long double r = static_cast<long double>(bw) / cutfr;

    static rootl images;
    static polyl n_i;
    images.clear();
    n_i = ks.num;
    long double lo = c_1;
    long double hi = c_1;
    double centre = ks.param.rmid;
    polyl den = invert_band_zeros(n_i, r, norderhi, static_cast<double>(passfhi),
                                  static_cast<double>(passf), lo, hi, centre, images);
    ks.param.rmid = centre;
    remove_centre_pairs(den, n_i, centre);

    ks.num = pow(quadratic_poly(c_1, c_0, c_1), m);
    if (total % 2 != 0) ks.num *= linear_poly(c_1, c_1);

    den = trimmed(den);
    long double c = m <= den.or ? den.co[m] : c_0;
    if (c == c_0 && (total - 1) / 2 <= den.or) c = den.co[(total - 1) / 2];
    den /= c;
    den /= abs(den.evaluate(cl_i));
    den.scale_poly(powl_int(r, m));
    ks.den = den;

    long double scale = c_1;
    equalize_asymmetric_edges(ks, static_cast<long double>(bw1) / cutfr,
                              static_cast<long double>(bw2) / cutfr, norder, norderhi, scale);
    ks.param.rmid = static_cast<double>(scale);
    finish_asymmetric_band(lo, hi, entry);
}

}  // namespace

void chebyshev2_band(const saved_bands& entry)
{
    if (bpass) {
        chebyshev1_prototype();
        if (ks.val == 0) {
            refuse_after_inner_design(entry);
            return;
        }
        // The inner design starts its own stop-edge bookkeeping; this path works with passf.
        passf_work = passf;
        band_pass(entry);
        return;
    }
    if (bstop) {
        bstop = 0;
        bpass = 1;
        chebyshev1_prototype();
        bstop = 1;
        bpass = 0;
        if (ks.val == 0) {
            refuse_after_inner_design(entry);
            return;
        }
        ks.invert();
        atten = sqrtl_safe(pow10l(absl(static_cast<long double>(stopdb)) / c_10) - c_1);
        ks.val = 1;
        return;
    }
    // A high-side order without a band class has no asymmetric form: nothing was computed here,
    // so K is not marked valid.
    refuse_after_inner_design(entry);
}

void finish_asymmetric_band(long double lo, long double hi, const saved_bands& entry)
{
    ::param& p = ks.param;
    p.cutfr = cutfr;
    if (norderhi != 0 && norderhi % 2 == 0) p.cutfr = static_cast<double>(entered_centre);
    const long double fc = p.cutfr;
    if (lfliphi) {
        if (hi != c_0) p.stopfreq = static_cast<double>(fc / hi);
        if (lo != c_0) p.stopfreqhi = static_cast<double>(fc / lo);
    } else {
        p.stopfreq = static_cast<double>(lo * fc);
        p.stopfreqhi = static_cast<double>(hi * fc);
    }

    const bool both = (norder > 2 || (norder == 2 && !evenor)) &&
                      (norderhi > 2 || (norderhi == 2 && !evenor));
    long double first = c_1;
    long double second = c_1;
    if (both) {
        stopfreq = p.stopfreq;
        stopfreqhi = p.stopfreqhi;
        if (!ldb) {
            axis_zero_range(ks, atten, first, second);
            stopdb = static_cast<double>(-first);
            stopdbhi = static_cast<double>(-second);
        }
    } else {
        if (hipas && norderhi != 0) {
            p.stopfreq = 0.0;
            stopfreq = 0.0;
            stopfreqhi = p.stopfreqhi;
        } else {
            stopfreq = p.stopfreq;
            p.stopfreqhi = 0.0;
            stopfreqhi = 0.0;
        }
        if (!ldb) {
            axis_zero_range(ks, atten, first, second);
            stopdb = static_cast<double>(-first);
            stopdbhi = static_cast<double>(-first);
        }
    }
    if (narrow_band) entry.restore();
    ks.val = 1;
}
