// The screening of the variants of "Synthesize Filter": the pass levels, the band edge of the
// test frequencies against its closed form, the power balance of the ideal functions against
// scipy's Butterworth prototype, the response test's slot rules and the topology rules with the
// rules between the slots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "design/mode_flags.h"
#include "ladder_synthesis_support.h"
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "synth/termination_search.h"
#include "synth/variant_screening.h"
#include "synth/variant_synthesis.h"

namespace {

using namespace ladder_test;

TEST(VariantScreeningLevels, PassLevelsOfTheTerminations) {
    struct row {
        long double rs, rl;
        bool halfsplit;
        double dbpass, dbpassi;
    };
    const double half = 20 * std::log10(0.5);
    const row rows[] = {
        {50, 50, false, half, half},                                    // -6.0206 dB both
        {0, 50, false, 0, 0},                                           // ideal source
        {0, 0, false, 0, 0},                                            // no terminations
        {25, 75, false, 20 * std::log10(0.75), 20 * std::log10(0.25)},  // unequal
        {25, 75, true, half, 20 * std::log10(0.25)},                    // matched: equal level
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<double>(r.rs)) + "/" + std::to_string(static_cast<double>(r.rl)));
        double dbpass = 1, dbpassi = 1;
        passive_pass_levels(r.rs, r.rl, r.halfsplit, dbpass, dbpassi);
        EXPECT_NEAR(dbpass, r.dbpass, 1e-12);
        EXPECT_NEAR(dbpassi, r.dbpassi, 1e-12);
    }
    EXPECT_NEAR(half, -6.0206, 1e-4);
}

TEST(VariantScreeningLevels, LevelFactorOfBothTerminationsZeroIsOne) {
    EXPECT_EQ(passive_level_factor(0, 0, false), 1.0L);
    EXPECT_EQ(passive_level_factor(0, 0, true), 0.5L);
    EXPECT_EQ(passive_level_factor(25, 75, false), 0.75L);
    EXPECT_EQ(passive_level_factor(0, 75, false), 1.0L);
}

TEST(VariantScreeningLevels, BandEdgeIsTheClosedForm) {
    for (const long double w0 : {1.0L, 6.2832e9L, 0.01L})
        for (const long double ratio : {0.001L, 0.1L, 0.4L, 2.0L}) {
            const long double B = ratio * w0;
            const long double want = (B + std::sqrt(B * B + 4 * w0 * w0)) / 2;
            EXPECT_NEAR(static_cast<double>(passive_band_edge(w0, B) / want), 1.0, 1e-15)
                << static_cast<double>(w0) << " " << static_cast<double>(ratio);
        }
}

// ---- power balance ---------------------------------------------------------------------------------

class VariantScreening : public ::testing::Test {
protected:
    VariantScreening() {
        form_ = std::make_unique<TForm>(nullptr);
        passive_command_controls = passive_command_control_links{};
        synthesis_controls = synthesis_control_links{};
        dist_terminations = 0;
        diplex = diplex2 = 0;
        clear_rows();
    }
    ~VariantScreening() override { clear_rows(); }
    static void clear_rows() {
        for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
            for (circuit& c : *t) c.clear();
    }
    TCheckBox* box(bool checked, bool visible = true) {
        auto* b = new TCheckBox(form_.get());
        b->SetChecked(checked);
        b->SetVisible(visible);
        return b;
    }
    // A variant of n positions alternating shunt capacitors and series inductors, or starting
    // with a series inductor.
    static void ladder(int slot, int n, bool series_first, long double rg, long double rl, char src = 'V') {
        circuit& c = cir[slot];
        c.clear();
        c.nele = n;
        c.val = 1;
        c.rg = rg;
        c.rl = rl;
        c.src = src;
        c.param.prg = static_cast<double>(rg);
        c.param.prl = static_cast<double>(rl);
        for (int j = 1; j <= n; ++j) {
            const bool series = (j % 2 == 1) == series_first;
            c.ori[j] = series ? circuit::series : circuit::shunt;
            c.typ[j] = series ? circuit::inductor : circuit::capacitor;
            c.siz[j] = 1;
        }
    }
    byte_guard<passive_command_control_links> links_{passive_command_controls};
    byte_guard<synthesis_control_links> synth_{synthesis_controls};
    byte_guard<std::int32_t> itype_{itype}, norder_{norder}, norderhi_{norderhi};
    byte_guard<double> rg_{rgvalue}, rl_{rlvalue};
    byte_guard<std::uint8_t> dist_{dist_terminations}, diplex_{diplex}, diplex2_{diplex2};
    std::unique_ptr<TForm> form_;
};

