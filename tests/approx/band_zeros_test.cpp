// Inverse band transformation of a zero set, checked against the image equation
// s' + 1/s' = g e^2 / (r + 1/r), and the asymmetric band-pass zero iteration.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "approx/band_zeros.h"
#include "approx_test_support.h"

using namespace approx_test;

namespace {

// The images of the pairs +-j w_k of a source, by the image equation: r = j w_k / w; above the
// centre (|r| > 1) e = d, g = b and the solution with |Im| > 1, below it e = c, g = a and the
// one with |Im| < 1; then times w. Returns the positive imaginary parts, ascending.
std::vector<long double> expected_images(std::initializer_list<long double> ws, long double w,
                                         long double x, long double a, long double b)
{
    const long double a0 = (std::sqrt(x * x + 4) - x) / 2;
    const long double b0 = a0 + x;
    const long double ap = a0 / w, bp = b0 / w;
    const long double c = 1 / ap - ap, d = bp - 1 / bp;
    std::vector<long double> out;
    for (long double wk : ws) {
        const cld r(0, wk / w);
        const bool above = std::abs(r) > 1;
        const long double e = above ? d : c;
        const long double g = above ? b : a;
        const cld k = g * e * e / (r + 1.0L / r);  // s' + 1/s' = k
        const cld root = std::sqrt(k * k - 4.0L);
        const cld s1 = (k + root) / 2.0L, s2 = (k - root) / 2.0L;
        const cld s = above ? (std::fabs(s1.imag()) > 1 ? s1 : s2)
                            : (std::fabs(s1.imag()) < 1 ? s1 : s2);
        out.push_back(std::fabs((s * w).imag()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<long double> positive_parts(const rootl& r)
{
    std::vector<long double> out;
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].im > 0) out.push_back(r.root[i].im);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(InvertBandZeros, TwoPairsFramingTheCentre)
{
    const polyl source = poly({1, 0, 1}) * poly({4, 0, 1});
    long double upper = 1, lower = 1;
    double centre = 0;
    rootl zeros;
    const polyl Q = invert_band_zeros(source, 1, 2, 1, 1, upper, lower, centre, zeros);
    EXPECT_TRUE(close(static_cast<long double>(centre), std::sqrt(2.0L), 1 << 13));
    const auto images = positive_parts(zeros);
    const auto expected = expected_images({1, 2}, std::sqrt(2.0L), 1, 1, 1);
    ASSERT_EQ(images.size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(close(images[i], expected[i], 1 << 14)) << i;
    // The printed values of the worked example.
    EXPECT_NEAR(static_cast<double>(images[0]), 0.280331, 5e-7);
    EXPECT_NEAR(static_cast<double>(images[1]), 1.48904, 5e-6);
    ASSERT_EQ(Q.or, 4);
    EXPECT_TRUE(close(Q.co[4], 0.25L, 1 << 14));
    EXPECT_NEAR(static_cast<double>(Q.co[2]), 0.573958, 5e-7);
    EXPECT_NEAR(static_cast<double>(Q.co[0]), 0.0435608, 5e-8);
    EXPECT_TRUE(close(upper, (1 + std::sqrt(5.0L)) / 2, 64));
    EXPECT_TRUE(close(lower, (std::sqrt(5.0L) - 1) / 2, 64));
}

TEST(InvertBandZeros, ReciprocalFramingZerosGiveUnitCentre)
{
    const polyl source = poly({0.25L, 0, 1}) * poly({4, 0, 1});
    double centre = 0;
    rootl zeros;
    const polyl Q = invert_band_zeros(source, 1, 2, 1, 1, centre, zeros);
    EXPECT_TRUE(close(static_cast<long double>(centre), 1, 1 << 13));
    const auto images = positive_parts(zeros);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NEAR(static_cast<double>(images[0]), 0.720759, 5e-7);
    EXPECT_NEAR(static_cast<double>(images[1]), 1.38743, 5e-6);
    EXPECT_TRUE(close(images[0] * images[1], 1, 1 << 14));  // again reciprocal
    EXPECT_NEAR(static_cast<double>(Q.co[2] / Q.co[4]), 2.44444, 5e-6);
    EXPECT_TRUE(close(Q.co[0] / Q.co[4], 1, 1 << 14));
}

TEST(InvertBandZeros, PairOnTheCentreRingBecomesAZeroAtTheOrigin)
{
    double centre = 0;
    rootl zeros = root_set({cl_i});
    const polyl Q = invert_band_zeros(poly({4, 0, 1}), 1, 1, 1, 1, centre, zeros);
    EXPECT_EQ(centre, 2);
    EXPECT_TRUE(same_poly(Q, poly({0, 0.5L}), 4));
    EXPECT_EQ(zeros.or, 0);
}

TEST(InvertBandZeros, ZeroAtTheOriginGivesThePairAtTheCentre)
{
    const polyl source = poly({0, 0, 4, 0, 1});  // s^2 (s^2 + 4)
    double centre = 0;
    rootl zeros;
    const polyl Q = invert_band_zeros(source, 1, 2, 1, 1, centre, zeros);
    const long double w = centre;
    // (s^2 + w^2) divides the result, and +-j w are among the zeros.
    EXPECT_LT(std::abs(value_at(Q, cld(0, w))), 1e4 * eps * std::abs(value_at(Q, cld(0, 2 * w))));
    bool found = false;
    for (int i = 1; i <= zeros.or; ++i)
        if (std::fabs(zeros.root[i].im - w) < 64 * eps * w && zeros.root[i].re == 0) found = true;
    EXPECT_TRUE(found);
}

TEST(InvertBandZeros, EdgesAreWrittenOnlyOnRequest)
{
    const polyl source = poly({1, 0, 1}) * poly({4, 0, 1});
    long double upper = -1, lower = 0;
    double centre = 0;
    rootl zeros;
    invert_band_zeros(source, 1, 2, 1, 1, upper, lower, centre, zeros);
    EXPECT_EQ(upper, -1);
    EXPECT_EQ(lower, 0);
}

// With b = 1 and a = 1 the edges are b0 and a0, and source pairs there map onto themselves.
TEST(InvertBandZeros, UnitConstantsFixTheEdges)
{
    const long double x = 0.6L;
    const long double a0 = (std::sqrt(x * x + 4) - x) / 2;
    const long double b0 = a0 + x;
    const polyl source = poly({a0 * a0, 0, 1}) * poly({b0 * b0, 0, 1});
    long double upper = 1, lower = 1;
    double centre = 0;
    rootl zeros;
    invert_band_zeros(source, x, 2, 1, 1, upper, lower, centre, zeros);
    ASSERT_TRUE(close(static_cast<long double>(centre), 1, 1 << 13));
    EXPECT_TRUE(close(upper, b0, 1 << 13));
    EXPECT_TRUE(close(lower, a0, 1 << 13));
    const auto images = positive_parts(zeros);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(close(images[0], a0, 1 << 14));
    EXPECT_TRUE(close(images[1], b0, 1 << 14));
}

TEST(InvertBandZeros, ZeroHighSideOrderCentresAtOne)
{
    double centre = 0;
    rootl zeros;
    const polyl Q = invert_band_zeros(poly({0.25L, 0, 1}) * poly({4, 0, 1}), 1, 0, 1, 1, centre, zeros);
    EXPECT_EQ(centre, 1);
    EXPECT_TRUE(finite(Q));
}

// ---------------------------------------------------------------------------------------------

class BandpassIteration : public ::testing::Test {
protected:
    design_values_guard guard;
    void SetUp() override { lfliphi = 0; }

    // Lower edge 0.8 and upper edge 1.25 of a band at centre 1; orders 3 and 2.
    static constexpr long double f_lo = 0.8L, f_hi = 1.25L;
    poly2l K;
    polyl list{5};
    rootl zeros;

    void start()
    {
        const long double d = f_hi / f_lo;
        for (int i = 1; i <= 3; ++i) list.co[i] = 1;
        for (int i = 4; i <= 5; ++i) list.co[i] = d;
        list.co[0] = 77;      // not a list slot
        list.co[6] = 88;      // past the list
        mapped_numerator(list, d, K);
        K.den = poly({1});
        K.param.rmid = 1;
        K.param.cutfr = 10;
        K.param.stopfreq = -5;
        K.param.stopfreqhi = -6;
    }
    void run()
    {
        const long double d = f_hi / f_lo;
        iterate_bandpass_zeros(K, list, f_hi - f_lo, f_lo, d * d, d, 2, 1.6L, 1.4L, zeros);
    }
};

TEST_F(BandpassIteration, EndsNormalisedAtTheLowerEdge)
{
    start();
    run();
    EXPECT_TRUE(finite(K.num));
    EXPECT_TRUE(finite(K.den));
    EXPECT_TRUE(close(K.magnitude(complexl(0, f_lo)), 1, 1024));
    // Only the slots 1..L of the list are written.
    EXPECT_EQ(list.co[0], 77);
    EXPECT_EQ(list.co[6], 88);
    EXPECT_EQ(list.or, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(std::isfinite(list.co[i])) << i;
    // Stop-band edges from the edge outputs, both positive.
    EXPECT_GT(K.param.stopfreq, 0);
    EXPECT_GT(K.param.stopfreqhi, 0);
}

TEST_F(BandpassIteration, FlippedDesignTakesTheReciprocalEdges)
{
    start();
    run();
    const double straight_lo = K.param.stopfreq;
    const double straight_hi = K.param.stopfreqhi;
    start();
    lfliphi = 1;
    run();
    // straight: stopfreq = e_hi fc, stopfreqhi = e_lo fc; flipped: fc / e_lo and fc / e_hi.
    // The fields are doubles: a few double roundings apart.
    const double fc = 10;
    const double tol = 8 * std::numeric_limits<double>::epsilon();
    EXPECT_NEAR(K.param.stopfreq, fc * fc / straight_hi, tol * K.param.stopfreq);
    EXPECT_NEAR(K.param.stopfreqhi, fc * fc / straight_lo, tol * K.param.stopfreqhi);
}

}  // namespace
