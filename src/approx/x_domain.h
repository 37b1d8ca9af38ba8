#pragma once
// Polynomials in s from values placed in the auxiliary variable x, x^2 = (s^2 + 1)/s^2.
//
// B(x) = prod (x - a_k) over the n values of the list; C(s) = s^n E(1 + 1/s^2), where E(y) is
// the even part of B written in y = x^2:
//   C(s) = sum_{k=0..n/2} b_2k s^(n-2k) (s^2 + 1)^k,
// of order n; coefficients of B with odd index do not enter. The real form works on a polyl
// value list (count in `or`, values in co[1..n]), the complex form on a polycl list. The binomial
// weights limit the real form to n <= 45 and the complex form to n <= 40 (it writes up to
// position n + 3 of a 44-slot polycl); a longer list is refused with a capacity notice and
// leaves B and C unchanged.

#include "numeric/poly.h"

void x_roots_to_s_poly(const polyl& values, polyl& B, polyl& C);
void x_roots_to_s_polycl(const polycl& values, polycl& B, polycl& C);
