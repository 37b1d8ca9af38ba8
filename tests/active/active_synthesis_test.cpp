// The active synthesis end to end: designs from scipy (Butterworth, Chebyshev I, elliptic,
// Bessel as low, high, band pass and band stop at 1 kHz) synthesised with ideal op-amps by every
// cascade code and the parallel biquad; the circuit's response must be G(s) times one real
// constant; the entry's checks, leap-frog choices and capacity refusal.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "active/active_synthesis.h"
#include "active/command_rules.h"
#include "active/delivered_check.h"
#include "active/element_spread.h"
#include "active/active_support.h"
#include "active/stage_synthesis.h"
#include "design/main_values.h"
#include "approx/transfer_links.h"
#include "approx/transfer_drivers.h"
#include <ctime>
#include <cstring>
#include "active_controls_fixture.h"
#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "stage_test_support.h"

#include "active_design_fixture.h"
#include "peak_support.h"

namespace {

using namespace active_test;

std::vector<long double> log_points(long double lo, long double hi, int n)
{
    std::vector<long double> v;
    for (int i = 0; i < n; ++i) v.push_back(lo * powl(hi / lo, static_cast<long double>(i) / (n - 1)));
    return v;
}

// The circuit's response over G(s) at 200 points: one real constant, returned through `c`.
template <class Function>
::testing::AssertionResult constant_ratio(Actcir& a, const Function& g, long double& c, long double tol)
{
    const long double w0 = 2.0L * M_PI * 1000.0L;
    const long double top_x = g.sampled() ? 0.9L * M_PI / sampled_period : w0 * 20.0L;
    const std::vector<long double> xs = log_points(w0 / 20.0L, top_x, 200);
    long double peak = 0.0L, top = -1.0L, x_ref = w0;
    for (const long double x : xs) {
        peak = std::max(peak, g.scale(complexl(0.0L, x)));
        const long double m = abs(g.evaluate(complexl(0.0L, x)));
        if (m > top) {
            top = m;
            x_ref = x;
        }
    }
    // The constant is read where G is largest.
    bool valid = true;
    const complexl r = a.response_at(x_ref, &valid) / g.evaluate(complexl(0.0L, x_ref));
    if (!valid) return ::testing::AssertionFailure() << "response refused";
    c = r.re;
    if (absl(r.im) > tol * abs(r))
        return ::testing::AssertionFailure() << "complex constant " << static_cast<double>(r.re) << " " << static_cast<double>(r.im);
    for (const long double x : xs) {
        const complexl want = g.evaluate(complexl(0.0L, x));
        const complexl got = a.response_at(x, &valid);
        if (!valid) return ::testing::AssertionFailure() << "response refused at " << static_cast<double>(x);
        // Compared on the scale of the passband, so that a notch's tiny values count absolutely.
        if (abs(got - want * c) > tol * absl(c) * peak)
            return ::testing::AssertionFailure() << "H/G " << static_cast<double>((got / want).re) << ","
                                                 << static_cast<double>((got / want).im) << " at " << static_cast<double>(x)
                                                 << " against " << static_cast<double>(c);
    }
    return ::testing::AssertionSuccess();
}

struct run_case {
    int code;
    const char* name;
    bool final_gain;  // "Final Gain Stage" ticked
    bool absorb = false;  // "Absorb 1st Orders" ticked
    bool hilo = false;    // "High/Low Stages" ticked
    bool equal_parts = false;  // "Equal Parts Gain" ticked
    long double gain = 1.0L;
    bool absorb2 = false;  // "Absorb 2nd Orders" ticked
};

// The largest |f(jx)| of a design over four decades around 1 kHz, found by the test itself.
template <class Function>
long double design_peak(const Function& g)
{
    const long double w0 = 2.0L * M_PI * 1000.0L;
    return sampled_peak([&g](long double x) { return abs(g.evaluate(complexl(0.0L, x))); }, w0 / 100.0L, w0 * 100.0L, 5000);
}

// A design's own peak depends on nothing but its zeros, poles and gain, and every case of the
// table asks it of the same designs: each is found once per test process. An analog design's
// magnitudes are the products of its factors' (zpk_function::axis_magnitude).
long double design_peak(const zpk_function& g)
{
    static std::map<std::pair<const active_design*, long double>, long double> found;
    const auto key = std::make_pair(g.d, g.period);
    const auto at = found.find(key);
    if (at != found.end()) return at->second;
    const long double w0 = 2.0L * M_PI * 1000.0L;
    const long double peak = g.sampled() ? design_peak<zpk_function>(g)
                                         : sampled_peak([&g](long double x) { return g.axis_magnitude(x); },
                                                        w0 / 100.0L, w0 * 100.0L, 5000);
    found.emplace(key, peak);
    return peak;
}

// The parallel form the parallel biquad was given, as a function.
struct sections_function {
    const polyml* m;
    long double period = 0.0L;  // above 0: the form in z at z = exp(s T)
    complexl at(complexl s) const { return period > 0.0L ? exp(complexl(s.re * period, s.im * period)) : s; }
    complexl evaluate(complexl s) const { return m->evaluate(at(s)); }
    // The branches cancel each other in a sum of high order: the rounding is that of the
    // branches, not of their sum.
    long double scale(complexl s) const
    {
        long double t = 0.0L;
        for (int i = 0; i <= m->npol; ++i) t += abs(m->section[i].evaluate(at(s)));
        return t;
    }
    bool sampled() const { return period > 0.0L; }
};

// The peak of the parallel form a design's fixture builds from the design's polynomials (the
// synthesis reads the form and leaves it as it was): also found once per design.
long double design_peak(const active_design& d, const sections_function& g)
{
    static std::map<const active_design*, long double> found;
    const auto at = found.find(&d);
    if (at != found.end()) return at->second;
    const long double peak = design_peak<sections_function>(g);
    found.emplace(&d, peak);
    return peak;
}

class EndToEnd : public ::testing::TestWithParam<run_case> {};

TEST_P(EndToEnd, ResponseIsTheDesignTimesOneRealConstant)
{
    const run_case rc = GetParam();
    int built = 0, total = 0, refused = 0, sign_refusals = 0;
    std::string failures;
    const long double w0 = 2.0L * M_PI * 1000.0L;
    for (const active_design& d : active_designs) {
        const std::string cls = d.cls;
        design_fixture fx(d);
        fx.controls.links.Afingain->SetChecked(rc.final_gain);
        fx.controls.links.Anofirst->SetChecked(rc.absorb);
        fx.controls.links.HiLoStages->SetChecked(rc.hilo);
        fx.controls.links.PosPart->SetChecked(rc.equal_parts);
        fx.controls.links.Anosecond->SetChecked(rc.absorb2);
        fx.controls.links.Again->SetText(rc.gain < 0.0L ? "-2" : "1");
        auto a = std::make_unique<Actcir>();
        ++total;
        int r = synthesize_active_filter(*a, 10000.0L, rc.gain, rc.code);
        // Without "Final Gain Stage" a cascade whose stages cannot take the requested sign is
        // refused, and the notice names the box; ticked, the same design is built with the sign.
        if (r == active_inverts_needs_final_stage || r == active_keeps_sign_needs_final_stage) {
            ++sign_refusals;
            if (rc.final_gain || (r == active_inverts_needs_final_stage) != (rc.gain > 0.0L))
                failures += std::string(d.name) + "{refusal sign} ";
            const notice n = active_command_rules::failure_notice({r, rc.code});
            if (n.line2.find("Final Gain Stage") == std::string::npos) failures += std::string(d.name) + "{notice} ";
            fx.controls.links.Afingain->SetChecked(true);
            r = synthesize_active_filter(*a, 10000.0L, rc.gain, rc.code);
            fx.controls.links.Afingain->SetChecked(rc.final_gain);
        }
        // Band stops of notch stages alone (multiple feedback, GIC) have no stage that can take
        // the gain: without the final gain stage they are refused, and the notice says so.
        const bool notch_only = (rc.code == 3 || rc.code == 5) && cls == "bs";
        if (r == active_gain_needs_final_stage && notch_only && !rc.final_gain) {
            const notice n = active_command_rules::failure_notice({r, rc.code});
            if (n.line2.find("Final Gain Stage") == std::string::npos) failures += std::string(d.name) + "{notice} ";
            else ++refused;
            ++built;
            continue;
        }
        if (r != 1) {
            failures += std::string(d.name) + "(r=" + std::to_string(r) + ") ";
            continue;
        }
        const long double tol = 1e-9L;
        long double c = 0.0L;
        const zpk_function g{&d};
        const auto ok = rc.code == 4 ? constant_ratio(*a, sections_function{&gsms}, c, tol) : constant_ratio(*a, g, c, tol);
        if (!ok) {
            failures += std::string(d.name) + "[" + ok.message() + "] ";
            continue;
        }
        // The delivered gain is the request: the pass band's largest magnitude is |gain|, with
        // or without the final gain stage (0.01 dB; the shape is G(s) to the tolerance above).
        const long double peak = rc.code == 4 ? design_peak(d, sections_function{&gsms}) : design_peak(g);
        if (std::fabs(20.0 * std::log10(static_cast<double>(absl(c) * peak / absl(rc.gain)))) > 0.01) {
            failures += std::string(d.name) + "{peak gain " + std::to_string(static_cast<double>(absl(c) * peak)) + "} ";
            continue;
        }
        // The circuit has the requested sign: the stages take it, or the final gain stage.
        if (!(c * rc.gain > 0.0L)) {
            failures += std::string(d.name) + "{c=" + std::to_string(static_cast<double>(c)) + "} ";
            continue;
        }
        // The product of the single stages is the whole cascade.
        if (rc.code != 4) {
            for (const long double x : {w0 / 3.0L, w0, 2.5L * w0}) {
                complexl prod(1.0L, 0.0L);
                for (int k = 1; k <= a->nVout; ++k) prod = prod * a->compute_response(x, k);
                const complexl whole = a->response_at(x);
                if (abs(prod - whole) > 1e-12L * std::max(1.0L, abs(whole))) {
                    failures += std::string(d.name) + "{stage product} ";
                    break;
                }
            }
        }
        ++built;
    }
    EXPECT_EQ(built, total) << rc.name << ": " << failures;
    // Only the notch-only band stops may be refused, and never with the final gain stage.
    EXPECT_LE(refused, rc.final_gain ? 0 : 13) << rc.name;
    // The final gain stage always gives the sign: it is never the reason for a refusal there.
    if (rc.final_gain) {
        EXPECT_EQ(sign_refusals, 0) << rc.name;
    }
}

TEST(SwitchedCapacitor, ResponseIsTheSampledDesignTimesOneRealConstant)
{
    struct sc_case {
        int code;
        bool analog;
        long double gain = 1.0L;
    };
    for (const sc_case t : {sc_case{10, false}, sc_case{11, false}, sc_case{12, false}, sc_case{10, true},
                            sc_case{11, false, -1.0L}, sc_case{10, false, -2.0L}}) {
        int built = 0, total = 0, sign_refusals = 0;
        std::string failures;
        for (const active_design& z : sampled_designs) {
            const std::string name = z.name;
            const active_design* analog = nullptr;
            for (const active_design& d : active_designs)
                if (name == std::string(d.name) + "_z") analog = &d;
            ASSERT_NE(analog, nullptr) << name;
            design_fixture fx(*analog);
            fx.sample(z);
            fx.controls.links.Lanalog->SetChecked(t.analog);
            fx.controls.links.SwitchType->SetItemIndex(t.code == 11 ? 1 : 0);
            auto a = std::make_unique<Actcir>();
            ++total;
            // The "Filter Gain" text the command passes as the gain.
            fx.controls.links.Sgain->SetText(t.gain == -2.0L ? "-2" : t.gain < 0.0L ? "-1" : "1");
            int r = synthesize_active_filter(*a, 1e-12L, t.gain, t.code);
            // Without "Final Gain Stage" a cascade whose stages cannot take the sign is refused,
            // and the notice names the box; ticked, the same design is built with the sign.
            if (r == active_inverts_needs_final_stage || r == active_keeps_sign_needs_final_stage) {
                ++sign_refusals;
                if ((r == active_inverts_needs_final_stage) != (t.gain > 0.0L)) failures += name + "{refusal sign} ";
                const notice n = active_command_rules::failure_notice({r, t.code});
                if (n.line2.find("Final Gain Stage") == std::string::npos) failures += name + "{notice} ";
                fx.controls.links.Sfingain->SetChecked(true);
                r = synthesize_active_filter(*a, 1e-12L, t.gain, t.code);
                fx.controls.links.Sfingain->SetChecked(false);
            }
            if (r != 1) {
                failures += name + "(r=" + std::to_string(r) + ") ";
                continue;
            }
            EXPECT_EQ(a->lswitch, !t.analog) << name;
            long double c = 0.0L;
            // The parallel form is compared with the partial fractions it was given.
            const auto ok = t.analog        ? constant_ratio(*a, zpk_function{analog}, c, 1e-9L)
                            : t.code == 11 ? constant_ratio(*a, sections_function{&gzms, sampled_period}, c, 1e-9L)
                                           : constant_ratio(*a, zpk_function{&z, sampled_period}, c, 1e-9L);
            if (!ok) {
                failures += name + "[" + ok.message() + "] ";
                continue;
            }
            // The circuit keeps the sign of the requested gain.
            if (!(c * t.gain > 0.0L)) failures += name + "{c=" + std::to_string(static_cast<double>(c)) + "} ";
            // Its pass-band peak (sampled: below the Nyquist frequency) is the requested gain.
            const long double w0 = 2.0L * M_PI * 1000.0L;
            const long double top = t.analog ? w0 * 100.0L : 0.999L * M_PI / sampled_period;
            const long double peak = sampled_peak([&a](long double x) { return abs(a->response_at(x)); }, w0 / 100.0L, top, 4000);
            if (std::fabs(20.0 * std::log10(static_cast<double>(peak / absl(t.gain)))) > 0.01)
                failures += name + "{peak " + std::to_string(static_cast<double>(peak)) + "} ";
            ++built;
        }
        const std::string id = "code " + std::to_string(t.code) + (t.analog ? " analog" : "") + " gain " +
                               std::to_string(static_cast<double>(t.gain));
        EXPECT_EQ(built, total) << id << ": " << failures;
        EXPECT_EQ(failures, "") << id;
        // The parallel forms correct their sign in the summing stage; the cascades refuse some.
        if (t.code == 11) {
            EXPECT_EQ(sign_refusals, 0) << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, EndToEnd,
    ::testing::Values(run_case{0, "Thomas1", false}, run_case{1, "Thomas2", false}, run_case{2, "SallenKey", false},
                      run_case{3, "MFB", false}, run_case{4, "ParallelBiquad", false}, run_case{5, "GIC", false},
                      run_case{6, "AkerbergMossberg", false}, run_case{0, "Thomas1FinalGain", true},
                      run_case{2, "SallenKeyFinalGain", true}, run_case{3, "MFBFinalGain", true},
                      run_case{4, "ParallelBiquadFinalGain", true}, run_case{5, "GICFinalGain", true},
                      run_case{6, "AkerbergMossbergFinalGain", true}, run_case{0, "Thomas1Absorb", true, true},
                      run_case{2, "SallenKeyAbsorb", true, true}, run_case{3, "MFBAbsorb", true, true},
                      run_case{5, "GICAbsorb", true, true}, run_case{6, "AkerbergMossbergAbsorb", true, true},
                      run_case{2, "SallenKeyAbsorbNoFinalGain", false, true},
                      run_case{0, "Thomas1HighLow", true, false, true}, run_case{2, "SallenKeyHighLow", true, false, true},
                      run_case{3, "MFBHighLow", true, false, true}, run_case{5, "GICHighLow", true, false, true},
                      run_case{6, "AkerbergMossbergHighLow", true, false, true},
                      run_case{2, "SallenKeyEqualParts", true, false, false, true},
                      run_case{3, "MFBEqualParts", true, false, false, true},
                      run_case{0, "Thomas1Inverting", true, false, false, false, -2.0L},
                      run_case{2, "SallenKeyInverting", true, false, false, false, -2.0L},
                      run_case{3, "MFBInverting", true, false, false, false, -2.0L},
                      run_case{4, "ParallelBiquadInverting", true, false, false, false, -2.0L},
                      run_case{5, "GICInverting", true, false, false, false, -2.0L},
                      run_case{6, "AkerbergMossbergInverting", true, false, false, false, -2.0L},
                      run_case{0, "Thomas1InvertingNoFinalGain", false, false, false, false, -2.0L},
                      run_case{1, "Thomas2InvertingNoFinalGain", false, false, false, false, -2.0L},
                      run_case{2, "SallenKeyInvertingNoFinalGain", false, false, false, false, -2.0L},
                      run_case{3, "MFBInvertingNoFinalGain", false, false, false, false, -2.0L},
                      run_case{5, "GICInvertingNoFinalGain", false, false, false, false, -2.0L},
                      run_case{6, "AkerbergMossbergInvertingNoFinalGain", false, false, false, false, -2.0L},
                      run_case{3, "MFBAbsorbSecond", true, false, false, false, 1.0L, true},
                      run_case{2, "SallenKeyAbsorbSecond", true, false, false, false, 1.0L, true},
                      run_case{0, "Thomas1AbsorbSecond", true, false, false, false, 1.0L, true}),
    [](const ::testing::TestParamInfo<run_case>& i) { return std::string(i.param.name); });

// Elliptic low and band passes of orders 3 to 8 in multiple feedback. The standard notch forms
// realise the design; "Alternate Notch" forms cannot give a notch's numerator (their feed at 13
// adds an s term), so the run is refused, with and without the final gain stage, and builds no
// circuit.
struct alternate_case {
    bool alternate;   // "Alternate Notch" ticked
    bool final_gain;  // "Final Gain Stage" ticked
};

class EllipticMfbNotches : public ::testing::TestWithParam<alternate_case> {};

TEST_P(EllipticMfbNotches, StandardFormsMatchTheDesignAndAlternateFormsAreRefused)
{
    const alternate_case t = GetParam();
    int checked = 0;
    for (const active_design& d : elliptic_designs) {
        design_fixture fx(d);
        fx.controls.links.BTalt->SetChecked(t.alternate);
        fx.controls.links.Afingain->SetChecked(t.final_gain);
        auto a = std::make_unique<Actcir>();
        int r = synthesize_active_filter(*a, 10000.0L, 1.0L, 3);
        ++checked;
        // An odd-order low pass inverts in multiple feedback: without the final gain stage it is
        // refused for the sign, and built with it.
        if (!t.alternate && !t.final_gain && r == active_inverts_needs_final_stage) {
            fx.controls.links.Afingain->SetChecked(true);
            r = synthesize_active_filter(*a, 10000.0L, 1.0L, 3);
            fx.controls.links.Afingain->SetChecked(false);
            ASSERT_EQ(r, 1) << d.name;
        }
        if (t.alternate) {
            EXPECT_EQ(r, 0) << d.name;
            continue;
        }
        // Every pole pair of an even-order elliptic low pass sits in a notch section, whose gain
        // the notch form fixes: no stage can take the requested gain without the final one.
        bool all_notches = gsmp.npol >= 1;
        for (int i = 1; i <= gsmp.npol; ++i)
            all_notches = all_notches && gsmp.section[i].num.or == 2 && gsmp.section[i].num.co[0] != 0.0L;
        if (all_notches && !t.final_gain) {
            EXPECT_EQ(r, active_gain_needs_final_stage) << d.name;
            continue;
        }
        ASSERT_EQ(r, 1) << d.name;
        int notches = 0;
        for (int k = 1; k <= a->nbiq; ++k) notches += a->stages[k].type == stage_mfb && a->stages[k].Wn > 0.0L;
        EXPECT_GE(notches, 1) << d.name;
        long double c = 0.0L;
        EXPECT_TRUE(constant_ratio(*a, zpk_function{&d}, c, 1e-9L)) << d.name;
        EXPECT_GT(c, 0.0L) << d.name;
        // The delivered peak is the requested gain 1.
        EXPECT_NEAR(20.0 * std::log10(static_cast<double>(absl(c) * design_peak(zpk_function{&d}))), 0.0, 0.01) << d.name;
    }
    EXPECT_EQ(checked, 12);
}

INSTANTIATE_TEST_SUITE_P(AlternateNotch, EllipticMfbNotches,
                         ::testing::Values(alternate_case{false, false}, alternate_case{false, true},
                                           alternate_case{true, false}, alternate_case{true, true}),
                         [](const ::testing::TestParamInfo<alternate_case>& i) {
                             return std::string(i.param.alternate ? "Alternate" : "Standard") +
                                    (i.param.final_gain ? "FinalGain" : "");
                         });

}  // namespace

namespace {

// ---- "Min Cap Spread" ---------------------------------------------------------------------

// The discrete computation of the trials: each transformation gives a G(z) of its own (here
// sampled designs picked by the transformation), so the trials build different circuits.
const active_design* trial_designs[7] = {};
design_fixture* trial_fixture = nullptr;
int trial_calls = 0;

void trial_discrete_transfer()
{
    ++trial_calls;
    const active_design* z = trial_designs[digital_transform];
    if (z != nullptr && trial_fixture != nullptr) trial_fixture->sample(*z);
}

const active_design& sampled(const char* name)
{
    for (const active_design& d : sampled_designs)
        if (std::string(d.name) == name) return d;
    return sampled_designs[0];
}

const active_design& analog(const char* name)
{
    for (const active_design& d : active_designs)
        if (std::string(d.name) == name) return d;
    return active_designs[0];
}

struct trial_fixture_guard {
    transfer_links saved = transfer_hooks;
    int saved_transform = digital_transform;
    trial_fixture_guard() { transfer_hooks.compute_discrete_transfer = &trial_discrete_transfer; }
    ~trial_fixture_guard()
    {
        transfer_hooks = saved;
        digital_transform = saved_transform;
        trial_fixture = nullptr;
        for (auto& d : trial_designs) d = nullptr;
    }
};

TEST(MinCapSpread, KeepsTheFirstSuccessAndTheLeastSpreadAfterAFailedBilinear)
{
    trial_fixture_guard guard;
    design_fixture fx(analog("butter4_lp"));
    trial_fixture = &fx;
    // "Bilinear" gives a high pass whose G(z) is 0 at z = 1: the low-pass reference check refuses it.
    const char* per_item[6] = {"butter4_hp_z", "butter4_lp_z", "cheby14_lp_z", "butter3_lp_z", "cheby13_lp_z", "butter5_lp_z"};
    const int transforms[6] = {0, 1, 2, 3, 5, 6};
    for (int i = 0; i < 6; ++i) trial_designs[transforms[i]] = &sampled(per_item[i]);
    fx.sample(sampled(per_item[0]));

    // Outside truth: each transformation built on its own, the kept one chosen by the rule.
    std::unique_ptr<Actcir> expect;
    int expect_item = -1;
    spread_verdicts v{};
    for (int i = 0; i < 6; ++i) {
        digital_transform = transforms[i];
        fx.controls.links.SwDigital->SetItemIndex(i);
        trial_discrete_transfer();
        auto c = std::make_unique<Actcir>();
        if (build_active_circuit(*c, 1e-12L, 1.0L, 10) != 1) continue;
        if (!expect || compare_element_spread(*expect, *c, -1, v) == 2) {
            expect = std::move(c);
            expect_item = i;
        }
    }
    ASSERT_NE(expect_item, -1);
    ASSERT_NE(expect_item, 0);

    fx.controls.links.SwDigital->SetItemIndex(0);
    auto a = std::make_unique<Actcir>();
    a->lmincap = 1;
    trial_calls = 0;
    ASSERT_EQ(synthesize_active_filter(*a, 1e-12L, 1.0L, 10), 1);
    EXPECT_EQ(fx.controls.links.SwDigital->ItemIndex(), expect_item);
    // G(z) belongs to the kept transformation: computed once more after the six trials.
    EXPECT_EQ(trial_calls, 7);
    EXPECT_EQ(digital_transform, transforms[expect_item]);
    EXPECT_EQ(gzmp.npol, trial_designs[transforms[expect_item]]->np / 2 + trial_designs[transforms[expect_item]]->np % 2);
    // The kept circuit is the one built for that transformation alone.
    std::fill(std::begin(expect->timestamp), std::end(expect->timestamp), 0);
    std::fill(std::begin(a->timestamp), std::end(a->timestamp), 0);
    EXPECT_EQ(a->nbiq, expect->nbiq);
    for (int k = 1; k <= a->nbiq; ++k)
        for (int i = 0; i < astage::elements; ++i) EXPECT_EQ(a->stages[k].R[i], expect->stages[k].R[i]) << k << " " << i;
    EXPECT_EQ(a->lmincap, 0);
}

TEST(MinCapSpread, NoTransformationBuildsGivesZeroAndKeepsTheCircuit)
{
    trial_fixture_guard guard;
    design_fixture fx(analog("butter4_lp"));
    trial_fixture = &fx;
    for (int t : {0, 1, 2, 3, 5, 6}) trial_designs[t] = &sampled("butter4_hp_z");
    fx.sample(sampled("butter4_hp_z"));
    fx.controls.links.SwDigital->SetItemIndex(2);
    auto a = std::make_unique<Actcir>();
    a->lmincap = 1;
    a->nbiq = 7;  // what the window showed before
    std::strcpy(a->Annote1, "kept");
    EXPECT_EQ(synthesize_active_filter(*a, 1e-12L, 1.0L, 10), 0);
    EXPECT_EQ(a->nbiq, 7);
    EXPECT_STREQ(a->Annote1, "kept");
    EXPECT_EQ(fx.controls.links.SwDigital->ItemIndex(), 2);
    EXPECT_EQ(digital_transform, 2);
}

}  // namespace

namespace {

// ---- the entry's checks and choices ------------------------------------------------------

int ladder_calls = 0;
int ladder_setup_spy(Actcir&, polyml&, int)
{
    ++ladder_calls;
    return 0;
}

TEST(ActiveEntry, LeapFrogOfOrderTwoIsBuiltAsAkerbergMossberg)
{
    design_fixture fx(analog("butter2_lp"));
    auto a = std::make_unique<Actcir>();
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 7), 1);
    EXPECT_EQ(a->Atype, 6);
    EXPECT_FALSE(a->leap);
}

TEST(ActiveEntry, LadderCodesReachTheLadderSetUp)
{
    install_ladder_setup(&ladder_setup_spy);
    for (const int code : {7, 8}) {
        design_fixture fx(analog("butter5_lp"));
        auto a = std::make_unique<Actcir>();
        ladder_calls = 0;
        EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, code), 0) << code;
        EXPECT_EQ(ladder_calls, 1) << code;
        EXPECT_EQ(code == 7 ? a->leap : a->lfdnr, 1) << code;
    }
    install_ladder_setup(prepare_ladder_simulation);
}

