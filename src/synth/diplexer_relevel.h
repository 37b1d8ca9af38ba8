#pragma once
// Re-levelling of the input impedance of the two ladders of a diplexer channel.
//
// A diplexer channel is evaluated at the frequency in its `param.bw1`. The element reordering of
// the "High / Low Pass" option and the termination steps after it can change the magnitude of
// the ladder's input impedance there; the synthesis records the magnitudes before those steps
// (take_diplexer_reference) and afterwards restores them with one impedance-level (Norton)
// transformation inside each ladder (relevel_diplexer_ladders), at the first position where
// three like elements alternate between series and shunt, or at position 2.

#include "circuit/circuit.h"

// Magnitudes of the input impedances of the ladder and its dual at their own `bw1`.
struct diplexer_reference {
    long double zin_ref = 0;
    long double zin_ref_dual = 0;
};

diplexer_reference take_diplexer_reference(const circuit& cir, const circuit& cir_dual);

// The first position i (2 <= i < collapsed element count) where the elements at i - 1, i, i + 1
// are of one plain kind and alternate in orientation, none carries a partner element, i + 1 is
// not coupled, and an inductor at i has no coupled or mutual-inductance neighbours; 0 when none.
int diplexer_relevel_position(const circuit& c);

// Brings the magnitude of each ladder's input impedance at its `bw1` back to the reference
// (ladders of the types with stop-band zeros first get the end pairs moved so that like
// elements meet at position 2, where they are transformed). Both ladders end with the design
// source resistance `param.prg` of `cir`. A ladder whose present or reference magnitude is 0 or
// not finite is not transformed (no finite factor exists). A ladder that the transformation
// does not bring back to its reference (within 1e-6 relative; no like elements where it is
// made) is marked invalid.
void relevel_diplexer_ladders(circuit& cir, circuit& cir_dual, const diplexer_reference& ref);
