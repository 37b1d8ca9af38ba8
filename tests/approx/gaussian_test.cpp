// The plain and transitional Gaussian prototypes: every transitional set against its
// normalisation and (for the generated sets) its definition, the plain path against the
// left-half spectral factor of the truncated exponential series, and the attenuation fit.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "approx/approximation_tables.h"
#include "numeric/capacity.h"
#include "numeric/notice.h"
#include "prototype_test_support.h"

namespace gaussian_test_file {

using prototype_test::cld;
using prototype_test::design_guard;
using prototype_test::eps;
using prototype_test::model_controls;
using prototype_test::value_at;

// The poles of a set, conjugates included.
std::vector<cld> set_poles(const transitional_gaussian_set& s)
{
    std::vector<cld> p;
    int k = 0;
    if (s.order % 2 == 1) p.emplace_back(s.entries[k++].re, 0);
    for (; static_cast<int>(p.size()) < s.order; ++k) {
        p.emplace_back(s.entries[k].re, s.entries[k].im);
        p.emplace_back(s.entries[k].re, -s.entries[k].im);
    }
    return p;
}

// |D(0)/D(jw)|^2 = prod |p|^2 / |jw - p|^2 from the poles alone.
long double power_gain(const std::vector<cld>& poles, long double w)
{
    long double g = 1;
    for (const cld& p : poles) g *= std::norm(p) / std::norm(cld(0, w) - p);
    return g;
}

struct set_case {
    int choice;
    int order;
};

std::string set_name(const ::testing::TestParamInfo<set_case>& info)
{
    return std::to_string(3 * info.param.choice) + "dBOrder" + std::to_string(info.param.order);
}

// Every set from the lowest order given; the published sets are those of orders 3 and 4.
std::vector<set_case> every_set(int from = transitional_gaussian_min_order)
{
    std::vector<set_case> v;
    for (int c = 1; c <= 5; ++c)
        for (int n = from; n <= transitional_gaussian_max_order; ++n) v.push_back({c, n});
    return v;
}

class TransitionalGaussianSet : public ::testing::TestWithParam<set_case> {};

// Every set: the structure, left-half-plane poles and an attenuation at 1 rad/s between 2.96 and
// 3.29 dB.
TEST_P(TransitionalGaussianSet, HasItsStructureAndCutOff)
{
    const auto [choice, n] = GetParam();
    const transitional_gaussian_set* s = transitional_gaussian_table_set(choice, n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->choice, choice);
    EXPECT_EQ(s->order, n);
    int k = 0;
    if (n % 2 == 1) {
        EXPECT_LT(s->entries[0].re, 0);
        EXPECT_EQ(s->entries[0].im, 0);
        k = 1;
    }
    for (int i = 0; i < n / 2; ++i, ++k) {
        EXPECT_LT(s->entries[k].re, 0) << k;
        EXPECT_GT(s->entries[k].im, 0) << k;
    }
    const long double att = -10 * std::log10(power_gain(set_poles(*s), 1));
    EXPECT_GE(att, 2.96L);
    EXPECT_LE(att, 3.29L);
}

// The generated sets (orders 5 and up) follow their definition: the attenuation polynomial
// P(u) = |D(jw)/D(0)|^2, u = w^2 u3, equals the Gaussian exp(u) at the n nodes evenly spaced
// from 0 to X dB, its top coefficient is that of the Butterworth asymptote through the Gaussian
// at X dB, and the cut-off is the 10 log10(2) dB point.
class GeneratedTransitionalGaussianSet : public ::testing::TestWithParam<set_case> {};

TEST_P(GeneratedTransitionalGaussianSet, FollowsTheGaussianToItsLevel)
{
    const auto [choice, n] = GetParam();
    const transitional_gaussian_set* s = transitional_gaussian_table_set(choice, n);
    const std::vector<cld> poles = set_poles(*s);
    const long double level = 3.0L * choice;
    const long double ux = level * std::log(10.0L) / 10;
    auto attenuation = [&](long double w) { return 1 / power_gain(poles, w); };
    // The 3 dB point lies at w = 1 (to the doubles in which the poles are stored).
    const long double accuracy = 1024 * static_cast<long double>(std::numeric_limits<double>::epsilon());
    EXPECT_NEAR(attenuation(1), 2.0L, 2 * n * accuracy);
    // u3 from P(u3) = 2: the node u of the frequency w is w^2 u3 in the generator's variable.
    // Find the frequency of each node by bisection on P = exp(u_k) and check it lies on the
    // parabola u = w^2 u3 common to all nodes.
    std::vector<long double> ratio;
    for (int k = 1; k < n; ++k) {
        const long double uk = ux * k / (n - 1);
        const long double target = std::exp(uk);
        long double lo = 0, hi = 10;
        for (int i = 0; i < 200; ++i) {
            const long double mid = (lo + hi) / 2;
            (attenuation(mid) < target ? lo : hi) = mid;
        }
        ratio.push_back(uk / (lo * lo));
    }
    // The poles are stored as doubles: the nodes and the asymptote hold to a few thousand
    // double roundings.
    const long double stored = 4096 * n * static_cast<long double>(std::numeric_limits<double>::epsilon());
    for (long double r : ratio) EXPECT_NEAR(r, ratio.front(), stored * ratio.front());
    const long double u3 = ratio.front();
    // The coefficient of u^n of P is the Butterworth asymptote's, exp(uX) / uX^n: in w it is
    // 1 / prod |p|^2, so in u = w^2 u3 it is that divided by u3^n.
    long double prod = 1;
    for (const cld& p : poles) prod *= std::norm(p);
    const long double leading = 1 / (prod * std::pow(u3, n));
    const long double beta = std::exp(ux) / std::pow(ux, n);
    EXPECT_NEAR(leading / beta, 1.0L, stored);
}

INSTANTIATE_TEST_SUITE_P(Table, TransitionalGaussianSet, ::testing::ValuesIn(every_set()), set_name);
INSTANTIATE_TEST_SUITE_P(Table, GeneratedTransitionalGaussianSet, ::testing::ValuesIn(every_set(5)),
                         set_name);

TEST(TransitionalGaussianTable, HoldsOnlyOrdersThreeToTwenty)
{
    EXPECT_EQ(transitional_gaussian_table_set(1, 2), nullptr);
    EXPECT_EQ(transitional_gaussian_table_set(1, 21), nullptr);
    EXPECT_EQ(transitional_gaussian_table_set(0, 5), nullptr);
    EXPECT_EQ(transitional_gaussian_table_set(6, 5), nullptr);
    // The published "15 dB" set of order 3 keeps its shared real part and lies 3.245 dB down.
    const transitional_gaussian_set* s = transitional_gaussian_table_set(5, 3);
    EXPECT_EQ(s->entries[0].re, s->entries[1].re);
    EXPECT_NEAR(-10 * std::log10(power_gain(set_poles(*s), 1)), 3.245L, 5e-4L);
}

class GaussianPrototype : public ::testing::Test {
protected:
    design_guard guard_;
    model_controls controls_;

