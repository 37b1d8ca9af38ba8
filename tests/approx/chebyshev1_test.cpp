// Chebyshev I prototype: the equiripple function and its poles, the band-edge move, the
// stop-band zeros, the even-order zero matching and the prototype zero set.
#include "approx/chebyshev1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/guarded.h"
#include "numeric/special.h"
#include "numeric/notice.h"
#include "prototype_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace chebyshev1_test_file {

namespace {

using namespace prototype_test;

class Chebyshev1 : public ::testing::Test {
protected:
    void SetUp() override { low_pass_design(5); }
    design_guard guard;
    model_controls controls;
    RecordingNoticeSink notices;

    void expect_one_notice(const char* line1, const char* line2 = "")
    {
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].title, "ERROR!");
        EXPECT_EQ(notices.notices[0].line1, line1);
        EXPECT_EQ(notices.notices[0].line2, line2);
    }
};

// The largest |K(jw)| over a fine grid of [from, to] (by the independent evaluation).
long double grid_peak(const poly2l& k, long double from, long double to)
{
    long double peak = 0;
    for (int i = 0; i <= 20000; ++i) peak = std::fmax(peak, magnitude_jw(k, from + (to - from) * i / 20000));
    return peak;
}

TEST_F(Chebyshev1, ZeroRippleIsRefusedBeforeTheOrder)
{
    dbrip = 0;
    norder = 0;
    ks.val = 1;
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    expect_one_notice("Passband Ripple Cannot be Zero");
}

TEST_F(Chebyshev1, OrderBelowOneIsRefused)
{
    norder = 0;
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    expect_one_notice("Chebyshev Type I Filter Minimum Order Is 1.");
}

TEST_F(Chebyshev1, EntrySetsTheStopEdgeWorkValue)
{
    passf = 3;
    chebyshev1_prototype();
    EXPECT_EQ(passf_work, -9);
}

TEST_F(Chebyshev1, OrderOneIsK_EqualsS)
{
    norder = 1;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.num, poly({0, 1}), 0));
    EXPECT_TRUE(same_poly(ks.den, polyl_one, 0));
}

// The poles of 1/(1 + e^2 P_n(s) P_n(-s)) are s_k = -sinh(a) sin t_k + j cosh(a) cos t_k with
// a = asinh(1/e)/n and t_k = (2k - 1) pi / (2n): each closed-form pole must make
// 1 + e^2 K(s) K(-s) vanish, to the rounding bound of evaluating K there.
class Chebyshev1Order : public Chebyshev1, public ::testing::WithParamInterface<int> {};

TEST_P(Chebyshev1Order, PolesLieOnTheSinhCoshEllipse)
{
    const int n = GetParam();
    norder = n;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.den, polyl_one, 0));
    ASSERT_EQ(ks.num.or, n);
    const long double a = std::asinh(1 / atten) / n;
    for (int k = 1; k <= n; ++k) {
        const long double t = (2 * k - 1) * pi / (2 * n);
        const cld s(-std::sinh(a) * std::sin(t), std::cosh(a) * std::cos(t));
        const cld residual = 1.0L + atten * atten * value_at(ks, s) * value_at(ks, -s);
        // Rounding bound: the sum of the magnitudes of the terms of K at |s|, squared.
        long double terms = 0;
        for (int i = ks.num.or; i >= 0; --i) terms = terms * std::abs(s) + std::fabs(ks.num.co[i]);
        const long double bound = 64 * n * eps * atten * atten * terms * terms;
        EXPECT_LE(std::abs(residual), bound) << "order " << n << " pole " << k;
    }
    EXPECT_EQ(gprzero.or, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, Chebyshev1Order, ::testing::Range(1, 21),
                         [](const auto& info) { return "Order" + std::to_string(info.param); });

