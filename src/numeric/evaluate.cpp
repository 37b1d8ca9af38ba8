// Values of polynomials, rational functions and sectioned forms at real and complex points.
//
// The order of operations is fixed: powers by repeated multiplication and terms added in
// ascending order (not Horner's scheme), real points take the real path, and the shortcuts at
// 0 and 1 come first. Responses computed elsewhere are compared against these exact sequences.

#include <cmath>

#include "numeric/constants.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

namespace {

// Below this magnitude a real denominator, or both parts of a complex one, count as vanished.
constexpr double vanishing_denominator = 1e-300;

template <class P>
long double coefficient_sum(const P& p)
{
    long double sum = p.co[0];
    for (int i = 1; i <= p.or; ++i) sum = sum + p.co[i];
    return sum;
}

// sum and last power of p(x) = sum c_i x^i, powers by repeated multiplication.
template <class P>
long double accumulate_real(const P& p, long double x, long double& power)
{
    long double sum = p.co[0];
    power = c_1;
    for (int i = 1; i <= p.or; ++i) {
        power = power * x;
        sum = sum + p.co[i] * power;
    }
    return sum;
}

template <class P>
complexl accumulate_complex(const P& p, complexl s, complexl& power)
{
    complexl sum(p.co[0], c_0);
    power = cl_one;
    for (int i = 1; i <= p.or; ++i) {
        power *= s;
        const complexl term = p.co[i] * power;
        sum += term;
    }
    return sum;
}

template <class P>
long double polynomial_at(const P& p, long double x)
{
    if (x == c_0) return p.co[0];
    if (x == c_1) return coefficient_sum(p);
    long double power;
    return accumulate_real(p, x, power);
}

template <class P>
complexl polynomial_at(const P& p, complexl s)
{
    if (s.im == c_0) return complexl(polynomial_at(p, s.re), c_0);
    complexl power;
    return accumulate_complex(p, s, power);
}

template <class F>
long double rational_at(const F& f, long double x)
{
    const auto& a = f.num;
    const auto& b = f.den;
    long double n = a.co[0];
    long double d = b.co[0];
    if (x == c_0) return d == c_0 ? n : n / d;
    const int top = a.or > b.or ? a.or : b.or;
    if (x == c_1) {
        for (int i = 1; i <= top; ++i) {
            if (i <= a.or) n = n + a.co[i];
            if (i <= b.or) d = d + b.co[i];
        }
    } else {
        long double power = c_1;
        for (int i = 1; i <= top; ++i) {
            power = power * x;
            if (i <= a.or) n = n + a.co[i] * power;
            if (i <= b.or) d = d + b.co[i] * power;
        }
    }
    if (-vanishing_denominator < d && d < vanishing_denominator) return c_0;
    return n / d;
}

// Numerator and denominator sums of f at s = jw (frequency responses): the powers of s lie on
// the real and imaginary axes in turn, (j^i) w^i, so each term adds to one part only. The
// products and sums are those of the general path below (the multiplication's shortcuts for
// parts that are zero give exactly these values), without the work on the zero parts. False when
// a sum is not finite (a coefficient that is not a number, an overflow) or the constant term is
// a negative zero: there the general path settles the signs of the zero parts.
template <class F>
bool imaginary_axis_sums(const F& f, long double w, complexl& n, complexl& d)
{
    const auto& a = f.num;
    const auto& b = f.den;
    if ((a.co[0] == c_0 && std::signbit(a.co[0])) || (b.co[0] == c_0 && std::signbit(b.co[0]))) return false;
    long double n_re = a.co[0], n_im = c_0, d_re = b.co[0], d_im = c_0;
    // power i = q (i even) or j q (i odd); from an odd power the next one turns the sign.
    long double q = c_1;
    const int top = a.or > b.or ? a.or : b.or;
    for (int i = 1; i <= top; ++i) {
        const bool odd = i % 2 != 0;
        q = odd ? q * w : -(w * q);
        if (odd) {
            if (i <= a.or) n_im += a.co[i] * q;
            if (i <= b.or) d_im += b.co[i] * q;
        } else {
            if (i <= a.or) n_re += a.co[i] * q;
            if (i <= b.or) d_re += b.co[i] * q;
        }
    }
    if (!std::isfinite(n_re) || !std::isfinite(n_im) || !std::isfinite(d_re) || !std::isfinite(d_im)) return false;
    n = complexl(n_re, n_im);
    d = complexl(d_re, d_im);
    return true;
}

template <class F>
complexl rational_at(const F& f, complexl s)
{
    if (s.im == c_0) return complexl(rational_at(f, s.re), c_0);
    const auto& a = f.num;
    const auto& b = f.den;
    complexl n(a.co[0], c_0);
    complexl d(b.co[0], c_0);
    if (s.re != c_0 || !imaginary_axis_sums(f, s.im, n, d)) {
        n = complexl(a.co[0], c_0);
        d = complexl(b.co[0], c_0);
        complexl power = cl_one;
        const int top = a.or > b.or ? a.or : b.or;
        for (int i = 1; i <= top; ++i) {
            power *= s;
            if (i <= a.or) n += a.co[i] * power;
            if (i <= b.or) d += b.co[i] * power;
        }
    }
    const bool re_vanished = -vanishing_denominator < d.re && d.re < vanishing_denominator;
    const bool im_vanished = -vanishing_denominator < d.im && d.im < vanishing_denominator;
    if (re_vanished && im_vanished) return cl_zero;
    return n / d;
}

}  // namespace