// |G| of the fifth-order Butterworth prototype from scipy.signal.buttap(5) and freqs_zpk.
struct scipy_point {
    long double x, magnitude;
};
const scipy_point buttap5[] = {{0.5L, 0.9995120760870789L},
                               {0.985L, 0.7332887124214876L},
                               {1.0L, 0.7071067811865472L},
                               {1.7L, 0.07025559775578813L}};

// The fifth-order Butterworth low pass into 50 ohm from the source, with the reflection of its
// prototype as the ladder synthesis builds it before the screening.
void butterworth5_from(double source) {
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{"Butterworth5", 2, 5, 0, 1}, 50.0, source));
    compute_input_impedance();
    ASSERT_EQ(ro.val, 1);
}

TEST_F(VariantScreening, IdealButterworthFunctionsBalanceTheirPower) {
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    ASSERT_NO_FATAL_FAILURE(butterworth5_from(50.0));
    for (const scipy_point& p : buttap5) {
        SCOPED_TRACE(static_cast<double>(p.x));
        const long double G = gsproto_cir.magnitude(complexl(0, p.x));
        EXPECT_NEAR(static_cast<double>(G), static_cast<double>(p.magnitude), 1e-15);
        const long double P = abs(roproto.evaluate(complexl(0, p.x)));
        // H = V_L / V_S = |G| RL / (RS + RL).
        EXPECT_LE(passive_power_imbalance(P, G * 0.5L, 50, 50), 1e-15L);
    }
    // The check as the command runs it: slot 1 built from a source of 50 ohm.
    cir[1].rgorg = 50;
    rlvalue = 50;
    screening_values v;
    passive_power_balance(v);
    EXPECT_TRUE(v.powerok);
    EXPECT_EQ(v.first_slot, 8);
    EXPECT_EQ(v.last_slot, 1);
}

TEST_F(VariantScreening, ReflectionOfAnotherSourceFailsTheBalance) {
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    // G(s) and the reflection built for a source of 150 ohm, the ladder's source 100 ohm.
    ASSERT_NO_FATAL_FAILURE(butterworth5_from(150.0));
    gs.param.prg = 0;
    cir[1].rgorg = 100;
    rlvalue = 50;
    screening_values v;
    passive_power_balance(v);
    EXPECT_FALSE(v.powerok);
    // The design's own source passes.
    cir[1].rgorg = 150;
    passive_power_balance(v);
    EXPECT_TRUE(v.powerok);
}

TEST_F(VariantScreening, ZeroSourceLeavesTheStartValue) {
    cir[1].rgorg = 0;
    screening_values v;
    v.powerok = false;
    passive_power_balance(v);
    EXPECT_FALSE(v.powerok);
    diplex = 1;
    v.powerok = true;
    passive_power_balance(v);
    EXPECT_TRUE(v.powerok);
    EXPECT_EQ(v.first_slot, 1);
}

// ---- the response test -----------------------------------------------------------------------------

TEST_F(VariantScreening, SlotRulesOfTheResponseTest) {
    for (int s = 1; s <= 8; ++s) ladder(s, 3, false, 50, 50);
    screening_values v;
    v.actzpass = false;
    // Without power balance every slot fails; with "Act Z" every slot passes.
    v.powerok = false;
    for (int s = 1; s <= 8; ++s) EXPECT_FALSE(passive_response_test(v, s).respok) << s;
    v.actzpass = true;
    for (int s = 1; s <= 8; ++s) EXPECT_TRUE(passive_response_test(v, s).respok) << s;
    // A matched design (halfsplit) never passes the current-driven slots 3, 4, 7 and 8.
    v.actzpass = false;
    v.powerok = true;
    v.halfsplit = true;
    for (int s : {3, 4, 7, 8}) EXPECT_FALSE(passive_response_test(v, s).respok) << s;
    // An invalid slot fails.
    cir[5].val = 0;
    v.actzpass = true;
    EXPECT_FALSE(passive_response_test(v, 5).respok);
}

TEST_F(VariantScreening, CurrentDriveIsAcceptedOnlyFromAZeroSource) {
    screening_values v;
    v.actzpass = true;
    ladder(1, 3, false, 50, 50);
    rgvalue = 50;
    EXPECT_FALSE(passive_response_test(v, 1).ikindok);
    EXPECT_TRUE(passive_response_test(v, 1).vkindok);
    rgvalue = 0;
    EXPECT_TRUE(passive_response_test(v, 1).ikindok);
}

