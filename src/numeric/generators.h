#pragma once
// The classical polynomial families of the filter approximations, in closed form:
//   - P_n(s) = T_n(js)/j^n, the Chebyshev polynomial of the first kind on the imaginary axis
//     (non-negative integer coefficients);
//   - the Legendre polynomials, the orthonormal shifted Legendre polynomials in w^2, and the
//     characteristic polynomial L_n(-s^2) of the optimum monotonic (Legendre) approximation;
//   - the Bessel polynomials normalised to unit constant and leading coefficients;
// and the complex polynomial of a root set. Nothing here keeps state between calls.
//
// Every caller passes an order of at least 1; an order below 0 gives the constant 1, an order
// whose polynomial does not fit a polyl (or a polycl) is refused with a capacity notice.

#include "numeric/poly.h"
#include "numeric/roots.h"

// P_n(s) = T_n(js)/j^n, e.g. P_5 = 16s^5 + 20s^3 + 5s. Exact for every order that fits.
polyl chebyshev_imag_poly(int n);
void chebyshev_imag_poly_into(int n, polyl& out);

// Legendre polynomial P_n(x) by Bonnet's recursion.
polyl legendre_poly(int n);
void legendre_poly_into(int n, polyl& out);

// sqrt(2n+1) times the shifted Legendre polynomial of degree n evaluated at w^2, as a
// polynomial in w of order 2n.
polyl shifted_legendre_poly(int n);
void shifted_legendre_poly_into(int n, polyl& out);

// L_n(-s^2) of order 2n, with |K(jw)|^2 = L_n(w^2), L_n(0) = 0 and L_n(1) = 1.
void legendre_char_poly(int n, polyl& out);

// The derivative by value (polyl::differentiate on a copy).
polyl differentiated(polyl p);

// The Bessel polynomial of order n scaled so that its constant and leading coefficients are 1.
polyl bessel_poly(int n);
void bessel_poly_into(int n, polyl& out);

// out = the product of (s - r_i) over the roots of the set; no roots give the constant 1.
void polycl_from_roots_into(const rootl& roots, polycl& out);
