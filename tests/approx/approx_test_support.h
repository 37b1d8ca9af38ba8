// Builders, checks and a design-state guard shared by the approximation tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/poly2.h"
#include "numeric/poly.h"
#include "numeric/roots.h"
#include "numeric/tolerance.h"

namespace approx_test {

using numeric_test::eps;
using cld = std::complex<long double>;

// A polynomial from its coefficients, constant term first.
inline polyl poly(std::initializer_list<long double> c)
{
    polyl p(static_cast<int>(c.size()) - 1);
    int i = 0;
    for (long double x : c) p.co[i++] = x;
    return p;
}

// A value list: the count in `or`, the values in co[1..n].
inline polyl value_list(std::initializer_list<long double> v)
{
    polyl p(static_cast<int>(v.size()));
    int i = 1;
    for (long double x : v) p.co[i++] = x;
    return p;
}

inline rootl root_set(std::initializer_list<complexl> r)
{
    rootl s;
    s.clear(static_cast<int>(r.size()));
    int i = 1;
    for (const complexl& z : r) s.root[i++] = z;
    return s;
}

// Horner evaluation in std::complex, independent of the library's evaluation.
inline cld value_at(const polyl& p, cld s)
{
    cld v = 0;
    for (int i = p.or; i >= 0; --i) v = v * s + cld(p.co[i]);
    return v;
}

inline cld value_at(const polycl& p, cld s)
{
    cld v = 0;
    for (int i = p.or; i >= 0; --i) v = v * s + cld(p.co[i].re, p.co[i].im);
    return v;
}

// |a - b| <= k eps max(1, |b|).
inline ::testing::AssertionResult close(cld a, cld b, long double k)
{
    const long double scale = std::abs(b) > 1 ? std::abs(b) : 1;
    if (std::abs(a - b) <= k * eps * scale) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << a << " vs " << b << ": " << std::abs(a - b) / (eps * scale) << " eps (allowed " << k
       << ")";
    return ::testing::AssertionFailure() << os.str();
}

inline ::testing::AssertionResult close(long double a, long double b, long double k)
{
    return close(cld(a), cld(b), k);
}

inline ::testing::AssertionResult close(complexl a, complexl b, long double k)
{
    return close(cld(a.re, a.im), cld(b.re, b.im), k);
}

// Coefficients 0..max(orders) within k eps of the larger coefficient magnitude of `expected`.
inline ::testing::AssertionResult same_poly(const polyl& p, const polyl& expected, long double k)
{
    long double scale = 1;
    for (int i = 0; i <= expected.or; ++i) scale = std::fmax(scale, std::fabs(expected.co[i]));
    const int n = p.or > expected.or ? p.or : expected.or;
    std::ostringstream os;
    os.precision(21);
    bool ok = true;
    for (int i = 0; i <= n; ++i) {
        const long double a = i <= p.or ? p.co[i] : 0;
        const long double b = i <= expected.or ? expected.co[i] : 0;
        if (std::fabs(a - b) > k * eps * scale) {
            ok = false;
            os << " co[" << i << "] " << a << " vs " << b << ";";
        }
    }
    if (p.or != expected.or) {
        ok = false;
        os << " order " << p.or << " vs " << expected.or;
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << os.str();
}

// Every finite.
inline bool finite(const polyl& p)
{
    for (int i = 0; i <= p.or; ++i)
        if (!std::isfinite(p.co[i])) return false;
    return true;
}

// The all-pole prototype 1/D of a pole set: D = (s + sigma)^(n odd) prod (s^2 + b1_k s + b0_k).
inline poly2l all_pole(const long double* b1, const long double* b0, long double sigma, int n)
{
    polyl d = poly({1});
    for (int k = 1; k <= n / 2; ++k) d *= poly({b0[k], b1[k], 1});
    if (n % 2 != 0) d *= poly({sigma, 1});
    return poly2l(poly({1}), d);
}

// F(s) F(-s) by value.
inline polyl mirrored(polyl p)
{
    p.mirror_product();
    return p;
}

// Saves the scalar design values the approximations read and write, and puts them back.
class design_values_guard {
public:
    design_values_guard()
        : norder_(norder), norderhi_(norderhi), itype_(itype), cutfr_(cutfr), bw_(bw),
          bw1_(bw1), bw2_(bw2), narrow_(narrow_band), distributed_(distributed_mode),
          TRg_(TRg), TRl_(TRl), rg_(rgvalue), rl_(rlvalue), passf_work_(passf_work),
          modpass_(modpass_shift), lfliphi_(lfliphi), found_(stopband_ratio_found),
          force_(force_even_pass), diplex_(diplex), diplex2_(diplex2)
    {
    }
    ~design_values_guard()
    {
        norder = norder_;
        norderhi = norderhi_;
        itype = itype_;
        cutfr = cutfr_;
        bw = bw_;
        bw1 = bw1_;
        bw2 = bw2_;
        narrow_band = narrow_;
        distributed_mode = distributed_;
        TRg = TRg_;
        TRl = TRl_;
        rgvalue = rg_;
        rlvalue = rl_;
        passf_work = passf_work_;
        modpass_shift = modpass_;
        lfliphi = lfliphi_;
        stopband_ratio_found = found_;
        force_even_pass = force_;
        diplex = diplex_;
        diplex2 = diplex2_;
    }
    // The state the spectral factors start from: Butterworth type, no high side, no widened band,
    // lumped terminations of 50 and 75 ohms (unequal).
    static void spectral_defaults()
    {
        itype = 2;
        norderhi = 0;
        narrow_band = 0;
        distributed_mode = 0;
        rgvalue = 50;
        rlvalue = 75;
    }
    design_values_guard(const design_values_guard&) = delete;
    design_values_guard& operator=(const design_values_guard&) = delete;

private:
    std::int32_t norder_, norderhi_, itype_;
    double cutfr_, bw_, bw1_, bw2_;
    std::uint8_t narrow_, distributed_;
    long double TRg_, TRl_;
    double rg_, rl_;
    long double passf_work_, modpass_;
    std::uint8_t lfliphi_, found_, force_, diplex_, diplex2_;
};

}  // namespace approx_test
