/*
 * Carries out complex arithmetic on pairs of precise parts, settling simple operands by copying,
 * swapping or negating parts before a general formula runs. The predicates in the unnamed
 * namespace classify the operands, and the in-place multiplications and divisions use them to pick
 * a branch, so the order of the tests decides the answer where several match. The two-operand
 * operators on complexp values run the in-place ones on their own by-value copies. General
 * division is built from multiplication by the conjugate and division by a precise, while abs and
 * sqrt go through complexl for values off the axes.
 */
#include "numeric/complexp.h"

namespace {

bool is_zero_part(const precise& p) { return p == p_0; }
bool is_one_part(const precise& p) { return p == p_1; }
bool is_minus_one_part(const precise& p) { return p == p_m1; }

bool is_zero(const complexp& z) { return is_zero_part(z.re) && is_zero_part(z.im); }
bool is_one(const complexp& z) { return is_one_part(z.re) && is_zero_part(z.im); }
bool is_minus_one(const complexp& z) { return is_minus_one_part(z.re) && is_zero_part(z.im); }
bool is_i(const complexp& z) { return is_zero_part(z.re) && is_one_part(z.im); }
bool is_minus_i(const complexp& z) { return is_zero_part(z.re) && is_minus_one_part(z.im); }
bool is_real(const complexp& z) { return is_zero_part(z.im); }
bool is_imaginary(const complexp& z) { return is_zero_part(z.re); }

}  // namespace

complexp::complexp(precise real) noexcept : re(real), im(0.0L) {}

complexp::complexp(complexl z) noexcept : re(z.re), im(z.im) {}

complexp complexp::operator=(complexl z)
{
    re = precise(z.re);
    im = precise(z.im);
    return *this;
}

complexp complexp::operator=(precise real)
{
    re = real;
    im = precise(0.0L);
    return *this;
}

// The operand arrives by value, so z += z still reads the old parts after the first one has been
// updated.
complexp complexp::operator+=(complexp b)
{
    re += b.re;
    im += b.im;
    return *this;
}

complexp complexp::operator-=(complexp b)
{
    re -= b.re;
    im -= b.im;
    return *this;
}

complexp complexp::operator-=(complexl z)
{
    re -= z.re;
    im -= z.im;
    return *this;
}

void complexp::negate()
{
    re = -re;
    im = -im;
}

complexp complexp::operator*=(complexp b)
{
    if (is_one(b) || is_zero(*this)) return *this;
    if (is_zero(b)) return *this = cp_zero;
    if (is_one(*this)) return *this = b;
    // Multiplying by i is a quarter turn, a swap with one sign change: i times (3, 4) gives (-4,
    // 3).
    if (is_i(*this)) return *this = complexp(-b.im, b.re);
    if (is_i(b)) return *this = complexp(-im, re);
    const bool a_real = is_real(*this), a_imaginary = is_imaginary(*this);
    const bool b_real = is_real(b), b_imaginary = is_imaginary(b);
    if (a_real && b_real) {
        re *= b.re;
    } else if (a_imaginary && b_imaginary) {
        *this = complexp(-(im * b.im), p_0);
    } else if (a_imaginary && b_real) {
        im *= b.re;
    } else if (a_real && b_imaginary) {
        *this = complexp(p_0, re * b.im);
    } else if (b_real) {
        re *= b.re;
        im *= b.re;
    } else if (b_imaginary) {
        *this = complexp(-(im * b.im), re * b.im);
    } else if (a_real) {
        *this = complexp(re * b.re, re * b.im);
    } else if (a_imaginary) {
        *this = complexp(-(im * b.im), im * b.re);
    } else {
        // The new real part waits in a local because the imaginary part still needs the old re.
        // For (1, 2) times (3, 4) the local holds 3 - 8 = -5, then im becomes 6 + 4 = 10.
        const precise real = re * b.re - im * b.im;
        im = im * b.re + re * b.im;
        re = real;
    }
    return *this;
}

complexp complexp::operator*=(precise x)
{
    if (is_zero_part(x)) return *this = cp_zero;
    if (is_one_part(x)) return *this;
    if (is_minus_one_part(x)) {
        negate();
    } else if (is_one(*this)) {
        re = x;
    } else if (is_minus_one(*this)) {
        // The object is (-1, 0) here, so only the real part has to change.
        re = -x;
    } else if (is_i(*this)) {
        im = x;
    } else if (is_minus_i(*this)) {
        im = -x;
    } else {
        re *= x;
        im *= x;
    }
    return *this;
}

