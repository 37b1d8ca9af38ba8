#pragma once
// How much room the parts, shunt branches and legs of a filter take on the host schematic.
//
// The exporters place a lumped leg's return line lumped_schematic_height below its main line,
// each shunt branch by lumped_element_width, and the legs of a multiplexer
// lumped_schematic_scale apart; a distributed leg's bottom line lies distributed_leg_height
// below its main line and the next leg assign_stub_rows below it. Element creation sizes a
// capacitor or an inductor with loss and parasitic values by element_pin_offsets.
//
// All measures are in schematic units, multiples of 100 on the grid where a plain two-pin part
// spans 1000. They read the records and change nothing.
#include <cstdint>

#include "circuit/circuit.h"
#include "circuit/lines/records.h"

namespace calvera::host {

// The pin-to-pin span of the symbols that model a capacitor (kind 2; par its series
// inductance) or an inductor (kind 3; par its parallel capacitance) with its Q, series and
// parallel resistance, and the offset: the room the group needs beside its pin-to-pin line.
// Which of the four values are non-zero picks the pair; any other kind gives offset 0 and span
// 1000. Under the arrangement codes 1 and 3 a non-zero offset is scaled by 7/10.
void element_pin_offsets(std::uint8_t kind, std::uint8_t code, long double q, long double rs, long double rp,
                         long double par, int& offset, int& span);

// The length of position i's shunt branch from the main line towards the return line: 1000
// for a series part, the span of a shunt part's symbol group otherwise (a compound's second
// tank under it one symbol more). Positions -1 and -2 are
// the two junction resonators of a multiplexer's common port; position 0, other negative
// positions and positions past the tables give 1000.
int lumped_element_width(const circuit& c, int i);

// The leg is drawn on two rails: the circuit is balanced, a series position has its balanced
// twin, or some position has its second twin.
bool lumped_has_shunt_pairs(const circuit& c);

// The distance from the leg's main line to its return line: 1000, or 2000 on two rails,
// raised to the longest shunt branch and by the coupling, balanced-resonator and equaliser
// rules.
int lumped_schematic_height(const circuit& c);

// The room across the main line, in steps of 500, that the leg with its resonators and
// equaliser needs; multiplexer legs are stacked by it.
int lumped_schematic_scale(const circuit& c);

// The distance from a distributed leg's main line to its bottom line; 1800 without sections.
int distributed_leg_height(const transline& t);

// The room below a distributed leg's main line that the leg takes with its stub parts; the
// next leg is placed by it. 1500 without sections.
int assign_stub_rows(const transline& t);

}  // namespace calvera::host
