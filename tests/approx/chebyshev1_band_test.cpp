// Chebyshev I asymmetric band pass and pass-band constriction: the per-order list design, the
// zero-count checks, the merged real root of an odd order, the constriction limit and its
// notice, and the acceptance test of constricted results.
#include "approx/chebyshev1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "approx/band_zeros.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

// The largest |K(jw)| over a fine grid of [from, to], by the independent evaluation.
long double grid_peak(const poly2l& k, long double from, long double to)
{
    long double peak = 0;
    for (int i = 0; i <= 20000; ++i)
        peak = std::fmax(peak, magnitude_jw(k, from + (to - from) * i / 20000));
    return peak;
}

class Chebyshev1Band : public ::testing::Test {
protected:
    void band_pass(int lo, int hi) { asymmetric_band_pass(lo, hi); }
    void expect_band_restored()
    {
        EXPECT_EQ(cutfr, 1.0);
        EXPECT_EQ(bw1, 0.8);
        EXPECT_EQ(bw2, 1.25);
        EXPECT_EQ(bw, 1.25 - 0.8);
    }
    design_guard guard;
    model_controls controls;
    RecordingNoticeSink notices;
};

struct band_case {
    const char* name;
    int lo, hi;
    long double zx, zy;  // one stop-band zero, or none when zx = 0
    double lower_edge_tolerance = 1e-9;
};

void PrintTo(const band_case& c, std::ostream* os) { *os << c.name; }

class Chebyshev1BandOrders : public Chebyshev1Band, public ::testing::WithParamInterface<band_case> {};

// The asymmetric band pass is equiripple over its band: |K| at most 1 between the band edges
// and 1 at both of them. An odd total order merges its real reflection zeros into one, which
// leaves the lower edge slightly below 1.
TEST_P(Chebyshev1BandOrders, IsEquirippleBetweenTheBandEdges)
{
    const band_case& c = GetParam();
    band_pass(c.lo, c.hi);
    if (c.zx != 0) add_zero(c.zx, c.zy);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    expect_band_restored();
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 0.8L)), 1.0, c.lower_edge_tolerance);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1.25L)), 1.0, 1e-12);
    EXPECT_LE(grid_peak(ks, 0.8L, 1.25L), 1 + 1e-9L);
    EXPECT_EQ(ks.num.or, c.lo + c.hi);
    // The asymmetric scale is the centre the inverse band transformation finds for K's zeros.
    double centre = 0;
    rootl images;
    invert_band_zeros(ks.num, 1.25L / 0.8L, c.hi, 1.0, 1.0, centre, images);
    EXPECT_EQ(ks.param.rmid, centre);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, Chebyshev1BandOrders,
    ::testing::Values(band_case{"Even2_2", 2, 2, 0, 0}, band_case{"Odd3_2", 3, 2, 0, 0, 1e-4},
                      band_case{"Even3_3", 3, 3, 0, 0}, band_case{"Even4_2", 4, 2, 0, 0},
                      band_case{"Odd3_2AxisZero", 3, 2, 2, 0, 1e-3},
                      band_case{"Even3_3ZeroBelow", 3, 3, 0.5L, 0},
                      band_case{"Even2_2OffAxisZero", 2, 2, 1.5L, 0.3L}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chebyshev1Band, OddTotalOrderMergesTheRealRootsIntoOne)
{
    band_pass(3, 2);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const rootl r = ks.num.roots();
    int real = 0;
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].im == 0) ++real;
    EXPECT_EQ(real, 1);
}

TEST_F(Chebyshev1Band, TooManyZerosBelowTheCentreAreRefused)
{
    band_pass(3, 3);
    add_zero(0.5L);
    add_zero(0.7L);
    ks.val = 1;
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "ERROR!");
    EXPECT_EQ(notices.notices[0].line1, "Number of zeros Less Than Center Frequency");
    EXPECT_EQ(notices.notices[0].line2, "Cannot Exceed Half the High Order.");
    expect_band_restored();
}