TEST(ActiveEntry, ZeroConstantOrGainShowsOneNotice)
{
    struct zero_case {
        long double rcon, gain;
        const char* line1;
        const char* line2;
    };
    const zero_case cases[] = {
        {0.0L, 0.0L, "Default Resistive Constant", "Cannot Zero."},
        {0.0L, 1.0L, "Default Resistive Constant", "Cannot Zero."},
        {1000.0L, 0.0L, "Default Gain", "Cannot be Zero."},
    };
    for (const zero_case& c : cases) {
        design_fixture fx(analog("butter3_lp"));
        RecordingNoticeSink sink;
        auto a = std::make_unique<Actcir>();
        EXPECT_EQ(synthesize_active_filter(*a, c.rcon, c.gain, 2), 0);
        ASSERT_EQ(sink.notices.size(), 1u);
        EXPECT_EQ(sink.notices[0].title, "Error");
        EXPECT_EQ(sink.notices[0].line1, c.line1);
        EXPECT_EQ(sink.notices[0].line2, c.line2);
    }
}

TEST(ActiveEntry, LeapFrogAlternateTopologyChoices)
{
    install_ladder_setup(&ladder_setup_spy);
    struct leap_case {
        const char* name;
        int itype;
        int zero_count;
        bool alternate;
        int want;
    };
    const leap_case cases[] = {
        {"elliptic, (7 + 1) / 2 even", 5, 0, false, 0},
        {"elliptic, Alternate Topology on", 5, 0, true, 1},
        {"Chebyshev I with two zeros against 7 / 2 odd", 3, 2, false, 0},
        {"Chebyshev I with one zero", 3, 1, false, 1},
    };
    for (const leap_case& c : cases) {
        design_fixture fx(analog("butter7_lp"));
        fx.controls.links.LeapOpt->SetChecked(true);
        fx.controls.links.LeapAlt->SetChecked(c.alternate);
        test_param.itype = c.itype;
        itype = c.itype;
        const polyl saved = zeros;
        zeros.or = c.zero_count;
        auto a = std::make_unique<Actcir>();
        synthesize_active_filter(*a, 10000.0L, 1.0L, 7);
        EXPECT_EQ(a->leapalt, c.want) << c.name;
        EXPECT_EQ(a->leapminop, 1) << c.name;
        zeros = saved;
    }
    install_ladder_setup(prepare_ladder_simulation);
}

