// Sallen-Key (kind 8) and multiple-feedback (kind 9) stages: each stage is synthesised from a
// section and its response is compared with the section over frequency, by formula (the
// closed forms checked against an independent nodal solver in response_test.cpp) and by the
// nodal path with the frame's near-ideal op-amp model; the design rules' edge cases; the
// failures that must not pass as a success.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "active/stage_single_amp.h"
#include "active/stage_synthesis.h"
#include "active/stage_test_support.h"

namespace {

// One circuit with one stage of the given kind realising num / den.
struct rig {
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();
    polysl num, den;

    rig(int kind, const polysl& n, const polysl& d) : num(n), den(d)
    {
        a->casc = 1;
        a->nbiq = 1;
        a->nVout = 1;
        a->param.cutfr = 1.0;
        m->npol = 1;
        m->k = 1.0L;
        m->meml[1].param.cutfr = 1.0;
        a->stages[1].type = kind;
        m->section[1].num = n;
        m->section[1].den = d;
        m->wo[1] = std::sqrt(d.co[0] / d.co[2]);
        m->Q[1] = std::sqrt(d.co[0] * d.co[2]) / d.co[1];
    }
    astage& s() { return a->stages[1]; }
    int run() { return synthesize_stages(*a, *m, -1); }
    // The worst relative difference between the stage and sign * N/D at five frequencies, by
    // formula (nodal = false) or by the nodal path with the op-amp model.
    long double error(long double sign, bool nodal = false)
    {
        a->LAmp = nodal;
        long double worst = 0.0L;
        for (const long double x : {0.05L, 0.5L, 0.97L, 2.0L, 20.0L}) {
            const complexl want = eval(num, complexl(0.0L, x)) / eval(den, complexl(0.0L, x)) * sign;
            const complexl got = a->response_at_mode(x, 0);
            worst = std::max(worst, abs(got - want) / std::max(1.0L, abs(want)));
        }
        a->LAmp = 0;
        return worst;
    }
};

const polysl den09 = poly({1.0L, 1.0L / 0.9L, 1.0L});
const polysl den_q5 = poly({1.0L, 0.2L, 1.0L});

struct row {
    const char* name;
    int kind;
    polysl num;
    polysl den;
    long double K8;   // kind 9: positive-feedback ratio
    bool tcaps;       // kind 9: "T Caps"
    bool alternate;   // kind 9: "Alternate Notch"
    long double sign;
};

std::string describe(const row& r) { return r.name; }
void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

class Realisation : public ::testing::TestWithParam<row> {};

TEST_P(Realisation, StageRealisesTheSection)
{
    const row& r = GetParam();
    rig g(r.kind, r.num, r.den);
    g.s().K8rat = r.K8;
    g.s().BTalt = r.alternate;
    g.a->ltcap = r.tcaps;
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_LT(g.error(r.sign), 3e-14L);
    EXPECT_LT(g.error(r.sign, true), 1e-6L);
}

const row rows[] = {
    {"sk_lp_unity", stage_sallen_key, poly({1.0L}), den09, 0, false, false, 1},
    {"sk_lp_half", stage_sallen_key, poly({0.5L}), den09, 0, false, false, 1},
    {"sk_lp_three", stage_sallen_key, poly({3.0L}), den09, 0, false, false, 1},
    {"sk_lp_unity_q5", stage_sallen_key, poly({1.0L}), den_q5, 0, false, false, 1},
    {"sk_lp_half_q5", stage_sallen_key, poly({0.5L}), den_q5, 0, false, false, 1},
    {"sk_lp_three_q5", stage_sallen_key, poly({3.0L}), den_q5, 0, false, false, 1},
    {"sk_hp_unity", stage_sallen_key, poly({0, 0, 1.0L}), den09, 0, false, false, 1},
    {"sk_hp_half", stage_sallen_key, poly({0, 0, 0.5L}), den09, 0, false, false, 1},
    {"sk_hp_three", stage_sallen_key, poly({0, 0, 3.0L}), den09, 0, false, false, 1},
    {"sk_hp_three_q5", stage_sallen_key, poly({0, 0, 3.0L}), den_q5, 0, false, false, 1},
    {"sk_bp_b1", stage_sallen_key, poly({0, 0.5L}), den09, 0, false, false, 1},
    {"sk_bp_b2", stage_sallen_key, poly({0, 1.0L}), den09, 0, false, false, 1},
    {"sk_bp_b2_equal", stage_sallen_key, poly({0, 1.0L / 0.9L}), den09, 0, false, false, 1},
    {"sk_bp_b2_high", stage_sallen_key, poly({0, 3.0L}), den09, 0, false, false, 1},
    {"sk_bp_q5", stage_sallen_key, poly({0, 1.0L}), den_q5, 0, false, false, 1},
    {"sk_bp_b1_q5", stage_sallen_key, poly({0, 0.1L}), den_q5, 0, false, false, 1},
    {"sk_notch", stage_sallen_key, poly({1.0L, 0, 1.0L}), den09, 0, false, false, -1},
    {"sk_notch_q5", stage_sallen_key, poly({1.0L, 0, 1.0L}), den_q5, 0, false, false, -1},
    {"sk_notch_gain2", stage_sallen_key, poly({2.0L, 0, 2.0L}), den09, 0, false, false, -1},
    {"sk_allpass", stage_sallen_key, poly({1.0L, -1.0L / 0.9L, 1.0L}), den09, 0, false, false, -1},
    {"mfb_lp", stage_mfb, poly({1.0L}), den09, 0, false, false, -1},
    {"mfb_lp_half", stage_mfb, poly({0.5L}), den09, 0, false, false, -1},
    {"mfb_lp_three", stage_mfb, poly({3.0L}), den09, 0, false, false, -1},
    {"mfb_lp_k2", stage_mfb, poly({1.0L}), den09, 2, false, false, -1},
    {"mfb_lp_three_k2", stage_mfb, poly({3.0L}), den_q5, 2, false, false, -1},
    {"mfb_hp", stage_mfb, poly({0, 0, 1.0L}), den09, 0, false, false, -1},
    {"mfb_hp_half", stage_mfb, poly({0, 0, 0.5L}), den09, 0, false, false, -1},
    {"mfb_hp_three_k2", stage_mfb, poly({0, 0, 3.0L}), den09, 2, false, false, -1},
    {"mfb_hp_k2", stage_mfb, poly({0, 0, 1.0L}), den_q5, 2, false, false, -1},
    {"mfb_bp_t", stage_mfb, poly({0, 1.0L}), den09, 0, true, false, -1},
    {"mfb_bp_t_step5", stage_mfb, poly({0, 3.0L}), den09, 0, true, false, -1},
    {"mfb_bp_t_k2", stage_mfb, poly({0, 1.0L}), den_q5, 2, true, false, -1},
    {"mfb_bp", stage_mfb, poly({0, 1.0L}), den09, 0, false, false, -1},
    {"mfb_bp_q5", stage_mfb, poly({0, 1.0L}), den_q5, 0, false, false, -1},
    {"mfb_bp_k2", stage_mfb, poly({0, 1.0L}), den_q5, 2, false, false, -1},
    {"mfb_bp_k2_wide", stage_mfb, poly({0, 1.0L}), poly({1.0L, 4.0L, 1.0L}), 2, false, false, -1},
    {"mfb_bp_wide", stage_mfb, poly({0, 1.0L}), poly({1.0L, 4.0L, 1.0L}), 0, false, false, -1},
    {"mfb_bp_narrow", stage_mfb, poly({0, 1.0L}), poly({1.0L, 0.05L, 1.0L}), 0, false, false, -1},
    {"mfb_notch_t", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 0, true, false, 1},
    {"mfb_notch", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 0, false, false, 1},
    {"mfb_notch_k3", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 3, false, false, 1},
    {"mfb_notch_t_k3", stage_mfb, poly({0.5L, 0, 0.5L}), den09, 3, true, false, 1},
    {"mfb_notch_wide_k3", stage_mfb, poly({0.2L, 0, 0.2L}), poly({1.0L, 4.0L, 1.0L}), 3, false, false, 1},
    {"mfb_hp_notch", stage_mfb, poly({0.9L, 0, 1.5L}), den09, 0, false, false, 1},
    {"mfb_hp_notch_k2", stage_mfb, poly({0.5L, 0, 3.0L}), poly({1.0L, 4.0L, 1.0L}), 2, false, false, 1},
    {"mfb_lp_notch", stage_mfb, poly({3.0L, 0, 0.9L}), den09, 0, false, false, 1},
    {"mfb_lp_notch_k2", stage_mfb, poly({10.0L, 0, 0.9L}), poly({1.0L, 2.0L, 1.0L}), 2, false, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Sections, Realisation, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<row>& i) { return describe(i.param); });

}  // namespace

