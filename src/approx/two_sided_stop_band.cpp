// Least attenuation of each stop-band leg of a two-sided band pass, on its G(s).

#include "approx/two_sided_stop_band.h"

#include <cmath>

#include "approx/sampled_peak.h"
#include "numeric/golden_section.h"
#include "numeric/log_grid_steps.h"

namespace {

constexpr int leg_samples = 6000;
constexpr int band_samples = 2000;
constexpr int refine_steps = 80;

// The ratios 10^(decades i / leg_samples) of a leg's grid to its first point, over three decades
// upward (decades 3) or downward (-3), each taken once for every leg.
const std::array<long double, leg_samples + 1>& leg_steps(long double decades)
{
    const auto power = [](long double x) { return std::pow(10.0L, x); };
    static const auto up = log_grid_steps<leg_samples>(power, 3.0L);
    static const auto down = log_grid_steps<leg_samples>(power, -3.0L);
    return decades > 0 ? up : down;
}

long double half_sum(long double w1, long double w2, long double ratio, long double sign)
{
    const long double b = ratio * (w2 - w1);
    return (std::sqrt(b * b + 4.0L * w1 * w2) + sign * b) / 2.0L;
}

// The largest |G| over the leg from `edge` over three decades (decades 3 above the band, -3 below
// it), the edge itself included.
long double leg_top(const poly2l& g, long double edge, long double decades)
{
    const auto at = [&](long double w) { return g.magnitude_jw(w); };
    const auto& steps = leg_steps(decades);
    const auto grid = [&](int i) { return edge * steps[static_cast<std::size_t>(i)]; };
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

// Where the leg last rises through `level` (a |G| bound) walking outward from the band edge
// `band_edge` over three decades (decades 3 above the band, -3 below it): walked inward from the
// far end, the first sample or lobe top above the level, then bisection between it and the sample
// outside it. Returns 0 when the far end itself is above the level.
long double keeping_edge(const poly2l& g, long double band_edge, long double decades, long double level)
{
    const auto at = [&](long double w) { return g.magnitude_jw(w); };
    const auto& steps = leg_steps(decades);
    const auto grid = [&](int i) { return band_edge * steps[static_cast<std::size_t>(i)]; };
    if (at(grid(leg_samples)) > level) return 0;
    // Walking inward, sample i has every sample outside it at most the level; the crossing lies
    // between the first place above the level and the sample just outside it.
    long double inside = 0;
    long double outer = 0;
    for (int i = leg_samples - 1; i >= 0; --i) {
        const long double w = grid(i);
        const long double m = at(w);
        outer = grid(i + 1);
        if (m > level) {
            inside = w;
            break;
        }
        // A lobe top between this sample's neighbours that rises above the level.
        if (i >= 1 && m >= at(grid(i - 1)) && m >= at(outer)) {
            const auto [t, top] =
                golden_section_top(at, std::fmin(grid(i - 1), outer), std::fmax(grid(i - 1), outer), refine_steps);
            if (top > level) {
                inside = t;
                break;
            }
        }
    }
    if (inside == 0) return 0;
    long double a = inside, b = outer;  // |G| above the level at a, at most the level at b
    for (int k = 0; k < 200 && std::fabs(b - a) > 1e-18L * std::fabs(b); ++k) {
        const long double c = (a + b) / 2;
        if (at(c) > level)
            a = c;
        else
            b = c;
    }
    return b;
}

// A magnitude in dB below the pass band's peak; one that rises to the peak has no attenuation:
// 0 dB, not a negative figure.
long double db_below(long double m, long double peak)
{
    return m >= peak ? 0.0L : -20.0L * std::log10(m / peak);
}

}  // namespace

bool two_sided_keeping_ratios(const poly2l& g, long double w1, long double w2, long double low_pass_entry,
                              long double high_pass_entry, long double slack, long double& low_pass_ratio,
                              long double& high_pass_ratio)
{
    if (!(w1 > 0 && w2 > w1 && std::isfinite(w2) && low_pass_entry > 0 && high_pass_entry > 0)) return false;
    const auto at = [&](long double w) { return g.magnitude_jw(w); };
    const long double peak = refined_peak(at, w1, (w2 - w1) / band_samples, band_samples + 1);
    if (!(peak > 0 && std::isfinite(peak))) return false;
    const auto bound = [&](long double entry) { return peak * std::pow(10.0L, -(entry - slack) / 20.0L); };
    const long double above = keeping_edge(g, w2, 3.0L, bound(low_pass_entry));
    const long double below = keeping_edge(g, w1, -3.0L, bound(high_pass_entry));
    if (!(above > w2) || !(below > 0 && below < w1)) return false;
    low_pass_ratio = (above - w1 * w2 / above) / (w2 - w1);
    high_pass_ratio = (w1 * w2 / below - below) / (w2 - w1);
    return true;
}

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
    const long double lp = db_below(top_above, peak);
    const long double hp = db_below(top_below, peak);
    if (!std::isfinite(lp) || !std::isfinite(hp)) return false;
    legs.low_pass_leg = lp;
    legs.high_pass_leg = hp;
    return true;
}

bool two_sided_pass_edge_attenuations(const poly2l& g, long double w1, long double w2, two_sided_pass_edges& edges)
{
    if (!(w1 > 0 && w2 > w1 && std::isfinite(w2))) return false;
    const auto at = [&](long double w) { return g.magnitude_jw(w); };
    const long double peak = refined_peak(at, w1, (w2 - w1) / band_samples, band_samples + 1);
    if (!(peak > 0 && std::isfinite(peak))) return false;
    const long double lower = db_below(at(w1), peak);
    const long double upper = db_below(at(w2), peak);
    if (!std::isfinite(lower) || !std::isfinite(upper)) return false;
    edges.lower = lower;
    edges.upper = upper;
    return true;
}
