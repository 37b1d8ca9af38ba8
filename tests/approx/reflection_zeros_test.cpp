// The reflection-zero move of minimum-inductor band passes: a real zero mirrored across the
// imaginary axis keeps |rho(jw)|; a near-real pair becomes +-|c|; the multi-precision variant of
// narrow high-order designs agrees with the extended one; the matching section of robiq follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "approx/transfer_gs.h"
#include "numeric/polyp.h"
#include "transfer_test_support.h"

namespace {

using namespace transfer_test;

polyl product(std::initializer_list<polyl> factors)
{
    polyl p = constant_poly(1);
    for (const polyl& f : factors) p *= f;
    return p;
}

polyl real_factor(long double r)
{
    return linear_poly(1, -r);
}

// The sorted real roots of a polynomial (complex ones left out).
std::vector<long double> real_roots(const polyl& p)
{
    const rootl r = p.roots();
    std::vector<long double> v;
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].im == 0) v.push_back(r.root[i].re);
    std::sort(v.begin(), v.end());
    return v;
}

class ReflectionZeros : public ::testing::Test {
protected:
    transfer_guard guard;
    prototype_test::model_controls controls;

    // An odd band pass of order n and relative width q with "Zig Zag" ticked, lumped.
    void minimum_inductor(int n, double q)
    {
        plain_design(6, n, 1.0);
        bpass = 1;
        set_band(1.0, q);
        rgvalue = 1;
        rlvalue = 2;
        controls->ZigZag->SetChecked(true);
        robiq.clear();
    }
};

// The real zeros 0.5 and 2 (same sign): 0.5 moves to -0.5; |rho(jw)| stays.
TEST_F(ReflectionZeros, SmallerRealZeroIsMirrored)
{
    minimum_inductor(5, 0.1);
    const polyl before = product({real_factor(0.5L), real_factor(2), quadratic_poly(1, 1, 1)});
    ro.num = before;
    ro.den = product({quadratic_poly(1, 1, 2), quadratic_poly(1, 2, 3)});
    adjust_band_pass_reflection_zeros(true, false);
    const std::vector<long double> got = real_roots(ro.num);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_LE(std::fabs(got[0] + 0.5L), 64 * eps);
    EXPECT_LE(std::fabs(got[1] - 2), 64 * eps);
    EXPECT_GT(ro.num.co[0], 0);
    for (long double w : {0.0L, 0.4L, 1.0L, 3.0L}) {
        const cld s(0, w);
        EXPECT_LE(std::fabs(std::abs(value_of(ro.num, s)) - std::abs(value_of(before, s))),
                  64 * eps * std::abs(value_of(before, s)))
            << (double)w;
    }
    // roproto becomes the band-pass reflection coefficient.
    for (int i = 0; i <= ro.num.or; ++i) EXPECT_EQ(roproto.num.co[i], ro.num.co[i]);
}

// Real zeros of both signs: nothing moves and the sign rule is not applied.
TEST_F(ReflectionZeros, RealZerosOfBothSignsStay)
{
    minimum_inductor(5, 0.1);
    const polyl before = product({real_factor(-0.5L), real_factor(2), quadratic_poly(1, 1, 1)}) * -1.0L;
    ro.num = before;
    ro.den = product({quadratic_poly(1, 1, 2), quadratic_poly(1, 2, 3)});
    adjust_band_pass_reflection_zeros(true, false);
    for (int i = 0; i <= before.or; ++i) EXPECT_EQ(ro.num.co[i], before.co[i]) << i;
}

