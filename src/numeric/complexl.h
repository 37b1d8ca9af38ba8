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
    // Every exact shortcut needs a zero part: which parts are zero picks the shortcuts that can
    // apply, four non-zero parts (NaNs among them) the plain product. Where several apply, the
    // first of: w = 1, w = -1, z = 0, w = 0, z = 1, z = i, w = i, then the products of parts.
    const unsigned zeros = (x == c_0 ? 1u : 0u) | (y == c_0 ? 2u : 0u) | (u == c_0 ? 4u : 0u)
                           | (v == c_0 ? 8u : 0u);
    switch (zeros) {
    case 0: {
        const long double ux = u * x, vy = v * y, uy = u * y, vx = v * x;
        re = ux - vy;
        im = uy + vx;
        break;
    }
    case 1:  // x = 0
        if (y == c_1) {
            re = -v;
            im = u;
        } else {
            re = -v * y;
            im = u * y;
        }
        break;
    case 2:  // y = 0
        if (x == c_1) {
            *this = w;
        } else {
            re = u * x;
            im = x * v;
        }
        break;
    case 4:  // u = 0
        if (v == c_1) {
            re = -y;
            im = x;
        } else {
            re = -y * v;
            im = x * v;
        }
        break;
    case 8:  // v = 0
        if (u == c_1) break;
        re = u == c_m1 ? -x : u * x;
        im = u == c_m1 ? -y : u * y;
        break;
    case 1 | 4:  // x = u = 0
        if (y == c_1) {
            re = -v;
            im = u;
        } else if (v == c_1) {
            re = -y;
            im = x;
        } else {
            re = -v * y;
            im = c_0;
        }
        break;
    case 1 | 8:  // x = v = 0
        if (u == c_1) break;
        if (u == c_m1) {
            re = -x;
            im = -y;
        } else if (y == c_1) {
            re = -v;
            im = u;
        } else {
            re = c_0;
            im = u * y;
        }
        break;
    case 2 | 4:  // y = u = 0
        if (x == c_1) {
            *this = w;
        } else if (v == c_1) {
            re = -y;
            im = x;
        } else {
            re = c_0;
            im = x * v;
        }
        break;
    case 2 | 8:  // y = v = 0
        if (u == c_1) break;
        if (u == c_m1) {
            re = -x;
            im = -y;
        } else if (x == c_1) {
            *this = w;
        } else {
            re = u * x;
            im = c_0;
        }
        break;
    case 1 | 2:
    case 1 | 2 | 4:
    case 1 | 2 | 8:
    case 1 | 2 | 4 | 8:  // z = 0 stays as it is, signs of its zeros too, unless w = -1
        if (u == c_m1 && v == c_0) {
            re = -x;
            im = -y;
        }
        break;
    default:  // w = 0 and z not: 4 | 8 with none, one or the other of x, y
        *this = cl_zero;
        break;
    }
    return *this;
}

// The quotient z / w in place, with the exact shortcuts of operator/= (which calls it). Inline
// for the loops that divide at every point of a response.
inline void divide_in_place(complexl& z, complexl w)
{
    const long double x = z.re, y = z.im, u = w.re, v = w.im;
    // A divisor with both parts non-zero and in range, a non-zero dividend other than the
    // divisor: none of the shortcuts below applies, and this test alone decides it.
    const bool plain = u != c_0 && v != c_0 && !(x == c_0 && y == c_0) && !(x == u && y == v)
                       && !(u > huge_2468 || v > huge_2468 || u < minus_huge_2468 || v < minus_huge_2468);
    if (plain) {
        // No scaling by the larger part: the range guard keeps the squares finite.
        const long double uu = u * u, vv = v * v;
        const long double d = uu + vv;
        z *= complexl(u, -v);
        if (d == c_0) {
            z = cl_zero;
        } else if (d != c_1) {
            z.re /= d;
            z.im /= d;
        }
    } else if (u == c_0 && v == c_0) {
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
    } else {  // u == 0: every other case has been answered
        z.re = y / v;
        z.im = -x / v;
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
