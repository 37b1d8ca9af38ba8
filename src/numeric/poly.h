#pragma once
// Fixed-capacity polynomials in one variable (s, or z for digital filters), constant term first:
//   polyl  - extended real, 204 coefficients (order up to 203), every real polynomial
//   polysl - extended real, 6 coefficients (order up to 5), second-order sections
//   polycl - complexl, 44 coefficients, complex products of roots
//   polyp, polysp - precise, 44 and 6 coefficients (numeric/polyp.h)
//   polyi  - int, 44 coefficients, exact integer recurrences
//   polyL  - extended real, 10,004 coefficients, long FIR polynomials, with a param block
// Only co[0..or] carry the polynomial; a negative order is the empty polynomial. The records are
// plain values, copied whole. A polyl also serves as a list of up to 50 values: the count in
// `or`, the values in co[1..n], and for complex lists the imaginary part of entry i in co[i + 50].
//
// Most operations exist as an in-place member that returns a copy of the result and as a
// by-value free operator around it.

#include <cstdint>

#include "numeric/complexl.h"
#include "numeric/constants.h"
#include "numeric/param.h"
#include "numeric/poly_kernel.h"

struct polysl;
struct polyp;
struct rootl;

template <>
struct poly_scalar<long double> {
    static constexpr long double zero() { return c_0; }
    static constexpr long double one() { return c_1; }
    static constexpr bool is_zero(long double x) { return x == c_0; }
    static constexpr bool is_one(long double x) { return x == c_1; }
};

template <>
struct poly_scalar<std::int32_t> {
    static constexpr std::int32_t zero() { return 0; }
    static constexpr std::int32_t one() { return 1; }
    static constexpr bool is_zero(std::int32_t x) { return x == 0; }
    static constexpr bool is_one(std::int32_t x) { return x == 1; }
};

template <>
struct poly_scalar<complexl> {
    static complexl zero() { return cl_zero; }
    static complexl one() { return cl_one; }
    static bool is_zero(const complexl& x) { return x == cl_zero; }
    static bool is_one(const complexl& x) { return x == cl_one; }
};

// Tag of the builder polyl(n, empty): order n, every coefficient zero.
struct empty_tag {};
inline constexpr empty_tag empty{};

// ---------------------------------------------------------------------------------------------
// polyl

struct polyl : poly_storage<long double, 204> {
    // Order 0, flag 0, every coefficient zero.
    constexpr polyl() : poly_storage{0, 0, {}} {}
    // Order n, every coefficient zero (also the slots above n). An order that does not fit is
    // refused: the result is the zero constant.
    explicit polyl(int n);
    polyl(int n, empty_tag) : polyl(n) {}
    // Order n, co[0..n] all equal to c (the slots above n zero).
    polyl(int n, long double c);
    // Widening of a section polynomial: order and co[0..or] copied, every other slot zero.
    polyl(const polysl& p);
    // The monic real polynomial of a root set (rootl::expand).
    explicit polyl(const rootl& r);
    // Each coefficient of a multi-precision polynomial as an extended real; the order (also a
    // negative one) copied, flag 0 (numeric/polyp_ops.h).
    explicit polyl(const polyp& p);

    // Scaling: co[i] = x * co[i], no shortcut. operator*= takes a double, scale_poly an extended.
    polyl operator*=(double x);
    polyl scale_poly(long double x);
    // Division by a constant; a zero divisor leaves the polynomial unchanged.
    polyl operator/=(long double x);
    polyl operator/=(double x);
    // Every coefficient times -1; returns a copy.
    polyl negate();
    void negate_in_place();
    // Multiplication by s^n (refused when the order would pass 203).
    polyl shift_up(int n);
    // Sum with cancellation (relative 1e-13) and difference.
    polyl operator+=(const polyl& q);
    polyl operator-=(const polyl& q);
    // Product with shortcuts for the constants 0 and 1 (refused when the order would pass 203).
    polyl operator*=(const polyl& q);
    // Approximate equality relative to q: equal orders and every coefficient within 1e-10.
    bool equals(const polyl& q) const;

    // Values.
    long double evaluate(long double x) const;
    complexl evaluate(complexl s) const;
    // p(x)/x^n in the descending-power form of digital polynomials.
    long double evaluate_over_power(long double x) const;
    complexl evaluate_over_power(complexl z) const;