// No real zero, and the zero with the most negative real part at -0.3 +- 0.05j: the pair
// becomes +-sqrt(0.0925); with equal terminations the odd coefficients are exactly 0.
TEST_F(ReflectionZeros, NearRealPairIsStraightened)
{
    for (bool equal : {false, true}) {
        minimum_inductor(5, 0.1);
        if (equal) rlvalue = rgvalue;
        ro.num = product({quadratic_poly(1, 0.6L, 0.0925L), quadratic_poly(1, 0.2L, 1.01L)});
        ro.den = product({quadratic_poly(1, 1, 2), quadratic_poly(1, 2, 3)});
        adjust_band_pass_reflection_zeros(true, false);
        if (equal) {
            for (int i = 1; i <= ro.num.or; i += 2) EXPECT_EQ(ro.num.co[i], 0) << i;
            continue;
        }
        const std::vector<long double> got = real_roots(ro.num);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_LE(std::fabs(got[0] + std::sqrt(0.0925L)), 256 * eps);
        EXPECT_LE(std::fabs(got[1] - std::sqrt(0.0925L)), 256 * eps);
    }
}

// The matching section of robiq: the second-order numerator whose first root is the moved zero
// gets the same move.
TEST_F(ReflectionZeros, MatchingSectionFollows)
{
    minimum_inductor(5, 0.1);
    ro.num = product({real_factor(0.5L), real_factor(2), quadratic_poly(1, 1, 1)});
    ro.den = product({quadratic_poly(1, 1, 2), quadratic_poly(1, 2, 3)});
    robiq.clear();
    robiq.npol = 2;
    robiq.section[1].num = to_polysl(product({real_factor(3), real_factor(4)}));
    robiq.section[1].den = quadratic_polysl(1, 1, 1);
    robiq.section[2].num = to_polysl(product({real_factor(0.5L), real_factor(0.5L)}));
    robiq.section[2].den = quadratic_polysl(1, 2, 2);
    adjust_band_pass_reflection_zeros(true, false);
    const polysl& n = robiq.section[2].num;
    ASSERT_EQ(n.or, 2);
    EXPECT_LE(std::fabs(n.co[0] - 0.25L), 16 * eps);
    EXPECT_LE(std::fabs(n.co[1]), 16 * eps);
    EXPECT_LE(std::fabs(n.co[2] + 1), 16 * eps);
    EXPECT_EQ(robiq.section[1].num.co[0], 12);
}

// A narrow order-9 band pass runs the transform and the move in multi-precision arithmetic; the
// result agrees with the extended variant ("High / Low Pass" ticked) and keeps |rho(jw)|.
TEST_F(ReflectionZeros, MultiPrecisionVariantAgreesWithTheExtendedOne)
{
    auto run = [&](bool extended) {
        minimum_inductor(9, 0.1);
        controls->PasHiLo->SetChecked(extended);
        // A low-pass zero at -30 has real band-pass images (-3 +- sqrt 5)/2 at w = 0.1.
        roproto.clear();
        roproto.num = product({linear_poly(1, 30), quadratic_poly(1, 0.2L, 0.5L)});
        roproto.den = poly_of_roots(butterworth_poles(3));
        ro = roproto;
        ro.lowpass_to_bandpass(0.1L);
        precise_work = precise(0.37L);
        adjust_band_pass_reflection_zeros(true, false);
        return ro;
    };
    const poly2l ext = run(true);
    const poly2l mp = run(false);
    ASSERT_EQ(ext.num.or, mp.num.or);
    long double scale = 0;
    for (int i = 0; i <= ext.num.or; ++i) scale = std::max(scale, std::fabs(ext.num.co[i]));
    for (int i = 0; i <= ext.num.or; ++i)
        EXPECT_LE(std::fabs(mp.num.co[i] - ext.num.co[i]), 4096 * eps * scale) << i;
    // The moved zero: -0.382 (the real image of smaller magnitude) became +0.382.
    const std::vector<long double> r = real_roots(mp.num);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_LE(std::fabs(r[0] - (-3 - std::sqrt(5.0L)) / 2), 4096 * eps);
    EXPECT_LE(std::fabs(r[1] - (3 - std::sqrt(5.0L)) / 2), 4096 * eps);
    const polyl plain = product({linear_poly(1, 30), quadratic_poly(1, 0.2L, 0.5L)}).lowpass_to_bandpass(0.1L);
    for (long double w : {0.9L, 0.97L, 1.0L, 1.04L, 1.2L}) {
        const cld s(0, w);
        EXPECT_LE(std::fabs(std::abs(value_of(mp.num, s)) / std::abs(value_of(plain, s)) - 1), 4096 * eps)
            << (double)w;
    }
}

