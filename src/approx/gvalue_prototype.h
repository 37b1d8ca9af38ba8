#pragma once

#include <string>
#include <vector>

#include "numeric/poly2.h"
#include "numeric/polyp.h"

// The Custom prototype given by its ladder element values ("Gvals" in the custom definition of
// the lumped, distributed and active pages).
//
// The user types g1 ... gN into the custom numerator box ("Numerator"), one value a line, in
// the order of the low-pass prototype ladder from the source: g1 is the shunt capacitor beside
// the source, g2 the series inductor, and so on alternately (from an ideal 0 ohm source, where a
// shunt element would do nothing, g1 is the series inductor). The values are normalised to the
// source resistance (to the load resistance from an ideal source) and to a pass-band edge of
// 1 rad/s, as the published prototype tables give them. The ladder sits between the terminations
// the design uses, so the load's ratio to the source plays the part of the tables' g(N+1): an
// even-order Chebyshev row needs the load the row's g(N+1) gives. Into an open load g1 stays
// beside the source and gN stands at the open end (the published singly terminated rows with
// g0 = 1 and g(N+1) infinite: Butterworth 3 is 1/2, 4/3, 3/2), also while the synthesis builds the
// ladder from an ideal source and turns it end for end (`source_moved_to_load`).
//
// The prototype is the ladder's voltage transfer function with its DC value 1 (the design's
// convention: the divider Rl / (Rs + Rl) of the terminations is the gain at DC), a pole set of
// order N and no finite transmission zeros. The ladder synthesis then builds the design's
// ladder from it as from any all-pole prototype.

// One line of the box read as a g value: blank lines are skipped, any other line must hold one
// positive finite number and nothing else.
struct gvalue_entry {
    std::vector<long double> g;  // g1 ... gN
    int bad_line = 0;            // the first line (from 1) that is no positive number; 0 = none
    int huge_line = 0;           // the first line past the range custom entries take (1e999); 0 = none
};
gvalue_entry read_gvalue_lines(const std::vector<std::string>& lines);

// The order such a box defines: its lines that are not blank, at least 1 (an empty box is then
// refused by the prototype with its own notice, not by the order rules).
int gvalue_order(const std::vector<std::string>& lines);
// The same of a memo's lines (none: 1).
class TMemo;
int gvalue_order(const TMemo* memo);

// The prototype of the ladder g1 ... gN between the source rs and the load rl (ohm, rs >= 0,
// rl > 0): the numerator and denominator of G(s), G(0) = 1. A load the design takes as open
// (`taken_as_open_load`, circuit/open_load.h: 0 or 1e12 times the source and up)
// ends the ladder open.
poly2l gvalue_ladder_function(const std::vector<long double>& g, long double rs, long double rl);

// The reflection numerator F of the same ladder seen from the source, rho = F / E with E the
// monic denominator of the normalised prototype: coefficients that cancel to a trillionth of
// their terms are exactly 0, the leading one positive (the sign the other reflection forms take).
polyl gvalue_reflection_numerator(const std::vector<long double>& g, long double rs, long double rl);

// The reflection numerator of the ladder the last "Gvals" prototype was built from, when the
// design is still that one and the terminations rs and rl (ohm) are the ones it was built
// between; false otherwise (the general factorisation of 1 - |G|^2 applies).
bool gvalue_reflection_numerator(long double rs, long double rl, polyl& f);

// The same E and F in multi-precision (E + F and E - F of the ladder seen from the source, up to
// one common factor), for the multi-precision expansion of the ladder: the continued fraction of
// the 80-bit Z(s) loses digits fast with the order (a Butterworth row of order 4 came back 7e-4
// off). False where the last prototype was not "Gvals" between the terminations in use.
bool gvalue_precise_reflection(polyp& e, polyp& f);

// The driver's stage: reads the box, checks the entry (positive numbers, at most 20, a one-sided
// band, terminations a ladder can sit between), sets the order `norder` to the number of values
// and leaves the prototype in `gsproto` (its `val` untouched: the driver's final stage sets it).
// False, after a notice that says what to enter, when the entry cannot define the prototype.
bool gvalue_prototype();
