// The protocol of the passive ladder synthesis: hand-over of the results, the termination
// normalisation, the rule checks with their notices and failure exits (and what each exit puts
// back), the capacity limit, the refusal of designs whose ladder is not built here, and the
// reader of complex termination grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>

#include "approx/spec_checks_test_support.h"
#include "ladder_synthesis_support.h"
#include "platform/controls.h"

namespace {

using namespace ladder_test;

using spec_test::box_sink;

const design_case butterworth3{"Butterworth3", 2, 3, 0, 1};

class LadderSynthesis : public ::testing::Test {
protected:
    transfer_test::transfer_guard transfer;
    synthesis_guard guard;
    box_sink box;
    call_circuits k;

    // The design with its Z(s) built.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(design(butterworth3));
        compute_input_impedance();
        ASSERT_EQ(ro.val, 1);
    }

    void expect_notice(const char* title, const char* line1, const char* line2)
    {
        ASSERT_EQ(box.notices.size(), 1u);
        EXPECT_EQ(box.notices[0].title, title);
        EXPECT_EQ(box.notices[0].line1, line1);
        EXPECT_EQ(box.notices[0].line2, line2);
    }

    // A run on the Z(s) of the design with its reflection coefficient kept valid, so that the
    // run does not recompute it.
    void run_kept()
    {
        ro.val = 1;
        rgrovalue = rgvalue;
        synthesize(zs, k);
    }

    void expect_refused(const char* title, const char* line1, const char* line2)
    {
        expect_notice(title, line1, line2);
        expect_failed();
    }

    // The state every failure exit leaves.
    void expect_failed()
    {
        EXPECT_EQ(synthesis_ok, 0);
        EXPECT_EQ(k.ladder().val, 0);
        EXPECT_EQ(k.dual().val, 0);
        EXPECT_EQ(notice_shown, 0);
        EXPECT_EQ(rgvalue, load);
    }
};

// ---- success and hand-over ----------------------------------------------------------------------

TEST_F(LadderSynthesis, SuccessCopiesTheLaddersIntoTheOutputPair)
{
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_TRUE(box.notices.empty());
    EXPECT_EQ(k.ladder().nores, 0);
    EXPECT_EQ(k.out().nores, 1);
    EXPECT_EQ(k.dual_out().nores, 1);
    EXPECT_EQ(k.out().nele, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(k.out().siz[i], k.ladder().siz[i]) << i;
    // The time stamp is the calendar text without its line feed.
    EXPECT_EQ(std::strlen(k.ladder().timestamp), 24u);
    EXPECT_EQ(std::strchr(k.ladder().timestamp, '\n'), nullptr);
    // The design values the run changed are back.
    EXPECT_EQ(rgvalue, load);
    EXPECT_EQ(norder, 3);
    EXPECT_EQ(circuit_context, 1);
    EXPECT_EQ(ideal_context, 0);
}

TEST_F(LadderSynthesis, OutputPairThatIsTheLadderItselfIsNotCopied)
{
    for (circuit& x : k.c) fill_from_globals(x.param);
    auto& c = k.c;
    synthesize_filter_circuit(zs, c[0], c[1], c[0], c[1], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                              c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21]);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(c[0].nores, 0);
}

TEST_F(LadderSynthesis, ActiveLadderModeLeavesTheOutputPairAlone)
{
    active_ladder_mode = 1;
    k.out().clear();
    for (circuit& x : k.c) fill_from_globals(x.param);
    auto& c = k.c;
    c[2].nele = 17;
    synthesize_filter_circuit(zs, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                              c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21]);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(c[2].nele, 17);
}

// An odd Butterworth or Chebyshev I low pass between equal terminations is symmetric without
// comparing elements; the mirrored elements are made equal.
TEST_F(LadderSynthesis, OddLowPassBetweenEqualTerminationsIsSymmetric)
{
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(k.ladder().lsym, 1);
    EXPECT_EQ(k.ladder().siz[1], k.ladder().siz[3]);
}

TEST_F(LadderSynthesis, ElementLossesMarkBothLadders)
{
    qcap = 100;
    synthesize(zs, k);
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(k.ladder().lres, 1);
    EXPECT_EQ(k.ladder().lares, 1);
    EXPECT_EQ(k.dual().lres, 1);
}

// ---- termination normalisation ------------------------------------------------------------------

