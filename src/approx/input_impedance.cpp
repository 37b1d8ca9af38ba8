// The reflection coefficient of the prototype, F(s)/E(s), carried into the design's class, and
// the input impedance Z(s) = (E + F)/(E - F) from which the passive synthesis extracts its
// ladders. F comes from K(s) directly (equal or limited terminations), from the mismatch of the
// terminations, or from the power difference E E* - 4 r N N*; E is the prototype denominator.

#include <cmath>

#include "approx/gvalue_prototype.h"
#include "approx/main_window_controls.h"
#include "approx/narrow_band.h"
#include "approx/precise_impedance.h"
#include "approx/prototype_driver.h"
#include "approx/prototype_from_k.h"
#include "approx/prototype_roots.h"
#include "approx/spectral.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/polyp_ops.h"
#include "platform/controls_reading.h"

namespace {

bool checked(const TCheckBox* box)
{
    return is_checked_and_visible(box);
}

bool even(int n)
{
    return n % 2 == 0;
}

// The conditions of one computation, taken once at its start.
struct reflection_conditions {
    bool user_defined = false;
    bool proto_moved = false;
    bool zigzag_lumped = false;
    bool odd_min_l = false;
    bool entered_equal = false;
    bool two_band = false;
    bool skip_bp = false;
    bool asymmetric_k = false;
    bool eq_factor = false;
    bool eq_centre = false;
    bool clamped = false;
    bool direct_num = false;
};

reflection_conditions take_conditions()
{
    reflection_conditions c;
    const splane_window_state w = splane_window();
    const bool zigzag = checked(main_controls.ZigZag);
    const bool hilo = checked(main_controls.PasHiLo);
    const bool hilo2 = checked(main_controls.PasHiLo2);
    const ::param& p = gs.param;
    const bool planes_clear = !gsplane.modplane && !gsprotoplane.modplane;
    c.user_defined = (itype == 7 && control_item_index(main_controls.CusDef) == 1) ||
                     (w.exists && !w.proto_shown && gsplane.modplane);
    c.proto_moved = w.exists && w.visible && w.proto_shown && gsprotoplane.modplane;
    c.zigzag_lumped = implementation.passive && zigzag;
    c.odd_min_l = !even(norder) && (zigzag || hilo2);
    c.entered_equal = (dist_terminations ? p.TRg == p.TRl : p.prg == p.prl) || p.lamatchz;
    c.two_band = norderhi != 0 && (!(hilo || hilo2) || even(p.norder));
    c.skip_bp = norderhi != 0 &&
                (!hilo2 || (even(p.norder) && (nearly_equal(p.prg, p.prl, 1e-4) || p.lamatchz)));
    const ::param& k = ks.param;
    c.asymmetric_k = k.plasym && (k.lgsplaneup != 0 || k.passf != k.passfhi || k.norder != k.norderhi);
    const bool global_equal = dist_terminations ? TRg == TRl : rgvalue == rlvalue;
    const bool stopband_type = itype >= 2 && itype <= 6;
    c.eq_factor = global_equal && stopband_type && norderhi == 0 && planes_clear;
    c.eq_centre = global_equal && stopband_type && norderhi != 0 && !zigzag && planes_clear;
    return c;
}

// Even-order Chebyshev I and Elliptic designs: the local termination ratio limited as the G(s)
// builder limits the design's source resistance.
void clamp_even_order(long double& r, double& rg, double rl, reflection_conditions& c)
{
    if (!even_order_limit_applies(c.zigzag_lumped)) return;
    const long double e2 = std::pow(10.0L, std::fabs(dbrip) / 10.0L) - 1.0L;
    const long double h = 1.000001L * (1.0L + 2.0L * e2 + 2.0L * std::sqrt(e2 + e2 * e2));
    if (r > 1.0L) {
        r = 1.0L / r;
        rg = rl * rl / rg;
    }
    if (r <= 1.0L)
        r = std::fmin(r, 1.0L / h);
    else
        r = std::fmax(r, h);
    rg = static_cast<double>(r * rl);
    const double prg = gs.param.prg;
    const double prl = gs.param.prl;
    if (prg != 0.0 && std::fmin(prg, prl * prl / prg) > rg) c.clamped = true;
}

// The even/odd impedance of D: the terms of the parity of its order over the others.
poly2l even_odd_impedance(const polyl& d)
{
    poly2l z;
    const int n = d.or;
    z.num = polyl(n);
    for (int i = n; i >= 0; i -= 2) z.num.co[i] = d.co[i];
    if (n >= 1) {
        z.den = polyl(n - 1);
        for (int i = n - 1; i >= 0; i -= 2) z.den.co[i] = d.co[i];
    } else {
        z.den = polyl();
    }
    return z;
}

// The reflection numerator straight from K(s).
polyl direct_numerator(const reflection_conditions& c)
{
    const ::param& p = gs.param;
    polyl f = ks.num;
    if (c.two_band && p.lapasshilo2 && p.norder == p.norderhi && !c.odd_min_l && p.lgsplaneup == 0 &&
        (!p.plasym || p.passf == p.passfhi)) {
        const long double w = p.cutfr != 0.0 ? static_cast<long double>(p.bw) / p.cutfr : 0.0L;
        f = lowpass_to_bandpass(ks, w).num;
    }
    if (itype == 0 || itype == 12) f = hurwitz_polynomial(f);
    f.trim();
    return f;
}

// The reflection numerator from the mismatch of the terminations: F F* proportional to
// |K|^2 + g^2 (1 + |K|^2), g = (1 - r)/(1 + r), scaled to the ripple level at the band edge.
polyl mismatch_power(const reflection_conditions& c, long double r, const poly2l& b)
{
    const long double x = c.two_band && (!even(ks.param.norder) || c.asymmetric_k)
                              ? static_cast<long double>(bw2) / cutfr
                              : 1.0L;
    poly2l k = ks;
    const long double level = k.magnitude(complexl(0.0L, x));
    if (level != 0.0L) k.num /= level;
    k.num.scale_poly(atten);
    if (itype == 12)
        k.negate();
    else
        k.mirror_product();
    const long double g = (1.0L - r) / (1.0L + r);
    polyl p;
    if ((even(norder) && (itype == 3 || itype == 6) && !evenor) || itype == 12 ||
        (itype == 6 && !c.two_band && !checked(main_controls.StandardCut) && r != 1.0L))
        p = b.den - b.num * (4.0L * r);
    else
        p = k.num + k.den * (g * g);
    p.trim();
    return p;
}

polyl factor(const polyl& p, const reflection_conditions& c)
{
    const long double centre = c.eq_centre ? static_cast<long double>(gsproto.param.rmid) : 0.0L;
    return spectral_factor(p, c.eq_factor, c.odd_min_l, centre);
}

// Whether the band-pass transform of the reflection coefficient applies.
bool band_pass_transform_applies(const reflection_conditions& c, long double r)
{
    if (r == 0.0L || c.skip_bp) return false;
    if (!even(ks.param.norder) || !c.asymmetric_k) return true;
    const ::param& p = gs.param;
    if (p.itype != p.itypes) return false;
    if (p.itypes < 4 || p.itypes > 6) return true;
    return p.ldb ? nearly_equal(p.stopdb, p.stopdbhi, 1e-4) : nearly_equal(p.passf, p.passfhi, 1e-4);
}

// The cascade of the reflection coefficient rho = F / E: from K's kept zeros and the prototype's
// kept poles where F is K's numerator (the plain Elliptic low pass, whose reflection zeros and
// poles crowd the band edge at high orders and sharp transitions, where the roots of the 80-bit
// coefficients lose them), otherwise from the roots of rho's coefficients. The level of F comes
// from K's coefficients, normalised where they are least accurate (at the band edge, among the
// crowded zeros): with the roots at hand, rho and its cascade are scaled to |rho| = 1 at a
// transmission zero, where a lossless two-port reflects all.
void reflection_cascade(poly2l& rho)
{
    static rootl zeros;
    static rootl poles;
    static rootl transmission;
    if (!kept_reflection_roots(rho, ks, zeros, poles, transmission)) {
        robiq.from_rational(rho);
        return;
    }
    robiq.from_roots(zeros, poles, rho);
    for (int i = 1; i <= transmission.or; ++i) {
        const complexl t = transmission.root[i];
        if (t.re != 0.0L || !(t.im > 0.0L) || !std::isfinite(t.im)) continue;
        const long double m = abs(robiq.evaluate(t));
        if (!(m > 0.0L) || !std::isfinite(m)) break;
        robiq /= m;
        rho.num.scale_poly(1.0L / m);
        break;
    }
}

void fill_reflection_params()
{
    for (poly2l* f : {&zs, &ro, &roproto}) {
        fill_param_from_main(f->param);
        f->param.rmid = gsproto.param.rmid;
    }
}

}  // namespace

