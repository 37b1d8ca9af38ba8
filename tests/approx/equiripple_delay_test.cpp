// The equiripple group-delay all-pass: every table set against its defining delay rule, the
// prototype built from a set against the set's poles, the ripple-period path against its
// interpolation targets, and the guards for orders the tables do not hold.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "approx/approximation_tables.h"
#include "approx/group_delay.h"
#include "numeric/capacity.h"
#include "platform/forms.h"
#include "prototype_test_support.h"

namespace {

using prototype_test::cld;
using prototype_test::design_guard;
using prototype_test::eps;
using prototype_test::value_at;

constexpr long double two_pi_l = 6.283185307179586476925286766559L;

// The group delay of the all-pass D(-s)/D(s) of a table set at w, from its entries, and its
// slope.
struct delay_value {
    long double tau;
    long double slope;
};

delay_value set_delay(const equiripple_delay_set& s, long double w)
{
    delay_value v{0, 0};
    const int n = s.order;
    auto lorentz = [&](long double a, long double b) {
        const long double d = w - b;
        const long double q = a * a + d * d;
        v.tau += 2 * a / q;
        v.slope += -4 * a * d / (q * q);
    };
    for (int k = 0; k < n / 2; ++k) {
        lorentz(s.entries[k].re, s.entries[k].im);
        lorentz(s.entries[k].re, -s.entries[k].im);
    }
    if (n % 2 == 1) lorentz(s.entries[n / 2].re, 0);
    return v;
}

// The local extrema of tau in (0, limit]: sign changes of the slope on a fine grid, each
// located by bisection.
std::vector<delay_value> extrema(const equiripple_delay_set& s, long double limit)
{
    std::vector<delay_value> out;
    const int steps = 20000;
    const long double h = limit / steps;
    long double prev_w = h / 4;
    long double prev = set_delay(s, prev_w).slope;
    for (int i = 1; i <= steps; ++i) {
        const long double w = i * h;
        const long double sl = set_delay(s, w).slope;
        if ((prev > 0) != (sl > 0)) {
            long double lo = prev_w, hi = w;
            for (int k = 0; k < 100; ++k) {
                const long double mid = (lo + hi) / 2;
                if ((set_delay(s, mid).slope > 0) == (prev > 0))
                    lo = mid;
                else
                    hi = mid;
            }
            delay_value e = set_delay(s, (lo + hi) / 2);
            e.slope = (lo + hi) / 2;  // the place of the extremum
            out.push_back(e);
        }
        prev = sl;
        prev_w = w;
    }
    return out;
}

struct table_case {
    int choice;
    int order;
};

std::string case_name(const ::testing::TestParamInfo<table_case>& info)
{
    static const char* names[] = {"", "HalfPercent", "OnePercent", "TwoPercent", "FivePercent",
                                  "TenPercent"};
    return std::string(names[info.param.choice]) + "Order" + std::to_string(info.param.order);
}

std::vector<table_case> every_set()
{
    std::vector<table_case> v;
    for (int c = 1; c <= 5; ++c)
        for (int n = 1; n <= equiripple_delay_max_order; ++n) v.push_back({c, n});
    return v;
}

class EquirippleDelaySet : public ::testing::TestWithParam<table_case> {};

// The defining rule of the table, within 1e-5 of the delay (the accuracy to which the rule
// holds for the published sets).
TEST_P(EquirippleDelaySet, MeetsTheDelayRule)
{
    const auto [choice, n] = GetParam();
    const equiripple_delay_set* s = equiripple_delay_table_set(choice, n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->choice, choice);
    EXPECT_EQ(s->order, n);
    constexpr long double rule_tolerance = 1e-5L;
    const long double r = equiripple_delay_ripple(choice);

    // Structure: positive entries, complex ones with b > 0, a real one (b = 0) last for odd n.
    for (int k = 0; k < n / 2; ++k) {
        EXPECT_GT(s->entries[k].re, 0) << k;
        EXPECT_GT(s->entries[k].im, 0) << k;
    }
    if (n % 2 == 1) {
        EXPECT_GT(s->entries[n / 2].re, 0);
        EXPECT_EQ(s->entries[n / 2].im, 0);
    }

    EXPECT_NEAR(set_delay(*s, 0).tau, 1.0L, rule_tolerance);
    if (n == 1) {
        EXPECT_EQ(s->entries[0].re, 2.0);
        EXPECT_EQ(s->we, 0.0);
        return;
    }
    const long double we = s->we;
    const std::vector<delay_value> ex = extrema(*s, we);
    ASSERT_EQ(static_cast<int>(ex.size()), n - 1);
    for (int i = 0; i < n - 1; ++i) {
        // Counted from the last one, which is a maximum.
        const bool maximum = (n - 2 - i) % 2 == 0;
        EXPECT_NEAR(ex[i].tau, maximum ? 1 + r / 2 : 1 - r / 2, rule_tolerance)
            << "extremum " << i << " at " << static_cast<double>(ex[i].slope);
    }
    // The delay returns to 1 at the band edge and stays below it further up.
    EXPECT_NEAR(set_delay(*s, we).tau, 1.0L, rule_tolerance);
    EXPECT_LT(set_delay(*s, we).slope, 0);
    for (long double w = we * 1.001L + 1e-3L; w < 10 * we; w += we / 1000)
        ASSERT_LT(set_delay(*s, w).tau, 1.0L) << static_cast<double>(w);
}

// The prototype of every set: a monic denominator of degree n that vanishes at the set's poles
// divided by 2 pi, the numerator D(-s), |G(jw)| = 1 and the band edge in frol.
TEST_P(EquirippleDelaySet, BuildsTheAllPassPrototype)
{
    const auto [choice, n] = GetParam();
    design_guard guard;
    norder = n;
    gsproto.val = 1;
    equiripple_delay_poles(0, 7.5L, choice);
    const equiripple_delay_set* s = equiripple_delay_table_set(choice, n);
    ASSERT_NE(s, nullptr);

    ASSERT_EQ(gsproto.den.or, n);
    ASSERT_EQ(gsproto.num.or, n);
    EXPECT_EQ(gsproto.den.co[n], 1.0L);
    for (int i = 0; i <= n; ++i)
        EXPECT_EQ(gsproto.num.co[i], (i % 2 == 0 ? 1 : -1) * gsproto.den.co[i]) << i;
    std::vector<cld> poles;
    for (int k = 0; k < n / 2; ++k) {
        poles.emplace_back(-s->entries[k].re, s->entries[k].im);
        poles.emplace_back(-s->entries[k].re, -s->entries[k].im);
    }
    if (n % 2 == 1) poles.emplace_back(-s->entries[n / 2].re, 0);
    for (const cld& p : poles) {
        const cld z = p / two_pi_l;
        // |D(z)| against the size of the terms it sums: a root to rounding.
        long double terms = 0;
        for (int i = 0; i <= n; ++i) terms += std::fabs(gsproto.den.co[i]) * std::pow(std::abs(z), i);
        EXPECT_LE(std::abs(value_at(gsproto.den, z)), 64 * n * eps * terms) << z;
    }
    for (long double w : {0.0L, 0.05L, 0.3L, 1.0L, 4.0L})
        EXPECT_NEAR(std::abs(value_at(gsproto, cld(0, w))), 1.0L, 64 * n * eps) << w;
    EXPECT_NEAR(frol, static_cast<long double>(s->we) / two_pi_l, 4 * eps);
    EXPECT_EQ(gsproto.param.frol, frol);
    EXPECT_EQ(gsproto.param.rmid, 1.0);
    EXPECT_EQ(gsproto.val, 1);
    // Delay 2 pi at DC and at frol (the rule's 1e-5 of the delay, scaled by 2 pi).
    EXPECT_NEAR(gsproto.group_delay_at(0), two_pi_l, two_pi_l * 1e-5L);
    if (n >= 2) {
        EXPECT_NEAR(gsproto.group_delay_at(frol), two_pi_l, two_pi_l * 1e-5L);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EquirippleDelaySet, ::testing::ValuesIn(every_set()), case_name);

// The generator solved the same rule as the published sets: its band edges at order 20 agree
// with the published ones to the rule's accuracy.
TEST(EquirippleDelayTable, BandEdgesAtOrderTwentyAgreeWithThePublishedOnes)
{
    EXPECT_NEAR(equiripple_delay_table_set(1, 20)->we, 51.40354766957372, 51.4 * 1e-5);
    EXPECT_NEAR(equiripple_delay_table_set(5, 20)->we, 55.77096655301013, 55.8 * 1e-5);
    // The band edge grows with the order and with the ripple.
    for (int c = 1; c <= 5; ++c)
        for (int n = 2; n < 20; ++n)
            EXPECT_LT(equiripple_delay_table_set(c, n)->we, equiripple_delay_table_set(c, n + 1)->we);
    for (int n = 2; n <= 20; ++n)
        for (int c = 1; c < 5; ++c)
            EXPECT_LT(equiripple_delay_table_set(c, n)->we, equiripple_delay_table_set(c + 1, n)->we);
    EXPECT_EQ(equiripple_delay_table_set(0, 3), nullptr);
    EXPECT_EQ(equiripple_delay_table_set(6, 3), nullptr);
    EXPECT_EQ(equiripple_delay_table_set(1, 0), nullptr);
    EXPECT_EQ(equiripple_delay_table_set(1, 21), nullptr);
}

class EquirippleDelay : public ::testing::Test {
protected:
    design_guard guard_;
};

TEST_F(EquirippleDelay, OrderOneIsTheFirstOrderAllPass)
{
    for (int c = 1; c <= 5; ++c) {
        norder = 1;
        allzero.or = 0;
        equiripple_delay_poles(1, 0, c);
        const long double p = 1 / 3.14159265358979323846264338327950288L;
        EXPECT_TRUE(approx_test::same_poly(gsproto.den, approx_test::poly({p, 1}), 4));
        EXPECT_TRUE(approx_test::same_poly(gsproto.num, approx_test::poly({p, -1}), 4));
        EXPECT_EQ(frol, 0.0);
        ASSERT_EQ(allzero.or, 1);
        EXPECT_NEAR(allzero.root[1].re, 0.3183098861837907L, 4 * eps);
        EXPECT_EQ(allzero.root[1].im, 0);
    }
}

TEST_F(EquirippleDelay, HalfPercentOrderTwo)
{
    norder = 2;
    equiripple_delay_poles(0, 0, 1);
    // The published set's coefficients, to the 16 digits given with them.
    EXPECT_TRUE(approx_test::same_poly(
        gsproto.den, approx_test::poly({0.2935913361321278L, 0.9223443847503190L, 1}), 1e4));
    EXPECT_TRUE(approx_test::same_poly(
        gsproto.num, approx_test::poly({0.2935913361321278L, -0.9223443847503190L, 1}), 1e4));
    EXPECT_NEAR(frol, 0.1733633303670040, 2048 * eps);
}

TEST_F(EquirippleDelay, TenPercentOrderThreeZeros)
{
    norder = 3;
    allzero.or = 5;  // stale zeros are dropped
    equiripple_delay_poles(1, 0, 5);
    ASSERT_EQ(allzero.or, 2);
    EXPECT_NEAR(allzero.root[1].re, 0.5165310488232172L, 2048 * eps);
    EXPECT_EQ(allzero.root[1].im, 0);
    EXPECT_NEAR(allzero.root[2].re, 0.4149651853258604L, 2048 * eps);
    EXPECT_NEAR(allzero.root[2].im, 0.7184703701176822L, 2048 * eps);
    EXPECT_NEAR(frol, 0.7723055903118247, 2048 * eps);
    // The zeros are those of the numerator.
    for (int i = 1; i <= 2; ++i) {
        const cld z(allzero.root[i].re, allzero.root[i].im);
        EXPECT_LE(std::abs(value_at(gsproto.num, z)), 256 * eps);
    }
}

TEST_F(EquirippleDelay, WithoutZerosTheZeroSetIsEmptied)
{
    norder = 4;
    allzero.or = 3;
    equiripple_delay_poles(0, 0, 2);
    EXPECT_EQ(allzero.or, 0);
}

TEST_F(EquirippleDelay, TableChoiceIgnoresThePeriod)
{
    norder = 6;
    equiripple_delay_poles(1, 0, 3);
    const poly2l first = gsproto;
    const double first_frol = frol;
    equiripple_delay_poles(1, 3.7L, 3);
    EXPECT_TRUE(approx_test::same_poly(gsproto.den, first.den, 0));
    EXPECT_TRUE(approx_test::same_poly(gsproto.num, first.num, 0));
    EXPECT_EQ(frol, first_frol);
}

TEST_F(EquirippleDelay, KeepsTheValidByteAndSetsRmid)
{
    for (std::uint8_t valid : {0, 1}) {
        norder = 5;
        gsproto.val = valid;
        gsproto.param.rmid = 7;
        equiripple_delay_poles(0, 2, 0);
        EXPECT_EQ(gsproto.val, valid);
        EXPECT_EQ(gsproto.param.rmid, 1.0);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
    }
}

// Orders the tables and the section form do not hold (FIR designs reach here with order =
// taps - 1): the all-pass of order 0 and a capacity notice, never a write past the arrays.
TEST_F(EquirippleDelay, OrdersAboveTheTablesGiveTheOrderZeroAllPass)
{
    for (int order : {21, 500, 10000}) {
        for (int choice : {0, 1, 5}) {
            norder = order;
            frol = 3;
            allzero.or = 2;
            const long refusals = capacity_refusal_count();
            equiripple_delay_poles(1, 2.5L, choice);
            EXPECT_EQ(capacity_refusal_count(), refusals + 1);
            EXPECT_EQ(gsproto.den.or, 0);
            EXPECT_EQ(gsproto.den.co[0], 1.0L);
            EXPECT_EQ(gsproto.num.or, 0);
            EXPECT_EQ(gsproto.num.co[0], 1.0L);
            EXPECT_EQ(frol, 0.0);
            EXPECT_EQ(allzero.or, 0);
            EXPECT_EQ(gsproto.param.rmid, 1.0);
        }
    }
    norder = 0;
    equiripple_delay_poles(1, 2, 3);
    EXPECT_EQ(gsproto.den.or, 0);
    EXPECT_EQ(gsproto.num.or, 0);
}

// A ripple group with no selection (or an unknown choice) counts as "Per.".
TEST_F(EquirippleDelay, UnknownRippleChoiceTakesThePeriod)
{
    norder = 4;
    equiripple_delay_poles(0, 1.5L, 0);
    const poly2l period = gsproto;
    for (int choice : {-1, 6, 99}) {
        equiripple_delay_poles(0, 1.5L, choice);
        EXPECT_TRUE(approx_test::same_poly(gsproto.den, period.den, 0)) << choice;
    }
}

// ---- the ripple-period path ------------------------------------------------------------------

// The all-pass delay of a section form at w (the delay-1 prototype).
long double section_delay(const long double* b1, const long double* b0, long double c0, int n,
                          long double w)
{
    std::complex<long double> d = 1, dd = 0;  // D(jw) and dD/dw by the product rule
    auto factor = [&](std::complex<long double> f, std::complex<long double> df) {
        dd = dd * f + d * df;
        d = d * f;
    };
    const std::complex<long double> s(0, w);
    const std::complex<long double> j(0, 1);
    if (n % 2 == 1) factor(s + c0, j);
    for (int k = 1; k <= n / 2; ++k) factor(s * s + b1[k] * s + b0[k], j * (2.0L * s + b1[k]));
    // arg D increases with w; the all-pass phase is -2 arg D.
    return 2 * std::imag(dd / d);
}

struct period_case {
    const char* name;
    int order;
    long double period;
    std::vector<long double> targets;
};

void PrintTo(const period_case& c, std::ostream* os) { *os << c.name; }

class EquirippleDelayPeriod : public ::testing::TestWithParam<period_case> {};

// Without the search, the delay equals 1 at the compressed and stretched targets.
TEST_P(EquirippleDelayPeriod, DelayIsOneAtTheTargets)
{
    const period_case& c = GetParam();
    design_guard guard;
    long double b1[21], b0[21], c0;
    ASSERT_TRUE(equiripple_delay_by_period(b1, b0, c0, c.period, c.order));
    EXPECT_NEAR(frol, static_cast<long double>(c.order - 1) * c.period / two_pi_l, 4 * eps);
    for (long double w : c.targets)
        EXPECT_NEAR(section_delay(b1, b0, c0, c.order, w), 1.0L, 1e-9L) << w;
    EXPECT_EQ(b1[0], 0);
    for (int k = c.order / 2 + 1; k <= 20; ++k) EXPECT_EQ(b1[k], 0) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, EquirippleDelayPeriod,
    ::testing::Values(
        period_case{"OrderThreePeriodTwo", 3, 2.0L, {0.0L, 2.6L, 4.0L}},
        period_case{"OrderFourPeriodTwo", 4, 2.0L, {0.0L, 2.64L, 4.62L, 6.0L}},
        period_case{"PeriodAtTheCompressionLimit", 5, 1.75L, {0.0L, 1.75L, 3.5L, 5.25L, 7.0L}},
        period_case{"OrderTwoLongPeriod", 2, 3.0L, {0.0L, 3.0L}},
        period_case{"OrderEightPeriodTwo", 8, 2.0L,
                    {0.0L, 1.05L * (14 - 0.92L * 12), 1.05L * (14 - 0.92L * 10),
                     1.05L * (14 - 0.92L * 8), 1.05L * (14 - 0.92L * 6), 1.05L * (14 - 0.92L * 4),
                     1.05L * (14 - 0.92L * 2), 14.0L}}),
    [](const ::testing::TestParamInfo<period_case>& info) { return std::string(info.param.name); });

TEST(EquirippleDelayPeriodPath, PeriodZeroIsTheMaximallyFlatDelay)
{
    design_guard guard;
    for (int n = 1; n <= 20; ++n) {
        long double b1[21], b0[21], c0;
        Screen()->SetCursor(crDefault);
        ASSERT_TRUE(equiripple_delay_by_period(b1, b0, c0, 0, n));
        EXPECT_EQ(frol, 0.0);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
        EXPECT_NEAR(section_delay(b1, b0, c0, n, 0), 1.0L, 8192 * eps) << n;
        // Flat: at a tenth of the order the delay has barely moved.
        EXPECT_NEAR(section_delay(b1, b0, c0, n, 0.1L * n / 4), 1.0L, 1e-3L) << n;
    }
}

TEST(EquirippleDelayPeriodPath, SearchMakesTheRippleMoreEqual)
{
    design_guard guard;
    for (const auto& [n, x] : std::vector<std::pair<int, long double>>{{6, 3.0L}, {7, 2.6L}}) {
        long double b1[21], b0[21], c0;
        ASSERT_TRUE(equiripple_delay_by_period(b1, b0, c0, x, n));
        EXPECT_EQ(Screen()->Cursor(), n > 6 ? crHourGlass : crDefault);
        Screen()->SetCursor(crDefault);
        // The single refinement on the same targets, which the search starts from.
        long double w[21] = {};
        for (int i = 1; i <= n; ++i) w[i] = (i - 1) * x;
        // The factors as the doubles of their decimals, as the table holds them.
        const long double A = n == 6 ? 0.925 : 0.9;
        const long double B = n == 6 ? 1.06 : 1.05;
        for (int i = 2; i < n; ++i) w[i] = B * (w[n] - A * (w[n] - w[i]));
        long double r1[21] = {}, r0[21] = {}, rc = 0;
        refine_equiripple_delay_poles(r1, r0, rc, w, two_pi_l, n);
        EXPECT_LE(find_delay_extrema(b1, b0, c0, n, x), find_delay_extrema(r1, r0, rc, n, x));
        EXPECT_NEAR(section_delay(b1, b0, c0, n, 0), 1.0L, 1e-3L);
    }
}

TEST(EquirippleDelayPeriodPath, OrdersOutsideTheSectionFormAreRefused)
{
    design_guard guard;
    long double b1[21], b0[21], c0 = 5;
    for (int n : {0, -3, 21, 10000}) {
        b1[3] = 9;
        EXPECT_FALSE(equiripple_delay_by_period(b1, b0, c0, 2.5L, n));
        EXPECT_EQ(b1[3], 0);
        EXPECT_EQ(c0, 0);
    }
}

}  // namespace
