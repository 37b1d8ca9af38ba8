// The ladder set-up of "GIC Ladder" and "Leap Frog" on designs of the program's own prototype
// chain: the simulated ladder's response is the design's G(s) and has the LC ladder's shape, the
// GIC-ladder sweep and the nodal path agree, the result codes of the refusals, and the design
// state the set-up changes is back in place after every run, failing or not.

#include <gtest/gtest.h>

#include <stdexcept>

#include "active/command_rules.h"
#include "active/delivered_check.h"
#include "ladder_design_fixture.h"
#include "peak_support.h"
#include "numeric/notice.h"

namespace {

using namespace ladder_forms;
using active_test::sampled_peak;

// What the set-up changes for its passive run and must put back.
struct design_state {
    double rg, rl, losses[6];
    bool complex;
    std::string source, load;
    std::uint8_t quiet, ladder, even, hold;
    static design_state now(const design_fixture& f)
    {
        return {rgvalue,
                rlvalue,
                {qind, qcap, rsind, rscap, rpind, rpcap},
                synthesis_controls.ComplexCir != nullptr && synthesis_controls.ComplexCir->Checked(),
                f.source->Text(),
                f.load->Text(),
                quiet_synthesis,
                active_ladder_mode,
                active_ladder_even,
                gs_hold};
    }
    bool operator==(const design_state& o) const
    {
        for (int i = 0; i < 6; ++i)
            if (losses[i] != o.losses[i]) return false;
        return rg == o.rg && rl == o.rl && complex == o.complex && source == o.source && load == o.load &&
               quiet == o.quiet && ladder == o.ladder && even == o.even && hold == o.hold;
    }
};

// The user's own terminations and losses, unlike anything the set-up uses.
void user_values(design_fixture& f)
{
    rgvalue = 50.0;
    rlvalue = 75.0;
    qind = 40.0;
    qcap = 300.0;
    rsind = 0.5;
    rscap = 0.25;
    rpind = 1e6;
    rpcap = 2e6;
    f.source->SetText("50");
    f.load->SetText("75");
}

// A cascade of `count` placeholder sections 1 / (s^2 + s + 1), as the driver gives the ladder forms.
std::unique_ptr<polyml> placeholder_cascade(int count)
{
    auto C = std::make_unique<polyml>();
    C->npol = count;
    for (int i = 1; i <= count; ++i) {
        C->section[i].num = polysl(0);
        C->section[i].num.co[0] = 1.0L;
        C->section[i].den = quadratic_polysl(1.0L, 1.0L, 1.0L);
    }
    return C;
}


TEST(GicLadder, ResponseIsTheDesignAndHasTheLadderShape)
{
    std::string failures;
    int built = 0;
    for (const int type : {2, 3, 5, 6})
        for (const cls c : {cls::low, cls::high})
            for (const int n : {3, 4, 5, 6, 7})
                for (const bool top : {false, true}) {
                    // All-pole designs of order 3 to 6; designs with transmission zeros (Chebyshev
                    // II, elliptic) of odd order 5 and 7 (an even order has no LC ladder without
                    // "Even Order Mod").
                    if (type <= 3 ? n == 7 : n % 2 == 0 || n == 3) continue;
                    design_fixture f(type, c, n);
                    f.top_caps(top);
                    const std::unique_ptr<circuit> ladder = passive_ladder();
                    ASSERT_TRUE(ladder->val);
                    auto a = f.build(8);
                    const std::string id = std::string(name_of(c)) + " type " + std::to_string(type) + " n " +
                                           std::to_string(n) + (top ? " top caps" : "") + ": ";
                    if (f.result != 1) {
                        failures += id + "result " + std::to_string(f.result) + "\n";
                        continue;
                    }
                    ++built;
                    EXPECT_EQ(a->lfdnr, 1);
                    EXPECT_EQ(a->notopcap, top ? 0 : 1);
                    int scipy_count = 0;
                    const std::string wrong =
                        against_three_truths(*a, *f.g, scipy_design(type, c, n), *ladder, 1e-8L, scipy_count);
                    if (!wrong.empty()) failures += id + wrong + "\n";
                    // The nodal path (op-amps modelled by the near-ideal default) gives what the
                    // ladder sweep gives.
                    if (auto r = same_shape(nodal_response(*a), sweep_response(*a), 1e-6L); !r)
                        failures += id + "nodal " + r.message() + "\n";
                }
    EXPECT_EQ(failures, "");
    EXPECT_EQ(built, 48);
}

TEST(GicLadder, ARunWithoutALadderFailsInsteadOfBuildingNoStages)
{
    // The set-up leaves G(s) stale; an elliptic design's passive run cannot build its ladder from
    // a stale G(s), and the GIC ladder is then refused (0), not reported as a circuit of no stages.
    design_fixture f(6, cls::low, 5);
    auto a = f.build(8);
    ASSERT_EQ(f.result, 1);
    // Three ladder stages, then the output stages behind the ladder.
    EXPECT_EQ(a->nbiq - a->nall, 3);
    EXPECT_EQ(gs.val, 0);
    auto b = f.build(8);
    if (f.result == 1) {
        EXPECT_GT(b->nbiq, 0);
    } else {
        EXPECT_EQ(f.result, stage_failed);
    }
}

TEST(GicLadder, BandPassSimulatesItsNarrowBandResonatorLadder)
{
    // A band-pass GIC ladder simulates the first of the coupled-resonator forms that starts with
    // a shunt resonator and a series inductor ("Narrow Band Approx" "Low Pass"): its response
    // has that ladder's shape exactly. The form itself only approximates G(s) near the band, so
    // the run refuses it (31) and leaves the stages it built for inspection.
    // Even-order Chebyshev forms have a source below the load (0.504 ohm against 1 ohm).
    std::string failures;
    for (const int type : {2, 3})
        for (const int n : {3, 4, 5, 6}) {
            design_fixture f(type, cls::band, n, 0.2);
            auto a = f.build(8);
            const std::string id = "type " + std::to_string(type) + " n " + std::to_string(n) + ": ";
            if (f.result != active_narrow_band_off) {
                failures += id + "result " + std::to_string(f.result) + "\n";
                continue;
            }
            auto A = std::make_unique<circuit>();
            auto B = std::make_unique<circuit>();
            auto V = std::make_unique<circuit[]>(18);
            A->clear();
            B->clear();
            for (int i = 0; i < 18; ++i) V[i].clear();
            {
                byte_guard<double> rg(rgvalue, 1.0), rl(rlvalue, 1.0);
                byte_guard<std::uint8_t> quiet(quiet_synthesis, std::uint8_t{1});
                byte_guard<std::uint8_t> mode(active_ladder_mode, std::uint8_t{1});
                synthesize_filter_circuit(zs, *A, *B, *A, *B, V[0], V[1], V[2], V[3], V[4], V[5], V[6], V[7], V[8],
                                          V[9], V[10], V[11], V[12], V[13], V[14], V[15], V[16], V[17]);
            }
            const circuit* form = nullptr;
            for (int v = 0; v < 8 && form == nullptr; ++v) {
                const circuit& c = V[v];
                if (c.val && c.nele > 3 && c.ori[1] == 0 && c.ori[2] == 0 && c.ori[3] == 1 &&
                    c.typ[1] == circuit::inductor && c.typ[2] == circuit::capacitor && c.typ[3] == circuit::inductor)
                    form = &c;
            }
            if (form == nullptr) {
                failures += id + "no form\n";
                continue;
            }
            auto lc = [form](long double x) { return ladder_transfer(*form, x); };
            if (auto r = same_shape(circuit_response(*a), lc, 1e-8L); !r) failures += id + r.message() + "\n";
            // The nodal path (near-ideal op-amp model) gives what the ladder sweep gives.
            if (auto r = same_shape(nodal_response(*a), sweep_response(*a), 1e-6L); !r)
                failures += id + "nodal " + r.message() + "\n";
        }
    EXPECT_EQ(failures, "");
}

// The coupled-resonator form misses scipy's band pass by about its relative width (0.4 here:
// 25 % and more), far beyond the delivery check's 1e-4, so every GIC ladder band pass of a
// prototype above first order is refused with a notice that names the width; the single
// resonator of a first-order prototype is the exact band-pass ladder and is built, G(s) within
// 1e-12.
TEST(GicLadder, NarrowBandFormsAreRefusedWithTheirWidthAndTheExactOneIsBuilt)
{
    std::string failures;
    for (const int type : {2, 3})
        for (const int n : {3, 5}) {
            design_fixture f(type, cls::band, n);
            auto a = f.build(8);
            const std::string id = "type " + std::to_string(type) + " n " + std::to_string(n) + ": ";
            if (f.result != active_narrow_band_off) {
                failures += id + "result " + std::to_string(f.result) + "\n";
                continue;
            }
            const active_design* scipy = scipy_design(type, cls::band, n);
            if (scipy == nullptr) {
                failures += id + "no scipy design\n";
                continue;
            }
            if (same_shape(circuit_response(*a), zpk_of(scipy), 0.1L)) failures += id + "within 10 % of scipy's G(s)\n";
            active_command_rules::failure_inputs in;
            in.result = f.result;
            in.code = 8;
            in.relative_width = bw / cutfr;
            const notice why = active_command_rules::failure_notice(in);
            EXPECT_EQ(why.line1, "Unable to Synthesize Desired GIC Ladder Filter");
            EXPECT_EQ(why.line2, "The GIC Ladder Band Pass Approximation Misses the Design at Relative Width 0.4: "
                                 "Use Another Implementation");
        }
    for (const double width : {0.01, 0.4}) {
        design_fixture f(2, cls::band, 1, width);
        auto a = f.build(8);
        EXPECT_EQ(f.result, 1) << width;
        EXPECT_TRUE(same_shape(circuit_response(*a), function_of(*f.g), 1e-12L)) << width;
    }
    // Below the width of the set-up's variants too: a hundredth of the centre still misses.
    design_fixture narrow(2, cls::band, 3, 0.01);
    narrow.build(8);
    EXPECT_EQ(narrow.result, active_narrow_band_off);
    EXPECT_EQ(failures, "");
}

TEST(GicLadder, BandPassWithoutAUsableVariantEndsWithSeven)
{
    // A second-order Chebyshev band pass: none of the first eight resonator forms fits.
    design_fixture f(3, cls::band, 2);
    auto a = f.build(8);
    EXPECT_EQ(f.result, stage_gic_ladder_variant);
}

TEST(LadderSetUp, FailingAndThrowingRunsLeaveTheDesignStateAsItWas)
{
    // A band-pass GIC ladder without a usable variant (7), and a run whose passive stage is
    // left by an exception: both after the set-up changed the terminations and losses.
    for (const bool throws : {false, true}) {
        design_fixture f(throws ? 2 : 3, throws ? cls::low : cls::band, throws ? 4 : 2);
        user_values(f);
        if (throws)
            f.controls.links.clear_lumped_results = [] { throw std::runtime_error("stale results"); };
        install_active_synthesis_controls(f.controls.links);
        const design_state before = design_state::now(f);
        auto a = std::make_unique<Actcir>();
        if (throws) {
            EXPECT_THROW(synthesize_active_filter(*a, 10000.0L, 1.0L, 8), std::runtime_error);
        } else {
            EXPECT_EQ(synthesize_active_filter(*a, 10000.0L, 1.0L, 8), stage_gic_ladder_variant);
        }
        EXPECT_TRUE(design_state::now(f) == before) << (throws ? "throw" : "code 7");
        EXPECT_EQ(rgvalue, 50.0);
        EXPECT_EQ(f.source->Text(), "50");
        EXPECT_EQ(f.load->Text(), "75");
    }
}

TEST(LadderSetUp, ANormalRunPutsTheTerminationsTextsAndLossesBack)
{
    design_fixture f(2, cls::low, 5);
    user_values(f);
    const design_state before = design_state::now(f);
    auto a = f.build(8);
    ASSERT_EQ(f.result, 1);
    EXPECT_TRUE(design_state::now(f) == before);
    EXPECT_EQ(f.source->Text(), "50");
    EXPECT_EQ(qcap, 300.0);
}

TEST(LadderSetUp, OffAxisZerosEndTheRunWithTheirCode)
{
    // A zero pair off the imaginary axis in the design's cascade: the GIC forms end with 24,
    // the leap frog with 25; the design state is as it was.
    for (const int code : {7, 8}) {
        design_fixture f(2, cls::low, 5);
        user_values(f);
        const design_state before = design_state::now(f);
        auto a = std::make_unique<Actcir>();
        a->Atype = code;
        a->lfdnr = code == 8;
        a->leap = code == 7;
        a->param = f.g->param;
        a->param.lopas = 1;
        a->stages[0].rcon1 = 10000.0L;
        auto C = std::make_unique<polyml>(gsmp);
        // The design's own sections, one zero pair moved off the axis: the passive run leaves
        // gsmp alone (G(s) is kept), so the check reads it.
        polyml saved = gsmp;
        gsmp.section[1].num = quadratic_polysl(1.0L, 0.3L, 1.0L);
        gsmp.Qn[1] = 3.0L;
        gsmp.wn[1] = 1.0L;
        const int r = prepare_ladder_simulation(*a, *C, -1);
        gsmp = saved;
        EXPECT_EQ(r, code == 7 ? stage_leapfrog_off_axis : stage_gic_off_axis);
        EXPECT_TRUE(design_state::now(f) == before) << code;
    }
}

TEST(LadderSetUp, EvenOrderRunWithoutTopCapsTakesNoSourceResistance)
{
    // Chebyshev I of even order with "Even Order Mod" and no top capacitors: the run sets the
    // even-order flag, builds a ladder without source resistance and clears the flag again.
    design_fixture f(3, cls::low, 4);
    evenor = 1;
    {
        byte_guard<std::uint8_t> busy(design_busy, std::uint8_t{1});
        gs.clear();
        update_prototype();
        compute_continuous_transfer();
    }
    auto a = f.build(8);
    EXPECT_EQ(active_ladder_even, 0);
    ASSERT_EQ(f.result, 1);
    EXPECT_EQ(a->rg, 0.0);
}

TEST(LadderSetUp, EqualiserSectionsFollowTheLadderChain)
{
    // Nine positions of a GIC ladder give five stages; two all-pass sections behind them make
    // eight stages: the first-order stage 6 between ladder and equaliser, and stages 7 and 8
    // with the cascade's last two sections.
    design_fixture f(2, cls::low, 9);
    auto a = std::make_unique<Actcir>();
    a->Atype = 8;
    a->lfdnr = 1;
    a->param = f.g->param;
    a->stages[0].rcon1 = 10000.0L;
    a->nall = 2;
    auto C = placeholder_cascade(5);
    C->npol = 7;
    C->section[6].num = linear_polysl(-1.0L, 2.0L);
    C->section[6].den = linear_polysl(1.0L, 2.0L);
    C->section[7].num = quadratic_polysl(1.0L, -0.5L, 4.0L);
    C->section[7].den = quadratic_polysl(1.0L, 0.5L, 4.0L);
    C->wo[7] = 2.0L;
    ASSERT_EQ(prepare_ladder_simulation(*a, *C, -1), stage_ok);
    EXPECT_EQ(a->nall, 3);
    EXPECT_EQ(a->nbiq, 8);
    EXPECT_EQ(a->stages[6].type, stage_first_order);
    EXPECT_EQ(a->stages[6].gain, 1.0L);
    EXPECT_EQ(a->stages[6].rcon1, 10000.0L);
    EXPECT_EQ(a->stages[7].type, stage_allpass);
    EXPECT_EQ(a->stages[8].type, stage_gic);
    EXPECT_EQ(C->section[7].num.co[1], -1.0L);
    EXPECT_EQ(C->section[8].den.co[0], 4.0L);
    EXPECT_EQ(C->wo[8], 2.0L);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(a->stages[k].type, stage_gic) << k;
}

}  // namespace

