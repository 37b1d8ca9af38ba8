#pragma once
// Z(s) of a low-pass prototype between two resistors, in multi-precision arithmetic, for the
// ladder extraction of high orders: all-pole designs, and the elliptic function from its kept
// zeros.
//
// The continued-fraction expansion of Z(s) from its coefficients is badly conditioned at high
// orders: for a Butterworth design of order 18 with the source twice the load, a relative change
// of 1e-30 in Z's coefficients changes the ladder's elements by more than their size, and
// the 80-bit coefficients (1e-19) gave elements 0.1 % off. What holds the design is a pair E, F
// whose |E|^2 - |F|^2 is |S21|^2 |E|^2 to the digits the expansion works in: E the Hurwitz factor
// of the design's power function (for the characteristic-function types, e^2 Kn Kn* + Kd Kd*,
// K from its kept zeros where the generator kept them), F K's numerator between equal
// terminations or the Hurwitz factor of E E* - t (E(0) / N(0))^2 N N* otherwise (t = 4 R /
// (1 + R)^2, N the numerator of G), all in multi-precision and polished to its digits.

#include "numeric/poly2.h"
#include "numeric/polyp.h"

// Z(s) = (E + F) / (E - F) of the current design in multi-precision, normalised as the reflection
// computation normalises its 80-bit twin `z` (the numerator's constant 1, the denominator of one
// order less). Of the two reflection numerators (K's, and the factor of the mismatch) the one
// whose Z is `z` is taken. False where the design is not such a low-pass prototype between two
// resistors, or where neither multi-precision function is `z` to 1e-3 of its coefficients (then
// `z` was built otherwise, and stands). `numerator`, where given, receives N, the numerator of G
// that E and F were built with, whose zeros on the axis are Z's transmission zeros (of order -1
// where N is not at hand: a ladder typed as its element values).
bool precise_prototype_impedance(const poly2l& z, poly2p& out, polyp* numerator = nullptr);

// The zero +-j out of N nearest the 80-bit transmission zero w, polished on N to the digits of the
// type. A zero-shifting removal at a frequency that is not exactly one of Z's transmission zeros
// leaves the rest a trace of that zero, which the later removals magnify: the roots found from the
// 80-bit numerator of an inverse Chebyshev design of order 19 or 20 (edge ratio 1.5) lie up to
// 7e-15 off the zeros of N, which put 2e-12 into its ladder. False (out untouched) where N is not
// even or no zero settles within 1e-9 of w.
bool precise_axis_zero(const polyp& numerator, long double w, precise& out);

// F of the mismatch of the terminations (the Hurwitz factor of E E* - t (E(0) / N(0))^2 N N*) of
// the current design in multi-precision, monic and rounded to extended precision, for the 80-bit
// reflection computation where its own factorisation misses the design's order (the crowded
// reflection zeros of a sharp elliptic design between unequal terminations). False where the
// design has no multi-precision form or the factor does not settle as one of the design's order.
bool precise_mismatch_numerator(polyl& f);

// The functions above factor the design's power functions once and give the same factor back
// while the power and its starts are the same; this forgets the factors found (a benchmark's run
// then costs what a changed design's first run costs).
void forget_precise_factors();

// E and F of a narrow two-sided band rebuilt on its edges (Hourglass, Chebyshev II), in
// multi-precision: E the rebuilt denominator of `gsproto` as it stands (monic), F K's rebuilt
// numerator between equal terminations (the reflection zeros on the axis) or the Hurwitz factor of
// E E* - t N N* otherwise (t = 4 R / (1 + R)^2, N the numerator of G at peak 1). The roots carried
// back from the widened design belong to another response: this is the one the windows show.
// False for every other design, or where |E|^2 - t |N|^2 - |F|^2 on the axis is not within 1e-9 of
// |E|^2 (then F is not this design's).
bool precise_narrow_band_reflection(polyp& e, polyp& f);

// Z(s) = (E + F) / (E - F) of that narrow band (normalised as `precise_prototype_impedance`
// normalises), where `z` is its 80-bit rounding to 1e-9 of its coefficients; false otherwise.
bool precise_narrow_band_impedance(const poly2l& z, poly2p& out);
