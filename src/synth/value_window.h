#pragma once
// The value window of the ladder extraction: how widely a ladder's element values spread, and
// the widening of the window between runs of the synthesis.

#include "circuit/circuit.h"

struct value_window {
    double floor = 0.2;
    double ceiling = 5.0;
    int retry_count = 0;  // widenings made; 3 or more: no further widening
};

// |ln(hi) - ln(lo)| over the capacitors, inductors and tank values of positions 1..n, with lo
// and hi starting at 1; 1e9 when some value is 0 or negative. `out` tells whether some value lies
// outside [floor, ceiling].
double ladder_value_spread(const circuit& c, double floor, double ceiling, bool& out);

// One widening: the window halved below and doubled above, or, at the third, [0, 1e9]. False
// (nothing changed) when no widening is left.
bool widen_value_window(value_window& w);
