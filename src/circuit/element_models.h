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
// Open and short markers: the ideal models answer a zero value or frequency with 1e100 (an
// open capacitor, a shorted inductor admittance); the lossy capacitor impedance starts from
// the open value 1e300. Nothing here reports anything or keeps state.

#include "numeric/complexl.h"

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

// 1/z, except that z = 0 gives (1e100, 0) and a real z of magnitude 1e100 or more gives 0.
complexl guarded_reciprocal(complexl z);
