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
// The same from the zeros that elliptic_function_zeros gave.
void elliptic_function_of_zeros(const rootl& reflection, const rootl& transmission, long double sign,
                                polyl& num, polyl& den, rootl& u_roots);

// ln q(k) = -pi K'(k) / K(k), Jacobi's nome of the modulus k (0 < k < 1) with its complement k'
// given, by the arithmetic-geometric mean.
long double elliptic_log_nome(long double k, long double kp);

// The modulus of the nome exp(log_q) (log_q < 0), from Jacobi's theta functions summed to full
// extended precision.
long double elliptic_modulus_of_nome(long double log_q);

// The poles of the elliptic low pass of order n, edge ratio r and ripple factor e, G = 1 /
// sqrt(1 + e^2 K^2) on the axis with K the function above: j sn(u_i + jv, 1/r) at the u_i of the
// reflection zeros, v = K F(atan(1/e), k1') / (n K(k1)) with k1 from the degree equation, each
// conjugate pair adjacent (the real pole of an odd order first). False for an order outside 1..43,
// a ratio not above 1 or a ripple factor that is not positive.
bool elliptic_function_poles(int n, long double r, long double e, rootl& poles);
