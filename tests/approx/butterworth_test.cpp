// Butterworth prototype: K(s) = s^n with the stop-band zeros, the prototype zero set, the
// asymmetric band pass with its edge balance and the count checks.
#include "approx/butterworth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/notice.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

class Butterworth : public ::testing::Test {
protected:
    void SetUp() override
    {
        low_pass_design(5);
        itype = 2;
    }
    design_guard guard;
    RecordingNoticeSink notices;
};

TEST_F(Butterworth, OrderBelowOneIsRefusedWithItsNotice)
{
    norder = 0;
    ks.val = 1;
    butterworth_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "ERROR!");
    EXPECT_EQ(notices.notices[0].line1, "Buttorworth Filter Minimum Order Is 1.");
}

// The poles of 1/(1 + K(s)K(-s)) with K = s^n lie on the unit circle at the angles
// pi (2k + n - 1) / (2n), k = 1..n.
class ButterworthOrder : public Butterworth, public ::testing::WithParamInterface<int> {};

TEST_P(ButterworthOrder, PolesLieOnTheUnitCircleAtTheClosedFormAngles)
{
    const int n = GetParam();
    norder = n;
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.num, shift_up(polyl_one, n), 0));
    EXPECT_TRUE(same_poly(ks.den, polyl_one, 0));
    EXPECT_EQ(gprzero.or, 0);
    EXPECT_TRUE(notices.notices.empty());

    std::vector<cld> expected;
    for (int k = 1; k <= n; ++k) {
        const long double angle = pi * (2 * k + n - 1) / (2 * n);
        expected.emplace_back(std::cos(angle), std::sin(angle));
    }
    EXPECT_LE(pole_distance(prototype_poles(ks, 1), expected), 1024 * n * eps) << "order " << n;
}

INSTANTIATE_TEST_SUITE_P(Orders, ButterworthOrder, ::testing::Range(1, 21),
                         [](const auto& info) { return "Order" + std::to_string(info.param); });

struct zero_case {
    const char* name;
    long double re, im;
    polyl factor;      // the denominator of K for order 5
    complexl zero;     // the root of gprzero
};

void PrintTo(const zero_case& c, std::ostream* os) { *os << c.name; }

class ButterworthZero : public Butterworth, public ::testing::WithParamInterface<zero_case> {};

TEST_P(ButterworthZero, EntersTheDenominatorAndTheZeroSet)
{
    const zero_case& c = GetParam();
    add_zero(c.re, c.im);
    iseq[1] = 7;
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.num, shift_up(polyl_one, 5), 0));
    EXPECT_TRUE(same_poly(ks.den, c.factor, 8));
    ASSERT_EQ(gprzero.or, 1);
    EXPECT_EQ(gprzero.root[1], c.zero);
    EXPECT_EQ(gprzero.iseq[1], 7);
}

INSTANTIATE_TEST_SUITE_P(
    Zeros, ButterworthZero,
    ::testing::Values(zero_case{"OnTheAxis", 2, 0, poly({4, 0, 1}), complexl(0, 2)},
                      zero_case{"RealPair", -1.5L, 0, poly({-2.25L, 0, 1}), complexl(1.5L, 0)},
                      zero_case{"Quadruplet", 0.5L, 1.2L,
                                poly({1.69L * 1.69L, 0, 2 * 1.69L - 1, 0, 1}),
                                complexl(0.5L, 1.2L)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Butterworth, OnlyHalfTheOrderOfZerosEntersKButAllEnterTheZeroSet)
{
    norder = 4;
    add_zero(2);
    add_zero(3);
    add_zero(4);
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.den, poly({4, 0, 1}) * poly({9, 0, 1}), 0));
    ASSERT_EQ(gprzero.or, 3);
    EXPECT_EQ(gprzero.root[3], complexl(0, 4));
}

// Sequence numbers exist for the first 20 entries only: a full table of 50 zeros fills the
// zero set without writing past the 21 sequence slots.
TEST_F(Butterworth, SequenceNumbersStopAtTheTwentiethZero)
{
    norder = 3;
    for (int i = 1; i <= 50; ++i) add_zero(1 + i);
    for (int i = 1; i < iseq_count; ++i) iseq[i] = 100 + i;
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    ASSERT_EQ(gprzero.or, 50);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(gprzero.iseq[i], 100 + i);
}

