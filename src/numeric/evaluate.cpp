// Values of polynomials, rational functions and sectioned forms at real and complex points.
//
// The order of operations is fixed: powers by repeated multiplication and terms added in
// ascending order (not Horner's scheme), real points take the real path, and the shortcuts at
// 0 and 1 come first. Responses computed elsewhere are compared against these exact sequences.

#include <cmath>
#include <limits>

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
// parts that are zero give exactly these values), without the work on the zero parts. power(i),
// called for i = 1, 2, ... in turn, gives q_i with s^i = q_i (i even) or j q_i (i odd). False
// when a sum is not finite (a coefficient that is not a number, an overflow) or the constant
// term is a negative zero: there the general path settles the signs of the zero parts.
template <class F, class Power>
bool imaginary_axis_sums(const F& f, Power&& power, complexl& n, complexl& d)
{
    const auto& a = f.num;
    const auto& b = f.den;
    if ((a.co[0] == c_0 && std::signbit(a.co[0])) || (b.co[0] == c_0 && std::signbit(b.co[0]))) return false;
    long double n_re = a.co[0], n_im = c_0, d_re = b.co[0], d_im = c_0;
    const int top = a.or > b.or ? a.or : b.or;
    for (int i = 1; i <= top; ++i) {
        const long double q = power(i);
        if (i % 2 != 0) {
            if (i <= a.or) n_im += a.co[i] * q;
            if (i <= b.or) d_im += b.co[i] * q;
        } else {
            if (i <= a.or) n_re += a.co[i] * q;
            if (i <= b.or) d_re += b.co[i] * q;
        }
    }
    // x - x is +0 for a finite x and NaN otherwise: one test for the four parts.
    const long double spread = (n_re - n_re) + (n_im - n_im) + (d_re - d_re) + (d_im - d_im);
    if (spread != c_0) return false;
    n = complexl(n_re, n_im);
    d = complexl(d_re, d_im);
    return true;
}

// q_i of the sums above, one after the other: from an odd power the next one turns the sign.
class imaginary_axis_power {
public:
    explicit imaginary_axis_power(long double w) : w_(w) {}
    long double operator()(int i)
    {
        q_ = i % 2 != 0 ? q_ * w_ : -(w_ * q_);
        return q_;
    }

private:
    long double w_;
    long double q_ = c_1;
};

// n / d as operator/ gives it, with the tests of its exact shortcuts skipped where none of them
// can apply. A shortcut of the division needs a zero part of d, a zero n, n equal to d or a part
// of d beyond huge_2468; with none of these it takes its general branch, n (u, -v) / (u^2 + v^2),
// whose product takes the multiplication's general branch when no part of n is zero and its
// branch for a real factor when n is real (the same products as the general one, without the
// zero terms). A response on the jw axis meets these two cases at nearly every point.
inline void quotient_in_place(complexl& n, complexl d)
{
    const long double x = n.re, y = n.im, u = d.re, v = d.im;
    const bool plain = x != c_0 && u != c_0 && v != c_0 && !(x == u && y == v) && u <= huge_2468 &&
                       v <= huge_2468 && u >= minus_huge_2468 && v >= minus_huge_2468;
    if (!plain) {
        divide_in_place(n, d);
        return;
    }
    const long double uu = u * u, vv = v * v;
    const long double dd = uu + vv;
    const long double w = -v;
    if (y == c_0) {
        n.re = u * x;
        n.im = x * w;
    } else {
        const long double ux = u * x, vy = w * y, uy = u * y, vx = w * x;
        n.re = ux - vy;
        n.im = uy + vx;
    }
    if (dd == c_0) {
        n = cl_zero;
    } else if (dd != c_1) {
        n.re /= dd;
        n.im /= dd;
    }
}

// n / d, or 0 where both parts of d have vanished.
inline complexl quotient_of_sums(complexl n, complexl d)
{
    const bool re_vanished = -vanishing_denominator < d.re && d.re < vanishing_denominator;
    const bool im_vanished = -vanishing_denominator < d.im && d.im < vanishing_denominator;
    if (re_vanished && im_vanished) return cl_zero;
    quotient_in_place(n, d);
    return n;
}

