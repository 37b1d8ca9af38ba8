#include "graph/realised_edges.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/complexl.h"
#include "numeric/constants.h"
#include "numeric/param.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

// Grid points over the half circle: wide enough apart to stay cheap at every repaint, close
// enough that no band of a design of order 200 falls between two of them.
constexpr int grid_points = 8192;
// A response inside a band may touch its level (an equiripple pass or stop band does, at every
// extreme): only a crossing by more than this counts.
constexpr double level_slack_db = 1e-6;

bool level_type(int itype) { return (itype >= 2 && itype <= 6) || itype == 12; }
bool stop_type(int itype) { return itype >= 4 && itype <= 6; }

// The attenuation of G at z = exp(j theta) against the reference gain, in dB.
class response {
public:
    response(const poly2l& g, const polyml* sections) : g_(g), sections_(sections) {}
    long double gain(long double theta) const
    {
        const complexl z(cosl(theta), sinl(theta));
        if (sections_ != nullptr) return abs(sections_->evaluate(z));
        const complexl d = g_.den.evaluate(z);
        if (abs(d) == 0.0L) return HUGE_VALL;
        return abs(g_.num.evaluate(z) / d);
    }
    double attenuation(long double theta) const
    {
        const long double a = gain(theta);
        if (!(a > 0.0L)) return HUGE_VAL;
        return static_cast<double>(20.0L * std::log10(reference_ / a));
    }
    void set_reference(long double r) { reference_ = r; }

private:
    const poly2l& g_;
    const polyml* sections_;
    long double reference_ = 1.0L;
};

// The crossing of `level` between the grid angles a, inside the band, and b, off it, by
// bisection to the resolution of the angle. The side is taken from b, which lies clearly beyond
// the level: a may lie on the level itself (a 9 kHz edge at 48 kHz is a grid angle), where
// rounding puts its attenuation on either side.
long double crossing(const response& h, long double a, long double b, double level)
{
    const bool b_below = h.attenuation(b) < level;
    for (int i = 0; i < 80; ++i) {
        const long double m = (a + b) / 2;
        if (m == a || m == b) break;
        if ((h.attenuation(m) < level) == b_below)
            b = m;
        else
            a = m;
    }
    return (a + b) / 2;
}

// Walks the grid from index `from` by `step` while the attenuation stays on the band's side of
// the level (`within`: below it for a pass band, above it for a stop band); returns the edge
// between the last index on that side and the first off it, or nothing when the walk leaves the
// grid without crossing or starts off the band's side.
std::optional<long double> edge(const response& h, const std::vector<double>& att, int from, int step, double level,
                                bool pass_band)
{
    const auto inside = [&](double a) {
        return pass_band ? a <= level + level_slack_db : a >= level - level_slack_db;
    };
    if (!inside(att[static_cast<std::size_t>(from)])) return std::nullopt;
    for (int k = from + step; k >= 0 && k <= grid_points; k += step) {
        if (!inside(att[static_cast<std::size_t>(k)])) {
            const long double step_angle = pi / grid_points;
            return crossing(h, (k - step) * step_angle, k * step_angle, level);
        }
    }
    return std::nullopt;
}

// A pass band's edge met from its stop side: walks from `from`, off the band, by `step` to the
// first grid point inside the band, and returns the crossing just before it; nothing when the
// walk starts inside the band or never reaches it. This is the band's outermost crossing: a
// ripple that dips past the level inside the band (the invariant transforms do not keep an
// equiripple band even) is not taken for its edge.
std::optional<long double> pass_edge_from_outside(const response& h, const std::vector<double>& att, int from,
                                                  int step, double level)
{
    const auto inside = [&](double a) { return a <= level + level_slack_db; };
    if (inside(att[static_cast<std::size_t>(from)])) return std::nullopt;
    for (int k = from + step; k >= 0 && k <= grid_points; k += step) {
        if (inside(att[static_cast<std::size_t>(k)])) {
            const long double step_angle = pi / grid_points;
            return crossing(h, k * step_angle, (k - step) * step_angle, level);
        }
    }
    return std::nullopt;
}

