// The prototype update: the approximation path and the path from the s-plane window's points.

#include "approx/prototype_update.h"

#include "approx/main_window_controls.h"
#include "approx/stopband_prototype.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/capacity.h"
#include "numeric/guarded.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"
#include "platform/controls_reading.h"

namespace {

bool trace_moved(int t)
{
    return prototype_plane.moved != nullptr && prototype_plane.moved(t);
}

int trace_count(int t)
{
    if (prototype_plane.count == nullptr || prototype_plane.point == nullptr) return 0;
    const int n = prototype_plane.count(t);
    if (n < 0) return 0;
    if (n > rootl::max_count) {
        report_capacity_exceeded("update_prototype", n, rootl::max_count);
        return rootl::max_count;
    }
    return n;
}

void append(rootl& set, complexl r)
{
    if (set.or >= rootl::max_count) {
        report_capacity_exceeded("update_prototype", set.or + 1, rootl::max_count);
        return;
    }
    set.root[++set.or] = r;
}

// The representative of a zero's conjugate or mirrored group: upper half-plane zeros and
// positive real zeros; not the lower half-plane, the negative real axis or the origin.
bool representative_zero(complexl r)
{
    constexpr long double t = 1e-8L;
    const long double re = r.re;
    const long double im = r.im;
    return (absl(re) <= t && im >= t) || (absl(im) <= t && re >= t) || (absl(re) >= t && im >= t);
}

// Numerator scaled against a denominator for gain 1 at s = 0 (a zero constant term: unscaled).
void unit_dc_gain(polyl& num, const polyl& den)
{
    if (num.co[0] != c_0) num.scale_poly(den.co[0] / num.co[0]);
}

void from_plane_points()
{
    // Per trace: the full set F and the circuit set C (points without a mirror partner).
    static rootl full[2];
    static rootl circuit[2];
    for (int t = 0; t < 2; ++t) {
        const bool moved = trace_moved(t);
        const int np = trace_count(t);
        full[t].clear();
        circuit[t].clear();
        full[t].or = np;
        for (int k = 1; k <= np; ++k) {
            const prototype_plane_point p = prototype_plane.point(t, k);
            complexl r(static_cast<long double>(p.x), static_cast<long double>(p.y));
            if (p.ony)
                r = complexl(c_0, static_cast<long double>(p.y));
            else if (p.onx)
                r = complexl(static_cast<long double>(p.x), c_0);
            full[t].root[k] = r;
            if (p.xalt == 0) {
                append(circuit[t], r);
                if (t == 1 && moved && representative_zero(r)) append(gprzero, r);
            } else if (t == 1 && moved && r.im >= c_0) {
                append(allzero, r);
            }
        }
        if (t == 1 && moved && stopband_links.default_zero_sequence != nullptr)
            stopband_links.default_zero_sequence(gprzero);
    }

    // Denominators (monic) and numerators scaled for gain 1 at s = 0. An unmoved trace is taken
    // from its points too: it holds the prototype as the window shows it.
    gsproto.den = polyl(full[0]);
    gsproto.den /= gsproto.den.co[gsproto.den.or];
    gsproto_cir.den = polyl(circuit[0]);
    gsproto_cir.den /= gsproto_cir.den.co[gsproto_cir.den.or];
    gsproto.num = polyl(full[1]);
    unit_dc_gain(gsproto.num, gsproto.den);
    gsproto_cir.num = polyl(circuit[1]);
    unit_dc_gain(gsproto_cir.num, gsproto_cir.den);

    // Peak normalisation of odd passive zig-zag and Hi/Lo 2 designs over 0 <= w <= 1.
    if (norder % 2 != 0 && implementation.passive &&
        (is_checked_and_visible(main_controls.ZigZag) ||
         is_checked_and_visible(main_controls.PasHiLo2))) {
        long double m = c_0;
        long double w = c_0;
        for (int i = 0; i < 1001; ++i) {
            const long double g = abs(gsproto.evaluate(complexl(c_0, w)));
            if (g > m) m = g;
            w += 0.001L;
        }
        gsproto_cir.num /= m;
        gsproto.num /= m;
    }
}

}  // namespace

void update_prototype()
{
    if (gsproto.val && gsproto_cir.val) return;
    gsproto.clear();
    gsproto_cir.clear();
    cutdel = c_1;
    gsproto.param.rmid = 1.0;
    allzero.or = 0;
    if (trace_moved(1)) gprzero.or = 0;

    if (!trace_moved(0) && !trace_moved(1)) {
        compute_stopband_prototype();
        if (!ks.val) {
            gs.val = ro.val = gsproto_cir.val = gsproto.val = 0;
            return;
        }
        if (prototype_plane.compute_prototype != nullptr) prototype_plane.compute_prototype();
        if (!gsproto.val) {
            gs.val = ro.val = gsproto_cir.val = 0;
            return;
        }
        gsproto.param.passf = ks.param.passf;
        gsproto.param.passfhi = ks.param.passfhi;
        gsproto.param.stopdb = ks.param.stopdb;
        gsproto.param.stopdbhi = ks.param.stopdbhi;
        gsproto.param.stopfreq = ks.param.stopfreq;
        gsproto.param.stopfreqhi = ks.param.stopfreqhi;
        if (ldb && (itype == 4 || itype == 5 || itype == 6) && norderhi == 0) passf = passfref;
    } else {
        from_plane_points();
    }
    gsproto_cir.val = 1;
    gsproto.val = 1;
}
