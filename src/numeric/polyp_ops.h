#pragma once
// Multi-precision polynomial operations beyond the plain arithmetic of numeric/polyp.h: sums,
// products and scalings by value, integer powers, long division, values at real and complex
// points, the monic trim, scale normalisation, the low-pass to band-pass substitution and the
// polynomial of a root set. The members are declared with the records (numeric/polyp.h); the
// conversions polyl(const polyp&) and poly2l(const poly2p&) with the extended records.
//
// divide(polyp, polyp) keeps a function-static result record: it is not re-entrant.

#include "numeric/complexp.h"
#include "numeric/polyp.h"

polyp operator+(polyp a, polyp b);
polyp operator*(polyp a, polyp b);
polyp operator*(polyp p, precise x);
polyp operator*(precise x, polyp p);
polyp operator/(polyp p, precise x);
// p^n by repeated products; n <= 0 gives 1.
polyp pow(polyp p, int n);

// Long division: the quotient in num, the remainder in den. Top remainder coefficients below
// 1e-67 of the sum of the remainder's magnitudes (and at most 1 in magnitude) are dropped, and a
// remainder whose magnitudes sum to 1e-67 or less is exactly 0. A divisor that is the constant 0
// or 1 gives the dividend as quotient.
poly2p divide(polyp a, polyp b);

// The monic copy, and the copy p(r s)/r^n whose lowest non-zero coefficient has magnitude 1 (r
// returned; left unscaled when that coefficient is already within 1e-8 of 1).
polyp trimmed(polyp p);
polyp normalized_scale(polyp p, precise& r);

// (b s)^n p((s^2 + 1)/(b s)), of order 2n (a polynomial whose image would pass order 43 is
// refused and returned unchanged).
polyp lowpass_to_bandpass(const polyp& p, precise b);
