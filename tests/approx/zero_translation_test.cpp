// Transmission-zero and reflection-zero translations of K(s).

#include "approx/zero_translation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "approx_test_support.h"
#include "numeric/root_finder.h"

using namespace approx_test;

namespace {

class ZeroTranslation : public ::testing::Test {
protected:
    design_values_guard guard;

    void SetUp() override
    {
        cutfr = 1;
        bw1 = 0.8;
        bw2 = 1.25;
        passf_work = -4;
    }

    // K with zero pairs at +-j z and pole pairs at +-j p, sets in the root finder's order.
    static poly2l characteristic(std::initializer_list<long double> zeros,
                                 std::initializer_list<long double> poles)
    {
        poly2l K;
        K.num = poly({1});
        for (long double z : zeros) K.num *= poly({z * z, 0, 1});
        K.den = poly({1});
        for (long double p : poles) K.den *= poly({p * p, 0, 1});
        return K;
    }

    // Imaginary parts of the roots with a positive imaginary part, ascending.
    static std::vector<long double> axis_frequencies(const polyl& p)
    {
        const rootl r = p.roots();
        std::vector<long double> w;
        for (int i = 1; i <= r.or; ++i)
            if (r.root[i].im > 0) w.push_back(r.root[i].im);
        std::sort(w.begin(), w.end());
        return w;
    }
};

TEST_F(ZeroTranslation, HighestPairGoesToInfinity)
{
    poly2l K = characteristic({0.5L}, {2, 3});
    long double ratio = 0;
    poly2l::rebuild_from_roots(K, &ratio, false);
    ASSERT_EQ(K.den.or, 2);
    const auto poles = axis_frequencies(K.den);
    ASSERT_EQ(poles.size(), 1u);
    EXPECT_TRUE(close(poles[0], std::sqrt(8.0L * 4 / 5), 64));
    // The zero pair follows the same map: t = -0.25 -> 8 t / (9 + t).
    const auto zeros = axis_frequencies(K.num);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_TRUE(close(zeros[0], std::sqrt(8 * 0.25L / 8.75L), 64));
    EXPECT_EQ(K.num.co[K.num.or], c_1);  // monic
    // The work value follows the map too: (W - 1) p / (W + p).
    EXPECT_TRUE(close(passf_work, 8 * -4.0L / 5, 8));
}

TEST_F(ZeroTranslation, ZeroAtTheTopPairMapsToTheOrigin)
{
    poly2l K = characteristic({3}, {2, 3});
    rootl zeros = root_set({{0, 3}, {0, -3}});
    rootl poles = root_set({{0, 2}, {0, -2}, {0, 3}, {0, -3}});
    long double ratio = 0;
    poly2l::from_roots(K, zeros, poles, &ratio, false);
    ASSERT_EQ(zeros.or, 2);
    EXPECT_EQ(zeros.root[1], cl_zero);
    EXPECT_EQ(zeros.root[2], cl_zero);
}

TEST_F(ZeroTranslation, RealZerosGoToTheOrigin)
{
    poly2l K;
    K.num = poly({-0.25L, 0, 1});  // +-0.5 on the real axis
    K.den = characteristic({}, {2, 3}).den;
    rootl zeros = K.num.roots();
    rootl poles = K.den.roots();
    long double ratio = 0;
    poly2l::from_roots(K, zeros, poles, &ratio, false);
    ASSERT_EQ(zeros.or, 2);
    EXPECT_EQ(zeros.root[1], cl_zero);
    EXPECT_EQ(zeros.root[2], cl_zero);
}

TEST_F(ZeroTranslation, SinglePoleSetGivesAConstantDenominator)
{
    poly2l K = characteristic({0.5L, 0.9L}, {2});
    long double ratio = 0;
    poly2l::rebuild_from_roots(K, &ratio, false);
    EXPECT_TRUE(same_poly(K.den, poly({1}), 0));
}

TEST_F(ZeroTranslation, UnitFrequencyIsFixed)
{
    passf_work = -1;
    poly2l K = characteristic({0.5L}, {2, 3});
    long double ratio = 0;
    poly2l::rebuild_from_roots(K, &ratio, false);
    EXPECT_EQ(passf_work, c_m1);
}

TEST_F(ZeroTranslation, EdgeRatioOutsideBandMode)
{
    // W = 9; passf_work = -45/13 becomes -5 after the map.
    passf_work = -45.0L / 13;
    poly2l K = characteristic({0.5L}, {2, 3});
    long double ratio = 2;
    poly2l::rebuild_from_roots(K, &ratio, false);
    EXPECT_TRUE(close(passf_work, -5, 8));
    EXPECT_TRUE(close(ratio, std::sqrt(13.0L) / 4, 16));

    // Left alone: a zero ratio, |passf_work| = 1, or no translated pole.
    for (int variant = 0; variant < 3; ++variant) {
        passf_work = variant == 1 ? -1 : -45.0L / 13;
        poly2l L = variant == 2 ? characteristic({0.5L}, {3}) : characteristic({0.5L}, {2, 3});
        long double r = variant == 0 ? 0 : 2;
        poly2l::rebuild_from_roots(L, &r, false);
        EXPECT_EQ(r, variant == 0 ? 0 : 2) << variant;
    }
}

// Band mode: the lowest translated pair goes to the origin, the edges to a geometric centre of
// 1 and the gain to a mean edge magnitude of 1.
TEST_F(ZeroTranslation, BandModeRenormalises)
{
    poly2l K = characteristic({0.9L, 1.1L}, {0.5L, 2, 3});
    K.param.rmid = 1;
    long double ratio = 5;
    poly2l::rebuild_from_roots(K, &ratio, true);
    ASSERT_TRUE(std::isfinite(ratio));
    // hi - lo = ratio and lo hi = 1.
    const long double lo = (-ratio + std::sqrt(ratio * ratio + 4)) / 2;
    const long double hi = lo + ratio;
    const long double mean = (K.magnitude(complexl(0, lo)) + K.magnitude(complexl(0, hi))) / 2;
    EXPECT_TRUE(close(mean, 1, 4096));
    // Poles: the top pair gone, the lowest at the origin (twice), one pair left.
    ASSERT_EQ(K.den.or, 4);
    EXPECT_EQ(K.den.co[0], c_0);
    EXPECT_EQ(K.den.co[1], c_0);
    EXPECT_GT(K.param.rmid, 0);
    EXPECT_TRUE(std::isfinite(K.param.rmid));
}

TEST_F(ZeroTranslation, BandModeCentreIsOneOverTheRescale)
{
    // Edges symmetric about 1 and pole pairs whose first translation keeps them symmetric give
    // c from the carried edges; rmid ends as 1/c with c = sqrt(lo hi).
    poly2l K = characteristic({0.95L, 1.05L}, {0.4L, 2.5L, 6});
    K.param.rmid = 1;
    long double ratio = 0;
    poly2l::rebuild_from_roots(K, &ratio, true);
    // lo and hi carried through both maps by hand.
    const long double W = 36;
    // The lowest pole pair (0.4) after the first map gives W'.
    const long double Wb = std::fabs((W - 1) * -0.16L / (W - 0.16L));
    auto carry = [&](long double x) {
        const long double t1 = std::sqrt(std::fabs((W - 1) * (-x * x) / (W - x * x)));
        return std::sqrt(std::fabs((Wb - t1 * t1) / (1 - Wb)));
    };
    const long double c = std::sqrt(carry(0.8L) * carry(1.25L));
    EXPECT_TRUE(close(K.param.rmid, static_cast<double>(1 / c), 1e4));
    EXPECT_TRUE(close(ratio, (carry(1.25L) - carry(0.8L)) / c, 4096));
}

TEST_F(ZeroTranslation, FewerThanTwoPolesChangeNothing)
{
    poly2l K = characteristic({0.5L}, {});
    K.den = poly({3, 1});
    const poly2l before = K;
    rootl zeros = K.num.roots();
    rootl poles = K.den.roots();
    const long double pw = passf_work;
    long double ratio = 2;
    poly2l::from_roots(K, zeros, poles, &ratio, true);
    EXPECT_TRUE(same_poly(K.num, before.num, 0));
    EXPECT_TRUE(same_poly(K.den, before.den, 0));
    EXPECT_EQ(ratio, 2);
    EXPECT_EQ(passf_work, pw);
}

// The lowest translated pair at w = 1 has no map to the origin: every stored value stays finite.
TEST_F(ZeroTranslation, BandModeDegenerateSecondMapStaysFinite)
{
    poly2l K = characteristic({0.9L, 1.1L}, {1, 3});
    K.param.rmid = 1;
    K.param.itype = 6;
    K.param.norderhi = 2;
    K.param.cutfr = 1;
    K.param.stopfreq = 0.7;
    K.param.stopfreqhi = 1.4;
    long double ratio = 1;
    poly2l::rebuild_from_roots(K, &ratio, true);
    EXPECT_TRUE(finite(K.num));
    EXPECT_TRUE(finite(K.den));
    EXPECT_TRUE(std::isfinite(ratio));
    EXPECT_TRUE(std::isfinite(K.param.rmid));
    EXPECT_TRUE(std::isfinite(K.param.stopfreq));
    EXPECT_TRUE(std::isfinite(K.param.stopfreqhi));
    EXPECT_TRUE(std::isfinite(passf_work));
}

// ---------------------------------------------------------------------------------------------

TEST_F(ZeroTranslation, ReflectionZerosToTheOrigin)
{
    poly2l K = characteristic({0.5L, 0.8L}, {2});
    rootl out;
    poly2l::reflection_zeros_to_origin(K, out);
    EXPECT_EQ(modpass_shift, 0.25L);
    // Numerator: s^2 (s^2 + (0.64 - 0.25)/0.75).
    EXPECT_TRUE(same_poly(K.num, poly({0, 0, 0.39L / 0.75L, 0, 1}), 16));
    EXPECT_TRUE(same_poly(K.den, poly({5, 0, 1}), 16));
    ASSERT_EQ(out.or, 2);
    EXPECT_TRUE(close(out.root[1], complexl(0, std::sqrt(5.0L)), 16));
    EXPECT_EQ(out.root[2], -out.root[1]);
    EXPECT_TRUE(close(passf_work, (0.25L - 4) / 0.75L, 8));
}

TEST_F(ZeroTranslation, ReflectionMapKeepsTheUnitFrequency)
{
    passf_work = -1;
    poly2l K = characteristic({0.5L, 0.8L}, {2});
    rootl out;
    poly2l::reflection_zeros_to_origin(K, out);
    EXPECT_EQ(passf_work, c_m1);
}

TEST_F(ZeroTranslation, ZerosAtTheOriginDoNotSetTheShift)
{
    poly2l K = characteristic({0.6L}, {2});
    K.num *= poly({0, 0, 1});
    rootl out;
    poly2l::reflection_zeros_to_origin(K, out);
    EXPECT_TRUE(close(modpass_shift, 0.36L, 4));
}

TEST_F(ZeroTranslation, ConstantDenominatorIsKept)
{
    poly2l K = characteristic({0.5L, 0.8L}, {});
    K.den = poly({2});
    rootl out = root_set({cl_i});
    poly2l::reflection_zeros_to_origin(K, out);
    EXPECT_TRUE(same_poly(K.den, poly({2}), 0));
    EXPECT_EQ(out.or, 0);
}

TEST_F(ZeroTranslation, ComplexPolesGiveQuadruples)
{
    poly2l K = characteristic({0.5L, 0.8L}, {});
    K.den = poly({4, 0, 0, 0, 1});  // roots +-1 +-j
    rootl out;
    poly2l::reflection_zeros_to_origin(K, out);
    EXPECT_EQ(out.or, 4);
    EXPECT_EQ(K.den.or, 4);
    EXPECT_EQ(K.den.co[1], c_0);
    EXPECT_EQ(K.den.co[3], c_0);
}

// A reflection zero at w = 1 has no map: the roots go through unchanged and nothing stored
// becomes infinite.
TEST_F(ZeroTranslation, ReflectionZeroAtUnitFrequencyChangesNothing)
{
    passf_work = -3;
    poly2l K = characteristic({1}, {3});  // the quadratic's roots are exactly +-j
    rootl out;
    poly2l::reflection_zeros_to_origin(K, out);
    EXPECT_EQ(modpass_shift, c_0);
    EXPECT_EQ(passf_work, -3);
    EXPECT_TRUE(same_poly(K.num, poly({1, 0, 1}), 64));
    EXPECT_TRUE(same_poly(K.den, poly({9, 0, 1}), 64));
}

}  // namespace
