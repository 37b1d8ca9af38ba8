#include "approx/prototype_from_k.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "approx/axis_extrema.h"
#include "approx/butterworth.h"
#include "approx/elliptic_zeros.h"
#include "approx/legendre.h"
#include "approx/main_window_controls.h"
#include "approx/narrow_band.h"
#include "approx/prototype_roots.h"
#include "approx/spectral.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"

namespace {

long double lead(const polyl& p)
{
    return p.or >= 0 ? p.co[p.or] : 0.0L;
}

long double magnitude_jw(const poly2l& f, long double w)
{
    return f.magnitude_jw(w);
}

// Kn := Kn / |K(j w)| when that modulus is usable (above 1e-40 and not exactly 1).
void normalize_k_at(long double w)
{
    const long double m = magnitude_jw(ks, w);
    if (std::fabs(m) > 1e-40L && m != 1.0L) ks.num /= m;
}

// The K normalisation of the closed forms: |K(j)| = 1 for a low-pass design, then Kn monic.
void normalize_closed_form_k()
{
    if (norderhi == 0) normalize_k_at(1.0L);
    ks.num /= lead(ks.num);
}

// num := den(0), so that G(0) = 1.
void unit_dc_numerator()
{
    gsproto.num = constant_poly(gsproto.den.co[0]);
}

// The poles of an all-pole closed form, collected factor by factor while its denominator is
// multiplied out: for a factor a s + b the root -b / a, for a monic quadratic s^2 + b s + c with
// b^2 < 4c the pair -b/2 +- j sqrt(c - b^2/4). Kept with the prototype, they give its cascade
// and its pole test without a root finding of the expanded product (whose roots lose accuracy as
// the order grows, where these are exact to the rounding of the factors).
class factor_poles {
public:
    void linear(const polyl& f) { add(complexl(-f.co[0] / f.co[1], 0.0L)); }
    void quadratic(const polyl& f)
    {
        const long double b = f.co[1] / f.co[2];
        const long double c = f.co[0] / f.co[2];
        const long double disc = c - b * b / 4.0L;
        if (!(disc > 0.0L)) {
            complete_ = false;  // a real pair: left to the root finder
            return;
        }
        add(complexl(-b / 2.0L, std::sqrt(disc)));
        add(complexl(-b / 2.0L, -std::sqrt(disc)));
    }
    // Keeps the poles for gsproto when every factor gave its roots.
    void keep() const
    {
        static const rootl no_zeros;
        if (complete_ && poles_.or == gsproto.den.or) keep_prototype_roots(gsproto, no_zeros, poles_);
    }

private:
    void add(complexl p)
    {
        if (poles_.or + 1 >= rootl::capacity) {
            complete_ = false;
            return;
        }
        poles_.root[++poles_.or] = p;
    }
    rootl poles_;
    bool complete_ = true;
};

// The lower edge ratio of the band: bw1/cutfr, or that of a band of fractional width k_band
// for a narrow design.
long double lower_edge_ratio()
{
    const long double lo = static_cast<long double>(bw1) / static_cast<long double>(cutfr);
    const long double k = narrow_band_threshold(norder + norderhi);
    if (static_cast<long double>(bw) / static_cast<long double>(cutfr) < k)
        return 2.0L / (k + std::sqrt(k * k + 4.0L));
    return lo;
}

// The band centre placed where |G| stops falling (even high-side orders that differ from the
// low side), the numerator scaled to |G| = 1 there, and for Hourglass the pass-band peak made 1.
void place_band_centre()
{
    if (norderhi % 2 == 0 && norderhi != norder) {
        const long double r = static_cast<long double>(bw) / static_cast<long double>(cutfr);
        const long double f = norderhi > norder ? 1.0L + 0.0005L * r : 1.0L - 0.0005L * r;
        long double w = ks.param.rmid;
        long double previous = 1e300L;
        long double current = 1e299L;
        for (int i = 0; current < previous && i < 2000; ++i) {
            previous = current;
            w *= f;
            current = magnitude_jw(gsproto, w);
        }
        ks.param.rmid = static_cast<double>(w);
    }
    // A zero (or unusable) magnitude at the centre leaves the numerator as it is.
    const long double m = magnitude_jw(gsproto, ks.param.rmid);
    if (m > 0.0L && std::isfinite(m)) gsproto.num.scale_poly(1.0L / m);
    if (itype == 5) {
        const long double lo = static_cast<long double>(bw1) / static_cast<long double>(cutfr);
        const long double hi = static_cast<long double>(bw2) / static_cast<long double>(cutfr);
        const long double rho = std::pow(hi / lo, 0.002L);
        long double w = lo;
        long double p = 0.0L;
        for (int i = 0; i < 501; ++i) {
            w *= rho;
            p = maxl(p, magnitude_jw(gsproto, w));
        }
        if (p > 0.0L) gsproto.num /= p;
    }
}

// The pass-band edges of K for an asymmetric Hourglass band design: the entered edges over the
// centre, or, for a narrow band designed widened, their images in the widened band (the
// prototype's roots are carried back by (z - j) / c + j afterwards, so the real edge w lies
// where the widened K has 1 + (w - 1) c).
std::pair<long double, long double> hourglass_band_edges()
{
    long double lo = static_cast<long double>(bw1) / static_cast<long double>(cutfr);
    long double hi = static_cast<long double>(bw2) / static_cast<long double>(cutfr);
    if (narrow_band != 0) {
        const long double c = narrow_band_scale();
        lo = 1.0L + (lo - 1.0L) * c;
        hi = 1.0L + (hi - 1.0L) * c;
    }
    return {lo, hi};
}

// A symmetric band pass as the parameter block of K describes it.
bool symmetric_band_pass_block(const ::param& p)
{
    return p.bpass != 0 && p.norder == p.norderhi && p.lapasshilo2 != 0 &&
           !(p.plasym != 0 && p.passf != p.passfhi && p.lgsplaneup == 0);
}

void construct_from_k_failed()
{
    show_notice("Error!", "Algorithm Failed", "Try Increasing Stop Band Attenuation");
}

// The lowest Elliptic order whose G(s) denominator is factored in multi-precision (below it the
// extended coefficient form meets the ripple and the attenuation to 1e-9 dB, at a fraction of the
// time).
constexpr int precise_elliptic_order = 9;

// Whether a low-pass Elliptic G(s) = Kd / D, in the cascade the response windows evaluate, still
// holds its design: the pass band's loss (from its own peak) reaches the ripple the
// characteristic function asks, 10 log10(1 + e^2), and goes no further, and the stop band's least
// loss is no less than the least loss K asks there, 10 log10(1 + e^2 |K|^2), over the same
// frequencies. The cascade comes from the kept zeros and poles where there are some, otherwise
// from G's 80-bit coefficients, and at high orders with a small attenuation the stop edge crowds
// the pass edge so closely that no set of such coefficients keeps these losses: such a G is
// refused rather than shown as the design. The frequencies are sampled evenly and, densely, at
// both edges, where the crowded ripples are.
constexpr long double elliptic_loss_tolerance_db = 1e-3L;

bool elliptic_design_holds(const poly2l& K, long double e, long double stop_edge)
{
    // The losses of the cascade the response windows show: from the kept zeros and poles where
    // the denominator was found in multi-precision.
    static polyml cascade;
    prototype_cascade(cascade, gsproto);
    const auto gain = [](long double w) { return cascade.magnitude_jw(w); };
    std::vector<long double> pass;
    std::vector<long double> stop;
    constexpr int even_samples = 2000;
    for (int i = 0; i <= even_samples; ++i) {
        pass.push_back(static_cast<long double>(i) / even_samples);
        stop.push_back(stop_edge * (1.0L + 49.0L * i / even_samples));
    }
    for (int k = 4; k <= 44; ++k) {
        const long double d = std::ldexp(1.0L, -k);
        pass.push_back(1.0L - d);
        stop.push_back(stop_edge * (1.0L + d));
    }
    long double peak = 0.0L;
    for (long double w : pass) peak = std::max(peak, gain(w));
    if (!(peak > 0.0L) || !std::isfinite(peak)) return false;
    const auto loss = [&](long double w) { return 20.0L * std::log10(peak / gain(w)); };
    long double pass_loss = 0.0L;
    for (long double w : pass) pass_loss = std::max(pass_loss, loss(w));
    const long double ripple = 10.0L * std::log10(1.0L + e * e);
    const bool pass_holds = std::fabs(pass_loss - ripple) <= elliptic_loss_tolerance_db;
    if (!(stop_edge > 1.0L) || !std::isfinite(stop_edge)) return pass_holds;
    const auto asked_loss = [&](long double w) {
        const long double k = magnitude_jw(K, w);
        return 10.0L * std::log10(1.0L + e * e * k * k);
    };
    long double stop_loss = INFINITY;
    long double asked_stop = INFINITY;
    for (long double w : stop) {
        stop_loss = std::min(stop_loss, loss(w));
        asked_stop = std::min(asked_stop, asked_loss(w));
    }
    return pass_holds && stop_loss >= asked_stop - elliptic_loss_tolerance_db;
}

// The construction from K(s) for every case the closed forms do not cover.
bool construct_from_k()
{
    const bool legendre = itype == 12;
    const long double e = atten;

    // 1. K normalisation.
    if (norderhi == 0)
        normalize_k_at(1.0L);
    else if (itype == 2 || itype == 3)
        normalize_k_at(lower_edge_ratio());

    // 2. The plain Legendre numerator keeps only the even powers from s^4 (s^2 too for an odd
    //    half order).
    if (legendre && !legendre_inverse()) {
        polyl& kn = ks.num;
        kn.co[0] = 0.0L;
        for (int i = 1; i <= kn.or; i += 2) kn.co[i] = 0.0L;
        if ((kn.or / 2) % 2 == 0 && kn.or >= 2) kn.co[2] = 0.0L;
    }

    const bool hourglass_band = itype == 5 && norderhi != 0 && !symmetric_band_pass_block(ks.param);
    if (hourglass_band) {
        const auto [lo, hi] = hourglass_band_edges();
        if (!hourglass_band_transfer(ks, lo, hi, false)) return false;
        place_band_centre();
        return true;
    }

    // 3. T = Kd Kd(-s) / (Kn Kn(-s)) (Legendre: Kd / Kn, K being the squared form already).
    static poly2l T;
    static poly2l K;
    K = ks;
    T = ks;
    if (!legendre) T.mirror_product();
    T.invert();

    // 4. Numerator.
    if (legendre && legendre_inverse()) {
        gsproto.num = hurwitz_polynomial(ks.den);
        gsproto.num.trim();
        gsproto.num /= e;
        if (is_checked_and_visible(main_controls.InvLegendre2))
            for (int i = 1; i <= gsproto.num.or; i += 2) gsproto.num.co[i] = -gsproto.num.co[i];
    } else {
        const long double c = lead(ks.num);
        if (!legendre) ks.num /= c;
        gsproto.num = ks.den;
        gsproto.num /= c * e;
    }

    // 5. Denominator polynomial: e^2 Kn Kn(-s) + Kd Kd(-s) (Hourglass without the e^2).
    if (itype != 5) T.den.scale_poly(e * e);
    T.den += T.num;

    // 6., 7. The Hurwitz factor, and G(0) = 1 when the numerator has no zero at the origin.
    //    Where the generator kept K's zeros (the plain elliptic function of a low-pass
    //    prototype), the poles come from their closed form, and N and D are expanded from the
    //    zeros and poles in multi-precision: K's coefficients lose the zeros near the band edge.
    //    Otherwise, from order 9, the Elliptic sum is formed and factored in multi-precision: its
    //    poles crowd the band edge at high orders and sharp transitions, where the coefficient
    //    form in extended precision loses them (|G| peaking at +35 dB at order 12). The poles,
    //    and the numerator's zeros, are kept for the cascade of G(s): rounded to extended
    //    precision they still hold the design where D's coefficients no longer can.
    static rootl poles;
    static rootl zeros;
    static rootl reflection;
    const bool precise_denominator =
        itype == 6 && norder >= precise_elliptic_order && 2 * std::max(K.num.or, K.den.or) <= 43;
    long double ratio = 0.0L;
    static k_translations translations;
    // A symmetric band pass (equal orders) carries the low-pass function to the band later: its
    // K is the same closed form where the kept zeros say so.
    const bool closed_form =
        itype == 6 && (norderhi == 0 || norderhi == norder) &&
        kept_characteristic_zeros(K, reflection, zeros, ratio, translations) &&
        elliptic_function_poles(norder, ratio, e, poles);
    if (closed_form) {
        // The even-order translations of K carry G's poles along as they carry K's zeros.
        // The poles (all in the left half-plane) expanded in pairs of extended reals and rounded
        // once; the zeros keep their multi-precision expansion (for an untranslated K the very
        // one its denominator was made from).
        translations.apply_to_poles(poles);
        gsproto.den = rounded_polynomial_of(poles);
        gsproto.num = polyl(precise_polynomial_of(zeros));
    } else if (precise_denominator)
        gsproto.den = hurwitz_factor_precise(K.num, K.den, e * e, &poles);
    else
        gsproto.den = hurwitz_polynomial(T.den);
    if (gsproto.num.co[0] != 0.0L)
        gsproto.num.scale_poly(gsproto.den.co[0] / gsproto.num.co[0]);
    if (closed_form ||
        (precise_denominator && norderhi == 0 && axis_zeros_precise(gsproto.num, zeros)))
        keep_prototype_roots(gsproto, zeros, poles);
    // A design from the closed forms holds its ripple and attenuation by construction (its zeros
    // and poles are those of the exact design, which the table tests check to 1e-9 dB); one built
    // from K's coefficients is checked.
    if (itype == 6 && norderhi == 0 && !closed_form && !elliptic_design_holds(K, e, passf)) {
        construct_from_k_failed();
        return false;
    }

    // 8. Band placement.
    if ((itype == 3 || itype == 5 || itype == 6) && norderhi != 0) place_band_centre();
    return true;
}

}  // namespace

