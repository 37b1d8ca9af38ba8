// complexp: the complex number whose parts are precise values.
//
// Its arithmetic takes shortcuts wherever an operand is 0, 1, -1, i, -i, real or imaginary, so
// that the full formulas, and with them the truncation of the precise kernels, run only for
// general operands. A part counts as 0 when it equals p_0 (a zero with sign slot 0, whatever
// its exponent; a zero with sign slot 1 is not recognised), as 1 or -1 when it equals p_1 or
// p_m1. The modulus and the square root of general values pass through the 80-bit type.
//
// Zero divisors: a zero dividend stays zero; a real or imaginary dividend divided by (0, 0)
// gives (1e100, 0), and so does a dividend with both parts nonzero. Dividing by a zero precise
// real turns every nonzero part into 1e100 (the precise division's guard).
#pragma once

#include "numeric/complexl.h"
#include "numeric/precise.h"

class complexp {
public:
    precise re;
    precise im;

    constexpr complexp() noexcept = default;
    constexpr complexp(precise real, precise imaginary) noexcept : re(real), im(imaginary) {}
    complexp(precise real) noexcept;  // (real, 0)
    complexp(complexl z) noexcept;    // each part converted from the extended real

    complexp operator=(complexl z);
    complexp operator=(precise real);

    // In-place arithmetic: each changes the object and returns a copy of its new value.
    complexp operator+=(complexp b);
    complexp operator-=(complexp b);
    complexp operator-=(complexl z);
    complexp operator*=(complexp b);
    complexp operator/=(complexp b);
    complexp operator*=(precise x);
    complexp operator/=(precise x);
    void negate();  // flips both sign slots
};

// Constants of the type.
inline constexpr complexp cp_i{p_0, p_1};
inline constexpr complexp cp_minus_i{p_0, p_m1};
inline constexpr complexp cp_zero{p_0, p_0};
inline constexpr complexp cp_one{p_1, p_0};
inline constexpr complexp cp_minus_one{p_m1, p_0};  // the negation of p_1, digit for digit

complexp make_complexp(precise real, precise imaginary);
complexp make_complexp(precise real);  // (real, p_0)
complexl to_complexl(complexp z);

complexp operator+(complexp a, complexp b);
complexp operator-(complexp a, complexp b);
complexp operator*(complexp a, complexp b);
complexp operator/(complexp a, complexp b);
complexp operator-(complexl z, complexp w);  // z - w
complexp operator-(complexp z);
complexp conj(complexp z);
precise abs(complexp z);
complexp sqrt(complexp z);
