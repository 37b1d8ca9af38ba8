// The delivery checks of a synthesised active circuit: buildable part values, the design's shape
// and the requested pass-band gain, measured by the circuit's own analysis.

#include "active/delivered_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "active/stage_synthesis.h"
#include "numeric/golden_section.h"
#include "numeric/guarded.h"
#include "numeric/number_text.h"

namespace {

constexpr int sweep_points = 600;   // the shape: six decades and more
constexpr int peak_points = 800;    // the peak: two decades either side of the band edges
constexpr int refine_steps = 60;

struct sweep_range {
    long double lo = 0.0L, hi = 0.0L;
};

// The frequencies around the design's reference frequencies, `decades` below the lowest and
// above the highest; for a sampled design no higher than just below the Nyquist frequency.
// A low or high pass is referred to its cut-off alone: its band edges are what an earlier band
// design left in the block, and a 10 kHz high pass swept up to a 1 GHz band's hundred-fold
// frequency met there only its op-amps' finite gain (refused for a 0.5 % "difference").
sweep_range range_of(const param& p, double period, long double decades = 3.0L)
{
    long double fmin = 0.0L, fmax = 0.0L;
    const auto take = [&fmin, &fmax](double f) {
        if (!(f > 0.0) || !std::isfinite(f)) return;
        fmin = fmin == 0.0L ? f : std::min<long double>(fmin, f);
        fmax = std::max<long double>(fmax, f);
    };
    const bool edge_only = (p.lopas || p.hipas) && !p.bpass && !p.bstop && !p.diplex && !p.diplex2 && !p.diplexN &&
                           !p.bpassN && !p.bstopN && p.cutfr > 0.0 && std::isfinite(p.cutfr);
    take(p.cutfr);
    if (!edge_only) {
        take(p.bw1);
        take(p.bw2);
    }
    if (fmin == 0.0L) fmin = fmax = 1.0L;
    const long double span = powl(10.0L, decades);
    sweep_range r{fmin / span, fmax * span};
    if (period > 0.0) r.hi = std::min(r.hi, 0.999L * 3.14159265358979323846L / static_cast<long double>(period));
    if (!(r.hi > r.lo)) r.hi = r.lo * 10.0L;
    return r;
}

long double frequency_at(const sweep_range& r, int i, int points = sweep_points)
{
    return r.lo * powl(r.hi / r.lo, static_cast<long double>(i) / (points - 1));
}

// The frequencies of a sweep of `points` over r. One circuit's checks sweep the same ranges
// several times (its design and its response for the shape, the design's and the circuit's
// peaks), and a frequency costs a powl: the last few grids are kept, each the same numbers
// frequency_at gives.
std::vector<long double> sweep_of(const sweep_range& r, int points)
{
    struct grid {
        long double lo, hi;
        std::vector<long double> x;
    };
    thread_local std::vector<grid> kept;
    for (const grid& g : kept)
        if (g.lo == r.lo && g.hi == r.hi && static_cast<int>(g.x.size()) == points) return g.x;
    grid g{r.lo, r.hi, std::vector<long double>(static_cast<std::size_t>(points))};
    for (int i = 0; i < points; ++i) g.x[static_cast<std::size_t>(i)] = frequency_at(r, i, points);
    if (kept.size() >= 4) kept.erase(kept.begin());
    kept.push_back(g);
    return g.x;
}

// The larger of v and the maximum of mag on [a, b] by golden-section search.
long double refine(const std::function<long double(long double)>& mag, long double a, long double b, long double v)
{
    return std::max(v, golden_section_maximum(mag, a, b, refine_steps));
}

// The stages whose parts are the circuit's: 1..nbiq, or 0..nbiq + 1 for a parallel form (its
// input branch and summing stage).
struct stage_span {
    int first, last;
};
stage_span parts_stages(const Actcir& a)
{
    const bool parallel = !a.casc;
    return {parallel ? 0 : 1, std::min(parallel && a.addsum ? a.nbiq + 1 : a.nbiq, Actcir::max_stage)};
}

// A stage whose values are capacitances (and signed switched ones).
bool switched_stage(const Actcir& a, const astage& s)
{
    return a.lswitch || s.type == stage_switched_cap || s.type == stage_switched_cap2;
}

bool usable(long double v, bool switched)
{
    if (!std::isfinite(static_cast<double>(v)) || absl(v) > 1e15L) return false;
    return switched || v >= 0.0L;
}

}  // namespace

