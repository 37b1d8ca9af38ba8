#pragma once
// Magnitude-squared forms and their factors.
//
// An even polynomial P(s) = F(s) F(-s) is handled in u = s^2: its even coefficients form a
// polynomial in u whose roots are square-rooted back to s. polyl::mirror_product and
// poly2l::mirror_product (declared with the records) build P from F; spectral_factor and
// hurwitz_polynomial take P apart again and return the monic polynomial of the chosen roots.
//
// The functions keep function-static work objects: they are not re-entrant.

#include "numeric/poly.h"
#include "numeric/polyp.h"
#include "numeric/roots.h"

// The factor F of an even polynomial P = F(s) F(-s), one root of every mirrored pair.
//   axis_zeros    the caller knows the zeros of F lie on the imaginary axis or at the origin
//                 (equal terminations and a standard approximation): double roots there are
//                 taken once.
//   force_pairing always pair near-axis roots that coincide.
//   zero_freq     for the Butterworth and Chebyshev II types with equal terminations every
//                 zero goes to +-j zero_freq; any non-zero value moves the chosen roots onto
//                 the imaginary axis. 0 changes nothing.
// roots receives the chosen roots, before the narrow-band adjustment of the result.
polyl spectral_factor_core(polyl P, bool axis_zeros, bool force_pairing, long double zero_freq,
                           rootl& roots);
polyl spectral_factor(polyl P, bool axis_zeros, bool force_pairing, long double zero_freq);

// The monic factor D of P = D(s) D(-s) with every root in the open left half-plane: roots on
// the imaginary axis move 1e-10 of their imaginary part to the left, double axis roots split
// into conjugate pairs.
polyl hurwitz_polynomial(polyl P);

// The Hurwitz factor of W(s) = sum_{i=0..n} (-1)^i s^(2i) / i!, the Gaussian denominator of order
// n; for n >= 2 also leaves K(s) K(-s) = W(s) - 1 over 1 in `ks` (its other fields untouched).
// An order whose series does not fit a polyl (2n > 203) is refused with a capacity notice: the
// constant 1 is returned and `ks` keeps its value.
polyl gaussian_series_polynomial(int n);

// The monic Hurwitz factor D of e2 Kn(s) Kn(-s) + Kd(s) Kd(-s) (D(s) D(-s) equal to it up to a
// constant), with the product formed, its roots found and D expanded from the left-half-plane
// roots in multi-precision arithmetic: the coefficient form of the sum in extended precision
// loses the poles of high-order designs with sharp transitions. 2 max(order Kn, order Kd) must
// stay within 43. No root on the imaginary axis is expected (the sum is positive there). With
// `poles`, the roots of D rounded to extended precision are left there as well: a sectioned form
// built from them keeps the design where D's own coefficients no longer can.
polyl hurwitz_factor_precise(const polyl& kn, const polyl& kd, long double e2,
                             rootl* poles = nullptr);

// The monic real polynomial of the set (conjugate pairs adjacent or not), in multi-precision; a
// set of more than 43 roots (beyond the multi-precision capacity) gives the constant 0.
polyp precise_polynomial_of(const rootl& set);

// The same polynomial with its coefficients rounded to extended reals. A set in the closed left
// half-plane (every coefficient then a sum of non-negative terms, so nothing cancels) of three
// roots or more, its parts within 2^+-150, is expanded in pairs of extended reals (about 128
// significant bits), and each coefficient is rounded once: the exact coefficient to the nearest
// extended real, at a fraction of the multi-precision cost (polyl(precise_polynomial_of(set))
// rounds twice, to 90 bits and then to 64, and can be one unit of the last place off). Any other
// set is expanded by precise_polynomial_of and converted.
polyl rounded_polynomial_of(const rootl& set);

// The zeros of an even polynomial p (odd coefficients zero, a non-zero leading one, order within
// 43), found in multi-precision: each conjugate pair on or off the imaginary axis, a pair on the
// axis with a zero real part. False, with `zeros` untouched, for any other p.
bool axis_zeros_precise(const polyl& p, rootl& zeros);

// The multi-precision twin of spectral_factor_core: the roots found and chosen in complexp
// arithmetic, the near-axis pairing with the thresholds 1e-10 and 0.005, no narrow-band
// adjustment; the result is the monic polynomial of the very set the caller receives. A zero
// test converts each coefficient to long double. P holds at most order 43.
polyp spectral_factor_precise_core(polyp P, bool axis_zeros, bool force_pairing,
                                   long double zero_freq, rootp& roots);
polyp spectral_factor_precise(polyp P, bool axis_zeros, bool force_pairing,
                              long double zero_freq);