    void choose(int item, bool visible = true)
    {
        controls_->GausTrans->SetItemIndex(item);
        controls_->GausTrans->SetVisible(visible);
    }
};

TEST_F(GaussianPrototype, ThreeDecibelOrderThree)
{
    choose(1);
    norder = 3;
    const long double p = 1.1214863885L;
    const long double a = 1.01488956698L;
    const long double b = 1.10384570547L;
    // The stored doubles, widened.
    const long double pd = static_cast<double>(p), ad = static_cast<double>(a),
                      bd = static_cast<double>(b);
    const polyl expected = approx_test::poly({pd, 1}) * approx_test::poly({ad * ad + bd * bd, 2 * ad, 1});
    gaussian_prototype();
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, expected, 16));
    ASSERT_EQ(gsproto.num.or, 0);
    EXPECT_EQ(gsproto.num.co[0], gsproto.den.co[0]);
}

TEST_F(GaussianPrototype, EveryTransitionalSetGivesItsPolesAndUnitDcGain)
{
    for (int c = 1; c <= 5; ++c) {
        for (int n = 3; n <= 20; ++n) {
            choose(c);
            norder = n;
            stcut = static_cast<std::uint8_t>(n % 2);
            dbcut = -1.0 - n;  // plays no part
            gsproto.val = static_cast<std::uint8_t>(c % 2);
            gaussian_prototype();
            ASSERT_EQ(gsproto.den.or, n);
            EXPECT_EQ(gsproto.den.co[n], 1.0L);
            EXPECT_EQ(gsproto.num.or, 0);
            EXPECT_EQ(gsproto.num.co[0], gsproto.den.co[0]);
            EXPECT_EQ(gsproto.val, c % 2);
            EXPECT_EQ(gsproto.param.rmid, 1.0);
            for (const cld& p : set_poles(*transitional_gaussian_table_set(c, n))) {
                long double terms = 0;
                for (int i = 0; i <= n; ++i)
                    terms += std::fabs(gsproto.den.co[i]) * std::pow(std::abs(p), i);
                EXPECT_LE(std::abs(value_at(gsproto.den, p)), 64 * n * eps * terms) << c << " " << n;
            }
            const long double att = -20 * std::log10(std::abs(value_at(gsproto, cld(0, 1))));
            EXPECT_GE(att, 2.96L);
            EXPECT_LE(att, 3.29L);
        }
    }
}

