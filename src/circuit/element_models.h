#pragma once
// Impedance and admittance of one lumped element at an angular frequency w (rad/s), with or
// without its losses, and the admittance of the element that sits at one ladder position.
//
// Every lossy model takes (value, Q, Rs, Rp, X, w, ideal): the element value (farad or henry),
// its quality factor, a series resistance, a parallel resistance and one parasitic (the series
// inductance of a capacitor, the parallel capacitance of an inductor). A zero Q, Rs, Rp or X
// means that loss is absent; `ideal` (the circuit's `nores`) switches every loss off.
//
// Topologies:
//   capacitor: ((C || Q/(wC)) + Rs) || Rp, then Ls in series with the whole;
//   inductor:  ((L + wL/Q) || Rp) + Rs, then Cp across the whole.
// The capacitor and inductor place Rs and Rp in different orders; both orders are part of the
// models and the impedance and admittance forms of one element describe the same network.
//
// The fixed-resistance forms take, in place of Q, the loss resistance the part's Q gives at its
// own loss frequency (a circuit's `sizr` and kin): Rq across the capacitor, in series with the
// inductor, the same at every w. A ladder's windows analyse its parts with these, as its time
// response and its netlist do; the Q forms serve the networks that keep no such resistance.
//
// Open and short markers: the ideal models answer a zero value or frequency with 1e100 (an
// open capacitor, a shorted inductor admittance); the lossy capacitor impedance starts from
// the open value 1e300. Nothing here reports anything or keeps state.

#include "numeric/complexl.h"

struct circuit;

// 1/(jwC); (1e100, 0) when w*C = 0.
complexl ideal_capacitor_impedance_at(long double C, long double w);
// 1/(jwL); the same computation as the capacitor impedance.
complexl ideal_inductor_admittance_at(long double L, long double w);

complexl capacitor_impedance_at(long double C, long double Q, long double Rs, long double Rp,
                                long double Ls, long double w, bool ideal);
complexl capacitor_admittance_at(long double C, long double Q, long double Rs, long double Rp,
                                 long double Ls, long double w, bool ideal);
complexl inductor_impedance_at(long double L, long double Q, long double Rs, long double Rp,
                               long double Cp, long double w, bool ideal);
complexl inductor_admittance_at(long double L, long double Q, long double Rs, long double Rp,
                                long double Cp, long double w, bool ideal);

complexl capacitor_impedance_fixed(long double C, long double Rq, long double Rs, long double Rp,
                                   long double Ls, long double w, bool ideal);
complexl capacitor_admittance_fixed(long double C, long double Rq, long double Rs, long double Rp,
                                    long double Ls, long double w, bool ideal);
complexl inductor_impedance_fixed(long double L, long double Rq, long double Rs, long double Rp,
                                  long double Cp, long double w, bool ideal);
complexl inductor_admittance_fixed(long double L, long double Rq, long double Rs, long double Rp,
                                   long double Cp, long double w, bool ideal);

// 1/z, except that z = 0 gives (1e100, 0) and a real z of magnitude 1e100 or more gives 0.
complexl guarded_reciprocal(complexl z);

// Admittance of the element at position i of a ladder (kinds 2 capacitor, 3 inductor and 4
// resistor; every other kind gives 0). With `with_balanced` and a balanced position the twin
// in the bottom line is in series with it. A resistor of 0 ohm conducts 1e100 S and one of
// 1e100 ohm or more conducts nothing. Position i is not checked; the circuit is only read.
complexl position_admittance_at(const circuit& c, int i, long double w, bool with_balanced);
complexl position_admittance_at(const circuit& c, int i, long double w);
// Admittance of the balanced twin of position i alone (kind from `typ`[i]).
complexl balanced_position_admittance_at(const circuit& c, int i, long double w);
// Admittance of the bridging element `icr`[i] (kinds from `xpastyp`), and of its balanced
// twin. An index outside the bridging-element table gives 0 (no element). A bridging
// resistor follows the resistor rule above: a zero-ohm bridge conducts 1e100 S.
complexl bridging_element_admittance_at(const circuit& c, int i, long double w);
complexl balanced_bridging_element_admittance_at(const circuit& c, int i, long double w);