bool hourglass_band_transfer(poly2l& k, long double lo, long double hi, bool precise)
{
    // The generator leaves K unequal at the two pass-band edges (by up to 11 dB once scaled), and
    // one scale of K can put only one edge on the asked attenuation. The numerator's variable is
    // scaled first (s -> x s, the denominator and so the transmission zeros kept) until |K| is
    // the same at both edges, so that the one scale puts both on it.
    long double scale = 1.0L;
    equalize_asymmetric_edges(k, lo, hi, norder, norderhi, scale);

    // G's numerator Kd / (c e) with c the leading coefficient of Kn, which is made monic; then
    // T = Kd Kd(-s) / (Kn Kn(-s)).
    const long double c = lead(k.num);
    k.num /= c;
    gsproto.num = k.den;
    gsproto.num /= c * atten;
    static poly2l T;
    T = k;
    T.mirror_product();
    T.invert();

    long double g2 = 0.0L;
    if (!hourglass_scale_search(T, lo, hi, &g2, precise ? &k : nullptr)) return false;
    if (precise && 2 * std::max(k.num.or, k.den.or) <= 43)
        gsproto.den = hurwitz_factor_precise(k.num, k.den, g2);
    else
        gsproto.den = hurwitz_polynomial(T.den);
    if (gsproto.num.co[0] != 0.0L) gsproto.num.scale_poly(gsproto.den.co[0] / gsproto.num.co[0]);
    return true;
}