TEST_F(LadderSynthesis, NegligibleSourceMovesToTheLoadSide)
{
    rlvalue = 1e300;
    rgvalue = load;
    ro.val = 0;  // Z(s) of this design: the closing check compares the ladder with it
    synthesize(zs, k);
    // The ladder was synthesised with the source in the load and turned back: source 50, an
    // open load of 1e15 times it, which the design keeps; the source is back after the run.
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(rlvalue, 1e15 * load);
    EXPECT_EQ(rgvalue, load);
    for (const circuit* c : {&k.ladder(), &k.dual()}) {
        EXPECT_EQ(c->rg, load);
        EXPECT_EQ(c->rl, 1e15L * load);
        EXPECT_EQ(c->param.prg, load);
        EXPECT_EQ(c->param.prl, 0.0);
    }
}

// Every load the design takes as the open load (0, 1e12 times the source exactly and up, infinite)
// gives the one ladder of the open load: built from an ideal source and turned, the design keeping
// the open load of 1e15 times the source. Its parts are the closed form of the Butterworth ladder
// into an open load (tools/singly_terminated_butterworth.py --parts 3 1 0.159154943: a shunt
// 0.5 F, a series 4/3 H, a shunt 1.5 F from a 1 ohm source at 1 rad/s). A load of 0 used to end
// in "Load Resistance Is zero", and one of exactly 1e12 ohm gave the ladder of a voltage source
// into that load (series arms of 1.5e12 and 0.5e12 H).
TEST_F(LadderSynthesis, EveryOpenLoadGivesTheOpenLoadLadder)
{
    const double inf = std::numeric_limits<double>::infinity();
    const long double want[] = {0.5L, 4.0L / 3.0L, 1.5L};
    for (double rl : {0.0, 1e12, 1e12 * (1 + 1e-15), 1e15, 1e300, inf}) {
        SCOPED_TRACE(rl);
        box.notices.clear();
        rgvalue = 1;
        rlvalue = rl;
        ro.val = 0;
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(box.notices.empty());
        EXPECT_EQ(rgvalue, 1);
        EXPECT_EQ(rlvalue, 1e15);
        const circuit& c = k.ladder();
        EXPECT_EQ(c.rg, 1);
        EXPECT_EQ(c.rl, 1e15L);
        ASSERT_EQ(c.nele, 3);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(c.ori[i], i == 2 ? 1 : 0) << i;
            EXPECT_NEAR(static_cast<double>(c.siz[i] / want[i - 1]), 1.0, 1e-15) << i;
        }
    }
}

// A load just below 1e12 times the source is a finite load: the ladder stays between the two.
TEST_F(LadderSynthesis, LoadJustBelowATrillionSourcesIsNotNegligible)
{
    rgvalue = 1;
    rlvalue = 0.999e12;
    synthesize(zs, k);
    EXPECT_EQ(rlvalue, 0.999e12);
    EXPECT_EQ(rgvalue, 1);
    EXPECT_EQ(source_moved_to_load, 0);
}

// ---- silent exits and "Unable to Compute Desired Filter" ------------------------------------------

TEST_F(LadderSynthesis, NoticeOfTheImpedanceComputationEndsTheRunSilently)
{
    rgvalue = 0;  // a short behind an ideal source: "Load Resistance Is zero"
    rlvalue = 0;
    ro.val = 0;
    synthesize(zs, k);
    EXPECT_EQ(synthesis_ok, 0);
    ASSERT_EQ(box.notices.size(), 1u);
    EXPECT_EQ(box.notices[0].line1, "Load Resistance Is zero");
    EXPECT_EQ(notice_shown, 1);     // kept: every further run gives up silently too
    EXPECT_EQ(k.ladder().val, 1);   // the ladders are left as they were
    EXPECT_EQ(rgvalue, 0);
}

TEST_F(LadderSynthesis, NoReflectionCoefficientIsUnableToCompute)
{
    gs.val = 0;  // no transfer-function driver: ro stays invalid without a notice
    ro.val = 0;
    synthesize(zs, k);
    expect_refused("Error", "Unable to Compute Desired Filter", "Save Filter and Email it to Pellarin Support");
}

TEST_F(LadderSynthesis, QuietRunsGiveUpWithoutNoticeAndKeepTheLadders)
{
    for (std::uint8_t* flag : {&quiet_synthesis, &auto_update}) {
        SCOPED_TRACE(flag == &quiet_synthesis ? "quiet" : "auto update");
        quiet_synthesis = auto_update = 0;
        *flag = 1;
        gs.val = 0;
        ro.val = 0;
        synthesize(zs, k);
        EXPECT_TRUE(box.notices.empty());
        EXPECT_EQ(synthesis_ok, 0);
        EXPECT_EQ(k.ladder().val, 1);
        EXPECT_EQ(rgvalue, load);
    }
}

// ---- rule checks ---------------------------------------------------------------------------------

