// Substrate line models: total height, effective permittivity and characteristic impedance of
// a strip on each medium kind, static and lossless.
//  - microstrip: Hammerstad and Jensen with their thickness correction (width increments);
//  - stripline: Cohn's exact map at zero thickness, Cohn's thick-strip increments for wide
//    strips and Wheeler's thickness ratio for narrow ones;
//  - covered microstrip and suspended substrates: the spectral-domain solution of
//    layered_strip.cpp;
//  - offset stripline (kind 6): the same spectral-domain solution with the strip between two
//    layers of one dielectric; code 21: the older thickness-corrected Hammerstad impedance of
//    design files.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "platform/handler_guard.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/exact_inputs.h"
#include "circuit/lines/layered_strip.h"
#include "circuit/lines/kept_solutions.h"
#include "circuit/lines/line_state.h"
#include "numeric/guarded.h"
#include "numeric/special.h"

namespace {
// The microstrip formulas take long double powers; the line models ask for one width's
// permittivity and impedance one after the other, the coupled models ask for the same single
// strip in both modes, and a filter's tuning passes ask for the same widths again and again: the
// last results are kept (kept_results, exact_inputs.h).

// The microstrip permittivity and impedance of width x (Hammerstad-Jensen, thickness
// included through the width increments).
long double kind2_permittivity(const tsub& s, long double x)
{
    const long double u = x / s.tsubh;
    if (u < 1e-50L)
        return s.tsuber;
    return std::fmax(1.0L, microstrip_line(u, s.tsubt / s.tsubh, s.tsuber).eeff);
}

long double kind2_impedance(const tsub& s, long double x, long double& sq)
{
    const line_quantities q = microstrip_line(x / s.tsubh, s.tsubt / s.tsubh, s.tsuber);
    sq = sqrtl_safe(std::fmax(1.0L, q.eeff));
    return q.z0;
}

long double stripline_impedance(const tsub& s, long double uH, long double tb)
{
    if (!(tb < 1.0L - 1e-4L))
        return 0.0L;
    return stripline_line(uH, tb, s.tsuber).z0;
}

// Kinds 3, 4 and 5: the strip on the layered cross section, solved in the spectral domain
// (layered_strip.cpp). The solutions are kept by their exact inputs: a design's width searches
// ask for the same widths again and again (the permittivity and the impedance of one width one
// after the other, and each tuning pass of a filter repeats its sections' searches), and a
// solution takes a few milliseconds. The store forgets its least recently used half when it grows
// past its bound (some 6 MB), and keeps far more while a command holds the solutions
// (kept_solutions.h): a refusal's trials of the page's other topologies and orders on one
// substrate ask again for widths hundreds of thousands of solutions apart, and the run that gives
// the refused design back asks for the first run's widths once more.
line_quantities layered_line(const tsub& s, long double x)
{
    layered_stack st;
    st.er = s.tsuber;
    st.h = s.tsubh;
    st.gap = s.tsubtype == 3 ? 0.0L : s.tsubs;
    st.cover = s.tsubtype == 4 ? 0.0L : s.tsubh2;
    using key = std::array<long double, 6>;
    static line_solutions::recent_store<key, line_quantities> kept(32768);
    static const bool trimmed = (line_solutions::on_release([] { kept.trim(); }), true);
    (void)trimmed;
    const key k{st.er, st.h, st.gap, st.cover, x, s.tsubt};
    // A NaN has no place in the ordering: such a width is solved (and refused) every time.
    bool ordered = true;
    for (long double v : k) ordered = ordered && !std::isnan(v);
    if (ordered)
        if (const line_quantities* found = kept.find(k)) return *found;
    const line_quantities q = layered_strip_line(st, x, s.tsubt);
    if (ordered) kept.put(k, q);
    return q;
}

// A layered kind whose cover does not clear the strip, or without a substrate, has no model.
bool layered_model_exists(const tsub& s)
{
    if (!(s.tsubh > 0.0L) || !(s.tsuber > 0.0L) || s.tsubt < 0.0L) return false;
    if (s.tsubtype != 3 && s.tsubs < 0.0L) return false;
    return s.tsubtype == 4 || s.tsubh2 > s.tsubt;
}

// The offset stripline: the strip between two planes b apart in one dielectric, its centre hs
// above the lower plane, solved as the layered strip with the dielectric under its bottom
// face as the layer and the upper plane as the cover (a thick strip as planes of charge from
// face to face, layered_strip.cpp).
long double offset_stripline_impedance(const tsub& s, long double x, long double& sq)
{
    const long double er = s.tsuber;
    const long double t = s.tsubt;
    sq = sqrtl_safe(er);
    const long double b = s.tsubh + s.tsubh2;
    const long double hs = s.tsubh;
    if (!(x > 0.0L) || !(hs > t / 2.0L) || !(b - hs > t / 2.0L)) return 0.0L;
    layered_stack st;
    st.h = hs - t / 2.0L;
    st.cover = b - st.h;
    // C/eps0 = eta0 / Z0 in air.
    const long double c = layered_strip_capacitance(st, x, true, t);
    if (!(c > 0.0L)) return 0.0L;
    return eta0 / c / sqrtl_safe(er);
}

// The older microstrip formula of design files (code 21), thickness-corrected Hammerstad.
// Used with the kind-2 effective permittivity by the lookup table and by code 21.
long double hammerstad_thick(long double uH, long double tb)
{
    long double ue = uH;
    if (tb > 1e-7L) {
        const long double a = uH <= 1.0L / (2.0L * pi) ? 4.0L * pi * uH / tb : 2.0L / tb;
        ue = uH + (1.25L * tb / pi) * (1.0L + logl_safe(a));
    }
    if (uH < 1.0L)
        return (eta0 / (2.0L * pi)) * logl_safe(std::fmax(0.001L, 8.0L / ue + ue / 4.0L));
    return eta0 / (ue + 1.393L + 0.667L * logl_safe(std::fmax(0.001L, ue + 1.444L)));
}
}  // namespace