long double polyl::evaluate(long double x) const
{
    return polynomial_at(*this, x);
}
complexl polyl::evaluate(complexl s) const
{
    return polynomial_at(*this, s);
}
long double polysl::evaluate(long double x) const
{
    return polynomial_at(*this, x);
}
complexl polysl::evaluate(complexl s) const
{
    return polynomial_at(*this, s);
}

namespace {

// p(x)/x^n, n the order: the value of a digital polynomial in the descending-power form.
template <class P>
long double over_power(const P& p, long double x)
{
    if (x == c_0) return p.co[0];
    if (x == c_1) return coefficient_sum(p);
    long double power;
    const long double sum = accumulate_real(p, x, power);
    return sum / power;
}

template <class P>
complexl over_power(const P& p, complexl z)
{
    if (z.re == c_0 && z.im == c_0) return cl_zero;
    if (p.or == 0) return complexl(p.co[0], c_0);
    if (z.im == c_0) return complexl(over_power(p, z.re), c_0);
    complexl power;
    const complexl sum = accumulate_complex(p, z, power);
    return sum / power;
}

}  // namespace

long double polyl::evaluate_over_power(long double x) const
{
    return over_power(*this, x);
}

complexl polyl::evaluate_over_power(complexl z) const
{
    return over_power(*this, z);
}

long double polyL::evaluate_over_power(long double x) const
{
    return over_power(*this, x);
}

complexl polyL::evaluate_over_power(complexl z) const
{
    return over_power(*this, z);
}

long double poly2l::evaluate(long double x) const
{
    return rational_at(*this, x);
}
complexl poly2l::evaluate(complexl s) const
{
    return rational_at(*this, s);
}
long double poly2l::magnitude(complexl s) const
{
    return abs(evaluate(s));
}
long double polys2l::evaluate(long double x) const
{
    return rational_at(*this, x);
}
complexl polys2l::evaluate(complexl s) const
{
    return rational_at(*this, s);
}

long double polyml::evaluate(long double x) const
{
    if (sumvsprod) {
        long double sum = c_0;
        for (int i = 0; i <= npol; ++i) sum = sum + section[i].evaluate(x);
        return sum;
    }
    long double product = c_1;
    for (int i = 0; i <= npol; ++i) product = product * section[i].evaluate(x);
    return product;
}

complexl polyml::evaluate(complexl s) const
{
    if (s.im == c_0) return complexl(evaluate(s.re), c_0);
    if (sumvsprod) {
        complexl sum = cl_zero;
        for (int i = 0; i <= npol; ++i) sum += section[i].evaluate(s);
        return sum;
    }
    complexl product = cl_one;
    for (int i = 0; i <= npol; ++i) product *= section[i].evaluate(s);
    return product;
}

long double polyml::magnitude(complexl s) const
{
    return abs(evaluate(s));
}
