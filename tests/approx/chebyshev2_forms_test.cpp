// Chebyshev II forms beyond the plain one: the zig-zag spreading, the constricted form (its
// scaling and its refusal), the even-order rebuild with its second pass, and the asymmetric band
// pass and band stop. The expected values come from closed forms of the Chebyshev functions and
// of the even-order frequency map, and from the defining properties of the designs (zeros on the
// jw axis, equiripple stop band, equal edge attenuation), evaluated independently.
#include "approx/chebyshev2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "approx/chebyshev1.h"
#include "numeric/notice.h"
#include "inverse_band_test_support.h"
#include "prototype_test_support.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace chebyshev2_forms_test_file {

namespace {

using namespace prototype_test;
using namespace inverse_band_test;

const long double pi = std::acos(-1.0L);

long double chebyshev_reference(int n, long double x)
{
    if (std::fabs(x) <= 1) return std::cos(n * std::acos(x));
    const long double v = std::cosh(n * std::acosh(std::fabs(x)));
    return (x < 0 && n % 2) ? -v : v;
}

// The coefficient form of T_n loses accuracy geometrically with the order.
long double order_tolerance(int n)
{
    return 64 * eps * std::pow(2.0L, static_cast<long double>(n));
}

// The rebuilt K of the even-order modification passes through a root finding and a product of
// n factors on top of the coefficient form.
long double rebuilt_tolerance(int n)
{
    return 1024 * eps * std::pow(2.0L, static_cast<long double>(n));
}

class Chebyshev2Fixture : public ::testing::Test {
protected:
    design_guard guard;
    model_controls controls;
    RecordingNoticeSink notices;
    double saved_stopdb = stopdb, saved_stopdbhi = stopdbhi;
    double saved_stopfreq = stopfreq, saved_stopfreqhi = stopfreqhi;
    long double saved_passfhi = passfhi;
    long double saved_entered = entered_centre;
    std::uint8_t saved_ldb = ldb, saved_lfliphi = lfliphi;
    ~Chebyshev2Fixture() override
    {
        stopdb = saved_stopdb;
        stopdbhi = saved_stopdbhi;
        stopfreq = saved_stopfreq;
        stopfreqhi = saved_stopfreqhi;
        passfhi = saved_passfhi;
        entered_centre = saved_entered;
        ldb = saved_ldb;
        lfliphi = saved_lfliphi;
    }
    void low_pass(int n, long double wp)
    {
        low_pass_design(n);
        itype = 4;
        ldb = 0;
        lfliphi = 0;
        passf = wp;
        ks.param.norder = n;
    }
};

// ---------------------------------------------------------------------------------------------
// Zig-zag spreading

struct zigzag_case {
    int n;
    long double wp;
    double ratio;  // bw / cutfr
    long double base;
};

void PrintTo(const zigzag_case& c, std::ostream* os)
{
    *os << "n" << c.n << "_ratio" << static_cast<int>(c.ratio * 1000);
}

class Chebyshev2ZigZag : public Chebyshev2Fixture,
                         public ::testing::WithParamInterface<zigzag_case> {};

// The transmission zeros wp / cos((2i - 1) pi / 2n) move to w (1 + (w - w_min) / c) with
// c = base sqrt(max(0.1, bw/cutfr)) (passf / 1.1)^3: the lowest stays, the others move up in
// proportion to their distance from it. The numerator trades one zero at the origin for
// (s + 2 cutfr / bw), formed in multi-precision for the narrow bands.
TEST_P(Chebyshev2ZigZag, SpreadsTheTransmissionZerosFromTheLowest)
{
    const zigzag_case& c = GetParam();
    low_pass(c.n, c.wp);
    bw = c.ratio;
    controls->ZigZag->SetChecked(true);
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);

