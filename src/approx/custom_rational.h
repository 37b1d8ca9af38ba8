#pragma once

#include <string>
#include <vector>

#include "numeric/poly2.h"

// The Custom transfer function typed as two polynomials in s: "Proto S" (the normalised low-pass
// prototype, pass-band edge 1 rad/s, which the design then carries into its class and scales to
// its frequency) and "Act S" (G(s) itself, s in rad/s, taken as typed).
//
// The numerator box and the denominator box hold one coefficient a line, the highest power of s
// first, as "Send to Custom" writes them in the "Poly" form; blank lines are skipped, leading
// zero coefficients drop out. The entry must define a stable proper function: a numerator that
// is not identically zero, a denominator of order 1 to 20, the numerator's order at most the
// denominator's, every pole in the open left half plane. The "Biquad" and "Root" forms are not
// read for these definitions; they are refused with a notice rather than taken for something
// else.

// The coefficients read from one box, constant term first. `bad_line` is the first line (from 1)
// that is not one finite number; 0 = none.
struct custom_coefficients {
    polyl p;        // the coefficients (as many as a polynomial holds)
    int order = -1; // the order typed; -1 when the box holds no coefficient other than 0
    int bad_line = 0;
};
custom_coefficients read_custom_coefficient_lines(const std::vector<std::string>& lines);

// Why the typed function cannot define the design: the two lines of the notice, or empty lines
// when it can. `prototype` selects the prototype's words for the order rule.
struct custom_rational_check {
    std::string line1, line2;
    bool ok() const { return line1.empty(); }
};
custom_rational_check check_custom_rational(const custom_coefficients& num, const custom_coefficients& den,
                                            bool prototype);

// The lines of a custom box (none for a missing box), and whether a line is blank (spaces, tabs
// or a carriage return only): blank lines are skipped wherever the boxes are read.
class TMemo;
std::vector<std::string> custom_box_lines(const TMemo* memo);
bool blank_custom_line(const std::string& line);

// The order the denominator box defines (its coefficient lines minus one, at least 1; 0 for a
// box without lines), for the order bookkeeping of the main window while the user types.
int custom_rational_order(const TMemo* den);

// Reads both boxes as the selected definition: on success `out` holds N(s)/D(s) (normalised to a
// monic denominator), `norder` is set to the denominator's order and true is returned; otherwise
// one notice says what to type where (marked shown, so that the command asking ends on it) and
// false is returned.
bool read_custom_rational(poly2l& out, bool prototype);

// The z-domain custom entry ("ActZ") is an all-zero numerator: with lines in the denominator box
// it defines no G(z). One notice says so (none when the pass already showed one).
void custom_z_denominator_notice();
