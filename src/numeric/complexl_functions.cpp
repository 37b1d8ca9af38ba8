// Elementary functions of a complexl argument. Each answers its exact special arguments first
// and only then applies the textbook exponential formula built from the complexl operators,
// whose guarded division makes a vanishing reciprocal term 0 instead of infinite.
#include "numeric/complexl.h"

#include <cmath>

namespace {

bool is_real(complexl z) { return z.im == c_0; }
bool is_imaginary(complexl z) { return z.re == c_0; }

// Magnitudes beyond which (or below which) the reciprocal term of sinh, cosh and csch is
// dropped.
constexpr long double drop_large = 1e50L;
constexpr long double drop_small = 1e-50L;

bool exceeds_large(complexl e) { return absl(e.re) > drop_large || absl(e.im) > drop_large; }
bool nearly_imaginary(complexl e) { return absl(e.re) < drop_small && absl(e.im) > drop_small; }

complexl cube(complexl z) { return (z * z) * z; }

complexl fourth(complexl z)
{
    const complexl t = z * z;
    return t * t;
}

complexl eighth(complexl z)
{
    const complexl t = fourth(z);
    return t * t;
}

// sinh (sign -1) and cosh (sign +1) share everything but the sign of the reciprocal term.
complexl sinh_or_cosh(complexl z, long double sign)
{
    const complexl e = exp(z);
    if (exceeds_large(e)) return e / c_2;
    if (nearly_imaginary(e)) return (sign * c_1_2) / e;
    return (e * e + sign) / (c_2 * e);
}

}  // namespace

complexl pow(complexl z, int n)
{
    if (is_real(z)) return complexl(powl_int(z.re, n), c_0);
    switch (n) {
    case 0: return cl_one;
    case 1: return z;
    case -1: return c_1 / z;
    case 2: return z * z;
    case -2: return c_1 / (z * z);
    case 3: return cube(z);
    case -3: return c_1 / cube(z);
    case 4: return fourth(z);
    case -4: return c_1 / fourth(z);
    case 8: return eighth(z);
    case -8: return c_1 / eighth(z);
    default: break;
    }
    if (n > 20 || n < -20) return pow(z, static_cast<long double>(n));
    complexl w = z;
    const int count = n < 0 ? -n : n;
    for (int k = 1; k < count; ++k) w *= z;
    return n > 0 ? w : c_1 / w;
}

complexl pow(complexl z, long double c)
{
    if (is_real(z)) return complexl(powl_signed(z.re, c), c_0);
    if (c == c_1) return z;
    if (c == c_0) return cl_one;
    if (c == c_m1) return c_1 / z;
    return exp(c * log(z));
}

complexl sqrt(complexl z)
{
    if (z == c_0 || z == c_1) return z;
    if (is_real(z) && z.re > c_0) return complexl(sqrtl_safe(z.re), c_0);
    if (is_real(z) && z.re < c_0) return complexl(c_0, sqrtl_safe(absl(z.re)));
    if (is_imaginary(z)) {
        const long double t = sqrtl_safe(absl(z.im) / c_2);
        return z.im > c_0 ? complexl(t, t) : complexl(t, -t);
    }
    return exp(log(z) / c_2);
}

complexl exp(complexl z)
{
    if (z == c_0) return cl_one;
    if (is_real(z)) return complexl(expl(z.re), c_0);
    if (is_imaginary(z)) return complexl(cosl(z.im), sinl(z.im));
    const long double e = expl(z.re);
    return complexl(e * cosl(z.im), e * sinl(z.im));
}

complexl log(complexl z)
{
    if (z == c_0) return cl_zero;  // the logarithm of zero is zero in this program
    if (is_real(z)) {
        if (z.re > c_0) return complexl(logl(z.re), c_0);
        return complexl(logl(-z.re), pi);
    }
    if (is_imaginary(z)) {
        if (z.im > c_0) return complexl(logl(z.im), pi_2);
        return complexl(logl(-z.im), minus_pi_2);
    }
    return complexl(logl(z.re * z.re + z.im * z.im) / c_2, arg(z));
}

complexl sin(complexl z)
{
    if (z == c_0) return cl_zero;
    if (is_real(z)) return complexl(sinl(z.re), c_0);
    if (is_imaginary(z)) return complexl(c_0, sinhl_c(z.im));
    const complexl e = exp(complexl(-z.im, z.re));
    return (e - c_1 / e) / complexl(c_0, c_2);
}