// The asymmetric band pass: numerator (s^2 + 1)^2 (s + 1) over s^2 (bw/cutfr)^2, with the
// numerator's variable scaled until the attenuation at the two band edges agrees.
TEST_F(Butterworth, AsymmetricBandPassIsBalancedBetweenItsEdges)
{
    asymmetric_band_pass(3, 2);
    itype = 2;
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    const long double lo = 0.8L;
    const long double hi = 1.25L;
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, lo)), 1.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, hi)), 1.0, 1e-9);

    // The denominator is untouched; the numerator is (s^2 + 1)^2 (s + 1) with s -> x s, scaled.
    const double ratio = bw / cutfr;
    EXPECT_TRUE(same_poly(ks.den, poly({0, 0, static_cast<long double>(ratio * ratio)}), 0));
    const long double x = ks.param.rmid;
    polyl expected = pow(poly({1, 0, 1}), 2) * poly({1, 1});
    expected.scale_variable(x);
    expected.scale_poly(ks.num.co[5] / expected.co[5]);
    EXPECT_TRUE(same_poly(ks.num, expected, 256));
    EXPECT_EQ(gprzero.or, 0);
}

// A narrow asymmetric band (bw/cutfr = 0.1) is computed on the band widened to 0.1999 and the
// user's band is put back; the balance uses the user's edges.
TEST_F(Butterworth, NarrowBandIsComputedWidenedAndRestored)
{
    narrow_band_pass(5, 4);
    itype = 2;
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(narrow_band, 1);
    EXPECT_EQ(cutfr, 1.0);
    EXPECT_EQ(bw, 0.1);
    EXPECT_EQ(bw1, 0.95);
    EXPECT_EQ(bw2, 1.05);
    // The widened denominator 0.1999^4 s^4 comes back monic from the narrow-band remap.
    EXPECT_TRUE(same_poly(ks.den, shift_up(polyl_one, 4), 0));
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 0.95L)), 1.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1.05L)), 1.0, 1e-9);
}

TEST_F(Butterworth, TooManyRealZerosBelowTheCentreAreRefused)
{
    asymmetric_band_pass(3, 2);
    itype = 2;
    add_zero(0.5);
    add_zero(0.7);
    butterworth_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Number of Zeros Less Than Center Frequency");
    EXPECT_EQ(notices.notices[0].line2, "Cannot Exceed Half the High Order.");
}

TEST_F(Butterworth, ZerosThatUseUpAZeroDenominatorResetItToOne)
{
    asymmetric_band_pass(3, 3);
    itype = 2;
    add_zero(0.5L);
    add_zero(0.6L);
    add_zero(0.7L);
    butterworth_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    const polyl expected = poly({0.25L, 0, 1}) * poly({0.36L, 0, 1}) * poly({0.49L, 0, 1});
    EXPECT_TRUE(same_poly(ks.den, expected, 8));
}

// A denominator driven below order 0 where the count check does not look (complex zeros
// present) used to pass as a valid design without its zero factors; it now fails with the
// notice of its side.
TEST_F(Butterworth, DenominatorUsedUpByZerosOutsideTheCountCheckFails)
{
    asymmetric_band_pass(3, 2);
    itype = 2;
    add_zero(0.3L, 0.4L);  // off the axes: s^2 off the denominator, order kept at 0
    add_zero(0.5L);        // on the axis below the centre: s^2 more, order -2
    ks.val = 1;
    butterworth_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Number of Zeros Less Than Center Frequency");
    EXPECT_EQ(notices.notices[0].line2, "Cannot Exceed Half the High Order.");

    hipas = 1;
    zeros.co[2] = 1.5L;  // above the centre, where the high-pass flag counts it
    notices.notices.clear();
    butterworth_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Number of Zeros Greater Than Center Frequency");
}

TEST_F(Butterworth, EqualizeDoesNothingWithoutAHighSideOrder)
{
    poly2l k(poly({1, 2, 3}), poly({4, 5}));
    long double scale = 3;
    equalize_asymmetric_edges(k, 0.5L, 2, 2, 0, scale);
    EXPECT_EQ(scale, 3);
    EXPECT_TRUE(same_poly(k.num, poly({1, 2, 3}), 0));
    EXPECT_TRUE(same_poly(k.den, poly({4, 5}), 0));
}

}  // namespace

namespace {

using namespace prototype_test;

// A numerator the variable scale cannot move (a constant) leaves Newton's iteration without a
// slope; the fallback then scales the numerator until the higher-order side's edge (here 2) sits
// at the half-power point, |K(j2)| = 1 within the fallback's 1e-5 on |T|.
TEST(EqualizeAsymmetricEdges, FallbackPutsTheEdgeAtTheHalfPowerPoint)
{
    poly2l k(polyl_one, poly({1, 1}));
    long double scale = 1;
    equalize_asymmetric_edges(k, 0.5L, 2, 1, 2, scale);
    EXPECT_EQ(k.num.or, 0);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(k, 2)), 1.0, 1e-4);
    EXPECT_TRUE(std::isfinite(scale));
    EXPECT_TRUE(same_poly(k.den, poly({1, 1}), 0));
}

}  // namespace
