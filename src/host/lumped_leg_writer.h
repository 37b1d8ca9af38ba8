#pragma once
// The lumped leg writer: one synthesised ladder (a `circuit`) drawn on a host schematic.
//
// It walks the ladder position by position. Each position is numbered (the number names its
// value equations "C3=…", "L3=…", "K4=…"; a mirrored position of a symmetric ladder carries the
// negative number of its first-half twin), its values are written as tunable equations, its
// element is placed (the node capacitor "C0", an inductor of the shared value "L0"/"L1"/"L2",
// a coupled-coil block "MUC2", a resonator of a pair or of a compound position, a shunt tank
// (a shunt compound with one part, resonating with its neighbour, over its resistor), or the plain
// part referring to its equation), a shunt position is wired to the bottom rail or a ground,
// and a balanced series position gets its copy on the bottom rail. The source end comes first
// (for a single filter), the load end last; the description note is not written yet.
//
// The writer changes nothing of the circuit but `orvex_part_numbers`, the number each position
// bears in the host, which the import of tuned values reads. Host refusals are not reported:
// a missing element or wire leaves a gap and the walk goes on.
//
// Pass elements stand above the top rail (their balanced copies below the bottom rail): the
// bridging arm of a bridged-T section with its "Cp%d"/"Lp%d" equation, a resistor across a
// series resonator pair (its value a number: no equation defines a pass resistor) and the
// table-held elements that span several positions, stacked in rows, an element opened inside
// another one 300 nearer the rail. A compound's second tank (lossless, as the analysis has it)
// takes its own equations "Lt%d" and "Ct%d" under the position's number: a series resonator in
// a row above a series position (whose bottom-rail twin carries none), a parallel resonator under
// a shunt position's branch, or under a shunt tank's resistor. The amplitude equalisers follow
// the last position. Not drawn: cross-coupled ladders, a second tank on a linked, coupled or
// empty tank, the pass elements lumped_leg_unsupported names, and (a single filter's) ideal
// current source, which the host's port, a voltage behind its resistance, cannot stand for;
// that function names the first of these a circuit holds, so that the exporter refuses the
// design with a notice instead of building a schematic with a part missing or another circuit.
#include <cstdint>
#include <string>

#include "circuit/circuit.h"
#include "host/object_model.h"

namespace calvera::host {

// Writes one leg with its source end at (x0, y0) (the origin of its top rail); the source
// ports and grounds only with `with_source`. False, with nothing written, when the schematic
// gives no element or no wire collection. Writes `orvex_part_numbers` of the circuit.
bool write_orvex_lumped_circuit(schematic& target, circuit& cir, std::int32_t x0, std::int32_t y0,
                                bool with_source);

// A leg of a multiplexer: the same writer; the exporter passes `with_source` clear.
bool write_orvex_lumped_leg(schematic& target, circuit& cir, std::int32_t x0, std::int32_t y0, bool with_source);

// Why the writer cannot draw the circuit: the two message lines of the refusal's notice, what
// the schematic has no drawing for and what the user can do; both empty when the whole ladder
// can be drawn.
struct leg_refusal {
    std::string line1, line2;
    bool empty() const { return line1.empty(); }
};
leg_refusal lumped_leg_unsupported(const circuit& cir);

}  // namespace calvera::host