TEST_F(Chebyshev1Band, TooManyZerosAboveTheCentreAreRefused)
{
    band_pass(2, 3);
    add_zero(1.5L);
    add_zero(2.0L);
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Number of zeros Greater Than Center Frequency");
    EXPECT_EQ(notices.notices[0].line2, "Cannot Exceed Half the Low Order.");
}

TEST_F(Chebyshev1Band, OrdersOfOneSkipTheZeroCount)
{
    band_pass(1, 1);
    add_zero(0.5L);
    chebyshev1_prototype();
    EXPECT_TRUE(notices.notices.empty());
}

// An odd total order with off-axis zeros is taken only when it passes the acceptance test;
// these designs do not (their list lacks the value that evens the order), and end silently.
class Chebyshev1OddOffAxis : public Chebyshev1Band, public ::testing::WithParamInterface<band_case> {};

TEST_P(Chebyshev1OddOffAxis, EndsInvalidWithoutANotice)
{
    const band_case& c = GetParam();
    band_pass(c.lo, c.hi);
    add_zero(c.zx, c.zy);
    ks.val = 1;
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(bw1, 0.8);
    EXPECT_EQ(bw2, 1.25);
}

INSTANTIATE_TEST_SUITE_P(Designs, Chebyshev1OddOffAxis,
                         ::testing::Values(band_case{"Odd3_2", 3, 2, 1.5L, 0.3L},
                                           band_case{"Odd4_3", 4, 3, 1.5L, 0.3L},
                                           band_case{"Odd5_4", 5, 4, 1.5L, 0.3L}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chebyshev1Band, NarrowBandIsWidenedAndRestored)
{
    narrow_band_pass(3, 3);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(narrow_band, 1);
    EXPECT_EQ(bw1, 0.95);
    EXPECT_EQ(bw2, 1.05);
    EXPECT_EQ(bw, 0.1);
}

// A narrow band's zeros are moved into the widened band with the user's centre and width: a
// zero at 1.02 (centre 1, width 0.1, widened to 0.1999) lies at 1 + 0.02 * 1.999 there.
TEST_F(Chebyshev1Band, NarrowBandZerosMoveIntoTheWidenedBand)
{
    narrow_band_pass(3, 3);
    add_zero(1.02L);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const long double moved = 1 + 0.02L * (0.1999L / 0.1L);
    const rootl r = ks.den.roots();
    long double nearest = 1e300L;
    for (int i = 1; i <= r.or; ++i) nearest = std::fmin(nearest, std::fabs(std::fabs(r.root[i].im) - moved));
    EXPECT_LE(nearest, 1e-12L);
    EXPECT_EQ(bw, 0.1);
}

// Numerators compared up to their scale: the same roots.
::testing::AssertionResult same_shape(const polyl& a, const polyl& b)
{
    if (a.or != b.or) return ::testing::AssertionFailure() << "orders " << a.or << " " << b.or;
    polyl scaled = b;
    scaled.scale_poly(a.co[a.or] / b.co[b.or]);
    return same_poly(a, scaled, 1 << 16);
}

// A zero whose list value falls between 1 and the edge ratio is not entered in the list: the
// numerator is that of the design without it.
TEST_F(Chebyshev1Band, ZeroValueBetweenOneAndTheRatioLeavesTheList)
{
    band_pass(2, 2);
    chebyshev1_prototype();
    const polyl plain = ks.num;
    band_pass(2, 2);
    add_zero(1.0L);  // s = 1.25, q = 1.5625: |(q - r^2)/(q - 1)| lies in [1, r^2]
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_shape(ks.num, plain));
}

// Called for another type (the Chebyshev II and hourglass generators), the zero values are not
// placed: the list keeps only 1 and the edge ratio.
TEST_F(Chebyshev1Band, OtherTypesPlaceNoZeroValues)
{
    band_pass(2, 2);
    chebyshev1_prototype();
    const polyl plain = ks.num;
    band_pass(2, 2);
    itype = 4;
    add_zero(2.0L);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(same_shape(ks.num, plain));
    band_pass(2, 2);
    add_zero(2.0L);
    chebyshev1_prototype();
    EXPECT_FALSE(same_shape(ks.num, plain));
}