long double microstrip_air_impedance(long double u)
{
    static kept_results<1, long double> kept;
    return kept({u}, [&] {
        const long double f =
            6.0L + (2.0L * pi - 6.0L) * expl_clamped(-powl_signed(30.666L / u, 0.7528L));
        return (eta0 / (2.0L * pi)) * logl_safe(f / u + sqrtl_safe(1.0L + (2.0L / u) * (2.0L / u)));
    });
}

long double microstrip_zero_thickness_permittivity(long double u, long double er)
{
    // In air the formula is (2 + 0 p) / 2 with p the power below, finite and positive for u
    // from 1e-30 to 1e30 (its base at most 1 + 1e31, its exponent between -5.4 and 0.92): exactly
    // 1, without its logarithms and power. The coupled models and the shaped stubs' sections ask
    // for the air permittivity of every strip they solve.
    if (er == 1.0L && u > 1e-30L && u < 1e30L) return 1.0L;
    static kept_results<2, long double> kept;
    // b is the substrate's alone: its power taken once for each permittivity.
    static kept_results<1, long double> kept_b;
    return kept({u, er}, [&] {
        const long double u2 = u * u;
        const long double u4 = u2 * u2;
        const long double a = 1.0L + logl_safe((u4 + u2 / 2704.0L) / (u4 + 0.432L)) / 49.0L
                              + logl_safe(1.0L + u * u2 / 5929.741L) / 18.7L;
        const long double b = kept_b({er}, [&] { return 0.564L * powl_signed((er - 0.9L) / (er + 3.0L), 0.053L); });
        return ((er + 1.0L) + (er - 1.0L) * powl_signed(1.0L + 10.0L / u, -a * b)) / 2.0L;
    });
}

void microstrip_width_increments(long double u, long double tn, long double er, long double& du1,
                                 long double& dur)
{
    du1 = 0.0L;
    dur = 0.0L;
    if (!(tn > 0.0L))
        return;
    const long double c = cothl_safe(sqrtl_safe(6.517L * u));
    du1 = (tn / pi) * logl_safe(1.0L + 4.0L * std::numbers::e_v<long double> / (tn * c * c));
    dur = 0.5L * (1.0L + sechl_safe(sqrtl_safe(std::fmax(0.0L, er - 1.0L)))) * du1;
}

