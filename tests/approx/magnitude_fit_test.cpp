// Magnitude-fit custom prototype: the fit to grid points, the shape, the zeros, the Q limits and
// the gain normalisation.
#include "approx/magnitude_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "numeric/guarded.h"
#include "numeric/number_text.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

class MagnitudeFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        low_pass_design(2);
        itype = 11;
        lhz = 0;
        start(poly({1, 1.5L, 1}));
    }
    // The start design G = 1 / D (a stand-in for the Gaussian start, normalised at s = 0).
    void start(const polyl& d)
    {
        gsproto.num = constant_poly(d.co[0]);
        gsproto.den = d;
    }
    // Grid rows 1.. with |target(j f)| in dB at the frequencies f.
    void points(const poly2l& target, std::initializer_list<long double> freqs)
    {
        int row = 1;
        for (long double f : freqs) {
            controls->MagGrid->SetCells(0, row, value_to_text(f, 18));
            controls->MagGrid->SetCells(1, row, value_to_text(db20(magnitude_jw(target, f)), 18));
            ++row;
        }
    }
    design_guard guard;
    model_controls controls;
};

// Fitting the points of a second-order Butterworth from a start of another damping ends close
// to it: the RMS deviation and every point within a small fraction of a dB.
TEST_F(MagnitudeFit, FitsTheMagnitudeOfASecondOrderSection)
{
    const poly2l target(polyl_one, poly({1, std::sqrt(2.0L), 1}));
    points(target, {0.1L, 0.3L, 0.5L, 0.7L, 1.0L, 1.4L, 2.0L, 3.0L});
    magnitude_fit_from_start();
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(hipas, 0);
    EXPECT_NEAR(cutfr, std::sqrt(0.3), 1e-15);
    for (long double f : {0.1L, 0.5L, 1.0L, 2.0L, 3.0L}) {
        const long double got = db20(magnitude_jw(gsproto, f / cutfr));
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(db20(magnitude_jw(target, f))),
                    0.01)
            << "f = " << static_cast<double>(f);
    }
    EXPECT_NEAR(static_cast<double>(std::real(value_at(gsproto, cld(0, 0)))), 1.0, 1e-12);
}

// Rising points make a high pass: the flags say so and G is kept in low-pass form, so that
// G(1/s) has the target's shape.
TEST_F(MagnitudeFit, RisingPointsGiveAHighPassInLowPassForm)
{
    const poly2l target(poly({0, 0, 1}), poly({1, std::sqrt(2.0L), 1}));
    points(target, {0.3L, 0.5L, 0.7L, 1.0L, 1.4L, 2.0L, 3.0L});
    bpass = 1;
    magnitude_fit_from_start();
    EXPECT_EQ(hipas, 1);
    EXPECT_EQ(lopas, 0);
    EXPECT_EQ(bpass, 0);
    for (long double f : {0.5L, 1.0L, 2.0L}) {
        const long double got = db20(magnitude_jw(gsproto, cutfr / f));
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(db20(magnitude_jw(target, f))),
                    0.05);
    }
}

// Points that the start design with its zeros already meets end the fit at once, so the result
// shows where the zeros start: at squared frequencies zlo r and zlo r^2, r = (zhi/zlo)^(1/3).
TEST_F(MagnitudeFit, ZerosStartAtGeometricSteps)
{
    norder = 4;
    const polyl d1 = poly({1, 0.8L, 1});
    const polyl d2 = poly({2, 1.2L, 1});
    start(d1 * d2);
    controls->MagTrZ->SetChecked(true);
    controls->MagZ->SetText("2");
    controls->Zeromin->SetText("1");
    controls->Zeromax->SetText("10");
    const long double r = std::cbrt(100.0L);
    // One point at 1 rad/s keeps cutfr at 1. The start design's magnitude with the two zeros at
    // their expected places, gain 1 at s = 0, is the target.
    gsproto.val = 0;
    polyl n = poly({r, 0, 1}) * poly({r * r, 0, 1});
    const poly2l expected(n * (1 / (r * r * r)), d1 * d2 * (1 / d1.co[0] / d2.co[0]));
    points(expected, {1.0L});
    magnitude_fit_from_start();
    EXPECT_EQ(cutfr, 1.0);
    const rootl zeros = gsproto.num.roots();
    ASSERT_EQ(zeros.or, 4);
    std::vector<long double> squares;
    for (int i = 1; i <= 4; ++i) squares.push_back(zeros.root[i].im * zeros.root[i].im);
    std::sort(squares.begin(), squares.end());
    EXPECT_NEAR(static_cast<double>(squares[0]), static_cast<double>(r), 1e-9);
    EXPECT_NEAR(static_cast<double>(squares[2]), static_cast<double>(r * r), 1e-9);
}