// ---------------------------------------------------------------------------------------------
// Constriction

class Chebyshev1Constriction : public Chebyshev1Band {
protected:
    void constricted(int n, double percent)
    {
        low_pass_design(n);
        constrictvar = constrictorg = 1;
        constrictval = percent;
    }
    void expect_restored(int n)
    {
        EXPECT_EQ(norder, n);
        EXPECT_EQ(cutfr, 1.0);
        EXPECT_EQ(bw, 1.0);
        EXPECT_EQ(bw1, 1.0);
        EXPECT_EQ(bw2, 1.0);
        EXPECT_EQ(constrictvar, 1);
    }
    std::string limit_line(long double p)
    {
        return "Maximum Passband Constriction For Your Filter Setup Conditions is " +
               format_value(static_cast<double>(p), 4, false, "%") + " ";
    }
};

// The limit is the lowest extremum of the unconstricted design: for P_n the lowest positive
// cos(k pi / n).
struct limit_case {
    int n;
    long double lowest_extremum;
};

void PrintTo(const limit_case& c, std::ostream* os) { *os << "order " << c.n; }

class Chebyshev1ConstrictionLimit : public Chebyshev1Constriction,
                                    public ::testing::WithParamInterface<limit_case> {};

TEST_P(Chebyshev1ConstrictionLimit, BeyondTheLowestExtremumGivesTheNotice)
{
    const limit_case& c = GetParam();
    const long double limit = (1 - c.lowest_extremum) * 100;
    constricted(c.n, static_cast<double>(limit + 0.5L));
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Notice!");
    EXPECT_EQ(notices.notices[0].line1, limit_line(limit));
    EXPECT_EQ(notices.notices[0].line2,
              "Decrease Constriction Percentage or Uncheck \"Constrict Ripple\"");
    expect_restored(c.n);

    // Just inside the limit there is no notice.
    notices.notices.clear();
    constricted(c.n, static_cast<double>(limit - 0.5L));
    chebyshev1_prototype();
    EXPECT_TRUE(notices.notices.empty());
    expect_restored(c.n);
}

INSTANTIATE_TEST_SUITE_P(Orders, Chebyshev1ConstrictionLimit,
                         ::testing::Values(limit_case{3, 0.5L},
                                           limit_case{4, std::cos(pi / 4)},  // 0 is not counted
                                           limit_case{5, std::cos(2 * pi / 5)},
                                           limit_case{8, std::cos(3 * pi / 8)}),
                         [](const auto& info) { return "Order" + std::to_string(info.param.n); });

TEST_F(Chebyshev1Constriction, BandStopLimitIsGivenInTheBandStopTerms)
{
    constricted(5, 90);
    lopas = 0;
    bstop = 1;
    cutfr = 2.0;
    bw = 1.0;
    bw1 = 1.5;
    bw2 = 2.5;
    chebyshev1_prototype();
    ASSERT_EQ(notices.notices.size(), 1u);
    const long double w = std::cos(2 * pi / 5);
    const long double d = w * 2.0L / 1.0L;
    const long double t = std::fabs(1 / d - std::sqrt(1 / (d * d) + 4)) * 0.5L;
    EXPECT_EQ(notices.notices[0].line1, limit_line((1 - t * 2.0L / 1.5L) * 100));
    EXPECT_EQ(bw1, 1.5);
    EXPECT_EQ(bw2, 2.5);
    EXPECT_EQ(cutfr, 2.0);
}