// The pass edge from the stop side, or, where the response is inside the band at the start of
// that walk, from the band's inside (`inner_from`) outwards.
std::optional<long double> pass_edge(const response& h, const std::vector<double>& att, int outer_from, int inner_from,
                                     int outward, double level)
{
    if (auto e = pass_edge_from_outside(h, att, outer_from, -outward, level)) return e;
    return edge(h, att, inner_from, outward, level, true);
}

// The largest gain of G on the unit circle, from the grid's samples: each local maximum of the
// samples within 1 dB of the largest is followed to its own peak between its neighbours. The
// grid's largest sample alone lies below the true peak by what the ripple between two points
// falls (6e-5 dB on an elliptic band pass of order 10 whose 4 kHz band spans 170 points at
// 384 kHz), and a reference that low puts every stop-band lobe, which touches the stop level,
// below it.
long double largest_gain(const response& h, const std::vector<long double>& gain, long double grid_peak)
{
    const long double step_angle = pi / grid_points;
    const long double near = grid_peak * std::pow(10.0L, -1.0L / 20);
    long double peak = grid_peak;
    for (int k = 0; k <= grid_points; ++k) {
        const long double g = gain[static_cast<std::size_t>(k)];
        if (g < near) continue;
        if (k > 0 && gain[static_cast<std::size_t>(k - 1)] > g) continue;
        if (k < grid_points && gain[static_cast<std::size_t>(k + 1)] > g) continue;
        // Golden-section search for the maximum on the two intervals about the point (clipped
        // to the half circle).
        long double a = std::max<long double>(0, (k - 1) * step_angle);
        long double b = std::min<long double>(pi, (k + 1) * step_angle);
        constexpr long double r = 0.6180339887498948482L;
        long double x1 = b - r * (b - a), x2 = a + r * (b - a);
        long double g1 = h.gain(x1), g2 = h.gain(x2);
        for (int i = 0; i < 100 && b - a > 1e-16L * step_angle; ++i) {
            if (g1 < g2) {
                a = x1;
                x1 = x2;
                g1 = g2;
                x2 = a + r * (b - a);
                g2 = h.gain(x2);
            } else {
                b = x2;
                x2 = x1;
                g2 = g1;
                x1 = b - r * (b - a);
                g1 = h.gain(x1);
            }
        }
        const long double found = std::max(g1, g2);
        if (std::isfinite(found)) peak = std::max(peak, found);
    }
    return peak;
}

}  // namespace

double pass_edge_level(const param& p)
{
    if (!p.stcut) return std::fabs(p.dbcut);
    if (p.itype == 3 || p.itype == 6) return std::fabs(p.dbrip);
    return 10.0 * std::log10(2.0);
}

