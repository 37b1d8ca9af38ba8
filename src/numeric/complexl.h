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

// Arithmetic. Sums, differences and products are inline: they are the inner loops of root
// finding and of frequency responses.

// z times a real factor r with the exact shortcuts; every operand order uses it.
inline complexl complexl_times_real(complexl z, long double r)
{
    if (r == c_0) return cl_zero;
    if (r == c_1) return z;
    if (r == c_m1) return complexl(-z.re, -z.im);
    if (z.im == c_0) {
        if (z.re == c_1) return complexl(r, c_0);
        if (z.re == c_m1) return complexl(-r, c_0);
    }
    if (z.re == c_0) {
        if (z.im == c_1) return complexl(c_0, r);
        if (z.im == c_m1) return complexl(c_0, -r);
    }
    return complexl(z.re * r, z.im * r);
}

inline complexl complexl::operator+=(complexl w)
{
    re += w.re;
    im += w.im;
    return *this;
}

inline complexl complexl::operator-=(complexl w)
{
    re -= w.re;
    im -= w.im;
    return *this;
}

inline complexl complexl::operator*=(complexl w)
{
    const long double x = re, y = im, u = w.re, v = w.im;
    if (u == c_1 && v == c_0) return *this;
    if (u == c_m1 && v == c_0) {
        re = -x;
        im = -y;
    } else if (x == c_0 && y == c_0) {
        return *this;
    } else if (u == c_0 && v == c_0) {
        *this = cl_zero;
    } else if (x == c_1 && y == c_0) {
        *this = w;
    } else if (x == c_0 && y == c_1) {
        re = -v;
        im = u;
    } else if (u == c_0 && v == c_1) {
        re = -y;
        im = x;
    } else if (y == c_0 && v == c_0) {
        re = u * x;
        im = c_0;
    } else if (x == c_0 && u == c_0) {
        re = -v * y;
        im = c_0;
    } else if (x == c_0 && v == c_0) {
        re = c_0;
        im = u * y;
    } else if (y == c_0 && u == c_0) {
        re = c_0;
        im = x * v;
    } else if (v == c_0) {
        re = u * x;
        im = u * y;
    } else if (u == c_0) {
        re = -y * v;
        im = x * v;
    } else if (y == c_0) {
        re = u * x;
        im = x * v;
    } else if (x == c_0) {
        re = -v * y;
        im = u * y;
    } else {
        const long double ux = u * x, vy = v * y, uy = u * y, vx = v * x;
        re = ux - vy;
        im = uy + vx;
    }
    return *this;
}

// The quotient z / w in place, with the exact shortcuts of operator/= (which calls it). Inline
// for the loops that divide at every point of a response.
inline void divide_in_place(complexl& z, complexl w)
{
    const long double x = z.re, y = z.im, u = w.re, v = w.im;
    if (u == c_0 && v == c_0) {
        z = cl_zero;  // a zero divisor never produces an infinity
    } else if (u == c_1 && v == c_0) {
        return;
    } else if (u == c_m1 && v == c_0) {
        z.re = -x;
        z.im = -y;
    } else if (x == c_0 && y == c_0) {
        return;
    } else if (x == u && y == v) {
        z = cl_one;
    } else if (u == c_0 && v == c_1) {
        z.re = y;
        z.im = -x;
    } else if (u > huge_2468 || v > huge_2468 || u < minus_huge_2468 || v < minus_huge_2468) {
        z = cl_zero;  // the squared modulus would overflow the extended range
    } else if (y == c_0 && v == c_0) {
        z.re = x / u;
    } else if (x == c_0 && u == c_0) {
        z.re = y / v;
        z.im = c_0;
    } else if (x == c_0 && v == c_0) {
        z.im = y / u;
    } else if (y == c_0 && u == c_0) {
        z.re = c_0;
        z.im = -x / v;
    } else if (v == c_0) {
        z.re = x / u;
        z.im = y / u;
    } else if (u == c_0) {
        z.re = y / v;
        z.im = -x / v;
    } else {
        // No scaling by the larger part: the range guard above keeps the squares finite.
        const long double uu = u * u, vv = v * v;
        const long double d = uu + vv;
        z *= complexl(u, -v);
        if (d == c_0) {
            z = cl_zero;
        } else if (d != c_1) {
            z.re /= d;
            z.im /= d;
        }
    }
}

inline complexl operator+(complexl z, complexl w) { return z += w; }
inline complexl operator+(complexl z, long double x) { return complexl(z.re + x, z.im); }
inline complexl operator+(complexl z, double x) { return complexl(z.re + x, z.im); }
inline complexl operator+(long double x, complexl z) { return complexl(z.re + x, z.im); }
inline complexl operator-(complexl z, complexl w) { return z -= w; }
inline complexl operator-(complexl z, long double x) { return complexl(z.re - x, z.im); }
inline complexl operator-(complexl z, double x) { return complexl(z.re - x, z.im); }
inline complexl operator-(long double x, complexl z) { return complexl(x - z.re, -z.im); }
inline complexl operator-(double x, complexl z) { return complexl(x - z.re, -z.im); }
inline complexl operator*(complexl z, complexl w) { return z *= w; }
inline complexl operator*(complexl z, long double r) { return complexl_times_real(z, r); }
inline complexl operator*(complexl z, double r) { return complexl_times_real(z, r); }
inline complexl operator*(long double r, complexl z) { return complexl_times_real(z, r); }
inline complexl operator*(double r, complexl z) { return complexl_times_real(z, r); }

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
// tan(z) accurate to a few units in the last place in each part: finite beside the real
// poles, and tending to (0, +-1) without overflow as |Im z| grows.
complexl tan(complexl z);
complexl csch(complexl z);
complexl coth(complexl z);
complexl sinc(complexl z);   // sin(z) / z, 1 at 0
complexl sinhc(complexl z);  // sinh(z) / z, 1 at 0
complexl acos(complexl z);
