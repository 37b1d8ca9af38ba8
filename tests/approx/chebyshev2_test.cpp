// Chebyshev II prototype: |K(jw)| = 1/|T_n(wp/w)| with T_n from its trigonometric and
// hyperbolic closed forms, transmission zeros at wp over the Chebyshev cosines.
#include "approx/chebyshev2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "prototype_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace chebyshev2_test_file {

namespace {

using namespace prototype_test;

// T_n(x) = cos(n acos x) on |x| <= 1, cosh(n acosh |x|) (with the sign of x^n) beyond.
long double chebyshev_reference(int n, long double x)
{
    if (std::fabs(x) <= 1) return std::cos(n * std::acos(x));
    const long double v = std::cosh(n * std::acosh(std::fabs(x)));
    return (x < 0 && n % 2) ? -v : v;
}

struct cheby2_case {
    int n;
    long double wp;
};

void PrintTo(const cheby2_case& c, std::ostream* os)
{
    *os << "n" << c.n << "_wp" << static_cast<int>(c.wp * 100);
}

const cheby2_case cheby2_cases[] = {{1, 1.5L}, {2, 2.0L}, {3, 1.5L}, {4, 1.2L},  {5, 2.0L},
                                    {8, 1.5L}, {11, 1.3L}, {16, 1.5L}, {20, 1.2L}};

class Chebyshev2Order : public ::testing::TestWithParam<cheby2_case> {
protected:
    design_guard guard;
    model_controls controls;
    void design()
    {
        low_pass_design(GetParam().n);
        itype = 4;
        ldb = 0;
        passf = GetParam().wp;
        chebyshev2_prototype();
        ASSERT_EQ(ks.val, 1);
    }
};

// The coefficient form of T_n loses accuracy geometrically with the order.
long double order_tolerance(int n)
{
    return 64 * eps * std::pow(2.0L, static_cast<long double>(n));
}

TEST_P(Chebyshev2Order, MagnitudeIsTheReciprocalChebyshevOfWpOverW)
{
    design();
    const int n = GetParam().n;
    const long double wp = GetParam().wp;
    const long double tol = order_tolerance(n);
    for (int i = 1; i <= 400; ++i) {
        const long double w = i / 100.0L;
        // Compared as 1/|K| = |T_n(wp/w)|, absolutely below 1 and relatively above, so that the
        // transmission zeros (zeros of T_n) do not magnify rounding.
        const long double want = std::fabs(chebyshev_reference(n, wp / w));
        const long double got = 1.0L / std::abs(value_at(ks, cld(0, w)));
        EXPECT_NEAR(got, want, tol * std::max(1.0L, want)) << "w = " << static_cast<double>(w);
    }
    EXPECT_NEAR(std::abs(value_at(ks, cld(0, wp))), 1.0L, tol);
    EXPECT_NEAR(passf_work, wp, 4 * eps * wp);
    EXPECT_EQ(ks.num.or, n);
    EXPECT_EQ(ks.den.or, n - n % 2);
}

// The transmission zeros are the reciprocal images wp / cos((2i - 1) pi / 2n) of the Chebyshev
// reflection zeros.
TEST_P(Chebyshev2Order, TransmissionZerosAtTheReciprocalCosines)
{
    design();
    const int n = GetParam().n;
    const long double wp = GetParam().wp;
    std::vector<long double> want, got;
    for (int i = 1; i <= n / 2; ++i)
        want.push_back(wp / std::cos((2 * i - 1) * std::acos(-1.0L) / (2 * n)));
    const rootl r = ks.den.roots();
    for (int i = 1; i <= r.or; ++i) {
        EXPECT_EQ(r.root[i].re, 0.0L) << i;
        if (r.root[i].im > 0) got.push_back(r.root[i].im);
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i] / want[i], 1.0L, order_tolerance(n)) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Chebyshev2Order, ::testing::ValuesIn(cheby2_cases),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

class Chebyshev2Forms : public ::testing::Test {
protected:
    design_guard guard;
    model_controls controls;
    double saved_stopdb = stopdb;
    long double saved_passfhi = passfhi;
    std::uint8_t saved_ldb = ldb;
    ~Chebyshev2Forms() override
    {
        stopdb = saved_stopdb;
        passfhi = saved_passfhi;
        ldb = saved_ldb;
    }
};

// Order 1: numerator s, denominator the constant wp (P_1(wp/s) = wp/s).
TEST_F(Chebyshev2Forms, FirstOrderIsSOverWp)
{
    low_pass_design(1);
    itype = 4;
    passf = 1.75L;
    chebyshev2_prototype();
    EXPECT_TRUE(same_poly(ks.num, poly({0, 1}), 0));
    EXPECT_TRUE(same_poly(ks.den, poly({1.75L}), 0));
}

// dB mode: wp solves T_n(wp) = e/atten with e = sqrt(10^(stopdb/10) - 1); for 40 dB, atten = 1
// and n = 4 that is cosh(acosh(e)/4) = 2.0132261790..., and the stop-band edge has exactly the
// asked attenuation.
TEST_F(Chebyshev2Forms, DecibelModeFindsTheEdgeRatio)
{
    low_pass_design(4);
    itype = 4;
    ldb = 1;
    stopdb = 40.0;
    atten = 1.0L;
    passf = 3.0L;
    chebyshev2_prototype();
    const long double e = std::sqrt(std::pow(10.0L, 4.0L) - 1.0L);
    const long double wp = std::cosh(std::acosh(e) / 4.0L);
    EXPECT_NEAR(passf, wp, 64 * eps * wp);
    EXPECT_NEAR(static_cast<double>(passf), 2.0132261790, 1e-10);
    // At w = 1, |K| = 1/T_4(wp) = 1/e: the attenuation 10 log10(1 + e^2 |K(j wp ... )|^2) of the
    // inverse form is 40 dB at the pass-band edge mirrored to the stop edge.
    const long double k1 = std::abs(value_at(ks, cld(0, 1)));
    EXPECT_NEAR(k1 * e, 1.0L, 256 * eps);
}

// A symmetric band pass given as equal orders and equal ratios is scaled to |K(j)| = 1.
TEST_F(Chebyshev2Forms, SymmetricBandPassScaledToOneAtTheCentre)
{
    low_pass_design(3);
    itype = 4;
    lopas = 0;
    bpass = 1;
    norderhi = 3;
    passf = passfhi = 2.0L;
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_NEAR(std::abs(value_at(ks, cld(0, 1))), 1.0L, 64 * eps);
}

}  // namespace

}  // namespace chebyshev2_test_file
