#pragma once
// One lumped element, one two-element resonator or one whole ladder position as its
// impedance Z(s), a rational function of the complex frequency. The values arrive scaled by
// the caller (the symbolic analysis works on a normalised scale, where the rational sums'
// rule of dropping numerator coefficients below 1e-10 of their operands is harmless); nothing
// here normalises frequency or impedance or keeps state.
//
// In rational combinations the constant 0 stands for an absent branch and 1e300 for an open
// one. Loss resistances: r is the resistance that goes with the element's quality factor (in
// parallel with a capacitor, in series with an inductor), rs and rp the further series and
// parallel resistances.

#include <cstdint>

#include "numeric/poly2.h"

// ((1/(Cs) || r) + rs) || rp; with `lossy` false the ideal 1/(Cs). A zero C gives the zero
// polynomial as denominator (no test is made).
poly2l capacitor_branch_function(long double C, long double r, long double rs, long double rp,
                                 bool lossy);
// ((Ls + r) || rp) + rs; with `lossy` false the ideal Ls.
poly2l inductor_branch_function(long double L, long double r, long double rs, long double rp,
                                bool lossy);
// An inductor and a capacitor in series (form 0) or in parallel (form 1) with the resistance R
// (in series, resp. in parallel; left out when `ideal`). Absent (zero) elements are skipped.
// The orders are fixed to those of the lossless resonator: losses that would raise them are
// cut back. A form other than 1 is taken as the series form.
poly2l resonator_branch_function(long double L, long double Lr, long double Lrs, long double Lrp,
                                 long double C, long double Cr, long double Crs, long double Crp,
                                 long double R, bool ideal, std::uint8_t form);