namespace {

struct notch_row {
    const char* name;
    polysl num;
    polysl den;
};

void PrintTo(const notch_row& r, std::ostream* os) { *os << r.name; }

class NotchSearch : public ::testing::TestWithParam<notch_row> {};

// The Newton searches stop at a step sum below 1e-6: the realisation equals the section to
// about that.
TEST_P(NotchSearch, ConvergedStageRealisesTheSection)
{
    const notch_row& r = GetParam();
    rig g(stage_sallen_key, r.num, r.den);
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_LT(g.error(1), 1e-6L);
    EXPECT_LT(g.error(1, true), 1e-6L);
}

const notch_row notch_rows[] = {
    {"lp_notch_unity", poly({1.0L, 0, 0.4L}), den09},
    {"lp_notch_above", poly({2.5L, 0, 1.0L}), den09},
    {"lp_notch_below", poly({0.5L, 0, 0.2L}), den09},
    {"lp_notch_q5", poly({1.0L, 0, 0.4L}), den_q5},
    {"hp_notch_unity", poly({0.4L, 0, 1.0L}), den09},
    {"hp_notch_above", poly({0.4L, 0, 2.0L}), den09},
    {"hp_notch_below", poly({0.2L, 0, 0.5L}), den09},
    {"general", poly({0.7L, 0.4L, 1.6L}), den09},
};

INSTANTIATE_TEST_SUITE_P(Sections, NotchSearch, ::testing::ValuesIn(notch_rows),
                         [](const ::testing::TestParamInfo<notch_row>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// ---- design rules -------------------------------------------------------------------------

TEST(SallenKey, UnityGainLowPassUsesEqualResistorsAndAFollower)
{
    rig g(stage_sallen_key, poly({1.0L}), den09);
    ASSERT_EQ(g.run(), stage_ok);
    const astage& s = g.s();
    EXPECT_EQ(s.R[1], 1.0L);
    EXPECT_EQ(s.R[2], 1.0L);
    EXPECT_EQ(s.C[4], 2.0L / (1.0L / 0.9L));
    EXPECT_EQ(s.C[3], 1.0L / s.C[4]);
    EXPECT_TRUE(s.Rpres[7]);
    EXPECT_EQ(s.R[7], 0.0L);
    EXPECT_FALSE(s.Rpres[6]);
}

TEST(SallenKey, HalfGainLowPassUsesTheDivider)
{
    rig g(stage_sallen_key, poly({0.5L}), den09);
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_TRUE(g.s().Rpres[8]);
    EXPECT_EQ(g.s().R[8], 1.0L);
}

// w0 and Q recomputed from the elements by the textbook formulas of the gain-K low pass:
// w0^2 = 1 / (R1 R2 C3 C4), w0 / Q = (1/R1 + 1/R2) / C4 - (K - 1) / (R2 C3).
TEST(SallenKey, LowPassElementsGiveTheSectionsPoleFrequencyAndQ)
{
    for (const long double n0 : {1.0L, 3.0L})
        for (const polysl& den : {den09, den_q5}) {
            rig g(stage_sallen_key, poly({n0}), den);
            ASSERT_EQ(g.run(), stage_ok);
            const astage& s = g.s();
            const long double kp = s.Rpres[6] ? s.R[7] / s.R[6] : 0.0L;
            const long double w0 = 1.0L / std::sqrt(s.R[1] * s.R[2] * s.C[3] * s.C[4]);
            const long double bw = (1.0L / s.R[1] + 1.0L / s.R[2]) / s.C[4] - kp / (s.R[2] * s.C[3]);
            EXPECT_NEAR(static_cast<double>(w0), 1.0, 1e-12);
            EXPECT_NEAR(static_cast<double>(w0 / bw), static_cast<double>(1.0L / den.co[1]), 1e-12);
            EXPECT_NEAR(static_cast<double>(1.0L + kp), static_cast<double>(n0), 1e-12);
        }
}

TEST(SallenKey, ParallelFormLowPassCarriesItsGainInTheSummingResistor)
{
    rig g(stage_sallen_key, poly({3.0L}), den09);
    g.a->casc = 0;
    g.s().R[0] = 6.0L;
    g.m->sumvsprod = 1;
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_EQ(g.s().Sgain, 1.0L);
    EXPECT_EQ(g.s().Again, 3.0L);
    EXPECT_FALSE(g.s().Rpres[6]);  // built for unit gain: a follower
}

TEST(SallenKey, EqualGainNotchEndsWithUnitFeedbackResistor)
{
    rig g(stage_sallen_key, poly({2.0L, 0, 2.0L}), den09);
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_NEAR(static_cast<double>(g.s().R[7]), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(g.s().R[5]), 0.5, 1e-15);
}

TEST(SallenKey, PreferredCapacitorsAreKeptAndTheSectionStillRealised)
{
    struct c {
        polysl num, den;
        double u1, u2;
        long double tolerance;  // the divider search stops at its own acceptance
    };
    const c cases[] = {
        {poly({1.0L}), den09, 1.0, 0.2, 1e-13L},  // unity gain, rule A
        {poly({0.5L}), den09, 1.0, 0.2, 1e-13L},  // divider
        {poly({3.0L}), den09, 1.0, 0.2, 1e-13L},  // gain
        {poly({1.0L}), den_q5, 1.0, 1.0, 1e-6L},  // no ratio gives Q = 5 at unity gain: the search
        {poly({0, 0, 1.0L}), den09, 1.0, 2.0, 1e-13L},
        {poly({0, 0, 0.5L}), den09, 1.0, 2.0, 1e-13L},
        {poly({0, 1.0L}), den09, 1.0, 1.0, 1e-13L},
    };
    for (const c& k : cases) {
        rig g(stage_sallen_key, k.num, k.den);
        g.s().ucap[1] = k.u1;
        g.s().ucap[2] = k.u2;
        ASSERT_EQ(g.run(), stage_ok) << k.u1;
        EXPECT_LT(g.error(1), k.tolerance);
    }
}

// ---- results that end the run -----------------------------------------------------------

TEST(SallenKey, EqualGainNotchWithPreferredCapacitors)
{
    rig g(stage_sallen_key, poly({1.0L, 0, 1.0L}), poly({1.0L, 0.2L, 1.0L}));
    g.s().ucap[1] = 1.0;
    g.s().ucap[2] = 10.0;
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_EQ(g.s().C[8], 1.0L);
    EXPECT_EQ(g.s().C[2], 10.0L);
    EXPECT_LT(g.error(-1), 1e-14L);
}

// The twin-T design realises +N/D in the bridged form of the response model (R[13], R[14] the
// resistive T, C[9], C[1] the capacitive T); rescaled to a preferred C[1] it keeps the response.
TEST(SallenKey, TwinTNotchRealisesTheSection)
{
    for (const polysl& n : {poly({1.0L, 0, 1.0L}), poly({0.5L, 0, 0.5L})}) {
        rig g(stage_sallen_key, n, den09);
        g.s().ntwin = 1;
        ASSERT_EQ(g.run(), stage_ok);
        EXPECT_TRUE(g.s().Rpres[13] && g.s().Rpres[14] && g.s().Cpres[9] && g.s().Rpres[10]);
        EXPECT_LT(g.error(1), 1e-14L);
        g.s().ucap[1] = 0.25;
        ASSERT_EQ(g.run(), stage_ok);
        EXPECT_EQ(g.s().C[1], 0.25L);
        EXPECT_LT(g.error(1), 1e-14L);
    }
}

TEST(SallenKey, TwinTOptionOnASectionThatIsNotAnAllPassIsRefused)
{
    rig g(stage_sallen_key, poly({1.0L, 0.3L, 2.0L}), den09);
    g.s().ntwin = 1;
    EXPECT_EQ(g.run(), stage_sallen_key_twin_t);
    // An all-pass with the option takes the equal-gain design.
    rig p(stage_sallen_key, poly({1.0L, -1.0L / 0.9L, 1.0L}), den09);
    p.s().ntwin = 1;
    ASSERT_EQ(p.run(), stage_ok);
    EXPECT_TRUE(p.s().Rpres[5]);
    EXPECT_LT(p.error(-1), 3e-14L);
}

TEST(SallenKey, SecondRunOfAGeneralSectionOnlyInvertsTheOddMark)
{
    rig g(stage_sallen_key, poly({0.7L, 0.4L, 1.6L}), den09);
    g.a->lsecrun = 1;
    g.s().lodd = 0;
    g.s().Rpres[3] = 1;  // something for the frame's empty-stage check
    g.s().ucap[3] = 1.0;  // keep the stage's values
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_EQ(g.s().lodd, 1);
    EXPECT_TRUE(g.s().Rpres[3]);
}

// Failures that must not pass as a success: a band pass left without a positive capacitor, an
// equal-gain design whose cubic has no positive root, a high pass whose gain the given
// capacitors cannot reach, zero divisors.
TEST(SingleAmplifier, UnrealisableSectionsFail)
{
    struct c {
        const char* name;
        int kind;
        polysl num, den;
        double u1, u2;
        long double K8;
    };
    const c cases[] = {
        {"sk_bp_no_capacitor", stage_sallen_key, poly({0, -0.1L}), poly({1.0L, -3.0L, 1.0L}), -1, -1, 0},
        {"sk_bp_h_positive_no_root", stage_sallen_key, poly({0, -5.0L}), poly({1.0L, 2.0L, 1.0L}), -1, -1, 0},
        {"sk_hp_gain_no_root", stage_sallen_key, poly({0, 0, -3.0L}), den09, 1.0, 1.0, 0},
        {"sk_equal_gain_cubic", stage_sallen_key, poly({1.0L, 0, 1.0L}), den09, 0.01, 0.01, 0},
        {"mfb_notch_h1", stage_mfb, poly({1.0L, 0, 1.0L}), den09, -1, -1, 0},
        {"mfb_lp_d1_zero", stage_mfb, poly({1.0L}), poly({1.0L, 0.0L, 1.0L}), -1, -1, 0},
        {"mfb_lp_first_order", stage_mfb, poly({1.0L}), poly({1.0L, 1.0L}), -1, -1, 0},
    };
    for (const c& k : cases) {
        rig g(k.kind, k.num, k.den);
        g.s().ucap[1] = k.u1;
        g.s().ucap[2] = k.u2;
        g.s().K8rat = k.K8;
        EXPECT_EQ(g.run(), stage_failed) << k.name;
    }
}

TEST(Mfb, LowPassWithGivenCapacitorsTakesTheRootNearestToOne)
{
    // 2 x^2 - 3 x + 1: roots 1 and 0.5; the rule takes 1, so R1 = R3 = R4 = rcon1.
    rig g(stage_mfb, poly({1.0L}), poly({1.0L, std::sqrt(2.0L), 1.0L}));
    g.s().ucap[1] = static_cast<double>(std::sqrt(2.0L) / 3.0L);
    g.s().ucap[2] = static_cast<double>(3.0L / std::sqrt(2.0L));
    ASSERT_EQ(g.run(), stage_ok);
    for (const int i : {1, 3, 4}) EXPECT_NEAR(static_cast<double>(g.s().R[i]), 1.0, 1e-7) << i;
    EXPECT_LT(g.error(-1), 1e-7L);  // the capacitors are doubles
}

TEST(Mfb, PositiveFeedbackMarksTheDividerInEveryVariant)
{
    for (const polysl& num : {poly({1.0L}), poly({0, 0, 1.0L}), poly({0, 1.0L})}) {
        rig g(stage_mfb, num, den_q5);
        g.s().K8rat = 2.0L;
        ASSERT_EQ(g.run(), stage_ok);
        EXPECT_TRUE(g.s().Rpres[7] && g.s().Rpres[8]);
        EXPECT_EQ(g.s().R[8], 2.0L);
        rig z(stage_mfb, num, den_q5);
        ASSERT_EQ(z.run(), stage_ok);
        EXPECT_FALSE(z.s().Rpres[7] || z.s().Rpres[8]);
    }
}

TEST(Mfb, EqualGainNotchClearsTheAlternateFlag)
{
    rig g(stage_mfb, poly({0.5L, 0, 0.5L}), den09);
    g.s().BTalt = 1;
    ASSERT_EQ(g.run(), stage_ok);
    EXPECT_EQ(g.s().BTalt, 0);
}

// The equal-gain notch (gains N0/D0 and N2/D2 within 0.01) never reads D0: it builds
// N / (D2 s^2 + D1 s + N0 D2 / N2). With the gains exactly equal that is the section, in both
// forms ("T Caps" on and off), with and without R8, with an s term in N, for a pole below 1
// (the cascade hands every stage a monic denominator) and rescaled to a given capacitor. Gains
// apart by less than 0.01 move its pole: such a section takes the form of its DC gain, which
// holds it exactly, and with "Alternate Notch" (whose forms add an s term) it is refused
// instead of built off its section.
TEST(Mfb, EqualGainNotchIsBuiltOnlyWhereItRealisesTheSection)
{
    struct c {
        const char* name;
        polysl num;
        polysl den;
        long double K8;
        bool realised;  // with "Alternate Notch"; every case is realised without it
    };
    const polysl at_two = poly({4.0L, 2.0L / 0.9L, 1.0L});  // den09 with its pole moved to w = 2
    const polysl at_half = poly({0.25L, 0.5L / 0.9L, 1.0L});  // den09 with its pole moved to w = 0.5
    const c cases[] = {
        {"equal_gains", poly({2.0L, 0, 0.5L}), at_two, 0, true},
        {"equal_gains_k3", poly({2.0L, 0, 0.5L}), at_two, 3, true},
        {"equal_gains_s_term", poly({2.0L, 0.05L, 0.5L}), at_two, 0, true},
        {"equal_gains_s_term_k3", poly({2.0L, 0.05L, 0.5L}), at_two, 3, true},
        {"equal_gains_pole_at_half", poly({0.125L, 0, 0.5L}), at_half, 0, true},
        {"equal_gains_pole_at_half_k3", poly({0.125L, 0, 0.5L}), at_half, 3, true},
        {"gains_0.0025_apart", poly({2.01L, 0, 0.5L}), at_two, 0, false},
        {"gains_0.0025_apart_k3", poly({2.01L, 0, 0.5L}), at_two, 3, false},
        {"gains_1e-4_apart", poly({2.0004L, 0, 0.5L}), at_two, 0, false},
        {"gains_1e-4_apart_pole_at_half", poly({0.125L, 0, 0.50005L}), at_half, 0, false},
    };
    for (const bool tcaps : {false, true})
        for (const c& k : cases) {
            const std::string name = std::string(k.name) + (tcaps ? " T caps" : "");
            if (!k.realised) {
                rig alternate(stage_mfb, k.num, k.den);
                alternate.a->ltcap = tcaps;
                alternate.s().K8rat = k.K8;
                alternate.s().BTalt = 1;
                EXPECT_EQ(alternate.run(), stage_failed) << name;
                // Without it: the form of the DC gain, the section itself.
                rig g(stage_mfb, k.num, k.den);
                g.a->ltcap = tcaps;
                g.s().K8rat = k.K8;
                ASSERT_EQ(g.run(), stage_ok) << name;
                // Either sign: the DC-gain forms may invert.
                EXPECT_LT(std::min(g.error(1), g.error(-1)), 1e-12L) << name;
                EXPECT_LT(std::min(g.error(1, true), g.error(-1, true)), 1e-6L) << name;
                continue;
            }
            rig g(stage_mfb, k.num, k.den);
            g.a->ltcap = tcaps;
            g.s().K8rat = k.K8;
            g.s().BTalt = 1;
            ASSERT_EQ(g.run(), stage_ok) << name;
            EXPECT_EQ(g.s().BTalt, 0) << name;
            EXPECT_LT(g.error(1), 1e-12L) << name;
            EXPECT_LT(g.error(1, true), 1e-6L) << name;
            g.s().ucap[1] = 0.25;
            ASSERT_EQ(g.run(), stage_ok) << name;
            EXPECT_EQ(tcaps ? g.s().C[3] : g.s().C[5], 0.25L) << name;
            EXPECT_LT(g.error(1), 1e-12L) << name;
        }
}

// The "Alternate Notch" forms (feed at 13 into N-) give the numerator N2 s^2 + D1 (N0 / D0) s + N0
// (DC gain below 1) or N2 s^2 + D1 N2 s + N0 (above 1): a section with that s term is realised
// (-N/D), a notch (no s term) is refused instead of built wrong, with or without given
// capacitors.
TEST(Mfb, AlternateNotchFormsAreHeldToTheirSection)
{
    struct c {
        const char* name;
        polysl num;
        double u1, u2;
        bool realised;
    };
    const long double d1 = 1.0L / 0.9L;
    const c cases[] = {
        {"below_one_with_s_term", poly({0.5L, 0.5L * d1, 1.5L}), -1, -1, true},
        {"below_one_notch", poly({0.5L, 0, 1.5L}), -1, -1, false},
        {"below_one_with_s_term_given", poly({0.5L, 0.5L * d1, 1.5L}), 0.5, 0.25, true},
        {"below_one_notch_given", poly({0.5L, 0, 1.5L}), 0.5, 0.25, false},
        {"above_one_with_s_term", poly({3.0L, 0.9L * d1, 0.9L}), -1, -1, true},
        {"above_one_notch", poly({3.0L, 0, 0.9L}), -1, -1, false},
        {"above_one_with_s_term_given", poly({3.0L, 0.9L * d1, 0.9L}), 0.1, 2.0, true},
        {"above_one_notch_given", poly({3.0L, 0, 0.9L}), 0.1, 2.0, false},
    };
    for (const c& k : cases) {
        rig g(stage_mfb, k.num, den09);
        g.s().BTalt = 1;
        g.s().ucap[1] = k.u1;
        g.s().ucap[2] = k.u2;
        if (!k.realised) {
            EXPECT_EQ(g.run(), stage_failed) << k.name;
            continue;
        }
        ASSERT_EQ(g.run(), stage_ok) << k.name;
        EXPECT_TRUE(g.s().Rpres[13] || g.s().Cpres[13]) << k.name;
        EXPECT_LT(g.error(-1), 1e-12L) << k.name;
    }
}

}  // namespace

namespace {

// The notch searches with preferred capacitors: one attempt per variant from the stage's own
// values, the given capacitors fixed.
TEST(NotchSearchWithCapacitors, ConvergedStageKeepsTheCapacitors)
{
    struct c {
        const char* name;
        polysl num;
        int first, second;  // preferred-capacitor entries and the slots they fix
        int slot1, slot2;
    };
    const c cases[] = {
        {"lp_notch", poly({1.0L, 0, 0.4L}), 2, 3, 4, 3},
        {"hp_notch", poly({0.4L, 0, 1.0L}), 1, 2, 1, 2},
    };
    for (const c& k : cases) {
        rig g(stage_sallen_key, k.num, den09);
        ASSERT_EQ(g.run(), stage_ok) << k.name;
        const long double c1 = g.s().C[k.slot1] * 1.25L, c2 = g.s().C[k.slot2];
        g.s().ucap[k.first] = static_cast<double>(c1);
        g.s().ucap[k.second] = static_cast<double>(c2);
        ASSERT_EQ(g.run(), stage_ok) << k.name;
        EXPECT_EQ(g.s().C[k.slot1], static_cast<long double>(static_cast<double>(c1))) << k.name;
        EXPECT_LT(g.error(1), 1e-6L) << k.name;
    }
}

}  // namespace


namespace {

template <class Adjust>
std::vector<int> mode_sequence(int end, Adjust adjust)
{
    std::vector<int> seq;
    for (int m = 0;; ++m) {
        m = adjust(m);
        if (m >= end) return seq;
        seq.push_back(m);
    }
}

TEST(NotchSearch, LowPassModeSequences)
{
    struct c {
        notch_gain_class gc;
        bool user;
        long double n1;
        std::vector<int> want;
    };
    const c cases[] = {
        {notch_unity, false, 0.3L, {0, 3, 4, 5, 6, 7}},
        {notch_unity, false, 0.0L, {0, 3, 6, 7}},
        {notch_above, false, 0.3L, {1, 4, 5, 6, 7}},
        {notch_below, false, 0.3L, {2, 4, 5, 6}},
        {notch_unity, true, 0.3L, {6, 7}},
        {notch_below, true, 0.3L, {6}},
    };
    for (const c& k : cases)
        EXPECT_EQ(mode_sequence(8, [&](int m) { return low_pass_notch_mode(m, k.gc, k.user, k.n1); }), k.want) << k.gc << k.user;
}

TEST(NotchSearch, HighPassModeSequences)
{
    struct c {
        notch_gain_class gc;
        bool c8_user;
        std::vector<int> want;
    };
    const c cases[] = {
        {notch_unity, false, {0, 2, 5}},
        {notch_above, false, {1, 4, 5}},
        {notch_below, false, {3, 5}},
        {notch_unity, true, {5}},
    };
    for (const c& k : cases)
        EXPECT_EQ(mode_sequence(6, [&](int m) { return high_pass_notch_mode(m, k.gc, k.c8_user); }), k.want) << k.gc;
}

}  // namespace

namespace {

// Preferred capacitors on multiple-feedback stages: a fresh design from the given capacitors, or
// (band pass without "T Caps" and without C[2], the notches) the earlier design rescaled so that
// every time constant is kept.
TEST(Mfb, PreferredCapacitorsKeepTheResponse)
{
    struct c {
        const char* name;
        polysl num, den;
        long double K8;
        bool tcaps;
        double u1, u2;
        int slot;  // where ucap[1] lands
        long double sign;
    };
    const c cases[] = {
        {"lp", poly({1.0L}), den09, 0, false, 0.3, 2.0, 5, -1},
        {"lp_k2", poly({1.0L}), den_q5, 2, false, 0.05, 2.0, 5, -1},
        {"hp", poly({0, 0, 1.0L}), den09, 0, false, 1.0, 1.0, 3, -1},
        {"hp_k2", poly({0, 0, 1.0L}), den09, 2, false, 1.0, 1.0, 3, -1},
        {"bp_t", poly({0, 1.0L}), den09, 0, true, 1.0, 1.0, 3, -1},
        {"bp_t_k2", poly({0, 1.0L}), den_q5, 2, true, 1.0, 1.0, 3, -1},
        {"bp_rescaled", poly({0, 1.0L}), den09, 0, false, 0.25, -1, 1, -1},
        {"bp_with_c2_k2", poly({0, 1.0L}), den_q5, 2, false, 0.5, 1.0, 1, -1},
        {"bp_with_c2", poly({0, 1.0L}), poly({1.0L, 0.05L, 1.0L}), 0, false, 0.5, 0.01, 1, -1},
        {"notch_t_rescaled", poly({0.5L, 0, 0.5L}), den09, 0, true, 0.25, -1, 3, 1},
        {"notch_rescaled", poly({0.5L, 0, 0.5L}), den09, 0, false, 0.25, -1, 5, 1},
        {"lp_notch_rescaled", poly({3.0L, 0, 0.9L}), den09, 0, false, 0.25, -1, 5, 1},
        {"hp_notch_rescaled", poly({0.9L, 0, 1.5L}), den09, 0, false, 0.25, -1, 3, 1},
    };
    for (const c& k : cases) {
        rig g(stage_mfb, k.num, k.den);
        g.s().K8rat = k.K8;
        g.a->ltcap = k.tcaps;
        ASSERT_EQ(g.run(), stage_ok) << k.name;
        g.s().ucap[1] = k.u1;
        g.s().ucap[2] = k.u2;
        ASSERT_EQ(g.run(), stage_ok) << k.name;
        EXPECT_EQ(g.s().C[k.slot], static_cast<long double>(k.u1)) << k.name;
        EXPECT_LT(g.error(k.sign), 1e-13L) << k.name;
    }
}

}  // namespace

namespace {

// The multiple-feedback low pass without positive feedback by its textbook formulas:
// w0^2 = 1 / (R3 R4 C2 C5), w0 / Q = (1/R1 + 1/R3 + 1/R4) / C2, DC gain R4 / R1.
TEST(Mfb, LowPassElementsGiveTheSectionsPoleFrequencyQAndGain)
{
    for (const long double n0 : {0.5L, 1.0L, 3.0L})
        for (const polysl& den : {den09, den_q5}) {
            rig g(stage_mfb, poly({n0}), den);
            ASSERT_EQ(g.run(), stage_ok);
            const astage& s = g.s();
            const long double w0 = 1.0L / std::sqrt(s.R[3] * s.R[4] * s.C[2] * s.C[5]);
            const long double bw = (1.0L / s.R[1] + 1.0L / s.R[3] + 1.0L / s.R[4]) / s.C[2];
            EXPECT_NEAR(static_cast<double>(w0), 1.0, 1e-12);
            EXPECT_NEAR(static_cast<double>(bw), static_cast<double>(den.co[1]), 1e-12);
            EXPECT_NEAR(static_cast<double>(s.R[4] / s.R[1]), static_cast<double>(n0), 1e-12);
        }
}

}  // namespace