TEST_F(LadderSynthesis, DenominatorOfOrderFiftyIsTooLarge)
{
    polyl big(50);
    big.co[50] = 1;
    gs.den = big;
    norder = 50;
    run_kept();
    expect_refused("Error!", "Filter Circuit", "Is Too Large to Synthesize");
}

TEST_F(LadderSynthesis, CustomDenominatorWithoutConstantTermIsRefused)
{
    itype = 7;
    gs.den.co[0] = 0;
    run_kept();
    expect_refused("Error!", "Lowest Order Denominator Term", "Cannot be Zero to Build Passive Circuits.");
}

TEST_F(LadderSynthesis, CustomDenominatorWithTinyConstantTermPasses)
{
    itype = 7;
    gs.den.co[0] = 1e-300L;
    run_kept();
    EXPECT_EQ(synthesis_ok, 1);
}

// All-pass zeros left of the axis by more than 1e-8 fail the rule checks; those on the axis, or
// closer to it, have no section (an infinite Q) and are refused with the same notice when the
// sections are built; zeros right of the axis get their sections.
TEST_F(LadderSynthesis, AllPassZerosOnOrLeftOfTheAxisAreRefused)
{
    for (long double re : {-1.1e-8L, -1e-8L, 0.0L, 0.5L}) {
        SCOPED_TRACE(static_cast<double>(re));
        box.notices.clear();
        allzero.clear();
        allzero.or = 1;
        allzero.root[1] = complexl(re, 0.5L);
        run_kept();
        if (re <= 0) {
            expect_refused("Error!", "Lumped Circuits Require all All Pass Poles",
                           "To Be Left of The Imaginary Axis.");
        } else {
            EXPECT_EQ(synthesis_ok, 1);
            EXPECT_EQ(k.ladder().nele, 6);
        }
    }
}

// The second set of all-pass zeros: a root on the imaginary axis gets no section, the others one
// each, and only the sections added are counted.
TEST_F(LadderSynthesis, SecondAllPassSetAddsItsSections)
{
    gsallzero.or = 3;
    gsallzero.root[1] = complexl(0.5L, 0.5L);
    gsallzero.root[2] = complexl(0.0L, 0.7L);
    gsallzero.root[3] = complexl(0.8L, 0.0L);
    run_kept();
    ASSERT_EQ(synthesis_ok, 1);
    EXPECT_EQ(k.ladder().nele, 3 + 6);
    EXPECT_EQ(k.ladder().npas, 2);
}

TEST_F(LadderSynthesis, DelayFiltersForTimeResponseAreRefused)
{
    for (std::uint8_t dist : {0, 1}) {
        box.notices.clear();
        gs.param.deltime = 1;
        dist_terminations = dist;
        run_kept();
        expect_notice("Error!", "Delay Filters Optimized for Time Response",
                      dist ? "May not be Synthesised With Distributed Filters"
                           : "May not be Synthesised With Lumped Filters");
        EXPECT_EQ(synthesis_ok, 0);
    }
}

TEST_F(LadderSynthesis, PlaneEditsOfABandDesignNeedPoleZeroPrototypes)
{
    bpass = 1;
    gsplane.uplane[0] = 1;
    gsplane.modplane = 1;
    run_kept();
    expect_refused("Error!", "Use Pole/Zero Prototypes to Build", "Band Pass or Band Stop Filters.");
}

TEST_F(LadderSynthesis, CustomZeroCountFullWhenEveryZeroIsGiven)
{
    itype = 7;
    allzero.or = 2;
    allzero.root[1] = complexl(0, 2);  // counts with its conjugate
    allzero.root[2] = complexl(-0.5L, 0);
    polyl n(3);
    n.co[3] = 1;
    gs.num = n;
    run_kept();
    EXPECT_EQ(custom_zeros_full, 1);
    allzero.or = 1;
    ro.val = 1;
    synthesize(zs, k);
    EXPECT_EQ(custom_zeros_full, 0);
}

// ---- failure exits -------------------------------------------------------------------------------

