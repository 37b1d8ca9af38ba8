// The coupled-line models of two equal strips (see coupled_models.h): Kirschning and Jansen's
// coupled microstrip with Jansen's thickness widths and dispersion, Cohn's coupled stripline, and
// the synthesis of width and gap for given mode impedances.

#include "circuit/lines/coupled_models.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "circuit/lines/exact_inputs.h"
#include "circuit/lines/kept_solutions.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/strip_array.h"

namespace {

using ld = long double;

ld sq(ld x) { return x * x; }
// The fitted formulas below hold a few digits; their powers are taken in double, which is many
// times faster than the long double pow and which a design calls thousands of times.
// Their exponentials and logarithms likewise: a double's rounding, some 1e-16 of the argument,
// is far below the digits the fits hold.
ld pw(ld x, ld e) { return static_cast<ld>(std::pow(static_cast<double>(x), static_cast<double>(e))); }
ld ex(ld x) { return static_cast<ld>(std::exp(static_cast<double>(x))); }
ld lg(ld x) { return static_cast<ld>(std::log(static_cast<double>(x))); }

// ---- single microstrip of zero thickness (Hammerstad and Jensen, line_models.h) ----

ld hj_permittivity(ld u, ld er) { return microstrip_zero_thickness_permittivity(u, er); }

// Impedance of the strip with air for dielectric.
ld hj_air_impedance(ld u) { return microstrip_air_impedance(u); }

// Kirschning and Jansen (1982): the single strip's static permittivity e0 at the normalised
// frequency fn (GHz mm).
ld kj_single_permittivity(ld u, ld er, ld e0, ld fn)
{
    const ld p1 = 0.27488L + (0.6315L + 0.525L / pw(1.0L + 0.0157L * fn, 20.0L)) * u
                  - 0.065683L * ex(-8.7513L * u);
    const ld p2 = 0.33622L * (1.0L - ex(-0.03442L * er));
    const ld p3 = 0.0363L * ex(-4.6L * u) * (1.0L - ex(-pw(fn / 38.7L, 4.97L)));
    const ld p4 = 1.0L + 2.751L * (1.0L - ex(-pw(er / 15.916L, 8.0L)));
    return er - (er - e0) / (1.0L + p1 * p2 * pw((0.1844L + p3 * p4) * fn, 1.5763L));
}

// The exponent R17 of the single strip's impedance dispersion.
ld kj_r17(ld u, ld er, ld fn)
{
    const ld r1 = 0.03891L * pw(er, 1.4L);
    const ld r2 = 0.267L * pw(u, 7.0L);
    const ld r7 = 1.206L - 0.3144L * ex(-r1) * (1.0L - ex(-r2));
    const ld r10 = 0.00044L * pw(er, 2.136L) + 0.0184L;
    const ld f6 = pw(fn / 19.47L, 6.0L);
    const ld r11 = f6 / (1.0L + 0.0962L * f6);
    const ld r12 = 1.0L / (1.0L + 0.00245L * u * u);
    const ld r15 = 0.707L * r10 * pw(fn / 12.3L, 1.097L);
    const ld r16 = 1.0L + 0.0503L * er * er * r11 * (1.0L - ex(-pw(u / 15.0L, 6.0L)));
    return r7 * (1.0L - 1.1241L * r12 / r16 * ex(-0.026L * pw(fn, 1.15656L) - r15));
}

// The single strip's static impedance z0 (permittivity e0, dispersed permittivity e) at fn.
ld kj_single_impedance(ld u, ld er, ld e0, ld e, ld z0, ld fn)
{
    const ld r3 = 4.766L * ex(-3.228L * pw(u, 0.641L));
    const ld r4 = 0.016L + pw(0.0514L * er, 4.524L);
    const ld r5 = pw(fn / 28.843L, 12.0L);
    const ld r6 = 22.2L * pw(u, 1.92L);
    const ld r8 = 1.0L + 1.275L * (1.0L - ex(-0.004625L * r3 * pw(er, 1.674L)
                                                   * pw(fn / 18.365L, 2.745L)));
    const ld e6 = pw(er - 1.0L, 6.0L);
    const ld r9 = 5.086L * r4 * r5 / (0.3838L + 0.386L * r4) * ex(-r6)
                  / (1.0L + 1.2992L * r5) * e6 / (1.0L + 10.0L * e6);
    const ld r13 = 0.9408L * pw(e, r8) - 0.9603L;
    const ld r14 = (0.9408L - r9) * pw(e0, r8) - 0.9603L;
    return z0 * pw(r13 / r14, kj_r17(u, er, fn));
}

// ---- the static coupled pair (Kirschning and Jansen 1984) ----

// The even-mode term Q4 of the impedance formulas at width u and gap g.
ld kj_q4(ld u, ld g)
{
    const ld q1 = 0.8695L * pw(u, 0.194L);
    const ld q2 = 1.0L + 0.7519L * g + 0.189L * pw(g, 2.31L);
    const ld q3 = 0.1975L + pw(16.6L + pw(8.4L / g, 6.0L), -0.387L)
                  + lg(pw(g, 10.0L) / (1.0L + pw(g / 3.4L, 10.0L))) / 241.0L;
    const ld eg = ex(-g);
    return 2.0L * q1 / (q2 * (eg * pw(u, q3) + (2.0L - eg) * pw(u, -q3)));
}

struct static_mode {
    ld z, e;
};

// `q4` is kj_q4(u, g), which both modes read.
static_mode kj_even(ld u, ld g, ld er, ld q4)
{
    const ld v = u * (20.0L + g * g) / (10.0L + g * g) + g * ex(-g);
    const ld ee = hj_permittivity(v, er);
    const ld za = hj_air_impedance(u);
    // Z1 sqrt(e1/ee) / (1 - Z1 sqrt(e1) Q4 / eta0) with Z1 = za / sqrt(e1), e1 the single
    // strip's permittivity
    return {za / std::sqrt(ee) / (1.0L - za * q4 / eta0), ee};
}

static_mode kj_odd(ld u, ld g, ld er, ld q4)
{
    const ld e1 = hj_permittivity(u, er);
    const ld ao = 0.7287L * (e1 - (er + 1.0L) / 2.0L) * (1.0L - ex(-0.179L * u));
    const ld bo = 0.747L * er / (0.15L + er);
    const ld co = bo - (bo - 0.207L) * ex(-0.414L * u);
    const ld dodd = 0.593L + 0.694L * ex(-0.562L * u);
    const ld eo = ((er + 1.0L) / 2.0L + ao - e1) * ex(-co * pw(g, dodd)) + e1;
    const ld q2 = 1.0L + 0.7519L * g + 0.189L * pw(g, 2.31L);
    const ld q5 = 1.794L + 1.14L * lg(1.0L + 0.638L / (g + 0.517L * pw(g, 2.43L)));
    const ld q6 = 0.2305L + lg(pw(g, 10.0L) / (1.0L + pw(g / 5.8L, 10.0L))) / 281.3L
                  + lg(1.0L + 0.598L * pw(g, 1.154L)) / 5.1L;
    const ld q7 = (10.0L + 190.0L * g * g) / (1.0L + 82.3L * g * g * g);
    const ld q8 = ex(-6.5L - 0.95L * lg(g) - pw(g / 0.15L, 5.0L));
    const ld q9 = lg(q7) * (q8 + 1.0L / 16.5L);
    const ld q10 = q4 - q5 / q2 * ex(q6 * lg(u) * pw(u, -q9));
    const ld za = hj_air_impedance(u);
    return {za / std::sqrt(eo) / (1.0L - za * q10 / eta0), eo};
}

// ---- dispersion of the pair (Kirschning and Jansen 1984) ----

coupled_modes kj_dispersion(const coupled_modes& m0, ld u, ld g, ld er, ld fn)
{
    // permittivities
    const ld p1 = 0.27488L + (0.6315L + 0.525L / pw(1.0L + 0.0157L * fn, 20.0L)) * u
                  - 0.065683L * ex(-8.7513L * u);
    const ld p2 = 0.33622L * (1.0L - ex(-0.03442L * er));
    const ld p3 = 0.0363L * ex(-4.6L * u) * (1.0L - ex(-pw(fn / 38.7L, 4.97L)));
    const ld p4 = 1.0L + 2.751L * (1.0L - ex(-pw(er / 15.916L, 8.0L)));
    const ld p5 = 0.334L * ex(-3.3L * pw(er / 15.0L, 3.0L)) + 0.746L;
    const ld p6 = p5 * ex(-pw(fn / 18.0L, 0.368L));
    const ld p7 = 1.0L + 4.069L * p6 * pw(g, 0.479L)
                         * ex(-1.347L * pw(g, 0.595L) - 0.17L * pw(g, 2.5L));
    const ld fe = p1 * p2 * pw((p3 * p4 + 0.1844L * p7) * fn, 1.5763L);
    const ld p8 = 0.7168L * (1.0L + 1.076L / (1.0L + 0.0576L * (er - 1.0L)));
    const ld p9 = p8 - 0.7913L * (1.0L - ex(-pw(fn / 20.0L, 1.424L)))
                           * std::atan(2.481L * pw(er / 8.0L, 0.946L));
    const ld p10 = 0.242L * pw(er - 1.0L, 0.55L);
    const ld p11 = 0.6366L * (ex(-0.3401L * fn) - 1.0L)
                   * std::atan(1.263L * pw(u / 3.0L, 1.629L));
    const ld p12 = p9 + (1.0L - p9) / (1.0L + 1.183L * pw(u, 1.376L));
    const ld p13 = 1.695L * p10 / (0.414L + 1.605L * p10);
    const ld p14 = 0.8928L + 0.1072L * (1.0L - ex(-0.42L * pw(fn / 20.0L, 3.215L)));
    const ld p15 = std::fabs(1.0L - 0.8928L * (1.0L + p11) * p12
                                        * ex(-p13 * pw(g, 1.092L)) / p14);
    const ld fo = p1 * p2 * pw((p3 * p4 + 0.1844L) * fn * p15, 1.5763L);
    coupled_modes m;
    m.ee = er - (er - m0.ee) / (1.0L + fe);
    m.eo = er - (er - m0.eo) / (1.0L + fo);

    // even-mode impedance
    const ld q11 = 0.893L * (1.0L - 0.3L / (1.0L + 0.7L * (er - 1.0L)));
    const ld f491 = pw(fn / 20.0L, 4.91L);
    const ld q12 = 2.121L * f491 / (1.0L + q11 * f491) * ex(-2.87L * g) * pw(g, 0.902L);
    const ld q13 = 1.0L + 0.038L * pw(er / 8.0L, 5.1L);
    const ld e15 = pw(er / 15.0L, 4.0L);
    const ld q14 = 1.0L + 1.203L * e15 / (1.0L + e15);
    const ld q15 = 1.887L * ex(-1.5L * pw(g, 0.84L)) * pw(g, q14)
                   / (1.0L + 0.41L * pw(fn / 15.0L, 3.0L) * pw(u, 2.0L / q13)
                                / (0.125L + pw(u, 1.626L / q13)));
    const ld q16 = q15 * (1.0L + 9.0L / (1.0L + 0.403L * sq(er - 1.0L)));
    const ld q17 = 0.394L * (1.0L - ex(-1.47L * pw(u / 7.0L, 0.672L)))
                   * (1.0L - ex(-4.25L * pw(fn / 20.0L, 1.87L)));
    const ld q18 = 0.61L * (1.0L - ex(-2.31L * pw(u / 8.0L, 1.593L)))
                   / (1.0L + 6.544L * pw(g, 4.17L));
    const ld q19 = 0.21L * pw(g, 4.0L)
                   / ((1.0L + 0.18L * pw(g, 4.9L)) * (1.0L + 0.1L * u * u)
                      * (1.0L + pw(fn / 24.0L, 3.0L)));
    const ld q20 = q19 * (0.09L + 1.0L / (1.0L + 0.1L * pw(er - 1.0L, 2.7L)));
    const ld u25 = pw(u, 2.5L);
    const ld q21 = std::fabs(1.0L - 42.54L * pw(g, 0.133L) * ex(-0.812L * g) * u25
                                        / (1.0L + 0.033L * u25));
    const ld re = pw(fn / 28.843L, 12.0L);
    const ld qe = 0.016L + pw(0.0514L * er * q21, 4.524L);
    const ld pe = 4.766L * ex(-3.228L * pw(u, 0.641L));
    const ld e6 = pw(er - 1.0L, 6.0L);
    const ld de = 5.086L * qe * re / (0.3838L + 0.386L * qe) * ex(-22.2L * pw(u, 1.92L))
                  / (1.0L + 1.2992L * re) * e6 / (1.0L + 10.0L * e6);
    const ld ce = 1.0L
                  + 1.275L * (1.0L - ex(-0.004625L * pe * pw(er, 1.674L)
                                                * pw(fn / 18.365L, 2.745L)))
                  - q12 + q16 - q17 + q18 + q20;
    m.Ze = m0.Ze * pw((0.9408L * pw(m.ee, ce) - 0.9603L) / ((0.9408L - de) * pw(m0.ee, ce) - 0.9603L),
                      kj_r17(u, er, fn));

    // odd-mode impedance: Z0L is the single strip of the same width at this frequency
    const ld q29 = 15.16L / (1.0L + 0.196L * sq(er - 1.0L));
    const ld e2 = sq(er - 1.0L);
    const ld q25 = 0.3L * fn * fn / (10.0L + fn * fn) * (1.0L + 2.333L * e2 / (5.0L + e2));
    const ld e12 = pw((er - 1.0L) / 13.0L, 12.0L);
    const ld q26 = 30.0L - 22.2L * e12 / (1.0L + 3.0L * e12) - q29;
    const ld e15b = pw(er - 1.0L, 1.5L);
    const ld q27 = 0.4L * pw(g, 0.84L) * (1.0L + 2.5L * e15b / (5.0L + e15b));
    const ld e3 = pw(er - 1.0L, 3.0L);
    const ld q28 = 0.149L * e3 / (94.5L + 0.038L * e3);
    const ld q22 = 0.925L * pw(fn / q26, 1.536L) / (1.0L + 0.3L * pw(fn / 30.0L, 1.536L));
    const ld q23 = 1.0L + 0.005L * fn * q27
                              / ((1.0L + 0.812L * pw(fn / 15.0L, 1.9L)) * (1.0L + 0.025L * u * u));
    const ld u894 = pw(u, 0.894L);
    const ld q24 = 2.506L * q28 * u894 / (3.575L + u894) * pw((1.0L + 1.3L * u) * fn / 99.25L, 4.29L);
    const ld e1 = hj_permittivity(u, er);
    const ld z1 = hj_air_impedance(u) / std::sqrt(e1);
    const ld z1f = kj_single_impedance(u, er, e1, kj_single_permittivity(u, er, e1, fn), z1, fn);
    m.Zo = z1f + (m0.Zo * pw(m.eo / m0.eo, q22) - z1f * q23) / (1.0L + q24 + pw(0.46L * g, 2.2L) * q25);
    return m;
}

// The zero-thickness pair's per-strip capacitances times c (sqrt(eeff) / Z) of both modes.
struct mode_capacitances {
    ld even, odd;
};

mode_capacitances zero_thickness_capacitances(ld u, ld g, ld er)
{
    const ld q4 = kj_q4(u, g);
    const static_mode e = kj_even(u, g, er, q4);
    const static_mode o = kj_odd(u, g, er, q4);
    return {std::sqrt(e.e) / e.z, std::sqrt(o.e) / o.z};
}

coupled_modes microstrip_modes(ld w, ld s, ld h, ld t, ld er, ld f)
{
    const ld u = w / h, g = s / h;
    coupled_modes m;
    if (t > 0.0L) {
        // Strips of thickness t: the capacitances with the dielectric are those of thin strips
        // widened by Hammerstad and Jensen's dielectric increment, the air capacitances those
        // of strips widened by the air increment (the gap kept), and the odd mode adds the
        // walls facing each other across the gap, 2 eps0 t / s per strip, in air and with the
        // dielectric alike. (Jansen's even and odd effective widths put the odd-mode
        // permittivity 3 to 10 % above the field solution at t/h of 0.03 to 0.06.)
        const ld tn = t / h;
        const ld du1 = tn / pi * std::log(1.0L + 4.0L * std::exp(1.0L) * sq(std::tanh(std::sqrt(6.517L * u))) / tn);
        const ld dur = 0.5L * (1.0L + 1.0L / std::cosh(std::sqrt(er - 1.0L))) * du1;
        mode_capacitances c = zero_thickness_capacitances(u + dur, g, er);
        mode_capacitances c0 = zero_thickness_capacitances(u + du1, g, 1.0L);
        const ld wall = 2.0L * t / (s * eta0);
        c.odd += wall;
        c0.odd += wall;
        m.Ze = 1.0L / std::sqrt(c.even * c0.even);
        m.Zo = 1.0L / std::sqrt(c.odd * c0.odd);
        m.ee = c.even / c0.even;
        m.eo = c.odd / c0.odd;
    } else {
        const ld q4 = kj_q4(u, g);
        const static_mode even = kj_even(u, g, er, q4);
        const static_mode odd = kj_odd(u, g, er, q4);
        m.Ze = even.z;
        m.ee = even.e;
        m.Zo = odd.z;
        m.eo = odd.e;
    }
    if (f <= 0.0L) return m;
    // f h in GHz mm
    return kj_dispersion(m, u, g, er, f * h * 1e-6L);
}
// The program's single stripline of width w and thickness t between planes b apart
// (line_models.cpp): the exact map for a thin strip, Cohn's and Wheeler's thickness terms.
ld single_stripline(ld w, ld b, ld t, ld er) { return stripline_line(w / b, t / b, er).z0; }

// The complete elliptic integral K of the modulus whose complement is kp, by the
// arithmetic-geometric mean (full precision near a modulus of 1, where the program's table of
// K is a spline).
ld k_of_complement(ld kp)
{
    ld a = 1.0L, b = kp;
    for (int i = 0; i < 64 && std::fabs(a - b) > 1e-19L * a; ++i) {
        const ld m = (a + b) / 2.0L;
        b = std::sqrt(a * b);
        a = m;
    }
    return pi / (a + b);
}

// K(k) / K(k') for the modulus k, k' = sqrt(1 - k^2).
ld k_ratio(ld k)
{
    const ld kp = std::sqrt((1.0L - k) * (1.0L + k));
    return k_of_complement(kp) / k_of_complement(k);
}

coupled_modes stripline_modes(ld w, ld s, ld b, ld t, ld er)
{
    const ld a = pi * w / (2.0L * b);
    const ld c = pi * (w + s) / (2.0L * b);
    const ld scale = eta0 / (4.0L * std::sqrt(er));
    const ld ze0 = scale / k_ratio(std::tanh(a) * std::tanh(c));
    const ld zo0 = scale / k_ratio(std::tanh(a) / std::tanh(c));
    coupled_modes m;
    m.ee = m.eo = er;
    if (t <= 0.0L) {
        m.Ze = ze0;
        m.Zo = zo0;
        return m;
    }
    // Cohn's corrections: the fringing capacitance of a thick edge over a thin one, and the
    // single strip with and without its thickness.
    const ld x = 1.0L / (1.0L - t / b);
    const ld cf_t = (2.0L * x * std::log(x + 1.0L) - (x - 1.0L) * std::log(x * x - 1.0L)) / pi;
    const ld cf_0 = 2.0L * std::log(2.0L) / pi;
    const ld zs = single_stripline(w, b, t, er);
    const ld zs0 = single_stripline(w, b, 0.0L, er);
    m.Ze = 1.0L / (1.0L / zs - cf_t / cf_0 * (1.0L / zs0 - 1.0L / ze0));
    // Odd mode: Cohn's equation 20 from gaps of 5 t, 22 below them, where the walls of the gap
    // add their plate capacitance 2 t / s (every admittance of his air formula scaled by
    // sqrt(er)). They differ by a few per cent at 5 t, so the admittances are blended over 3 t
    // to 7 t, smoothly in ln s, for a continuous model the synthesis can solve.
    const ld wide = 1.0L / zs + cf_t / cf_0 * (1.0L / zo0 - 1.0L / zs0);
    const ld eta = eta0 / std::sqrt(er);
    const ld narrow = 1.0L / zo0 + (1.0L / zs - 1.0L / zs0) - 2.0L / eta * (cf_t - cf_0)
                      + 2.0L * t / (eta * s);
    const ld lo = std::log(3.0L * t), hi = std::log(7.0L * t);
    ld blend = std::clamp((std::log(s) - lo) / (hi - lo), 0.0L, 1.0L);
    blend = blend * blend * (3.0L - 2.0L * blend);
    m.Zo = 1.0L / ((1.0L - blend) * narrow + blend * wide);
    return m;
}

bool finite_positive(const coupled_modes& m)
{
    return std::isfinite(m.Ze) && std::isfinite(m.Zo) && std::isfinite(m.ee)
           && std::isfinite(m.eo) && m.Ze > 0.0L && m.Zo > 0.0L && m.ee >= 1.0L && m.eo >= 1.0L;
}

}  // namespace