std::time_t pinned_clock() { return 1797558429; }  // a fixed instant

TEST(ActiveEntry, TimestampIsTheTwentyFourCharacterLocalTime)
{
    design_fixture fx(analog("butter3_lp"));
    const transfer_clock_fn saved = transfer_clock;
    transfer_clock = &pinned_clock;
    auto a = std::make_unique<Actcir>();
    ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
    transfer_clock = saved;
    // The C library's own form (C day and month names) of the same instant, without its newline.
    const std::time_t t = pinned_clock();
    std::tm tm{};
    localtime_r(&t, &tm);
    char want[32];
    std::strftime(want, sizeof want, "%a %b %e %H:%M:%S %Y", &tm);
    EXPECT_STREQ(a->timestamp, want);
    EXPECT_EQ(std::strlen(a->timestamp), 24u);
}

TEST(ActiveEntry, GraphRangeEditLeavesTheCircuit)
{
    design_fixture fx(analog("butter3_lp"));
    auto a = std::make_unique<Actcir>();
    a->nbiq = 5;
    range_regraph = 1;
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
    range_regraph = 0;
    EXPECT_EQ(a->nbiq, 5);
}

TEST(ActiveEntry, DesignsPastTheStageTableAreRefused)
{
    design_fixture fx(analog("butter3_lp"));
    // A custom design of 101 second-order sections (and the stages a run may append) does not fit
    // stages 1..102.
    gsmp.npol = 101;
    for (int i = 1; i <= 101; ++i) gsmp.section[i] = gsmp.section[1];
    auto a = std::make_unique<Actcir>();
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), active_too_many_stages);
    gsmp.npol = 100;
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), active_too_many_stages);
    // The parallel biquad may split every section into two stages.
    gsmp.npol = 2;
    gsms.npol = 60;
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 4), active_too_many_stages);
}

