#pragma once
// Complex comparison for the line-model tests: |a - b| <= rel |b|, with both values shown.

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/complexl.h"

inline ::testing::AssertionResult near_c(complexl a, complexl b, long double rel)
{
    const long double d = std::hypot(a.re - b.re, a.im - b.im);
    const long double m = std::fmax(std::hypot(b.re, b.im), 1e-300L);
    if (d <= rel * m) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << static_cast<double>(a.re) << ", "
                                         << static_cast<double>(a.im) << ") vs ("
                                         << static_cast<double>(b.re) << ", "
                                         << static_cast<double>(b.im) << ")";
}
