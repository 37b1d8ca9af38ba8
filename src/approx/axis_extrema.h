#pragma once
// Gains at the outermost extrema of a rational function F(s) on the positive frequency axis.
//
// The stationary points s = jw, w > 0, are the roots of the numerator of F' with a real part of
// exactly 0 and a positive imaginary part. upper and lower receive -10 log10(1 + (scale |F|)^2)
// at the highest and the lowest of them (with squared: -10 log10(1 + scale |F|), scale |F| being
// a squared magnitude already). The result is true when at least one stationary point was found;
// without one, upper is the gain at w = 0 and lower the gain at w = 1e300.
//
// Where |F(jw)| leaves the extended range (w = 1e300 for a function of high order) the limit of
// |F| for large w takes its place: the ratio of the leading coefficients for equal orders, 0 for
// a lower numerator order, the largest finite value for a higher one. The outputs are always
// finite numbers. Function-static work objects: not re-entrant.

#include "numeric/poly2.h"

bool axis_zero_range(const poly2l& F, long double scale, long double& upper, long double& lower,
                     bool squared);
bool axis_zero_range(const poly2l& F, long double scale, long double& upper, long double& lower);
