// Elliptic prototype: the fixed-point iteration against the elliptic rational function built
// from Jacobi's sn (tests/approx/elliptic_reference.h).
#include "approx/elliptic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elliptic_reference.h"
#include "numeric/notice.h"
#include "prototype_test_support.h"

namespace {

using namespace prototype_test;
namespace ref = elliptic_reference;

struct elliptic_case {
    int n;
    long double r;  // stop-band to pass-band edge ratio
};

void PrintTo(const elliptic_case& c, std::ostream* os)
{
    *os << "n" << c.n << "_r" << static_cast<double>(c.r);
}

const elliptic_case elliptic_cases[] = {
    {2, 1.5L}, {3, 1.5L}, {4, 1.2L}, {5, 2.0L},  {6, 1.1L},  {7, 1.5L},  {8, 1.3L},
    {9, 3.0L}, {10, 1.5L}, {12, 1.2L}, {13, 1.05L}, {15, 1.1L}, {18, 1.02L}, {20, 1.05L},
};

class EllipticOrder : public ::testing::TestWithParam<elliptic_case> {
protected:
    design_guard guard;
    model_controls controls;
    void design()
    {
        low_pass_design(GetParam().n);
        itype = 6;
        passf = GetParam().r;
        elliptic_prototype();
        ASSERT_EQ(ks.val, 1);
        k = 1.0L / GetParam().r;
        K = ref::complete_k(k);
    }
    long double k = 0, K = 0;
};

// Positive imaginary parts of the roots of p, ascending (zero roots kept).
std::vector<long double> axis_frequencies(const polyl& p)
{
    std::vector<long double> w;
    const rootl r = p.roots();
    for (int i = 1; i <= r.or; ++i)
        if (r.root[i].im >= 0) w.push_back(r.root[i].im);
    std::sort(w.begin(), w.end());
    return w;
}

// The roots of the coefficient form lose accuracy geometrically with the order (the condition
// of polynomial roots), so the tolerance grows as 4^n from 64 eps.
long double order_tolerance(int n)
{
    return 64 * eps * std::pow(4.0L, static_cast<long double>(n));
}

// Reflection zeros at +-j sn(u_i K, k) (and the origin for odd n), transmission zeros at
// +-j / (k sn(u_i K, k)), k = 1/r.
TEST_P(EllipticOrder, ZerosAndPolesAtTheJacobiPoints)
{
    design();
    const int n = GetParam().n;
    const long double tol = order_tolerance(n);
    std::vector<long double> want_z, want_p;
    if (n % 2) want_z.push_back(0);
    for (long double u : ref::zero_arguments(n, K)) {
        want_z.push_back(ref::sn(u, k));
        want_p.push_back(1.0L / (k * ref::sn(u, k)));
    }
    std::sort(want_z.begin(), want_z.end());
    std::sort(want_p.begin(), want_p.end());
    const auto zeros = axis_frequencies(ks.num);
    const auto poles = axis_frequencies(ks.den);
    ASSERT_EQ(zeros.size(), want_z.size());
    ASSERT_EQ(poles.size(), want_p.size());
    EXPECT_EQ(ks.num.or, n);
    EXPECT_EQ(ks.den.or, 2 * (n / 2));
    for (size_t i = 0; i < zeros.size(); ++i) EXPECT_NEAR(zeros[i], want_z[i], tol) << i;
    for (size_t i = 0; i < poles.size(); ++i) EXPECT_NEAR(poles[i] / want_p[i], 1.0L, tol) << i;
}

// |K| reaches exactly 1 at the n + 1 ripple peaks on [-1, 1] and never exceeds it in the pass
// band, so the ripple factor alone sets the pass-band ripple.
TEST_P(EllipticOrder, EquiripplePassBandPeaksAtOne)
{
    design();
    const int n = GetParam().n;
    const long double tol = order_tolerance(n);
    const auto peaks = ref::ripple_peaks(n, k);
    ASSERT_EQ(2 * peaks.size() - (n % 2 == 0 ? 1 : 0), static_cast<size_t>(n + 1));
    for (long double w : peaks) EXPECT_NEAR(std::abs(value_at(ks, cld(0, w))), 1.0L, tol) << w;
    long double peak = 0;
    for (int i = 0; i <= 2000; ++i) peak = std::max(peak, std::abs(value_at(ks, cld(0, i / 2000.0L))));
    EXPECT_LE(peak, 1.0L + tol);
}

// The stop band starts at w = r with |K| = 1/k1 (the discrimination of the degree equation) and
// never falls below it beyond: with the ripple factor e, the attenuation at the stop-band edge is
// the minimum over the whole stop band.
TEST_P(EllipticOrder, StopBandMinimumAtTheEdge)
{
    design();
    const int n = GetParam().n;
    const long double tol = order_tolerance(n);
    const long double L = 1.0L / ref::discrimination(n, k);
    const long double r = GetParam().r;
    EXPECT_NEAR(std::abs(value_at(ks, cld(0, r))) / L, 1.0L, tol);
    long double lowest = 1e300L;
    for (int i = 0; i <= 4000; ++i)
        lowest = std::min(lowest, std::abs(value_at(ks, cld(0, r * (1 + i / 400.0L)))));
    EXPECT_GE(lowest / L, 1.0L - tol);
    EXPECT_NEAR(passf_work, r, 4 * eps * r);
}

INSTANTIATE_TEST_SUITE_P(Cases, EllipticOrder, ::testing::ValuesIn(elliptic_cases),
                         printed_name());

}  // namespace