    std::vector<long double> plain;
    for (int i = 1; i <= c.n / 2; ++i)
        plain.push_back(c.wp / std::cos((2 * i - 1) * pi / (2 * c.n)));
    std::sort(plain.begin(), plain.end());
    const long double spread = c.base * std::sqrt(std::max(0.1L, static_cast<long double>(c.ratio))) *
                               std::pow(c.wp / 1.1L, 3);
    const std::vector<long double> got = axis_frequencies(ks.den);
    ASSERT_EQ(got.size(), plain.size());
    const long double tol = order_tolerance(c.n);
    for (size_t i = 0; i < got.size(); ++i) {
        const long double want = plain[i] * (1 + (plain[i] - plain[0]) / spread);
        EXPECT_NEAR(got[i] / want, 1.0L, tol) << i;
    }
    EXPECT_NEAR(got[0] / plain[0], 1.0L, tol);

    // s^(n-1) (s + 2 / ratio), up to the numerator's scale.
    ASSERT_EQ(ks.num.or, c.n);
    for (int i = 0; i < c.n - 1; ++i) EXPECT_EQ(ks.num.co[i], 0.0L) << i;
    EXPECT_NEAR(ks.num.co[c.n - 1] / ks.num.co[c.n], 2.0L / c.ratio, 64 * eps * (2 / c.ratio));
}

INSTANTIATE_TEST_SUITE_P(Cases, Chebyshev2ZigZag,
                         ::testing::Values(zigzag_case{5, 1.5L, 1.0, 7.5L},
                                           zigzag_case{7, 2.0L, 0.5, 12.0L},
                                           zigzag_case{9, 1.3L, 0.05, 15.0L},
                                           zigzag_case{11, 1.8L, 0.3, 15.0L}),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

// Order 3 (the order field not above 3) keeps the plain transmission zeros.
TEST_F(Chebyshev2Fixture, ZigZagOfOrderThreeDoesNotSpread)
{
    low_pass(3, 1.5L);
    controls->ZigZag->SetChecked(true);
    chebyshev2_prototype();
    const std::vector<long double> got = axis_frequencies(ks.den);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], 1.5L / std::cos(pi / 6), order_tolerance(3));
}

// In dB mode the zig-zag form keeps passf: the driver searches it.
TEST_F(Chebyshev2Fixture, ZigZagInDecibelModeKeepsTheEdgeRatio)
{
    low_pass(5, 1.75L);
    controls->ZigZag->SetChecked(true);
    ldb = 1;
    stopdb = 40;
    atten = 1;
    chebyshev2_prototype();
    EXPECT_EQ(passf, 1.75L);
}

// ---------------------------------------------------------------------------------------------
// Constricted form

struct constricted_case {
    int n;
    double percent;
    long double wp;
};

void PrintTo(const constricted_case& c, std::ostream* os)
{
    *os << "n" << c.n << "_at" << static_cast<int>(c.percent);
}

class Chebyshev2Constricted : public Chebyshev2Fixture,
                              public ::testing::WithParamInterface<constricted_case> {
protected:
    void constricted(const constricted_case& c)
    {
        low_pass(c.n, c.wp);
        constrictvar = constrictorg = 1;
        constrictval = c.percent;
        evenor = 0;
        ks.param.stcut = 1;
    }
};