void compute_input_impedance()
{
    if (ro.val) return;
    if (gs.den.or == 0 || gsproto_cir.den.or == 0 || !gsproto_cir.val) gs.val = 0;
    if (!gs.val) {
        run_compute_continuous_transfer();
        if (!gs.val) {
            ro.val = 0;
            return;
        }
    }
    reflection_conditions c = take_conditions();
    double rg = dist_terminations ? static_cast<double>(TRg) : rgvalue;
    const double rl = dist_terminations ? static_cast<double>(TRl) : rlvalue;
    long double r = (diplex || diplex2) ? 0.0L : static_cast<long double>(rg) / rl;
    if (!c.user_defined) {
        ro.clear();
        roproto.clear();
        zs.clear();
        zsynth.clear();
        robiq.clear();
        roproto.num = constant_poly(1.0L);
        roproto.den = constant_poly(1.0L);
    }
    clamp_even_order(r, rg, rl, c);
    if (rl == 0.0) {
        show_notice("ERROR!", "Load Resistance Is zero", "Load Resistance Must be non-zero");
        gs.val = 0;
        return;
    }

    const long double k0 = prototype_gain();
    const long double k1 = rl / (static_cast<long double>(rg) + rl);
    poly2l cir = gsproto_cir;
    cir.num.scale_poly(k0 * k1);
    poly2l b = cir;
    b.mirror_product();
    if (itype == 2 && norderhi == 0 && !gsplane.modplane && !gsprotoplane.modplane)
        for (int i = 4 * gprzero.or + 1; i <= b.den.or - 1; ++i) b.den.co[i] = 0.0L;
    zs.num.or = zs.den.or = 0;
    zsynth.num.or = zsynth.den.or = 0;

    const polyl& d = cir.den;
    const bool doubly = r != 0.0L && !diplex && !diplex2 && b.den.co[0] != 0.0L;
    bool go_to_exits = false;  // the singly terminated case goes straight to the exits
    if (doubly && b.den.or < 1) {
        // Constant prototype denominator.
        zs.num = constant_poly(1.0L);
        zs.den = constant_poly(1.0L);
        roproto = zs;
        ro = roproto;
        robiq = polyml(ro);
    } else if (doubly) {
        polyl f;
        const bool stopband_types = itype == 2 || itype == 3 || itype == 4 || itype == 5 || itype == 6 ||
                                    itype == 12 ||
                                    (itype == 0 && checked(main_controls.StandardCut) && norder > 1 &&
                                     c.entered_equal);
        if (!c.user_defined && !c.proto_moved && stopband_types) {
            if (!ks.val) run_compute_stopband_prototype();
            const bool direct_types = itype == 0 || itype == 3 || itype == 5 || itype == 6 || itype == 12;
            if (!normalize_only && (c.clamped || r == 1.0L || (direct_types && c.entered_equal))) {
                f = direct_numerator(c);
                c.direct_num = true;
            } else {
                f = factor(mismatch_power(c, r, b), c);
                // A factorisation that misses the design's order (the reflection zeros of a sharp
                // elliptic design between unequal terminations crowd the pass edge closer than
                // the 80-bit roots resolve): F from the multi-precision factor.
                static polyl precise_f;
                if (f.or != cir.den.or && cir.den.or >= 1 && precise_mismatch_numerator(precise_f)) {
                    f = precise_f;
                    f.scale_poly(cir.den.co[cir.den.or]);
                }
            }
        } else if (!c.user_defined && !c.proto_moved && gvalue_reflection_numerator(rg, rl, f)) {
            // "Gvals": the reflection of the typed ladder itself. The power difference
            // 1 - |G|^2 of an all-pole ladder cancels down to its zeros at the origin, whose
            // 80-bit roots would scatter about it.
        } else {
            f = factor(b.den - b.num * (4.0L * r), c);
        }
        const ::param& p = gs.param;
        // The reflection form of "Hi/Lo 2" takes the low-pass denominator of a symmetric band
        // design, which the prototype driver keeps for the prototype it rebuilt; for any other
        // prototype what it holds is an earlier design's, and the design's own D stands.
        polyl e = cir.den;
        if (p.lapasshilo2 &&
            (!even(p.norder) || !(nearly_equal(p.prg, p.prl, 1e-4) || p.lamatchz || c.asymmetric_k)) &&
            lowpass_denominator_kept_for(cir.den))
            e = proto_work;
        roproto.num = f;
        roproto.den = e;
        if (c.two_band && narrow_band) {
            rootl poles = e.roots();
            adjust_root_set(poles);
            e = polyl(poles);
            // A numerator from the factorisation is in the real band already (the factorisation
            // carries its roots there for a narrow two-band design); one from K(s) is carried now.
            factor_roots = f.roots();
            if (c.direct_num) {
                adjust_root_set(factor_roots);
                f = polyl(factor_roots);
            }
            // A band rebuilt on its entered edges (narrow Hourglass and Chebyshev II) is not the
            // carried-back one: its E and F come from the rebuilt design, rounded from
            // multi-precision.
            static polyp rebuilt_e;
            static polyp rebuilt_f;
            if (!c.user_defined && !c.proto_moved && !p.lapasshilo2 &&
                precise_narrow_band_reflection(rebuilt_e, rebuilt_f)) {
                const bool negative = f.or >= 0 && f.co[f.or] < 0.0L;
                e = polyl(rebuilt_e);
                f = polyl(rebuilt_f);
                if (negative) f.negate_in_place();
                poles = e.roots();
                factor_roots = f.roots();
            }
            roproto.num = f;
            roproto.den = e;
            if (!c.user_defined) {
                rootl zeros = factor_roots;
                robiq.from_roots(zeros, poles, roproto);
            }
        } else if (!c.user_defined) {
            reflection_cascade(roproto);
        }
        if (itype != 9) {
            roproto.normalize();
            zs.num = roproto.den + roproto.num;
            zs.den = roproto.den - roproto.num;
            if (zs.den.or > zs.num.or) zs.reciprocal();
            zs.den.or = zs.num.or - 1;
            if (zs.den.or < 0) zs.den = polyl();
            const long double z0 = zs.num.co[0];
            if (z0 != 0.0L) {
                zs.num /= z0;
                zs.den /= z0;
            }
            if (c.two_band) {
                bool off_axis_zero = false;
                for (int i = 1; i <= zerosor(); ++i)
                    if (zerosco(i) < 0.0L || zeroscoim(i) != 0.0L) off_axis_zero = true;
                const bool keep = (norderhi <= 1 || norder <= 1) && zerosor() != 0 && off_axis_zero;
                if (!keep) zs.den.co[0] = 0.0L;
            }
        }
    } else {
        // Singly terminated: the impedance from the even and odd parts of D. A narrow band rebuilt
        // on its entered edges takes the rebuilt denominator, in the real band already; `d` is the
        // widened design's, whose roots are not this band's.
        static polyl rebuilt_k;
        const bool rebuilt = c.two_band && narrow_band && !c.user_defined && !c.proto_moved &&
                             narrow_band_reflection_numerator(rebuilt_k) && gsproto.den.or == d.or;
        if (itype != 9 && b.den.co[0] != 0.0L) zs = even_odd_impedance(rebuilt ? gsproto.den : d);
        go_to_exits = true;
    }
    if (!go_to_exits && itype != 9) zsynth = even_odd_impedance(d);

    if (c.user_defined) {
        rgrovalue = rgvalue;
        ro.val = 1;
        return;
    }
    ro = roproto;
    if (itype == 9) ro.num.scale_poly((static_cast<long double>(rg) - rl) / (static_cast<long double>(rg) + rl));
    fill_reflection_params();
    const long double to_rad = 1.0L / cutfr;
    if (normalize_only) {
        fill_param_from_main(gs.param);
        gs.param.rmid = gsproto.param.rmid;
        gs.scale_variable(to_rad);
        gs.normalize();
        robiq.scale_variable(to_rad);
        roproto.val = 1;
        ro.val = 1;
        rgrovalue = rgvalue;
        return;
    }
    if (hipas) {
        if (r != 0.0L) {
            ro = invert_variable(ro);
            robiq.invert_variable();
        }
    } else if (bpass) {
        if (band_pass_transform_applies(c, r)) {
            const long double w = static_cast<long double>(bw) / cutfr;
            robiq.lowpass_to_bandpass(w);
            ro.lowpass_to_bandpass(w);
        }
        adjust_band_pass_reflection_zeros(c.odd_min_l, c.direct_num);
    }
    robiq.scale_variable(to_rad);
    rgrovalue = rgvalue;
    ro.val = 1;
}
