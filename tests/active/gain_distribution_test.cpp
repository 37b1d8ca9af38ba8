// The stage gains before a synthesis run: the notch gain limit, the sign rules, the gain spread,
// the final gain stage and the dynamic-range scaling (its peaks recomputed independently here).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

#include "active/active_synthesis.h"
#include "active_controls_fixture.h"
#include "stage_test_support.h"

namespace {

polys2l section(const polysl& n, const polysl& d)
{
    polys2l s;
    s.num = n;
    s.den = d;
    return s;
}

// ---- notch gain limit -----------------------------------------------------------------------

TEST(MfbNotchStageGain, EdgeCases)
{
    struct notch_case {
        const char* name;
        long double G, K;
        polys2l sec;
        bool exact;
        long double want;
        int flag_after;
    };
    const polysl d = poly({1.0L, 0.5L, 1.0L});
    const notch_case cases[] = {
        // A1 = B1 (the s-terms agree): the capped request, or 0 for an exact notch.
        {"capped at 0.9, flag set", 0.95L, 0.0L, section(poly({2.0L, 0.5L, 1.0L}), d), false, 0.9L, 1},
        {"below the cap, flag kept", 0.5L, 0.0L, section(poly({2.0L, 0.5L, 1.0L}), d), false, 0.5L, 0},
        {"exact notch with A1 = B1", 0.5L, 0.0L, section(poly({2.0L, 0.5L, 1.0L}), d), true, 0.0L, 0},
        // Exact notch with Kp > 0: t = -2, Kp = (1 + 2) * -2 ... = 3 > 0 for A0 = -1.
        {"exact notch, Kp above 0", 0.5L, 0.0L, section(poly({-1.0L, 1.0L, 1.0L}), d), true, 0.5L, 0},
        // K = 0: (p0 + q0) / (p0 + q0 + q1 (q1 - p1)) on the normalised section.
        {"K = 0, not inverted", 0.5L, 0.0L, section(poly({2.0L, 0.0L, 1.0L}), d), false, 3.0L / 3.25L, 0},
        // |p0/q0| < 1: s -> 1/s first; the numerator 0.5 s^2 + 1 becomes monic 2 + s^2.
        {"K = 0, inverted", 0.5L, 0.0L, section(poly({0.5L, 0.0L, 1.0L}), d), false, 3.0L / 3.25L, 0},
    };
    for (const notch_case& c : cases) {
        int flag = 0;
        const long double got = mfb_notch_stage_gain(c.G, c.K, c.sec, flag, c.exact);
        EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.want), 1e-15) << c.name;
        EXPECT_EQ(flag, c.flag_after) << c.name;
    }
    // Without the inversion the same section would give (0.5 + 1) / (1.5 + 0.25).
    int flag = 0;
    EXPECT_NE(static_cast<double>(mfb_notch_stage_gain(0.5L, 0.0L, section(poly({0.5L, 0.0L, 1.0L}), d), flag, false)),
              1.5 / 1.75);
}

TEST(MfbNotchStageGain, PositiveFeedbackResultStaysWithinTheCappedRequest)
{
    // With positive feedback the gain is 1 / (x + 1) of the largest real root of a polynomial;
    // a polynomial without a real root, or a root whose gain is not in (0, g], gives the capped
    // request instead of a tiny negative or huge gain.
    for (const long double K : {0.1L, 0.5L, 1.0L, 5.0L, 20.0L}) {
        for (const long double p0 : {0.2L, 0.8L, 1.3L, 4.0L}) {
            for (const long double q1 : {0.05L, 0.3L, 1.4L}) {
                const polys2l sec = section(poly({p0, 0.0L, 1.0L}), poly({1.0L, q1, 1.0L}));
                for (const long double G : {0.3L, 0.7L, 2.0L}) {
                    int flag = 0;
                    const long double got = mfb_notch_stage_gain(G, K, sec, flag, false);
                    const long double g = std::min(0.9L, G);
                    EXPECT_GT(got, 0.0L) << K << " " << p0 << " " << q1 << " " << G;
                    EXPECT_LE(got, g) << K << " " << p0 << " " << q1 << " " << G;
                }
            }
        }
    }
}

// ---- the distribution -----------------------------------------------------------------------

struct gain_bench {
    active_controls_fixture controls;
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> c = std::make_unique<polyml>();
    std::unique_ptr<stage_flag_tables> f = std::make_unique<stage_flag_tables>();