long double microstrip_dispersion_term(const tsub& sub, long double w, long double f)
{
    if (sub.tsubtype != 2 || !(f > 0.0L) || !(sub.tsubh > 0.0L) || !(w > 0.0L)) return 0.0L;
    // The term of kj_single_permittivity's denominator (f h in GHz mm), in double: a response
    // takes it at every frequency.
    const double u = static_cast<double>(w / sub.tsubh), er = static_cast<double>(sub.tsuber);
    const double fn = static_cast<double>(f * sub.tsubh * 1e-6L);
    const double p1 = 0.27488 + (0.6315 + 0.525 / std::pow(1.0 + 0.0157 * fn, 20.0)) * u
                      - 0.065683 * std::exp(-8.7513 * u);
    const double p2 = 0.33622 * (1.0 - std::exp(-0.03442 * er));
    const double p3 = 0.0363 * std::exp(-4.6 * u) * (1.0 - std::exp(-std::pow(fn / 38.7, 4.97)));
    const double p4 = 1.0 + 2.751 * (1.0 - std::exp(-std::pow(er / 15.916, 8.0)));
    return p1 * p2 * std::pow((0.1844 + p3 * p4) * fn, 1.5763);
}

void microstrip_single_at(const tsub& sub, long double w, long double f, long double& z,
                          long double& sqere)
{
    const ld F = microstrip_dispersion_term(sub, w, f);
    if (!(F > 0.0L) || !(z > 0.0L)) return;
    const ld er = sub.tsuber, e0 = sqere * sqere;
    const ld e = er - (er - e0) / (1.0L + F);
    z = kj_single_impedance(w / sub.tsubh, er, e0, e, z, f * sub.tsubh * 1e-6L);
    sqere = std::sqrt(e);
}

