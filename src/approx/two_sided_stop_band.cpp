// Least attenuation of each stop-band leg of a two-sided band pass, on its G(s).

#include "approx/two_sided_stop_band.h"

#include <cmath>

#include "approx/sampled_peak.h"
#include "numeric/golden_section.h"

namespace {

constexpr int leg_samples = 6000;
constexpr int band_samples = 2000;
constexpr int refine_steps = 80;

long double half_sum(long double w1, long double w2, long double ratio, long double sign)
{
    const long double b = ratio * (w2 - w1);
    return (std::sqrt(b * b + 4.0L * w1 * w2) + sign * b) / 2.0L;
}

// The largest |G| over the leg from `edge` over three decades towards `far` (far = edge 10^3 or
// edge 10^-3), the edge itself included.
long double leg_top(const poly2l& g, long double edge, long double decades)
{
    const auto at = [&](long double w) { return g.magnitude_jw(w); };
    const auto grid = [&](int i) { return edge * std::pow(10.0L, decades * i / leg_samples); };
    long double top = at(edge);
    long double before = top;
    long double here = at(grid(1));
    for (int i = 1; i < leg_samples; ++i) {
        const long double after = at(grid(i + 1));
        top = std::fmax(top, here);
        if (here >= before && here >= after) {
            const long double a = std::fmin(grid(i - 1), grid(i + 1));
            const long double b = std::fmax(grid(i - 1), grid(i + 1));
            top = std::fmax(top, golden_section_maximum(at, a, b, refine_steps));
        }
        before = here;
        here = after;
    }
    return std::fmax(top, here);
}

}  // namespace

long double two_sided_low_pass_leg_edge(long double w1, long double w2, long double ratio)
{
    return half_sum(w1, w2, ratio, 1.0L);
}

long double two_sided_high_pass_leg_edge(long double w1, long double w2, long double ratio)
{
    return half_sum(w1, w2, ratio, -1.0L);
}

bool two_sided_leg_attenuations(const poly2l& g, long double w1, long double w2, long double low_pass_ratio,
                                long double high_pass_ratio, two_sided_legs& legs)
{
    if (!(w1 > 0 && w2 > w1 && std::isfinite(w2) && low_pass_ratio > 0 && high_pass_ratio > 0)) return false;
    const long double above = two_sided_low_pass_leg_edge(w1, w2, low_pass_ratio);
    const long double below = two_sided_high_pass_leg_edge(w1, w2, high_pass_ratio);
    if (!(above > w2 && below > 0 && below < w1 && std::isfinite(above))) return false;
    const auto at = [&](long double w) { return g.magnitude_jw(w); };
    const long double peak = refined_peak(at, w1, (w2 - w1) / band_samples, band_samples + 1);
    if (!(peak > 0 && std::isfinite(peak))) return false;
    const long double top_above = leg_top(g, above, 3.0L);
    const long double top_below = leg_top(g, below, -3.0L);
    if (!std::isfinite(top_above) || !std::isfinite(top_below)) return false;
    // A leg that rises to the pass band's peak has no attenuation: 0 dB, not a negative figure.
    const auto db_below_peak = [&](long double top) {
        return top >= peak ? 0.0L : -20.0L * std::log10(top / peak);
    };
    const long double lp = db_below_peak(top_above);
    const long double hp = db_below_peak(top_below);
    if (!std::isfinite(lp) || !std::isfinite(hp)) return false;
    legs.low_pass_leg = lp;
    legs.high_pass_leg = hp;
    return true;
}
