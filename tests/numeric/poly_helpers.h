// Builders and checks shared by the polynomial tests.
#pragma once

#include "numeric/poly.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>

namespace poly_test {

// How a test writes and reads one coefficient of each polynomial kind.
template <class P>
struct kind;

template <>
struct kind<polyl> {
    static const char* name() { return "polyl"; }
    static long double value(long double x) { return x; }
    static long double real(long double c) { return c; }
    static bool exactly_real(long double) { return true; }
};

template <>
struct kind<polysl> : kind<polyl> {
    static const char* name() { return "polysl"; }
};

template <>
struct kind<polycl> {
    static const char* name() { return "polycl"; }
    static complexl value(long double x) { return complexl(x, c_0); }
    static long double real(const complexl& c) { return c.re; }
    static bool exactly_real(const complexl& c) { return c.im == c_0; }
};

// A polynomial of the given kind from its coefficients, constant term first.
template <class P>
P make(std::initializer_list<long double> coefficients)
{
    P p;
    p.or = static_cast<int>(coefficients.size()) - 1;
    int i = 0;
    for (long double c : coefficients) p.co[i++] = kind<P>::value(c);
    return p;
}

// Order and coefficients 0..or equal to the expected ones, exactly.
template <class P>
::testing::AssertionResult is_poly(const P& p, std::initializer_list<long double> expected)
{
    std::ostringstream os;
    os.precision(21);
    const int order = static_cast<int>(expected.size()) - 1;
    bool same = p.or == order;
    int i = 0;
    for (long double c : expected) {
        if (i > p.or) break;
        if (kind<P>::real(p.co[i]) != c || !kind<P>::exactly_real(p.co[i])) same = false;
        ++i;
    }
    if (same) return ::testing::AssertionSuccess();
    os << "order " << p.or << ":";
    for (int j = 0; j <= p.or &&j < P::capacity; ++j) os << " " << kind<P>::real(p.co[j]);
    os << "; expected order " << order << ":";
    for (long double c : expected) os << " " << c;
    return ::testing::AssertionFailure() << os.str();
}

// Counts the capacity refusals made while it lives.
class refusal_counter {
public:
    refusal_counter() : start_(capacity_refusal_count()) {}
    long count() const { return capacity_refusal_count() - start_; }

private:
    long start_;
};

}  // namespace poly_test