// During a minimum-order search a too-large constriction is silent and leaves the unconstricted
// design in place.
TEST_F(Chebyshev1Constriction, OrderSearchKeepsTheUnconstrictedDesign)
{
    constricted(5, 90);
    order_search_active = 1;
    chebyshev1_prototype();
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(ks.val, 1);
    EXPECT_TRUE(same_poly(ks.num, poly({0, 5, 0, -20, 0, 16}) * -1.0L, 64) ||
                same_poly(ks.num, poly({0, 5, 0, 20, 0, 16}), 64));
    expect_restored(5);
}

TEST_F(Chebyshev1Constriction, OrderOneHasNoLimit)
{
    constricted(1, 99);
    chebyshev1_prototype();
    EXPECT_TRUE(notices.notices.empty());
    expect_restored(1);
}

TEST_F(Chebyshev1Constriction, NoConstrictionEndsInvalid)
{
    constricted(5, 0);
    ks.val = 1;
    chebyshev1_prototype();
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(ks.val, 0);
    expect_restored(5);
}

// The acceptance test used to refuse every constricted result, so no constricted design was
// ever valid. A design whose whole pass band stays within the ripple is now taken: scaled to
// |K(j)| = 1, with a zero at the origin, equiripple near the band edge.
struct constricted_case {
    int n;
    double percent;
};

void PrintTo(const constricted_case& c, std::ostream* os) { *os << c.n << " at " << c.percent << "%"; }

class Chebyshev1ConstrictedDesign : public Chebyshev1Constriction,
                                    public ::testing::WithParamInterface<constricted_case> {};

TEST_P(Chebyshev1ConstrictedDesign, IsValidAndWithinTheRipple)
{
    const constricted_case& c = GetParam();
    constricted(c.n, c.percent);
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    expect_restored(c.n);
    EXPECT_EQ(ks.num.or, c.n);
    EXPECT_EQ(ks.num.co[0], 0);
    EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1)), 1.0, 1e-12);
    EXPECT_LE(grid_peak(ks, 0, 1), 1 + 1e-6L);
}

INSTANTIATE_TEST_SUITE_P(Designs, Chebyshev1ConstrictedDesign,
                         ::testing::Values(constricted_case{3, 30}, constricted_case{3, 50},
                                           constricted_case{5, 50}, constricted_case{6, 50},
                                           constricted_case{7, 70}),
                         [](const auto& info) {
                             return "Order" + std::to_string(info.param.n) + "At" +
                                    std::to_string(static_cast<int>(info.param.percent));
                         });

// A constricted design with stop-band zeros on the axis carries them in its denominator, as
// many pairs as its one-lower order takes (the first in the table); the list of its numerator
// holds the same zeros, so K / s stays equiripple on the constricted band [w1, 1]: its value at
// w1 equals the value 1 at the edge w = 1.
TEST_F(Chebyshev1Constriction, StopBandZerosAreCarriedByTheDenominator)
{
    struct zero_case {
        int n;
        double percent;
        std::vector<long double> zeros;
        int pairs;
    };
    for (const zero_case& c : {zero_case{5, 50, {2.0L}, 1}, zero_case{5, 50, {2.0L, 3.0L}, 2},
                               zero_case{6, 45, {2.0L, 3.0L, 4.0L}, 2}}) {
        constricted(c.n, c.percent);
        for (long double x : c.zeros) add_zero(x);
        chebyshev1_prototype();
        ASSERT_EQ(ks.val, 1) << c.n;
        expect_restored(c.n);
        EXPECT_EQ(ks.den.or, 2 * c.pairs) << c.n;
        for (int i = 0; i < c.pairs; ++i)
            EXPECT_NEAR(static_cast<double>(std::abs(value_at(ks.den, cld(0, c.zeros[i])))), 0.0,
                        1e-9 * static_cast<double>(std::abs(ks.den.co[0])))
                << c.n << " zero " << static_cast<double>(c.zeros[i]);
        EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, 1)), 1.0, 1e-12);
        EXPECT_LE(grid_peak(ks, 0, 1), 1 + 1e-6L);
        if (c.n % 2 != 0) {
            const long double w1 = 1 - c.percent / 100;
            EXPECT_NEAR(static_cast<double>(magnitude_jw(ks, w1) / w1), 1.0, 1e-12) << c.n;
        }
    }
}

