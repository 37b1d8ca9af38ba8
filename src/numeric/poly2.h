#pragma once
// Rational functions N(s)/D(s): the form of every transfer function, impedance and reflection
// coefficient of the program.
//   poly2l  - numerator and denominator polyl, display fields and the param block of the
//             specification that produced the function
//   polys2l - the same for a second-order section (polysl, order up to 5)
//   poly2p  - the multi-precision twin (polyp; numeric/polyp.h)
//   poly2cl - the complex-coefficient twin (polycl)
// All four are plain values of fixed size. In-place arithmetic changes only num and den; the
// display fields and param travel with the left operand.

#include <cstdint>

#include "numeric/complexl.h"
#include "numeric/param.h"
#include "numeric/plot.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

struct polys2l;
struct poly2p;

struct poly2l {
    std::uint8_t val;
    polyl num;
    polyl den;
    char caption[200];
    std::int32_t sigdig;
    std::int32_t spare;
    std::uint8_t zoom;
    ::param param;
    char timestamp[40];
    plot mark;
    std::uint8_t flag;
    char name1[150];
    char name2[150];

    // Cleared: 0/0, val 0, empty texts, sigdig 4, default param.
    poly2l();
    void clear();
    // p/1.
    poly2l(const polyl& p);
    // n/d, except that n equal to d (within 1e-10) and not the zero constant gives 1/1.
    poly2l(const polyl& n, const polyl& d);
    // The constant c over 1 by the rule above (c within 1e-10 of 1 gives 1/1).
    explicit poly2l(long double c);
    // A section widened; takes its param, nothing else.
    explicit poly2l(const polys2l& s);
    // The multi-precision function converted (numeric/polyp_ops.h): every display field copied
    // except zoom, which stays cleared.
    explicit poly2l(const poly2p& f);

    // Exchange of numerator and denominator in place; reciprocal returns a copy.
    poly2l reciprocal();
    void invert();
    // Numerator negated in place.
    void negate();

    // Values.
    long double evaluate(long double x) const;
    complexl evaluate(complexl s) const;
    long double magnitude(complexl s) const;
    // |f(jw)| from the squared sizes of the numerator's and denominator's sums on the axis: the
    // value magnitude(complexl(0, w)) gives, to the rounding of one square root, without the
    // complex division (peak searches over many points). 0 where both parts of the denominator
    // vanish, as there.
    long double magnitude_jw(long double w) const;

    // Arithmetic (each returns a copy of the object).
    poly2l operator+=(const poly2l& g);
    poly2l operator+=(const polyl& p);
    poly2l operator+=(long double c);
    poly2l operator-=(const poly2l& g);
    poly2l operator-=(const polyl& p);
    poly2l operator*=(const poly2l& g);
    poly2l operator*=(const polyl& p);
    poly2l operator/=(const poly2l& g);
    poly2l operator/=(const polyl& p);
    // F*X/(F + X); a zero X leaves F unchanged.
    poly2l parallel_with(const poly2l& x);
    poly2l parallel_with(const polyl& p);
    poly2l parallel_with(long double c);

    // Partial fractions: returns the part of F whose poles are the roots of r; F keeps the rest.
    poly2l split_off_poles(rootl r);

    // Denominator made monic, numerator scaled with it.
    void normalize();
    // s -> x*s, normalised; rmid divided by x.
    void scale_variable(long double x);
    // s -> (s^2 + 1)/(w*s), orders balanced by a power of s.
    void lowpass_to_bandpass(long double w);

    // Zeros and poles that agree within t in both parts divided out of N and D (orders 1..40;
    // numeric/rational_roots.cpp).
    void cancel_common_roots(double t);
    // 1/1 with every other field at its default.
    poly2l& reset_to_unity();
    // The function times A/B: a numerator equal to B (relative 1e-10) becomes A, a denominator
    // equal to A becomes B, both give 1/1, otherwise N*A over D*B. Returns a copy.
    poly2l multiply(polyl a, polyl b);
    // The partial-fraction term of this function for the group of its poles in r: the
    // polynomial of r over it, with the numerator of lower order solved from a linear system
    // (split_off_poles on a copy). The whole set of poles gives the proper part.
    poly2l fit_by_linear_system(const rootl& r) const;

    // d|F(jx)|/dx and d ln|F(jx)|/dx from the real and imaginary parts on the jw axis
    // (numeric/jw_slope.cpp). No guard at zeros of N(jx) or D(jx).
    long double magnitude_slope_jw(long double x) const;
    long double log_magnitude_slope_jw(long double x) const;

    // Operations of the approximations, defined in src/approx.
    // polyl::mirror_product on the numerator, then on the denominator (approx/spectral.h).
    poly2l mirror_product();
    // polyl::adjust_roots on the numerator, then on the denominator (approx/narrow_band.h).
    poly2l adjust_roots();
    // Translations of the characteristic function K (approx/zero_translation.h).
    static void from_roots(poly2l& K, rootl& zeros, rootl& poles, long double* edge_ratio,
                           bool band_mode);
    static void rebuild_from_roots(poly2l& K, long double* edge_ratio, bool band_mode);
    static void reflection_zeros_to_origin(poly2l& K, rootl& out);
    // Group delay -d/dw arg F(jw) in closed form (approx/group_delay.h).
    long double group_delay_at(long double w) const;