// ---- stage kinds and forms ---------------------------------------------------------------

TEST(CascadeKinds, ThirdOrderLowPassKinds)
{
    struct kind_case {
        int code;
        int second, first;
    };
    for (const kind_case c : {kind_case{0, stage_thomas1, stage_first_order_inverting},
                              kind_case{2, stage_sallen_key, stage_first_order},
                              kind_case{3, stage_mfb, stage_first_order_inverting},
                              kind_case{6, stage_akerberg_mossberg, stage_first_order_inverting}}) {
        design_fixture fx(analog("butter3_lp"));
        // The final gain stage gives the sign where the stages invert (Akerberg-Mossberg's); a
        // stage without capacitors is that gain stage, not one of the filter's.
        fx.controls.links.Afingain->SetChecked(true);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, c.code), 1) << c.code;
        int seconds = 0, firsts = 0;
        for (int k = 1; k <= a->nbiq; ++k) {
            bool capacitors = false;
            for (int i = 0; i < astage::elements; ++i) capacitors = capacitors || a->stages[k].Cpres[i];
            if (!capacitors) continue;
            seconds += a->stages[k].type == c.second;
            firsts += a->stages[k].type == c.first;
        }
        EXPECT_EQ(seconds, 1) << c.code;
        EXPECT_EQ(firsts, 1) << c.code;
        // Every stage's pole data are the closed forms of its section.
        for (int k = 1; k <= a->nbiq; ++k) {
            const astage& s = a->stages[k];
            if (s.type != c.second) continue;
            EXPECT_NEAR(static_cast<double>(s.Wo), 2.0 * M_PI * 1000.0, 1e-6) << c.code;
            EXPECT_NEAR(static_cast<double>(s.Q), 1.0, 1e-12) << c.code;
        }
    }
}