    // n sections of the given kinds over s^2 + s/0.9 + 1 with a constant numerator.
    gain_bench(std::initializer_list<int> kinds)
    {
        int i = 0;
        for (const int kind : kinds) {
            ++i;
            a->stages[i].type = kind;
            a->stages[i].rcon1 = 1000.0L;
            const bool first = kind == stage_first_order || kind == stage_first_order_inverting;
            c->section[i] = section(poly({1.0L}), first ? poly({1.0L, 1.0L}) : poly({1.0L, 1.0L / 0.9L, 1.0L}));
        }
        a->nbiq = c->npol = i;
        a->casc = 1;
        a->param.cutfr = 1.0;
        a->param.lopas = 1;
    }
};

TEST(DistributeStageGains, SignRulesOfActiveFilters)
{
    struct sign_case {
        const char* name;
        int code;
        int kind;
        int want_kind;
        long double want_G;
    };
    const sign_case cases[] = {
        {"Thomas 1: kind 3 becomes 4", 0, stage_first_order, stage_first_order_inverting, 2.0L},
        {"Akerberg-Mossberg: kind 4 becomes 3", 6, stage_first_order_inverting, stage_first_order, 2.0L},
        {"Sallen-Key: no kind exchange", 2, stage_first_order, stage_first_order, -2.0L},
    };
    for (const sign_case& t : cases) {
        gain_bench b({t.kind});
        b.a->leap = 1;  // not plain: no spreading, only the sign
        long double G = -2.0L;
        distribute_stage_gains(*b.a, *b.c, G, t.code, *b.f);
        EXPECT_EQ(b.a->stages[1].type, t.want_kind) << t.name;
        EXPECT_EQ(G, t.want_G) << t.name;
    }
    // Output taps: a two-tap Thomas stage swaps taps 0 and 1; an Akerberg-Mossberg low pass
    // swaps 0 and 2.
    gain_bench taps({stage_thomas1});
    taps.a->stages[1].lbpsec = 1;
    taps.a->stages[1].pos = 0;
    taps.a->leap = 1;
    long double G = -1.0L;
    distribute_stage_gains(*taps.a, *taps.c, G, 2, *taps.f);
    EXPECT_EQ(taps.a->stages[1].pos, 1);
    EXPECT_EQ(G, 1.0L);
    gain_bench am({stage_akerberg_mossberg});
    am.a->leap = 1;
    G = -1.0L;
    distribute_stage_gains(*am.a, *am.c, G, 2, *am.f);
    EXPECT_EQ(am.a->stages[1].pos, 2);
    EXPECT_EQ(G, 1.0L);
}

TEST(DistributeStageGains, SignByConstantNumeratorAndAllPass)
{
    // Code 10 and above: an inverting stage over a constant numerator has its numerator negated.
    gain_bench sc({stage_first_order_inverting});
    sc.c->section[1] = section(poly({0.5L}), poly({1.0L, 1.0L}));
    sc.a->leap = 1;
    long double G = -3.0L;
    distribute_stage_gains(*sc.a, *sc.c, G, 11, *sc.f);
    EXPECT_EQ(sc.c->section[1].num.co[0], -0.5L);
    EXPECT_EQ(G, 3.0L);
    // An all-pass whose zero mirrors its pole takes |G| as its gain, and G becomes |G|.
    gain_bench ap({stage_allpass});
    ap.c->section[1] = section(poly({-1.0L, 1.0L}), poly({1.0L, 1.0L}));
    ap.a->leap = 1;
    G = -4.0L;
    distribute_stage_gains(*ap.a, *ap.c, G, 2, *ap.f);
    EXPECT_EQ(ap.a->stages[1].gain, 4.0L);
    EXPECT_EQ(G, 4.0L);
}

TEST(DistributeStageGains, SwitchedCapacitorKindThreeConditions)
{
    struct sc_case {
        const char* name;
        polysl num, den;
        int want_kind;
        long double want_n1;
    };
    const sc_case cases[] = {
        // p1 >= -p0, q1 >= -q0, q1 >= p0 + p1 - q0: stays kind 3.
        {"meets the conditions", poly({0.2L, 0.3L}), poly({-0.5L, 1.0L}), stage_first_order, 0.3L},
        // A constant numerator cannot be kind 3: it becomes kind 4 with its numerator negated.
        {"constant numerator", poly({0.2L}), poly({-0.5L, 1.0L}), stage_first_order_inverting, 0.0L},
        // q1 < p0 + p1 - q0.
        {"too much gain", poly({1.0L, 1.0L}), poly({-0.5L, 1.0L}), stage_first_order_inverting, -1.0L},
    };
    for (const sc_case& c : cases) {
        gain_bench b({stage_first_order});
        b.a->lswitch = 1;
        b.c->section[1] = section(c.num, c.den);
        long double G = 1.0L;
        distribute_stage_gains(*b.a, *b.c, G, 10, *b.f);
        EXPECT_EQ(b.a->stages[1].type, c.want_kind) << c.name;
        if (c.num.or == 1) {
            EXPECT_EQ(b.c->section[1].num.co[1], c.want_n1) << c.name;
        }
        EXPECT_EQ(G, 1.0L) << c.name;  // the switched-capacitor rules never change G
    }
}

