// precise: the program's software real number, for the places where the 80-bit extended real
// runs out of precision.
//
// A sign slot, ten digits in base 2^30 (most significant first) and a power-of-2^30 exponent:
//   value = (-1)^digits[0] * sum(k = 1..10) digits[k] * 2^(30 (exponent - k)),
// about 81 to 90 significant decimal digits. The arithmetic truncates, it never rounds:
// addition drops the digits that alignment pushes past the tenth, multiplication keeps only
// the ten most significant columns of the digit product, division gives the exact quotient
// truncated to ten digits (a long division: each quotient digit estimated from the leading
// digits, then corrected by the exact remainder). Square roots, powers other than 0, +-1 and +-2, and comparisons with
// extended reals or doubles pass through the 80-bit type.
//
// A plain value: fixed size, no heap, copied whole. Each arithmetic operation exists in place
// (changing the object and returning a copy of the new value) and as a by-value operator.
//
// Guards (cases the arithmetic itself leaves open):
// - a nonzero value divided by zero gives 1e100 (p_ten_100) whatever its sign, as the complex
//   division gives a real or imaginary part divided by a zero part;
// - converting +infinity gives 1e100 and -infinity -1e100 (1e100 stands for an infinite value
//   throughout the program); converting a NaN gives zero.
#pragma once

#include "numeric/constants.h"

#include <cstdint>
#include <type_traits>

class precise {
public:
    static constexpr std::uint64_t radix = 1073741824;  // 2^30
    static constexpr int digit_count = 10;

    // Slot 0 is the sign slot (0 positive or zero, 1 negative; inside an operation it also
    // receives the carry out of the leading digit); slots 1..10 are the digits.
    std::uint64_t digits[11];
    std::int32_t exponent;
    std::int32_t ndigits;  // always 10

    constexpr precise() noexcept : digits{}, exponent(0), ndigits(digit_count) {}
    // An int is converted exactly to an extended real first.
    constexpr precise(int n) noexcept : precise(static_cast<long double>(n)) {}
    precise(double x) noexcept;
    // Conversion from an extended real; exact for 2^-600 < |x| < 2^630.
    constexpr precise(long double x) noexcept : precise()
    {
        if (std::is_constant_evaluated())
            assign_exactly(x);
        else
            assign(x);
    }

    void clear();
    void propagate_carries();
    precise shift_digits(int n);  // n > 0 toward less significance (E += n), n < 0 the other way
    bool is_zero() const;
    bool is_negative_of(const precise& b) const;
    bool is_identical(const precise& b) const;
    bool is_one() const;
    bool is_minus_one() const;
    precise multiply_by_digit(std::uint64_t q);

    precise operator+=(precise b);
    precise operator-=(precise b);
    precise operator*=(precise b);
    precise operator/=(precise b);
    precise operator-=(long double x);
    precise operator*=(long double x);
    precise operator/=(long double x);
    precise operator-=(double x);
    precise operator*=(double x);
    precise operator/=(double x);

private:
    void assign(long double x);
    void overflow_step();
    void finish(bool negative);
    void flip_sign();

    // The conversion done by the compiler for the constants: scaling by 2^30 is exact, and for
    // every value the constants use it gives the same digits as the run-time conversion.
    constexpr void assign_exactly(long double x)
    {
        if (x == 0.0L) return;
        const bool negative = x < 0.0L;
        long double d = negative ? -x : x;
        const long double r = static_cast<long double>(radix);
        int e = 0;
        while (d >= 1.0L) {
            d /= r;
            ++e;
        }
        while (d < 1.0L / r) {
            d *= r;
            --e;
        }
        for (int k = 1; k <= digit_count; ++k) {
            d *= r;
            digits[k] = static_cast<std::uint64_t>(d);
            d -= static_cast<long double>(digits[k]);
        }
        exponent = e;
        digits[0] = negative ? 1 : 0;
    }

};

// Conversions back: the sum of the ten digits in extended or double precision.
long double to_long_double(precise p);
double to_double(precise p);

precise operator+(precise a, precise b);
precise operator-(precise a, precise b);
precise operator*(precise a, precise b);
precise operator/(precise a, precise b);
precise operator*(long double x, precise p);
precise operator*(precise p, long double x);
precise operator*(precise p, double x);
precise operator*(double x, precise p);
precise operator/(precise p, long double x);
precise operator/(precise p, double x);

// Comparisons. Between two precise values they are exact; against an extended real or a double
// they go through to_long_double / to_double (and ==(precise, long double) converts x to
// precise and back first).
bool operator==(const precise& a, const precise& b);
bool operator!=(const precise& a, const precise& b);
bool operator<(const precise& a, const precise& b);
bool operator<=(const precise& a, const precise& b);
bool operator>(const precise& a, const precise& b);
bool operator==(long double x, const precise& p);
bool operator==(const precise& p, long double x);
bool operator!=(const precise& p, long double x);
bool operator<(const precise& p, long double x);
bool operator<=(const precise& p, long double x);
bool operator>(const precise& p, long double x);
bool operator==(const precise& p, double x);
bool operator<(const precise& p, double x);
bool operator<=(const precise& p, double x);
bool operator>(const precise& p, double x);
bool operator>=(const precise& p, double x);

precise abs(precise p);
precise operator-(precise p);  // flips the sign slot, also of a zero
precise sqrt(precise p);       // through the extended square root
precise pow(precise p, long double e);
precise max(precise a, precise b);  // equal values give b
precise min(precise a, precise b);  // equal values give b

// Constants of the type.
inline constexpr precise p_m1{-1};
inline constexpr precise p_m2{-2};
inline constexpr precise p_0{0};
inline constexpr precise p_1{1};
inline constexpr precise p_2{2};
inline constexpr precise p_3{3};
inline constexpr precise p_4{4};
inline constexpr precise p_5{5};
inline constexpr precise p_6{6};
inline constexpr precise p_7{7};
inline constexpr precise p_8{8};
inline constexpr precise p_9{9};
inline constexpr precise p_10{10};
inline constexpr precise p_11{11};
inline constexpr precise p_12{12};
inline constexpr precise p_13{13};
inline constexpr precise p_14{14};
inline constexpr precise p_15{15};
inline constexpr precise p_16{16};
inline constexpr precise p_17{17};
inline constexpr precise p_18{18};
inline constexpr precise p_19{19};
inline constexpr precise p_20{20};
inline constexpr precise p_21{21};
inline constexpr precise p_22{22};
inline constexpr precise p_23{23};
inline constexpr precise p_24{24};
inline constexpr precise p_25{25};
inline constexpr precise p_26{26};
inline constexpr precise p_27{27};
inline constexpr precise p_28{28};
inline constexpr precise p_29{29};
inline constexpr precise p_30{30};
inline constexpr precise p_40{40};
inline constexpr precise p_50{50};
inline constexpr precise p_60{60};
inline constexpr precise p_70{70};
inline constexpr precise p_80{80};
inline constexpr precise p_90{90};
inline constexpr precise p_100{100};
inline constexpr precise p_ten_100{ten_100};
inline constexpr precise p_minus_ten_100{minus_ten_100};
