// Bessel prototype: the normalised reverse Bessel polynomials, the attenuation fit and the
// final normalisation.
#include "approx/bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numeric/guarded.h"
#include "numeric/notice.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

class Bessel : public ::testing::Test {
protected:
    void SetUp() override
    {
        low_pass_design(2);
        itype = 1;
    }
    design_guard guard;
    model_controls controls;
    RecordingNoticeSink notices;
};

// The reverse Bessel polynomial theta_n(s) = sum a_j s^j, a_j = (2n - j)! / (2^(n-j) j! (n-j)!),
// scaled to theta_n(c s) / theta_n(0) with c = theta_n(0)^(1/n), so that its constant and
// leading coefficients are 1.
polyl normalised_reverse_bessel(int n)
{
    polyl a(n);
    for (int j = 0; j <= n; ++j) {
        long double v = 1;
        for (int i = n - j + 1; i <= 2 * n - j; ++i) v *= i;  // (2n - j)! / (n - j)!
        for (int i = 2; i <= j; ++i) v /= i;
        v /= std::pow(2.0L, n - j);
        a.co[j] = v;
    }
    const long double c = std::pow(a.co[0], 1.0L / n);
    long double power = 1;
    const long double a0 = a.co[0];
    for (int j = 0; j <= n; ++j) {
        a.co[j] = a.co[j] * power / a0;
        power *= c;
    }
    return a;
}

class BesselOrder : public Bessel, public ::testing::WithParamInterface<int> {};

TEST_P(BesselOrder, DenominatorIsTheNormalisedReverseBesselPolynomial)
{
    const int n = GetParam();
    norder = n;
    stcut = 1;
    bessel_prototype();
    EXPECT_TRUE(same_poly(gsproto.den, normalised_reverse_bessel(n), 64 * n));
    EXPECT_TRUE(same_poly(gsproto.num, polyl_one, 64 * n));
    EXPECT_EQ(gsproto.param.rmid, 1.0);
    EXPECT_TRUE(notices.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, BesselOrder, ::testing::Range(1, 21),
                         [](const auto& info) { return "Order" + std::to_string(info.param); });

TEST_F(Bessel, OrderTwoWithTheStandardCutOff)
{
    stcut = 1;
    bessel_prototype();
    EXPECT_TRUE(same_poly(gsproto.den, poly({1, std::sqrt(3.0L), 1}), 8));
}

// Fitted to the cut-off attenuation: |G(j)| = 10^(dB/20) within the fit's own 1e-10, G(0) = 1.
class BesselFit : public Bessel, public ::testing::WithParamInterface<int> {};

TEST_P(BesselFit, MeetsTheCutOffAttenuationAtTheBandEdge)
{
    norder = GetParam();
    stcut = 0;
    cut_atten_db = -3.0103;
    bessel_prototype();
    const long double target = pow10d(0.05 * cut_atten_db);
    EXPECT_LE(std::fabs(std::abs(value_at(gsproto, cld(0, 1))) - target), 1e-10L);
    EXPECT_NEAR(static_cast<double>(std::real(value_at(gsproto, cld(0, 0)))), 1.0, 1e-15);
    EXPECT_EQ(gsproto.den.co[gsproto.den.or], 1.0L);
    EXPECT_TRUE(notices.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, BesselFit, ::testing::Values(1, 2, 5, 10, 20),
                         [](const auto& info) { return "Order" + std::to_string(info.param); });

TEST_F(Bessel, AnotherAttenuationIsMetToo)
{
    norder = 6;
    stcut = 0;
    cut_atten_db = -20.0;
    bessel_prototype();
    EXPECT_LE(std::fabs(std::abs(value_at(gsproto, cld(0, 1))) - 0.1L), 1e-10L);
}

TEST_F(Bessel, StopBandBoxSkipsTheFit)
{
    norder = 4;
    stcut = 0;
    controls->LinStop->SetChecked(true);
    bessel_prototype();
    EXPECT_TRUE(same_poly(gsproto.den, normalised_reverse_bessel(4), 256));
}

// A start design that cannot reach the attenuation (a constant function) used to keep the fit
// running for ever; it now stops after its pass limit with a notice.
TEST_F(Bessel, FitThatCannotConvergeStopsWithANotice)
{
    stcut = 0;
    cut_atten_db = -6.0;
    gsproto.num = polyl_one;
    gsproto.den = polyl_one;
    double edge = 1.0;
    fit_bessel_attenuation(&edge);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Notice!");
}

TEST_F(Bessel, FitDividesTheDelayEdgeByEveryStep)
{
    stcut = 0;
    cut_atten_db = -10.0;
    gsproto.num = polyl_one;
    gsproto.den = poly({1, 2, 2, 1});
    const polyl start = gsproto.den;
    double edge = 1.0;
    fit_bessel_attenuation(&edge);
    // The steps multiply to one frequency scale E, D(s) -> D(E s), and the edge is 1/E. The
    // edge is a double, rounded at every step, hence the double-precision tolerance.
    polyl expected = start;
    expected.scale_variable(1.0L / edge);
    const long double double_eps = std::numeric_limits<double>::epsilon();
    for (int i = 0; i <= 3; ++i)
        EXPECT_NEAR(static_cast<double>(gsproto.den.co[i] / expected.co[i]), 1.0,
                    static_cast<double>(4096 * double_eps));
    EXPECT_LT(edge, 1.0);
}

}  // namespace