void hairpin_bend_at_centre(tseg& g, const tsub& sub, const param& p)
{
    if (sub.tsubtype != 2 || g.iport != 0 || !(g.So > 0.0L) || g.seglfat || g.lcorner || g.lgaponly)
        return;
    microstrip_single_at(sub, g.segWid, static_cast<ld>(p.cutfr) / (2.0L * pi), g.Zo, g.sqere);
    g.Vo = light_speed / g.sqere;
    g.PVo = 100.0L * g.Vo / light_speed;
    g.Lo = g.Zo / g.Vo;
    g.Co = 1.0L / (g.Zo * g.Vo);
}

bool coupled_kind_supported(int tsubtype) { return tsubtype == 1 || tsubtype == 2; }

namespace {

// The modes of coupled_line_modes for inputs it has checked; false where the models give none.
bool modes_of(int kind, ld h, ld t, ld er, ld w, ld s, ld f, coupled_modes& m)
{
    coupled_modes r;
    if (kind == 2) {
        r = microstrip_modes(w, s, h, t, er, f);
    } else if (kind == 1) {
        if (t >= h) return false;
        r = stripline_modes(w, s, h, t, er);
    } else {
        return false;
    }
    if (!finite_positive(r)) return false;
    m = r;
    return true;
}

// The modes kept by the exact bytes of their inputs (the models read nothing of the substrate
// but its kind, height, thickness and permittivity). A design's trials take the modes of each
// array member's width and gap at the design centre over and over (each response, band-edge
// check and member fit builds its line models again), some two and a half times per
// cross-section, and a pair costs some seventy powers and exponentials. What the store answers
// is what the models compute again, bit for bit. It keeps its most recently used 32768 and,
// while a command holds the line solutions, up to 262144 (about 50 MB; kept_solutions.h).
struct modes_kept {
    bool ok = false;
    coupled_modes m;
};
using modes_key = exact_key<7>;

std::mutex modes_lock;

line_solutions::recent_store<modes_key, modes_kept>& modes_store()
{
    static line_solutions::recent_store<modes_key, modes_kept> kept(32768, 262144);
    static auto& registered = line_solutions::trimmed_on_release(kept, modes_lock);
    return registered;
}

}  // namespace

