#pragma once
// The dual of a ladder element by element, and the choice between a ladder and its dual by
// their element counts.

#include "circuit/circuit.h"

// Writes into `to` at position i the dual of `from`'s element there with respect to the
// resistance R (R2 = R²): a capacitor C becomes an inductor C·R², an inductor L a capacitor L/R²,
// a resistor r one of R²/r, a compound element (and its second tank) its dual compound; series
// and shunt are exchanged. `from` and `to` may be the same circuit.
void write_dual_element(const circuit& from, circuit& to, int i, long double R2);

// Between equal design terminations the ladder with more positions is replaced by the dual of
// the one with fewer (with its terminations), when both are valid, their element counts differ
// and no option or element of `cir` ties the ladder to its form (node capacitances to ground,
// diplexer classes, bridged-T, zig-zag, equal inductors, the high/low-pass orders, attached or
// coupled elements). Returns true when one of the two was replaced.
bool choose_ladder_by_element_count(circuit& cir, circuit& cir_dual);