// ---- the topology rules ----------------------------------------------------------------------------

TEST_F(VariantScreening, FirstElementBoxesChooseTheVariants) {
    synthesis_controls.Fshunt = box(false);
    synthesis_controls.Fseries = box(true);
    itype = 2;
    norderhi = 0;
    ladder(1, 3, true, 50, 50);   // series first
    ladder(2, 3, false, 50, 50);  // shunt first
    passive_run run;
    for (const bool zero_load : {false, true}) {
        SCOPED_TRACE(zero_load);
        if (zero_load) cir[1].param.prl = cir[2].param.prl = 0;
        slot_verdict r1, r2;
        r1.respok = r2.respok = true;
        r1.vkindok = r2.vkindok = true;
        EXPECT_TRUE(passive_topology_usable(run, r1, 1));
        // A zero load allows both first elements.
        EXPECT_EQ(passive_topology_usable(run, r2, 2), zero_load);
    }
}

TEST_F(VariantScreening, DriveKindMustBeAccepted) {
    synthesis_controls.Fshunt = box(true);
    synthesis_controls.Fseries = box(true);
    ladder(3, 3, false, 50, 50, 'I');
    passive_run run;
    slot_verdict r;
    r.respok = true;
    r.vkindok = true;
    r.ikindok = false;
    EXPECT_FALSE(passive_topology_usable(run, r, 3));
    r.topook = true;
    r.ikindok = true;
    EXPECT_TRUE(passive_topology_usable(run, r, 3));
}

TEST_F(VariantScreening, RealTimeMarksDecideWhenAnySlotHadOne) {
    synthesis_controls.Fshunt = box(true);
    synthesis_controls.Fseries = box(true);
    ladder(1, 3, false, 50, 50);
    passive_run run;
    struct row {
        bool anyrtu, rtu, respok, usable;
    };
    for (const row& w : {row{false, false, true, true}, row{false, false, false, false}, row{true, false, true, false},
                         row{true, true, false, true}, row{true, true, true, true}}) {
        SCOPED_TRACE(std::to_string(w.anyrtu) + std::to_string(w.rtu) + std::to_string(w.respok));
        run.anyrtu = w.anyrtu;
        cir[1].rtu = w.rtu;
        slot_verdict r;
        r.respok = w.respok;
        r.vkindok = true;
        EXPECT_EQ(passive_topology_usable(run, r, 1), w.usable);
        // The response error marks the six rows.
        for (circuit_table* t : {&cir, &cir_def, &cirb, &cir_defb, &cir2b, &cir_def2b})
            EXPECT_EQ((*t)[1].disperr, w.respok ? 0 : 1);
    }
}

TEST_F(VariantScreening, MinInductorsKeepsTheVariantsWithFewest) {
    passive_command_controls.MinInd = box(true);
    // Slot 1: 3 inductors; slot 2: 4 inductors; slot 5: 3 inductors (one as a partner).
    ladder(1, 6, true, 50, 50);
    ladder(2, 8, true, 50, 50);
    ladder(5, 5, false, 50, 50);
    cir[5].lpas[1] = 1;
    cir[5].pastyp[1] = circuit::inductor;
    passive_run run;
    run.usable[1] = run.usable[2] = run.usable[5] = 1;
    passive_cross_slot_rules(run);
    EXPECT_EQ(run.usable[1], 1);
    EXPECT_EQ(run.usable[2], 0);
    EXPECT_EQ(run.usable[5], 1);
    EXPECT_EQ(run.usable_count, 2);
    // Unticked: both stay.
    passive_command_controls.MinInd->SetChecked(false);
    run.usable[2] = 1;
    passive_cross_slot_rules(run);
    EXPECT_EQ(run.usable_count, 3);
}

TEST_F(VariantScreening, CrossCoupledPairShowsOnce) {
    ladder(1, 4, true, 50, 50);
    ladder(2, 4, true, 50, 50);
    cir[1].lcrossonly = cir[2].lcrossonly = 1;
    passive_run run;
    run.usable[1] = run.usable[2] = 1;
    passive_cross_slot_rules(run);
    EXPECT_EQ(run.usable[1], 1);
    EXPECT_EQ(run.usable[2], 0);
    EXPECT_EQ(run.usable_count, 1);
    // A one-element ladder is no pair.
    cir[2].nele = 1;
    run.usable[2] = 1;
    passive_cross_slot_rules(run);
    EXPECT_EQ(run.usable_count, 2);
}

