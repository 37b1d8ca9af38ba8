// Tolerances for the numeric tests, all derived from the 80-bit epsilon.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace numeric_test {

inline constexpr long double eps = std::numeric_limits<long double>::epsilon();

// True when |a - b| <= k * eps * |b| (k units of relative rounding). Works across the whole
// extended range, unlike EXPECT_NEAR, which goes through double.
inline ::testing::AssertionResult relatively_near(long double a, long double b, long double k)
{
    const long double diff = fabsl(a - b);
    if (diff <= k * eps * fabsl(b)) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << a << " and " << b << " differ by " << diff / (eps * fabsl(b)) << " eps (allowed "
       << k << ")";
    return ::testing::AssertionFailure() << os.str();
}

// True when |a - b| <= tol, computed in extended precision (EXPECT_NEAR rounds to double
// first and would hide differences of a few extended units).
inline ::testing::AssertionResult near_abs(long double a, long double b, long double tol)
{
    const long double diff = fabsl(a - b);
    if (diff <= tol) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os.precision(21);
    os << a << " and " << b << " differ by " << diff << " (allowed " << tol << ")";
    return ::testing::AssertionFailure() << os.str();
}

// Value the optimiser cannot see through, so that the C runtime computes the reference.
inline long double runtime(long double x)
{
    volatile long double v = x;
    return v;
}

}  // namespace numeric_test

#define EXPECT_LD_NEAR(a, b, tol) EXPECT_TRUE(::numeric_test::near_abs((a), (b), (tol)))
