// Stage synthesis: each stage kind is synthesised from a section built by hand and its response
// (the formula path of the response solver) is compared with the section over frequency; the
// frame's inputs, closing steps and result codes; the parallel-form check and its notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "active/stage_synthesis.h"
#include "active/stage_test_support.h"
#include "numeric/notice.h"

#include "active/sc_biquad_targets.inc"

namespace {

// The divisor is the wanted magnitude but at least 1, so small targets are judged by absolute
// error. At a notch's zero the wanted value is 0 and a plain ratio would divide by zero; with the
// floor, a response of 1e-17 there counts as an error of 1e-17.
long double rel_error(complexl got, complexl want)
{
    const long double scale = std::max(1.0L, abs(want));
    return abs(got - want) / scale;
}

// One circuit and its cascade, on the heap (both are large).
struct bench {
    // Value-initialised by make_unique, so a test sets just the fields its case depends on.
    // Because the members are unique_ptrs, a bench can be moved out of a function but not copied.
    std::unique_ptr<Actcir> a = std::make_unique<Actcir>();
    std::unique_ptr<polyml> m = std::make_unique<polyml>();

    // A cascade of sections 1..n of the given kind, the circuit's output the last of them.
    void cascade_of(int kind, int n)
    {
        // Selects the product form. The tests of the parallel form call this helper first and then
        // set casc back to 0.
        a->casc = 1;
        a->nbiq = n;
        a->nVout = n;
        m->npol = n;
        m->k = 1.0L;
        // The cut-off stands in for the stage frequency when a section has no poles. A value of 1
        // keeps such stages at unit frequency unless a test sets another one.
        m->meml[1].param.cutfr = 1.0;
        // Stages and sections are numbered from 1. Slot 0 is left alone here because stage 0 holds
        // the direct term of the parallel form.
        for (int k = 1; k <= n; ++k) a->stages[k].type = kind;
    }
    // Section k = num / den; wo and Q from the denominator's closed form when it is quadratic.
    void section(int k, const polysl& num, const polysl& den)
    {
        m->section[k].num = num;
        m->section[k].den = den;
        // For 4 + 0.5 s + s^2 this gives wo = sqrt(4 / 1) = 2 and Q = sqrt(4 * 1) / 0.5 = 4. A
        // first-order denominator sets wo alone, and a constant or cubic one sets neither, so
        // those entries keep what they held before. A caller with a zero constant term gets wo = 0
        // and has to overwrite it if the design needs a frequency.
        if (den.or == 2) {
            m->wo[k] = std::sqrt(den.co[0] / den.co[2]);
            m->Q[k] = std::sqrt(den.co[0] * den.co[2]) / den.co[1];
        } else if (den.or == 1) {
            m->wo[k] = den.co[0] / den.co[1];
        }
    }
    // The argument is the angular frequency in rad/s, so the matching point is s = jx for analog
    // sections and z = exp(jxT) for sampled ones.
    complexl h(long double x) { return a->response_at_mode(x, 0); }
    astage& s(int k) { return a->stages[k]; }
};

// The points lie on both sides of 1 rad/s, the natural frequency of the shared biquad denominator.
// The value 1.0 itself falls on the zero of the plain notch 1 + s^2, where the wanted response is
// 0.
const long double frequencies[] = {0.01L, 0.3L, 0.9L, 1.0L, 1.7L, 10.0L, 300.0L};

// The worst relative difference between the circuit and sign * N/D over the frequencies.
long double worst_error(bench& b, const polysl& num, const polysl& den, long double sign)
{
    // Keeping the maximum rather than a mean means a single wrong frequency is enough to fail the
    // caller's limit, for example an error that shows just near the resonance.
    long double worst = 0.0L;
    for (const long double x : frequencies) {
        const complexl s(0.0L, x);
        const complexl want = eval(num, s) / eval(den, s) * sign;
        worst = std::max(worst, rel_error(b.h(x), want));
    }
    return worst;
}

// ---- loop biquads -------------------------------------------------------------------------

const polysl biquad_den = poly({1.0L, 1.0L / 0.9L, 1.0L});

// The lowpass flag chooses which of the two signs of loop_kind applies, since a constant numerator
// may be taken from another output of the loop than the rest.
struct numerator_case {
    const char* name;
    polysl num;
    bool lowpass;
};

// The list is built on the first call and shared by reference with both parameterised loop tests,
// so a numerator added here is tested for the three loop kinds in both of them.
const std::vector<numerator_case>& numerators()
{
    static const std::vector<numerator_case> cases = {
        {"LP", poly({1.0L}), true},
        {"BP", poly({0.0L, 1.3L}), false},
        {"HP", poly({0.0L, 0.0L, 1.0L}), false},
        {"notch", poly({1.0L, 0.0L, 1.0L}), false},
        {"LP notch", poly({2.5L, 0.0L, 1.0L}), false},
        {"all pass", poly({1.0L, -1.0L / 0.9L, 1.0L}), false},
        {"general", poly({0.7L, 0.4L, 1.6L}), false},
        {"LP+BP", poly({0.8L, 0.5L}), false},
        {"HP+BP", poly({0.0L, 0.5L, 1.2L}), false},
    };
    return cases;
}

// The two signs differ for Akerberg-Mossberg: its first run takes a pure low pass from a tap that
// gives +N/D, while its other numerators come out as -N/D. The Thomas kinds give -N/D in both
// cases on a first run.
struct loop_kind {
    int kind;
    long double sign;          // realised transfer = sign * N/D
    long double lowpass_sign;  // the same for a pure low pass
};

class LoopBiquad : public ::testing::TestWithParam<loop_kind> {};

TEST_P(LoopBiquad, RealisesTheSectionAtItsTapForEveryNumerator)
{
    const loop_kind lk = GetParam();
    for (const auto& c : numerators()) {
        // A new bench is made for each numerator because a run leaves its tap choice in the stage
        // and the next run starts from it. Reusing one would let the previous case change the sign
        // of this one.
        bench b;
        b.cascade_of(lk.kind, 1);
        b.section(1, c.num, biquad_den);
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok) << c.name;
        const long double sign = c.lowpass ? lk.lowpass_sign : lk.sign;
        EXPECT_LT(worst_error(b, c.num, biquad_den, sign), 4e-15L) << c.name;
    }
}