TEST_F(VariantScreening, DistributedNotchResonatorsCountASeriesFirstElementAsShunt) {
    auto combo = new TComboBox(form_.get());
    combo->Items()->Add("Stepped Impedance");
    combo->Items()->Add("Notch Resonators");
    combo->Items()->Add("Spaced Stubs");
    combo->SetVisible(true);
    combo->SetItemIndex(1);
    synthesis_controls.ETDistribTop = combo;
    synthesis_controls.Tshunt = box(true);
    synthesis_controls.Tseries = box(false);
    dist_terminations = 1;
    itype = 2;
    norderhi = 0;
    ladder(1, 3, true, 50, 50);
    cir[1].param.TRl = 50;
    passive_run run;
    slot_verdict r;
    r.respok = true;
    r.vkindok = true;
    EXPECT_TRUE(passive_topology_usable(run, r, 1));
    combo->SetItemIndex(0);
    slot_verdict q;
    q.respok = true;
    q.vkindok = true;
    EXPECT_FALSE(passive_topology_usable(run, q, 1));
}

}  // namespace

namespace {

// The built run fills no slots 3 and 4 for a diplexer: the measurement takes an empty partner
// as none.
TEST_F(VariantScreening, DiplexerWithEmptyPartnerSlotsIsMeasured) {
    diplex = 1;
    ladder(1, 3, false, 50, 50);
    ladder(2, 3, true, 50, 50);
    cir_bas[1] = cir[1];
    cir_bas[2] = cir[2];
    cir_bas[3].nele = -1;
    screening_values v;
    v.powerok = true;
    v.wtest = {0, 1e9L, 2e9L, 0.5e9L};
    const slot_verdict r = passive_response_test(v, 1);
    EXPECT_TRUE(r.respok2);
    EXPECT_TRUE(r.respok3);
    EXPECT_TRUE(r.vkindok);
    EXPECT_FALSE(r.ikindok);
    // The two diplexer marks of the analysis copy come back.
    EXPECT_EQ(cir_bas[1].nores, 0);
}

}  // namespace