bool coupled_line_modes(const tsub& sub, long double w, long double s, long double f,
                        coupled_modes& m)
{
    if (!(w > 0.0L) || !(s > 0.0L) || !std::isfinite(w) || !std::isfinite(s)) return false;
    const ld h = sub.tsubh, t = sub.tsubt, er = sub.tsuber;
    if (!(h > 0.0L) || !(er >= 1.0L) || !(t >= 0.0L)) return false;
    if (!coupled_kind_supported(sub.tsubtype)) return false;
    // the width and gap first: they tell most keys apart within their first bytes
    const modes_key key = exact_key_of<7>({w, s, f, h, t, er, static_cast<ld>(sub.tsubtype)});
    {
        const std::lock_guard<std::mutex> hold(modes_lock);
        if (const modes_kept* found = modes_store().find(key)) {
            if (found->ok) m = found->m;
            return found->ok;
        }
    }
    modes_kept solved;
    solved.ok = modes_of(sub.tsubtype, h, t, er, w, s, f, solved.m);
    {
        const std::lock_guard<std::mutex> hold(modes_lock);
        modes_store().put(key, solved);
    }
    if (solved.ok) m = solved.m;
    return solved.ok;
}

bool pair_field_correction_of(const tsub& sub, long double w, long double s, pair_field_correction& out)
{
    if (sub.tsubtype != 2) return false;
    struct kept {
        long double h, t, er, w, s;
        pair_field_correction k;
    };
    thread_local std::vector<kept> cache;
    for (const kept& e : cache)
        if (e.h == sub.tsubh && e.t == sub.tsubt && e.er == sub.tsuber && e.w == w && e.s == s) {
            out = e.k;
            return true;
        }
    coupled_modes closed;
    strip_array_capacitances c;
    if (!coupled_line_modes(sub, w, s, 0.0L, closed) || !strip_array_solve(sub, w, {s}, c)) return false;
    const ld ce = c.at(0, 0) + c.at(0, 1), co = c.at(0, 0) - c.at(0, 1);
    const ld ce0 = c.air(0, 0) + c.air(0, 1), co0 = c.air(0, 0) - c.air(0, 1);
    if (!(co > 0.0L) || !(co0 > 0.0L) || !(ce > 0.0L) || !(ce0 > 0.0L)) return false;
    pair_field_correction k;
    k.ze = 1.0L / (light_speed * std::sqrt(ce * ce0)) / closed.Ze;
    k.zo = 1.0L / (light_speed * std::sqrt(co * co0)) / closed.Zo;
    k.ee = ce / ce0 - closed.ee;
    k.eo = co / co0 - closed.eo;
    if (!std::isfinite(k.ze) || !std::isfinite(k.zo) || !std::isfinite(k.ee) || !std::isfinite(k.eo)) return false;
    if (cache.size() >= 64) cache.erase(cache.begin());
    cache.push_back({sub.tsubh, sub.tsubt, sub.tsuber, w, s, k});
    out = k;
    return true;
}

