#pragma once
// The sloped transmission goals of an export (the transitions between pass and stop bands, the
// roll-off beside an all-pole pass band) drawn over the filter's own response: a real filter's
// transition is not a straight line in dB over frequency (an elliptic response falls slowly
// from its ripple edge, then steeply into its stop edge, and lies well above the straight line
// between them), so a single line from the pass level to the stop level is a goal the design
// itself misses. The goal is instead a short chain of straight pieces, each on or above the
// response everywhere over its range and touching it within `chain_margin_db`.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "numeric/complexl.h"
#include "numeric/guarded.h"

namespace calvera::host {

// One straight goal: from x1 at level y1 to x2 at level y2 (dB).
struct goal_piece {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// How far above the response each piece stays at its closest point (dB): well under what a
// host's optimiser resolves, above the rounding of the netlist's 12 significant digits.
inline constexpr double chain_margin_db = 1e-3;
// The largest spread of the response about a piece's chord before the piece is split (dB), and
// the most pieces a transition gets.
inline constexpr double chain_spread_db = 0.5;
inline constexpr int chain_max_pieces = 12;

// The chain of pieces over a..b (a < b, any frequency unit) above level(x), the response in
// dB. Each piece's ends lie on the response raised by the piece's own lift: the most the
// response rises above the chord of its ends (0 where it stays below), plus the margin. The
// range is split where the response departs most from a chord until every piece's spread is
// within `chain_spread_db` (or the piece count is reached). Empty when the range is not a
// finite interval or the response is not finite over it.
std::vector<goal_piece> bounding_chain(const std::function<double(double)>& level, double a, double b);

// The highest value of level(x) over a..b (dB): the best of evenly spaced samples, refined
// between its neighbours by golden-section search. None when the range is not a finite interval
// or no sample is finite. Samples that are not finite (a response undefined at one point, such
// as a range that starts at 0) are passed over.
std::optional<double> response_peak(const std::function<double(double)>& level, double a, double b);

// The flat loss (dB, 0 or negative) of a design whose level at its through point has no closed
// form here (added transmission zeros): the peak of the delivered response, the highest value
// `level` (the exported network's transmission between its own terminations) reaches over the
// pass bands lo[i]..hi[i]. The shape's levels are stated from its own peak, so the pass goals
// lie that much lower between unequal terminations. None when no band gives a value.
std::optional<double> delivered_peak_loss(const std::function<double(double)>& level, const std::vector<double>& lo,
                                          const std::vector<double>& hi);

// A flat goal as the filter's own response holds it: over from..to at `level` dB.
struct held_band {
    double from = 0, to = 0, level = 0;
};

// How far outside the response a flat goal drawn at a measured level is placed (dB): above the
// rounding of a netlist's 12 significant digits and the sampling of the response, and small
// enough that the return-loss twin of a pass goal near 0 dB (which moves about eight times as
// far) still touches its response within 1e-3 dB. A response within `held_rounding_db` of the
// design's level meets that level.
inline constexpr double held_margin_db = 2e-5;
inline constexpr double held_rounding_db = 1e-7;

// The flat goal a line filter's response level(x) (dB) meets over the band from the goal's
// inner end `edge` (beside the filter's transition) toward its outer end `far`, for a stop band
// (`stop`: the response stays at or below the goal) or a pass band (at or above it). A line
// filter's response repeats in frequency, so its band can end before the design's: the range
// ends where the response leaves the band, first past `leave` dB going outward (above it for a
// stop band, below it for a pass band), at the last turn of the response before that (the
// deepest point of the stop band's last dip, the top of the pass band's last ripple), and on from
// there for as long as the response still meets the level. Its level is the design's `goal`
// where the response meets it up to that turn, else the response's own worst value there moved
// `held_margin_db` outward. None when the response has already left the band at `edge`, or is
// not finite there.
std::optional<held_band> held_flat_band(const std::function<double(double)>& level, double edge, double far,
                                        double goal, double leave, bool stop);

// The transducer gain in dB (the |S21| a host measures between resistive ports of the
// termination's resistances) of a load voltage per source voltage (src 'V') or load current per
// source current ('I') H between the source zs and the load zl. None for an ideal source, an
// open or short load, or a value that is not finite.
std::optional<double> transducer_gain_db(complexl H, complexl zs, complexl zl, char src);

// The network's lossless transmission in dB at x (`per_unit` rad/s per unit of x) as the host
// measures it between its resistive ports; where it has none (an ideal source, an open load),
// its transfer placed so that it passes `level` dB at the pass-band edge `edge`. The ladder and
// the line filter alike: each answers transfer_at, analysed_source_at and analysed_load_at.
template <class Network>
std::function<double(double)> network_level(const Network& n, long double per_unit, double edge, double level) {
    auto a = std::make_shared<Network>(n);
    a->nores = 1;
    const auto gain = [a, per_unit](double x) {
        const long double w = per_unit * static_cast<long double>(x);
        return transducer_gain_db(a->transfer_at(w), a->analysed_source_at(w), a->analysed_load_at(w), a->src);
    };
    if (gain(edge)) return [gain](double x) { return gain(x).value_or(NAN); };
    const auto db = [a, per_unit](double x) {
        return static_cast<double>(db20(abs(a->transfer_at(per_unit * static_cast<long double>(x)))));
    };
    const double offset = level - db(edge);
    return [db, offset](double x) { return db(x) + offset; };
}

}  // namespace calvera::host