TEST_P(LoopBiquad, PreferredCapacitorsKeepTheResponse)
{
    const loop_kind lk = GetParam();
    // The slot of the second integrating capacitor depends on the kind: C[6] in Thomas 1, C[5] in
    // the other two. The first one is C[4] in all three.
    const int second = lk.kind == stage_thomas1 ? 6 : 5;
    for (const auto& c : numerators()) {
        bench b;
        b.cascade_of(lk.kind, 1);
        b.section(1, c.num, biquad_den);
        b.s(1).rcon1 = 1e4L;
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        // The tap and the response are saved before the second run because synthesising the same
        // stage again may move the tap, and the old values are needed to tell a turned sign from a
        // wrong response.
        const int tap = b.s(1).posorg;
        std::vector<complexl> before;
        for (const long double x : frequencies) before.push_back(b.h(x));
        // ucap is indexed by the order of the capacitors, not by element slot: here entry 1 ends
        // up in C[4] and entry 2 in C[second].
        b.s(1).ucap[1] = 10e-9;
        b.s(1).ucap[2] = 22e-9;
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        // The comparison is exact, so the expected value has to be the double literal widened to
        // long double. Writing 10e-9L would give a slightly different number and the check would
        // fail.
        EXPECT_EQ(b.s(1).C[4], static_cast<long double>(10e-9)) << c.name;
        EXPECT_EQ(b.s(1).C[second], static_cast<long double>(22e-9)) << c.name;
        // A run may move the tap (Thomas 1 band pass, Akerberg-Mossberg low pass), which turns
        // the sign; the tap is checked on its own above.
        const long double sign = b.s(1).posorg == tap ? 1.0L : -1.0L;
        // The reference is the stage's own earlier response, not N/D, so this shows that changing
        // the capacitors rescales the resistors without moving the transfer function. The limit is
        // looser than that of the direct comparison with the section.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_LT(rel_error(b.h(frequencies[i]), before[i] * sign), 1e-12L) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopBiquad,
                         ::testing::Values(loop_kind{stage_thomas1, -1.0L, -1.0L}, loop_kind{stage_thomas2, -1.0L, -1.0L},
                                           loop_kind{stage_akerberg_mossberg, -1.0L, 1.0L}));

// Synthesis is not idempotent for this case: the first run goes from tap 0 to tap 1 and yields
// -N/D, the second goes back to tap 0 and yields +N/D. Code that repeats a synthesis has to read
// posorg again before it relies on the sign.
TEST(LoopBiquadTaps, ThomasOneFlipsABandPassToTheOtherOutputEachRun)
{
    bench b;
    b.cascade_of(stage_thomas1, 1);
    const polysl bp = poly({0.0L, 1.3L});
    b.section(1, bp, biquad_den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).pos, 1);
    EXPECT_EQ(b.s(1).posorg, 1);
    EXPECT_GT(b.s(1).R[1], 0.0L);
    EXPECT_LT(worst_error(b, bp, biquad_den, -1.0L), 4e-15L);
    // The next run starts from the tap the last one left and flips back.
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).posorg, 0);
    EXPECT_LT(worst_error(b, bp, biquad_den, 1.0L), 4e-15L);
}

TEST(LoopBiquadTaps, ThomasOneLowPassKeepsItsTapAndFeedsOnlyPositionThree)
{
    bench b;
    b.cascade_of(stage_thomas1, 1);
    b.section(1, poly({2.0L}), biquad_den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    const astage& s = b.s(1);
    EXPECT_TRUE(s.Rpres[3]);
    // With a0 = 2 and Wo = 1 the feed resistor is rcon1 * 1 / 2, half the unit resistance, which
    // gives the low pass its gain of 2. The other two input positions stay absent because the
    // numerator has no s or s^2 term.
    EXPECT_EQ(s.R[3], s.rcon1 * s.Wo * s.Wo / 2.0L);
    EXPECT_FALSE(s.Rpres[1]);
    EXPECT_FALSE(s.Rpres[2]);
    EXPECT_EQ(s.posorg, 0);
}

// Two runs on one stage: the first moves the output from tap 0 to tap 2 with +N/D, the second
// returns it to tap 0 with -N/D. The element values may serve both; what a caller must follow is
// the tap and its sign.
TEST(LoopBiquadTaps, AkerbergMossbergLowPassSwapsBetweenTheInverterAndTheIntegrator)
{
    bench b;
    b.cascade_of(stage_akerberg_mossberg, 1);
    const polysl lp = poly({1.0L});
    b.section(1, lp, biquad_den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).posorg, 2);
    EXPECT_LT(worst_error(b, lp, biquad_den, 1.0L), 4e-15L);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).posorg, 0);
    EXPECT_LT(worst_error(b, lp, biquad_den, -1.0L), 4e-15L);
}

TEST(LoopBiquadTaps, ThomasTwoLowPassFeedsTheSecondIntegratorByTheSecondTapFlag)
{
    for (const int pos2 : {0, 1}) {
        bench b;
        b.cascade_of(stage_thomas2, 1);
        b.section(1, poly({1.0L}), biquad_den);
        // pos2 is an input to the synthesis here and has to be set before the call. Value 0 feeds
        // through R[2] and gives -N/D; value 1 feeds through R[1] and gives +N/D.
        b.s(1).pos2 = pos2;
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        EXPECT_EQ(b.s(1).Rpres[2], pos2 == 0);
        EXPECT_EQ(b.s(1).Rpres[1], pos2 != 0);
        // The second integrator's output (pos2 set) carries the low pass with the other sign.
        EXPECT_LT(worst_error(b, poly({1.0L}), biquad_den, pos2 == 0 ? -1.0L : 1.0L), 4e-15L);
    }
}

// Preferred capacitors are counted over those present. Without input capacitors entries 1 and 2 go
// to C[4] and C[6]. A present C[23] takes entry 1, so entries 2 and 3 move on to them. With C[22]
// beside C[2] the count is not shifted: entry 2 still lands in C[6].
TEST(LoopBiquadTaps, InputCapacitorsShiftThePreferredCapacitorNumbering)
{
    struct row {
        int input_cap;  // a present input capacitor: 23, or 22 beside C[2]
        bool shifted;
    };
    for (const row r : {row{23, true}, row{22, false}}) {
        bench b;
        b.cascade_of(stage_thomas1, 1);
        b.section(1, poly({0.7L, 0.4L, 1.6L}), biquad_den);  // R[2], the test slot, present
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        astage& s = b.s(1);
        const long double c4 = s.C[4];
        // The flag is set by hand between the runs. It is still there when the second run counts
        // capacitors because a preferred value in ucap makes the run keep the slots instead of
        // clearing them.
        s.Cpres[r.input_cap] = 1;
        if (r.input_cap == 22) s.Cpres[2] = 1;
        s.ucap[2] = 10e-9;
        s.ucap[3] = 22e-9;
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        // In the unshifted row C[4] belongs to entry 1, which was left at zero, so the first run's
        // value must survive. In the shifted row it belongs to entry 2 and becomes 10e-9.
        EXPECT_EQ(s.C[4], r.shifted ? static_cast<long double>(10e-9) : c4) << r.input_cap;
        EXPECT_EQ(s.C[6], static_cast<long double>(r.shifted ? 22e-9 : 10e-9)) << r.input_cap;
    }
}