    // Vanishing leading coefficients dropped, then made monic.
    void trim();
    // p(s) -> p(r*s)/r^n so that the lowest non-zero coefficient has magnitude 1; r receives the
    // scale.
    void normalize_scale(long double& r);
    // s -> x*s.
    void scale_variable(long double x);
    void scale_variable_alt(long double x);
    // s^n' p(x/s) into out (another object), roots at the origin removed first.
    void lowpass_to_highpass(long double x, polyl& out) const;
    // (w*s)^n p((s^2 + 1)/(w*s)) and (s^2 + 1)^n p(w*s/(s^2 + 1)).
    polyl lowpass_to_bandpass(long double w) const;
    polyl lowpass_to_bandstop(long double w) const;

    // Root finding (numeric/root_finder.h). roots() conditions the coefficients, reduces even
    // polynomials and snaps nearly real or imaginary quadratic roots; roots_direct() uses the
    // polynomial as it is (lowering this order past exactly-zero leading coefficients).
    rootl roots() const;
    rootl roots_direct();
    // Negligible coefficients become exactly zero, a negligible constant term exact zero roots.
    void clean_small_coefficients();
    // The iteration core on a trimmed polynomial, which it consumes (it ends as the last
    // deflated quotient); the count of r becomes the order.
    void find_roots_iterative(rootl& r);

    // Antiderivative with constant term 0, and derivative, in place (numeric/generators.h).
    void integrate();
    void differentiate();

    // Operations of the approximations, defined in src/approx.
    // P(s) P(-s) in place, odd coefficients exactly 0 (approx/spectral.h). An order whose
    // square would not fit is refused with a capacity notice.
    polyl mirror_product();
    // The roots moved between a widened narrow band and the requested band, then multiplied
    // out again (monic) (approx/narrow_band.h).
    polyl adjust_roots();
    polyl adjust_roots_inverse();
};

// ---------------------------------------------------------------------------------------------
// polysl

struct polysl : poly_storage<long double, 6> {
    constexpr polysl() : poly_storage{0, 0, {}} {}
    // Order n, every coefficient zero (an order above 5 is refused: the zero constant).
    explicit polysl(int n);
    // Truncation of a polyl to order min(5, or); higher coefficients dropped.
    polysl(const polyl& p);
    polysl& operator=(const polyl& p);
    polysl(const polysl&) = default;
    polysl& operator=(const polysl&) = default;

    polysl operator*=(double x);
    polysl operator*=(long double x);
    polysl negate();
    polysl shift_up(int n);
    polysl shift_down(int n);
    // Sum with cancellation (relative 1e-10) and difference.
    polysl operator+=(const polysl& q);
    polysl operator-=(const polysl& q);
    polysl operator*=(const polysl& q);

    long double evaluate(long double x) const;
    complexl evaluate(complexl s) const;

    void trim();
    void normalize_scale(long double& r);
    // Only inputs of order 2 or less have an image that fits; a larger one is refused (a copy of
    // the input is returned).
    polysl lowpass_to_bandpass(long double w) const;
    polysl lowpass_to_bandstop(long double w) const;

    // Root finding through the extended polynomial (numeric/root_finder.h).
    rootl roots() const;
    rootl roots_direct();
};

// ---------------------------------------------------------------------------------------------
// polycl

struct polycl : poly_storage<complexl, 44> {
    constexpr polycl() : poly_storage{0, 0, {}} {}
    // The constant c.
    constexpr explicit polycl(complexl c) : polycl() { co[0] = c; }
    // a*s + b.
    polycl(complexl a, complexl b);
    // Real coefficients as complex ones with zero imaginary parts (an order above 43 is refused:
    // the zero constant).
    explicit polycl(const polyl& p);
    // The product of (s - r_i) over the roots of a set.
    explicit polycl(const rootl& r);

    void clear();
    polycl shift_up(int n);
    polycl shift_down(int k);
    polycl operator*=(const polycl& q);
    // Every coefficient times 1/c (the complex zero gives zero coefficients, order kept).
    polycl operator/=(complexl c);
    // Sum, real and imaginary parts cancelling separately (relative 1e-10).
    polycl operator+=(const polycl& q);

    // Members of the complex partial fractions (numeric/partial_fractions.h).
    // The constant c (order 0); returns a copy.
    polycl operator=(complexl c);
    // Every coefficient 0..or times the real x; returns a copy.
    polycl operator*=(double x);
    // Value at z by accumulated powers; z = 0 gives the constant coefficient.
    complexl evaluate(complexl z) const;
    // Equal orders and every coefficient within relative 1e-10 of b's (below 1e-300 as zero).
    bool equals(const polycl& b) const;
    // The monic product of (s - r_i); an empty set gives the constant 1.
    static polycl from_roots(const rootl& r);
};