namespace {

// K of the last narrow band rebuilt on its edges, its numerator monic (valid while `val` is set).
poly2l& rebuilt_narrow_k()
{
    static poly2l k;
    return k;
}

}  // namespace

bool narrow_band_reflection_numerator(polyl& kn)
{
    const poly2l& k = rebuilt_narrow_k();
    if (!k.val || !gsproto.val || norderhi == 0 || narrow_band == 0) return false;
    kn = k.num;
    return true;
}

bool narrow_band_on_its_edges()
{
    rebuilt_narrow_k().val = 0;
    const bool hourglass = itype == 5 && !symmetric_band_pass_block(ks.param);
    if (!(norderhi != 0 && narrow_band != 0 && (hourglass || itype == 4))) return true;
    // The widened design's K carried into the band by the same root shift as G's roots: its
    // transmission zeros land where G's do, and its pass-band edges are the entered ones.
    poly2l& k = rebuilt_narrow_k();
    k = ks;
    k.val = 0;
    k.adjust_roots();
    const long double lo = static_cast<long double>(bw1) / static_cast<long double>(cutfr);
    const long double hi = static_cast<long double>(bw2) / static_cast<long double>(cutfr);
    // Legs given by their attenuation keep the figures asked; a band whose legs are not both
    // steep enough to have a stop edge states its one leg's figure for both.
    const double asked_lo = stopdb;
    const double asked_hi = stopdbhi;
    // The poles of the carried-back design crowd the band, where the Hurwitz factor of the
    // coefficient form in extended precision is 2e-6 dB off at the edges (6/4 over 10 %).
    if (!hourglass_band_transfer(k, lo, hi, true)) return false;
    k.val = 1;
    if (itype == 4) {
        const bool both = (norder > 2 || (norder == 2 && !evenor)) && (norderhi > 2 || (norderhi == 2 && !evenor));
        if (ldb) {
            stopdb = asked_lo;
            stopdbhi = asked_hi;
        } else if (!both) {
            stopdbhi = stopdb;
        }
        ks.param.stopdb = stopdb;
        ks.param.stopdbhi = stopdbhi;
    }
    return true;
}