long double peak_magnitude(const std::function<long double(long double)>& mag, const param& p, double period)
{
    const sweep_range r = range_of(p, period, 2.0L);
    const std::vector<long double> x = sweep_of(r, peak_points);
    std::vector<long double> v(peak_points);
    long double best = 0.0L;
    for (int i = 0; i < peak_points; ++i) {
        v[i] = mag(x[i]);
        if (std::isnan(static_cast<double>(v[i]))) return v[i];
        best = std::max(best, v[i]);
    }
    // The far ends stand for 0 and infinity (a low pass peaks at 0, a high pass at infinity).
    const sweep_range far = range_of(p, period, 6.0L);
    for (const long double f : {far.lo, far.hi}) {
        const long double m = mag(f);
        if (std::isnan(static_cast<double>(m))) return m;
        best = std::max(best, m);
    }
    // Every local maximum near the top is refined: a ripple peak may lie between two samples.
    long double peak = best;
    for (int i = 1; i + 1 < peak_points; ++i)
        if (v[i] >= v[i - 1] && v[i] >= v[i + 1] && v[i] >= 0.5L * best) peak = refine(mag, x[i - 1], x[i + 1], peak);
    return peak;
}

long double peak_magnitude(const polyml& m, const param& p, double period)
{
    return peak_magnitude(
        [&m, period](long double x) {
            const complexl s = period > 0.0 ? exp(complexl(0.0L, x * static_cast<long double>(period))) : complexl(0.0L, x);
            return abs(m.evaluate(s));
        },
        p, period);
}

long double circuit_peak(Actcir& a, bool& valid)
{
    valid = true;
    const double period = a.lswitch ? a.param.tn : 0.0;
    return peak_magnitude(
        [&a, &valid](long double x) {
            bool ok = true;
            const long double m = abs(a.response_at(x, &ok));
            if (!ok) valid = false;
            return m;
        },
        a.param, period);
}

bool parts_buildable(const Actcir& a)
{
    const stage_span span = parts_stages(a);
    for (int k = span.first; k <= span.last; ++k) {
        const astage& s = a.stages[k];
        const bool switched = switched_stage(a, s);
        for (int i = 0; i < astage::elements; ++i) {
            if (s.Rpres[i] && !usable(s.R[i], switched)) return false;
            if (s.Cpres[i] && (!usable(s.C[i], switched) || (!switched && s.C[i] == 0.0L))) return false;
        }
    }
    return true;
}

int check_delivered_circuit(Actcir& a, long double gain, const polyml& design, bool final_gain)
{
    if (!parts_buildable(a)) return active_part_unusable;

    // The shape: the response over the sweep is the design times one constant, read where the
    // design is largest. A switched-capacitor circuit follows its G(z) on the unit circle.
    const double period = a.lswitch ? a.param.tn : 0.0;
    const auto design_at = [&design, period](long double x) {
        return design.evaluate(period > 0.0 ? exp(complexl(0.0L, x * static_cast<long double>(period))) : complexl(0.0L, x));
    };
    const sweep_range r = range_of(a.param, period);
    const std::vector<long double> xs = sweep_of(r, sweep_points);
    long double top = -1.0L, x_top = r.lo;
    for (const long double x : xs) {
        const long double m = abs(design_at(x));
        if (m > top) {
            top = m;
            x_top = x;
        }
    }
    bool valid = true;
    const complexl g_top = design_at(x_top);
    const complexl k = a.response_at(x_top, &valid) / g_top;
    if (!valid || !(top > 0.0L) || !(abs(k) > 0.0L)) return active_response_off;
    long double worst = 0.0L;
    for (const long double x : xs) {
        const complexl d = a.response_at(x, &valid) - k * design_at(x);
        worst = std::max(worst, abs(d));
    }
    // A coupled-resonator GIC ladder misses a band pass by about its relative width: refused
    // with a notice of its own, as a narrower band does not bring it within the tolerance.
    if (!valid || !(worst <= delivered_shape_tolerance * abs(k) * top))
        return gic_ladder_narrow_band(a) ? active_narrow_band_off : active_response_off;

    if (gain == 0.0L) return 1;
    // The sign: a flip the stages could not take without a final stage leaves an inverting
    // filter where a non-inverting one was asked (or the other way round).
    if (!(k.re * gain > 0.0L)) {
        if (final_gain) return active_gain_not_reached;
        return gain > 0.0L ? active_inverts_needs_final_stage : active_keeps_sign_needs_final_stage;
    }
    const long double peak = circuit_peak(a, valid);
    if (!valid || !std::isfinite(static_cast<double>(peak))) return active_response_off;
    if (!(absl(peak / absl(gain) - 1.0L) <= delivered_gain_tolerance))
        return final_gain ? active_gain_not_reached : active_gain_needs_final_stage;
    return 1;
}

