#pragma once
// The sloped transmission goals of an export (the transitions between pass and stop bands, the
// roll-off beside an all-pole pass band) drawn over the filter's own response: a real filter's
// transition is not a straight line in dB over frequency (an elliptic response falls slowly
// from its ripple edge, then steeply into its stop edge, and lies well above the straight line
// between them), so a single line from the pass level to the stop level is a goal the design
// itself misses. The goal is instead a short chain of straight pieces, each on or above the
// response everywhere over its range and touching it within `chain_margin_db`.
#include <functional>
#include <optional>
#include <vector>

#include "numeric/complexl.h"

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

// The transducer gain in dB (the |S21| a host measures between resistive ports of the
// termination's resistances) of a load voltage per source voltage (src 'V') or load current per
// source current ('I') H between the source zs and the load zl. None for an ideal source, an
// open or short load, or a value that is not finite.
std::optional<double> transducer_gain_db(complexl H, complexl zs, complexl zl, char src);

}  // namespace calvera::host