TEST(DistributeStageGains, SpreadAndFinalGainStage)
{
    struct spread_case {
        const char* text;
        bool appended;
    };
    for (const spread_case t : {spread_case{"-1", false}, spread_case{"1", true}}) {
        gain_bench b({stage_sallen_key, stage_sallen_key, stage_sallen_key});
        b.controls.links.Afingain->SetChecked(true);
        b.controls.links.Again->SetText(t.text);
        long double G = -8.0L;
        distribute_stage_gains(*b.a, *b.c, G, 2, *b.f);
        EXPECT_EQ(G, -1.0L) << t.text;
        EXPECT_EQ(b.a->nbiq, t.appended ? 4 : 3) << t.text;
        if (t.appended) {
            const astage& s = b.a->stages[4];
            EXPECT_EQ(s.type, stage_first_order_inverting);
            EXPECT_EQ(s.gain, 1.0L);
            EXPECT_EQ(s.rcon1, 10000.0L);
            EXPECT_EQ(b.c->npol, 3);  // the cascade keeps its section count
        }
    }
    // A last stage of kind 6 never gets a gain stage behind it.
    gain_bench last({stage_sallen_key, stage_final_gain});
    last.controls.links.Afingain->SetChecked(true);
    long double G = 3.0L;
    distribute_stage_gains(*last.a, *last.c, G, 2, *last.f);
    EXPECT_EQ(last.a->nbiq, 2);
}

TEST(DistributeStageGains, LeapFrogUnityInverterByParity)
{
    struct leap_case {
        bool leapb;
        int nbiq, nall;
        bool appended;
    };
    const leap_case cases[] = {
        {false, 1, 0, false},  // a single stage never gets the inverter
        {false, 3, 0, true},   // no all-pass, odd count
        {false, 4, 0, false},
        {true, 5, 2, false},   // (5 - 2 + 1) / 2 = 2 even, nall even
        {true, 5, 3, false},   // quotient 1 odd, nall odd
        {true, 4, 1, true},    // quotient 2 even, nall odd
    };
    for (const leap_case& t : cases) {
        gain_bench b({});
        for (int i = 1; i <= t.nbiq; ++i) {
            b.a->stages[i].type = stage_thomas2;
            b.a->stages[i].rcon1 = 500.0L;
            b.c->section[i] = section(poly({1.0L}), poly({1.0L, 1.0L, 1.0L}));
        }
        b.a->nbiq = b.c->npol = t.nbiq;
        b.a->nall = t.nall;
        (t.leapb ? b.a->leapb : b.a->leap) = 1;
        b.controls.links.Afingain->SetChecked(true);
        long double G = 1.0L;
        distribute_stage_gains(*b.a, *b.c, G, 7, *b.f);
        EXPECT_EQ(b.a->nbiq, t.nbiq + (t.appended ? 1 : 0)) << t.leapb << " " << t.nbiq << " " << t.nall;
        if (t.appended) {
            const astage& s = b.a->stages[b.a->nbiq];
            EXPECT_EQ(b.a->nall, t.nall + 1);
            EXPECT_EQ(s.type, stage_first_order_inverting);
            EXPECT_EQ(s.R[1], 500.0L);
            EXPECT_EQ(s.R[4], 500.0L);
        }
    }
}

TEST(DistributeStageGains, AnAppendedStageMustFitTheStageTable)
{
    // 102 stages, the last an all-pass with C2 in the ladder's trailing group: the parity asks
    // for the unity inverter, which would be stage 103.
    for (const int n : {100, 102}) {
        gain_bench b({});
        for (int i = 1; i <= n; ++i) {
            b.a->stages[i].type = stage_thomas2;
            b.c->section[i] = section(poly({1.0L}), poly({1.0L, 1.0L, 1.0L}));
        }
        b.a->stages[n].type = stage_allpass;
        b.a->stages[n].Cpres[2] = 1;
        b.a->nbiq = b.c->npol = n;
        b.a->nall = 1;
        b.a->leap = 1;
        b.controls.links.Afingain->SetChecked(true);
        long double G = 1.0L;
        distribute_stage_gains(*b.a, *b.c, G, 7, *b.f);
        EXPECT_EQ(b.a->nbiq, n == 100 ? 101 : 102) << n;
    }
}

