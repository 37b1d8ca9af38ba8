/*
 * Computes decibel levels and band-edge ratios for goals from a design's parameters and its
 * terminations. The pass level comes from the prototype and is then lowered by the flat loss of
 * unequal terminations; a reflection level can be derived from a transmission level. Results that
 * have no meaning come back as an empty optional, which the terminated level treats as no loss.
 */
#include "host/goal_levels.h"

#include <algorithm>
#include <cmath>

#include "approx/approximation_tables.h"
#include "approx/pass_edge_level.h"
#include "approx/two_sided_stop_band.h"
#include "circuit/open_load.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/generators.h"
#include "numeric/guarded.h"
#include "numeric/special.h"

namespace calvera::host {

long double chebyshev_band_ratio(long double a, long double b, int n) {
    const long double p = pow10l(std::fabs(a) / 10) - 1;
    const long double q = pow10l(std::fabs(b) / 10) - 1;
    // With p and q as the squared ripple terms at a and b, the order-n polynomial must reach
    // sqrt(p / q) at f_a / f_b; inverting it and taking the reciprocal gives f_b / f_a. For n = 1,
    // p = 1 and q = 0.25 the root is 2 and the ratio 0.5.
    return 1 / chebyshev_inverse(sqrtl_safe(p / q), n);
}
long double chebyshev_band_ratio(double a, double b, int n) {
    return chebyshev_band_ratio(static_cast<long double>(a), static_cast<long double>(b), n);
}

long double butterworth_band_ratio(long double a, int n) {
    const long double p = pow10l(std::fabs(a) / 10) - 1;
    // Zero raised to the negative power below would be infinite.
    if (p == 0) return 0;
    // The attenuation term grows as frequency to the power 2n, so 10 dB gives p = 9 and, for n =
    // 1, a ratio of 1/3.
    return powl_signed(p, -1.0L / (2 * n));
}
long double butterworth_band_ratio(double a, int n) { return butterworth_band_ratio(static_cast<long double>(a), n); }

std::optional<two_sided_stop_edges> two_sided_goal_edges(const param& p) {
    // The design's own reading of its ratios: in attenuation mode both are stated times cutdel,
    // given as ratios only the Chebyshev II band edge is moved by it.
    const long double f = (p.ldb || p.itype == 4) && p.cutdel != 0 ? p.cutdel : 1.0;
    const long double low_pass_ratio = p.passf / f, high_pass_ratio = p.passfhi / f;
    const long double w1 = p.bw1, w2 = p.bw2;
    // Written as a negated conjunction so that a NaN, which fails every comparison, is turned away
    // too.
    if (!(w1 > 0 && w2 > w1 && std::isfinite(w2) && low_pass_ratio > 0 && high_pass_ratio > 0 &&
          std::isfinite(low_pass_ratio) && std::isfinite(high_pass_ratio)))
        return std::nullopt;
    const long double above = two_sided_low_pass_leg_edge(w1, w2, low_pass_ratio);
    const long double below = two_sided_high_pass_leg_edge(w1, w2, high_pass_ratio);
    // Accepts the pair only when both edges lie strictly outside the pass band.
    if (!(above > w2 && std::isfinite(above) && below > 0 && below < w1)) return std::nullopt;
    return two_sided_stop_edges{static_cast<double>(below), static_cast<double>(above)};
}

std::optional<double> reflection_level(double y) {
    // The share of power not transmitted: y = -3.0103 leaves 0.5, again about -3.01 dB, while y =
    // -0.1 leaves 0.0228, about -16.4 dB.
    const double r = 1 - std::pow(10.0, y / 10);
    if (!(r > 0)) return std::nullopt;
    return 10 * std::log10(r);
}

std::optional<double> termination_flat_loss(const param& p, long double rg, long double rl) {
    if (!(rg > 0 && rl > 0 && std::isfinite(rg) && std::isfinite(rl))) return std::nullopt;
    if (p.zeroi != 0) return std::nullopt;
    if (!(p.lopas || p.hipas || p.bpass || p.bstop)) return std::nullopt;
    const long double k = 4 * rg * rl / ((rg + rl) * (rg + rl));
    // The shape's power at the through point relative to its peak. A two-sided band pass has no
    // through point: its ladder passes k at the shape's peak.
    long double shape = 1;
    // At even order the ripple bottom falls on the through point, so a 0.5 dB ripple gives a shape
    // of 0.891.
    if (p.norderhi == 0 && (p.itype == 3 || p.itype == 6) && p.norder % 2 == 0 && !p.evenor)
        shape = pow10l(-std::fabs(static_cast<long double>(p.dbrip)) / 10);
    // For 50 and 200 ohms k is 0.64, or -1.94 dB; divided by 0.891 the peak is 0.718, or -1.44 dB.
    // Equal terminations would give 1.12, which the limit holds at 1, hence 0 dB.
    const long double peak = std::min(1.0L, k / shape);
    return static_cast<double>(10 * std::log10(peak));
}

double terminated_passband_level(const param& p, double level, long double rg, long double rl) {
    const std::optional<double> loss = termination_flat_loss(p, rg, rl);
    // The sign of `level` is dropped first, so 0.5 and -0.5 both give -1.94 dB with a loss of
    // -1.44 dB.
    return -std::fabs(level) + (loss ? *loss : 0.0);
}

bool s_parameters_apply(long double rg, long double rl) {
    // An infinite load is not tested here as an infinite source is; the open-load rule decides
    // about large loads.
    return rg > 0 && std::isfinite(rg) && rl > 0 && !calvera::loads::taken_as_open_load(rg, rl);
}

double gaussian_edge_level(int n) { return gaussian_series_edge_level(n); }

double equiripple_delay_level(int n, double period, double ripple) {
    return equiripple_delay_edge_level(n, period, ripple);
}

double prototype_passband_level(const param& p, bool computed_edge) {
    // The first matching case wins, so the computed edge overrides `stcut` and the prototype's own
    // level. For types other than 3 it gives -3.0103 dB, whereas `dbrip` and `dbcut` are returned
    // with the sign they are stored with.
    if (computed_edge) return p.itype == 3 ? p.dbrip : static_cast<double>(db20(1 / std::sqrt(2.0L)));
    if ((p.itype == 3 || p.itype == 6) && p.stcut) return p.dbrip;
    if (const std::optional<double> own = own_pass_edge_level(p)) return *own;
    return p.dbcut;
}

}  // namespace calvera::host