namespace {
line_quantities microstrip_line_computed(long double u, long double tn, long double er)
{
    long double du1 = 0.0L;
    long double dur = 0.0L;
    microstrip_width_increments(u, tn, er, du1, dur);
    const long double ur = u + dur;
    const long double zr = microstrip_air_impedance(ur);
    const long double er_r = microstrip_zero_thickness_permittivity(ur, er);
    if (dur == 0.0L)
        return {zr / sqrtl_safe(er_r), er_r};
    const long double z1 = microstrip_air_impedance(u + du1);
    return {zr / sqrtl_safe(er_r), er_r * (z1 / zr) * (z1 / zr)};
}
}  // namespace

line_quantities microstrip_line(long double u, long double tn, long double er)
{
    static kept_results<3, line_quantities> kept;
    return kept({u, tn, er}, [&] { return microstrip_line_computed(u, tn, er); });
}

long double microstrip_open_end_extension(long double u, long double er, long double eeff)
{
    if (!(u > 0.0L) || !(eeff > 0.0L))
        return 0.0L;
    // Six long double powers: every stub, open end and member of a design asks for its strip's
    // extension at each realisation, and the tuning passes ask for the same strips again.
    static kept_results<3, long double> kept;
    return kept({u, er, eeff}, [&] {
        const long double e81 = powl_signed(eeff, 0.81L);
        const long double u85 = powl_signed(u, 0.8544L);
        const long double x1 = 0.434907L * (e81 + 0.26L) / (e81 - 0.189L) * (u85 + 0.236L) / (u85 + 0.87L);
        const long double x2 = 1.0L + powl_signed(u, 0.371L) / (2.358L * er + 1.0L);
        const long double x3 = 1.0L + 0.5274L * std::atan(0.084L * powl_signed(u, 1.9413L / x2))
                                          / powl_signed(eeff, 0.9236L);
        const long double x4 = 1.0L + 0.0377L * std::atan(0.067L * powl_signed(u, 1.456L))
                                          * (6.0L - 5.0L * expl_clamped(0.036L * (1.0L - er)));
        const long double x5 = 1.0L - 0.218L * expl_clamped(-7.5L * u);
        return x1 * x3 * x5 / x4;
    });
}

long double wheeler_stripline_w(long double uH, long double tb, long double thin)
{
    if (tb <= thin)
        return (8.0L / pi) / uH;
    const long double m = 3.0L / (tb / (1.0L - tb) + 1.5L);
    const long double r = tb / (2.0L - tb);
    const long double dW =
        (tb / (pi * (1.0L - tb)))
        * (1.0L - logl_safe(r * r + powl_signed(0.0796L * tb / (uH + 1.1L * tb), m)) / 2.0L);
    return (8.0L / pi) / (uH / (1.0L - tb) + dW);
}

namespace {
// Wheeler's stripline impedance times sqrt(er).
long double wheeler_stripline_z(long double wb, long double tb)
{
    const long double W = wheeler_stripline_w(wb, tb, 0.0L);
    return 30.0L * logl_safe(1.0L + W * (W + sqrtl_safe(W * W + 6.27L)) / 2.0L);
}

// The arithmetic-geometric mean of 1 and x (0 < x <= 1).
long double agm_one(long double x)
{
    long double a = 1.0L;
    long double b = x;
    for (int i = 0; i < 64 && a - b > 1e-19L * a; ++i) {
        const long double m = (a + b) / 2.0L;
        b = sqrtl_safe(a * b);
        a = m;
    }
    return (a + b) / 2.0L;
}

// Cohn's fringe term of a thick wide strip, (2x ln(x + 1) - (x - 1) ln(x^2 - 1))/pi with
// x = 1/(1 - t/b): the capacitance of its four edges over 4 eps; 2 ln 2/pi at t = 0.
long double cohn_fringe(long double tb)
{
    if (!(tb > 0.0L))
        return 2.0L * ln2 / pi;
    const long double x = 1.0L / (1.0L - tb);
    return (2.0L * x * logl_safe(x + 1.0L) - (x - 1.0L) * logl_safe(x * x - 1.0L)) / pi;
}
}  // namespace

