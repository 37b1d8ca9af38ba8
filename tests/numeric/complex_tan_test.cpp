// tan(complexl) against mpmath at 60 digits (tools/gen_tan_reference_table.py): each part
// within a few units in the last place of the 80-bit value, the overflow-safe tail for large
// imaginary parts and the exact shortcuts.
#include "numeric/complexl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TanPoint {
    long double x, y, re, im;
};

const TanPoint tan_points[] = {
#include "tan_reference_table.inc"
};

// Distance of `got` from `want` in units of the last place of `want` (80-bit).
long double ulps(long double got, long double want)
{
    if (got == want) return 0.0L;
    const long double a = std::fabs(want);
    const long double ulp = std::nextafter(a, HUGE_VALL) - a;
    return std::fabs(got - want) / ulp;
}

TEST(ComplexTan, EachPartWithinFewUlpsOfMpmath)
{
    long double worst = 0.0L;
    for (const TanPoint& p : tan_points) {
        const complexl t = tan(complexl(p.x, p.y));
        const long double er = ulps(t.re, p.re), ei = ulps(t.im, p.im);
        EXPECT_LE(er, 4.0L) << "x " << static_cast<double>(p.x) << " y " << static_cast<double>(p.y);
        EXPECT_LE(ei, 4.0L) << "x " << static_cast<double>(p.x) << " y " << static_cast<double>(p.y);
        worst = std::fmax(worst, std::fmax(er, ei));
    }
    RecordProperty("worst_ulps", std::to_string(static_cast<double>(worst)));
}

TEST(ComplexTan, LargeImaginaryPartTendsToPlusMinusJWithoutOverflow)
{
    for (long double y : {30.0L, 1e4L, 1e300L, 1e4000L}) {
        const complexl up = tan(complexl(1.0L, y));
        const complexl down = tan(complexl(1.0L, -y));
        EXPECT_TRUE(std::isfinite(up.re) && std::isfinite(down.re));
        EXPECT_EQ(up.im, 1.0L);
        EXPECT_EQ(down.im, -1.0L);
        EXPECT_GE(up.re, 0.0L);
        EXPECT_LT(up.re, 1e-25L);
    }
}

TEST(ComplexTan, FiniteBesideTheRealPoles)
{
    const long double near = std::nextafter(1.5707963267948966192313216916397514L, 0.0L);
    for (long double y : {0.0L, 1e-4000L, 1e-30L, -1e-30L}) {
        const complexl t = tan(complexl(near, y));
        EXPECT_TRUE(std::isfinite(t.re) && std::isfinite(t.im));
        EXPECT_GT(t.re, 1e18L);
    }
}

TEST(ComplexTan, ExactShortcuts)
{
    // Through a volatile so the library functions run at run time, as inside tan.
    volatile long double half_v = 0.5L;
    const long double half = half_v;
    EXPECT_EQ(tan(complexl(0, 0)).re, 0.0L);
    EXPECT_EQ(tan(complexl(0, 0)).im, 0.0L);
    EXPECT_EQ(tan(complexl(half, 0)).im, 0.0L);  // real argument, real result
    EXPECT_EQ(tan(complexl(half, 0)).re, tanl(half));
    EXPECT_EQ(tan(complexl(0, half)).re, 0.0L);  // imaginary argument: j tanh
    EXPECT_EQ(tan(complexl(0, half)).im, tanhl(half));
}

}  // namespace