// The plain Gaussian's denominator is the left-half factor of W(s) = sum (-s^2)^i / i!: D(s) D(-s)
// equals W(s) up to the factor D(0)^2.
TEST_F(GaussianPrototype, PlainDenominatorFactorsTheTruncatedSeries)
{
    choose(0);
    stcut = 1;
    for (int n = 1; n <= 12; ++n) {
        norder = n;
        gaussian_prototype();
        ASSERT_EQ(gsproto.den.or, n);
        EXPECT_EQ(gsproto.den.co[n], 1.0L);
        const long double d0 = gsproto.den.co[0];
        long double fact = 1;
        for (int i = 0; i <= n; ++i) {
            if (i > 0) fact *= i;
            // Coefficient of s^(2i) in D(s) D(-s).
            long double c = 0;
            for (int k = 0; k <= 2 * i; ++k)
                if (k <= n && 2 * i - k <= n)
                    c += gsproto.den.co[k] * gsproto.den.co[2 * i - k] * ((2 * i - k) % 2 ? -1 : 1);
            const long double expected = d0 * d0 * (i % 2 ? -1 : 1) / fact;
            EXPECT_NEAR(c, expected, 1e-12L * std::fabs(d0 * d0)) << n << " " << i;
        }
        // All poles in the left half-plane: Hurwitz coefficients are positive.
        for (int i = 0; i <= n; ++i) EXPECT_GT(gsproto.den.co[i], 0) << n;
        EXPECT_NEAR(std::abs(value_at(gsproto, cld(0, 0))), 1.0L, 16 * eps);
    }
}

TEST_F(GaussianPrototype, StandardCutOffOrderOneIsOneOverSPlusOne)
{
    choose(0);
    stcut = 1;
    norder = 1;
    gaussian_prototype();
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, approx_test::poly({1, 1}), 0));
    EXPECT_TRUE(approx_test::same_poly(gsproto.num, approx_test::poly({1}), 0));
}

struct fit_case {
    const char* name;
    int order;
    double dbcut;
};

void PrintTo(const fit_case& c, std::ostream* os) { *os << c.name; }

class GaussianFit : public ::testing::TestWithParam<fit_case> {};

TEST_P(GaussianFit, MeetsTheAttenuationAtOneRadian)
{
    const fit_case& c = GetParam();
    design_guard guard;
    model_controls controls;
    controls->GausTrans->SetItemIndex(0);
    stcut = 0;
    dbcut = c.dbcut;
    norder = c.order;
    gaussian_prototype();
    const long double t = std::pow(10.0L, c.dbcut / 20);
    // The specified stopping rule of the fit.
    EXPECT_LE(std::fabs(std::abs(value_at(gsproto, cld(0, 1))) - t), 1e-10L);
    EXPECT_EQ(gsproto.den.co[c.order], 1.0L);
    EXPECT_NEAR(std::abs(value_at(gsproto, cld(0, 0))), 1.0L, 64 * eps);
    EXPECT_EQ(gsproto.param.rmid, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Attenuations, GaussianFit,
    ::testing::Values(fit_case{"StandardLevelOrderFour", 4, -3.010}, fit_case{"OneDecibelOrderTwo", 2, -1.0},
                      fit_case{"SixDecibelOrderSeven", 7, -6.0}, fit_case{"TenDecibelOrderOne", 1, -10.0},
                      fit_case{"HalfDecibelOrderTwelve", 12, -0.5}),
    [](const ::testing::TestParamInfo<fit_case>& info) { return std::string(info.param.name); });

// A transition left selected while the group is hidden, or at an order the table does not hold,
// gives the plain Gaussian.
TEST_F(GaussianPrototype, HiddenOrUnheldTransitionGivesThePlainGaussian)
{
    stcut = 1;
    for (const auto& [order, visible] : std::vector<std::pair<int, bool>>{{2, true}, {5, false}, {21, true}, {1, true}}) {
        norder = order;
        choose(0);
        gaussian_prototype();
        const poly2l plain = gsproto;
        choose(3, visible);
        gaussian_prototype();
        EXPECT_TRUE(approx_test::same_poly(gsproto.den, plain.den, 0)) << order;
        EXPECT_TRUE(approx_test::same_poly(gsproto.num, plain.num, 0)) << order;
    }
}

// An attenuation of 0 dB cannot be reached: the fit stops at its bound with a notice.
TEST_F(GaussianPrototype, AttenuationOfZeroStopsAtTheStepBound)
{
    choose(0);
    stcut = 0;
    dbcut = 0;  // |G(j)| never reaches 1
    norder = 3;
    RecordingNoticeSink notices;
    gaussian_prototype();
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Gaussian Pass Band Attenuation Fit Did Not Converge");
    EXPECT_EQ(gsproto.den.or, 3);
    EXPECT_EQ(gsproto.den.co[3], 1.0L);
    EXPECT_EQ(gsproto.param.rmid, 1.0);
}

// Orders whose truncated series a polynomial cannot hold are refused, not fitted.
TEST_F(GaussianPrototype, OrdersPastTheSeriesCapacityAreRefused)
{
    choose(0);
    stcut = 0;
    dbcut = -3.01;
    for (int order : {102, 10000}) {
        norder = order;
        const long refusals = capacity_refusal_count();
        gaussian_prototype();
        EXPECT_EQ(capacity_refusal_count(), refusals + 1);
        EXPECT_EQ(gsproto.den.or, 0);
        EXPECT_EQ(gsproto.num.or, 0);
        EXPECT_EQ(gsproto.num.co[0], gsproto.den.co[0]);
    }
}

}  // namespace gaussian_test_file