// A constriction too small for the order leaves the pass band below the constricted edge above
// the ripple: refused, silently.
TEST_F(Chebyshev1Constriction, DesignAboveTheRippleBelowTheEdgeIsRefused)
{
    constricted(5, 10);
    ks.val = 1;
    chebyshev1_prototype();
    EXPECT_EQ(ks.val, 0);
    EXPECT_TRUE(notices.notices.empty());
    expect_restored(5);
}

// ---------------------------------------------------------------------------------------------
// The acceptance test itself

struct acceptance_case {
    const char* name;
    poly2l k;
    double edge, upper, ratio, attenuation;
    bool accepted;
};

void PrintTo(const acceptance_case& c, std::ostream* os) { *os << c.name; }

class ConstrictedAcceptance : public ::testing::TestWithParam<acceptance_case> {};

TEST_P(ConstrictedAcceptance, Decides)
{
    const acceptance_case& c = GetParam();
    design_guard guard;
    atten = 0.5L;
    EXPECT_EQ(constricted_result_accepted(c.k, c.edge, c.upper, c.ratio, c.attenuation, 0),
              c.accepted);
}

poly2l fraction(const polyl& n, const polyl& d)
{
    poly2l k;
    k.num = n;
    k.den = d;
    return k;
}

// P_5 = 16 s^5 + 20 s^3 + 5 s: |P_5(jw)| = |T_5(w)| <= 1 on [0, 1], 1 at w = 1.
const polyl p5 = poly({0, 5, 0, 20, 0, 16});
// 10 log10(1 + 0.25 T_5(2)^2), T_5(2) = 362.
const double p5_attenuation_at_2 = 10 * std::log10(1 + 0.25 * 362.0 * 362.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstrictedAcceptance,
    ::testing::Values(
        acceptance_case{"EquirippleLowPass", fraction(p5, polyl_one), 0.5, 1, -1, -1, true},
        acceptance_case{"AnyScale", fraction(p5 * 7.0L, polyl_one), 0.5, 1, -1, -1, true},
        acceptance_case{"PeakAboveTheEdgeValue", fraction(p5, polyl_one), 0.5, 0.9, -1, -1, false},
        acceptance_case{"ConstantNumerator", fraction(polyl_one, polyl_one), 0.5, 1, -1, -1, false},
        acceptance_case{"EdgeAtZero", fraction(p5, polyl_one), 0, 1, -1, -1, false},
        acceptance_case{"EdgeAboveUpper", fraction(p5, polyl_one), 1.5, 1, -1, -1, false},
        acceptance_case{"NotANumber", fraction(poly({0, NAN}), polyl_one), 0.5, 1, -1, -1, false},
        // A band-pass shape (a pole at the origin) is judged from its lower edge only.
        acceptance_case{"BandPassFromItsEdge", fraction(poly({1, 0, 2}), poly({0, 1})),
                        1 / std::sqrt(2.0), 1, -1, -1, true},
        acceptance_case{"StopBandMet", fraction(p5, polyl_one), 0.5, 1, 2,
                        p5_attenuation_at_2 - 0.01, true},
        acceptance_case{"StopBandMissed", fraction(p5, polyl_one), 0.5, 1, 2,
                        p5_attenuation_at_2 + 0.01, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConstrictedZigzagAcceptance, UsesTheSameRippleTest)
{
    const poly2l k = fraction(poly({1, 0, 2}), poly({0, 1}));
    EXPECT_TRUE(constricted_zigzag_accepted(k, 1 / std::sqrt(2.0), 1));
    EXPECT_TRUE(constricted_zigzag_accepted(k, 0.5, 1));  // |K| = 1 at 0.5 as well
    EXPECT_FALSE(constricted_zigzag_accepted(k, 0.4, 1));
    EXPECT_FALSE(constricted_zigzag_accepted(k, 0, 1));
}

}  // namespace