bool coupled_line_modes_corrected(const tsub& sub, long double w, long double s, long double f,
                                  const pair_field_correction& k, coupled_modes& m)
{
    coupled_modes at0, atf;
    if (!coupled_line_modes(sub, w, s, 0.0L, at0) || !coupled_line_modes(sub, w, s, f, atf)) return false;
    const ld er = sub.tsuber;
    const auto dispersed = [er](ld e0, ld ef, ld e) {
        if (!(er > ef)) return ef;
        const ld F = (ef - e0) / (er - ef);
        return er - (er - e) / (1.0L + F);
    };
    coupled_modes r;
    r.Ze = k.ze * atf.Ze;
    r.Zo = k.zo * atf.Zo;
    r.ee = dispersed(at0.ee, atf.ee, at0.ee + k.ee);
    r.eo = dispersed(at0.eo, atf.eo, at0.eo + k.eo);
    if (!finite_positive(r)) return false;
    m = r;
    return true;
}

bool newton_step_2d(long double r0, long double r1, long double a0, long double a1, long double b0,
                    long double b1, long double hx, long double hy, long double& dx, long double& dy)
{
    const long double j00 = (a0 - r0) / hx, j10 = (a1 - r1) / hx;
    const long double j01 = (b0 - r0) / hy, j11 = (b1 - r1) / hy;
    const long double det = j00 * j11 - j01 * j10;
    if (!std::isfinite(det) || det == 0.0L) return false;
    dx = -(j11 * r0 - j01 * r1) / det;
    dy = -(-j10 * r0 + j00 * r1) / det;
    return std::isfinite(dx) && std::isfinite(dy);
}