namespace {

// ---- synthesis, screening and the outside truth ----------------------------------------------------

struct screened_case {
    const char* name;
    int type;  // 2 Butterworth, 3 Chebyshev I (0.5 dB)
    int n;
    filter_class cls;
    double source;  // ohm, load 50 ohm
    // |G(jw)| of the design from scipy (buttap, cheb1ap, lp2bp_zpk with wo 1, bw 0.4; freqs_zpk)
    // at w = 0.7, 0.9, 1.0, 1.15, 1.4; empty (0) for the classes taken in closed form.
    long double scipy[5];
};

void PrintTo(const screened_case& c, std::ostream* os) { *os << c.name; }

const long double band_points[] = {0.7L, 0.9L, 1.0L, 1.15L, 1.4L};

// The closed form of the low-pass and high-pass designs at w (cut-off 1 rad/s).
long double closed_form(const screened_case& c, long double w) {
    const long double x = c.cls == filter_class::high_pass ? 1 / w : w;
    if (c.type == 2) return 1 / std::sqrt(1 + std::pow(x, 2.0L * c.n));
    const long double e2 = std::pow(10.0L, 0.05L) - 1;
    const long double t = x <= 1 ? std::cos(c.n * std::acos(x)) : std::cosh(c.n * std::acosh(x));
    return 1 / std::sqrt(1 + e2 * t * t);
}

class ScreenedDesigns : public VariantScreening, public ::testing::WithParamInterface<screened_case> {};

// Every usable variant of the run, analysed by the ladder analysis, gives RL / (RS + RL) |G| of
// the design (the current-driven ones RS / (RS + RL) |G| of the current); at least one variant is
// usable, and no usable variant is marked with a response error.
TEST_P(ScreenedDesigns, UsableVariantsReproduceTheIdealResponse) {
    const screened_case& c = GetParam();
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    RecordingNoticeSink notices;
    synthesis_controls.Fshunt = box(true);
    synthesis_controls.Fseries = box(true);
    const bool band = c.cls == filter_class::band_pass;
    ASSERT_NO_FATAL_FAILURE(
        design_between(design_case{c.name, c.type, c.n, 0.5L, 1}, 50.0, c.source, c.cls, 1.0, band ? 0.4 : 0.0));
    // The pass-band edge at half power, as the window's standard cut-off gives it.
    byte_guard<double> cut(dbcut, half_power_db_d);
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    passive_run run;
    run.centre_work = cutfr;
    run.band_width_work = bw;
    ASSERT_EQ(screen_passive_variants(run), stage_answer::go_on);
    EXPECT_GE(run.usable_count, 1);
    const long double RS = c.source, RL = 50;
    const long double tol = std::ldexp(1.0L, 3 * c.n + 12) * eps;
    // The built ladders are exact: every valid variant passes the response test, at unequal
    // terminations every one whose source lies on the side of the load the design puts it.
    for (int s = 1; s <= 8; ++s) {
        const circuit& v = cir[s];
        if (!v.val || v.nele < 1) continue;
        const bool same_side = RS == RL || RS == 0 || (v.rg > RL) == (RS > RL);
        if (same_side) {
            EXPECT_EQ(v.disperr, 0) << "slot " << s;
        }
    }
    for (int s = 1; s <= 8; ++s) {
        if (!run.usable[s]) continue;
        SCOPED_TRACE("slot " + std::to_string(s));
        EXPECT_EQ(cir[s].disperr, 0);
        circuit a = cir_bas[s];
        a.nores = 1;
        // A current-driven ladder from a zero source (the only one the screening keeps) gives the
        // load current per source current.
        const long double level = a.src == 'I' ? 1.0L : RL / (RS + RL);
        for (int k = 0; k < 5; ++k) {
            const long double w = band ? band_points[k] : band_points[k] * 1.2L;
            const long double ideal = band ? c.scipy[k] : closed_form(c, w);
            const long double got = abs(a.transfer_at(w));
            EXPECT_LE(std::fabs(got - level * ideal), tol * level) << static_cast<double>(w);
        }
    }
}

const screened_case screened_cases[] = {
    {"Butterworth5_LowPass_Equal", 2, 5, filter_class::low_pass, 50, {}},
    {"Butterworth4_LowPass_Unequal", 2, 4, filter_class::low_pass, 100, {}},
    {"Butterworth3_LowPass_ZeroSource", 2, 3, filter_class::low_pass, 0, {}},
    {"Chebyshev5_LowPass_Equal", 3, 5, filter_class::low_pass, 50, {}},
    {"Butterworth5_HighPass_Equal", 2, 5, filter_class::high_pass, 50, {}},
    {"Chebyshev3_HighPass_Unequal", 3, 3, filter_class::high_pass, 25, {}},
    {"Butterworth4_BandPass_Equal",
     2,
     4,
     filter_class::band_pass,
     50,
     {0.09048285326293509L, 0.9970034377739405L, 0.9999999999999994L, 0.9720344160574079L, 0.11502048852069113L}},
    {"Chebyshev3_BandPass_Unequal",
     3,
     3,
     filter_class::band_pass,
     20,
     {0.15127270774438514L, 0.9445442121072121L, 1.0000000000000007L, 0.9694077994527006L, 0.18736260142871575L}},
};

INSTANTIATE_TEST_SUITE_P(Designs, ScreenedDesigns, ::testing::ValuesIn(screened_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The completion's reversed variants of a real ladder show the same |S21| with the terminations
// exchanged (a reciprocal two-port).
TEST_F(VariantScreening, ReversedVariantsOfTheCompletionAreReciprocal) {
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    ASSERT_NO_FATAL_FAILURE(design_between(design_case{"Chebyshev5", 3, 5, 0.5L, 1}, 50.0, 50.0));
    synthesize_circuits(1);
    ASSERT_EQ(synthesis_ok, 1);
    passive_run run;
    run.search = std::make_shared<termination_search_state>();
    run.search->reference_ladder = cir[1];
    run.search->saved_class = {lopas, hipas, bpass, bstop};
    run.search->saved_norder = norder;
    run.search->gsproto_cir = gsproto_cir;
    run.search->gs = gs;
    finish_variant_set(run);
    for (int v = 1; v <= 2; ++v) {
        SCOPED_TRACE("slot " + std::to_string(v));
        const circuit& f = cir[v];
        const circuit& r = cir[v + 4];
        ASSERT_EQ(r.nele, f.nele);
        EXPECT_EQ(r.rg, f.rl);
        EXPECT_EQ(r.rl, f.rg);
        for (const long double w : {0.3L, 0.9L, 1.0L, 1.3L, 3.0L}) {
            const long double a = s21(analysed(f), w);
            const long double b = s21(analysed(r), w);
            EXPECT_NEAR(static_cast<double>(a), static_cast<double>(b), 1e-12) << static_cast<double>(w);
        }
    }
}

}  // namespace