// A resonance sharper than "MaxQ" allows: every fitted second-order section keeps its Q within
// ["MinQ", "MaxQ"].
TEST_F(MagnitudeFit, SectionQStaysWithinItsLimits)
{
    const poly2l target(polyl_one, poly({1, 0.1L, 1}));  // Q = 10
    points(target, {0.5L, 0.8L, 0.95L, 1.0L, 1.05L, 1.2L, 2.0L});
    magnitude_fit_from_start();
    const rootl poles = gsproto.den.roots();
    for (int i = 1; i <= poles.or; ++i) {
        if (poles.root[i].im <= 0) continue;
        const long double w0 = abs(poles.root[i]);
        const long double q = w0 / (-2 * poles.root[i].re);
        EXPECT_LE(q, 2.0L * (1 + 1e-12L));
        EXPECT_GE(q, 0.25L * (1 - 1e-12L));
    }
}

TEST_F(MagnitudeFit, OnePointSetsTheCentreToItsFrequency)
{
    controls->MagGrid->SetCells(0, 1, "3.5");
    controls->MagGrid->SetCells(1, 1, "-1");
    magnitude_fit_from_start();
    EXPECT_EQ(cutfr, 3.5);
}

TEST_F(MagnitudeFit, HertzAreTurnedIntoRadiansPerSecond)
{
    lhz = 1;
    controls->MagGrid->SetCells(0, 1, "2");
    controls->MagGrid->SetCells(1, 1, "-1");
    magnitude_fit_from_start();
    EXPECT_NEAR(cutfr, static_cast<double>(2 * two_pi), 1e-12);
}

// An empty grid has nothing to fit: the start design is kept and the centre is not touched.
TEST_F(MagnitudeFit, EmptyGridKeepsTheStartDesign)
{
    cutfr = 7.0;
    magnitude_fit_from_start();
    EXPECT_EQ(cutfr, 7.0);
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_NEAR(static_cast<double>(std::abs(value_at(gsproto, cld(0, 1)))),
                static_cast<double>(1 / 1.5L), 1e-15);
}

// A zero count beyond the sections there are (or a negative one) is limited to them.
TEST_F(MagnitudeFit, ZeroCountIsLimitedToTheSections)
{
    controls->MagTrZ->SetChecked(true);
    for (const char* count : {"500", "-3"}) {
        start(poly({1, 1.5L, 1}));
        controls->MagZ->SetText(count);
        controls->MagGrid->SetCells(0, 1, "1");
        controls->MagGrid->SetCells(1, 1, "-3");
        magnitude_fit_from_start();
        EXPECT_EQ(gsproto.val, 1) << count;
        EXPECT_LE(gsproto.num.or, 2) << count;
    }
}

TEST(MagnitudeFitError, IsTheRmsDeviationInDecibels)
{
    static polyml w;
    w = polyml(poly2l(polyl_one, poly({1, 1})));  // 1/(s + 1)
    const long double freq[] = {0, 1, 2};
    const long double db[] = {0, -3, -7};
    const long double d1 = db20(1 / std::sqrt(2.0L)) + 3;
    const long double d2 = db20(1 / std::sqrt(5.0L)) + 7;
    EXPECT_NEAR(static_cast<double>(magnitude_fit_error(w, 2, freq, db)),
                static_cast<double>(std::sqrt((d1 * d1 + d2 * d2) / 2)), 1e-15);
    EXPECT_EQ(magnitude_fit_error(w, 0, freq, db), 0);
}

TEST(NormalizeGain, SetsTheGainAtZeroOrAtInfinity)
{
    design_guard guard;
    // (2 s^2 + s + 1) / (4 s^2 + 2 s + 3): 1/3 at s = 0, 1/2 at infinity.
    static polyml w;
    w = polyml(poly2l(poly({1, 1, 2}), poly({3, 2, 4})));
    hipas = 0;
    w.normalize_gain(5);
    EXPECT_NEAR(static_cast<double>(w.evaluate(0.0L)), 5.0, 1e-15);
    EXPECT_EQ(w.section[0].den.or, 0);
    EXPECT_EQ(w.section[0].den.co[0], 1);
    hipas = 1;
    w.normalize_gain(5);
    EXPECT_NEAR(static_cast<double>(w.section[0].num.co[0]), 10.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(w.evaluate(1e9L)), 5.0, 1e-8);
}

}  // namespace