TEST(LoopBiquadTaps, ThomasTwoWithoutConstantTermHasNoIntegratingCapacitors)
{
    bench b;
    b.cascade_of(stage_thomas2, 1);
    b.section(1, poly({0.0L, 1.0L}), poly({0.0L, 1.0L, 1.0L}));
    // The closed form in section() gives wo = 0 and Q = 0 for s + s^2, so both are replaced by 1
    // to hand the design usable numbers.
    b.m->wo[1] = 1.0L;
    b.m->Q[1] = 1.0L;
    synthesize_stages(*b.a, *b.m, -1);
    EXPECT_EQ(b.s(1).C[4], 0.0L);
    EXPECT_EQ(b.s(1).C[5], 0.0L);
    // Presence and value are separate: C[5] is flagged as present although its value is 0. Code
    // that reads a slot has to look at both.
    EXPECT_TRUE(b.s(1).Cpres[5]);
    EXPECT_FALSE(b.s(1).Rpres[2]);
}

// ---- first-order, all-pass and gain stages --------------------------------------------------

struct first_order_case {
    const char* name;
    int kind;
    polysl num;
    polysl den;
    long double sign;
};

class FirstOrder : public ::testing::TestWithParam<first_order_case> {};

// Each section runs as a single stage on a new bench. The limit of 3e-16 is about one rounding
// step of a double near 1, so it leaves little room for element values that lose long double
// precision on the way.
TEST_P(FirstOrder, RealisesTheSection)
{
    const first_order_case& c = GetParam();
    bench b;
    b.cascade_of(c.kind, 1);
    b.section(1, c.num, c.den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_LT(worst_error(b, c.num, c.den, c.sign), 3e-16L);
}

// The r in a low-pass or high-pass label is the pass-band gain, not a coefficient: "k3 LP r08" is
// 1.6 / (2 + s) with 1.6 / 2 = 0.8, and "k3 HP r08" is 0.8 s / (2 + s) with 0.8 / 1. The inverting
// kind is compared with -N/D, the non-inverting and all-pass kinds with +N/D.
INSTANTIATE_TEST_SUITE_P(
    Sections, FirstOrder,
    ::testing::Values(first_order_case{"k3 LP r1", stage_first_order, poly({2.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 LP r2", stage_first_order, poly({4.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 LP r08", stage_first_order, poly({1.6L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 LP r05", stage_first_order, poly({1.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 HP r05", stage_first_order, poly({0.0L, 0.5L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 HP r08", stage_first_order, poly({0.0L, 0.8L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 HP r2", stage_first_order, poly({0.0L, 2.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 zero above 1", stage_first_order, poly({1.0L, 2.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 zero doubling", stage_first_order, poly({4.0L, 2.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 zero below 1", stage_first_order, poly({1.0L, 0.5L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 zero halving", stage_first_order, poly({1.9L, 0.5L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k3 gain 1.5 (b0 2)", stage_first_order, poly({3.0L}), poly({2.0L}), 1.0L},
                      first_order_case{"k3 gain 0.4", stage_first_order, poly({0.4L}), poly({1.0L}), 1.0L},
                      first_order_case{"k4 integrator", stage_first_order_inverting, poly({3.0L}), poly({0.0L, 1.0L}), -1.0L},
                      first_order_case{"k4 differentiator", stage_first_order_inverting, poly({0.0L, 2.0L}), poly({4.0L}), -1.0L},
                      first_order_case{"k4 LP", stage_first_order_inverting, poly({3.0L}), poly({2.0L, 1.0L}), -1.0L},
                      first_order_case{"k4 LP negative", stage_first_order_inverting, poly({-3.0L}), poly({2.0L, 1.0L}), -1.0L},
                      first_order_case{"k4 HP", stage_first_order_inverting, poly({0.0L, 1.5L}), poly({2.0L, 1.0L}), -1.0L},
                      first_order_case{"k4 general", stage_first_order_inverting, poly({3.0L, 1.0L}), poly({2.0L, 1.0L}), -1.0L},
                      first_order_case{"k5 a0 negative", stage_allpass, poly({-2.0L, 1.0L}), poly({2.0L, 1.0L}), 1.0L},
                      first_order_case{"k5 a0 positive", stage_allpass, poly({2.0L, -1.0L}), poly({2.0L, 1.0L}), 1.0L}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "k3 LP
        // r08" becomes "k3_LP_r08". Names must also stay distinct after the replacement, so two
        // labels that differ just in punctuation would clash. The cast to unsigned char is needed
        // because isalnum is undefined for negative values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(FirstOrderStage, TwoSectionCascadeOfGeneralSections)
{
    bench b;
    b.cascade_of(stage_first_order, 2);
    const polysl n1 = poly({1.0L, 2.0L}), n2 = poly({1.9L, 0.5L});
    const polysl d1 = poly({2.0L, 1.0L}), d2 = poly({0.5L, 1.0L});
    b.section(1, n1, d1);
    b.section(2, n2, d2);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    long double worst = 0.0L;
    for (const long double x : frequencies) {
        const complexl s(0.0L, x);
        // The cascade must equal the plain product of the sections. An error in how the second
        // stage takes its input from the first would show here, though both stages pass on their
        // own.
        const complexl want = eval(n1, s) / eval(d1, s) * (eval(n2, s) / eval(d2, s));
        worst = std::max(worst, rel_error(b.h(x), want));
    }
    EXPECT_LT(worst, 3e-16L);
}

TEST(FirstOrderStage, PureGainUsesTheGainRatioNotTheNumeratorConstant)
{
    // Mended: the amplifier and divider values follow r = a0 / b0; with b0 = 2 the constant a0 = 3
    // alone would give a gain of 3 instead of 1.5.
    bench b;
    b.cascade_of(stage_first_order, 1);
    b.section(1, poly({3.0L}), poly({2.0L}));
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    // r = 3 / 2 = 1.5 is above 1, so the stage amplifies, and the feedback resistor is r - 1 = 0.5
    // of the unit resistance. The second bench below has r = 0.4, below 1, and uses a divider
    // instead.
    EXPECT_EQ(b.s(1).R[4], 0.5L);
    EXPECT_NEAR(static_cast<double>(b.h(1.0L).re), 1.5, 1e-15);
    bench d;
    d.cascade_of(stage_first_order, 1);
    d.section(1, poly({0.8L}), poly({2.0L}));
    ASSERT_EQ(synthesize_stages(*d.a, *d.m, -1), stage_ok);
    EXPECT_NEAR(static_cast<double>(d.s(1).R[1]), 1.5, 1e-15);  // (1 - r) Rc / r with r = 0.4
    EXPECT_NEAR(static_cast<double>(d.h(1.0L).re), 0.4, 1e-15);
}

TEST(FirstOrderStage, LowPassGainSnapsToOne)
{
    bench b;
    b.cascade_of(stage_first_order, 1);
    // The gain is 1.000004, close enough to 1 to be built as a plain follower: R[4] is a present
    // element of value 0, the divider and amplifier resistors R[2] and R[3] are left out, and C[2]
    // = 1 / (2 * 1) = 0.5 sets the pole at 2 rad/s.
    b.section(1, poly({2.0L * 1.000004L}), poly({2.0L, 1.0L}));
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    const astage& s = b.s(1);
    EXPECT_EQ(s.R[4], 0.0L);
    EXPECT_TRUE(s.Rpres[4]);
    EXPECT_EQ(s.R[1], 1.0L);
    EXPECT_EQ(s.C[2], 0.5L);
    EXPECT_FALSE(s.Rpres[2]);
    EXPECT_FALSE(s.Rpres[3]);
}

// The two rows lie on either side of a change of layout. At r = 0.8 the amplifier has gain 2 and
// the divider must give 0.4, so R[1] = (1 - 0.4) / 0.4 = 1.5. At r = 0.75 there is no gain and the
// divider gives r itself, so R[1] = 0.25 / 0.75 = 1/3.
TEST(FirstOrderStage, LowPassGainBordersChooseTheBranch)
{
    struct row {
        long double r;
        bool gain_two;
        long double r1;
    };
    for (const row w : {row{0.8L, true, 1.5L}, row{0.75L, false, 1.0L / 3.0L}}) {
        bench b;
        b.cascade_of(stage_first_order, 1);
        b.section(1, poly({w.r}), poly({1.0L, 1.0L}));
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        const astage& s = b.s(1);
        EXPECT_EQ(s.R[4] == s.rcon1, w.gain_two) << static_cast<double>(w.r);
        EXPECT_EQ(s.Rpres[3], w.gain_two);
        EXPECT_NEAR(static_cast<double>(s.R[1]), static_cast<double>(w.r1), 1e-15);
    }
}

TEST(FirstOrderStage, IntegratorNeedsTheInvertingKind)
{
    // The sink is passed to no call, so it has to exist before the synthesis runs and stay in
    // scope until its notices have been read.
    RecordingNoticeSink sink;
    bench b;
    b.cascade_of(stage_first_order, 1);
    b.section(1, poly({3.0L}), poly({0.0L, 1.0L}));
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].title, "Error!");
    EXPECT_EQ(sink.notices[0].line1, "Use S&K or MFB SAB's");
    EXPECT_EQ(sink.notices[0].line2, "To Implement Integration");
    // The same bench is used again after the refusal with just the kind changed, which shows that
    // a failed run does not spoil the next one. R[1] = 1 and C[2] = 1/3 give -1 / (R C s) = -3/s.
    b.s(1).type = stage_first_order_inverting;
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).R[1], 1.0L);
    EXPECT_EQ(b.s(1).C[2], 1.0L / 3.0L);
}

TEST(FirstOrderStage, InvertingNegativeConstantEndsWithNegativeInputResistor)
{
    bench b;
    b.cascade_of(stage_first_order_inverting, 1);
    b.section(1, poly({-3.0L}), poly({2.0L, 1.0L}));
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_LT(b.s(1).R[1], 0.0L);
}

TEST(FirstOrderStage, AllPassLayoutsMirrorAndSingleRunsKeepTheGain)
{
    bench b;
    b.cascade_of(stage_allpass, 1);
    b.section(1, poly({-2.0L, 1.0L}), poly({2.0L, 1.0L}));
    b.s(1).Sgain = 7.0L;
    // An index of 1 synthesises that stage by itself, while -1 runs the whole circuit. The layout
    // follows the sign of the numerator's constant: a negative one puts the resistor at position 2
    // and the capacitor at position 1, a positive one swaps them.
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, 1), stage_ok);
    EXPECT_TRUE(b.s(1).Rpres[2] && b.s(1).Cpres[1]);
    EXPECT_FALSE(b.s(1).Rpres[1] || b.s(1).Cpres[2]);
    b.section(1, poly({2.0L, -1.0L}), poly({2.0L, 1.0L}));
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_TRUE(b.s(1).Rpres[1] && b.s(1).Cpres[2]);
    EXPECT_FALSE(b.s(1).Rpres[2] || b.s(1).Cpres[1]);
    // The whole-circuit run writes the gain anew: the 7 set above is replaced by the section's own
    // pass-band gain of 1.
    EXPECT_EQ(b.s(1).Sgain, 1.0L);
}

TEST(FirstOrderStage, FinalGainStageRollsOffAtTheSectionFrequency)
{
    bench b;
    b.cascade_of(stage_final_gain, 1);
    b.section(1, poly({1.0L}), poly({1.0L}));
    // A constant denominator leaves wo unset in section(), so the stage frequency comes from here.
    // The response is then not the flat 1 of the section but 3 / (3 + s), which is what the last
    // check compares with.
    b.m->meml[1].param.cutfr = 3.0;  // a section without poles takes the cut-off
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).Wo, 3.0L);
    EXPECT_LT(worst_error(b, poly({3.0L}), poly({3.0L, 1.0L}), 1.0L), 3e-16L);
}

// ---- switched-capacitor biquads, analog equivalent -----------------------------------------

struct analog_sc_case {
    polysl num;
};

TEST(SwitchedCapAnalog, BothKindsRealiseEveryNumeratorSign)
{
    // Mended: a negative s-coefficient enters through R[2] with 1 / R[2] = a1. Taken as R[2] = a1
    // the rows with a1 < 0 and |a1| != 1 come out wrong.
    const polysl den = poly({1.0L, 1.111L, 1.0L});
    // The numerators cover a negative, a positive and a missing s term, since the sign decides
    // which input element carries it. The denominator's damping is 1.111, and the first entry
    // mirrors it to form an all pass.
    const std::vector<polysl> nums = {poly({1.0L, -1.111L, 1.0L}), poly({0.6L, -0.3L, 0.2L}), poly({0.6L, 0.3L, 0.2L}),
                                      poly({1.0L}),                 poly({0.0L, 0.5L}),         poly({0.0L, 0.0L, 1.0L}),
                                      poly({1.0L, 0.0L, 1.0L}),     poly({2.0L, -1.0L})};
    for (const int kind : {stage_switched_cap, stage_switched_cap2}) {
        for (const polysl& n : nums) {
            bench b;
            b.cascade_of(kind, 1);
            b.a->Atype = 10;
            b.section(1, n, den);
            // A unit value other than 1 shows whether the scaling reaches every element that
            // matters to the response: a value left unscaled would move the transfer function.
            // C[5] must then equal exactly 2.
            b.s(1).rcon1 = 2.0L;
            ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
            EXPECT_LT(worst_error(b, n, den, -1.0L), 1e-15L) << kind << " a1 " << static_cast<double>(n.co[1]);
            EXPECT_EQ(b.s(1).C[5], 2.0L);
            const long double a1 = n.or >= 1 ? n.co[1] : 0.0L;
            // The value -1 is excluded because 1 / a1 and a1 are then the same number and the
            // deliberately wrong resistor would still give the right response. For a1 = -0.3 they
            // are -3.33 and -0.3, far enough apart to miss the limit.
            if (a1 < 0.0L && a1 != -1.0L) {
                // The same stage with R[2] = a1 (scaled like the rest) misses the section.
                b.s(1).R[2] = a1 / 2.0L;
                EXPECT_GT(worst_error(b, n, den, -1.0L), 0.1L);
            }
        }
    }
}

// ---- switched-capacitor biquads, sampled data ----------------------------------------------

int expected_rule(const std::string& name)
{
    if (name == "band pass") return 6;
    if (name == "all pass") return 12;
    return 5;
}

TEST(SwitchedCapSampled, CapacitorRatiosRealiseTheBilinearBiquads)
{
    for (const auto& t : sc_biquad_targets) {
        const polysl p = poly({t.p[0], t.p[1], t.p[2]});
        const polysl q = poly({t.q[0], t.q[1], t.q[2]});
        for (const int kind : {stage_switched_cap, stage_switched_cap2}) {
            bench b;
            b.cascade_of(kind, 1);
            b.a->lswitch = 1;
            b.a->Atype = 10;
            // The period must be the one the reference table was computed with, because each of
            // its frequencies is turned into z = exp(jxT) with that period. The table's
            // coefficients are in powers of z, lowest first.
            b.a->param.tn = static_cast<double>(sc_target_period);
            b.section(1, p, q);
            b.s(1).rcon1 = 1.5L;
            ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok) << t.name;
            const astage& s = b.s(1);
            long double smallest = 1e300L;
            for (int i = 1; i < astage::elements; ++i) {
                // Slots that are present with value 0 are skipped; counting them would make the
                // smallest element 0 and hide whether the scaling reached the unit value.
                if (s.Rpres[i] && s.R[i] != 0.0L) {
                    EXPECT_GT(s.R[i], 0.0L);
                    // After the final scaling the stored resistor values are positive, and the
                    // sign each one had in the design lives in iRpos as +1 or -1. A zero there
                    // would mean that the sign was lost.
                    EXPECT_NE(s.iRpos[i], 0);
                    smallest = std::min(smallest, s.R[i]);
                }
                if (s.Cpres[i] && s.C[i] != 0.0L) {
                    EXPECT_GT(s.C[i], 0.0L);
                    smallest = std::min(smallest, s.C[i]);
                }
            }
            // The ratios share one scale factor, chosen so that the smallest element equals rcon1.
            // With rcon1 = 1.5 the others are therefore at least 1.5, and their ratios, which set
            // the response, stay unchanged.
            EXPECT_NEAR(static_cast<double>(smallest), 1.5, 1e-15) << t.name;
            EXPECT_EQ(s.iRpos[7], -1);
            EXPECT_EQ(s.iRpos[9], 1);
            for (int i = 0; i < 5; ++i) {
                const complexl z = exp(complexl(0.0L, t.x[i] * sc_target_period));
                const complexl want = eval(p, z) / eval(q, z) * -1.0L;
                const complexl got = b.h(t.x[i]);
                EXPECT_LT(rel_error(got, want), 7e-14L) << t.name << " kind " << kind << " at " << static_cast<double>(t.x[i]);
                // scipy's freqz of the same biquad (double precision).
                EXPECT_LT(rel_error(got, complexl(-t.re[i], -t.im[i])), 1e-12L) << t.name;
            }
        }
        // The candidate of the input-element fit that the kind-12 loop takes.
        bench b;
        b.cascade_of(stage_switched_cap, 1);
        polys2l w;
        w.num = p;
        // The biquad realises -p/q, so the direct call to the fit gets the negated numerator to
        // match what the stage has to build.
        w.num.negate();
        w.den = q;
        // The fit reads the loop value from the stage, so it has to be in place before the call.
        // It is minus the root of q at z = 1, which is q0 + q1 + 1 for a leading coefficient of 1.
        b.s(1).R[7] = -std::sqrt(t.q[0] + t.q[1] + 1.0L);
        int rule = 0;
        ASSERT_TRUE(fit_sc_input_elements(w, *b.a, 1, &rule));
        EXPECT_EQ(rule, expected_rule(t.name)) << t.name;
    }
}

// A switched-capacitor stage of the given kind over p/q, not yet synthesised.
bench sampled(int kind, const polysl& p, const polysl& q)
{
    bench b;
    b.cascade_of(kind, 1);
    b.a->lswitch = 1;
    b.a->Atype = 10;
    // With a period of 1 ms the test frequencies 100, 700 and 2000 rad/s give angles of 0.1, 0.7
    // and 2 rad, below the half-rate limit of pi.
    b.a->param.tn = 1e-3;
    b.section(1, p, q);
    return b;
}

TEST(SwitchedCapSampled, FirstOrderSectionIsRaisedToSecondOrder)
{
    const polysl p = poly({-0.2L, -0.2L}), q = poly({-0.5L, 1.0L});
    bench b = sampled(stage_switched_cap, p, q);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    for (const long double x : {100.0L, 700.0L, 2000.0L}) {
        const complexl z = exp(complexl(0.0L, x * 1e-3L));
        // The match is with +p/q, unlike the second-order sections above, which come out as -p/q.
        // A common factor that raises the order cancels in the ratio, so the first-order response
        // must be unchanged.
        EXPECT_LT(rel_error(b.h(x), eval(p, z) / eval(q, z)), 1e-15L);
    }
}

TEST(SwitchedCapSampled, LoopValueZeroBecomesOne)
{
    // The denominator has a root at z = 1: 0.5 - 1.5 + 1 = 0, so the loop value would be zero. The
    // check compares a ratio because the common scaling changes both elements by the same factor.
    bench b = sampled(stage_switched_cap, poly({0.0L, 0.0L, -0.5L}), poly({0.5L, -1.5L, 1.0L}));
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    // R[9] = 1 and C[9] = 1 - q0 = 0.5 before the ratios are scaled together.
    EXPECT_NEAR(static_cast<double>(b.s(1).R[9] / b.s(1).C[9]), 2.0, 1e-15);
}

TEST(SwitchedCapSampled, KindThirteenRefusesANegativeDamping)
{
    // Here q0 + q1 + 1 = 3.5 is positive, so the refusal has to come from the damping: the product
    // of the roots is q0 = 2, which puts at least one pole outside the unit circle.
    bench b = sampled(stage_switched_cap2, poly({0.0L, 0.0L, -0.5L}), poly({2.0L, 0.5L, 1.0L}));
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
    bench n = sampled(stage_switched_cap, poly({1.0L, 0.0L, -0.5L}), poly({-3.0L, 0.5L, 1.0L}));
    EXPECT_EQ(synthesize_stages(*n.a, *n.m, -1), stage_failed);  // t = q0 + q1 + 1 < 0
}

TEST(SwitchedCapSampled, TinyInputValuesLoseTheirPresence)
{
    for (const long double p2 : {-1e-6L, -2e-6L}) {
        bench b = sampled(stage_switched_cap, poly({0.0L, -0.5L, p2}), poly({0.5L, -0.5L, 1.0L}));
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        // The limit itself counts as absent: -1e-6 drops the element and -2e-6 keeps it. Without
        // the presence flag a vanishing ratio would take part in the scaling to the smallest
        // element.
        EXPECT_EQ(b.s(1).Rpres[2], p2 < -1e-6L) << static_cast<double>(p2);
    }
}

TEST(SwitchedCapSampled, FirstOrderFitGivesUpAfterTenHalvings)
{
    bench b;
    b.cascade_of(stage_first_order, 1);
    polys2l w;
    w.num = poly({0.05L, 0.1L});
    w.den = poly({-0.5L, 1.0L});
    EXPECT_FALSE(fit_sc_input_elements(w, *b.a, 1));
    // The numerator passed in is changed even though the fit fails: ten halvings divide it by 2^10
    // = 1024, and the two capacitors grow to 1024 to balance that. Halving is exact in binary, so
    // equality can be tested directly. A caller that wants to try another design needs its own
    // copy.
    EXPECT_EQ(w.num.co[0], 0.05L / 1024.0L);
    EXPECT_EQ(w.num.co[1], 0.1L / 1024.0L);
    EXPECT_EQ(b.s(1).C[3] + b.s(1).C[4], 1024.0L);
}

TEST(SwitchedCapSampled, FirstOrderStageFallsBackToTheInvertingKind)
{
    const polysl p = poly({-0.05L, 0.2L}), q = poly({-0.5L, 1.0L});
    bench b = sampled(stage_first_order, p, q);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    // The run rewrites the stage's kind in the circuit and still reports success. The transfer
    // function then has the inverting sign, so a caller must read the type after the call instead
    // of trusting the one it set.
    EXPECT_EQ(b.s(1).type, stage_first_order_inverting);
    for (const long double x : {100.0L, 700.0L, 2000.0L}) {
        const complexl z = exp(complexl(0.0L, x * 1e-3L));
        EXPECT_LT(rel_error(b.h(x), eval(p, z) / eval(q, z) * -1.0L), 1e-15L);
    }
}

TEST(SwitchedCapSampled, NotchWithEqualEndsTakesTheFifthCandidate)
{
    bench b;
    b.cascade_of(stage_switched_cap, 1);
    // The loop value agrees with the denominator used below: 0.5 - 0.5 + 1 = 1, with the negative
    // root taken. The equal end coefficients of -0.4 then give C[2] = 0.4.
    b.s(1).R[7] = -1.0L;
    polys2l w;
    w.num = poly({-0.4L, 0.0L, -0.4L});
    w.den = poly({0.5L, -0.5L, 1.0L});
    int rule = 0;
    ASSERT_TRUE(fit_sc_input_elements(w, *b.a, 1, &rule));
    EXPECT_EQ(rule, 5);
    EXPECT_EQ(b.s(1).C[2], 0.4L);
}

// ---- the frame ----------------------------------------------------------------------------

TEST(StageFrame, StageFrequenciesAndGainFollowTheSection)
{
    struct row {
        polysl num;
        polysl den;
        long double sgain;
    };
    const std::vector<row> rows = {
        {poly({2.0L}), poly({4.0L, 0.5L, 1.0L}), 0.5L},               // low pass: N0 / D0
        {poly({0.0L, 3.0L}), poly({4.0L, 0.5L, 1.0L}), 6.0L},         // band pass: N1 / D1
        {poly({9.0L, 0.3L, 1.0L}), poly({4.0L, 0.5L, 1.0L}), 2.25L},  // max(N2 / D2, N0 / D0)
    };
    for (const row& r : rows) {
        bench b;
        b.cascade_of(stage_akerberg_mossberg, 1);
        b.section(1, r.num, r.den);
        b.s(1).gain = 1.0L;
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        const astage& s = b.s(1);
        const long double* d = r.den.co;
        const long double* n = r.num.co;
        // Exact equality holds only while the frame evaluates these formulas in the same order and
        // precision. For 4 + 0.5 s + s^2 they give Wo = 2 and Q = 4.
        EXPECT_EQ(s.Wo, std::sqrt(d[0] / d[2]));
        EXPECT_EQ(s.Q, std::sqrt(d[0] * d[2]) / d[1]);
        EXPECT_EQ(s.Sgain, r.sgain);
        // A quadratic numerator has a frequency and Q of its own: 9 + 0.3 s + s^2 gives Wn = 3 and
        // Qn = 3 * 1 / 0.3 = 10. Lower degrees are marked by Wn = -1 and Qn = 0, so Wn has to be
        // checked before it is used as a frequency.
        if (r.num.or == 2) {
            EXPECT_EQ(s.Wn, std::sqrt(std::fabs(n[0] / n[2])));
            EXPECT_EQ(s.Qn, std::fabs(s.Wn * n[2] / n[1]));
        } else {
            EXPECT_EQ(s.Wn, -1.0L);
            EXPECT_EQ(s.Qn, 0.0L);
        }
    }
}

TEST(StageFrame, GainOfASectionWithoutAPassbandRuleIsItsMagnitudeAtTheDenominatorsRoot)
{
    // s over a cubic: no ratio rule applies, so the gain is |section(j d0^(1/3))| times |w|.
    bench b;
    b.cascade_of(stage_empty, 1);
    b.a->Atype = 10;
    b.section(1, poly({0.0L, 1.0L}), poly({1.0L, 2.0L, 2.0L, 1.0L}));
    b.s(1).gain = -2.0L;
    synthesize_stages(*b.a, *b.m, -1);
    // The root of d0 = 1 is 1, so the section is taken at s = j: the denominator is 1 + 2j - 2 - j
    // = -1 + j and the magnitude is 1 / sqrt(2). Times |-2| that is sqrt(2). The result code is
    // not looked at, as the gain is the point here.
    EXPECT_NEAR(static_cast<double>(b.s(1).Sgain), std::sqrt(2.0), 1e-15);
}

TEST(StageFrame, FirstOrderSectionGetsTheDefaults)
{
    bench b;
    b.cascade_of(stage_first_order, 1);
    b.section(1, poly({2.0L}), poly({2.0L, 1.0L}));
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).Q, 0.5L);
    EXPECT_EQ(b.s(1).Qlo, 0.5L);
    EXPECT_EQ(b.s(1).Wn, -1.0L);
    EXPECT_EQ(b.s(1).Qn, 0.0L);
}

TEST(StageFrame, NearlyZeroNumeratorSlopeIsANotch)
{
    bench b;
    b.cascade_of(stage_akerberg_mossberg, 1);
    // A slope of 1e-9 is treated as zero, so the resistors that would carry an s term are left out
    // and the stage has the elements of a true notch.
    b.section(1, poly({1.0L, 1e-9L, 1.0L}), biquad_den);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_FALSE(b.s(1).Rpres[1]);
    EXPECT_FALSE(b.s(1).Rpres[3]);
    EXPECT_TRUE(b.s(1).Cpres[1] && b.s(1).Rpres[2]);
    EXPECT_EQ(b.s(1).pos, 1);
}

TEST(StageFrame, DirectTermOfStageZero)
{
    for (const bool sampled_data : {false, true}) {
        for (const long double g : {0.0L, -4.0L}) {
            bench b;
            b.cascade_of(stage_first_order, 1);
            b.a->casc = 0;
            b.m->sumvsprod = 1;
            b.a->lswitch = sampled_data;
            // In the continuous case the term becomes a resistor of 1 / |k|, so k = -4 gives 0.25.
            // In the sampled case it becomes a capacitor instead. With k = 0 both are absent,
            // which avoids the division by zero.
            b.m->k = g;
            b.section(1, poly({1.0L}), poly({1.0L, 1.0L}));
            synthesize_stages(*b.a, *b.m, -1);
            const astage& s0 = b.s(0);
            if (sampled_data) {
                EXPECT_EQ(s0.Cpres[0], g != 0.0L);
                EXPECT_FALSE(s0.Rpres[0]);
            } else {
                EXPECT_EQ(s0.R[0], g == 0.0L ? 0.0L : 0.25L);
                EXPECT_EQ(s0.Rpres[0], g != 0.0L);
                EXPECT_FALSE(s0.Cpres[0]);
            }
        }
    }
}

TEST(StageFrame, ParallelFormSynthesisesTheSummingStageOnlyWithAddsum)
{
    for (const bool addsum : {false, true}) {
        bench b;
        b.cascade_of(stage_first_order_inverting, 2);
        b.a->casc = 0;
        b.a->addsum = addsum;
        b.m->sumvsprod = 1;
        b.section(1, poly({1.0L}), poly({1.0L, 1.0L}));
        b.section(2, poly({2.0L}), poly({3.0L, 1.0L}));
        // The summing stage follows the last section, so with two sections it is number 3, and it
        // needs a section and a kind of its own. Without addsum its elements must stay absent even
        // though both are filled in.
        b.section(3, poly({1.0L}), poly({1.0L}));
        b.s(3).type = stage_first_order_inverting;
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        EXPECT_EQ(b.s(3).Rpres[2], addsum);
        EXPECT_EQ(b.s(3).Rpres[1], addsum);
    }
}

TEST(StageFrame, LastStagePastTheTableRefusesBeforeBuildingAnything)
{
    bench b;
    // The section count alone still fits the table; addsum adds one stage beyond it. The refusal
    // has to come before the loop over the stages, or the first ones would already have been
    // rebuilt when the run fails, which the flag check on stage 1 rules out.
    b.cascade_of(stage_first_order, Actcir::max_stage);
    b.a->casc = 0;
    b.a->addsum = 1;
    b.section(1, poly({1.0L}), poly({1.0L, 1.0L}));
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
    EXPECT_FALSE(b.s(1).Rpres[1]);
    // An index equal to the capacity is one past the last valid stage, since the table counts from
    // 0.
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, Actcir::stage_capacity), stage_failed);
}

TEST(StageFrame, EmptyStageFailsUnlessItKeepsElements)
{
    bench b;
    b.cascade_of(stage_empty, 1);
    b.section(1, poly({1.0L}), biquad_den);
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
    // With a preferred capacitor the slots keep their earlier values and flags.
    b.s(1).ucap[1] = 1e-9;
    b.s(1).Rpres[1] = 1;
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    b.s(1).Rpres[1] = 0;
    // Stage 1 has no flagged element left at this point, yet the run succeeds: with this Atype an
    // empty stage is accepted.
    b.a->Atype = 10;
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
}

TEST(StageFrame, SwitchedCapacitorRatiosAreScaledToTheUnitValue)
{
    bench b = sampled(stage_empty, poly({1.0L}), poly({0.5L, 1.0L}));
    astage& s = b.s(1);
    s.ucap[1] = 1.0;  // keeps the values below through the slot reset
    // Clearing every flag first makes the three elements below the only ones that count in the
    // search for the smallest value.
    for (int i = 0; i < astage::elements; ++i) s.Rpres[i] = s.Cpres[i] = 0;
    s.Rpres[1] = s.Cpres[1] = s.Rpres[2] = 1;
    s.R[1] = 2.0L;
    s.C[1] = 4.0L;
    // The smallest magnitude is 0.5 and the unit is 1, so the common factor is 2: 2 becomes 4, 4
    // becomes 8 and -0.5 becomes 1. The minus sign moves into iRpos[2].
    s.R[2] = -0.5L;
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(s.R[1], 4.0L);
    EXPECT_EQ(s.C[1], 8.0L);
    EXPECT_EQ(s.R[2], 1.0L);
    EXPECT_EQ(s.iRpos[1], 1);
    EXPECT_EQ(s.iRpos[2], -1);
}

TEST(StageFrame, KindsWithoutAnInstalledDesignRefuse)
{
    // A removed GIC, Sallen-Key or multiple-feedback design refuses.
    install_stage_designer(stage_gic, nullptr);
    install_stage_designer(stage_sallen_key, nullptr);
    install_stage_designer(stage_mfb, nullptr);
    for (const int kind : {stage_gic, stage_sallen_key, stage_mfb}) {
        bench b;
        b.cascade_of(kind, 1);
        b.section(1, poly({1.0L}), biquad_den);
        EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed) << kind;
    }
    install_stage_designer(stage_mfb, synthesize_mfb);
    install_stage_designer(stage_gic, synthesize_gic);
    // An installed design is called with the frame's inputs and its result code ends the run.
    install_stage_designer(stage_sallen_key, [](Actcir& a, polyml&, stage_inputs& in) {
        a.stages[in.k].Rpres[1] = 1;
        a.stages[in.k].R[1] = in.a[0];
        // Two outcomes by the numerator constant: with a0 = 1 the design asks the frame to
        // continue and the run ends as stage_ok, with a0 = 2 its own code comes back to the caller
        // unchanged.
        return in.a[0] > 1.5L ? static_cast<int>(stage_sallen_key_twin_t) : stage_continue;
    });
    bench b;
    b.cascade_of(stage_sallen_key, 1);
    b.section(1, poly({1.0L}), biquad_den);
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    EXPECT_EQ(b.s(1).R[1], 1.0L);
    b.section(1, poly({2.0L}), biquad_den);
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_sallen_key_twin_t);
    install_stage_designer(stage_sallen_key, synthesize_sallen_key);
}

TEST(StageFrame, LadderFormsWithoutTheirSetUpRefuse)
{
    bench b;
    b.cascade_of(stage_leapfrog, 1);
    b.section(1, poly({1.0L}), biquad_den);
    b.a->leap = 1;
    b.a->lorg = 1;
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
}

TEST(StageFrame, LeapFrogGainCorrectionTakesUpTheChainGain)
{
    // A set-up that does nothing but report success lets the frame reach its gain correction
    // without a real ladder. The standard set-up is put back at the end.
    install_ladder_setup([](Actcir&, polyml&, int) { return static_cast<int>(stage_ok); });
    for (const bool alternative : {false, true}) {
        bench b;
        b.cascade_of(stage_first_order, 1);
        b.a->nall = 1;  // no stage in the chain: only the correction runs
        b.a->leap = 1;
        b.a->lorg = 1;
        b.a->leapalt = alternative;
        b.a->param.lopas = 1;
        b.a->param.cutfr = 1.0;
        // Starts from a different output so that the later check proves the run itself selects
        // stage 1. In the same way lorg starts at 1 and must be 0 afterwards.
        b.a->nVout = 0;
        b.section(1, poly({2.0L}), poly({1.0L, 1.0L}));
        b.s(1).gain = 0.5L;
        b.a->LAmp = 1;  // measured with ideal op-amps, then restored
        ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
        EXPECT_EQ(b.a->LAmp, 1);
        EXPECT_EQ(b.a->nVout, 1);
        EXPECT_EQ(b.a->val, 1);
        EXPECT_EQ(b.a->lorg, 0);
        // |H| at 1e-6 rad/s is the low pass's gain 2 * 0.5: the element grows by 1 / 0.5.
        const int slot = alternative ? 7 : 1;
        EXPECT_NEAR(static_cast<double>(b.s(1).R[slot]), 2.0, 1e-9) << alternative;
    }
    install_ladder_setup(prepare_ladder_simulation);
}

TEST(SwitchedCapSampled, FirstOrderStageFitsItsInputElements)
{
    const polysl p = poly({-0.5L}), q = poly({-0.5L, 1.0L});
    bench b = sampled(stage_first_order, p, q);
    ASSERT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_ok);
    // The kind must be unchanged, which separates a direct fit from the fallback that turns the
    // stage into the inverting kind. That is also why the response is compared with +p/q.
    EXPECT_EQ(b.s(1).type, stage_first_order);
    for (const long double x : {100.0L, 700.0L, 2000.0L}) {
        const complexl z = exp(complexl(0.0L, x * 1e-3L));
        EXPECT_LT(rel_error(b.h(x), eval(p, z) / eval(q, z)), 1e-15L);
    }
    // The sign rules refuse a positive denominator constant, and a positive numerator constant
    // beside a positive slope.
    bench f = sampled(stage_first_order, p, poly({0.5L, 1.0L}));
    EXPECT_EQ(synthesize_stages(*f.a, *f.m, -1), stage_failed);
    bench g = sampled(stage_first_order, poly({0.5L, 0.2L}), q);
    EXPECT_EQ(synthesize_stages(*g.a, *g.m, -1), stage_failed);
}

