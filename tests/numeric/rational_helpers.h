// Builders and checks shared by the rational-function tests.
#pragma once

#include "numeric/poly2.h"
#include "numeric/roots.h"

#include "numeric/tolerance.h"
#include "poly_helpers.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace poly_test {

// n(s)/d(s) from ascending coefficients, every other field cleared.
inline poly2l ratio(std::initializer_list<long double> n, std::initializer_list<long double> d)
{
    poly2l f;
    f.num = make<polyl>(n);
    f.den = make<polyl>(d);
    return f;
}

inline polys2l section(std::initializer_list<long double> n, std::initializer_list<long double> d)
{
    polys2l s;
    s.num = make<polysl>(n);
    s.den = make<polysl>(d);
    return s;
}

// |a - b| within k extended units of the larger magnitude (of 1 for values below 1).
inline ::testing::AssertionResult close(complexl a, complexl b, long double k = 256)
{
    const long double scale = abs(a) > abs(b) ? abs(a) : abs(b);
    if (abs(a - b) <= k * numeric_test::eps * (scale > 1 ? scale : 1))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.re << ", " << a.im << ") vs (" << b.re << ", " << b.im << ")";
}

// A root set holding the given roots in slots 1..n.
inline rootl roots_of(std::initializer_list<complexl> values)
{
    rootl r;
    r.append_roots(values);
    return r;
}

}  // namespace poly_test