namespace {

using namespace ladder_forms;

// Low-, high- and band-pass leap frogs, with and without "Min Op Amps" and "Alternate Topology":
// the response is the design's G(s), scipy's G(s) of the same design and the LC ladder's.
TEST(LeapFrog, ResponseIsTheDesignAndHasTheLadderShape)
{
    std::string failures;
    int built = 0;
    int with_scipy = 0;
    for (const cls c : {cls::low, cls::high, cls::band})
        for (const int type : {2, 3, 5, 6})
            for (const int n : {3, 4, 5, 6, 7})
                for (const bool minop : {false, true})
                    for (const bool alt : {false, true}) {
                        // Band passes of order 4 and 6 (ladders of 4 and 6 resonators); Chebyshev
                        // low and high passes of order 3 to 5.
                        // Band passes with zeros: odd orders 3 and 5, whose zero stages sit between
                        // role-B stages whatever "Alternate Topology" asks.
                        if (c == cls::band && type <= 3 && n != 4 && n != 6) continue;
                        if (c == cls::band && type > 3 && n != 3 && n != 5) continue;
                        if (c != cls::band && type == 3 && n > 5) continue;
                        if (c != cls::band && type > 3 && n != 5 && n != 7) continue;
                        if (c == cls::band && minop) continue;
                        design_fixture f(type, c, n);
                        f.controls.links.LeapMinOp->SetChecked(minop);
                        f.controls.links.LeapAlt->SetChecked(alt);
                        const std::unique_ptr<circuit> ladder = passive_ladder();
                        auto a = f.build(7);
                        const std::string id = std::string(name_of(c)) + " type " + std::to_string(type) + " n " +
                                               std::to_string(n) + (minop ? " minop" : "") + (alt ? " alt" : "") + ": ";
                        if (f.result != 1) {
                            failures += id + "result " + std::to_string(f.result) + "\n";
                            continue;
                        }
                        EXPECT_EQ(c == cls::band ? a->leapb : a->leap, 1);
                        // Their zero branches are the even ones: the arrangement that couples them.
                        if (c == cls::band && type > 3) { EXPECT_EQ(a->leapalt, 1) << id; }
                        ++built;
                        // The "ideal" op-amps have a gain of 1e10: in the longest high-pass chains
                        // (twelve amplifiers) that leaves a phase of about 1e-8 at 20 w0.
                        const std::string wrong =
                            against_three_truths(*a, *f.g, scipy_design(type, c, n), *ladder, 3e-8L, with_scipy);
                        if (!wrong.empty()) failures += id + wrong + "\n";
                    }
    EXPECT_EQ(failures, "");
    EXPECT_EQ(built, 112);  // 48 low passes, 48 high passes, 16 band passes
    EXPECT_EQ(with_scipy, 70);  // the table has no sixth-order Chebyshev
}

}  // namespace

