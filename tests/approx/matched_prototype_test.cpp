// The matched-filter prototype: unit gain at DC, degrees and zeros of every row, the listed
// coefficients of the low orders, and the guard above the table.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>

#include "approx/approximation_tables.h"
#include "numeric/capacity.h"
#include "prototype_test_support.h"

namespace {

using prototype_test::cld;
using prototype_test::design_guard;
using prototype_test::eps;
using prototype_test::value_at;

class MatchedOrder : public ::testing::TestWithParam<int> {};

TEST_P(MatchedOrder, UnitDcGainAndItsDegrees)
{
    const int n = GetParam();
    design_guard guard;
    norder = n;
    gsproto.val = 1;
    std::strcpy(gsproto.caption, "old");
    gsproto.param.frol = 5;
    matched_prototype_poles();
    ASSERT_EQ(gsproto.den.or, n);
    EXPECT_EQ(gsproto.den.co[n], 1.0L);
    const int nz = 2 * ((n - 1) / 2);
    ASSERT_EQ(gsproto.num.or, nz);
    EXPECT_NEAR(gsproto.num.co[0] / gsproto.den.co[0], 1.0L, 4 * eps);
    EXPECT_NEAR(std::abs(value_at(gsproto, cld(0, 0))), 1.0L, 4 * eps);
    // A fresh rational function: valid byte clear, empty caption, default param but rmid.
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_STREQ(gsproto.caption, "");
    EXPECT_EQ(gsproto.param.frol, 0.0);
    EXPECT_EQ(gsproto.param.rmid, 1.0);
    // Stable poles: the Hurwitz denominator has positive coefficients.
    for (int i = 0; i <= n; ++i) EXPECT_GT(gsproto.den.co[i], 0) << i;
    // The zeros: conjugate pairs on the imaginary axis near +-j1, +-j2, ..., ascending, and
    // zeros of the numerator.
    EXPECT_EQ(gprzero.or, nz);
    EXPECT_EQ(gprzero.val, 1);
    for (int k = 0; k < 21; ++k) EXPECT_EQ(gprzero.iseq[k], 0);
    for (int j = 1; j < nz; j += 2) {
        const complexl z = gprzero.root[j];
        EXPECT_EQ(z.re, 0);
        EXPECT_NEAR(z.im, (j + 1) / 2, 0.25L) << j;
        EXPECT_EQ(gprzero.root[j + 1].re, 0);
        EXPECT_EQ(gprzero.root[j + 1].im, -z.im);
        if (j > 1) {
            EXPECT_GT(z.im, gprzero.root[j - 2].im);
        }
        long double terms = 0;
        for (int i = 0; i <= nz; ++i) terms += std::fabs(gsproto.num.co[i]) * std::pow(z.im, i);
        EXPECT_LE(std::abs(value_at(gsproto.num, cld(0, z.im))), 64 * nz * eps * terms);
    }
    // Calling it again gives the same prototype.
    const poly2l first = gsproto;
    matched_prototype_poles();
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, first.den, 0));
    EXPECT_TRUE(approx_test::same_poly(gsproto.num, first.num, 0));
}

INSTANTIATE_TEST_SUITE_P(Orders, MatchedOrder, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Order" + std::to_string(info.param);
                         });

class Matched : public ::testing::Test {
protected:
    design_guard guard_;
};

TEST_F(Matched, OrderOne)
{
    norder = 1;
    matched_prototype_poles();
    const long double p = 0.2208102833122063402L;
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, approx_test::poly({p, 1}), 0));
    EXPECT_TRUE(approx_test::same_poly(gsproto.num, approx_test::poly({p}), 0));
    EXPECT_EQ(gprzero.or, 0);
    EXPECT_EQ(gprzero.val, 1);
}

TEST_F(Matched, OrderTwo)
{
    norder = 2;
    matched_prototype_poles();
    // 2 x 0.3588620813382975 and 0.3588620813382975^2 + 0.2909140081819827^2 (16 digits given).
    EXPECT_TRUE(approx_test::same_poly(
        gsproto.den, approx_test::poly({0.2134129535789616L, 0.717724162676595L, 1}), 1e4));
    ASSERT_EQ(gsproto.num.or, 0);
    EXPECT_EQ(gsproto.num.co[0], gsproto.den.co[0]);
}

TEST_F(Matched, OrderThree)
{
    norder = 3;
    matched_prototype_poles();
    const long double p = 0.35165617352795497386L;
    const polyl expected =
        approx_test::poly({p, 1}) *
        approx_test::poly({0.5899675496687767L, 0.4229567856617485L, 1});
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, expected, 1e4));
    const long double w = 0.9772656162592275L;
    ASSERT_EQ(gsproto.num.or, 2);
    EXPECT_NEAR(gsproto.num.co[1], 0, 4 * eps);
    EXPECT_NEAR(gsproto.num.co[0] / gsproto.num.co[2], w * w, 8 * eps);
    ASSERT_EQ(gprzero.or, 2);
    EXPECT_EQ(gprzero.root[1].im, static_cast<long double>(0.9772656162592275));
    EXPECT_EQ(gprzero.root[2].im, -static_cast<long double>(0.9772656162592275));
}

TEST_F(Matched, OrderZeroIsUnity)
{
    norder = 0;
    matched_prototype_poles();
    EXPECT_EQ(gsproto.num.or, 0);
    EXPECT_EQ(gsproto.den.or, 0);
    EXPECT_EQ(gsproto.num.co[0], 1.0L);
    EXPECT_EQ(gsproto.den.co[0], 1.0L);
    EXPECT_EQ(gprzero.or, 0);
}

// Orders above the table (FIR designs reach the prototype with order = taps - 1) are refused:
// the prototype is left as an invalid 0/0 with no zeros, and nothing is read past the table.
TEST_F(Matched, OrdersAboveTheTableAreRefused)
{
    for (int order : {21, 10000}) {
        norder = order;
        gsproto = poly2l(approx_test::poly({1, 2}), approx_test::poly({3, 4}));
        gsproto.val = 1;
        gprzero.or = 4;
        const long refusals = capacity_refusal_count();
        matched_prototype_poles();
        EXPECT_EQ(capacity_refusal_count(), refusals + 1);
        EXPECT_EQ(gsproto.val, 0);
        EXPECT_EQ(gsproto.den.or, 0);
        EXPECT_EQ(gsproto.den.co[0], 0.0L);
        EXPECT_EQ(gprzero.or, 0);
        EXPECT_EQ(gsproto.param.rmid, 1.0);
    }
}

}  // namespace
