// Elliptic stop-band ratio: the worked examples and the degree equation of the Cauer filter.

#include "approx/elliptic_ratio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <numbers>

#include "approx_test_support.h"
#include "prototype_test_support.h"
#include "elliptic_ratio_rows.h"

using namespace approx_test;

namespace {

class EllipticRatio : public ::testing::Test {
protected:
    design_values_guard guard;
    void SetUp() override
    {
        diplex = 0;
        diplex2 = 0;
        force_even_pass = 0;
        stopband_ratio_found = 0;
    }

    static long double ratio(int n, bool evenor, long double Ap, long double As)
    {
        long double out = -1;
        EXPECT_TRUE(elliptic_stopband_ratio(n, out, evenor, Ap, As));
        return out;
    }
};

// The arithmetic-geometric mean, independent of the library's elliptic integrals.
long double agm(long double a, long double b)
{
    for (int i = 0; i < 60 && std::fabs(a - b) > 4 * eps * a; ++i) {
        const long double m = (a + b) / 2;
        b = std::sqrt(a * b);
        a = m;
    }
    return a;
}

// K'(k)/K(k) = AGM(1, k')/AGM(1, k), with K(k) = pi / (2 AGM(1, k')); the complementary
// modulus is passed in so that a modulus near 0 or 1 loses no digits to 1 - k^2.
long double k_ratio(long double k, long double kp)
{
    return agm(1, kp) / agm(1, k);
}

// The values of the degree equation (mpmath): 2.41618360, 1.54856884 and, with Ae = 40 dB at
// order 4, 1.51548407.
TEST_F(EllipticRatio, WorkedExamples)
{
    EXPECT_NEAR(static_cast<double>(ratio(3, false, 1, 40)), 2.41618360354303, 1e-13);
    EXPECT_NEAR(static_cast<double>(ratio(4, false, 1, 40)), 1.54856883532524, 1e-13);
    EXPECT_EQ(stopband_ratio_found, 1);
    // Even order with the modification and "Mod Pass" checked and visible: no ripple added.
    {
        prototype_test::model_controls controls;
        controls->EvenPass->SetChecked(true);
        EXPECT_NEAR(static_cast<double>(ratio(4, true, 1, 40)), 1.51548407432216, 1e-13);
        // A hidden box counts as unchecked.
        controls->EvenPass->SetVisible(false);
        EXPECT_NEAR(static_cast<double>(ratio(4, true, 1, 40)), 1.54856883532524, 1e-13);
    }
    force_even_pass = 1;
    EXPECT_NEAR(static_cast<double>(ratio(4, true, 1, 40)), 1.51548407432216, 1e-13);
    force_even_pass = 0;
    // With the modification but neither flag the ripple is added again.
    EXPECT_NEAR(static_cast<double>(ratio(4, true, 1, 40)), 1.54856883532524, 1e-13);
}

struct degree_case {
    int n;
    long double Ap;
    long double As;
};

class DegreeEquation : public EllipticRatio, public ::testing::WithParamInterface<degree_case> {};

// n K'(k)/K(k) = K'(k1)/K(k1) with k = 1/ratio and k1^2 = (10^(Ap/10) - 1)/(10^(As/10) - 1), to
// the rounding of the extended arithmetic.
TEST_P(DegreeEquation, Holds)
{
    const auto c = GetParam();
    const long double r = ratio(c.n, false, c.Ap, c.As);
    const long double Ae = c.n % 2 == 0 ? c.As + c.Ap : c.As;
    const long double k1sq = (std::pow(10.0L, c.Ap / 10) - 1) / (std::pow(10.0L, Ae / 10) - 1);
    const long double k = 1 / r;
    const long double lhs = c.n * k_ratio(k, std::sqrt((1 - k) * (1 + k)));
    const long double rhs = k_ratio(std::sqrt(k1sq), std::sqrt(1 - k1sq));
    EXPECT_LE(std::fabs(lhs - rhs) / rhs, 256 * eps) << lhs << " " << rhs;
}

INSTANTIATE_TEST_SUITE_P(Cases, DegreeEquation,
                         ::testing::Values(degree_case{3, 1, 40}, degree_case{4, 0.5L, 60},
                                           degree_case{5, 0.1L, 50}, degree_case{7, 0.25L, 80},
                                           degree_case{9, 1, 100}, degree_case{2, 3, 20}),
                         [](const auto& info) {
                             return "n" + std::to_string(info.param.n) + "_As" +
                                    std::to_string(static_cast<int>(info.param.As));
                         });

// The edge ratios of the mpmath table (orders 3 to 20, ripples 0.01 to 1 dB, attenuations 40 to
// 100 dB), among them n = 3, 0.5 dB, 40 dB; n = 12, 1 dB, 40 dB and n = 5, 0.5 dB, 60 dB, which
// the first term of the nome series alone put 9e-7, 2e-7 and 5e-9 off.
TEST_F(EllipticRatio, MatchesTheMultiPrecisionTable)
{
    using row = elliptic_ratio_row;
    const auto& table = elliptic_ratio_table;
    long double worst = 0;
    for (const row& t : table) {
        const long double r = ratio(t.n, false, t.Ap, t.As);
        const long double error = std::fabs(r - t.ratio) / t.ratio;
        worst = std::max(worst, error);
        EXPECT_LE(error, 64 * eps) << "n " << t.n << " Ap " << static_cast<double>(t.Ap) << " As "
                                   << t.As;
    }
    RecordProperty("worst_relative_error", std::to_string(static_cast<double>(worst)));
}

// An attenuation not above the ripple leaves no modulus below 1: refused, out untouched.
TEST_F(EllipticRatio, AttenuationBelowTheRippleIsRefused)
{
    long double out = -1;
    EXPECT_FALSE(elliptic_stopband_ratio(3, out, false, 3, 2));
    EXPECT_FALSE(elliptic_stopband_ratio(3, out, false, 1, 0));
    EXPECT_FALSE(elliptic_stopband_ratio(3, out, false, 0, 40));
    EXPECT_EQ(out, -1);
}

TEST_F(EllipticRatio, DiplexersAddTheRippleAtAnyOrder)
{
    const long double plain = ratio(3, false, 1, 40);
    diplex = 1;
    const long double with_ripple = ratio(3, false, 1, 40);
    diplex = 0;
    EXPECT_EQ(with_ripple, ratio(3, false, 1, 41));
    EXPECT_GT(with_ripple, plain);
    diplex2 = 1;
    EXPECT_EQ(ratio(3, false, 1, 40), with_ripple);
}

TEST_F(EllipticRatio, MonotoneInOrderAndAttenuation)
{
    long double previous = 1e10L;
    for (int n = 2; n <= 12; ++n) {
        const long double r = ratio(n, true, 0.5L, 50);
        EXPECT_LT(r, previous) << n;
        EXPECT_GT(r, 1) << n;
        previous = r;
    }
    EXPECT_LT(ratio(5, false, 0.5L, 40), ratio(5, false, 0.5L, 60));
}

TEST_F(EllipticRatio, NoRatioLeavesTheOutputAlone)
{
    long double out = 7;
    EXPECT_FALSE(elliptic_stopband_ratio(4, out, false, 0, 40));
    EXPECT_FALSE(elliptic_stopband_ratio(3, out, false, 1, 0));
    EXPECT_FALSE(elliptic_stopband_ratio(0, out, false, 1, 40));
    EXPECT_EQ(out, 7);
    EXPECT_EQ(stopband_ratio_found, 0);
}

}  // namespace