// ---------------------------------------------------------------------------------------------
// polyi and polyL

struct polyi : poly_storage<std::int32_t, 44> {
    constexpr polyi() : poly_storage{0, 0, {}} {}
    void clear();

    // Exact integer recurrences of the classical generators (numeric/generators.h).
    polyi operator*=(int factor);
    polyi shift_up(int k);
    polyi operator+=(const polyi& q);
};

struct polyL : poly_storage<long double, 10004> {
    ::param param;

    polyL();
    // Order n, every coefficient zero (an order above 10,003 is refused: order 0).
    explicit polyL(int n);

    // p(x)/x^n, n the order: the transfer function P(z)/z^N of FIR taps (x = 0 gives the
    // constant term, x = 1 the sum of the coefficients).
    long double evaluate_over_power(long double x) const;
    complexl evaluate_over_power(complexl z) const;

    // One input sample through the taps c_0..c_N as an FIR filter (numeric/filter_sample.cpp):
    // the output is sum c_i x[t - N + i], with the delay line of state set 0..5; `reset` clears
    // it first.
    long double filter_sample(long double x, int state_set, bool reset) const;
};

// ---------------------------------------------------------------------------------------------
// Constants: order 0, flag 0, the constant coefficient 0 or 1.

inline constexpr polyl polyl_zero{};
inline constexpr polyl polyl_one = [] {
    polyl p;
    p.co[0] = c_1;
    return p;
}();
inline constexpr polysl polysl_zero{};
inline constexpr polysl polysl_one = [] {
    polysl p;
    p.co[0] = c_1;
    return p;
}();
inline constexpr polycl polycl_zero{cl_zero};
inline constexpr polycl polycl_one{cl_one};

// ---------------------------------------------------------------------------------------------
// Builders (every other slot zero, flag 0).

polyl constant_poly(long double c);
polyl linear_poly(long double a, long double b);                    // a*s + b
polyl quadratic_poly(long double a, long double b, long double c);  // a*s^2 + b*s + c
polyl constant_shift_poly(long double c, int n);                    // c*s^n
polysl linear_polysl(long double a, long double b);
polysl quadratic_polysl(long double a, long double b, long double c);

// Copies or, val and co[0..or] of a complex value list, and co[50..50+or] (the imaginary parts)
// while or + 50 is below 204. Nothing else of the target changes.
void copy_zero_list(polyl& target, const polyl& source);

// ---------------------------------------------------------------------------------------------
// By-value arithmetic

polyl operator*(polyl a, const polyl& b);
polyl operator*(polyl a, long double x);
polyl operator*(long double x, polyl a);
polyl operator*(polyl a, double x);
polyl operator+(polyl a, const polyl& b);
polyl operator-(polyl a, const polyl& b);
polyl operator/(polyl a, long double x);
polyl operator/(polyl a, double x);
polyl shift_up(polyl a, int n);
// Division by s^n in place; returns a copy.
polyl shift_poly_down(polyl& p, int n);
// Constant term only, with cancellation (relative 1e-13); the order is not changed.
polyl operator+(polyl p, long double c);
polyl operator+(long double c, polyl p);
polyl operator-(polyl p, long double c);
polyl pow(polyl p, int n);
polysl to_polysl(polyl p);

polysl operator*(polysl a, const polysl& b);
polysl operator*(polysl a, long double x);
polysl operator+(polysl a, const polysl& b);
polysl operator-(polysl a, const polysl& b);
polysl shift_up(polysl a, int n);
// The constant added to co[0], no tolerance.
polysl operator+(polysl p, long double c);
polysl operator+(long double c, polysl p);
polysl pow(polysl p, int n);
bool operator==(const polysl& a, const polysl& b);
// Every coefficient times 1/c; c = 0 gives an unchanged copy.
polysl operator/(polysl p, long double c);

// ---------------------------------------------------------------------------------------------
// Derivative, trimming and scaling by value

// co[i] = (i + 1) co[i + 1]; a constant (or an empty polynomial) gives the zero constant.
polyl derivative(const polyl& p);
polyl trimmed(polyl p);
// The numerator of a partial-fraction term without the leading coefficients that are noise of
// the split: at or below 1e-15 of |p(1)| (of 1 when p(1) is 0) (numeric/division.cpp).
void trim_split_numerator(polyl& p);
polysl trimmed(polysl p);
polyl normalized_scale(polyl p, long double& r);
polyl scale_variable(const polyl& p, long double x);
polyl lowpass_to_highpass(const polyl& p, long double x);