TEST(LadderFailureExit, LevelsPutBackWhatTheyOwn)
{
    synthesis_guard guard;
    const double rg0 = rgvalue;
    const long double trg0 = TRg;
    const int n0 = norder, nh0 = norderhi;
    struct level_case {
        failure_level level;
        bool orders;
        bool cursor;
    };
    for (const level_case& c : {level_case{failure_level::A, false, false}, level_case{failure_level::B, true, true},
                                level_case{failure_level::C, true, false}}) {
        auto zin = std::make_unique<poly2l>();
        auto a = std::make_unique<circuit>();
        auto b = std::make_unique<circuit>();
        a->val = b->val = 1;
        synthesis_snapshot saved;
        saved.rgvalue = 33;
        saved.TRg = 44;
        saved.norder = 5;
        saved.norderhi = 2;
        saved.lapasshilo = 1;
        norder = 7;
        norderhi = 0;
        zin->param.norder = a->param.norder = b->param.norder = 7;
        synthesis_ok = 1;
        notice_shown = 1;
        static int cursor_calls;
        cursor_calls = 0;
        main_controls.show_default_cursor = [] { ++cursor_calls; };
        fail_ladder_synthesis(saved, c.level, *zin, *a, *b);
        main_controls.show_default_cursor = nullptr;
        EXPECT_EQ(synthesis_ok, 0);
        EXPECT_EQ(notice_shown, 0);
        EXPECT_EQ(a->val, 0);
        EXPECT_EQ(b->val, 0);
        EXPECT_EQ(rgvalue, 33);
        EXPECT_EQ(TRg, 44);
        EXPECT_EQ(zin->param.lapasshilo, 1);
        EXPECT_EQ(norder, c.orders ? 5 : 7);
        EXPECT_EQ(norderhi, c.orders ? 2 : 0);
        for (const param* p : {&zin->param, &a->param, &b->param}) EXPECT_EQ(p->norder, c.orders ? 5 : 7);
        EXPECT_EQ(cursor_calls, c.cursor ? 1 : 0);
    }
    rgvalue = rg0;
    TRg = trg0;
    norder = n0;
    norderhi = nh0;
}

// ---- designs whose ladder is not built here -------------------------------------------------------

// Off-axis zeros of a doubly terminated design have no section here: the design is refused.
TEST_F(LadderSynthesis, OffAxisZerosAreRefusedWithTheOrdersPutBack)
{
    gprzero.or = 1;
    gprzero.root[1] = complexl(0.5, 2);
    run_kept();
    expect_refused("Error", "Unable to Compute Desired Filter", "Save Filter and Email it to Pellarin Support");
    EXPECT_EQ(norder, 3);
}

// Sequence numbers exist for 20 zeros: a 21st cannot be placed and the design is refused.
TEST_F(LadderSynthesis, MoreThanTwentyZerosAreRefused)
{
    gprzero.clear();
    for (int i = 1; i <= 21; ++i) gprzero.root[i] = complexl(0, 1 + i);
    gprzero.or = 21;
    ro.val = 1;
    rgrovalue = rgvalue;
    synthesize(zs, k);
    expect_notice("Error!", "Too Many Transmission Zeros", "At Most 20 Can be Synthesized");
    expect_failed();
    EXPECT_EQ(norder, 3);
}

TEST_F(LadderSynthesis, TwoSidedBandIsRefused)
{
    norderhi = 2;
    run_kept();
    expect_refused("Error", "Unable to Compute Desired Filter", "Save Filter and Email it to Pellarin Support");
    EXPECT_EQ(norderhi, 2);
}

// A Z(s) that is not the impedance of an all-pole LC ladder (here one with a negative
// element) gives no ladder, also in a quiet run.
TEST_F(LadderSynthesis, ImpedanceOfNoLadderIsRefused)
{
    // s + 1/(-s + 1/(s + 1)): numerator -s^3 - s^2 + ... built by hand.
    poly2l z;
    z.num = polyl(3);
    z.den = polyl(2);
    // Z = (a3 s^3 + a2 s^2 + a1 s + a0) / (b2 s^2 + b1 s + b0) with the quotient chain
    // 1 s, -1 s, 1 s, 1: Z = s + (s + 1)/(-s^2 - s + 1).
    z.num.co[3] = -1;
    z.num.co[2] = -1;
    z.num.co[1] = 2;
    z.num.co[0] = 1;
    z.den.co[2] = -1;
    z.den.co[1] = -1;
    z.den.co[0] = 1;
    z.param = zs.param;
    ro.val = 1;
    rgrovalue = rgvalue;
    for (std::uint8_t quiet : {0, 1}) {
        box.notices.clear();
        quiet_synthesis = quiet;
        poly2l zin = z;
        synthesize(zin, k);
        EXPECT_EQ(synthesis_ok, 0);
        EXPECT_EQ(k.ladder().val, 0);
        EXPECT_EQ(box.notices.size(), quiet ? 0u : 1u);
        ro.val = 1;
    }
}

// ---- capacity -----------------------------------------------------------------------------------