// The multi-precision variant with the numerator taken from K(s): for a type whose generator
// leaves no multi-precision numerator (Hourglass) the design's own numerator and relative width
// are used, not what an earlier design left in the work objects.
TEST_F(ReflectionZeros, DirectNumeratorDoesNotReadAnEarlierDesign)
{
    auto run = [&](long double stale_width, long double stale_constant) {
        minimum_inductor(9, 0.1);
        itype = 5;
        poly2p_work.num = polyp(precise(stale_constant));
        precise_work = precise(stale_width);
        roproto.clear();
        roproto.num = product({linear_poly(1, 0), quadratic_poly(1, 0, 0.75L)});
        roproto.den = poly_of_roots(butterworth_poles(3));
        ro = roproto;
        ro.lowpass_to_bandpass(0.1L);
        adjust_band_pass_reflection_zeros(true, true);
        return ro.num;
    };
    const polyl a = run(0.5L, 7);
    const polyl b = run(0.02L, -3);
    ASSERT_EQ(a.or, b.or);
    for (int i = 0; i <= a.or; ++i) EXPECT_EQ(a.co[i], b.co[i]) << i;
    // The band-pass numerator with (s + 1)^2 divided out and s^2 - 1 multiplied in.
    polyl n = product({linear_poly(1, 0), quadratic_poly(1, 0, 0.75L)}).lowpass_to_bandpass(0.1L);
    n = divide(n, quadratic_poly(1, 2, 1)).num * quadratic_poly(1, 0, -1);
    if (n.co[0] < 0) n.negate();
    n.trim();
    polyl got = a;
    const long double lead = got.co[got.or];
    ASSERT_EQ(got.or, n.or);
    long double scale = 0;
    for (int i = 0; i <= n.or; ++i) scale = std::max(scale, std::fabs(n.co[i]));
    for (int i = 0; i <= n.or; ++i) EXPECT_LE(std::fabs(got.co[i] / lead - n.co[i]), 4096 * eps * scale) << i;
}

// An even "Zig Zag" band pass with equal terminations: only the even symmetry of the numerator.
TEST_F(ReflectionZeros, EvenZigZagForcesEvenNumerator)
{
    minimum_inductor(4, 0.3);
    rlvalue = rgvalue;
    ro.num = prototype_test::poly({1, 1e-12L, 2, -3e-13L, 1});
    ro.den = prototype_test::poly({2, 3, 4, 3, 1});
    adjust_band_pass_reflection_zeros(false, false);
    EXPECT_EQ(ro.num.co[1], 0);
    EXPECT_EQ(ro.num.co[3], 0);
    EXPECT_EQ(ro.num.co[2], 2);
    EXPECT_EQ(roproto.num.co[4], 1);
}

// The narrow-and-high rule.
TEST(NarrowAndHigh, Thresholds)
{
    EXPECT_FALSE(narrow_and_high(5, 0.01L));
    EXPECT_TRUE(narrow_and_high(6, 0.049L));
    EXPECT_FALSE(narrow_and_high(6, 0.05L));
    EXPECT_TRUE(narrow_and_high(9, 0.1L));
    EXPECT_FALSE(narrow_and_high(9, 0.15L));
    EXPECT_TRUE(narrow_and_high(10, 0.2L));
    EXPECT_TRUE(narrow_and_high(12, 0.9L));
    EXPECT_FALSE(narrow_and_high(12, 1.0L));
    EXPECT_TRUE(narrow_and_high(14, 5.0L));
}

}  // namespace