namespace {

// The Newton search of coupled_line_dimensions.
bool search_dimensions(const tsub& sub, ld Ze, ld Zo, ld f, ld& w, ld& s)
{
    const ld h = sub.tsubh;
    // The residual in the logarithms of the impedances at x = (ln w/h, ln s/h).
    const auto residual = [&](ld xu, ld xg, ld& r0, ld& r1) {
        coupled_modes m;
        if (!coupled_line_modes(sub, h * std::exp(xu), h * std::exp(xg), f, m)) return false;
        r0 = std::log(m.Ze / Ze);
        r1 = std::log(m.Zo / Zo);
        return std::isfinite(r0) && std::isfinite(r1);
    };
    // Starts: the caller's, then a width of the mean impedance on a few gaps.
    std::vector<std::pair<ld, ld>> starts;
    if (w > 0.0L && s > 0.0L) starts.push_back({std::log(w / h), std::log(s / h)});
    for (ld g : {0.3L, 0.05L, 1.5L, 0.01L, 5.0L}) starts.push_back({0.0L, std::log(g)});
    constexpr ld tolerance = 1e-13L;
    constexpr int max_steps = 100;
    for (auto [xu, xg] : starts) {
        ld r0 = 0, r1 = 0;
        if (!residual(xu, xg, r0, r1)) continue;
        for (int step = 0; step < max_steps; ++step) {
            const ld norm = std::hypot(r0, r1);
            if (norm < tolerance) {
                w = h * std::exp(xu);
                s = h * std::exp(xg);
                return true;
            }
            constexpr ld d = 1e-7L;
            ld a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            if (!residual(xu + d, xg, a0, a1) || !residual(xu, xg + d, b0, b1)) break;
            ld du = 0, dg = 0;
            if (!newton_step_2d(r0, r1, a0, a1, b0, b1, d, d, du, dg)) break;
            // At most a factor e in either dimension per step, halved until the residual falls.
            const ld big = std::fmax(std::fabs(du), std::fabs(dg));
            if (big > 1.0L) {
                du /= big;
                dg /= big;
            }
            bool moved = false;
            for (int half = 0; half < 30; ++half) {
                ld n0 = 0, n1 = 0;
                if (residual(xu + du, xg + dg, n0, n1) && std::hypot(n0, n1) < norm) {
                    xu += du;
                    xg += dg;
                    r0 = n0;
                    r1 = n1;
                    moved = true;
                    break;
                }
                du /= 2.0L;
                dg /= 2.0L;
            }
            if (!moved) break;
        }
        // a step that no longer lowers the residual at the rounding floor still counts
        if (std::hypot(r0, r1) < 1e-11L) {
            w = h * std::exp(xu);
            s = h * std::exp(xg);
            return true;
        }
    }
    return false;
}

}  // namespace

