// Elliptic prototype, asymmetric band pass: K(s) evaluated independently on the jw axis. The
// pass band between the band edges is equiripple with |K| = 1 at both edges and at every peak;
// the achieved stop-band attenuations are those of the outermost stop-band minima, which a
// golden-section search over |K(jw)| finds here; with the stop band in dB they are the asked ones.
#include "approx/elliptic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "numeric/notice.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;

// The extremum of |K(jw)| in [a, b] by golden-section search (a maximum when `largest`).
long double golden_extremum(const poly2l& k, long double a, long double b, bool largest)
{
    const long double g = (std::sqrt(5.0L) - 1) / 2;
    auto f = [&](long double w) {
        const long double m = magnitude_jw(k, w);
        return largest ? -m : m;
    };
    long double x1 = b - g * (b - a), x2 = a + g * (b - a);
    long double f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 200 && b - a > 0; ++i) {
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = f(x2);
        }
    }
    return largest ? -std::min(f1, f2) : std::min(f1, f2);
}

// The local extrema of |K(jw)| on a geometric grid over [a, b], each refined.
std::vector<std::pair<long double, long double>> local_extrema(const poly2l& k, long double a,
                                                               long double b, bool largest)
{
    const int n = 20000;
    const long double q = std::pow(b / a, 1.0L / n);
    std::vector<std::pair<long double, long double>> out;
    long double w0 = a, w1 = a * q;
    long double m0 = magnitude_jw(k, w0), m1 = magnitude_jw(k, w1);
    for (int i = 2; i <= n; ++i) {
        const long double w2 = w1 * q;
        const long double m2 = magnitude_jw(k, w2);
        const bool hit = largest ? (m1 >= m0 && m1 >= m2) : (m1 <= m0 && m1 <= m2);
        if (hit) out.emplace_back(w1, golden_extremum(k, w0, w2, largest));
        w0 = w1;
        w1 = w2;
        m0 = m1;
        m1 = m2;
    }
    return out;
}

// The outermost stop-band minima of |K(jw)|: the highest above the upper band edge and the
// lowest below the lower one (0 when a side has none).
struct outer_minima {
    long double upper = 0, lower = 0;
    bool both = false;
};

outer_minima stop_band_minima(const poly2l& k)
{
    const long double w1 = bw1 / cutfr, w2 = bw2 / cutfr;
    const auto upper = local_extrema(k, w2, 100 * w2, false);
    const auto lower = local_extrema(k, w1 / 100, w1, false);
    outer_minima m;
    if (!upper.empty()) m.upper = upper.back().second;
    if (!lower.empty()) m.lower = lower.front().second;
    m.both = !upper.empty() && !lower.empty();
    return m;
}

long double attenuation_db(long double m)
{
    return 10 * std::log10(1 + atten * atten * m * m);
}

struct asymmetric_case {
    int lo, hi;
    long double p, phi;  // passf, passfhi
};

void PrintTo(const asymmetric_case& c, std::ostream* os)
{
    *os << "n" << c.lo << "_" << c.hi << "_r" << static_cast<double>(c.p) << "_"
        << static_cast<double>(c.phi);
}

class EllipticAsymmetric : public ::testing::TestWithParam<asymmetric_case> {
protected:
    design_guard guard;
    model_controls controls;
    void design(bool decibel = false, double low_db = 0, double high_db = 0)
    {
        const asymmetric_case& c = GetParam();
        asymmetric_band_pass(c.lo, c.hi);
        itype = 6;
        passf = c.p;
        passfhi = c.phi;
        ks.param.plasym = 1;
        ks.param.cutfr = cutfr;
        hipas = high_pass_class;
        ldb = decibel;
        stopdb = low_db;
        stopdbhi = high_db;
        RecordingNoticeSink notices;
        elliptic_prototype();
        EXPECT_TRUE(notices.notices.empty());
    }
    std::uint8_t high_pass_class = 0;
    static long double tolerance(int n)
    {
        return 64 * eps * std::pow(4.0L, static_cast<long double>(n));
    }
};