    // One input sample through the whole function as a direct-form recursion in z (numeric/
    // filter_sample.cpp), delay line slot 5 s1 + s2 (0..29) of the direct-form store, orders up
    // to 1387; `reset` clears the line first. The newest state is divided by the leading
    // denominator coefficient and clamped to +-1e300. A zero leading coefficient (numerator of
    // higher order included) gives 0 for every sample, with a notice on the reset sample.
    long double filter_sample(long double x, int s1, int s2, bool reset) const;
};

struct polys2l {
    std::uint8_t val;
    polysl num;
    polysl den;
    char caption[200];
    std::int32_t sigdig;
    std::uint8_t zoom;
    std::uint8_t flag;
    ::param param;
    char timestamp[40];
    plot mark;
    long double extra;

    polys2l();
    void clear();
    polys2l(const polys2l&) = default;
    polys2l& operator=(const polys2l&) = default;
    // A rational function cut to order 5; nothing else of it is taken.
    polys2l(const poly2l& f);
    // num, den cut to order 5, and val, zoom, flag, param and mark taken from f; caption, sigdig,
    // timestamp and extra kept. Returns a copy.
    polys2l operator=(const poly2l& f);
    // Numerator p cut to order 5 over the constant 1; every other field kept. Returns a copy.
    polys2l operator=(const polyl& p);

    long double evaluate(long double x) const;
    complexl evaluate(complexl s) const;
    // Group delay -d/dw arg S(jw) in closed form, the same sums as poly2l::group_delay_at
    // (approx/group_delay.h) without forming a poly2l.
    long double group_delay_at(long double w) const;

    // One input sample through the section as a direct-form recursion in z (numeric/
    // filter_sample.cpp) with the delay line of section index `index` (0..203) and state set
    // `state_set` (0..14); `reset` clears that line first. The newest state is clamped to
    // +-1e300. Returns the output sample.
    long double filter_sample(long double x, int index, int state_set, bool reset) const;

    // S * T with cancellation of matching factors.
    polys2l multiply_by(polys2l t);
    // S * F, F first cut to section form.
    polys2l operator*=(const poly2l& f);
    // (N + P*D)/D, common factors s and negligible leading numerator coefficients removed.
    polys2l operator+=(const polysl& p);

    polys2l split_off_poles(rootl r);

    void normalize();
    void scale_variable(long double x);
    void lowpass_to_bandpass(long double w);
};

struct poly2cl {
    std::uint8_t val;
    polycl num;
    polycl den;
    char caption[200];
    std::int32_t sigdig;
    std::uint8_t zoom;
    ::param param;
    char timestamp[40];
    plot mark;
    std::uint8_t flag;

    // 0/0 with the cleared display fields.
    poly2cl();
    poly2cl(const polycl& n, const polycl& d);
    // Real coefficients as complex ones; nothing else of f is taken. Orders above 43 are refused
    // (a zero polynomial in their place and a notice).
    explicit poly2cl(const poly2l& f);
    // The constant c over 1 with the default display fields (sigdig 4).
    explicit poly2cl(complexl c);

    poly2cl operator+=(const poly2cl& g);

    // Complex partial fractions (numeric/partial_fractions.h).
    // num = c, den = 1 (both order 0), display fields kept; returns a copy.
    poly2cl operator=(complexl c);
    // (N + D P)/D, then common factors s removed; returns a copy.
    poly2cl operator+=(polycl p);
    // Numerator and denominator divided by the denominator's leading coefficient (unless that
    // is exactly 0 or 1), after exactly-zero leading coefficients are dropped.
    void normalize();
    // The partial fraction of the poles in s; this function keeps the part of the other poles
    // (and the polynomial part once the last pole is taken).
    poly2cl partial_fractions(rootl s);
};

// The function rebuilt from its two polynomials (equal-parts rule, display fields reset).
poly2l make_poly2l(const poly2l& f);

bool operator==(const poly2l& a, const poly2l& b);
poly2l operator-(poly2l f);

poly2l operator+(poly2l a, const poly2l& b);
poly2l operator+(long double c, poly2l f);
poly2l operator+(poly2l f, long double c);
poly2l operator-(poly2l a, const poly2l& b);
poly2l operator-(long double c, poly2l f);
poly2l operator*(poly2l a, const poly2l& b);
poly2l operator*(poly2l f, long double c);
poly2l operator/(poly2l a, const poly2l& b);
poly2l operator/(poly2l f, long double c);
poly2l operator/(poly2l f, const polyl& p);
poly2l parallel(poly2l a, const poly2l& b);
polys2l operator*(long double c, polys2l s);
polys2l operator*(polys2l s, long double c);

// Long division: quotient in num, remainder in den.
poly2l divide(polyl a, polyl b);
polys2l divide(polysl a, polysl b);
// poly2l::cancel_common_roots with the tolerance narrowed to double.
void cancel_common_roots(poly2l& f, long double t);
// (N'D - ND')/D^2, every other member copied.
poly2l derivative(const poly2l& f);

poly2l normalized(poly2l f);
polys2l normalized(polys2l s);
poly2l scale_variable(const poly2l& f, long double x);
polys2l scale_variable(const polys2l& s, long double x);
// Numerator and denominator each through polyl::lowpass_to_highpass; the orders are not balanced.
poly2l lowpass_to_highpass(const poly2l& f, long double x);
// s -> 1/s.
poly2l invert_variable(const poly2l& f);
polys2l invert_variable(const polys2l& s);
// Numerator and denominator each through polyl::lowpass_to_bandpass; the orders are not balanced.
poly2l lowpass_to_bandpass(const poly2l& f, long double w);
