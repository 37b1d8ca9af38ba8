// The closing check of the passive synthesis: the measure itself on closed-form ladders (a good
// ladder, a detuned one, a misplaced notch), and designs taken through the program's own chain
// (K(s) generator, prototype driver, G(s), Z(s), ladder, nine variants): even-order elliptic
// functions without the even-order modification, which no ladder of this topology realises
// between these terminations, are refused; every variant of a table of designs that is handed
// over gives the design's response.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chain_design.h"
#include "design/main_values.h"
#include "ladder_fixtures.h"
#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "approx/prototype_roots.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace closing_check_test_file {

namespace {

using ladder_test::call_circuits;
using ladder_test::synthesis_guard;
using ladder_test::chain_case;
using ladder_test::ChainDesign;

// ---- the measure --------------------------------------------------------------------------------

// |G| of the Butterworth prototype of order n, as a rational function 1 / B_n(s).
poly2l butterworth_prototype(int n)
{
    poly2l g;
    g.clear();
    g.num = constant_poly(1.0L);
    polyl d = constant_poly(1.0L);
    for (int k = 1; k <= n / 2; ++k) {
        polyl q(2);
        q.co[0] = 1;
        q.co[1] = -2 * std::cos((2 * k + n - 1) * synth_test::pi / (2 * n));
        q.co[2] = 1;
        d = d * q;
    }
    if (n % 2 == 1) {
        polyl q(1);
        q.co[0] = q.co[1] = 1;
        d = d * q;
    }
    g.den = d;
    g.val = 1;
    return g;
}

struct measure_case {
    const char* name;
    synth_test::form shape;
    ladder_band band;
};

class ClosingCheckMeasure : public ::testing::TestWithParam<measure_case> {};

// The closed-form Butterworth ladders of the fixtures (50 ohm, 1e6 rad/s, band forms 30 % wide)
// realise the prototype under their class transformation; a detuned element or a sign flipped
// is seen, far beyond the bound.
TEST_P(ClosingCheckMeasure, ClosedFormLaddersRealiseThePrototype)
{
    const measure_case& m = GetParam();
    const int n = 5;
    synth_test::fixture f{"b5", synth_test::butterworth_g(n), m.shape};
    const circuit good = synth_test::build(f);
    const poly2l g = butterworth_prototype(n);
    ladder_reference ref;
    ref.prototype = &g;
    ref.band = m.band;
    ref.w0 = synth_test::wc;
    ref.bw = synth_test::bw * synth_test::wc;
    ref.order = n;
    EXPECT_LE(ladder_response_misfit(good, ref), 1e-15L);
    EXPECT_EQ(check_ladder(good, ref), ladder_verdict::realises);
    // One element 0.1 % off is seen; 2 % off is another response.
    circuit detuned = good;
    if (detuned.typ[3] == circuit::compound)
        detuned.tl[3] *= 1.001L;
    else
        detuned.siz[3] *= 1.001L;
    EXPECT_GT(ladder_response_misfit(detuned, ref), 1e-4L);
    if (detuned.typ[3] == circuit::compound)
        detuned.tl[3] *= 1.02L;
    else
        detuned.siz[3] *= 1.02L;
    EXPECT_EQ(check_ladder(detuned, ref), ladder_verdict::other_response);
    // The wrong class: the low-pass ladder read as a high pass.
    ladder_reference other = ref;
    other.band = m.band == ladder_band::high_pass ? ladder_band::low_pass : ladder_band::high_pass;
    EXPECT_EQ(check_ladder(good, other), ladder_verdict::other_response);
    // A value that is no number is not implementable.
    circuit broken = good;
    if (broken.typ[2] == circuit::compound)
        broken.tc[2] = std::numeric_limits<long double>::quiet_NaN();
    else
        broken.siz[2] = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(check_ladder(broken, ref), ladder_verdict::not_implementable);
}

INSTANTIATE_TEST_SUITE_P(Classes, ClosingCheckMeasure,
                         ::testing::Values(measure_case{"LowPass", synth_test::form::lowpass, ladder_band::low_pass},
                                           measure_case{"BandPass", synth_test::form::bandpass_pairs,
                                                        ladder_band::band_pass},
                                           measure_case{"BandStop", synth_test::form::bandstop_tanks,
                                                        ladder_band::band_stop}),
                         [](const auto& info) { return std::string(info.param.name); });

// A notch one and a half per cent from the design's zero (as the even-order elliptic ladders
// had it): the sample beside the zero sees it. One shunt series resonator between 1 ohm
// terminations, its notch at the design's zero and 1.5 % below it.
// The reason a ladder cannot be built names the first element from the source end that is not:
// a plain capacitor or inductor that is not positive, or a value (a compound's part too) that is
// no finite number. A compound's parts may be negative (its branch is what is realised).
TEST(ClosingCheckMeasure, UnbuildableElementIsNamed)
{
    struct reason_case {
        const char* name;
        int position;  // the element changed in a ladder of L, C, compound, L (1..4), 0: none
        long double value;
        const char* reason;
    };
    const long double nan = std::nanl("");
    const reason_case cases[] = {
        {"buildable", 0, 0, nullptr},
        {"negative inductor", 1, -2, "An Inductor Comes Out Negative"},
        {"zero capacitor", 2, 0, "A Capacitor Comes Out Negative"},
        {"negative tank inductance", 3, -1, nullptr},
        {"tank inductance not a number", 3, nan, "An Element Value Is Not a Number"},
        {"last inductor not a number", 4, nan, "An Element Value Is Not a Number"},
    };
    for (const reason_case& t : cases) {
        SCOPED_TRACE(t.name);
        circuit c;
        c.nele = 4;
        const std::uint8_t kinds[] = {circuit::inductor, circuit::capacitor, circuit::compound, circuit::inductor};
        for (int i = 1; i <= 4; ++i) {
            c.typ[i] = kinds[i - 1];
            c.ori[i] = i % 2 == 1 ? circuit::series : circuit::shunt;
            c.siz[i] = 1;
        }
        c.tl[3] = 2;
        c.tc[3] = 0.5L;
        if (t.position == 3)
            c.tl[3] = t.value;
        else if (t.position != 0)
            c.siz[t.position] = t.value;
        const char* got = unbuildable_element_reason(c);
        if (t.reason == nullptr) {
            EXPECT_EQ(got, nullptr) << got;
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, t.reason);
        }
        EXPECT_EQ(ladder_elements_implementable(c), t.reason == nullptr);
    }
    // Two unbuildable elements: the first from the source end is named.
    circuit c;
    c.nele = 2;
    c.typ[1] = circuit::capacitor;
    c.typ[2] = circuit::inductor;
    c.siz[1] = -1;
    c.siz[2] = -1;
    EXPECT_STREQ(unbuildable_element_reason(c), "A Capacitor Comes Out Negative");
}

