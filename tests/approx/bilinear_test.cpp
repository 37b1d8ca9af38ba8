// Bilinear transformation: closed forms of the second-order Butterworth low pass with and
// without prewarping, the frequency identity, zeros at infinity, round trips, the band-edge
// prewarp of band designs.
#include "approx/bilinear.h"
#include "approx/transfer_links.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "design/design_state.h"
#include "design/specification.h"
#include "digital_test_support.h"

namespace {

using namespace digital_test;

param low_pass_param(long double wc, long double T)
{
    param p;
    p.lopas = 1;
    p.cutfr = static_cast<double>(wc);
    p.tn = static_cast<double>(T);
    return p;
}

// wc^2/(s^2 + sqrt(2) wc s + wc^2).
polys2l butterworth2(long double wc)
{
    return section({wc * wc}, {wc * wc, std::numbers::sqrt2_v<long double> * wc, 1});
}

// The closed form of the Butterworth section through s = K (z - 1)/(z + 1), r = K/wc: numerator
// (z + 1)^2, denominator (r^2 + sqrt2 r + 1) z^2 + 2 (1 - r^2) z + (r^2 - sqrt2 r + 1), over the
// leading term.
void butterworth2_closed_form(long double r, polysl& num, polysl& den)
{
    const long double s2 = std::numbers::sqrt2_v<long double>;
    const long double lead = r * r + s2 * r + 1;
    // The middle coefficient is the sum of 2 and -2 r^2; the polynomial sum's cancellation rule
    // (relative 1e-10) makes it exactly 0 when they nearly cancel (r = 1: a quarter-rate cut-off).
    const long double middle = std::fabs(1 - r * r) < 1e-10L * (1 + r * r) ? 0 : 2 * (1 - r * r);
    num = spoly({1 / lead, 2 / lead, 1 / lead});
    den = spoly({(r * r - s2 * r + 1) / lead, middle / lead, 1});
}

struct butterworth_case {
    const char* name;
    long double wcT;  // cut-off times the sample interval
    bool prewarp;
};

void PrintTo(const butterworth_case& c, std::ostream* os)
{
    *os << c.name;
}

class BilinearButterworth : public ::testing::TestWithParam<butterworth_case> {};

// With s = K (z - 1)/(z + 1) and c = K/wc: numerator (z + 1)^2, denominator
// (c^2 + sqrt2 c + 1) z^2 + 2 (1 - c^2) z + (c^2 - sqrt2 c + 1), all over the leading term.
TEST_P(BilinearButterworth, EqualsTheClosedForm)
{
    const butterworth_case& c = GetParam();
    // T and the cut-off are held as doubles by the interface and the param block.
    const long double T = 0.0009765625L;
    const long double wc = static_cast<double>(c.wcT / T);
    const long double K = c.prewarp ? wc / std::tan(wc * T / 2) : 2 / T;
    polysl num;
    polysl den;
    butterworth2_closed_form(K / wc, num, den);

    auto src = form({butterworth2(wc)}, 1, false, low_pass_param(wc, T));
    auto dst = std::make_unique<polyml>();
    bilinear_transform_sections(*src, *dst, static_cast<double>(T), c.prewarp);

    ASSERT_EQ(dst->npol, 1);
    polysl whole_num = dst->section[1].num;
    whole_num *= dst->k;
    EXPECT_TRUE(same_poly(whole_num, num, 64));
    EXPECT_TRUE(same_poly(dst->section[1].den, den, 64));
    EXPECT_TRUE(same_poly(polysl(dst->meml[1].num), num, 64));
    EXPECT_TRUE(same_poly(polysl(dst->meml[1].den), den, 64));
    // The section takes the whole-function param block.
    EXPECT_EQ(dst->section[1].param, src->meml[1].param);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BilinearButterworth,
    ::testing::Values(butterworth_case{"quarter_rate_prewarped", std::numbers::pi_v<long double> / 2, true},
                      butterworth_case{"quarter_rate_plain", std::numbers::pi_v<long double> / 2, false},
                      butterworth_case{"low_cut_prewarped", 0.05L, true},
                      butterworth_case{"low_cut_plain", 0.05L, false},
                      butterworth_case{"high_cut_prewarped", 2.5L, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The published coefficients of the quarter-rate design: b = [0.292893, 0.585786, 0.292893],
// a = [1, 0, 0.171573], that is b0 = 1/(2 + sqrt 2) and a2 = (2 - sqrt 2)/(2 + sqrt 2).
TEST(Bilinear, QuarterRatePrewarpedMatchesThePublishedCoefficients)
{
    // The cut-off pi/2 (a quarter of the sample rate at T = 1) is held as a double, whose tangent
    // of the half angle differs from 1 by the rounding of the double: the exact closed form at
    // that cut-off, then the published six digits.
    const long double wc = static_cast<double>(std::numbers::pi_v<long double> / 2);
    auto src = form({butterworth2(wc)}, 1, false, low_pass_param(wc, 1));
    auto dst = std::make_unique<polyml>();
    bilinear_transform_sections(*src, *dst, 1.0, true);
    polysl b;
    polysl a;
    butterworth2_closed_form(1 / std::tan(wc / 2), b, a);
    const polysl num = polysl(dst->meml[1].num);
    const polysl den = polysl(dst->meml[1].den);
    EXPECT_EQ(den.co[1], 0);
    EXPECT_TRUE(same_poly(num, b, 64));
    EXPECT_TRUE(same_poly(den, a, 64));
    // Ascending powers of z: co[2] multiplies z^0 of the 1/z form.
    const double published_b[] = {0.292893, 0.585786, 0.292893};
    const double published_a[] = {1, 0, 0.171573};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(static_cast<double>(num.co[2 - i]), published_b[i], 5e-7) << i;
        EXPECT_NEAR(static_cast<double>(den.co[2 - i]), published_a[i], 5e-7) << i;
    }
}

// First order a/(s + a) without prewarp: (a/(2/T + a)) (z + 1) over z + (a - 2/T)/(2/T + a);
// with prewarp at wc = a the digital value at e^(j a T) equals the analog value at j a.
TEST(BilinearSection, FirstOrderLowPass)
{
    const long double a = 300;
    const long double T = 0.0009765625L;
    polys2l s = section({a}, {a, 1});
    s.param = low_pass_param(a, T);
    const polys2l z = bilinear_section(s, static_cast<double>(T), false);
    const long double K = 2 / T;
    EXPECT_TRUE(same_poly(z.num, spoly({a / (K + a), a / (K + a)}), 16));
    EXPECT_TRUE(same_poly(z.den, spoly({(a - K) / (K + a), 1}), 16));

    const polys2l w = bilinear_section(s, static_cast<double>(T), true);
    const cld at = std::exp(cld(0, a * T));
    const cld analog = value_at(s, cld(0, a));
    EXPECT_LT(std::abs(value_at(w, at) - analog), 64 * eps);
}

// Every frequency w maps to the digital frequency 2 atan(w T/2)/T (no prewarp): the analog
// value at j w equals the digital value there.
TEST(BilinearSection, FrequencyAxisIsWarpedByTheTangent)
{
    const long double T = 0.0078125L;
    polys2l s = section({0, 0, 4}, {100, 3, 1});  // 4 s^2/(s^2 + 3 s + 100)
    s.param = low_pass_param(10, T);
    const polys2l z = bilinear_section(s, static_cast<double>(T), false);
    for (long double w : {0.5L, 5.0L, 10.0L, 50.0L, 150.0L}) {
        const long double wd = 2 * std::atan(w * T / 2) / T;
        const cld dv = value_at(z, std::exp(cld(0, wd * T)));
        const cld av = value_at(s, cld(0, w));
        EXPECT_LT(std::abs(dv - av), 256 * eps * std::max<long double>(1, std::abs(av))) << w;
    }
}

// Zeros at infinity map to z = -1: an all-pole second-order section gets (z + 1)^2.
TEST(BilinearSection, ZerosAtInfinityMapToMinusOne)
{
    polys2l s = section({5}, {5, 2, 1});
    const polys2l z = bilinear_section(s, 0.1, false);
    ASSERT_EQ(z.num.or, 2);
    EXPECT_TRUE(within(z.num.co[0], z.num.co[2], 16, z.num.co[2]));
    EXPECT_TRUE(within(z.num.co[1], 2 * z.num.co[2], 16, z.num.co[2]));
    EXPECT_EQ(z.den.co[2], 1);
}

struct round_trip_case {
    const char* name;
    polys2l s;
    double T;
};

void PrintTo(const round_trip_case& c, std::ostream* os)
{
    *os << c.name;
}

class BilinearRoundTrip : public ::testing::TestWithParam<round_trip_case> {};

TEST_P(BilinearRoundTrip, InverseReturnsTheSection)
{
    const round_trip_case& c = GetParam();
    polys2l z = bilinear_section(c.s, c.T, false);
    z.param.tn = c.T;
    const polys2l back = inverse_bilinear_section(z, false);
    polys2l expected = normalized(c.s);
    EXPECT_TRUE(same_poly(back.num, expected.num, 4096)) << c.name;
    EXPECT_TRUE(same_poly(back.den, expected.den, 4096)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BilinearRoundTrip,
    ::testing::Values(round_trip_case{"first_order", section({3}, {3, 1}), 0.1},
                      round_trip_case{"second_order_low", section({2}, {2, 0.5L, 1}), 0.05},
                      round_trip_case{"band_pass", section({0, 0.7L}, {1.5L, 0.7L, 1}), 0.2},
                      round_trip_case{"notch", section({4, 0, 1}, {4, 0.3L, 1}), 0.1},
                      round_trip_case{"high_pass", section({0, 0, 1}, {1, 1.4L, 1}), 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

// With prewarp the inverse uses the same scale as the forward mapping.
TEST(BilinearRoundTrip, PrewarpedInverse)
{
    polys2l s = section({9}, {9, 4.2L, 1});
    s.param = low_pass_param(3, 0.4L);
    const polys2l z = bilinear_section(s, 0.4, true);
    const polys2l back = inverse_bilinear_section(z, true);
    EXPECT_TRUE(same_poly(back.num, s.num, 4096));
    EXPECT_TRUE(same_poly(back.den, s.den, 4096));
}

TEST(BilinearTransform, EmptyCascadeKeepsItsGain)
{
    auto src = form({}, 2.5L, false, low_pass_param(1, 0.1L));
    auto dst = std::make_unique<polyml>();
    bilinear_transform_sections(*src, *dst, 0.1, false);
    EXPECT_EQ(dst->npol, 0);
    EXPECT_EQ(dst->section[0].num.or, 0);
    EXPECT_EQ(dst->section[0].num.co[0], 2.5L);
    EXPECT_EQ(dst->section[0].den.co[0], 1);
    EXPECT_EQ(dst->meml[1].num.or, 0);
    EXPECT_EQ(dst->meml[1].num.co[0], 2.5L);
    EXPECT_EQ(dst->meml[1].den.co[0], 1);
}

// The copy transforms into the shared scratch cascade and returns what it holds.
TEST(BilinearTransform, CopyEqualsTheDirectResult)
{
    auto src = form({section({2}, {2, 0.5L, 1}), section({3}, {3, 1})}, 1.5L, false,
                    low_pass_param(1, 0.1L));
    auto direct = std::make_unique<polyml>();
    auto copy_src = std::make_unique<polyml>(*src);
    bilinear_transform_sections(*src, *direct, 0.1, false);
    auto copy = std::make_unique<polyml>(bilinear_transform_sections_copy(*copy_src, 0.1, false));
    ASSERT_EQ(copy->npol, 2);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_TRUE(same_poly(copy->section[i].num, direct->section[i].num, 0)) << i;
        EXPECT_TRUE(same_poly(copy->section[i].den, direct->section[i].den, 0)) << i;
    }
    // The whole function is the product of the sections: at z = 1 it equals G(s = 0) = 1.5, to
    // the rounding of its coefficients magnified by the cancellation in their sums.
    const polyl& n = copy->meml[1].num;
    const polyl& d = copy->meml[1].den;
    long double n_abs = 0, n_sum = 0, d_abs = 0, d_sum = 0;
    for (int i = 0; i <= n.or; ++i) n_abs += std::fabs(n.co[i]), n_sum += n.co[i];
    for (int i = 0; i <= d.or; ++i) d_abs += std::fabs(d.co[i]), d_sum += d.co[i];
    const long double condition = n_abs / std::fabs(n_sum) + d_abs / std::fabs(d_sum);
    EXPECT_TRUE(within(copy->meml[1].evaluate(1.0L), 1.5L, 16 * condition, 1.5L));
}

// Band designs: the band edges are prewarped by tangents and the continuous design rebuilt
// through the installed driver; the frequency globals come back and gs is left stale.
class BandPrewarp : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_driver_ = transfer_hooks.compute_continuous_transfer;
        saved_ = {bw1, bw2, cutfr, bw};
        calls_ = 0;
        transfer_hooks.compute_continuous_transfer = [] {
            ++calls_;
            seen_ = {bw1, bw2, cutfr, bw};
            seen_quiet_ = quiet_checks;
            seen_prewarp_ = prewarp;
        };
    }
    void TearDown() override
    {
        transfer_hooks.compute_continuous_transfer = saved_driver_;
        bw1 = saved_[0];
        bw2 = saved_[1];
        cutfr = saved_[2];
        bw = saved_[3];
        prewarp = 0;
        quiet_checks = 0;
    }
    static inline int calls_ = 0;
    static inline std::array<double, 4> seen_{};
    static inline std::uint8_t seen_quiet_ = 0;
    static inline std::uint8_t seen_prewarp_ = 0;

private:
    void (*saved_driver_)() = nullptr;
    std::array<double, 4> saved_{};
};

TEST_F(BandPrewarp, EdgesAreTangentWarpedAndRestored)
{
    const double T = 1e-3;
    bw1 = 1000;
    bw2 = 1500;
    cutfr = std::sqrt(bw1 * bw2);
    bw = bw2 - bw1;
    param p;
    p.bpass = 1;
    p.tn = T;
    p.bw1 = bw1;
    p.bw2 = bw2;
    p.cutfr = cutfr;
    auto src = form({section({0, 1}, {1.5e6L, 100, 1})}, 1, false, p);
    prewarp = 1;
    design_objects().gs.val = 1;
    auto dst = std::make_unique<polyml>();
    bilinear_transform_sections(*src, *dst, T, true);

    ASSERT_EQ(calls_, 1);
    const long double x = 2 / static_cast<long double>(T);
    EXPECT_DOUBLE_EQ(seen_[0], static_cast<double>(x * std::tan(1000 / x)));
    EXPECT_DOUBLE_EQ(seen_[1], static_cast<double>(x * std::tan(1500 / x)));
    // The centre is the geometric mean of the prewarped edges, not the prewarped centre: a
    // band entered as centre and width is rebuilt from those two.
    EXPECT_DOUBLE_EQ(seen_[2], std::sqrt(seen_[0] * seen_[1]));
    EXPECT_GT(std::fabs(seen_[2] - static_cast<double>(x * std::tan(p.cutfr / x))), 1.0);
    EXPECT_DOUBLE_EQ(seen_[3], seen_[1] - seen_[0]);
    EXPECT_EQ(seen_quiet_, 1);
    EXPECT_EQ(seen_prewarp_, 0);
    EXPECT_EQ(bw1, 1000);
    EXPECT_EQ(bw2, 1500);
    EXPECT_EQ(cutfr, p.cutfr);
    EXPECT_EQ(bw, 500);
    EXPECT_EQ(prewarp, 1);
    EXPECT_EQ(quiet_checks, 0);
    EXPECT_EQ(design_objects().gs.val, 0);
}

TEST_F(BandPrewarp, MultiBandDesignsAreNotPrewarped)
{
    param p;
    p.bpass = 1;
    p.npass = 2;
    p.tn = 1e-3;
    bw1 = 1000;
    auto src = form({section({0, 1}, {1.5e6L, 100, 1})}, 1, false, p);
    auto dst = std::make_unique<polyml>();
    bilinear_transform_sections(*src, *dst, 1e-3, true);
    EXPECT_EQ(calls_, 0);
    EXPECT_EQ(bw1, 1000);
}

// While the active synthesis has exchanged the numerators of gsmp, the prewarped rebuild of the
// cascade gets the same exchange again.
TEST_F(BandPrewarp, RebuiltCascadeGetsTheNumeratorExchangeAgain)
{
    const std::uint8_t saved_exchanged = numerators_exchanged;
    polyml& gsmp = design_objects().gsmp;
    auto saved_gsmp = std::make_unique<polyml>(gsmp);
    transfer_hooks.compute_continuous_transfer = [] {
        // The rebuilt cascade: two band-pass sections k s/(s^2 + ...), one on each side of the
        // centre frequency 1.
        polyml& m = design_objects().gsmp;
        m.clear();
        m.npol = 2;
        m.meml[1].param.cutfr = 1;
        m.section[1].num = spoly({0, 2});
        m.section[1].den = spoly({0.25L, 0.1L, 1});
        m.wo[1] = 0.5L;
        m.section[2].num = spoly({0, 3});
        m.section[2].den = spoly({4, 0.2L, 1});
        m.wo[2] = 2;
    };
    numerators_exchanged = 1;
    param p;
    p.bpass = 1;
    p.tn = 0.01;
    p.bw1 = 0.5;
    p.bw2 = 2;
    p.cutfr = 1;
    prewarp_band_edges(*form({}, 1, false, p));
    EXPECT_TRUE(same_poly(gsmp.section[1].num, spoly({2}), 0));
    EXPECT_TRUE(same_poly(gsmp.section[2].num, spoly({0, 0, 3}), 0));
    numerators_exchanged = 0;
    prewarp_band_edges(*form({}, 1, false, p));
    EXPECT_TRUE(same_poly(gsmp.section[1].num, spoly({0, 2}), 0));
    numerators_exchanged = saved_exchanged;
    gsmp = *saved_gsmp;
}

}  // namespace