TEST(CascadeKinds, AbsorbFirstOrdersJoinsTwoFirstOrderSectionsIntoOneStage)
{
    // Two real poles: with "Absorb 1st Orders" one Sallen-Key stage (kind 8) carries both.
    design_fixture fx(analog("butter2_lp"));
    const long double w0 = 2.0L * M_PI * 1000.0L;
    gsmp.npol = 2;
    gsmp.k = 2.0L * w0 * w0;
    gsmp.section[0].num = poly({gsmp.k});
    gsmp.section[0].den = poly({1.0L});
    gsmp.section[1].num = poly({1.0L});
    gsmp.section[1].den = poly({w0, 1.0L});
    gsmp.section[2].num = poly({1.0L});
    gsmp.section[2].den = poly({2.0L * w0, 1.0L});
    gsmp.wo[1] = w0;
    gsmp.wo[2] = 2.0L * w0;
    for (const bool absorb : {false, true}) {
        fx.controls.links.Anofirst->SetChecked(absorb);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1) << absorb;
        EXPECT_EQ(a->nbiq, absorb ? 1 : 2);
        if (absorb) {
            EXPECT_EQ(a->stages[1].type, stage_sallen_key);
        }
        long double c = 0.0L;
        EXPECT_TRUE(constant_ratio(*a, sections_function{&gsmp}, c, 1e-9L)) << absorb;
    }
}