TEST(ClosingCheckMeasure, MisplacedNotchIsSeen)
{
    const long double z = 3.4784L;
    polyl num(2);
    num.co[0] = z * z;
    num.co[2] = 1;
    rootl zeros;
    zeros.clear(2);
    zeros.root[1] = complexl(0, z);
    zeros.root[2] = complexl(0, -z);
    // The measure compares shapes: a ladder with a notch at z passes it wherever the rest is
    // equal, and one at 0.985 z fails it at the sample 1 % above z.
    circuit at_zero, off_zero;
    for (circuit* c : {&at_zero, &off_zero}) {
        c->rg = c->rl = 1;
        c->src = 'V';
        c->nores = 1;
        c->nele = 1;
        c->typ[1] = circuit::compound;
        c->ori[1] = circuit::shunt;
    }
    // T = Z / (2 Z + 1) with Z = s L + 1 / (s C) the branch.
    at_zero.tl[1] = 1;
    at_zero.tc[1] = 1 / (z * z);
    off_zero.tl[1] = 1;
    off_zero.tc[1] = 1 / (0.985L * 0.985L * z * z);
    ladder_reference alone;
    alone.zeros = &zeros;
    poly2l t;
    t.clear();
    t.num = num;
    polyl d2(2);
    d2.co[0] = z * z;
    d2.co[1] = 0.5L;  // T = Z / (2 Z + 1) = (s^2 + z^2) / (2 s^2 + s + 2 z^2) for L = 1
    d2.co[2] = 1;
    t.den = d2;
    t.val = 1;
    alone.prototype = &t;
    alone.order = 2;
    EXPECT_LE(ladder_response_misfit(at_zero, alone), 1e-12L);
    EXPECT_GT(ladder_response_misfit(off_zero, alone), 0.5L);
}