// Without the standard cut-off the band edge moves to the cut-off attenuation: |K(j)| = 1 with
// the ripple factor of that attenuation, the ripple itself unchanged.
TEST_F(Chebyshev1, CutOffAttenuationMovesTheBandEdge)
{
    stcut = 0;
    dbcut = -3.0;
    const long double ripple_factor = atten;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const long double e_c = std::sqrt(std::pow(10.0L, 0.3L) - 1);
    EXPECT_NEAR(static_cast<double>(atten), static_cast<double>(e_c), 1e-18);
    EXPECT_NEAR(static_cast<double>(cutdel),
                static_cast<double>(std::cosh(std::acosh(e_c / ripple_factor) / 5)), 1e-15);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1)), 1.0, 1e-15);
    // The ripple peaks stay at e_ripple / e_c of the new level.
    const long double peak = grid_peak(ks, 0, 1 / cutdel);
    EXPECT_NEAR(static_cast<double>(peak * e_c), static_cast<double>(ripple_factor), 1e-9);
}

TEST_F(Chebyshev1, CutOffAtTheRippleLeavesKAsItIs)
{
    stcut = 0;
    dbcut = -0.5;
    const long double ripple_factor = atten;
    chebyshev1_prototype();
    EXPECT_NEAR(static_cast<double>(cutdel), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(atten), static_cast<double>(ripple_factor), 1e-15);
    EXPECT_TRUE(same_poly(ks.num, poly({0, 5, 0, 20, 0, 16}), 64));
}

// The equiripple function with transmission zeros: |N(jw)| divided by the product of the
// normalised zero factors |D_k(jw)/D_k(0)| peaks at 1 over the pass band and is 1 at w = 1.
long double reduced_peak(const poly2l& k, const std::vector<polyl>& factors, long double& at_edge)
{
    auto reduced = [&](long double w) {
        long double v = std::abs(value_at(k.num, cld(0, w)));
        for (const polyl& f : factors) v /= std::abs(value_at(f, cld(0, w)) / f.co[0]);
        return v;
    };
    long double peak = 0;
    for (int i = 0; i <= 20000; ++i) peak = std::fmax(peak, reduced(i / 20000.0L));
    at_edge = reduced(1);
    return peak;
}

TEST_F(Chebyshev1, TransmissionZerosKeepTheRippleEqual)
{
    add_zero(-2.5L);
    add_zero(1.5L);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const polyl f1 = poly({2.25L, 0, 1});
    const polyl f2 = poly({-6.25L, 0, 1});
    EXPECT_TRUE(same_poly(ks.den, f1 * f2, 16));
    long double edge = 0;
    const long double peak = reduced_peak(ks, {f1, f2}, edge);
    EXPECT_NEAR(static_cast<double>(edge), 1.0, 1e-12);
    EXPECT_LE(peak, 1 + 1e-12L);
    // The jw-axis zero is a transmission zero: K grows without bound there.
    EXPECT_GT(magnitude_jw(ks, 1.5L - 1e-9L), 1e6L);
}

TEST_F(Chebyshev1, ZerosBeyondHalfTheOrderDoNotEnterTheDenominator)
{
    add_zero(3);
    add_zero(-2.5L);
    add_zero(1.5L);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.den, poly({2.25L, 0, 1}) * poly({-6.25L, 0, 1}), 16));
}

TEST_F(Chebyshev1, EqualModuliKeepTheirTableOrder)
{
    norder = 2;
    add_zero(-2);
    add_zero(2);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.den, poly({-4, 0, 1}), 0));
}

TEST_F(Chebyshev1, OffAxisZerosGiveTheirQuartic)
{
    norder = 6;
    add_zero(1.5L, 1.0L);
    add_zero(2);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const long double m2 = 1.5L * 1.5L + 1;
    const polyl quartic = poly({m2 * m2, 0, 2 * (1 - 1.5L * 1.5L), 0, 1});
    const polyl pair = poly({4, 0, 1});
    EXPECT_TRUE(same_poly(ks.den, quartic * pair, 64));
    long double edge = 0;
    const long double peak = reduced_peak(ks, {quartic, pair}, edge);
    EXPECT_NEAR(static_cast<double>(edge), 1.0, 1e-12);
    EXPECT_LE(peak, 1 + 1e-12L);
}