// Z(s) of the ladder of n unit elements with a unit source, built from the source end.
poly2l unit_ladder_impedance(int n)
{
    polyl num = constant_poly(1);  // the source resistance
    polyl den = constant_poly(1);
    for (int k = 1; k <= n; ++k) {
        // Z' = s + 1/Y with Y = num/den taken as admittance: Z' = (s num + den) / num.
        polyl next(num.or + 1);
        for (int i = 0; i <= num.or; ++i) next.co[i + 1] += num.co[i];
        for (int i = 0; i <= den.or; ++i) next.co[i] += den.co[i];
        den = num;
        num = next;
    }
    poly2l z;
    z.num = num;
    z.den = den;
    return z;
}

TEST_F(LadderSynthesis, FortyEightPositionsAreTheLimit)
{
    for (int n : {48, 49}) {
        SCOPED_TRACE(n);
        box.notices.clear();
        poly2l z = unit_ladder_impedance(n);
        z.param = zs.param;
        // The impedance of no design: the closing check has no response to compare with.
        gsproto_cir.val = 0;
        ro.val = 1;
        rgrovalue = rgvalue;
        norder = 3;
        synthesize(z, k);
        if (n == 48) {
            EXPECT_TRUE(box.notices.empty());
            EXPECT_EQ(synthesis_ok, 1);
            EXPECT_EQ(k.ladder().nele, 48);
            // Both scratch positions beyond the ladder stay inside the arrays.
            EXPECT_LE(48 + 2, circuit::positions - 1);
        } else {
            expect_refused("Error!", "Filter Circuit", "Is Too Large to Synthesize");
        }
    }
}

// The expansion of the unit ladder gives its elements back (the first ones, where the
// coefficients are still exact in 80 bits).
TEST_F(LadderSynthesis, UnitLadderExpandsIntoUnitElements)
{
    poly2l z = unit_ladder_impedance(9);
    z.param = zs.param;
    gsproto_cir.val = 0;  // the impedance of no design (see above)
    ro.val = 1;
    rgrovalue = rgvalue;
    synthesize(z, k);
    ASSERT_EQ(synthesis_ok, 1);
    for (int i = 1; i <= 9; ++i) EXPECT_LE(std::fabs(normalised_value(k.ladder(), i) - 1), 64 * eps) << i;
}

// "Hi/Lo 2" builds the ladder from the reflection coefficient rho = N/D, Z = (1 + rho)/(1 - rho)
// = (D + N)/(D - N) (its reciprocal for odd orders), first position an inductor: the response is
// the design's, and every element is positive.
TEST_F(LadderSynthesis, HiLo2LadderFromTheReflectionCoefficient)
{
    for (const design_case& d : {design_case{"Butterworth3", 2, 3, 0, 1}, design_case{"Butterworth4", 2, 4, 0, 2},
                                 design_case{"Butterworth5", 2, 5, 0, 1}, design_case{"Chebyshev5", 3, 5, 0.5L, 1}}) {
        SCOPED_TRACE(d.name);
        ASSERT_NO_FATAL_FAILURE(design(d));
        zs.param.lapasshilo2 = 1;
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        EXPECT_TRUE(box.notices.empty());
        const circuit a = analysed(k.ladder());
        EXPECT_EQ(a.typ[a.nele], circuit::inductor);
        for (int i = 1; i <= a.nele; ++i) EXPECT_GT(a.siz[i], 0.0L) << i;
        const long double R = a.rg / a.rl;
        const long double dc = 2 * std::sqrt(R) / (1 + R);
        const long double g0 = gsproto_cir.magnitude(complexl(0, 0));
        for (long double w : {0.0L, 0.5L, 0.9L, 1.0L, 1.3L, 2.0L}) {
            const long double want = dc * gsproto_cir.magnitude(complexl(0, w)) / g0;
            EXPECT_LE(std::fabs(s21(a, w) - want), 4096 * eps * want) << static_cast<double>(w);
        }
    }
}

// Without a source resistance Z(s) is the odd-over-even part of the prototype denominator: an
// odd-order ladder from it, driven by the source voltage, has the voltage transfer |G / G(0)|.
TEST_F(LadderSynthesis, SinglyTerminatedOddLadders)
{
    for (const design_case& d : {design_case{"Butterworth3", 2, 3, 0, 0}, design_case{"Butterworth7", 2, 7, 0, 0},
                                 design_case{"Chebyshev5", 3, 5, 0.5L, 0}}) {
        SCOPED_TRACE(d.name);
        ASSERT_NO_FATAL_FAILURE(design(d));
        synthesize(zs, k);
        ASSERT_EQ(synthesis_ok, 1);
        const circuit a = analysed(k.ladder());
        EXPECT_EQ(a.rg, 0);
        const long double g0 = gsproto_cir.magnitude(complexl(0, 0));
        for (long double w : {0.0L, 0.5L, 0.9L, 1.0L, 1.3L, 2.0L}) {
            const long double want = gsproto_cir.magnitude(complexl(0, w)) / g0;
            EXPECT_LE(std::fabs(abs(a.transfer_at(w)) - want), 4096 * eps * want) << static_cast<double>(w);
        }
    }
}

