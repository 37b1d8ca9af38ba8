#pragma once
// Zero sets of band characteristic functions.
//
// invert_band_zeros turns the attenuation zeros of a band characteristic function (the roots of
// source) into the zeros of the corresponding inverse characteristic function: it finds a band
// centre w between the zeros, carries every zero into its low-pass equivalent relative to the
// band edge on its own side of the centre, inverts it there (z -> a/z below the centre, b/z above
// it) and carries it back into the band on the same side. It returns the polynomial of the image
// zeros (a zero on the centre ring gives a zero at the origin, a zero at the origin or on the
// real axis the pair +-j w), writes the centre it used and refills `zeros` with the images. The
// band parameter x gives the normalised edges a0 = (sqrt(x^2 + 4) - x)/2 and b0 = a0 + x. A
// positive upper_edge or lower_edge on entry asks for the band edge that belongs to the
// inversion constant b or a; 0 or less leaves it alone. The centre is framed by the zeros that
// n (the high-side order) selects; where n names no zero (n = 0, or an index past the kept
// zeros) that zero counts as 0 and the centre falls back to 1.
//
// mapped_numerator builds the numerator of a band characteristic function from values t_i on
// the low-pass side: S(w) = prod (w - t_i), normalised to S(0) = 1, with the even substitution
// w^2 = u(s) = x (s^2 + x)/(1 + x s^2), cleared of its denominator; only the target's numerator
// is written. The root form takes S from the real parts of the complex product of the roots'
// factors (at most 43 roots).
//
// iterate_bandpass_zeros builds K(s) of an asymmetric Elliptic band pass by alternating between
// the two: the transmission zeros from the numerator by invert_band_zeros, the next numerator
// from the list of their low-pass values by mapped_numerator, until the numerator's magnitude at
// the lower band edge w1 stops changing (at most 200 passes, or six passes whose change grew).
// It scales K to |K(j w1)| = 1 and writes the stop-band edges into K's parameter block. List
// slots are written only within 1..L; a zero whose low-pass value is not a finite number (a
// zero exactly at the lower band edge) changes nothing.
//
// All three keep function-static work objects and are not re-entrant.

#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

polyl invert_band_zeros(const polyl& source, long double x, int n, double a, double b,
                        long double& upper_edge, long double& lower_edge, double& centre,
                        rootl& zeros);
polyl invert_band_zeros(const polyl& source, long double x, int n, double a, double b,
                        double& centre, rootl& zeros);

void mapped_numerator(const polyl& values, long double x, poly2l& target);
void mapped_numerator(const rootl& roots, long double x, poly2l& target);

void iterate_bandpass_zeros(poly2l& K, polyl& list, long double x, long double w1,
                            long double c, long double d, int n_hi, long double p_lo,
                            long double p_hi, rootl& zeros);