// ---- designs through the program's chain --------------------------------------------------------

// n = 4, 0.5 dB, stop ratio 1.5, 1 ohm / 1 ohm: the classical even-order function has a finite
// attenuation at infinity; its ladder put the second notch at 3.4263 rad/s instead of the
// design's 3.4784, 31 dB short of the null there and 14 dB off at 100 rad/s. It is refused, in
// every class and between any terminations; so is the even-order Chebyshev II function without
// the modification, which has a finite attenuation at infinity too.
TEST_F(ChainDesign, EvenOrderEllipticWithoutTheModificationIsRefused)
{
    for (const chain_case& c : {chain_case{"Elliptic4", 6, 4, 0.5L, 1.5L, 1.0},
                                chain_case{"Elliptic4Ripple01", 6, 4, 0.1L, 1.5L, 1.0},
                                chain_case{"Elliptic6", 6, 6, 0.5L, 1.3L, 1.0},
                                chain_case{"Elliptic8", 6, 8, 0.5L, 1.2L, 1.0},
                                chain_case{"Elliptic4Source2", 6, 4, 0.5L, 1.5L, 2.0},
                                chain_case{"Elliptic4HighPass", 6, 4, 0.5L, 1.5L, 1.0, ladder_test::filter_class::high_pass},
                                chain_case{"Elliptic4BandPass", 6, 4, 0.5L, 1.5L, 1.0, ladder_test::filter_class::band_pass},
                                chain_case{"ChebyshevII4", 4, 4, 0.5L, 1.5L, 1.0},
                                chain_case{"ChebyshevII6BandStop", 4, 6, 0.5L, 1.5L, 1.0,
                                           ladder_test::filter_class::band_stop}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(design(c));
        // The design has transmission at infinity: the function the issue is about.
        ASSERT_EQ(gsproto_cir.num.or, gsproto_cir.den.or);
        notices.notices.clear();
        call_circuits k;
        ladder_test::synthesize(zs, k);
        EXPECT_EQ(synthesis_ok, 0);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].line1, "Unable to Compute Desired Filter");
        EXPECT_EQ(k.ladder().val, 0);
        EXPECT_EQ(k.dual().val, 0);
    }
}

// "Mod Pass" alone moves the lowest reflection zero to the origin but keeps the highest
// transmission zero finite: the function still has transmission at infinity, and is refused too.
TEST_F(ChainDesign, EvenOrderEllipticWithThePassBandModificationAloneIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(design(chain_case{"Elliptic4ModPass", 6, 4, 0.5L, 1.5L, 1.0, {}, true}));
    main_controls.EvenStop->SetChecked(false);
    ASSERT_NO_FATAL_FAILURE(redesign());
    ASSERT_EQ(gsproto_cir.num.or, gsproto_cir.den.or);
    notices.notices.clear();
    call_circuits k;
    ladder_test::synthesize(zs, k);
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Unable to Compute Desired Filter");
}

