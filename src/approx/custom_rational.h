#pragma once

#include <string>
#include <vector>

#include "numeric/poly2.h"

// The Custom transfer function typed as two polynomials in s: "Proto S" (the normalised low-pass
// prototype, pass-band edge 1 rad/s, which the design then carries into its class and scales to
// its frequency) and "Act S" (G(s) itself, s in rad/s, taken as typed).
//
// The boxes are read in the form the form group shows. "Poly": one coefficient a line, the
// highest power of s first, as "Send to Custom" writes them; blank lines are skipped, leading zero
// coefficients drop out. "Biquad" and "Root": see custom_factor_entry below. The entry must define
// a stable proper function: a numerator that is not identically zero, a denominator of order 1 to
// 20, the numerator's order at most the denominator's, every pole in the open left half plane.
// A bad entry is refused with one notice naming the box and the line.

// The coefficients read from one box, constant term first. `bad_line` is the first line (from 1)
// that is not one finite number; 0 = none. `huge_line` the first line whose number lies beyond
// the double range (1e999 reads as a long double, but its roots lose their real parts).
struct custom_coefficients {
    polyl p;        // the coefficients (as many as a polynomial holds)
    int order = -1; // the order typed; -1 when the box holds no coefficient other than 0
    int bad_line = 0;
    int huge_line = 0;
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

// The factor forms of the two boxes, as "Send to Custom" writes them; numbers on a line are
// separated by blanks or commas.
// "Biquad": line 1 of the numerator box is the gain k; each further line is one section's
// numerator and each line of the denominator box one section's denominator, at most three
// coefficients (a biquad), highest power first. Numerator line i + 1 goes with denominator line i;
// a section without a numerator line has numerator 1, one without a denominator line
// denominator 1. G(s) = k times the product of the sections, which are kept as typed (pairing and
// order) for the stage-by-stage designs.
// "Root": each line is one real root, or the real part and the positive imaginary part of a
// conjugate pair; the numerator box holds the zeros (none for an all-pole function), the
// denominator box the poles. No gain is typed: the function is levelled to 1 at s = 0, or at
// infinity when it has a zero at the origin and equal orders, or else at its peak on the axis.
struct custom_factor_entry {
    poly2l whole;                   // N(s)/D(s)
    std::vector<polys2l> sections;  // "Biquad": the sections as typed
    long double gain = 1.0L;        // "Biquad": line 1
    int num_order = 0, den_order = 0;
};
custom_rational_check read_custom_biquad_lines(const std::vector<std::string>& num,
                                               const std::vector<std::string>& den, bool prototype,
                                               custom_factor_entry& out);
custom_rational_check read_custom_root_lines(const std::vector<std::string>& num,
                                             const std::vector<std::string>& den, bool prototype,
                                             custom_factor_entry& out);

// The lines of a custom box (none for a missing box), and whether a line is blank (spaces, tabs
// or a carriage return only): blank lines are skipped wherever the boxes are read.
class TMemo;
std::vector<std::string> custom_box_lines(const TMemo* memo);
bool blank_custom_line(const std::string& line);

// A typed number no custom entry is built from: past the double range (1e999 reads as a finite
// long double, but the root search and the sections lose their real parts beside it). Every form
// of the boxes refuses it by its line ("... Must Be a Finite Number").
bool beyond_entry_range(long double v);

// The order the denominator box defines in the form `form` (the form group's item index): in
// "Poly" its coefficient lines minus one, at least 1 (0 for a box without lines); in "Biquad" and
// "Root" the sum of its lines' orders. For the order bookkeeping of the main window while the user
// types.
int custom_rational_order(const TMemo* den, int form);

// Reads both boxes as the selected definition: on success `out` holds N(s)/D(s) (normalised to a
// monic denominator), `norder` is set to the denominator's order and true is returned; otherwise
// one notice says what to type where (marked shown, so that the command asking ends on it) and
// false is returned.
bool read_custom_rational(poly2l& out, bool prototype);

// The cascade of the biquads typed in the "Biquad" form (read again from the boxes, no notice);
// null in the other forms or when the entry is refused.
struct polyml;
const polyml* custom_biquad_cascade();

// The z-domain custom entry ("ActZ") is an all-zero numerator: with lines in the denominator box
// it defines no G(z). One notice says so (none when the pass already showed one).
void custom_z_denominator_notice();
