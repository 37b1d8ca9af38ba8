#pragma once
// The zeros of the elliptic rational function in closed form, from Jacobi's sn.

#include "numeric/poly.h"
#include "numeric/roots.h"

// The reflection zeros (the zeros of K's numerator) and transmission zeros (those of its
// denominator) of the elliptic rational function of order n whose pass band ends at w = 1 and
// whose stop band starts at the edge ratio r > 1: reflection zeros +-j sn(iK/n, 1/r) for
// i = 1 - n mod 2, 3 - n mod 2, ..., n - 1 (one zero at the origin for an odd order) and
// transmission zeros +-j r / sn(iK/n, 1/r) for i > 0, each pair adjacent. The modulus's
// complement is formed from r - 1, so that an edge ratio near 1 keeps its digits. False for an
// order outside 1..43 or a ratio not above 1.
bool elliptic_function_zeros(int n, long double r, rootl& reflection, rootl& transmission);

// K = N / D of that function in the form the fixed-point iteration leaves it: D the product of
// (1 + s^2 / t^2) over the transmission zeros +-jt (D(0) = 1), N the polynomial of the
// reflection zeros scaled to |K(j)| = 1 with the sign of its leading coefficient taken from
// `sign`, and `u_roots` the transmission zeros in u = s^2 (-t^2 each). Both polynomials are
// expanded in multi-precision and rounded once. False, with nothing changed, where
// elliptic_function_zeros is.
bool elliptic_function(int n, long double r, long double sign, polyl& num, polyl& den,
                       rootl& u_roots);