TEST(CascadeKinds, AbsorbFirstOrdersMakesAFinalGainStageOfAFirstOrderNoPartnerTakes)
{
    // No stage design realises a third-order low pass: the first-order section becomes the
    // final gain stage (kind 6) behind the others.
    for (const int code : {0, 2, 3, 5, 6}) {
        design_fixture fx(analog("butter3_lp"));
        fx.controls.links.Anofirst->SetChecked(true);
        // The final gain stage gives the sign where the stages invert (Thomas 1's): a plain
        // inverter before the first-order stage, which stays last.
        fx.controls.links.Afingain->SetChecked(true);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, code), 1) << code;
        ASSERT_GE(a->nbiq, 2) << code;
        ASSERT_LE(a->nbiq, 3) << code;
        EXPECT_EQ(a->stages[a->nbiq].type, stage_final_gain) << code;
        if (a->nbiq == 3) {
            EXPECT_EQ(a->stages[2].type, stage_first_order_inverting) << code;
            for (int i = 0; i < astage::elements; ++i) EXPECT_FALSE(a->stages[2].Cpres[i]) << code;
        }
        long double c = 0.0L;
        EXPECT_TRUE(constant_ratio(*a, zpk_function{&analog("butter3_lp")}, c, 1e-9L)) << code;
    }
}

TEST(CascadeKinds, AbsorbSecondOrdersMakesAFourthOrderMultipleFeedbackHighPass)
{
    design_fixture fx(analog("butter4_hp"));
    fx.controls.links.Anosecond->SetChecked(true);
    fx.controls.links.Afingain->SetChecked(true);
    auto a = std::make_unique<Actcir>();
    ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 3), 1);
    int fourth = 0;
    for (int k = 1; k <= a->nbiq; ++k) fourth += a->stages[k].type == stage_mfb && a->stages[k].Cpres[18];
    EXPECT_EQ(fourth, 1);
    long double c = 0.0L;
    // The fourth-order search converges to a step sum of 1e-5 (normalised values).
    EXPECT_TRUE(constant_ratio(*a, zpk_function{&analog("butter4_hp")}, c, 1e-6L));
    EXPECT_NEAR(static_cast<double>(c), 1.0, 1e-3);
}