// With the modification (the lowest reflection zero at the origin, the highest transmission zero
// at infinity) the even-order design is a ladder's, and it is built.
TEST_F(ChainDesign, EvenOrderEllipticWithTheModificationIsBuilt)
{
    for (const chain_case& c : {chain_case{"Elliptic4Mod", 6, 4, 0.5L, 1.5L, 1.0, {}, true},
                                chain_case{"Elliptic6Mod", 6, 6, 0.5L, 1.3L, 1.0, {}, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(design(c));
        ASSERT_LT(gsproto_cir.num.or, gsproto_cir.den.or);
        notices.notices.clear();
        call_circuits k;
        ladder_test::synthesize(zs, k);
        for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
        ASSERT_EQ(synthesis_ok, 1);
        const ladder_reference* ref = last_ladder_reference();
        ASSERT_NE(ref, nullptr);
        for (const circuit* l : {&k.ladder(), &k.dual()}) {
            ASSERT_EQ(l->val, 1);
            EXPECT_LE(ladder_response_misfit(*l, *ref), ladder_check_bound(ref->order));
        }
    }
}

// Sharp even-order designs given in dB, with the modification: the stop edge within 1.5e-3 of the
// pass edge from order 12. The ladder, between its own terminations, gives the design's response
// (the cascade from its closed-form zeros and poles, where its 80-bit coefficients no longer hold
// it) within 1e-6 dB wherever the design passes more than 1e-4, order 20 included (the stop edge
// 4e-6 above the pass edge at 1 dB, 40 dB).
TEST_F(ChainDesign, SharpEvenEllipticLaddersMeetTheDesignInDecibels)
{
    struct sharp_case {
        int n;
        long double ripple_db;
        double stop_db;
    };
    for (const sharp_case c : {sharp_case{8, 1.0L, 40.0}, sharp_case{12, 1.0L, 40.0}, sharp_case{16, 1.0L, 40.0},
                               sharp_case{20, 1.0L, 40.0}, sharp_case{20, 0.1L, 60.0}}) {
        SCOPED_TRACE(c.n);
        ASSERT_NO_FATAL_FAILURE(design(chain_case{"SharpEven", 6, c.n, c.ripple_db, 1.5L, 1.0, {}, true}));
        ldb = 1;
        stopdb = stopdbhi = c.stop_db;
        ASSERT_NO_FATAL_FAILURE(redesign());
        notices.notices.clear();
        call_circuits k;
        ladder_test::synthesize(zs, k);
        for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
        ASSERT_EQ(synthesis_ok, 1);
        auto cascade = std::make_unique<polyml>();
        prototype_cascade(*cascade, gsproto_cir);
        const circuit a = ladder_test::analysed(k.ladder());
        const long double R = a.rg / a.rl;
        const long double dc = 2 * std::sqrt(R) / (1 + R);
        long double peak = 0;
        for (int i = 0; i <= 3000; ++i) peak = std::max(peak, cascade->magnitude(complexl(0, 3.0L * i / 3000)));
        long double worst = 0;
        for (int i = 1; i <= 3000; ++i) {
            const long double w = 3.0L * i / 3000;
            const long double want = cascade->magnitude(complexl(0, w)) / peak;
            if (want < 1e-4L) continue;
            worst = std::max(worst, std::fabs(20 * std::log10(ladder_test::s21(a, w) / (dc * want))));
        }
        EXPECT_LE(worst, 1e-6L);
    }
}

// ---- every variant of a table of designs ----------------------------------------------------------

std::vector<chain_case> table_cases()
{
    using fc = ladder_test::filter_class;
    static std::vector<std::string> names;
    names.reserve(400);
    std::vector<chain_case> v;
    const std::pair<const char*, fc> classes[] = {
        {"LowPass", fc::low_pass}, {"HighPass", fc::high_pass}, {"BandPass", fc::band_pass}, {"BandStop", fc::band_stop}};
    const std::pair<const char*, int> families[] = {{"Butterworth", 2}, {"ChebyshevI", 3}, {"ChebyshevII", 4}, {"Elliptic", 6}};
    const std::pair<const char*, double> sources[] = {{"Equal", 1.0}, {"Source2", 2.0}, {"SourceHalf", 0.5}};
    for (const auto& [cls_name, cls] : classes)
        for (const auto& [family_name, type] : families)
            for (int n : {3, 4, 5, 6, 7})
                for (const auto& [source_name, source] : sources) {
                    // Even orders of the families with stop-band zeros take the even-order
                    // modification (without it they are refused, see above).
                    const bool modified = (type == 4 || type == 6) && n % 2 == 0;
                    names.push_back(std::string(cls_name) + "_" + family_name + std::to_string(n) + "_" + source_name +
                                    (modified ? "_Mod" : ""));
                    v.push_back({names.back().c_str(), type, n, 0.5L, 1.5L, source, cls, modified});
                }
    return v;
}

class ChainTable : public ChainDesign, public ::testing::WithParamInterface<chain_case> {
protected:
    ChainTable()
    {
        for (circuit& c : cir) c.clear();
        range_regraph = 0;
        variant_controls = variant_control_links{};
    }
    ~ChainTable() override
    {
        for (circuit& c : cir) c.clear();
    }
};

// The nine variants of each design: the run succeeds, and every variant it hands over gives the
// design's response between its own terminations (the zero-source ladders from their ideal
// source), within the bound of the design's order.
TEST_P(ChainTable, EveryVariantHandedOverRealisesTheDesign)
{
    const chain_case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(design(c));
    synthesize_circuits(1);
    for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
    ASSERT_EQ(synthesis_ok, 1);
    ASSERT_EQ(cir[1].val, 1);
    // The reference of the test's own: the prototype under the class transformation of the
    // design's band.
    ladder_reference ref;
    ref.prototype = &gsproto_cir;
    ref.zeros = &gprzero;
    ref.order = gsproto_cir.den.or;
    ref.w0 = cutfr;
    ref.bw = bw;
    using fc = ladder_test::filter_class;
    ref.band = c.cls == fc::low_pass    ? ladder_band::low_pass
               : c.cls == fc::high_pass ? ladder_band::high_pass
               : c.cls == fc::band_pass ? ladder_band::band_pass
                                        : ladder_band::band_stop;
    const bool zero_source = 0.05L * cir[1].param.prl > cir[1].param.prg;
    int checked = 0;
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        if (!cir[k].val) continue;
        ++checked;
        circuit a = cir[k];
        if (zero_source && k >= 5) drive_from_ideal_source(a);
        EXPECT_LE(ladder_response_misfit(a, ref), ladder_check_bound(ref.order));
    }
    EXPECT_GE(checked, 4);
}

INSTANTIATE_TEST_SUITE_P(Designs, ChainTable, ::testing::ValuesIn(table_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- even-order Chebyshev I with the source above the load ----------------------------------------

// An even-order Chebyshev I ladder has a source resistance of its own: its function reaches the
// load at every ripple peak only from the source the termination rules give it. With the entered
// source above the load they build it for load^2 / source (n = 4, 0.5 dB, 150 ohm into 50 ohm:
// 16.67 ohm), on purpose. Every ladder and variant then carries that source, the one it gives the
// design's response from, never the 150 ohm entered: driven from 150 ohm the response would be
// 3.1 dB off at the band edge.
TEST_F(ChainDesign, EvenChebyshevSourceAboveTheLoadCarriesItsOwnSource)
{
    for (circuit& c : cir) c.clear();
    range_regraph = 0;
    variant_controls = variant_control_links{};
    for (int n : {2, 4, 6, 8}) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(design(chain_case{"ChebyshevI", 3, n, 0.5L, 1.5L, 3.0}));
        rlvalue = 50.0;
        rgvalue = 150.0;
        gs.param.prg = rgvalue;
        gs.param.prl = rlvalue;
        compute_transfer_gs();
        ro.val = 0;
        synthesize_circuits(1);
        for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
        ASSERT_EQ(synthesis_ok, 1);
        const ladder_reference* ref = last_ladder_reference();
        ASSERT_NE(ref, nullptr);
        int checked = 0;
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            if (!cir[k].val) continue;
            ++checked;
            const circuit& c = cir[k];
            // Its own source, or (a reversed variant) the mirror of that about its load.
            const long double own = 50.0L * 50.0L / 150.0L;
            const bool reversed_here = std::fabs(c.rg / c.rl - 50.0L / own) < 1e-9L;
            if (!reversed_here) {
                EXPECT_NEAR(static_cast<double>(c.rg), static_cast<double>(own), 1e-9 * own);
                EXPECT_EQ(c.rl, 50.0L);
            }
            EXPECT_LE(ladder_response_misfit(c, *ref), ladder_check_bound(ref->order));
            // From the entered 150 ohm the ladder would not give the design's response.
            circuit entered = c;
            entered.rg = 150.0L * c.rl / 50.0L;
            if (!reversed_here) {
                EXPECT_GT(ladder_response_misfit(entered, *ref), 1e-2L);
            }
        }
        EXPECT_GE(checked, 4);
    }
    for (circuit& c : cir) c.clear();
}

// ---- extreme specifications ------------------------------------------------------------------------

struct extreme_case {
    const char* name;
    int type;
    long double ripple_db;
    double stop_db;  // the stop band in dB (0: as the ratio 1.5)
    const char* line1;
    bool design_refused = false;  // the specification checks refuse it before any synthesis
    const char* line2 = nullptr;  // the reason a refusal gives, where it names one
};

// Allowed but extreme specifications of the fifth order, through the chain: a stop band below the
// ripple or a ripple of 1e-6 dB gave a ladder whose first series inductor is negative (the
// response was the design's, the ladder cannot be built): refused, the notice naming the
// negative inductor as its reason. A stop band of 400 dB gave a
// shunt capacitor of -13 F and a response off by orders of magnitude: the elliptic and Chebyshev
// II designs are now built right (the resonator poles are taken to the rounding of Z(s), see the
// zero step).
TEST_F(ChainDesign, ExtremeSpecificationsGiveNoLadderOfAnotherResponse)
{
    for (const extreme_case& e : {extreme_case{"ChebyshevIIStop01dB", 4, 0.5L, 0.1, "Circuit is not implementable", false,
                                               "An Inductor Comes Out Negative"},
                                  extreme_case{"EllipticStop01dB", 6, 0.5L, 0.1, nullptr, true},
                                  extreme_case{"EllipticRipple1e-6dB", 6, 1e-6L, 0, "Circuit is not implementable", false,
                                               "An Inductor Comes Out Negative"},
                                  extreme_case{"EllipticStop400dB", 6, 0.5L, 400, nullptr},
                                  extreme_case{"ChebyshevIIStop400dB", 4, 0.5L, 400, nullptr}}) {
        SCOPED_TRACE(e.name);
        ASSERT_NO_FATAL_FAILURE(design(chain_case{e.name, e.type, 5, e.ripple_db, 1.5L, 1.0}));
        if (e.stop_db != 0) {
            // The stop band in dB: the design again with the edge ratio from the attenuation.
            ldb = 1;
            stopdb = e.stop_db;
            if (e.design_refused) {
                // An elliptic stop band not above the ripple has no edge ratio: the design is
                // refused with a notice, so no ladder can be asked for.
                notices.notices.clear();
                gsproto_cir.clear();
                driver_test::trial_update();
                EXPECT_EQ(gsproto_cir.val, 0);
                EXPECT_FALSE(notices.notices.empty());
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(redesign());
        }
        notices.notices.clear();
        call_circuits k;
        ladder_test::synthesize(zs, k);
        if (e.line1 == nullptr) {
            for (const auto& m : notices.notices) ADD_FAILURE() << m.title << " / " << m.line1;
            ASSERT_EQ(synthesis_ok, 1);
            const ladder_reference* ref = last_ladder_reference();
            ASSERT_NE(ref, nullptr);
            for (const circuit* l : {&k.ladder(), &k.dual()}) {
                EXPECT_EQ(check_ladder(*l, *ref), ladder_verdict::realises);
                EXPECT_TRUE(ladder_elements_implementable(*l));
            }
            continue;
        }
        EXPECT_EQ(synthesis_ok, 0);
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].line1, e.line1);
        if (e.line2 != nullptr) EXPECT_EQ(notices.notices[0].line2, e.line2);
        EXPECT_EQ(k.ladder().val, 0);
        EXPECT_EQ(k.dual().val, 0);
    }
}

}  // namespace

}  // namespace closing_check_test_file