complexl cos(complexl z)
{
    if (z == c_0) return cl_one;
    if (is_real(z)) return complexl(cosl(z.re), c_0);
    if (is_imaginary(z)) return complexl(coshl_c(z.im), c_0);
    const complexl e = exp(complexl(-z.im, z.re));
    return (e + c_1 / e) / c_2;
}

complexl sinh(complexl z)
{
    if (z == c_0) return cl_zero;
    if (is_real(z)) return complexl(sinhl(z.re), c_0);
    if (is_imaginary(z)) return complexl(c_0, sinl(z.im));
    return sinh_or_cosh(z, c_m1);
}

complexl cosh(complexl z)
{
    if (z == c_0) return cl_one;
    if (is_real(z)) return complexl(coshl(z.re), c_0);
    if (is_imaginary(z)) return complexl(cosl(z.im), c_0);
    return sinh_or_cosh(z, c_1);
}

complexl tanh(complexl z)
{
    if (z == c_0) return cl_zero;
    if (is_real(z)) return complexl(tanhl(z.re), c_0);
    if (is_imaginary(z)) return complexl(c_0, tanl(z.im));
    if (z.re < -c_50) return cl_minus_one;
    if (z.re > c_50) return cl_one;
    const complexl e = exp(c_2 * z);
    if (e == complexl(c_m1, c_0)) return complexl(ten_100, c_0);
    return (e - c_1) / (e + c_1);
}

// Kahan's form: with t = tan x, s = sinh y and b = 1 + t^2,
// tan(x + iy) = (t + i b s cosh y) / (1 + b s^2). Nothing cancels, so each part keeps its
// relative accuracy; beyond |y| = 23 tanh y is 1 to the last place and the real part is
// sin 2x * 2 exp(-2|y|), which underflows to 0 instead of overflowing.
complexl tan(complexl z)
{
    if (z == c_0) return cl_zero;
    if (is_real(z)) return complexl(tanl(z.re), c_0);
    if (is_imaginary(z)) return complexl(c_0, tanhl(z.im));
    const long double x = z.re, y = z.im;
    if (absl(y) > 23.0L) {
        const long double r = 4.0L * sinl(x) * cosl(x) * expl(-2.0L * absl(y));
        return complexl(r, y > c_0 ? c_1 : c_m1);
    }
    const long double t = tanl(x);
    const long double b = c_1 + t * t;
    const long double s = sinhl(y);
    const long double rho = sqrtl(c_1 + s * s);
    const long double d = c_1 + b * s * s;
    return complexl(t / d, b * rho * s / d);
}

complexl csch(complexl z)
{
    if (z == c_0) return complexl(ten_100, c_0);
    if (is_real(z)) return complexl(cschl_safe(z.re), c_0);
    if (is_imaginary(z)) return complexl(c_0, -cscl(z.im));
    if (absl(z.re) > c_5000) return cl_zero;
    const complexl e = exp(z);
    if (e == cl_one) return complexl(ten_100, c_0);
    if (exceeds_large(e)) return c_2 / e;
    if (nearly_imaginary(e)) return c_m2 * e;
    return (c_2 * e) / (e * e - c_1);
}

complexl coth(complexl z)
{
    if (z == c_0) return complexl(ten_100, c_0);
    if (is_real(z)) return complexl(cothl_safe(z.re), c_0);
    if (is_imaginary(z)) return complexl(c_0, -cotl(z.im));
    if (z.re > c_50) return cl_one;
    if (z.re < -c_50) return cl_minus_one;
    const complexl e = exp(c_2 * z);
    if (e == cl_one) return complexl(ten_100, c_0);
    return (e + c_1) / (e - c_1);
}

complexl sinc(complexl z)
{
    if (z == c_0) return cl_one;
    return sin(z) / z;
}

complexl sinhc(complexl z)
{
    if (z == c_0) return cl_one;
    return sinh(z) / z;
}

complexl acos(complexl z)
{
    if (z == c_0) return complexl(pi_2, c_0);
    if (z == c_1) return cl_zero;
    if (absl(z.re) <= c_1 && is_real(z)) return complexl(acosl(z.re), c_0);
    return log(z + cl_i * sqrt(c_1 - z * z)) / cl_i;
}
