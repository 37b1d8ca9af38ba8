// Hourglass prototype: reciprocity |K(jw)| |K(j/w)| = 1, the equiripple stop band, the closed
// form of order 2, the even-order maps (checked against the frequency maps of the two
// translations applied to the plain design), the band form, and the driver's scale search on
// rational functions whose crossing is known in closed form.
#include "approx/hourglass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "numeric/capacity.h"
#include "numeric/notice.h"
#include "inverse_band_test_support.h"
#include "prototype_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace hourglass_test_file {

namespace {

using namespace prototype_test;
using namespace inverse_band_test;

// The fixed point is found to a change of 1e-21 in |N(j)|; the reciprocal and equiripple
// relations hold to the rounding of the order-n products on top of that.
long double design_tolerance(int n)
{
    return 4096 * eps * std::pow(2.0L, static_cast<long double>(n));
}

class HourglassFixture : public ::testing::Test {
protected:
    design_guard guard;
    model_controls controls;
    RecordingNoticeSink notices;
    long double saved_passfhi = passfhi;
    long double saved_entered = entered_centre;
    double saved_stopdb = stopdb, saved_stopdbhi = stopdbhi;
    double saved_stopfreq = stopfreq, saved_stopfreqhi = stopfreqhi;
    std::uint8_t saved_ldb = ldb, saved_lfliphi = lfliphi;
    std::uint8_t saved_fp = force_even_pass, saved_fs = force_even_stop;
    ~HourglassFixture() override
    {
        passfhi = saved_passfhi;
        entered_centre = saved_entered;
        stopdb = saved_stopdb;
        stopdbhi = saved_stopdbhi;
        stopfreq = saved_stopfreq;
        stopfreqhi = saved_stopfreqhi;
        ldb = saved_ldb;
        lfliphi = saved_lfliphi;
        force_even_pass = saved_fp;
        force_even_stop = saved_fs;
    }
    void low_pass(int n, long double wp)
    {
        low_pass_design(n);
        itype = 5;
        ldb = 0;
        lfliphi = 0;
        force_even_pass = force_even_stop = 0;
        passf = wp;
        atten = 1;
        ks.param.norder = n;
    }
    poly2l design(int n, long double wp)
    {
        low_pass(n, wp);
        hourglass_prototype();
        EXPECT_EQ(ks.val, 1);
        return ks;
    }
};

struct symmetric_case {
    int n;
    long double wp;
};

void PrintTo(const symmetric_case& c, std::ostream* os)
{
    *os << "n" << c.n << "_wp" << static_cast<int>(c.wp * 100);
}

class HourglassOrders : public HourglassFixture,
                        public ::testing::WithParamInterface<symmetric_case> {};

// |K(j)| = 1 and |K(jw)| |K(j/w)| = 1: the pass band mirrors the stop band. The transmission
// zeros lie on the jw axis above wp and the reflection zeros are their reciprocals.
TEST_P(HourglassOrders, IsReciprocal)
{
    const symmetric_case& c = GetParam();
    const poly2l k = design(c.n, c.wp);
    const long double tol = design_tolerance(c.n);
    EXPECT_NEAR(magnitude_jw(k, 1), 1.0L, 64 * eps);
    for (int i = 1; i <= 400; ++i) {
        const long double w = i / 40.0L;
        EXPECT_NEAR(magnitude_jw(k, w) * magnitude_jw(k, 1 / w), 1.0L, tol) << static_cast<double>(w);
    }

    const std::vector<long double> poles = axis_frequencies(k.den);
    const std::vector<long double> zeros = axis_frequencies(k.num);
    ASSERT_EQ(poles.size(), static_cast<size_t>(c.n / 2));
    ASSERT_EQ(zeros.size(), poles.size());
    for (size_t i = 0; i < poles.size(); ++i) {
        EXPECT_GT(poles[i], c.wp) << i;
        EXPECT_NEAR(zeros[i] * poles[poles.size() - 1 - i], 1.0L, tol) << i;
    }
    if (c.n % 2) {
        EXPECT_EQ(k.num.co[0], 0.0L);
        EXPECT_EQ(k.num.or, c.n);
        EXPECT_EQ(k.den.or, c.n - 1);
    }
}

// The stop band from wp is equiripple: every local minimum of |K| between wp and the
// transmission zeros (and beyond the highest one) equals |K(j wp)|, and no value above wp lies
// below it.
TEST_P(HourglassOrders, StopBandIsEquiripple)
{
    const symmetric_case& c = GetParam();
    const poly2l k = design(c.n, c.wp);
    const long double tol = design_tolerance(c.n);
    const long double level = magnitude_jw(k, c.wp);
    std::vector<long double> edges{c.wp};
    for (long double w : axis_frequencies(k.den)) edges.push_back(w);
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        EXPECT_NEAR(local_minimum(k, edges[i], edges[i + 1]) / level, 1.0L, std::sqrt(tol)) << i;
    if (c.n % 2 == 0) {
        // The limit at infinity is the ratio of the leading coefficients.
        EXPECT_NEAR(std::fabs(k.num.co[c.n] / k.den.co[c.n]) / level, 1.0L, tol);
    }
    for (int i = 0; i <= 3000; ++i) {
        const long double w = c.wp * (1 + i / 100.0L);
        EXPECT_GE(magnitude_jw(k, w), level * (1 - tol)) << static_cast<double>(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HourglassOrders,
                         ::testing::Values(symmetric_case{1, 1.5L}, symmetric_case{2, 1.5L},
                                           symmetric_case{3, 1.3L}, symmetric_case{4, 2.0L},
                                           symmetric_case{5, 1.5L}, symmetric_case{6, 1.2L},
                                           symmetric_case{7, 1.6L}, symmetric_case{8, 1.4L},
                                           symmetric_case{10, 1.5L}, symmetric_case{12, 1.3L},
                                           symmetric_case{16, 1.4L}, symmetric_case{20, 1.3L}),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

// Order 2 in closed form: K = (1 - W^2 s'^2 ...) with the transmission zero W,
// W^2 = wp^2 + sqrt(wp^4 - 1), which makes |K(j wp)| equal to |K(j inf)| = W^2.
TEST_F(HourglassFixture, OrderTwoClosedForm)
{
    for (long double wp : {1.2L, 1.5L, 3.0L}) {
        const poly2l k = design(2, wp);
        const long double W2 = wp * wp + std::sqrt(wp * wp * wp * wp - 1);
        const std::vector<long double> poles = axis_frequencies(k.den);
        ASSERT_EQ(poles.size(), 1u);
        EXPECT_NEAR(poles[0] * poles[0] / W2, 1.0L, design_tolerance(2));
        for (int i = 1; i <= 100; ++i) {
            const long double w = i / 20.0L;
            const long double want = std::fabs((1 - W2 * w * w) / (W2 - w * w));
            EXPECT_NEAR(magnitude_jw(k, w) / want, 1.0L, design_tolerance(2)) << static_cast<double>(w);
        }
    }
}

// The zig-zag option of an odd order spreads the transmission zeros inside the iteration: the
// zeros differ from the plain design's, and the fixed point is still reciprocal.
TEST_F(HourglassFixture, ZigZagSpreadsAndStaysReciprocal)
{
    for (int n : {5, 7, 9}) {
        controls->ZigZag->SetChecked(false);
        const poly2l plain = design(n, 1.5L);
        low_pass(n, 1.5L);
        controls->ZigZag->SetChecked(true);
        hourglass_prototype();
        ASSERT_EQ(ks.val, 1);
        const std::vector<long double> spread = axis_frequencies(ks.den);
        const std::vector<long double> before = axis_frequencies(plain.den);
        ASSERT_EQ(spread.size(), before.size());
        long double moved = 0;
        for (size_t i = 0; i < spread.size(); ++i)
            moved = std::max(moved, std::fabs(spread[i] / before[i] - 1));
        EXPECT_GT(moved, 1e-3L) << n;
        for (int i = 1; i <= 200; ++i) {
            const long double w = i / 20.0L;
            EXPECT_NEAR(magnitude_jw(ks, w) * magnitude_jw(ks, 1 / w), 1.0L, design_tolerance(n))
                << n << " at " << static_cast<double>(w);
        }
    }
}

// An order beyond the equiripple numerator's list (45 values) is refused with the capacity
// report of that routine, and K is not marked valid.
TEST_F(HourglassFixture, OrderBeyondTheNumeratorListIsRefused)
{
    const long before = capacity_refusal_count();
    low_pass(46, 1.5L);
    ks.val = 1;
    hourglass_prototype();
    EXPECT_EQ(ks.val, 0);
    EXPECT_GT(capacity_refusal_count(), before);
}

// A stop-band ratio not above 1 designs with 1.2 and leaves passf as it is.
TEST_F(HourglassFixture, RatioNotAboveOneUsesTheFallback)
{
    const poly2l want = design(4, 1.2L);
    const poly2l got = design(4, 0.9L);
    EXPECT_EQ(passf, 0.9L);
    EXPECT_TRUE(same_poly(got.num, want.num, 0));
    EXPECT_TRUE(same_poly(got.den, want.den, 0));
}

// ---------------------------------------------------------------------------------------------
// Even-order options

// Mod Pass alone: the lowest reflection zero a goes to the origin by w'^2 = w^2 (1 - a^2) + a^2,
// so |K(jw)| = |K_plain(j w')|; Mod Stop does not run and the design is not repeated.
TEST_F(HourglassFixture, ModPassMapsTheLowestReflectionZeroToTheOrigin)
{
    for (int n : {4, 6}) {
        const poly2l plain = design(n, 1.5L);
        const long double a = axis_frequencies(plain.num).front();
        low_pass(n, 1.5L);
        evenor = 1;
        controls->EvenPass->SetChecked(true);
        hourglass_prototype();
        ASSERT_EQ(ks.val, 1);
        EXPECT_EQ(ks.num.co[0], 0.0L);
        EXPECT_EQ(ks.num.co[1], 0.0L);
        EXPECT_EQ(ks.den.or, n);
        for (int i = 1; i <= 300; ++i) {
            const long double w = i / 50.0L;
            const long double w1 = std::sqrt(w * w * (1 - a * a) + a * a);
            // Compared through atan, which keeps the comparison absolute near the zeros and
            // the poles, where the magnitude is most sensitive to their rounding.
            EXPECT_NEAR(std::atan(magnitude_jw(ks, w)), std::atan(magnitude_jw(plain, w1)),
                        design_tolerance(n))
                << n << " at " << static_cast<double>(w);
        }
    }
}

// Mod Stop: the highest transmission zero W goes to infinity by w'^2 = W w^2 / (W - 1 + w^2).
// The first pass gives the correction x = F / passf (F from the mapped edge), and the second
// designs with wp2 = passf x: the result is the plain design of wp2 seen through the map.
TEST_F(HourglassFixture, ModStopRepeatsWithTheCorrectedRatio)
{
    for (int n : {4, 6}) {
        const long double p = 1.5L;
        const poly2l first = design(n, p);
        const long double W1 = std::pow(axis_frequencies(first.den).back(), 2);
        const long double G = std::fabs((W1 - 1) * p * p / (W1 - p * p));
        const long double wp2 = std::sqrt((p * p - 1) * (p * p - 1) / (G - 1) + 1);
        const poly2l second = design(n, wp2);
        const long double W2 = std::pow(axis_frequencies(second.den).back(), 2);

        low_pass(n, p);
        evenor = 1;
        controls->EvenStop->SetChecked(true);
        hourglass_prototype();
        ASSERT_EQ(ks.val, 1);
        EXPECT_EQ(passf, p);
        EXPECT_EQ(ks.den.or, n - 2);
        const long double c = magnitude_jw(ks, 1);
        for (int i = 1; i <= 300; ++i) {
            const long double w = i / 50.0L;
            const long double w1 = std::sqrt(W2 * w * w / (W2 - 1 + w * w));
            EXPECT_NEAR(std::atan(magnitude_jw(ks, w)), std::atan(c * magnitude_jw(second, w1)),
                        design_tolerance(n))
                << n << " at " << static_cast<double>(w);
        }
    }
}

// Mod Pass and Mod Stop together: the reflection map w^2 -> (w^2 - a^2) / (1 - a^2) moves the
// poles too, and the top pair sent to infinity is the moved one. Expected: the plain design of
// the second pass seen through both maps, with the correction of the first pass computed from
// the moved top pole.
TEST_F(HourglassFixture, ModPassAndModStopWorkOnTheMovedPoles)
{
    auto moved_top = [](const poly2l& k) {
        const long double a = axis_frequencies(k.num).front();
        const long double p = axis_frequencies(k.den).back();
        return std::make_pair(a, (p * p - a * a) / (1 - a * a));
    };
    for (int n : {4, 6}) {
        const long double p = 1.5L;
        const auto [a1, W1] = moved_top(design(n, p));
        const long double G = std::fabs((W1 - 1) * p * p / (W1 - p * p));
        const long double wp2 = std::sqrt((p * p - 1) * (p * p - 1) / (G - 1) + 1);
        const poly2l second = design(n, wp2);
        const auto [a2, W2] = moved_top(second);
        (void)a1;

        low_pass(n, p);
        evenor = 1;
        controls->EvenPass->SetChecked(true);
        controls->EvenStop->SetChecked(true);
        hourglass_prototype();
        ASSERT_EQ(ks.val, 1);
        EXPECT_EQ(ks.den.or, n - 2);
        const long double c = magnitude_jw(ks, 1);
        for (int i = 1; i <= 300; ++i) {
            const long double w = i / 50.0L;
            const long double w1 = std::sqrt(W2 * w * w / (W2 - 1 + w * w));
            const long double w2 = std::sqrt(w1 * w1 * (1 - a2 * a2) + a2 * a2);
            EXPECT_NEAR(std::atan(magnitude_jw(ks, w)), std::atan(c * magnitude_jw(second, w2)),
                        design_tolerance(n))
                << n << " at " << static_cast<double>(w);
        }
    }
}

// With the even-order modification in force but neither move asked for, nothing is moved, so
// there is no correction either: the design is not repeated (with passf squared) and equals
// the plain one.
TEST_F(HourglassFixture, NoMoveNoSecondPass)
{
    const poly2l plain = design(6, 1.5L);
    low_pass(6, 1.5L);
    evenor = 1;
    hourglass_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.num, plain.num, 0));
    EXPECT_TRUE(same_poly(ks.den, plain.den, 0));
    EXPECT_NEAR(passf_work, 1.5L, 4 * eps);
}

// ---------------------------------------------------------------------------------------------
// Band form

struct band_case {
    int lo, hi;
    long double p_lo, p_hi;
};

void PrintTo(const band_case& c, std::ostream* os) { *os << "orders" << c.lo << "_" << c.hi; }

class HourglassBand : public HourglassFixture, public ::testing::WithParamInterface<band_case> {
protected:
    void band(const band_case& c)
    {
        asymmetric_band_pass(c.lo, c.hi);
        itype = 5;
        ldb = 0;
        lfliphi = 0;
        atten = 1;
        passf = c.p_lo;
        passfhi = c.p_hi;
        ks.param.plasym = 1;
        entered_centre = 1;
    }
};

// The reflection zeros lie on the jw axis inside the band, the transmission zeros on it outside
// the band, the mean magnitude at the two band edges is 1, the stop edges follow the inverse band
// map with the two stop-band ratios, and the band edges are the user's again.
TEST_P(HourglassBand, ZerosAroundTheBandAndUnitEdgeMean)
{
    const band_case& c = GetParam();
    band(c);
    hourglass_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(bw1, 0.8);
    EXPECT_EQ(bw2, 1.25);
    EXPECT_EQ(cutfr, 1.0);
    // The band edges as the design holds them: doubles.
    const long double a = 0.8, b = 1.25;
    EXPECT_NEAR((magnitude_jw(ks, a) + magnitude_jw(ks, b)) / 2, 1.0L, 64 * eps);
    for (long double w : axis_frequencies(ks.num)) EXPECT_TRUE(w > a && w < b) << static_cast<double>(w);
    for (long double w : axis_frequencies(ks.den)) EXPECT_TRUE(w < a || w > b) << static_cast<double>(w);
    expect_stop_edges(c.p_lo, c.p_hi);
}

INSTANTIATE_TEST_SUITE_P(Cases, HourglassBand,
                         ::testing::Values(band_case{3, 2, 1.5L, 1.6L}, band_case{4, 2, 1.5L, 1.6L},
                                           band_case{4, 4, 1.5L, 1.7L}, band_case{5, 3, 1.4L, 1.6L},
                                           band_case{6, 4, 1.5L, 1.5L}),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

// A high-side ratio of 0 (or a low-side ratio not above 1) makes both ratios 1.2.
TEST_F(HourglassFixture, BandRatiosFallBackTogether)
{
    asymmetric_band_pass(4, 2);
    itype = 5;
    atten = 1;
    passf = 1.5L;
    passfhi = 0;
    ks.param.plasym = 1;
    hourglass_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(passf, 1.2L);
    EXPECT_EQ(passfhi, 1.2L);
}

// A refused inner Chebyshev I design (here: no pass-band ripple) leaves K invalid.
TEST_F(HourglassFixture, RefusedInnerDesignLeavesKInvalid)
{
    asymmetric_band_pass(4, 2);
    itype = 5;
    atten = 1;
    passf = 1.5L;
    passfhi = 1.6L;
    ks.param.plasym = 1;
    dbrip = 0;
    ks.val = 1;
    hourglass_prototype();
    EXPECT_EQ(ks.val, 0);
    EXPECT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(bw1, 0.8);
    EXPECT_EQ(bw2, 1.25);
}

// A narrow band is designed widened and handed back with the user's edges.
TEST_F(HourglassFixture, NarrowBandEdgesComeBack)
{
    narrow_band_pass(4, 2);
    itype = 5;
    atten = 1;
    passf = 1.5L;
    passfhi = 1.6L;
    ks.param.plasym = 1;
    entered_centre = 1;
    hourglass_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(narrow_band, 1);
    EXPECT_EQ(bw1, 0.95);
    EXPECT_EQ(bw2, 1.05);
    EXPECT_EQ(bw, 0.1);
    EXPECT_EQ(cutfr, 1.0);
}

}  // namespace

}  // namespace hourglass_test_file