TEST(CascadeKinds, TwinTNotchWithOppositeSignsFails)
{
    design_fixture fx(analog("butter2_bs"));
    fx.controls.links.NTeven->SetChecked(true);
    // A zero pair whose constant term has the opposite sign of its s^2 term.
    gsmp.section[1].num.co[0] = -gsmp.section[1].num.co[0];
    auto a = std::make_unique<Actcir>();
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 0);
}

TEST(ParallelBiquad, SingleSectionKeepsTheCascadeFlagAndItsOutput)
{
    design_fixture fx(analog("butter2_lp"));
    // The one stage takes the "Filter Gain" text, as the command passes it.
    fx.controls.links.Again->SetText("2");
    auto a = std::make_unique<Actcir>();
    ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 2.0L, 4), 1);
    EXPECT_EQ(a->casc, 1);
    EXPECT_EQ(a->nVout, 1);
    EXPECT_EQ(a->nbiq, 1);
}

TEST(ParallelBiquad, FirstOrderNumeratorSplitsIntoTwoBranches)
{
    design_fixture fx(analog("butter2_lp"));
    gsms.npol = 1;
    gsms.k = 0.0L;
    gsms.section[0].num.co[0] = 0.0L;
    gsms.section[1].num = poly({3.0L, 2.0L});
    gsms.section[1].den = gsmp.section[1].den;
    auto a = std::make_unique<Actcir>();
    ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 4), 1);
    ASSERT_EQ(a->nbiq, 2);
    EXPECT_EQ(a->nVout, 3);
    long double c = 0.0L;
    EXPECT_TRUE(constant_ratio(*a, sections_function{&gsms}, c, 1e-9L));
}

// ---- the final gain stage -----------------------------------------------------------------

TEST(FinalGain, CorrectionsOfTheLastStage)
{
    struct gain_case {
        long double gain;  // requested against a circuit built for gain 1
        int kind;
        long double r4_over_r3;  // R4/R3 of the appended stage (0: follower)
        long double r2_over_r1;  // R2/R1 of its divider (0: none)
    };
    const gain_case cases[] = {
        {2.5L, stage_first_order, 1.5L, 0.0L},
        {0.5L, stage_first_order, 0.0L, 1.0L},
        {0.8L, stage_first_order, 1.0L, 2.0L / 3.0L},
    };
    for (const gain_case& c : cases) {
        design_fixture fx(analog("butter2_lp"));
        fx.controls.links.Afingain->SetChecked(true);
        auto a = std::make_unique<Actcir>();
        fx.controls.links.Afingain->SetChecked(false);
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
        ASSERT_EQ(a->nbiq, 1);
        fx.controls.links.Afingain->SetChecked(true);
        ASSERT_EQ(check_response_and_final_gain(*a, c.gain), 1);
        ASSERT_EQ(a->nbiq, 2) << static_cast<double>(c.gain);
        const astage& s = a->stages[2];
        EXPECT_EQ(s.type, c.kind);
        if (c.r4_over_r3 == 0.0L) {
            EXPECT_FALSE(s.Rpres[3]);
            EXPECT_EQ(s.R[4], 0.0L);
        } else {
            EXPECT_NEAR(static_cast<double>(s.R[4] / s.R[3]), static_cast<double>(c.r4_over_r3), 1e-12);
        }
        if (c.r2_over_r1 != 0.0L) {
            EXPECT_TRUE(s.Rpres[2]);
            EXPECT_NEAR(static_cast<double>(s.R[2] / s.R[1]), static_cast<double>(c.r2_over_r1), 1e-12);
        }
        // The corrected circuit gives the requested gain.
        long double k = 0.0L;
        EXPECT_TRUE(constant_ratio(*a, zpk_function{&analog("butter2_lp")}, k, 1e-9L));
        EXPECT_NEAR(static_cast<double>(k), static_cast<double>(c.gain), 1e-9);
    }
}

// A Sallen-Key second-order low pass with a resistor-only stage behind it: kind, positions 1, 2
// and 4 present, R1 and R2 (and R4) as given.
std::unique_ptr<Actcir> low_pass_with_last_stage(int kind, long double r1, long double r2, bool r2_present)
{
    auto a = std::make_unique<Actcir>();
    EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
    astage& f = a->stages[2];
    f.clear();
    f.type = kind;
    f.rcon1 = 10000.0L;
    f.Rpres[1] = 1;
    f.Rpres[2] = r2_present;
    f.Rpres[4] = !r2_present;
    f.R[1] = r1;
    f.R[2] = r2;
    f.R[3] = 10000.0L;
    f.R[4] = 0.0L;
    a->nbiq = a->nVout = 2;
    return a;
}

TEST(FinalGain, AFollowerAsLastStageIsRebuiltForTheGain)
{
    // The rules for a last stage of kind 3 set R2 from R1 and R4 from R3; a follower has
    // R1 = 0 and no R3, so as written it would stay a follower and the gain would stay wrong.
    for (const long double g : {0.8L, 0.3L, 2.5L}) {
        design_fixture fx(analog("butter2_lp"));
        auto a = low_pass_with_last_stage(stage_first_order, 0.0L, 0.0L, false);
        fx.controls.links.Afingain->SetChecked(true);
        ASSERT_EQ(check_response_and_final_gain(*a, g), 1);
        EXPECT_EQ(a->nbiq, 2);
        long double c = 0.0L;
        EXPECT_TRUE(constant_ratio(*a, zpk_function{&analog("butter2_lp")}, c, 1e-9L));
        EXPECT_NEAR(static_cast<double>(c), static_cast<double>(g), 1e-9) << static_cast<double>(g);
    }
}