complexp complexp::operator/=(complexp b)
{
    if (is_one(b)) return *this;
    if (is_minus_one(b)) {
        negate();
        return *this;
    }
    // This test must come before the equality test below, or zero divided by zero would give 1
    // instead of 0.
    if (is_zero(*this)) return *this;
    if (re == b.re && im == b.im) return *this = cp_one;
    // Dividing by i turns the other way: (3, 4) becomes (4, -3).
    if (is_i(b)) return *this = complexp(im, -re);
    const bool a_real = is_real(*this), a_imaginary = is_imaginary(*this);
    const bool b_real = is_real(b), b_imaginary = is_imaginary(b);
    if (a_real && b_real) {
        // A zero divisor gives 1e100, whatever the sign of the dividend.
        if (is_zero_part(b.re))
            re = p_ten_100;
        else
            re /= b.re;
    } else if (a_imaginary && b_imaginary) {
        *this = is_zero_part(b.im) ? complexp(p_ten_100, p_0) : complexp(im / b.im, p_0);
    } else if (a_imaginary && b_real) {
        im /= b.re;
    } else if (a_real && b_imaginary) {
        *this = complexp(p_0, -(re / b.im));
    } else if (b_real && b_imaginary) {
        // (0, 0) divisor of a dividend with both parts nonzero: the same (1e100, 0) as for a
        // real or imaginary dividend.
        *this = complexp(p_ten_100, p_0);
    } else if (b_real) {
        re /= b.re;
        im /= b.re;
    } else if (b_imaginary) {
        *this = complexp(im / b.im, -(re / b.im));
    } else {
        // The squared modulus is a real divisor, taken from b before the object changes. For (1,
        // 2) / (3, 4), d is 25, the product with (3, -4) is (11, 2), and the result is (0.44,
        // 0.08).
        const precise d = b.re * b.re + b.im * b.im;
        *this *= conj(b);
        *this /= d;
    }
    return *this;
}

complexp complexp::operator/=(precise x)
{
    if (is_one_part(x)) return *this;
    if (is_minus_one_part(x)) {
        negate();
        return *this;
    }
    re /= x;
    im /= x;
    return *this;
}

complexp make_complexp(precise real, precise imaginary) { return complexp(real, imaginary); }
complexp make_complexp(precise real) { return complexp(real, p_0); }

complexl to_complexl(complexp z)
{
    return complexl(to_long_double(z.re), to_long_double(z.im));
}

complexp operator+(complexp a, complexp b) { return a += b; }
complexp operator-(complexp a, complexp b) { return a -= b; }
complexp operator*(complexp a, complexp b) { return a *= b; }
complexp operator/(complexp a, complexp b) { return a /= b; }

complexp operator-(complexl z, complexp w)
{
    // Subtracting z from w and flipping both signs yields z - w: with z = 5 and w = 3 the real
    // part goes through -2 to 2.
    w -= z;
    w.negate();
    return w;
}

complexp operator-(complexp z)
{
    z.negate();
    return z;
}

complexp conj(complexp z)
{
    z.im = -z.im;
    return z;
}

precise abs(complexp z)
{
    if (is_zero(z)) return p_0;
    if (is_real(z)) return abs(z.re);
    if (is_imaginary(z)) return abs(z.im);
    return precise(abs(to_complexl(z)));
}

complexp sqrt(complexp z)
{
    if (is_zero(z)) return z;
    if (is_real(z) && z.re > p_0) return complexp(sqrt(z.re), p_0);
    // A negative real has its root on the positive imaginary axis: -4 gives (0, 2).
    if (is_real(z) && z.re < p_0) return complexp(p_0, sqrt(abs(z.re)));
    if (!is_zero_part(z.re)) return complexp(sqrt(to_complexl(z)));
    // Only imaginary values get here, and their root has parts of equal size. For (0, 2), r is
    // sqrt(4) / 2 = 1, and (1, 1) squared is (0, 2) again. The sign of z.im goes to the imaginary
    // part, which keeps the real part positive.
    const precise r = sqrt(p_2 * abs(z.im)) / p_2;
    return z.im > p_0 ? complexp(r, r) : complexp(r, -r);
}
