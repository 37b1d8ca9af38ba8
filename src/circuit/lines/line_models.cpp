// Substrate line models: total height, effective permittivity and characteristic impedance of
// a strip on each medium kind. Closed forms: Hammerstad-Jensen microstrip (with the thickness
// entering through the effective permittivity only), Wheeler's thick stripline, the covered
// microstrip correction, the offset-stripline formula for kind 6 and a capacitance model for
// the suspended kinds (edge capacitances from edge_capacitance.cpp). The models are static and
// lossless.

#include <cmath>
#include <numbers>

#include "platform/handler_guard.h"
#include "circuit/lines/line_models.h"
#include "circuit/lines/line_state.h"
#include "numeric/guarded.h"
#include "numeric/special.h"

namespace {
constexpr long double ln2 = std::numbers::ln2_v<long double>;

long double kind2_permittivity(const tsub& s, long double x)
{
    const long double er = s.tsuber;
    const long double u = x / s.tsubh;
    const long double tn = s.tsubt / s.tsubh;
    if (u < 1e-50L)
        return er;
    const long double u2 = u * u;
    const long double u4 = u2 * u2;
    const long double a = 1.0L + logl_safe((u4 + u2 / 2704.0L) / (u4 + 0.432L)) / 49.0L
                          + logl_safe(1.0L + u * u2 / 5929.741L) / 18.7L;
    const long double q = (er - 0.9L) / (er + 3.0L);
    const long double b = 0.564L * powl_signed(q, 0.053L);
    long double e = ((er + 1.0L) + (er - 1.0L) * powl_signed(1.0L + 10.0L / u, -a * b)) / 2.0L;
    if (tn >= 1e-7L)
        e -= (er - 1.0L) * tn / (4.53236L * sqrtl_safe(u));
    return std::fmax(1.0L, e);
}

long double kind3_permittivity(const tsub& s, long double x)
{
    const long double c = s.tsubh2 / s.tsubh;
    const long double f = tanhl_c(0.121L * c + 1.043L - 1.164L / c);
    const long double e2 = kind2_permittivity(s, x);
    const long double m = (s.tsuber + 1.0L) / 2.0L;
    return std::fmax(1.0L, m + f * (e2 - m));
}

long double kind2_impedance(const tsub& s, long double x, long double& sq)
{
    sq = sqrtl_safe(kind2_permittivity(s, x));
    const long double u = x / s.tsubh;
    const long double f =
        6.0L + (2.0L * pi - 6.0L) * expl_clamped(-powl_signed(30.666L / u, 0.7528L));
    return (eta0 / (2.0L * pi)) * logl_safe(f / u + sqrtl_safe(1.0L + (2.0L / u) * (2.0L / u)))
           / sq;
}

long double suspended_impedance(const tsub& s, long double x, long double& sq)
{
    tsub air = s;
    air.tsuber = 1.0L;
    air.sqrt_er = 1.0L;
    air.plate_cap = s.plate_cap_air;
    const long double w = x * s.ref_height / s.tsubh;
    const long double cf = s.edge_capacitance_at(x);
    const long double cf0 = air.edge_capacitance_at(x);
    const long double c = s.plate_cap * w + 2.0L * cf;
    const long double c0 = s.plate_cap_air * w + 2.0L * cf0;
    if (c * c0 > 0.0L) {
        sq = sqrtl_safe(std::fabs(c / c0));
        return inverse_light_speed / sqrtl_safe(c * c0);
    }
    sq = 1.0L;
    return 1.0L;
}

long double stripline_impedance(const tsub& s, long double uH, long double tb)
{
    const long double W = std::fabs(tb - 1.0L) < 1e-4L ? 0.0L : wheeler_stripline_w(uH, tb, 1e-6L);
    return (30.0L / s.sqrt_er) * logl_safe(1.0L + W * (W + sqrtl_safe(W * W + 6.27L)) / 2.0L);
}

long double covered_impedance(const tsub& s, long double x, long double uH, long double& sq)
{
    const long double c = std::fmax(1.0L, s.tsubh2 / s.tsubh);
    sq = sqrtl_safe(kind3_permittivity(s, x));
    tsub air = s;
    air.tsuber = 1.0L;
    air.sqrt_er = 1.0L;
    long double unused = 1.0L;
    const long double z0a = kind2_impedance(air, x, unused);
    long double dz = 270.0L * (1.0L - tanhl_c(0.28L + 1.2L * sqrtl_safe(c)));
    if (uH > 1.0L) {
        const long double q = 0.48L * sqrtl_safe(uH - 1.0L) / ((1.0L + c) * (1.0L + c));
        if (q > 0.3L) {
            // The closed form runs out: solve the covered strip as a suspended substrate
            // without air gap.
            tsub susp = s;
            susp.tsubtype = 5;
            susp.tsubs = 0.0L;
            byte_guard raised(lines_state().cover_fallback_active, std::uint8_t{1});
            return suspended_impedance(susp, x, sq);
        }
        dz *= 1.0L - atanhl_safe(q);
    }
    return (z0a - dz) / sq;
}

long double offset_stripline_impedance(const tsub& s, long double x, long double& sq)
{
    const long double er = s.tsuber;
    const long double t = s.tsubt;
    sq = sqrtl_safe(er);
    const long double b = s.tsubh + s.tsubh2;
    const long double hs = s.tsubh;
    if (x / (b - t) < 0.35L) {
        const long double r = std::fmin(x, t) / std::fmax(x, t);
        const long double d0 =
            std::fmax(x, t)
            * (0.5008L + 1.0235L * r - 1.023L * r * r + 1.1564L * r * r * r
               - 0.4749L * r * r * r * r);
        const long double v = std::sin(pi * hs / b) * cothl_safe(pi * d0 / (2.0L * b));
        if (v > 1.0L)
            return (eta0 / sqrtl_safe(er)) * acoshl_safe(v) / (2.0L * pi);
    }
    const long double c1 = hs / b - t / (2.0L * b);
    const long double c2 = 1.0L - t / b;
    const long double g = 1.0L / ((c2 - c1) * c1);
    const long double cf =
        ((offset_strip_edge_term(t / (2.0L * b)) - offset_strip_edge_term(hs / b)) * g
         + 2.0L * logl_safe(g))
        / pi;
    long double wb = x / b;
    if (x / (b - t) < t / b) {
        const long double k = tanhl_c(pi * x / (2.0L * b));
        const long double kp = sechl_safe(pi * x / (2.0L * b));
        wb += powl_int(1.0L - t / b, 8)
              * (elliptic_k(k) / elliptic_k(kp) - 2.0L * ln2 / pi - wb);
    }
    return (eta0 / sqrtl_safe(er)) / (wb / (c2 - c1) + wb / c1 + 2.0L * cf);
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

long double offset_strip_edge_term(long double x)
{
    if (x <= 0.0L || x >= 1.0L)
        return 0.0L;
    return ((1.0L - x) * std::log(1.0L - x) - x * std::log(x)) * (1.0L - 2.0L * x);
}

long double thick_hammerstad_impedance(long double uH, long double tb)
{
    return hammerstad_thick(uH, tb);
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
        return kind3_permittivity(*this, x);
    case 4:
    case 5:
        return sqrtl_safe(tsuber);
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
        // A cover at or below the strip leaves no model: refuse rather than divide by zero.
        if (!(tsubh2 > tsubt))
            return 0.0L;
        return covered_impedance(*this, x, uH, sqrt_eeff);
    case 4:
    case 5:
        return suspended_impedance(*this, x, sqrt_eeff);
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