std::optional<realised_edges> measure_realised_edges(const poly2l& g, const polyml* sections)
{
    const param& p = g.param;
    const int classes = (p.lopas ? 1 : 0) + (p.hipas ? 1 : 0) + (p.bpass ? 1 : 0) + (p.bstop ? 1 : 0);
    if (!p.z || p.fir || classes != 1 || p.npass != 0 || p.diplex || p.diplex2 || !level_type(p.itype)) return {};
    if (!(p.tn > 0) || g.den.or < 0 || g.num.or < 0) return {};
    if (sections != nullptr && sections->npol < 1) sections = nullptr;
    const response unscaled(g, sections);
    response h(g, sections);
    // The attenuation on the grid, from the largest gain on the circle (the pass band's).
    std::vector<long double> gain(grid_points + 1);
    long double peak = 0;
    const long double step_angle = pi / grid_points;
    for (int k = 0; k <= grid_points; ++k) {
        gain[static_cast<std::size_t>(k)] = unscaled.gain(k * step_angle);
        if (!std::isfinite(gain[static_cast<std::size_t>(k)])) return {};
        peak = std::max(peak, gain[static_cast<std::size_t>(k)]);
    }
    if (!(peak > 0)) return {};
    peak = largest_gain(unscaled, gain, peak);
    h.set_reference(peak);
    std::vector<double> att(grid_points + 1);
    int top = 0, bottom = 0;
    for (int k = 0; k <= grid_points; ++k) {
        const long double a = gain[static_cast<std::size_t>(k)];
        att[static_cast<std::size_t>(k)] = a > 0 ? static_cast<double>(20.0L * std::log10(peak / a)) : HUGE_VAL;
        if (a > gain[static_cast<std::size_t>(top)]) top = k;
        if (a < gain[static_cast<std::size_t>(bottom)]) bottom = k;
    }
    const double lp = pass_edge_level(p);
    const double ls = std::fabs(p.stoprip);
    const bool stop = stop_type(p.itype) && ls > lp;
    const int last = grid_points;
    std::optional<long double> pass[2], stops[2];
    if (p.lopas) {
        pass[0] = pass_edge(h, att, last, 0, 1, lp);
        if (stop) stops[0] = edge(h, att, last, -1, ls, false);
    } else if (p.hipas) {
        pass[0] = pass_edge(h, att, 0, last, -1, lp);
        if (stop) stops[0] = edge(h, att, 0, 1, ls, false);
    } else if (p.bpass) {
        pass[0] = pass_edge(h, att, 0, top, -1, lp);
        pass[1] = pass_edge(h, att, last, top, 1, lp);
        if (stop) {
            stops[0] = edge(h, att, 0, 1, ls, false);
            stops[1] = edge(h, att, last, -1, ls, false);
        }
    } else {
        pass[0] = pass_edge(h, att, bottom, 0, 1, lp);
        pass[1] = pass_edge(h, att, bottom, last, -1, lp);
        if (stop) {
            stops[0] = edge(h, att, bottom, -1, ls, false);
            stops[1] = edge(h, att, bottom, 1, ls, false);
        }
    }
    const bool two = p.bpass || p.bstop;
    if (!pass[0] || (two && !pass[1])) return {};
    realised_edges e;
    const long double T = p.tn;
    e.pass[0] = static_cast<double>(*pass[0] / T);
    if (two) e.pass[1] = static_cast<double>(*pass[1] / T);
    e.has_stop = stop && stops[0] && (!two || stops[1]);
    if (e.has_stop) {
        e.stop[0] = static_cast<double>(*stops[0] / T);
        if (two) e.stop[1] = static_cast<double>(*stops[1] / T);
    }
    return e;
}

param with_realised_edges(const poly2l& g, const polyml* sections)
{
    param p = g.param;
    const std::optional<realised_edges> e = measure_realised_edges(g, sections);
    if (!e) return p;
    // The summary divides the stop frequency and the ratio by this scale (the ratio scale of the
    // stop-band forms): the realised values are stored times it.
    double f = (p.itype == 5 || p.itype == 6) && !p.ldb ? 1.0 : p.cutdel;
    if (f == 0) f = 1.0;
    if (p.hipas || p.bstop) f = 1.0 / f;
    if (p.lopas || p.hipas) {
        p.cutfr = e->pass[0];
        if (e->has_stop) {
            p.stopfreq = e->stop[0] * f;
            p.passf = (p.lopas ? e->stop[0] / e->pass[0] : e->pass[0] / e->stop[0]) * f;
        }
        return p;
    }
    p.bw1 = e->pass[0];
    p.bw2 = e->pass[1];
    p.cutfr = std::sqrt(e->pass[0] * e->pass[1]);
    p.bw = e->pass[1] - e->pass[0];
    if (e->has_stop) {
        const double width = e->stop[1] - e->stop[0];
        p.stopfreq = width * f;
        p.passf = (p.bpass ? width / p.bw : p.bw / width) * f;
    }
    return p;
}