namespace {

using namespace ladder_forms;

// A Custom design's ladder with a resonator position (here the elliptic ladder of the design
// state, the circuit marked Custom): a band-pass leap frog and a GIC ladder refuse it with their
// notices, a low-pass leap frog takes it. The design state is back in place after each refusal.
TEST(LadderSetUp, CustomLaddersWithResonatorsAreRefusedWithTheirNotices)
{
    struct row {
        bool leap, leapb, lfdnr;
        int result;
        const char* line2;
        const char* line3;
    };
    const row rows[] = {
        {false, true, false, stage_failed, "Custom Filter Contains Band Pass or Band Stop Tx Zeros Zeros",
         "LeapFrog Filters do not Support Band Pass/StopTx Zeros"},
        {false, false, true, stage_failed, "Custom Filter Contains Band Pass or Band Stop Tx Zeros Zeros",
         "GIC Ladder Filters do not Support Band Pass/Stop Tx Zeros"},
        {true, false, false, stage_ok, nullptr, nullptr},
    };
    for (const row& r : rows) {
        design_fixture f(6, cls::low, 5);
        user_values(f);
        RecordingNoticeSink notices;
        const design_state before = design_state::now(f);
        auto a = std::make_unique<Actcir>();
        a->Atype = r.lfdnr ? 8 : 7;
        a->leap = r.leap;
        a->leapb = r.leapb;
        a->lfdnr = r.lfdnr;
        a->param = f.g->param;
        a->param.itype = 7;
        a->stages[0].rcon1 = 10000.0L;
        auto C = placeholder_cascade(3);
        a->nbiq = 3;
        EXPECT_EQ(prepare_ladder_simulation(*a, *C, -1), r.result);
        if (r.line2 != nullptr) {
            ASSERT_EQ(notices.notices.size(), 1u);
            EXPECT_EQ(notices.notices[0].title, "Notice!");
            EXPECT_EQ(notices.notices[0].line1, r.line2);
            EXPECT_EQ(notices.notices[0].line2, r.line3);
            EXPECT_TRUE(design_state::now(f) == before);
        } else {
            EXPECT_TRUE(notices.notices.empty());
        }
    }
}

}  // namespace