// Equiripple between the band edges 0.8 and 1.25: |K| = 1 at both edges and at every peak, never
// above 1, and a reflection zero between each two peaks.
TEST_P(EllipticAsymmetric, EquiripplePassBandBetweenTheEdges)
{
    design();
    ASSERT_EQ(ks.val, 1);
    const asymmetric_case& c = GetParam();
    const int n = c.lo + c.hi;
    const long double tol = tolerance(n);
    const long double w1 = bw1 / cutfr, w2 = bw2 / cutfr;
    EXPECT_NEAR(magnitude_jw(ks, w1), 1.0L, tol);
    EXPECT_NEAR(magnitude_jw(ks, w2), 1.0L, tol);
    const auto peaks = local_extrema(ks, w1, w2, true);
    const auto dips = local_extrema(ks, w1, w2, false);
    EXPECT_EQ(static_cast<int>(dips.size()), n / 2);
    EXPECT_EQ(static_cast<int>(peaks.size()), n / 2 - 1);
    for (const auto& p : peaks) EXPECT_NEAR(p.second, 1.0L, tol) << p.first;
    for (const auto& d : dips) EXPECT_LT(d.second, tol) << d.first;
    // The band edges and the user's ratios read the same afterwards.
    EXPECT_EQ(bw1, 0.8);
    EXPECT_EQ(bw2, 1.25);
    EXPECT_EQ(passf, c.p);
    EXPECT_EQ(passfhi, c.phi);
}

// The reported attenuations are those of the outermost stop-band minima: stopdb at the highest
// one, stopdbhi at the lowest; the stop-band frequencies are the ones K carries.
TEST_P(EllipticAsymmetric, ReportedAttenuationsAreTheOutermostMinima)
{
    design();
    ASSERT_EQ(ks.val, 1);
    const outer_minima m = stop_band_minima(ks);
    ASSERT_TRUE(m.both);
    const long double tol_db = 1e4L * eps * 10;
    EXPECT_NEAR(stopdb, attenuation_db(m.upper), tol_db);
    EXPECT_NEAR(stopdbhi, attenuation_db(m.lower), tol_db);
    EXPECT_EQ(stopfreq, ks.param.stopfreq);
    EXPECT_EQ(stopfreqhi, ks.param.stopfreqhi);
}

const asymmetric_case ratio_cases[] = {
    {4, 2, 1.5L, 1.5L}, {3, 3, 1.5L, 2.0L}, {4, 4, 1.3L, 1.8L}, {2, 4, 1.6L, 1.4L},
    {5, 3, 1.4L, 1.7L}, {6, 4, 1.2L, 1.5L}, {8, 6, 1.1L, 1.2L}, {10, 10, 1.05L, 1.1L},
};

INSTANTIATE_TEST_SUITE_P(Ratios, EllipticAsymmetric, ::testing::ValuesIn(ratio_cases), printed_name());

class EllipticAsymmetricDecibel : public EllipticAsymmetric {};

// With the stop band in dB on both sides the ratios move until the outermost minima give the
// asked attenuations. The matching stops when the ratios move by less than 1e-6, which bounds
// the agreement to that move times the slope of the attenuation in the ratio (below 100 dB per
// unit here): 1e-4 dB.
TEST_P(EllipticAsymmetricDecibel, BothSidesReachTheAskedAttenuation)
{
    design(true, 50.0, 35.0);
    ASSERT_EQ(ks.val, 1);
    const outer_minima m = stop_band_minima(ks);
    ASSERT_TRUE(m.both);
    EXPECT_NEAR(attenuation_db(m.upper), 50.0L, 1e-4L);
    EXPECT_NEAR(attenuation_db(m.lower), 35.0L, 1e-4L);
    EXPECT_EQ(ks.param.passf, static_cast<double>(passf));
    EXPECT_EQ(ks.param.passfhi, static_cast<double>(passfhi));
    EXPECT_NEAR(magnitude_jw(ks, bw1 / cutfr), 1.0L, tolerance(GetParam().lo + GetParam().hi));
}

const asymmetric_case decibel_cases[] = {{4, 4, 1.5L, 1.5L}, {5, 3, 1.5L, 1.5L}, {6, 4, 1.5L, 1.5L},
                                         {3, 5, 1.5L, 1.5L}};

INSTANTIATE_TEST_SUITE_P(Decibels, EllipticAsymmetricDecibel, ::testing::ValuesIn(decibel_cases),
                         printed_name());

class EllipticAsymmetricLowSide : public EllipticAsymmetric {};

