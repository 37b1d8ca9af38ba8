#pragma once
// The amplitude equalisers at the end of a lumped leg, drawn after the ladder and before the
// load end: the shunt arm (one or two parallel L-C sections over a resistor, to ground or to
// the bottom rail), the series network (a resistor across one or two series L-C sections in
// the rail, with its own twin on the bottom rail) and, with both on, the bridged-T of the
// constant-resistance equaliser (its four rail resistors, the shunt arm as its shunt arm and
// the series network one row above the rail as its bridge).
//
// Every value is written as a number (element number 0, no equation). Used only by the lumped
// leg writer.
#include <cstdint>

#include "circuit/circuit.h"
#include "host/object_model.h"

namespace calvera::host::detail {

// The writer's state the equalisers read and move: `x` enters as the x after the last
// position (x_end) and leaves past everything drawn; `y_bot` may move down to the shunt arm's
// foot on two rails.
struct equaliser_frame {
    elements& into;
    wires& lines;
    const circuit& c;
    std::int32_t x = 0, y_top = 0, y_bot = 0;
    bool two_rail = false;
};

// The networks the leg draws: those the circuit's own analysis includes (with losses on, a
// shunt arm whose first section is present, a series network whose first section is present
// or that is empty; the bridged-T with both its arms). `undrawable` marks an equaliser the
// analysis includes in a form these drawings do not give (an arm without its first section
// but with a second one or a resistance).
struct equaliser_parts {
    bool shunt = false, series = false, undrawable = false;
};
equaliser_parts lumped_equaliser_parts(const circuit& c);

void write_lumped_equalisers(equaliser_frame& f);

}  // namespace calvera::host::detail
