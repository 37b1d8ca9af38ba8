// Builders and independent responses shared by the tests of the s/z transformations and the
// FIR designs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "approx_test_support.h"

namespace digital_test {

using approx_test::cld;
using approx_test::eps;

inline polysl spoly(std::initializer_list<long double> c)
{
    polysl p(static_cast<int>(c.size()) - 1);
    int i = 0;
    for (long double x : c) p.co[i++] = x;
    return p;
}

// A section from its coefficients, constant term first.
inline polys2l section(std::initializer_list<long double> num, std::initializer_list<long double> den)
{
    polys2l s;
    s.num = spoly(num);
    s.den = spoly(den);
    return s;
}

// A sectioned form on the heap (the record is large) holding the given sections 1..n, gain k in
// section 0, the whole function rebuilt as their product (cascade) or sum (parallel).
inline std::unique_ptr<polyml> form(std::initializer_list<polys2l> sections, long double k,
                                    bool parallel, const param& p)
{
    auto m = std::make_unique<polyml>();
    m->npol = static_cast<int>(sections.size());
    int i = 1;
    for (const polys2l& s : sections) m->section[i++] = s;
    m->k = k;
    m->sumvsprod = parallel ? 1 : 0;
    m->section[0].num = spoly({k});
    m->section[0].den = spoly({1});
    poly2l whole;
    if (parallel) {
        whole.num = polyl_zero;
        whole.den = polyl_one;
        for (int j = 0; j <= m->npol; ++j) whole += poly2l(m->section[j]);
    } else {
        whole.num = polyl_one;
        whole.den = polyl_one;
        for (int j = 0; j <= m->npol; ++j) whole *= poly2l(m->section[j]);
    }
    m->meml[1].num = whole.num;
    m->meml[1].den = whole.den;
    m->meml[1].param = p;
    return m;
}

// Horner value of a section polynomial at a complex point (independent of the library).
inline cld value_at(const polysl& p, cld x)
{
    return approx_test::value_at(polyl(p), x);
}

inline cld value_at(const polys2l& s, cld x)
{
    return value_at(s.num, x) / value_at(s.den, x);
}

// The first n samples of the response of N(z)/D(z) (ascending powers of z, deg N <= deg D) to
// the input sequence x, by the difference equation in 1/z.
inline std::vector<long double> response(const polys2l& s, const std::vector<long double>& x)
{
    const int m = s.den.or;
    std::vector<long double> a(static_cast<std::size_t>(m + 1)), b(static_cast<std::size_t>(m + 1));
    for (int i = 0; i <= m; ++i) {
        a[static_cast<std::size_t>(i)] = s.den.co[m - i];
        b[static_cast<std::size_t>(i)] = (m - i <= s.num.or && m - i >= 0) ? s.num.co[m - i] : 0;
    }
    std::vector<long double> y(x.size(), 0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        long double acc = 0;
        for (int i = 0; i <= m; ++i) {
            if (n >= static_cast<std::size_t>(i)) {
                acc += b[static_cast<std::size_t>(i)] * x[n - static_cast<std::size_t>(i)];
                if (i > 0) acc -= a[static_cast<std::size_t>(i)] * y[n - static_cast<std::size_t>(i)];
            }
        }
        y[n] = acc / a[0];
    }
    return y;
}

inline std::vector<long double> impulse(std::size_t n)
{
    std::vector<long double> x(n, 0);
    x[0] = 1;
    return x;
}

inline std::vector<long double> step(std::size_t n)
{
    return std::vector<long double>(n, 1);
}

// |a - b| <= k eps scale.
inline ::testing::AssertionResult within(long double a, long double b, long double k, long double scale)
{
    if (std::fabs(a - b) <= k * eps * scale) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << a << " vs " << b << ": " << std::fabs(a - b) / (eps * scale) << " eps (allowed " << k << ")";
    return ::testing::AssertionFailure() << os.str();
}

// Equal orders and coefficients within k eps of the larger coefficient of `expected`.
inline ::testing::AssertionResult same_poly(const polysl& p, const polysl& expected, long double k)
{
    long double scale = 1;
    for (int i = 0; i <= expected.or; ++i) scale = std::fmax(scale, std::fabs(expected.co[i]));
    std::ostringstream os;
    os.precision(21);
    bool ok = p.or == expected.or;
    if (!ok) os << " order " << p.or << " vs " << expected.or << ";";
    const int n = p.or > expected.or ? p.or : expected.or;
    for (int i = 0; i <= n && i <= polysl::max_order; ++i) {
        const long double a = i <= p.or ? p.co[i] : 0;
        const long double b = i <= expected.or ? expected.co[i] : 0;
        if (std::fabs(a - b) > k * eps * scale) {
            ok = false;
            os << " co[" << i << "] " << a << " vs " << b << ";";
        }
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << os.str();
}

}  // namespace digital_test
