// Bessel functions of the first and second kind for a complex argument, and the conductor
// ratio built from them: the complex twins of the real functions in numeric/special.h, with
// the same steps, tolerances and recurrences, except that the asymptotic form takes over above
// a modulus of 25 and that a negative real part has no rule of its own.
#pragma once

#include "numeric/complexl.h"

// J_n(z), or the modified I_n(z) when `modified` is set (an internal variant).
complexl bessel(complexl z, int n, bool modified);
complexl bessel_j(complexl z, int n);
// J_nu(z) for a real order.
complexl bessel_jv(complexl z, long double nu);
// Y_n(z); the small-argument series given jn = J_n(z).
complexl bessel_yn(complexl z, int n);
complexl bessel_yn_series(complexl z, complexl jn, int n);
// Y_nu(z) for a real order.
complexl bessel_yv(complexl z, long double nu);
// (J1(v) Y0(u) - J0(u) Y1(v)) / (J1(u) Y1(v) - Y1(u) J1(v)); a zero denominator becomes 1e-100.
complexl tube_bessel_ratio(complexl u, complexl v);