// K(j) has modulus 1 and the numerator keeps its positive sign whatever the order (the real part
// of K(j) is 0 for odd orders and negative for some even ones). K is the reciprocal image of the
// constricted Chebyshev I numerator N_I, designed on its own with the same settings:
// |K(jw)| = |N_I(j wp)| / |N_I(j wp / w)|; since |N_I| stays within |N_I(j)| on the pass band,
// no value above wp lies below |K(j wp)|. The transmission zeros off the real axis lie on the jw
// axis above wp (an even order has one real pair from the merged real zero of N_I).
TEST_P(Chebyshev2Constricted, ScaledByTheModulusAndReciprocalToChebyshevOne)
{
    const constricted_case& c = GetParam();
    constricted(c);
    evenor = 1;
    itype = 3;
    chebyshev1_prototype();
    ASSERT_EQ(ks.val, 1);
    const polyl n_i = ks.num;

    constricted(c);
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(norder, c.n);
    EXPECT_EQ(evenor, 0);
    EXPECT_EQ(constrictvar, 1);

    EXPECT_NEAR(magnitude_jw(ks, 1), 1.0L, 64 * eps);
    ASSERT_EQ(ks.num.or, c.n);
    EXPECT_GT(ks.num.co[c.n], 0.0L);

    const long double at_wp = std::abs(value_at(n_i, cld(0, c.wp)));
    const long double tol = rebuilt_tolerance(c.n);
    for (int i = 1; i <= 2000; ++i) {
        const long double w = i / 200.0L;
        const long double want = at_wp / std::abs(value_at(n_i, cld(0, c.wp / w)));
        EXPECT_NEAR(magnitude_jw(ks, w) / want, 1.0L, tol) << static_cast<double>(w);
    }

    const std::vector<long double> zeros_w = axis_frequencies(ks.den, true);
    ASSERT_FALSE(zeros_w.empty());
    EXPECT_GT(zeros_w.front(), c.wp);
    const long double edge_value = magnitude_jw(ks, c.wp);
    for (int i = 0; i <= 4000; ++i) {
        const long double w = c.wp * (1 + i / 200.0L);
        EXPECT_GE(magnitude_jw(ks, w), edge_value * (1 - tol)) << static_cast<double>(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Chebyshev2Constricted,
                         ::testing::Values(constricted_case{3, 50, 1.5L},
                                                                                      constricted_case{5, 50, 1.5L},
                                           constricted_case{6, 50, 1.3L},
                                           constricted_case{7, 70, 2.0L}),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

struct refusal_case {
    const char* name;
    int n;
    double percent;
    bool notice;
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

class Chebyshev2ConstrictionRefused : public Chebyshev2Fixture,
                                      public ::testing::WithParamInterface<refusal_case> {};

// A constricted Chebyshev I design that is refused (beyond the limit with its notice, or
// silently by its acceptance test) leaves K invalid, and the design values that the inner call
// changes come back.
TEST_P(Chebyshev2ConstrictionRefused, LeavesKInvalid)
{
    const refusal_case& c = GetParam();
    low_pass(c.n, 1.5L);
    constrictvar = constrictorg = 1;
    constrictval = c.percent;
    evenor = 0;
    stcut = 1;
    ks.param.stcut = 1;
    add_zero(3.0L);
    ks.val = 1;
    chebyshev2_prototype();
    EXPECT_EQ(ks.val, 0);
    EXPECT_EQ(notices.notices.size(), c.notice ? 1u : 0u);
    EXPECT_EQ(evenor, 0);
    EXPECT_EQ(norderhi, 0);
    EXPECT_EQ(zeros.or, 1);
    EXPECT_EQ(stcut, 1);
    EXPECT_EQ(norder, c.n);
    EXPECT_EQ(cutfr, 1.0);
    EXPECT_EQ(bw1, 1.0);
    EXPECT_EQ(bw2, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Chebyshev2ConstrictionRefused,
                         ::testing::Values(refusal_case{"BeyondTheLimit", 5, 90, true},
                                           refusal_case{"TooSmall", 5, 10, false},
                                           refusal_case{"None", 5, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// dB mode: the edge ratio is searched until the stop-band edge has the asked attenuation (to the
// search's 1e-4 dB); passf and its field receive it, the stop edge ends at it, and |K(j)| = 1.
TEST_F(Chebyshev2Fixture, ConstrictedDecibelModeMeetsTheAttenuationAtTheEdge)
{
    for (int n : {5, 6}) {
        low_pass(n, 3.0L);
        constrictvar = constrictorg = 1;
        constrictval = 50;
        ldb = 1;
        stopdb = 40;
        atten = 1;
        chebyshev2_prototype();
        ASSERT_EQ(ks.val, 1) << n;
        const long double m = magnitude_jw(ks, passf);
        const long double loss = 10 * std::log10(1 + atten * atten * m * m);
        EXPECT_NEAR(loss, 40.0L, 1e-4L) << n;
        EXPECT_EQ(ks.param.passf, static_cast<double>(passf));
        EXPECT_NEAR(passf_work, passf, 4 * eps * passf);
        EXPECT_NEAR(magnitude_jw(ks, 1), 1.0L, 64 * eps);
    }
}

// dB mode over the whole stop band: the searched edge has the asked attenuation, and so has
// every stop-band minimum between the transmission zeros and past the last of them, since the
// constricted Chebyshev I numerator stays within its edge value over its pass band. The pass
// band [0, 1] stays within |K(j)| = 1. An odd order has (n - 1)/2 zero pairs on the axis (the
// zero of N_I at the origin goes to infinity); an even order n/2 - 1 and the real zero of N_I's
// merged real root.
TEST_F(Chebyshev2Fixture, ConstrictedDecibelModeMeetsTheAttenuationOverTheStopBand)
{
    // Order 7 needs the larger constriction: at 50 % its constricted Chebyshev I pass band rises
    // above the ripple below the constricted edge and is refused.
    for (const auto& [n, percent] : {std::pair{5, 50.0}, std::pair{6, 50.0}, std::pair{7, 70.0}}) {
        low_pass(n, 3.0L);
        constrictvar = constrictorg = 1;
        constrictval = percent;
        ldb = 1;
        stopdb = 40;
        atten = 1;
        chebyshev2_prototype();
        ASSERT_EQ(ks.val, 1) << n;
        const auto loss = [](long double m) { return 10 * std::log10(1 + atten * atten * m * m); };
        const std::vector<long double> z = axis_frequencies(ks.den, true);
        EXPECT_EQ(static_cast<int>(z.size()), (n - 1) / 2) << n;
        std::vector<long double> edges{passf};
        edges.insert(edges.end(), z.begin(), z.end());
        edges.push_back(100 * z.back());
        for (std::size_t i = 0; i + 1 < edges.size(); ++i)
            EXPECT_GE(loss(local_minimum(ks, edges[i], edges[i + 1])), 40.0L - 1e-4L)
                << n << " between " << static_cast<double>(edges[i]);
        for (int i = 0; i <= 2000; ++i)
            EXPECT_LE(magnitude_jw(ks, i / 2000.0L), 1 + 64 * eps) << n;
    }
}

// ---------------------------------------------------------------------------------------------
// Even-order rebuild

// |T_n| at the argument that the even-order map gives: the rebuilt K satisfies
// |K(jw)| = C / |T_n(wp / w')| with w'^2 = W w^2 / (W - 1 + w^2), W the square of the highest
// transmission zero wp / sin(pi / 2n) that went to infinity.
long double mapped_inverse_chebyshev(int n, long double wp, long double w)
{
    const long double W = std::pow(wp / std::sin(pi / (2 * n)), 2);
    const long double w1 = std::sqrt(W * w * w / (W - 1 + w * w));
    return 1 / std::fabs(chebyshev_reference(n, wp / w1));
}

// The stop edge wp after the map: sqrt((W - 1) wp^2 / (W - wp^2)).
long double mapped_edge(int n, long double wp)
{
    const long double W = std::pow(wp / std::sin(pi / (2 * n)), 2);
    return std::sqrt((W - 1) * wp * wp / (W - wp * wp));
}

class Chebyshev2EvenOrder : public Chebyshev2Fixture, public ::testing::WithParamInterface<int> {};

// Outside dB mode two passes: the first gives the correction x = F / passf with
// F = sqrt((passf^2 - 1)^2 / (G - 1) + 1), G the mapped square of passf, and the second designs
// with wp = passf x = F. The result is the inverse Chebyshev function of the second pass seen
// through the even-order map, and the stop edge is that pass's edge after the map.
TEST_P(Chebyshev2EvenOrder, TwoPassesOutsideDecibelMode)
{
    const int n = GetParam();
    const long double p = 2.0L;
    low_pass(n, p);
    evenor = 1;
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    const long double G = std::pow(mapped_edge(n, p), 2);
    const long double wp2 = std::sqrt((p * p - 1) * (p * p - 1) / (G - 1) + 1);
    EXPECT_NEAR(passf_work, mapped_edge(n, wp2), rebuilt_tolerance(n) * wp2);
    EXPECT_EQ(passf, p);
    EXPECT_EQ(ks.den.or, n - 2);
    const long double c = magnitude_jw(ks, 1) / mapped_inverse_chebyshev(n, wp2, 1);
    for (int i = 1; i <= 300; ++i) {
        const long double w = i / 50.0L;
        const long double want = c * mapped_inverse_chebyshev(n, wp2, w);
        EXPECT_NEAR(magnitude_jw(ks, w) / want, 1.0L, rebuilt_tolerance(n)) << static_cast<double>(w);
    }
}

// In dB mode one pass: wp comes from the attenuation and the stop edge is its mapped image,
// which is also the ratio the design states (the mapped design reaches the attenuation there; at
// wp, the ratio before the map, it is short of it: order 4, 45 dB, 38.7 dB at 2.286).
TEST_P(Chebyshev2EvenOrder, OnePassInDecibelMode)
{
    const int n = GetParam();
    low_pass(n, 3.0L);
    evenor = 1;
    ldb = 1;
    stopdb = 40;
    atten = 1;
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    const long double e = std::sqrt(std::pow(10.0L, 4.0L) - 1);
    const long double wp = std::cosh(std::acosh(e) / n);
    EXPECT_NEAR(passf_work, mapped_edge(n, wp), rebuilt_tolerance(n) * wp);
    EXPECT_EQ(passf, passf_work);
    const long double c = magnitude_jw(ks, 1) / mapped_inverse_chebyshev(n, wp, 1);
    for (int i = 1; i <= 300; ++i) {
        const long double w = i / 50.0L;
        EXPECT_NEAR(magnitude_jw(ks, w) / (c * mapped_inverse_chebyshev(n, wp, w)), 1.0L,
                    rebuilt_tolerance(n))
            << static_cast<double>(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, Chebyshev2EvenOrder, ::testing::Values(4, 6, 8, 12),
                         [](const auto& info) { return "Order" + std::to_string(info.param); });

// ---------------------------------------------------------------------------------------------
// Asymmetric band pass and band stop

class Chebyshev2Band : public Chebyshev2Fixture {
protected:
    void band(int lo, int hi, long double p_lo, long double p_hi)
    {
        asymmetric_band_pass(lo, hi);
        itype = 4;
        ldb = 0;
        lfliphi = 0;
        passf = p_lo;
        passfhi = p_hi;
        ks.param.plasym = 1;
        ks.param.norder = lo;
        ks.param.norderhi = hi;
        entered_centre = 1;
    }
};

struct band_case {
    int lo, hi;
    long double p_lo, p_hi;
};

void PrintTo(const band_case& c, std::ostream* os) { *os << "orders" << c.lo << "_" << c.hi; }

class Chebyshev2BandOrders : public Chebyshev2Band, public ::testing::WithParamInterface<band_case> {};

// Every reflection zero sits at the band centre, the transmission zeros lie on the jw axis
// outside the band, the two band edges have the same attenuation, and the band edges are the
// user's again afterwards.
TEST_P(Chebyshev2BandOrders, ZerosOutsideTheBandAndBalancedEdges)
{
    const band_case& c = GetParam();
    band(c.lo, c.hi, c.p_lo, c.p_hi);
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(bw1, 0.8);
    EXPECT_EQ(bw2, 1.25);

    // The balancing iteration stops within 1e-12 of equal logarithms.
    const long double a = 0.8L, b = 1.25L;
    EXPECT_NEAR(std::log(magnitude_jw(ks, a) / magnitude_jw(ks, b)), 0.0L, 1e-12L);
    for (long double w : axis_frequencies(ks.den)) EXPECT_TRUE(w < a || w > b) << static_cast<double>(w);

    // Numerator (s^2 + 1)^m (s + 1)^(N mod 2) with s scaled by the balancing factor x = rmid,
    // compared coefficient by coefficient relative to the leading one. rmid is a double, so the
    // comparison is to the double's precision.
    const int total = c.lo + c.hi;
    const long double x = ks.param.rmid;
    polyl want = pow(quadratic_poly(x * x, 0, 1), total / 2);
    if (total % 2) want *= linear_poly(x, 1);
    ASSERT_EQ(ks.num.or, total);
    const long double lead = ks.num.co[total] / want.co[total];
    for (int i = 0; i <= total; ++i)
        EXPECT_NEAR(ks.num.co[i] / lead, want.co[i],
                    8 * std::numeric_limits<double>::epsilon() * total *
                        std::max(1.0L, std::fabs(want.co[i])))
            << i;
    expect_stop_edges(c.p_lo, c.p_hi);
}

INSTANTIATE_TEST_SUITE_P(Cases, Chebyshev2BandOrders,
                         ::testing::Values(band_case{3, 2, 1.5L, 1.5L}, band_case{4, 4, 1.4L, 1.8L},
                                           band_case{5, 3, 1.5L, 1.3L}, band_case{6, 4, 1.6L, 1.6L}),
                         [](const auto& info) {
                             std::ostringstream s;
                             PrintTo(info.param, &s);
                             return s.str();
                         });

// High-side order 2 with the even-order modification: only one side keeps a stop edge.
TEST_F(Chebyshev2Band, OneSidedStopEdgeForHighOrderTwoWithEvenMod)
{
    band(4, 2, 1.5L, 1.5L);
    evenor = 1;
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(stopfreqhi, 0.0);
    EXPECT_EQ(ks.param.stopfreqhi, 0.0);
    EXPECT_EQ(stopdbhi, stopdb);
    EXPECT_EQ(stopfreq, ks.param.stopfreq);
}

// The band stop is the inverse of the Chebyshev I band pass: |K| >= 1 over the band with 1 at
// both edges, the ripple factor from the stop-band attenuation, and the class flags back.
TEST_F(Chebyshev2Band, BandStopIsTheInverseBandPass)
{
    band(3, 3, 1.5L, 1.7L);
    bpass = 0;
    bstop = 1;
    stopdb = 30;
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(bstop, 1);
    EXPECT_EQ(bpass, 0);
    EXPECT_NEAR(atten, std::sqrt(std::pow(10.0L, 3.0L) - 1), 64 * eps * atten);
    for (int i = 0; i <= 1000; ++i) {
        const long double w = 0.8L + (1.25L - 0.8L) * i / 1000;
        EXPECT_GE(magnitude_jw(ks, w), 1 - 1024 * eps) << static_cast<double>(w);
    }
}

// A narrow band is designed widened and handed back with the user's edges.
TEST_F(Chebyshev2Band, NarrowBandEdgesComeBack)
{
    band(4, 2, 1.5L, 1.6L);
    narrow_band_pass(4, 2);
    chebyshev2_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(narrow_band, 1);
    EXPECT_EQ(bw1, 0.95);
    EXPECT_EQ(bw2, 1.05);
    EXPECT_EQ(bw, 0.1);
    EXPECT_EQ(cutfr, 1.0);
}

// A high-side order without a band class has no asymmetric form: nothing valid comes back.
TEST_F(Chebyshev2Band, NoBandClassIsNotMarkedValid)
{
    band(3, 2, 1.5L, 1.7L);
    bpass = 0;
    ks.val = 1;
    chebyshev2_prototype();
    EXPECT_EQ(ks.val, 0);
}

}  // namespace

}  // namespace chebyshev2_forms_test_file