TEST(StageFrame, ZeroLeadingCoefficientFails)
{
    bench b;
    b.cascade_of(stage_thomas1, 1);
    // The numerator has degree 1 with a zero top coefficient. It equals the constant 1 as a
    // function, but the synthesis refuses it, so a caller has to trim the degree first.
    polysl n = poly({1.0L, 0.0L});
    b.section(1, n, biquad_den);
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
}

// ---- the parallel-form check ----------------------------------------------------------------

TEST(ParallelFormCheck, SectionRulesByImplementation)
{
    struct row {
        polysl num;
        polysl den;
        int implementation;
        bool refused;
    };
    // The refused rows show two rules. A denominator with a missing inner power, such as s^2 + 1,
    // depends on the implementation, while the cubic without its s term is refused even for 0. A
    // section with a root at zero in both numerator and denominator, s/s, is refused as well, but
    // 1/s passes.
    const std::vector<row> rows = {
        {poly({1.0L}), poly({1.0L, 0.0L, 1.0L}), 0, false},  // s^2 + 1 with "Thomas 1"
        {poly({1.0L}), poly({1.0L, 0.0L, 1.0L}), 3, false},  // "Sallen && Key"
        {poly({1.0L}), poly({1.0L, 0.0L, 1.0L}), 4, true},   // "MFB"
        {poly({1.0L}), poly({1.0L, 0.0L, 1.0L}), 6, true},   // "Parallel"
        {poly({1.0L}), poly({1.0L, 0.0L, 1.0L}), 7, true},   // "GIC Biquad"
        {poly({1.0L}), poly({0.0L, 1.0L}), 4, false},        // 1/s
        {poly({0.0L, 1.0L}), poly({0.0L, 1.0L}), 0, true},   // s/s
        {poly({1.0L}), poly({1.0L, 0.0L, 2.0L, 1.0L}), 0, true},
        {poly({1.0L}), poly({1.0L, 2.0L, 2.0L, 1.0L}), 0, false},
    };
    for (const row& r : rows) {
        RecordingNoticeSink sink;
        auto m = std::make_unique<polyml>();
        m->npol = 1;
        m->section[1].num = r.num;
        m->section[1].den = r.den;
        EXPECT_EQ(check_parallel_form(*m, r.implementation), r.refused) << r.implementation;
        // Refusals by section are silent: the return value is the sole sign of them. Just the
        // repeated-pole case in the next test raises a notice.
        EXPECT_TRUE(sink.notices.empty());
    }
}