bool coupled_line_dimensions(const tsub& sub, long double Ze, long double Zo, long double f,
                             long double& w, long double& s)
{
    if (!coupled_kind_supported(sub.tsubtype) || !(Ze > Zo) || !(Zo > 0.0L)) return false;
    // Each tuning pass of a filter and each trial of a refusal asks again for the sections it
    // sized before, and a search takes some twenty evaluations of the models. The answers are
    // kept by their exact inputs (the models read nothing of the substrate but its kind, height,
    // thickness and permittivity; the width and gap are the search's start), the oldest dropped
    // past the bound (some 7 MB): a refusal's trials come back to a section some 20,000
    // searches later.
    using key = exact_key<9>;
    struct answer {
        bool ok = false;
        ld w = 0, s = 0;
    };
    thread_local std::map<key, answer> kept;
    thread_local std::deque<std::map<key, answer>::iterator> order;  // oldest first
    const key k = exact_key_of<9>({static_cast<ld>(sub.tsubtype), sub.tsubh, sub.tsubt, sub.tsuber, Ze, Zo, f, w, s});
    const auto at = kept.find(k);
    if (at != kept.end()) {
        if (at->second.ok) {
            w = at->second.w;
            s = at->second.s;
        }
        return at->second.ok;
    }
    const bool ok = search_dimensions(sub, Ze, Zo, f, w, s);
    constexpr std::size_t bound = 32768;
    if (order.size() >= bound) {
        kept.erase(order.front());
        order.pop_front();
    }
    order.push_back(kept.emplace(k, answer{ok, w, s}).first);
    return ok;
}

