#pragma once
// The multi-precision records: the polynomials polyp (44 coefficients) and polysp (6), the root
// set rootp (up to 43 complexp roots in slots 1..43) and the rational function poly2p. They follow
// the rules of their extended twins (numeric/poly.h, numeric/roots.h, numeric/poly2.h).

#include "numeric/complexp.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/precise.h"
#include "numeric/roots.h"

template <>
struct poly_scalar<precise> {
    static constexpr precise zero() { return p_0; }
    static constexpr precise one() { return p_1; }
    static bool is_zero(const precise& x) { return x == p_0; }
    static bool is_one(const precise& x) { return x == p_1; }
};

struct rootp;

// The corners of the square search of the multi-precision root finder: slots 1..4 lower left,
// lower right, upper right and upper left; slot 0 is not used.
struct square_corners {
    complexp corner[5];
};

struct polyp : poly_storage<precise, 44> {
    // Order 0, flag 0, every coefficient the precise zero.
    constexpr polyp() : poly_storage{0, 0, {}} {}
    // The constant c.
    constexpr explicit polyp(precise c) : polyp() { co[0] = c; }
    polyp(precise a, precise b);
    polyp(precise a, precise b, precise c);
    // Conversion of each coefficient to precise (an order above 43 is refused: the zero constant).
    explicit polyp(const polyl& p);

    void clear();
    // This polynomial set to a*s^2 + b*s + c; returns a copy.
    polyp assign_quadratic(precise a, precise b, precise c);

    polyp operator/=(precise x);
    polyp negate();
    polyp shift_up(int n);
    polyp shift_down(int n);
    // Sum with cancellation (relative 1e-50, in precise arithmetic).
    polyp operator+=(const polyp& q);
    polyp operator*=(const polyp& q);

    // Operations of numeric/polyp_ops.h.
    // The polynomial of a root set (rootp::expand).
    explicit polyp(const rootp& r);
    // Every coefficient times x; returns a copy.
    polyp operator*=(precise x);
    // The constant x (order 0, flag 0); returns a copy.
    polyp operator=(precise x);
    // This polynomial raised to the power n (n <= 0 gives 1); returns a copy.
    polyp raise(int n);
    // Values by accumulated powers; a real point takes the real path.
    precise evaluate(precise x) const;
    complexp evaluate(complexp z) const;
    // Vanishing leading coefficients dropped, then made monic (a negative order gives 0).
    void trim();
    // p(s) -> p(r s)/r^n so that the lowest non-zero coefficient has magnitude 1; r receives the
    // scale (1 when that coefficient is within 1e-8 of 1 already).
    void normalize_scale(precise& r);
    // One move of the square search: the square moves across corner k and its sides are divided
    // by f. A corner outside 1..4 changes nothing.
    static void square_search_step(int k, square_corners& table, precise f);

    // Root finding (numeric/root_finder_precise.cpp): the conditioning of negligible
    // coefficients, and the iteration core on a monic polynomial, which it consumes.
    void clean_small_coefficients();
    void find_roots_iterative(rootp& r);
};

struct polysp : poly_storage<precise, 6> {
    constexpr polysp() : poly_storage{0, 0, {}} {}
    constexpr explicit polysp(precise c) : polysp() { co[0] = c; }
};

// Constants: order 0, flag 0, the constant coefficient 0 or 1.
inline constexpr polyp polyp_zero{p_0};
inline constexpr polyp polyp_one{p_1};
inline constexpr polysp polysp_zero{p_0};
inline constexpr polysp polysp_one{p_1};

// Order 0, every root the complexp zero, every iseq entry 0 (val 0 as well).
struct rootp : root_storage<complexp, 44, 44> {
    rootp();
    rootp(complexp a, complexp b);
    void clear();

    // The monic real polynomial of the set into p: real roots as linear factors, roots of
    // positive imaginary part as the quadratic of their conjugate pair, roots of negative
    // imaginary part skipped (numeric/polyp_ops.h).
    void expand(polyp& p) const;
    // All roots of p in multi-precision arithmetic (numeric/root_finder_precise.cpp).
    static rootp roots_of(polyp p);
};

struct poly2p {
    std::uint8_t val;
    polyp num;
    polyp den;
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

    poly2p();
    void clear();
    // Coefficients converted to precise; val, sigdig, spare, zoom, param, mark and flag taken; the
    // texts stay empty. Orders above 43 are refused (the cleared function and a notice).
    explicit poly2p(const poly2l& f);
    poly2p(const poly2p&) = default;
    poly2p& operator=(const poly2p&) = default;
    poly2p operator=(const poly2l& f);

    // Values (numeric/polyp_ops.h): 0 where the denominator is strictly within +-1e-300.
    precise evaluate(precise x) const;
    complexp evaluate(complexp z) const;
    // s -> (s^2 + 1)/(b s) in numerator and denominator, orders balanced by a power of s.
    void lowpass_to_bandpass(precise b);
};