TEST(ParallelFormCheck, RepeatedPolesOfAParallelFormAreNotImplementable)
{
    struct row {
        bool parallel;
        bool nopar;
        bool refused;
        const char* line1;
    };
    for (const row r : {row{false, false, false, ""}, row{true, false, true, "Transfer Function Contains Repeated Poles"},
                        row{true, true, true, "Parallel Transfer Function Failed to Synthesize"}}) {
        RecordingNoticeSink sink;
        auto m = std::make_unique<polyml>();
        // No sections are present, so the section rules have nothing to refuse and the outcome
        // depends on the flags alone. Repeated poles matter only when sumvsprod marks the parallel
        // form, and nopar then chooses the first line of the notice.
        m->npol = 0;
        m->repr = 1;
        m->sumvsprod = r.parallel;
        m->nopar = r.nopar;
        EXPECT_EQ(check_parallel_form(*m, 0), r.refused);
        if (!r.refused) {
            EXPECT_TRUE(sink.notices.empty());
            continue;
        }
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "Error");
        EXPECT_EQ(sink.notices[0].line1, r.line1);
        EXPECT_EQ(sink.notices[0].line2, "Parallel Form is not Implementable");
    }
}

TEST(ParallelFormCheck, RefusalEndsTheSynthesisBeforeAnyStage)
{
    RecordingNoticeSink sink;
    bench b;
    b.cascade_of(stage_first_order, 1);
    // The section s/s is one the check refuses on its own. Stage 1 must still be without elements
    // afterwards, which shows that the check runs before the stages are built.
    b.section(1, poly({0.0L, 1.0L}), poly({0.0L, 1.0L}));
    EXPECT_EQ(synthesize_stages(*b.a, *b.m, -1), stage_failed);
    EXPECT_FALSE(b.s(1).Rpres[1]);
}

}  // namespace
