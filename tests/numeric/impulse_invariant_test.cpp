// Impulse-invariant transformation and sample-by-sample filtering of sections and sectioned
// forms, against the sampled analog impulse response and hand-worked recursions.
#include "numeric/impulse_invariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/tolerance.h"

namespace {

using numeric_test::eps;

polysl section_poly(std::initializer_list<long double> c)
{
    polysl p(static_cast<int>(c.size()) - 1);
    int i = 0;
    for (long double x : c) p.co[i++] = x;
    return p;
}

polys2l section(std::initializer_list<long double> num, std::initializer_list<long double> den)
{
    polys2l s;
    s.num = section_poly(num);
    s.den = section_poly(den);
    return s;
}

// a/(s + a) with interval x: (a x) z / (z - e^(-a x)).
TEST(ImpulseInvariantSection, FirstOrderLowPass)
{
    const long double a = 3;
    const double x = 0.1;
    const polys2l z = impulse_invariant_section(section({a}, {a, 1}), x);
    EXPECT_EQ(z.val, 1);
    ASSERT_EQ(z.num.or, 1);
    ASSERT_EQ(z.den.or, 1);
    EXPECT_EQ(z.num.co[0], 0);
    EXPECT_NEAR(static_cast<double>(z.num.co[1]), static_cast<double>(a * x), 1e-17);
    EXPECT_NEAR(static_cast<double>(z.den.co[0]), static_cast<double>(-std::exp(-a * x)), 1e-17);
    EXPECT_EQ(z.den.co[1], 1);
}

TEST(ImpulseInvariantSection, WithoutPolesKeepsItsCoefficients)
{
    const polys2l z = impulse_invariant_section(section({2.5L}, {1}), 0.1);
    ASSERT_EQ(z.num.or, 0);
    EXPECT_EQ(z.num.co[0], 2.5L);
    EXPECT_EQ(z.den.co[0], 1);
}

// A section whose orders agree keeps its polynomial part: (s + 2)/(s + 1) = 1 + 1/(s + 1).
TEST(ImpulseInvariantSection, KeepsThePolynomialPart)
{
    const polys2l z = impulse_invariant_section(section({2, 1}, {1, 1}), 0.5);
    // 1 + 0.5 z/(z - e^-0.5) = (1.5 z - e^-0.5)/(z - e^-0.5)
    const long double e = std::exp(-0.5L);
    EXPECT_NEAR(static_cast<double>(z.num.co[1]), 1.5, 1e-17);
    EXPECT_NEAR(static_cast<double>(z.num.co[0]), static_cast<double>(-e), 1e-17);
    EXPECT_NEAR(static_cast<double>(z.den.co[0]), static_cast<double>(-e), 1e-17);
}

// A parallel form holding a/(s + a) and the constant 0: section 1 = a T e^(-aT)/(z - e^(-aT)),
// constant a T (the polynomial part of a T z/(z - e^(-aT)) moved into it).
TEST(ImpulseInvariantTransform, ParallelFirstOrderSection)
{
    const long double a = 2;
    const double T = 0.05;
    static polyml src;
    src.clear();
    src.npol = 1;
    src.sumvsprod = 1;
    src.k = 0;
    src.section[0].num.co[0] = 0;
    src.section[1] = section({a}, {a, 1});
    src.meml[1].param.cutfr = 7;
    static polyml dst;
    impulse_invariant_transform(src, dst, T);
    const long double e = std::exp(-a * T);
    EXPECT_NEAR(static_cast<double>(dst.k), static_cast<double>(a * T), 1e-17);
    ASSERT_EQ(dst.section[1].num.or, 0);
    EXPECT_NEAR(static_cast<double>(dst.section[1].num.co[0]), static_cast<double>(a * T * e), 1e-17);
    EXPECT_NEAR(static_cast<double>(dst.section[1].den.co[0]), static_cast<double>(-e), 1e-17);
    EXPECT_EQ(dst.meml[1].param.cutfr, 7);
    EXPECT_EQ(dst.section[1].param.cutfr, 7);
}

TEST(ImpulseInvariantTransform, EmptyFormGivesItsConstant)
{
    static polyml src;
    src.clear();
    src.k = 3;
    src.section[0].num.co[0] = 3;
    static polyml dst;
    dst = impulse_invariant_transform_copy(src, 0.1);
    EXPECT_EQ(dst.npol, 0);
    EXPECT_EQ(dst.section[0].num.co[0], 3);
    EXPECT_NEAR(static_cast<double>(dst.meml[1].evaluate(0.5L)), 3.0, 1e-18);
}

// A parallel form of first-order sections filtered sample by sample: sample n of the response
// to 1/T at n = 0 is the analog impulse response sum r_k e^(p_k n T).
TEST(ImpulseInvariantTransform, ResponseIsTheSampledImpulseResponse)
{
    const double T = 0.01;
    static polyml src;
    src.clear();
    src.npol = 2;
    src.sumvsprod = 1;
    src.k = 0;
    src.section[0].num.co[0] = 0;
    src.section[1] = section({3}, {0.5L, 1});   // 3 e^(-0.5 t)
    src.section[2] = section({-2}, {1.5L, 1});  // -2 e^(-1.5 t)
    static polyml dz;
    dz = impulse_invariant_transform_copy(src, T);
    dz.filter_sample(0, 3, true);
    for (int n = 0; n <= 400; ++n) {
        const long double y = dz.filter_sample(n == 0 ? 1 / T : 0, 3, false);
        const long double t = n * T;
        const long double h = 3 * std::exp(-0.5L * t) - 2 * std::exp(-1.5L * t);
        EXPECT_NEAR(static_cast<double>(y), static_cast<double>(h), 1e-12) << n;
    }
}

// ---------------------------------------------------------------------------------------------
// Sample-by-sample filtering

// A cascade of 1/(z - 0.5) with gain 1 fed 1, 0, 0 ... gives 0, 1, 0.5, 0.25 ...
TEST(FilterSample, CascadeDelaysAndDecays)
{
    static polyml f;
    f.clear();
    f.npol = 1;
    f.k = 1;
    f.section[1] = section({1}, {-0.5L, 1});
    const long double expected[] = {0, 1, 0.5L, 0.25L, 0.125L};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(f.filter_sample(n == 0 ? 1 : 0, 0, n == 0), expected[n]);
}

TEST(FilterSample, ParallelFormWithoutSectionsIsItsGain)
{
    static polyml f;
    f.clear();
    f.sumvsprod = 1;
    f.k = 2.5L;
    EXPECT_EQ(f.filter_sample(4, 0, true), 10);
}

// A reset on a later sample starts the filter from rest again.
TEST(FilterSample, ResetClearsTheHistory)
{
    static polyml f;
    f.clear();
    f.npol = 1;
    f.k = 1;
    f.section[1] = section({0, 1}, {-0.9L, 1});
    for (int n = 0; n < 10; ++n) f.filter_sample(1, 4, n == 0);
    EXPECT_EQ(f.filter_sample(1, 4, true), 1);
    EXPECT_NEAR(static_cast<double>(f.filter_sample(0, 4, false)), 0.9, 1e-18);
}

// Separate state sets are separate delay lines.
TEST(FilterSample, StateSetsAreIndependent)
{
    static polyml f;
    f.clear();
    f.npol = 1;
    f.k = 1;
    f.section[1] = section({0, 1}, {-0.5L, 1});
    f.filter_sample(1, 5, true);
    f.filter_sample(0, 6, true);
    EXPECT_EQ(f.filter_sample(0, 5, false), 0.5L);
    EXPECT_EQ(f.filter_sample(0, 6, false), 0);
}

// A numerator of order 0 under a second-order denominator adds only b0 w[0].
TEST(FilterSample, LowerNumeratorOrder)
{
    const polys2l s = section({2}, {0, 0, 1});  // 2 / z^2
    const long double out[] = {s.filter_sample(1, 7, 0, true), s.filter_sample(0, 7, 0, false),
                               s.filter_sample(0, 7, 0, false), s.filter_sample(0, 7, 0, false)};
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 0);
}

// An unstable section fed a constant stops at the clamp instead of overflowing.
TEST(FilterSample, UnstableSectionIsClamped)
{
    const polys2l s = section({0, 1}, {-10, 1});
    long double y = 0;
    for (int n = 0; n < 400; ++n) y = s.filter_sample(1, 8, 0, n == 0);
    EXPECT_EQ(y, 1e300L);
}

TEST(FilterSample, IndexOutsideTheStoreIsRefused)
{
    const polys2l s = section({1}, {1});
    EXPECT_EQ(s.filter_sample(1, 204, 0, true), 0);
    EXPECT_EQ(s.filter_sample(1, 0, 15, true), 0);
    EXPECT_EQ(s.filter_sample(1, -1, 0, true), 0);
}

}  // namespace
