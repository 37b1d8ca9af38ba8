// Comparisons of complex results for the circuit-analysis tests, with tolerances derived from
// the 80-bit epsilon, and the independent complex type the references are computed with.
#pragma once

#include "numeric/complexl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <sstream>

namespace analysis_test {

inline constexpr long double eps = std::numeric_limits<long double>::epsilon();

// The reference arithmetic: the standard library's complex type, independent of complexl.
using cx = std::complex<long double>;

inline cx to_cx(complexl z)
{
    return {z.re, z.im};
}
inline complexl to_cl(cx z)
{
    return {z.real(), z.imag()};
}

// |got - want| <= k * eps * |want| (relative, k units of rounding).
inline ::testing::AssertionResult rel_near(complexl got, cx want, long double k)
{
    const long double diff = std::abs(to_cx(got) - want);
    const long double scale = std::abs(want);
    if (diff <= k * eps * scale) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << "(" << got.re << ", " << got.im << ") and (" << want.real() << ", " << want.imag()
       << ") differ by " << diff / (eps * scale) << " eps (allowed " << k << ")";
    return ::testing::AssertionFailure() << os.str();
}

inline ::testing::AssertionResult rel_near(complexl got, complexl want, long double k)
{
    return rel_near(got, to_cx(want), k);
}

// Both parts bit for bit.
inline ::testing::AssertionResult same(complexl got, complexl want)
{
    if (got.re == want.re && got.im == want.im) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << "(" << got.re << ", " << got.im << ") is not (" << want.re << ", " << want.im << ")";
    return ::testing::AssertionFailure() << os.str();
}

// Parallel combination in the reference arithmetic.
inline cx par(cx a, cx b)
{
    return a * b / (a + b);
}

}  // namespace analysis_test