struct inside_case {
    const char* name;
    long double x;
    bool evenor;
};

void PrintTo(const inside_case& c, std::ostream* os) { *os << c.name; }

class Chebyshev1InsideZero : public Chebyshev1, public ::testing::WithParamInterface<inside_case> {};

TEST_P(Chebyshev1InsideZero, IsRefused)
{
    add_zero(GetParam().x);
    evenor = GetParam().evenor;
    ks.val = 1;
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    if (GetParam().evenor)
        expect_one_notice("Unable to Compute Filter", "Uncheck EvenOrder Mod and Try Again");
    else
        expect_one_notice("Unable to Compute Filter");
}

INSTANTIATE_TEST_SUITE_P(Zeros, Chebyshev1InsideZero,
                         ::testing::Values(inside_case{"AtTheEdge", 1, false},
                                           inside_case{"Inside", 0.5L, false},
                                           inside_case{"AtTheEdgeEvenOrder", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chebyshev1, ZeroJustAboveTheEdgeIsTaken)
{
    add_zero(1 + 1e-6L);
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
}

// The even-order modification without zeros needs one pass: the reflection zeros move to the
// origin and the iteration ends at once.
TEST_F(Chebyshev1, EvenOrderModificationWithoutZeros)
{
    norder = 4;
    evenor = 1;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(ks.num.or, 4);
    EXPECT_EQ(ks.num.co[0], 0);
    EXPECT_EQ(ks.num.co[1], 0);
    EXPECT_TRUE(notices.notices.empty());
}

// With a transmission zero the iteration moves the nominal zero until the modified function
// has its transmission zero where the user put it.
TEST_F(Chebyshev1, EvenOrderModificationPutsTheZeroWhereTheUserDid)
{
    norder = 4;
    evenor = 1;
    add_zero(2);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const rootl r = ks.den.roots();
    ASSERT_EQ(r.or, 2);
    EXPECT_NEAR(static_cast<double>(std::fabs(r.root[1].im)), 2.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(std::fabs(r.root[2].im)), 2.0, 1e-9);
}

// The prototype zero set: one root per entry in table order with its sequence number; an entry
// at the origin adds nothing.
TEST_F(Chebyshev1, ZeroSetFollowsTheTable)
{
    norder = 8;
    add_zero(2);
    add_zero(-3);
    add_zero(1.5L, 0.5L);
    add_zero(0);
    add_zero(4);
    for (int i = 1; i <= 5; ++i) iseq[i] = 10 * i;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    ASSERT_EQ(gprzero.or, 4);
    EXPECT_EQ(gprzero.root[1], complexl(0, 2));
    EXPECT_EQ(gprzero.root[2], complexl(3, 0));
    EXPECT_EQ(gprzero.root[3], complexl(1.5L, 0.5L));
    EXPECT_EQ(gprzero.root[4], complexl(0, 4));
    EXPECT_EQ(gprzero.iseq[1], 10);
    EXPECT_EQ(gprzero.iseq[2], 20);
    EXPECT_EQ(gprzero.iseq[3], 30);
    EXPECT_EQ(gprzero.iseq[4], 50);
}

// More than 20 zeros used to write their sequence numbers past the 21 entries of the table;
// only the first 20 carry one now.
TEST_F(Chebyshev1, SequenceNumbersStopAtTheTwentiethZero)
{
    norder = 3;
    for (int i = 1; i <= 30; ++i) add_zero(1 + i);
    for (int i = 1; i < iseq_count; ++i) iseq[i] = i;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    ASSERT_EQ(gprzero.or, 30);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(gprzero.iseq[i], i);
}

TEST_F(Chebyshev1, OtherTypesLeaveTheZeroSetEmpty)
{
    itype = 4;
    add_zero(2);
    gprzero.append_roots({complexl(1, 1)});
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(gprzero.or, 0);
}

}  // namespace

}  // namespace chebyshev1_test_file