void closed_form_butterworth()
{
    const int n = norder;
    const long double k = powl_signed(atten, -1.0L / static_cast<long double>(n));
    polyl& den = gsproto.den;
    factor_poles poles;
    if (n == 1) {
        den = linear_poly(1.0L, 1.0L);
        if (stcut == 0) den.co[0] *= k;
        poles.linear(den);
    } else {
        const long double c = stcut == 0 ? k * k : 1.0L;
        if (n % 2 == 0) {
            den = polyl_one;
        } else {
            den = linear_poly(1.0L, 1.0L);
            if (stcut == 0) den.co[0] *= k;
            poles.linear(den);
        }
        const long double step = pi / static_cast<long double>(n);
        long double theta = -pi / (2.0L * static_cast<long double>(n));
        for (int i = 1; i <= n / 2; ++i) {
            theta += step;
            const polyl factor = quadratic_poly(1.0L, 2.0L * k * std::sin(theta), c);
            poles.quadratic(factor);
            den *= factor;
        }
    }
    unit_dc_numerator();
    normalize_closed_form_k();
    poles.keep();
}

void closed_form_chebyshev1()
{
    const int n = norder;
    const long double e = std::sqrt(pow10l(std::fabs(dbrip) / 10.0L) - 1.0L);
    const long double a = asinhl_safe(1.0L / e) / static_cast<long double>(n);
    const long double sh = std::sinh(a);
    const long double ch = std::cosh(a);
    polyl& den = gsproto.den;
    factor_poles poles;
    if (n % 2 == 0) {
        den = polyl_one;
    } else {
        den = linear_poly(1.0L, sh);
        // A zero correction factor gives 0, as for the pole pairs.
        if (stcut == 0) den.co[0] = cutdel != 0.0L ? sh / cutdel : 0.0L;
        poles.linear(den);
    }
    for (int i = 1; i <= n / 2; ++i) {
        const long double theta =
            static_cast<long double>(2 * i - 1) * pi / (2.0L * static_cast<long double>(n));
        complexl p(sh * std::sin(theta), ch * std::cos(theta));
        if (stcut == 0) p = p / cutdel;
        if (evenor != 0) {
            const long double W = modpass_shift;
            p = sqrt((p * p + W) / (1.0L - W));
        }
        const polyl factor = quadratic_poly(1.0L, 2.0L * p.re, p.re * p.re + p.im * p.im);
        poles.quadratic(factor);
        den *= factor;
    }
    unit_dc_numerator();
    normalize_closed_form_k();
    poles.keep();
}