// A Custom "Act Z" filter takes its ladder from lumped variant 0 instead of extracting one (in
// normalised values, the source as its ratio to the load, scaled like an extracted ladder), and
// the copy is held to the design's G(s) like every delivered ladder: the design's own normalised
// ladder comes back as the extraction builds it, while a copy with one element 2 % off, one with
// no elements and one without a design response to hold it to are refused. (A copy of two
// elements that was not the design's ladder used to be delivered.)
TEST_F(LadderSynthesis, ActZLadderIsCopiedFromVariantZeroAndChecked)
{
    synthesize(zs, k);  // the design's own ladder: Butterworth 3 at 50 ohm, 1 rad/s
    ASSERT_EQ(synthesis_ok, 1);
    const circuit built = k.ladder();
    ASSERT_EQ(built.nele, 3);
    auto normalised = std::make_unique<circuit>(built);
    for (int i = 1; i <= built.nele; ++i) {
        ASSERT_TRUE(built.typ[i] == circuit::inductor || built.typ[i] == circuit::capacitor);
        normalised->siz[i] = built.typ[i] == circuit::inductor ? built.siz[i] / load : built.siz[i] * load;
    }
    normalised->rg = built.rg / built.rl;
    auto saved = std::make_unique<circuit>(::cir[0]);
    struct act_z_case {
        const char* name;
        long double factor;  // on the second element
        bool empty;
        bool no_design;      // G(s) not valid
        bool delivered;
    };
    for (const act_z_case& t : {act_z_case{"OwnLadder", 1, false, false, true},
                                act_z_case{"Detuned", 1.02L, false, false, false},
                                act_z_case{"Empty", 1, true, false, false},
                                act_z_case{"NoDesignResponse", 1, false, true, false}}) {
        SCOPED_TRACE(t.name);
        ::cir[0] = *normalised;
        ::cir[0].siz[2] *= t.factor;
        if (t.empty) ::cir[0].clear();
        gs.val = t.no_design ? 0 : 1;
        itype = 7;
        ro.val = 1;
        rgrovalue = rgvalue;
        for (circuit& x : k.c) {
            x.clear();
            fill_from_globals(x.param);
            x.param.cusdef = 2;
        }
        static int resets;
        resets = 0;
        synthesis_controls.reset_design = [] { ++resets; };
        box.notices.clear();
        notice_shown = 0;
        auto& c = k.c;
        synthesize_filter_circuit(zs, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11],
                                  c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21]);
        EXPECT_EQ(resets, 1);
        gs.val = 1;
        if (!t.delivered) {
            expect_refused("Error", "Unable to Compute Desired Filter", "Save Filter and Email it to Pellarin Support");
            continue;
        }
        EXPECT_TRUE(box.notices.empty());
        ASSERT_EQ(synthesis_ok, 1);
        ASSERT_EQ(c[0].nele, built.nele);
        for (int i = 1; i <= built.nele; ++i)
            EXPECT_NEAR(static_cast<double>(c[0].siz[i] / built.siz[i]), 1.0, 1e-15) << i;
        EXPECT_EQ(c[0].rg, built.rg);
        EXPECT_EQ(rgvalue, load);  // the run's own value is given back at its close
        // The delivered ladder against the closed form of the design, 1 / sqrt(1 + w^6) between
        // its equal terminations (half of it from the source's voltage).
        const circuit a = analysed(c[0]);
        for (long double w : {0.0L, 0.5L, 0.9L, 1.0L, 1.3L, 2.0L, 5.0L})
            EXPECT_NEAR(static_cast<double>(2 * abs(a.transfer_at(w)) * std::sqrt(1 + std::pow(w, 6.0L))), 1.0, 1e-15)
                << static_cast<double>(w);
    }
    ::cir[0] = *saved;
}

// ---- complex terminations ------------------------------------------------------------------------

class TerminationGrid : public ::testing::Test {
protected:
    synthesis_guard guard;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TStringGrid* grid = nullptr;
    TRadioGroup* unit = nullptr;
    long double w[circuit::table_size] = {};
    complexl z[circuit::table_size] = {};
    int last = 99;