namespace {

using namespace ladder_forms;

// The leap frog's gain correction: at the measuring frequency (far below a low pass's edge, far
// above a high pass's, at a band pass's centre) the circuit's gain is |G| there times the
// requested gain over G's pass-band peak (the request is the peak: an even-order Chebyshev band
// pass peaks 0.5 dB above its centre value), whatever the chain's own level was.
TEST(LeapFrog, GainCorrectionGivesTheRequestedGain)
{
    for (const cls c : {cls::low, cls::high, cls::band})
        for (const long double gain : {1.0L, 2.5L})
            for (const bool alt : {false, true}) {
                design_fixture f(3, c, c == cls::band ? 4 : 5, 0.2);
                f.controls.links.LeapAlt->SetChecked(alt);
                auto a = std::make_unique<Actcir>();
                ASSERT_EQ(synthesize_active_filter(*a, 10000.0L, gain, 7), 1);
                const long double x = c == cls::band ? w0 : (c == cls::low ? w0 * 1e-3 : w0 * 1e3);
                bool valid = true;
                const long double h = abs(a->response_at(x, &valid));
                ASSERT_TRUE(valid);
                const long double peak = sampled_peak(
                    [&f](long double y) { return abs(f.g->evaluate(complexl(0.0L, y))); }, w0 / 100.0L, w0 * 100.0L, 20000);
                EXPECT_NEAR(static_cast<double>(h / abs(f.g->evaluate(complexl(0.0L, x)))), static_cast<double>(gain / peak),
                            1e-6 * static_cast<double>(gain))
                    << name_of(c) << (alt ? " alt" : "");
            }
}

}  // namespace