bool hourglass_scale_search(poly2l& T)
{
    const auto [lo, hi] = hourglass_band_edges();
    return hourglass_scale_search(T, lo, hi);
}

bool hourglass_scale_search(poly2l& T, long double lo, long double hi, long double* scale, const poly2l* k)
{
    static polyl D0;
    D0 = T.den;
    const long double edge = norderhi <= norder ? hi : lo;
    const long double t = pow10l(-std::fabs(static_cast<long double>(cutoff_atten_setting)) / 10.0L);

    // On the axis T = |Kd|^2 / (|Kd|^2 + g^2 |Kn|^2), so the scale that puts T on the target at
    // the edge is g^2 = (1/t - 1) |Kd|^2 / |Kn|^2 there, exactly. A target of 1 (no attenuation
    // at the edge), or a K that vanishes or has a pole at the edge, has no such scale.
    // With K itself given, its two polynomials are evaluated rather than their mirror products,
    // whose expanded coefficients lose a few parts in 1e7 at the edge of a narrow band.
    const complexl at(0.0L, edge);
    const long double kd = k != nullptr ? abs(k->den.evaluate(at)) : 0.0L;
    const long double kn = k != nullptr ? abs(k->num.evaluate(at)) : 0.0L;
    const long double kd2 = k != nullptr ? kd * kd : abs(T.num.evaluate(at));
    const long double kn2 = k != nullptr ? kn * kn : abs(D0.evaluate(at));
    const long double g2 = (1.0L - t) / t * kd2 / kn2;
    if (!(t > 0.0L && t < 1.0L) || !(kd2 > 0.0L) || !(kn2 > 0.0L) || !(g2 > 0.0L) || !std::isfinite(g2))
        return construct_from_k_failed(), false;
    if (scale != nullptr) *scale = g2;
    T.den = D0;
    T.den.scale_poly(g2);
    T.den += T.num;

    // Q = g^2 Kn Kn(-s) / (Kd Kd(-s)): the squared characteristic function at the found scale.
    static poly2l Q;
    Q = T;
    Q.invert();
    Q.num -= Q.den;
    long double upper = 0.0L;
    long double lower = 0.0L;
    // Q carries the scale g^2 in place of the ripple factor's e^2 (T is 1 / (1 + Q) on the
    // axis), so it is measured as it stands: scaling it by e as well would report the
    // attenuation of another design whenever the pass-band edge is not at half power.
    if (axis_zero_range(Q, 1.0L, upper, lower, true)) {
        if (hipas != 0) {
            stopdb = static_cast<double>(-lower);
            stopdbhi = static_cast<double>(-upper);
        } else {
            stopdb = static_cast<double>(-upper);
            stopdbhi = static_cast<double>(-lower);
        }
        ks.param.stopdb = stopdb;
        ks.param.stopdbhi = stopdbhi;
    }
    return true;
}

bool prototype_from_characteristic()
{
    forget_prototype_roots();
    bool ok = true;
    if (itype == 2 && norderhi == 0 && zerosor() == 0) {
        closed_form_butterworth();
    } else if (itype == 3 && norderhi == 0 && zerosor() == 0 && constrictvar == 0) {
        closed_form_chebyshev1();
    } else {
        ok = construct_from_k();
    }
    gsproto.param.rmid = ks.param.rmid;
    return ok;
}