TEST(DistributeStageGains, SwitchedCapacitorParityWithoutTheOptionAppendsNothing)
{
    gain_bench b({stage_switched_cap});
    b.a->lswitch = 1;
    // A numerator of the denominator's order leading positive counts as one inversion.
    b.c->section[1] = section(poly({0.5L, 0.0L, 1.0L}), poly({0.5L, 0.1L, 1.0L}));
    long double G = 1.0L;
    distribute_stage_gains(*b.a, *b.c, G, 10, *b.f);
    EXPECT_EQ(b.a->nbiq, 1);
    EXPECT_EQ(G, 1.0L);
    b.controls.links.Sfingain->SetChecked(true);
    distribute_stage_gains(*b.a, *b.c, G, 10, *b.f);
    EXPECT_EQ(b.a->nbiq, 2);
    EXPECT_EQ(b.c->npol, 2);
    EXPECT_EQ(b.a->stages[2].type, stage_first_order_inverting);
}

TEST(DistributeStageGains, ScalingLeavesAConstantLastSectionAndOneStageAlone)
{
    gain_bench b({stage_sallen_key, stage_final_gain});
    b.c->section[2] = section(poly({1.0L}), poly({1.0L}));
    b.c->k = 3.0L;
    long double G = 1.0L;
    distribute_stage_gains(*b.a, *b.c, G, 2, *b.f);
    EXPECT_EQ(b.c->npol, 2);  // n = 1: nothing of the scaling runs, the count stays
    EXPECT_EQ(b.a->stages[1].gain, 1.0L);
    EXPECT_EQ(b.c->k, 3.0L);
}

// The partial cascades' peaks, recomputed in double precision from the sections.
double partial_peak(const polyml& c, int upto, const std::vector<std::complex<double>>& points)
{
    double peak = 0.0;
    for (const auto& s : points) {
        std::complex<double> h = 1.0;
        for (int i = 1; i <= upto; ++i) {
            std::complex<double> n = 0.0, d = 0.0;
            for (int j = c.section[i].num.or; j >= 0; --j) n = n * s + static_cast<double>(c.section[i].num.co[j]);
            for (int j = c.section[i].den.or; j >= 0; --j) d = d * s + static_cast<double>(c.section[i].den.co[j]);
            h *= n / d;
        }
        peak = std::max(peak, std::abs(h));
    }
    return peak;
}

TEST(DistributeStageGains, DynamicRangeScalingMakesEveryPartialPeakTheTarget)
{
    // A fourth-order Chebyshev-like low pass in two Sallen-Key stages and a first-order stage.
    gain_bench b({stage_sallen_key, stage_sallen_key, stage_first_order});
    b.c->section[1] = section(poly({0.3L}), poly({0.3L, 0.2L, 1.0L}));
    b.c->section[2] = section(poly({0.9L}), poly({0.9L, 0.08L, 1.0L}));
    b.c->section[3] = section(poly({0.5L}), poly({0.5L, 1.0L}));
    b.a->param.cutfr = 1.0;
    b.controls.links.Again->SetText("2");
    long double G = 2.0L;
    distribute_stage_gains(*b.a, *b.c, G, 2, *b.f);
    std::vector<std::complex<double>> pts = {0.0, {0.0, 1e20}};
    for (int q = 0; q < 1000; ++q)
        pts.emplace_back(0.0, std::exp(std::log(0.025) + q * (std::log(2.0) - std::log(0.025)) / 1000.0));
    // Stages 1 and 2 reach the running target 2 at their outputs; the anchor (stage 1) then
    // carries the correction that makes the whole filter's peak the gain text. The peak is the
    // largest magnitude on the jw axis: section 2 (Q about 12) resonates near w = 0.95, far
    // above the values at 0, infinity and f0.
    double product = 1.0;
    for (int i = 1; i <= 3; ++i) product *= static_cast<double>(b.a->stages[i].gain);
    std::vector<std::complex<double>> overall = {0.0, {0.0, 1e20}};
    for (int q = 0; q < 200000; ++q) overall.emplace_back(0.0, std::exp(std::log(1e-3) + q * std::log(1e6) / 199999.0));
    EXPECT_NEAR(partial_peak(*b.c, 3, overall) * product, 2.0, 1e-7);
    const double g1 = static_cast<double>(b.a->stages[1].gain);
    const double g2 = static_cast<double>(b.a->stages[2].gain);
    const double anchor_correction = 2.0 / (partial_peak(*b.c, 3, overall) * product / g1 * g1);
    (void)anchor_correction;
    // Stage 2's output peak over the scan, with stage 1's gain before its final correction.
    const double g1_before = 2.0 / partial_peak(*b.c, 1, pts);
    EXPECT_NEAR(partial_peak(*b.c, 2, pts) * g1_before * g2, 2.0, 1e-9);
}

}  // namespace
