#pragma once
// Zero sets of band characteristic functions.
//
// mapped_numerator builds the numerator of a band characteristic function from values t_i on
// the low-pass side: S(w) = prod (w - t_i), normalised to S(0) = 1, with the even substitution
// w^2 = u(s) = x (s^2 + x)/(1 + x s^2), cleared of its denominator; only the target's numerator
// is written. The root form takes S from the real parts of the complex product of the roots'
// factors (at most 43 roots).
//
// Function-static work objects: not re-entrant.

#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

void mapped_numerator(const polyl& values, long double x, poly2l& target);
void mapped_numerator(const rootl& roots, long double x, poly2l& target);