bool coupled_array_member_modes(const tsub& sub, long double w, long double s, long double f,
                                coupled_modes& m)
{
    coupled_modes pair;
    if (!coupled_line_modes(sub, w, s, f, pair)) return false;
    long double root = 1;
    const ld z1 = sub.line_impedance_at(w, root);
    if (!(z1 > 0.0L) || !std::isfinite(z1)) return false;
    // Per-strip capacitances times c: sqrt(eeff) / Z with the dielectric, 1 / (Z sqrt(eeff)) in
    // air; each mode gives up half the single strip's.
    const auto share = [&](ld z, ld e, ld& zm, ld& em) {
        const ld c = std::sqrt(e) / z - root / (2.0L * z1);
        const ld c0 = 1.0L / (z * std::sqrt(e)) - 1.0L / (2.0L * z1 * root);
        if (!(c > 0.0L) || !(c0 > 0.0L)) return false;
        zm = 1.0L / std::sqrt(c * c0);
        em = std::max(1.0L, c / c0);
        return true;
    };
    coupled_modes r;
    if (!share(pair.Ze, pair.ee, r.Ze, r.ee) || !share(pair.Zo, pair.eo, r.Zo, r.eo)) return false;
    m = r;
    return true;
}

bool line_solver_hook(long double* modes, long double wn, long double gn, long double*, int ports,
                      const tsub& s, long double w)
{
    const long double H = s.total_height();
    coupled_modes m;
    const bool member = ports == 11 || ports == 12;
    if (member ? !coupled_array_member_modes(s, wn * H, gn * H, w / (2.0L * pi), m)
               : !coupled_line_modes(s, wn * H, gn * H, w / (2.0L * pi), m))
        return false;
    modes[0] = m.Ze;
    modes[1] = m.Zo;
    modes[2] = std::sqrt(m.ee);
    modes[3] = std::sqrt(m.eo);
    return true;
}