namespace {

using namespace prototype_test;

class EllipticEntry : public ::testing::Test {
protected:
    design_guard guard;
    model_controls controls;
    long double saved_passfhi = passfhi;
    ~EllipticEntry() override { passfhi = saved_passfhi; }
};

// A ratio of 1 or less is replaced by 1.2 and stays so.
TEST_F(EllipticEntry, RatioAtOrBelowOneBecomesOnePointTwo)
{
    for (long double r : {1.0L, 0.8L}) {
        low_pass_design(4);
        itype = 6;
        passf = r;
        elliptic_prototype();
        EXPECT_EQ(ks.val, 1);
        // The replacement is the double 1.2 widened.
        EXPECT_EQ(passf, static_cast<long double>(1.2));
        EXPECT_NEAR(passf_work, static_cast<long double>(1.2), 4 * eps);
    }
}

// A zero ripple is refused with its notice and an invalid K(s).
TEST_F(EllipticEntry, ZeroRippleIsRefused)
{
    low_pass_design(5);
    itype = 6;
    dbrip = 0;
    ks.val = 1;
    RecordingNoticeSink notices;
    elliptic_prototype();
    EXPECT_EQ(ks.val, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "ERROR!");
    EXPECT_EQ(notices.notices[0].line1, "Passband Ripple Cannot be Zero");
}

// A symmetric band pass (equal orders, equal ratios) ends with |K(j)| = 1; the band edges read
// the same afterwards.
TEST_F(EllipticEntry, SymmetricBandPassScaledToOneAtTheCentre)
{
    symmetric_band_pass(4, 1.5L);
    itype = 6;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_NEAR(std::abs(value_at(ks, cld(0, 1))), 1.0L, 64 * eps);
    EXPECT_EQ(cutfr, 10.0);
    EXPECT_EQ(bw, 1.0);
    EXPECT_EQ(bw1, 9.5);
    EXPECT_EQ(bw2, 10.5);
}

}  // namespace

namespace {

using namespace prototype_test;

class EllipticDecibel : public ::testing::TestWithParam<int> {
protected:
    design_guard guard;
    model_controls controls;
    double saved_stopdb = stopdb, saved_stopfreq = stopfreq;
    long double saved_passfdb = passfdb;
    std::uint8_t saved_ldb = ldb;
    ~EllipticDecibel() override
    {
        stopdb = saved_stopdb;
        stopfreq = saved_stopfreq;
        passfdb = saved_passfdb;
        ldb = saved_ldb;
    }
};

// With the stop band given as 60 dB, the edge ratio comes from the degree equation and the
// attenuation 10 log10(1 + e^2 |K|^2) at the stop-band edge is the asked one (which is also the
// stop-band minimum, StopBandMinimumAtTheEdge).
TEST_P(EllipticDecibel, EdgeAttenuationIsTheAskedOne)
{
    const int n = GetParam();
    low_pass_design(n);
    itype = 6;
    ldb = 1;
    stopdb = 60.0;
    passf = 3.0L;
    elliptic_prototype();
    ASSERT_EQ(ks.val, 1);
    EXPECT_EQ(passfdb, passf);
    EXPECT_EQ(stopfreq, static_cast<double>(passf * cutfr));
    const long double m = std::abs(value_at(ks, cld(0, passf)));
    const long double db = 10 * std::log10(1 + atten * atten * m * m);
    // The degree equation counts the pass-band ripple into the attenuation for an even order
    // without the even-order modification. The ratio is exact to the extended rounding, so the
    // attenuation is the asked one to 1e-9 dB (the first term of the nome series alone missed it
    // by 1e-6 dB).
    const long double asked = 60.0L + (n % 2 == 0 ? 0.5L : 0.0L);
    EXPECT_NEAR(db, asked, 1e-9L);
}

INSTANTIATE_TEST_SUITE_P(Orders, EllipticDecibel, ::testing::Values(3, 4, 5, 7, 8));

}  // namespace