namespace {

struct range_report {
    std::vector<std::string> items;
    int more = 0;
    void add(std::string s)
    {
        if (items.size() < 3)
            items.push_back(std::move(s));
        else
            ++more;
    }
};

// The schematic's designator: "R2.3" (stage 2, part 3), "R1" in stage 0.
std::string designator(char kind, int stage, int number)
{
    return stage > 0 ? kind + std::to_string(stage) + "." + std::to_string(number) : kind + std::to_string(number);
}

// A ratio as 3 significant digits and a power of ten: "1.27e8".
std::string ratio_text(long double r)
{
    int e = static_cast<int>(std::floor(std::log10(static_cast<double>(r))));
    long double m = r / powl(10.0L, e);
    m = std::round(static_cast<double>(m * 100.0L)) / 100.0L;
    if (m >= 10.0L) {
        m /= 10.0L;
        ++e;
    }
    return value_to_label_text(m, 3) + "e" + std::to_string(e);
}

}  // namespace

std::string impractical_parts_warning(const Actcir& a)
{
    range_report report;
    const stage_span span = parts_stages(a);
    for (int k = span.first; k <= span.last; ++k) {
        const astage& s = a.stages[k];
        const bool switched = switched_stage(a, s);
        long double rlo = 0.0L, rhi = 0.0L, clo = 0.0L, chi = 0.0L;
        auto widen = [](long double v, long double& lo, long double& hi) {
            lo = lo == 0.0L ? v : minl(lo, v);
            hi = maxl(hi, v);
        };
        for (int i = 0; i < astage::elements; ++i) {
            if (s.Rpres[i] && s.R[i] != 0.0L) {
                const long double v = absl(s.R[i]);
                if (switched) {
                    widen(v, clo, chi);
                    if (v < 0.999L * s.rcon1)
                        report.add(designator('R', k, s.Rnum[i]) + " = " + format_value(v, 3, false, "F"));
                } else {
                    widen(v, rlo, rhi);
                    if (v < practical_resistance_min || v > practical_resistance_max)
                        report.add(designator('R', k, s.Rnum[i]) + " = " + format_value(v, 3, false, "Ohm"));
                }
            }
            if (s.Cpres[i] && s.C[i] != 0.0L) {
                const long double v = absl(s.C[i]);
                widen(v, clo, chi);
                const bool out = switched ? v < 0.999L * s.rcon1
                                          : v < practical_capacitance_min || v > practical_capacitance_max;
                if (out) report.add(designator('C', k, s.Cnum[i]) + " = " + format_value(v, 3, false, "F"));
            }
        }
        const long double limit = switched ? practical_switched_ratio_max : practical_spread_max;
        if (switched && clo > 0.0L && chi / clo > limit) {
            report.add("stage " + std::to_string(k) + " capacitor ratio " + ratio_text(chi / clo));
        } else if (!switched) {
            if (rlo > 0.0L && rhi / rlo > limit) report.add("stage " + std::to_string(k) + " resistor spread " + ratio_text(rhi / rlo));
            if (clo > 0.0L && chi / clo > limit) report.add("stage " + std::to_string(k) + " capacitor spread " + ratio_text(chi / clo));
        }
    }
    if (report.items.empty()) return {};
    std::string text = "WARNING: Impractical Parts: ";
    for (std::size_t i = 0; i < report.items.size(); ++i) text += (i ? ", " : "") + report.items[i];
    if (report.more > 0) text += " and " + std::to_string(report.more) + " more";
    return text;
}