// A high side of order 1 takes no part: one ratio moves for the low side's attenuation and the
// high side takes the same ratio; no high-side stop-band frequency is reported.
TEST_P(EllipticAsymmetricLowSide, OneRatioReachesTheAskedAttenuation)
{
    design(true, 40.0, 30.0);
    ASSERT_EQ(ks.val, 1);
    const outer_minima m = stop_band_minima(ks);
    ASSERT_GT(m.upper, 0);
    EXPECT_NEAR(attenuation_db(m.upper), 40.0L, 1e-4L);
    EXPECT_EQ(passfhi, passf);
    EXPECT_EQ(stopfreqhi, 0.0);
    EXPECT_EQ(ks.param.stopfreqhi, 0.0);
}

// The high-pass class with one side taking no part: K is the same function as for the other
// classes (the class only chooses which edge is reported), the upper stop-band frequency is
// cleared and the lower one, below the pass band, is reported in its place; both attenuations
// are that of the outermost stop-band minimum (ratio given), or stay the asked ones (dB given,
// where that minimum meets the low side's).
TEST_P(EllipticAsymmetricLowSide, HighPassClassReportsTheLowerStopEdge)
{
    for (bool decibel : {false, true}) {
        high_pass_class = 0;
        design(decibel, 40.0, 30.0);
        ASSERT_EQ(ks.val, 1);
        const poly2l other_class = ks;
        const double other_upper_edge = stopfreq;
        EXPECT_GT(other_upper_edge, bw2);
        EXPECT_EQ(stopfreqhi, 0.0);

        high_pass_class = 1;
        design(decibel, 40.0, 30.0);
        ASSERT_EQ(ks.val, 1);
        ASSERT_EQ(ks.num.or, other_class.num.or);
        ASSERT_EQ(ks.den.or, other_class.den.or);
        for (int i = 0; i <= ks.num.or; ++i) EXPECT_EQ(ks.num.co[i], other_class.num.co[i]) << i;
        for (int i = 0; i <= ks.den.or; ++i) EXPECT_EQ(ks.den.co[i], other_class.den.co[i]) << i;
        EXPECT_EQ(stopfreq, 0.0);
        EXPECT_EQ(ks.param.stopfreq, 0.0);
        EXPECT_EQ(stopfreqhi, ks.param.stopfreqhi);
        EXPECT_GT(stopfreqhi, 0.0);
        EXPECT_LT(stopfreqhi, bw1);
        const outer_minima m = stop_band_minima(ks);
        ASSERT_GT(m.upper, 0);
        if (decibel) {
            EXPECT_EQ(stopdb, 40.0);
            EXPECT_EQ(stopdbhi, 30.0);
            EXPECT_NEAR(attenuation_db(m.upper), 40.0L, 1e-4L);
        } else {
            const long double tol_db = 1e4L * eps * 10;
            EXPECT_NEAR(stopdb, attenuation_db(m.upper), tol_db);
            EXPECT_EQ(stopdbhi, stopdb);
        }
    }
}

const asymmetric_case low_side_cases[] = {{3, 1, 1.5L, 1.5L}, {5, 1, 1.5L, 1.5L}, {7, 1, 1.4L, 1.4L}};

INSTANTIATE_TEST_SUITE_P(Decibels, EllipticAsymmetricLowSide, ::testing::ValuesIn(low_side_cases),
                         printed_name());

// A narrow asymmetric band is designed on the widened band and the user's band edges come back.
TEST(EllipticAsymmetricNarrow, WidenedBandAndEdgesRestored)
{
    design_guard guard;
    model_controls controls;
    narrow_band_pass(4, 2);
    itype = 6;
    passf = passfhi = 1.5L;
    ks.param.plasym = 1;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(cutfr, 1.0);
    EXPECT_EQ(bw, 0.1);
    EXPECT_EQ(bw1, 0.95);
    EXPECT_EQ(bw2, 1.05);
    // The widened band for a total order 6: width 0.1999 centred geometrically at 1.
    const long double k = 0.1999L;
    const long double hi = (std::sqrt(k * k + 4) + k) / 2;
    EXPECT_NEAR(magnitude_jw(ks, 1 / hi), 1.0L, 64 * eps * 4096);
    EXPECT_NEAR(magnitude_jw(ks, hi), 1.0L, 64 * eps * 4096);
}

}  // namespace