TEST(FinalGain, CustomDesignIsLeftAlone)
{
    design_fixture fx(analog("butter2_lp"));
    auto a = std::make_unique<Actcir>();
    ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
    fx.controls.links.Afingain->SetChecked(true);
    a->param.itype = 7;
    ASSERT_EQ(check_response_and_final_gain(*a, 2.5L), 1);
    EXPECT_EQ(a->nbiq, 1);
}

TEST(FinalGain, UnityInverterOfAnInvertingCircuitIsDropped)
{
    design_fixture fx(analog("butter2_lp"));
    // A unity inverter behind the Sallen-Key stage makes the circuit the negative of the ideal.
    auto a = low_pass_with_last_stage(stage_first_order_inverting, 10000.0L, 10000.0L, true);
    ASSERT_EQ(check_response_and_final_gain(*a, 1.0L), 1);
    EXPECT_EQ(a->nbiq, 1);
    EXPECT_EQ(a->nVout, 1);
}

}  // namespace

namespace {

TEST(CascadeSections, HighLowStagesTurnTwoBandPassSectionsIntoAHighAndALowPass)
{
    for (const bool hilo : {false, true}) {
        design_fixture fx(analog("butter2_bp"));
        fx.controls.links.HiLoStages->SetChecked(hilo);
        auto a = std::make_unique<Actcir>();
        ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 2), 1);
        ASSERT_EQ(a->nbiq, 2);
        const long double w0 = 2.0L * M_PI * 1000.0L;
        int low = 0, high = 0;
        for (int k = 1; k <= 2; ++k) {
            const long double at_dc = abs(a->compute_response(w0 * 1e-4L, k));
            const long double at_hf = abs(a->compute_response(w0 * 1e4L, k));
            low += at_dc > 1e-3L && at_hf < 1e-3L;
            high += at_hf > 1e-3L && at_dc < 1e-3L;
        }
        EXPECT_EQ(low, hilo ? 1 : 0) << hilo;
        EXPECT_EQ(high, hilo ? 1 : 0) << hilo;
        long double c = 0.0L;
        EXPECT_TRUE(constant_ratio(*a, zpk_function{&analog("butter2_bp")}, c, 1e-9L));
    }
}

TEST(CascadeSections, OddBandPassWithAbsorbFirstOrdersSplitsLowQSections)
{
    // A band-pass section a s / (s^2 + s/Q + 1) with Q = 0.4 splits into sqrt(a) s / (s - r1) and
    // sqrt(a) / (s - r2), the real poles of the denominator; a section of Q = 2 stays.
    for (const bool absorb : {false, true}) {
        design_fixture fx(analog("butter3_bp"));
        fx.controls.links.Anofirst->SetChecked(absorb);
        gsmp.npol = 2;
        gsmp.section[1].num = poly({0.0L, 4.0L});
        gsmp.section[1].den = poly({1.0L, 2.5L, 1.0L});
        gsmp.Q[1] = 0.4L;
        gsmp.wo[1] = 1.0L;
        gsmp.section[2].num = poly({0.0L, 1.0L});
        gsmp.section[2].den = poly({1.0L, 0.5L, 1.0L});
        gsmp.Q[2] = 2.0L;
        gsmp.wo[2] = 1.0L;
        auto C = std::make_unique<polyml>();
        auto flags = std::make_unique<stage_flag_tables>();
        auto circuit = std::make_unique<Actcir>();
        cascade_run run{*circuit, 1000.0L, 1.0L, 2, *C, param{}, 1.0L, *flags};
        run.absorb_first_active = run.absorb_first = absorb;
        ASSERT_EQ(shape_cascade_sections(run), 1);
        int first_order = 0;
        for (int i = 1; i <= C->npol; ++i) first_order += C->section[i].den.or == 1;
        EXPECT_EQ(C->npol, absorb ? 3 : 2) << absorb;
        EXPECT_EQ(first_order, absorb ? 2 : 0) << absorb;
        // The product of the sections is unchanged.
        for (const long double x : {0.3L, 1.0L, 3.0L}) {
            const complexl sx(0.0L, x);
            const complexl want = gsmp.section[1].evaluate(sx) * gsmp.section[2].evaluate(sx);
            complexl got(1.0L, 0.0L);
            for (int i = 1; i <= C->npol; ++i) got = got * C->section[i].evaluate(sx);
            EXPECT_LT(abs(got - want), 1e-15L * abs(want)) << absorb;
        }
    }
}

TEST(CascadeSections, MirroredFirstOrderZerosJoinOnTheSecondOrderSection)
{
    // (s + a) over a first-order and (s - a) over a second-order denominator: the zero pair
    // s^2 - a^2 goes to the second-order section, the first-order one keeps 1.
    design_fixture fx(analog("butter3_lp"));
    const long double w0 = 2.0L * M_PI * 1000.0L, a0 = 0.5L * w0;
    gsmp.npol = 2;
    gsmp.section[1].num = poly({a0, 1.0L});
    gsmp.section[1].den = poly({w0, 1.0L});
    gsmp.section[2].num = poly({-a0, 1.0L});
    gsmp.section[2].den = poly({w0 * w0, w0, 1.0L});
    auto C = std::make_unique<polyml>();
    auto flags = std::make_unique<stage_flag_tables>();
    auto circuit = std::make_unique<Actcir>();
    cascade_run run{*circuit, 1000.0L, 1.0L, 2, *C, param{}, 1.0L, *flags};
    ASSERT_EQ(shape_cascade_sections(run), 1);
    int pair = 0, constant = 0;
    for (int i = 1; i <= C->npol; ++i) {
        const polys2l& q = C->section[i];
        if (q.den.or == 2 && q.num.or == 2) {
            ++pair;
            EXPECT_NEAR(static_cast<double>(q.num.co[0] / q.num.co[2]), static_cast<double>(-a0 * a0), 1e-6);
            EXPECT_EQ(q.num.co[1], 0.0L);
        }
        if (q.den.or == 1 && q.num.or == 0) ++constant;
    }
    EXPECT_EQ(pair, 1);
    EXPECT_EQ(constant, 1);
}

}  // namespace
