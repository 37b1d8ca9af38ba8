#pragma once
// Double-extended arithmetic for sums of products that must keep more bits than one extended
// real holds.

#include "numeric/constants.h"

// A value as the unevaluated sum hi + lo of two extended reals, |lo| at most half an ulp of hi:
// about 128 significant bits, formed by the error-free sum and product of Knuth and Dekker.
struct extended_pair {
    long double hi = c_0;
    long double lo = c_0;
};

// a + b exactly as s + e.
inline extended_pair exact_sum(long double a, long double b)
{
    const long double s = a + b;
    const long double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// a + b exactly as s + e where |a| >= |b| (or a = 0).
inline extended_pair exact_sum_ordered(long double a, long double b)
{
    const long double s = a + b;
    return {s, b - (s - a)};
}

// a b exactly as p + e: Dekker's splitting of the 64-bit significands into halves of 32 bits.
inline extended_pair exact_product(long double a, long double b)
{
    constexpr long double split = 4294967297.0L;  // 2^32 + 1
    const auto halves = [](long double x, long double& high, long double& low) {
        const long double c = split * x;
        high = c - (c - x);
        low = x - high;
    };
    long double ah, al, bh, bl;
    halves(a, ah, al);
    halves(b, bh, bl);
    const long double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline extended_pair operator+(const extended_pair& a, const extended_pair& b)
{
    extended_pair s = exact_sum(a.hi, b.hi);
    s.lo += a.lo + b.lo;
    return exact_sum_ordered(s.hi, s.lo);
}

inline extended_pair operator*(const extended_pair& a, const extended_pair& b)
{
    extended_pair p = exact_product(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return exact_sum_ordered(p.hi, p.lo);
}

