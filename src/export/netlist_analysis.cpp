// Digits and transient span of the netlists.

#include "export/netlist_analysis.h"

#include <algorithm>
#include <cmath>

#include "export/netlist_text.h"

// The clamp to 1..20 runs before the floor of 12, so the result lies in 12..20: 6 gives 12, 15
// stays 15 and 30 gives 20.
int netlist_value_digits(int sigdig)
{
    return std::max(std::clamp(sigdig, 1, 20), 12);
}

namespace {

// NaN, infinity, zero and negative values all fail here, so code that passes this test may divide
// by the frequency.
bool usable(double w) { return std::isfinite(w) && w > 0.0; }

}  // namespace

std::string netlist_step_rise(double cutfr) {
    // The negated comparison also catches NaN, which a plain `cutfr <= 0` would let through.
    if (!(cutfr > 0) || !std::isfinite(cutfr)) return "0";
    return netlist_text("%.4G", 1.0 / (1000.0 * cutfr));
}

double netlist_slowest_frequency(const param& p)
{
    double w = usable(p.cutfr) ? p.cutfr : 0.0;
    if (p.bpass || p.bstop || p.bpassN || p.bstopN) {
        // The distance between the edges counts as the width only when both edges are usable;
        // otherwise `bw` stands in. Edges of 900 and 1000 rad/s give a width of 100, which is
        // below the lower edge and so becomes the slowest frequency.
        const double width = usable(p.bw2 - p.bw1) && p.bw1 > 0.0 ? p.bw2 - p.bw1 : p.bw;
        const double lower = usable(p.bw1) ? p.bw1 : p.cutfr - p.bw / 2.0;
        for (const double v : {lower, width})
            if (usable(v)) w = w > 0.0 ? std::min(w, v) : v;
    }
    return w;
}

frequency_span netlist_frequency_span(const param& p, double minf, double maxf)
{
    // The band: the cut-off or centre, and the band edges of band and diplexer designs.
    double lo = 0.0;
    double hi = 0.0;
    const auto take = [&](double w) {
        if (!usable(w)) return;
        // A `lo` of 0 means that nothing has been taken yet; a plain minimum would stay at 0.
        lo = lo > 0.0 ? std::min(lo, w) : w;
        hi = std::max(hi, w);
    };
    take(p.cutfr);
    const bool diplexer = p.diplex || p.diplex2 || p.diplexN;
    if (p.bpass || p.bstop || p.bpassN || p.bstopN || diplexer) {
        take(p.bw1);
        take(p.bw2);
    }
    if (diplexer) {
        take(p.bwd1);
        take(p.bwd2);
    }
    if (!(hi > 0.0)) return {minf, maxf};
    constexpr double octave = 2.0;
    constexpr double decade = 10.0;
    // For a single frequency of 1000 the range 500 to 2000 is kept, while 600 to 2000 is replaced
    // by 100 to 10000.
    if (minf <= lo / octave && maxf >= hi * octave) return {minf, maxf};
    return {lo / decade, hi * decade};
}

transient_span netlist_transient_span(const param& p, double mint, double maxt, bool range_chosen)
{
    if (range_chosen) return {mint, maxt};
    const double w = netlist_slowest_frequency(p);
    if (!usable(w)) return {mint, maxt};
    constexpr double periods = 20.0;
    constexpr double two_pi = 6.283185307179586;
    return {0.0, periods * two_pi / w};
}

std::string netlist_quality_resistance(long double fixed, long double k, bool capacitor, int digits)
{
    const std::string r = netlist_text("%.*G", digits, static_cast<double>(fixed));
    return netlist_text("R={time > 0 ? %s : (hertz > 0 ? %s%shertz : %s)}", r.c_str(),
                        netlist_text("%.*G", digits, static_cast<double>(k)).c_str(), capacitor ? "/" : "*", r.c_str());
}
