// complexl: the complex number of two 80-bit extended reals that the whole program computes
// with, its polar twin polarl, and the complex elementary functions.
//
// Multiplication and division answer exact operands (0, 1, -1, i, and -i for a real factor)
// without arithmetic, so products and quotients of exact values stay exact: a real times a
// real stays exactly real, i * i is exactly -1 and z / z exactly 1. Nothing here raises and
// the guarded operations never return an infinity: a zero divisor gives 0, a divisor with a
// part beyond huge_2468 gives 0, and the parallel combination of z with -z gives
// (minus_ten_100, 0). Every equality test is an exact comparison; a NaN never takes a
// shortcut.
//
// The elementary functions test their argument for exact special values (0, 1, purely real,
// purely imaginary, large real part) first and answer them with real functions or fixed
// constants, so real arguments give exactly real results; poles give fixed values (log 0 = 0,
// coth 0 = csch 0 = (1e100, 0), ...).
#pragma once

#include "numeric/constants.h"
#include "numeric/guarded.h"

class polarl;

class complexl {
public:
    long double re;
    long double im;

    constexpr complexl() noexcept : re(0.0L), im(0.0L) {}
    // Covers every mix of double and long double parts: a double part is widened exactly.
    constexpr complexl(long double real, long double imaginary = 0.0L) noexcept
        : re(real), im(imaginary)
    {
    }
    // (m cos a, m sin a).
    complexl(polarl p) noexcept;

    // In-place arithmetic: each changes the object and returns a copy of its new value.
    complexl operator+=(complexl w);
    complexl operator-=(complexl w);
    complexl operator*=(complexl w);
    complexl operator/=(complexl w);
    complexl negate();

    // Two impedances in parallel, z w / (z + w): a zero operand short-circuits to 0, and
    // resonance (w == -z) gives (minus_ten_100, 0).
    complexl par_combine_with(complexl w);
    complexl par_combine_with(long double x);
};

class polarl {
public:
    long double magnitude;
    long double angle;  // radians

    constexpr polarl(long double m, long double a) noexcept : magnitude(m), angle(a) {}
    // (0, 0) for an exact zero, otherwise sqrtl(re^2 + im^2) and atan2l(im, re).
    explicit polarl(complexl z) noexcept;
};

// Constants of the type.
inline constexpr complexl cl_i{c_0, c_1};
inline constexpr complexl cl_minus_i{c_0, c_m1};
inline constexpr complexl cl_zero{c_0, c_0};
inline constexpr complexl cl_one{c_1, c_0};
inline constexpr complexl cl_minus_one{c_m1, c_0};

// Conversions.
complexl to_complexl(polarl p);
complexl polar(long double m, long double a);
polarl to_polarl(complexl z);          // polarl(abs(z), arg(z))
complexl polar_parts(complexl z);      // (abs(z), arg(z)) packed into a complexl

// Parts, modulus and argument.
long double abs(complexl z);            // exact shortcuts for zero, real and imaginary z
long double arg(complexl z);            // 0 for an exact zero, else atan2l(im, re)
long double arg_deg(complexl z);
long double arg_unguarded(complexl z);  // atan2_rad(im, re), no zero shortcut
complexl conj(complexl z);
complexl operator-(complexl z);

// Arithmetic.
complexl operator+(complexl z, complexl w);
complexl operator+(complexl z, long double x);
complexl operator+(complexl z, double x);
complexl operator+(long double x, complexl z);
complexl operator-(complexl z, complexl w);
complexl operator-(complexl z, long double x);
complexl operator-(complexl z, double x);
complexl operator-(long double x, complexl z);
complexl operator-(double x, complexl z);
complexl operator*(complexl z, complexl w);
complexl operator*(complexl z, long double r);
complexl operator*(complexl z, double r);
complexl operator*(long double r, complexl z);
complexl operator*(double r, complexl z);
complexl operator/(complexl z, complexl w);
complexl operator/(complexl z, long double x);  // x == 0 gives (0, 0)
complexl operator/(complexl z, double x);       // x == 0 gives (0, 0) as well
complexl operator/(long double x, complexl z);
complexl operator/(double x, complexl z);

complexl par_combine(complexl z, complexl w);
complexl par_combine(long double x, complexl z);

// Comparisons. Equality is exact; ordering against a real compares moduli: abs(z) with |x|.
bool operator==(complexl z, complexl w);
bool operator==(complexl z, long double x);
bool operator==(complexl z, double x);
bool operator!=(complexl z, complexl w);
bool operator!=(complexl z, long double x);
bool operator!=(complexl z, double x);
bool operator<(complexl z, long double x);
bool operator<(complexl z, double x);
bool operator<(long double x, complexl z);
bool operator>(complexl z, long double x);
bool operator>(complexl z, double x);
bool operator>(long double x, complexl z);
bool operator<=(complexl z, long double x);
bool operator<=(complexl z, double x);

// Elementary functions.
complexl pow(complexl z, int n);
complexl pow(complexl z, long double c);  // a negative real base gives -(|base|^c)
complexl sqrt(complexl z);
complexl exp(complexl z);
complexl log(complexl z);  // log(0) = 0
complexl sin(complexl z);
complexl cos(complexl z);
complexl sinh(complexl z);
complexl cosh(complexl z);
complexl tanh(complexl z);
complexl csch(complexl z);
complexl coth(complexl z);
complexl sinc(complexl z);   // sin(z) / z, 1 at 0
complexl sinhc(complexl z);  // sinh(z) / z, 1 at 0
complexl acos(complexl z);
