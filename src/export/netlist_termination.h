#pragma once
// A source or load given by a table of complex impedances over frequency, written as netlist
// lines that the simulator runs as they stand.
//
// The table's own expression ("{TABLE(W, f0, r0, ...) + J*TABLE(W, f0, x0, ...)}") is no value
// a SPICE resistor can take: ngspice refuses the line ("Undefined parameter [table]") and the
// whole netlist with it. The termination is therefore written as a comment line holding that
// expression, followed by what ngspice evaluates at every frequency of the AC analysis:
//
//   * R5 4 0 {TABLE(W, 1, 50, 10, 100) + J*TABLE(W, 1, 0, 10, 5)}
//   * AC: the table, linear in W between its rows and held at its end rows beyond them; transient: 50 ohm
//   .func R5_re(w) {w >= 10 ? 100 : w <= 1 ? 50 : ...}
//   .func R5_im(w) {...}
//   VR5 4 R5a 0
//   BR5 R5a R5b V={i(VR5)*(time > 0 ? 50 : R5_re(6.283185307179586*hertz))}
//   LR5 R5b 0 L={time > 0 || hertz <= 0 ? 0 : R5_im(6.283185307179586*hertz)/(6.283185307179586*hertz)}
//
// The current through the termination (sensed by VR5) makes the voltage R(w) i across BR5 and
// jX(w) i across LR5, whose inductance X(w)/w follows the frequency (negative for a capacitive
// reactance). R5_re and R5_im are the table's evaluation rule written out row by row: its end
// values at and beyond its end rows, linear in w between neighbouring rows, a row's own value
// where two rows share a frequency — the rule by which the program analyses the circuit. A
// frequency-dependent complex impedance has no meaning in a transient, which sees the plain
// resistance the ladder was designed for instead (`time` is 0 through the operating point and
// the AC analysis, whichever order the cards run in).

#include <string>
#include <vector>

#include "circuit/termination_text.h"

struct netlist_table_termination {
    std::string name;       // the designator the termination takes, "R5" or "Rl"
    std::string from, to;   // its nodes
    termination_table_view table;  // at least one row
    bool hz = false;        // the table is read in hertz (F), else in rad/s (W)
    bool halve = false;     // both parts halved (each leg of a balanced source)
    long double transient_ohms = 0;  // the resistance the transient analysis sees
    int digits = 12;        // significant digits of every number
    std::string expression;  // the table's expression for the comment line
};

// Appends the lines above for one termination.
void append_table_termination(std::vector<std::string>& lines, const netlist_table_termination& t);