    void SetUp() override
    {
        grid = new TStringGrid(form.get());
        grid->SetColCount(3);
        grid->SetRowCount(50);
        unit = new TRadioGroup(form.get());
        for (const char* s : {"Rad/Sec", "Hertz", "Dumb"}) unit->Items()->Add(s);
        unit->SetItemIndex(0);
        synthesis_controls.RadHz = unit;
    }
    void row(int r, const char* f, const char* a, const char* b)
    {
        grid->SetCells(0, r, f);
        grid->SetCells(1, r, a);
        grid->SetCells(2, r, b);
    }
};

TEST_F(TerminationGrid, EmptyGridGivesNoTable)
{
    w[0] = 7;
    EXPECT_TRUE(read_impedance_grid(grid, 1, 0, last, w, z));
    EXPECT_EQ(last, -1);
    EXPECT_EQ(w[0], 7);
}

TEST_F(TerminationGrid, ValueFormsAndReactanceDefinitions)
{
    struct form_case {
        const char* name;
        int form, reactance;
        const char* f;
        const char* a;
        const char* b;
        long double re, im;
    };
    const form_case cases[] = {
        {"PolarQuarterTurn", 0, 0, "1", "10", "90", 0, 10},
        {"CartesianInductance", 1, 1, "1000", "5", "1m", 5, 1},
        {"CartesianCapacitance", 1, 2, "1000", "5", "1m", 5, -1},
        {"CapacitanceZero", 1, 2, "1000", "5", "0", 5, 0},
        {"CapacitanceAtZeroFrequency", 1, 2, "0", "5", "3", 5, 3},
        {"Parallel", 2, 0, "1", "100", "100", 50, 50},
        {"ParallelWithoutReactance", 2, 0, "1", "100", "0", 100, 0},
        {"NoSelectionIsCartesian", -1, -1, "1", "7", "8", 7, 8},
    };
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.name);
        row(1, c.f, c.a, c.b);
        read_impedance_grid(grid, c.form, c.reactance, last, w, z);
        ASSERT_EQ(last, 0);
        EXPECT_NEAR(static_cast<double>(z[0].re), static_cast<double>(c.re), 1e-12 * (1 + std::fabs(c.re)));
        EXPECT_NEAR(static_cast<double>(z[0].im), static_cast<double>(c.im), 1e-12 * (1 + std::fabs(c.im)));
    }
}

// The default real termination from a grid: the magnitude of the interpolated table at w (the
// table of the circuit model's own example: 50+j0 at 1e3 rad/s, 100+j100 at 2e3 rad/s), held
// beyond its ends; 0 for "Real" and for an empty grid.
TEST_F(TerminationGrid, DefaultTerminationIsTheMagnitudeAtTheFrequency)
{
    auto group = [&](std::initializer_list<const char*> items, int index) {
        auto* g = new TRadioGroup(form.get());
        for (const char* s : items) g->Items()->Add(s);
        g->SetItemIndex(index);
        return g;
    };
    TRadioGroup* zdef = group({"Polar", "Cartesian", "Parallel", "Real"}, 1);
    TRadioGroup* xdef = group({"Reac", "Ind", "Cap"}, 0);
    EXPECT_EQ(default_termination_from_grid(grid, zdef, xdef, 1.5e3), 0.0L);
    row(2, "2000", "100", "100");
    row(1, "1000", "50", "0");
    const long double tol = 1e-15L;
    EXPECT_NEAR(default_termination_from_grid(grid, zdef, xdef, 1.5e3), std::hypot(75.0L, 50.0L), 100 * tol);
    EXPECT_NEAR(default_termination_from_grid(grid, zdef, xdef, 500), 50.0L, 100 * tol);
    EXPECT_NEAR(default_termination_from_grid(grid, zdef, xdef, 5e3), std::hypot(100.0L, 100.0L), 200 * tol);
    zdef->SetItemIndex(3);
    EXPECT_EQ(default_termination_from_grid(grid, zdef, xdef, 1.5e3), 0.0L);
}

TEST_F(TerminationGrid, RealFormMarksTheTableAbsent)
{
    row(1, "1", "50", "0");
    read_impedance_grid(grid, 3, 0, last, w, z);
    EXPECT_EQ(last, -1);
}

TEST_F(TerminationGrid, HertzConvertsAndRowsAreSorted)
{
    unit->SetItemIndex(1);
    row(1, "3", "30", "0");
    row(2, "1", "10", "0");
    row(3, "2", "20", "0");
    row(5, "9", "90", "0");  // after the first empty frequency cell: ignored
    read_impedance_grid(grid, 1, 0, last, w, z);
    ASSERT_EQ(last, 2);
    const long double two_pi = 2 * std::numbers::pi_v<long double>;
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::fabs(w[i] - two_pi * (i + 1)), 8 * eps * w[i]);
        EXPECT_EQ(z[i].re, 10.0L * (i + 1));
    }
}

