#pragma once
// Complex-coefficient rational functions and their splitting into partial fractions pole by
// pole (poly2cl::partial_fractions), with the long division of complex polynomials it rests on.
// The members are declared with the records (numeric/poly.h, numeric/poly2.h).
//
// divide(polycl, polycl) and poly2cl::partial_fractions keep function-static work objects: they
// are not re-entrant.

#include "numeric/complexl.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"

// Long division: the quotient in num, the remainder in den (cleaned of rounding residue at the
// top: coefficients below 1e-15 of the sum of the remainder's moduli dropped, a remainder whose
// moduli sum to 1e-20 or less made exactly 0). A divisor that is the constant 0 or 1 gives the
// dividend as quotient; a dividend of lower order gives a quotient of negative order.
poly2cl divide(polycl a, polycl b);

// Every coefficient times 1/c (c = 0 gives zero coefficients).
polycl operator/(polycl p, complexl c);
// Not polycl::equals.
bool operator!=(const polycl& a, const polycl& b);
// H with every numerator coefficient times x.
poly2cl operator*(poly2cl h, double x);