long double stripline_zero_thickness_capacitance(long double wb)
{
    const long double a = pi * wb / 2.0L;
    if (a > 40.0L)  // k = sech(a) below 1e-17: K(k) = pi/2 and K(k') = a + ln 2 exactly enough
        return wb + 2.0L * ln2 / pi;
    return agm_one(std::tanh(a)) / agm_one(1.0L / std::cosh(a));
}

line_quantities stripline_line(long double wb, long double tb, long double er)
{
    // c = C/(4 eps). Zero thickness: the exact map. A thick strip: wide strips add Cohn's plate
    // and fringe increments (exact for edges far apart), narrow ones take Wheeler's thickness
    // ratio; between W/(b - t) = 0.35 and 1 the two are blended in ln(W/(b - t)).
    const long double c0 = stripline_zero_thickness_capacitance(wb);
    long double c = c0;
    if (tb > 0.0L) {
        const long double x = wb / (1.0L - tb);
        const long double wide = c0 + x - wb + cohn_fringe(tb) - cohn_fringe(0.0L);
        const long double narrow = c0 * wheeler_stripline_z(wb, 0.0L) / wheeler_stripline_z(wb, tb);
        const long double a = std::fmin(1.0L, std::fmax(0.0L, std::log(x / 0.35L) / std::log(1.0L / 0.35L)));
        c = a * wide + (1.0L - a) * narrow;
    }
    return {eta0 / 4.0L / (sqrtl_safe(er) * c), er};
}

long double tsub::total_height() const
{
    if (tsubtype == 4 || tsubtype == 5)
        return tsubh + tsubs;
    if (tsubtype == 6)
        return tsubh + tsubh2;
    return tsubh;
}

long double tsub::effective_permittivity_at(long double x) const
{
    switch (tsubtype) {
    case 0:
    case 1:
    case 6:
        return tsuber;
    case 2:
    case 21:  // the older model is given the microstrip permittivity (see README)
        return kind2_permittivity(*this, x);
    case 3:
    case 4:
    case 5:
        if (!layered_model_exists(*this) || !(x > 0.0L)) return tsuber;
        return std::fmax(1.0L, layered_line(*this, x).eeff);
    default:
        return 1.0L;
    }
}

long double tsub::line_impedance_at(long double x, long double& sqrt_eeff) const
{
    if (x <= 0.0L)
        return 0.0L;
    const long double H = total_height();
    const long double uH = x / H;
    const long double tb = tsubt / H;
    switch (tsubtype) {
    case 1:
        sqrt_eeff = sqrtl_safe(tsuber);
        return stripline_impedance(*this, uH, tb);
    case 2:
        return kind2_impedance(*this, x, sqrt_eeff);
    case 3:
    case 4:
    case 5: {
        // A cover at or below the strip leaves no model: refuse rather than divide by zero.
        if (!layered_model_exists(*this))
            return 0.0L;
        const line_quantities q = layered_line(*this, x);
        if (!(q.z0 > 0.0L))
            return 0.0L;
        sqrt_eeff = sqrtl_safe(std::fmax(1.0L, q.eeff));
        return q.z0;
    }
    case 6:
        return offset_stripline_impedance(*this, x, sqrt_eeff);
    case 21:
        sqrt_eeff = sqrtl_safe(effective_permittivity_at(x));
        return hammerstad_thick(uH, tb) / sqrt_eeff;
    default:
        return 0.0L;
    }
}

long double line_loss_hook(const tsub&, long double, long double*, long double*, long double*,
                           long double*, long double, long double, double, const param&)
{
    return 0.0L;
}
long double stub_loss_hook(const tsub&, const tstub&, double, const param&) { return 0.0L; }
long double corner_loss_hook(const tsub&, const tseg&, double, const param&) { return 0.0L; }
static bool segment_acceptance_hook_core(const tseg&, const tsub&, const param&, int, int)
{
    return true;
}
static bool segment_acceptance_hook_flagged(const tseg& g, const tsub& s, const param& p, int f)
{
    return segment_acceptance_hook_core(g, s, p, f, 0);
}
bool segment_acceptance_hook(const tseg& g, const tsub& s, const param& p)
{
    return segment_acceptance_hook_flagged(g, s, p, 1);
}
