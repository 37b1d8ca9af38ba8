// Relative comparison of two computed values: whether they are "the same" within a relative
// tolerance, which becomes an absolute bound against an exact zero.
#pragma once

// In this order: a equal to b gives true; a exactly zero gives |b| < tol; b exactly zero gives
// |a| < tol; otherwise |a - b| < tol |a + b| / 2. All comparisons are strict, so a NaN operand
// gives false, and with a tolerance of zero or below only exact equality passes.
bool nearly_equal_core(long double a, long double b, long double tol);

// The same with the tolerance given as a double.
bool nearly_equal(long double a, long double b, double tol);