TEST_F(TerminationGrid, FullGridReadsFortyNineRows)
{
    for (int r = 1; r <= 49; ++r) row(r, std::to_string(r).c_str(), "1", "0");
    read_impedance_grid(grid, 1, 0, last, w, z);
    EXPECT_EQ(last, 48);
}

// A cell of a used row that is no number as typed would read as 0: the reader names the first
// one by its row and heading, and names nothing for a table of numbers or a "Real" table.
TEST_F(TerminationGrid, CellThatIsNoNumberIsNamed)
{
    grid->SetCells(0, 0, "Freq (R/S)");
    grid->SetCells(1, 0, "Mag");
    grid->SetCells(2, 0, "");
    struct cell_case {
        const char* name;
        int form;
        const char* f;
        const char* a;
        const char* b;
        const char* named;
    };
    const cell_case cases[] = {
        {"Numbers", 1, "1k", "50", "-2.2", ""},
        {"UnitsAndPrefixes", 0, "1 KHz", "50 Ohm", "90", ""},
        {"Letters", 1, "1k", "5o", "0", "Row 2, Mag: \"5o\""},
        {"EmptyValue", 1, "1k", "50", "", "Row 2, Column 3: \"\""},
        {"Frequency", 2, "1kk", "50", "1", "Row 2, Freq (R/S): \"1kk\""},
        {"RealTableIsNotRead", 3, "1k", "abc", "abc", ""},
    };
    row(1, "1", "10", "0");
    for (const cell_case& c : cases) {
        SCOPED_TRACE(c.name);
        row(2, c.f, c.a, c.b);
        std::string named;
        EXPECT_TRUE(read_impedance_grid(grid, c.form, 0, last, w, z, circuit::table_size, &named));
        EXPECT_EQ(named, c.named);
        if (c.form != 3) EXPECT_EQ(last, 1);  // the rows are still read
    }
}

// The synthesis refuses such a table with the cell, before any ladder is built.
TEST_F(LadderSynthesis, TerminationCellThatIsNoNumberIsRefused)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto* box_complex = new TCheckBox(form.get());
    box_complex->SetChecked(true);
    auto* rl = new TStringGrid(form.get());
    rl->SetColCount(3);
    rl->SetRowCount(50);
    rl->SetCells(1, 0, "Rl");
    rl->SetCells(2, 0, "Xl");
    for (int r = 1; r <= 3; ++r) {
        rl->SetCells(0, r, std::to_string(r));
        rl->SetCells(1, r, "50");
        rl->SetCells(2, r, "0");
    }
    rl->SetCells(2, 3, "1O");
    auto* def = new TRadioGroup(form.get());
    for (const char* s : {"Polar", "Cartesian", "Parallel", "Real"}) def->Items()->Add(s);
    def->SetItemIndex(1);
    synthesis_controls.ComplexCir = box_complex;
    synthesis_controls.ZgridCirRL = rl;
    synthesis_controls.ZdefCirRL = def;
    run_kept();
    expect_refused("ERROR!", "Load Impedance Table, Row 3, Xl: \"1O\" Is Not a Number",
                   "Enter a Number Such as 10, 2.2k or 1.5e9");
}

// A parallel-form table with a zero reactance has no parallel form: the synthesis refuses it.
TEST_F(LadderSynthesis, ParallelTerminationWithZeroPartIsRefused)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto* box_complex = new TCheckBox(form.get());
    box_complex->SetChecked(true);
    auto* rs = new TStringGrid(form.get());
    rs->SetColCount(3);
    rs->SetRowCount(50);
    rs->SetCells(0, 1, "1");
    rs->SetCells(1, 1, "50");
    rs->SetCells(2, 1, "0");
    auto* def = new TRadioGroup(form.get());
    for (const char* s : {"Polar", "Cartesian", "Parallel", "Real"}) def->Items()->Add(s);
    def->SetItemIndex(2);
    synthesis_controls.ComplexCir = box_complex;
    synthesis_controls.ZgridCirRS = rs;
    synthesis_controls.ZdefCirRS = def;
    run_kept();
    expect_refused("ERROR!", "Parallel Impedances Cannot Have Zero", "Real or Imaginary Parts");
    EXPECT_EQ(k.ladder().ntabzs, 0);
    EXPECT_EQ(k.ladder().lpolzs, 2);
}

}  // namespace
