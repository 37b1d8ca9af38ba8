// Relative comparison of two computed values: whether they are "the same" within a relative
// tolerance, which becomes an absolute bound against an exact zero.
#pragma once

#include "numeric/complexl.h"

// In this order: a equal to b gives true; a exactly zero gives |b| < tol; b exactly zero gives
// |a| < tol; otherwise |a - b| < tol |a + b| / 2. All comparisons are strict, so a NaN operand
// gives false, and with a tolerance of zero or below only exact equality passes.
bool nearly_equal_core(long double a, long double b, long double tol);

// The same with the tolerance given as a double.
bool nearly_equal(long double a, long double b, double tol);

// The same on doubles, and on an extended value against a double; every operand is widened
// exactly, so the answer is the core's on the same numbers.
bool nearly_equal_double(double a, double b, double tol);
bool nearly_equal_mixed(long double a, double b, double tol);

// Two complex values in polar form. With tol > 0: the moduli agree relatively,
// |ra - rb| < tol (ra + rb) / 2, and the angles within max(tol, 0.001) radians, two angles
// near +pi and -pi (just either side of the negative real axis) counting as the same; there is
// no exact-equality shortcut, so two zeros do not match. With tol <= 0 both moduli must lie
// below -tol (a tolerance of exactly 0 never matches).
bool complex_nearly_equal(complexl a, complexl b, double tol);