template <class F>
complexl rational_at(const F& f, complexl s)
{
    if (s.im == c_0) return complexl(rational_at(f, s.re), c_0);
    const auto& a = f.num;
    const auto& b = f.den;
    complexl n(a.co[0], c_0);
    complexl d(b.co[0], c_0);
    if (s.re != c_0 || !imaginary_axis_sums(f, imaginary_axis_power(s.im), n, d)) {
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
    return quotient_of_sums(n, d);
}

// A section of a sectioned form at s = jw, the powers of s shared by all sections of the form
// (q[1..5] from imaginary_axis_power): the value rational_at gives.
complexl section_at_imaginary(const polys2l& f, complexl s, const long double* q)
{
    complexl n, d;
    if (!imaginary_axis_sums(f, [q](int i) { return q[i]; }, n, d)) return rational_at(f, s);
    return quotient_of_sums(n, d);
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

// Every call inlined: the cascade is evaluated at each point of a frequency response, and the
// calls, not the arithmetic, took most of the time.
[[gnu::flatten]] complexl polyml::evaluate(complexl s) const
{
    if (s.im == c_0) return complexl(evaluate(s.re), c_0);
    // On the jw axis the powers of s are the same for every section: formed once.
    const bool imaginary = s.re == c_0;
    long double q[polysl::capacity] = {c_1};
    if (imaginary) {
        imaginary_axis_power power(s.im);
        for (int i = 1; i < polysl::capacity; ++i) q[i] = power(i);
    }
    if (sumvsprod) {
        complexl sum = cl_zero;
        for (int i = 0; i <= npol; ++i) sum += imaginary ? section_at_imaginary(section[i], s, q) : section[i].evaluate(s);
        return sum;
    }
    complexl product = cl_one;
    if (imaginary) {
        for (int i = 0; i <= npol; ++i) product *= section_at_imaginary(section[i], s, q);
    } else {
        for (int i = 0; i <= npol; ++i) product *= section[i].evaluate(s);
    }
    return product;
}

long double polyml::magnitude(complexl s) const
{
    return abs(evaluate(s));
}

namespace {

// p(jw) = E(u) + j w O(u) with u = -w^2, E and O by Horner's scheme on the even and the odd
// coefficients (orders 0 to 2, the sections of a cascade, in closed form).
template <class P>
[[gnu::always_inline]] inline void axis_parts(const P& p, long double w, long double u, long double& even,
                                              long double& odd)
{
    switch (p.or) {
    case 0:
        even = p.co[0];
        odd = c_0;
        return;
    case 1:
        even = p.co[0];
        odd = p.co[1] * w;
        return;
    case 2:
        even = p.co[2] * u + p.co[0];
        odd = p.co[1] * w;
        return;
    default:
        break;
    }
    even = c_0;
    odd = c_0;
    const int top = p.or;
    for (int i = top - (top % 2); i >= 0; i -= 2) even = even * u + p.co[i];
    for (int i = top - 1 + (top % 2); i >= 1; i -= 2) odd = odd * u + p.co[i];
    odd *= w;
}

// |p(jw)|^2; signs of zero parts play no part in a size.
template <class P>
[[gnu::always_inline]] inline long double squared_size_jw(const P& p, long double w, long double u)
{
    long double even, odd;
    axis_parts(p, w, u, even, odd);
    return even * even + odd * odd;
}

// Both parts of d(jw) below the vanishing level, where the complex path answers 0.
template <class P>
bool vanishing(const P& d, long double w, long double u)
{
    long double even, odd;
    axis_parts(d, w, u, even, odd);
    return -vanishing_denominator < even && even < vanishing_denominator && -vanishing_denominator < odd &&
           odd < vanishing_denominator;
}

}  // namespace

long double poly2l::magnitude_jw(long double w) const
{
    if (w == c_0 || num.or < 0 || den.or < 0) return magnitude(complexl(c_0, w));
    const long double u = -(w * w);
    const long double n2 = squared_size_jw(num, w, u);
    const long double d2 = squared_size_jw(den, w, u);
    const long double m = std::sqrt(n2 / d2);
    if (std::isfinite(m) && d2 != c_0 && d2 > 1e-290L) return m;
    if (vanishing(den, w, u)) return c_0;
    return magnitude(complexl(c_0, w));
}

long double polyml::magnitude_jw(long double w) const
{
    if (sumvsprod || w == c_0) return magnitude(complexl(c_0, w));
    const long double u = -(w * w);
    long double top = c_1, bottom = c_1;
    for (int i = 0; i <= npol; ++i) {
        const polys2l& s = section[i];
        if (s.num.or < 0 || s.den.or < 0) return magnitude(complexl(c_0, w));
        top *= squared_size_jw(s.num, w, u);
        const long double d2 = squared_size_jw(s.den, w, u);
        if (!(d2 > 1e-290L)) return magnitude(complexl(c_0, w));  // a vanishing section: its own rule
        bottom *= d2;
    }
    const long double m = std::sqrt(top / bottom);
    return std::isfinite(m) && bottom != c_0 ? m : magnitude(complexl(c_0, w));
}
