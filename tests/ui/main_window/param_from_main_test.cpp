// The specification block from the main window: which fields a caller keeps, the table from
// controls and design globals to the block's fields, the class told from G(s), and the bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "../spec_edits_support.h"
#include "ui/main_window/param_from_main.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace param_from_main_test_file {

namespace {

// Fills a specification block from the window's controls and the design globals, then compares its
// fields with what those settings call for. The helper takes a block by value, lets
// fill_param_from_window write into that copy and returns it, so a test's own input block stays
// unchanged and can be passed in again. Controls and globals have to be set before the call,
// because the result is a snapshot and a later change shows only in a later fill. Tests of fields
// the caller owns pass a block with marks already in it; the others start from a default one.
class ParamFromMainTest : public SpecEditTest {
protected:
    param filled(param p = param{}) {
        fill_param_from_window(*m, p);
        return p;
    }
};

TEST_F(ParamFromMainTest, KeptFieldsSurviveAndTheRestIsFilled) {
    param in;
    in.sigdig = 6;
    in.zoom = 1;
    in.qtype = 3;
    // Block and globals disagree on purpose: 12345 against 777 for cutfr and 99 against 4 for
    // norder, so the result shows which side won.
    in.cutfr = 12345;
    in.norder = 99;
    in.Tcomb = 1;   // not kept: reset and refilled (no distributed design)
    cutfr = 777;
    norder = 4;
    const param p = filled(in);
    EXPECT_EQ(p.sigdig, 6);
    EXPECT_EQ(p.zoom, 1);
    EXPECT_EQ(p.qtype, 3);
    EXPECT_EQ(p.cutfr, 777);
    EXPECT_EQ(p.norder, 4);
    EXPECT_EQ(p.Tcomb, 0);
}

TEST_F(ParamFromMainTest, DiplexerLegMarksAreKeptOnlyForDiplexers) {
    param in;
    // All three marks are set once and go in again with each class, because filling changes only a
    // copy. "Diplexer 1" keeps two and loses dipmid, "Diplexer 2" keeps all three, and the band
    // pass at the end shows them cleared again after a diplexer.
    in.diplo = in.diphi = in.dipmid = 1;
    for (const auto& [name, lo_hi, mid] : std::vector<std::tuple<std::string, int, int>>{
             {"Low Pass", 0, 0}, {"Diplexer 1", 1, 0}, {"Diplexer 2", 1, 1}, {"Band Pass", 0, 0}}) {
        cls(name);
        const param p = filled(in);
        EXPECT_EQ(p.diplo, lo_hi) << name;
        EXPECT_EQ(p.diphi, lo_hi) << name;
        EXPECT_EQ(p.dipmid, mid) << name;
    }
}

TEST_F(ParamFromMainTest, ClassFieldsFollowTheSelection) {
    struct row {
        const char* name;
        int lopas, hipas, bpass, bstop, diplex, diplex2;
    };
    // Exactly one class field is 1 in each row, so a class that also set a neighbour's field fails
    // here too.
    for (const row& r : std::vector<row>{{"Low Pass", 1, 0, 0, 0, 0, 0},
                                        {"High Pass", 0, 1, 0, 0, 0, 0},
                                        {"Band Pass", 0, 0, 1, 0, 0, 0},
                                        {"Band Stop", 0, 0, 0, 1, 0, 0},
                                        {"Diplexer 1", 0, 0, 0, 0, 1, 0},
                                        {"Diplexer 2", 0, 0, 0, 0, 0, 1}}) {
        cls(r.name);
        const param p = filled();
        EXPECT_EQ(p.lopas, r.lopas) << r.name;
        EXPECT_EQ(p.hipas, r.hipas) << r.name;
        EXPECT_EQ(p.bpass, r.bpass) << r.name;
        EXPECT_EQ(p.bstop, r.bstop) << r.name;
        EXPECT_EQ(p.diplex, r.diplex) << r.name;
        EXPECT_EQ(p.diplex2, r.diplex2) << r.name;
    }
}

TEST_F(ParamFromMainTest, ClassComesFromTheSelectionWhenTheClassBoxIsHiddenByTheWindow) {
    // A maximised embedded result window hides the class box; the user's class still holds, and
    // the diplexer flags are not lost.
    cls("Diplexer 2");
    // The box is hidden after the class was chosen, so the selection is still there to be read
    // although the user can't see it.
    m->HiLoBox->Hide();
    gs.num.or = 2;
    gs.den.or = 2;
    gs.num.co[0] = 0;  // G(s) would read as a high pass
    const param p = filled();
    // A class read from the numerator would give hipas 1 and diplex2 0, the reverse of what is
    // expected.
    EXPECT_EQ(p.diplex2, 1);
    EXPECT_EQ(p.hipas, 0);
}

TEST_F(ParamFromMainTest, TransferFunctionDesignsTakeTheClassFromGs) {
    struct row {
        int num_order;
        long double num_constant;
        int den_order;
        const char* expected;
    };
    cls("Diplexer 1");  // cleared for a typed-in design
    shown_type = 11;    // the custom type typed in as G(s)
    // Equal orders give a high pass when the numerator's constant is 0 and a band stop when it is
    // not. A numerator of lower order gives a band pass with constant 0 and a low pass otherwise.
    for (const row& r : std::vector<row>{{2, 0, 2, "hipas"},    // s^2 / (s^2 + s + 1)
                                        {2, 1, 2, "bstop"},    // (s^2 + 1) / (s^2 + s + 1)
                                        {1, 0, 2, "bpass"},    // s / (s^2 + s + 1)
                                        {0, 1, 2, "lopas"},    // 1 / (s^2 + s + 1)
                                        {1, 1, 2, "lopas"}}) {
        gs.num.or = r.num_order;
        for (int i = 0; i <= r.num_order; ++i) gs.num.co[i] = 1;
        // The constant is stored after the loop, which writes 1 from index 0 on. The other way
        // round, the rows with constant 0 would lose it, and high pass and band stop could no
        // longer be told apart.
        gs.num.co[0] = r.num_constant;
        gs.den.or = r.den_order;
        const param p = filled();
        // This chain names the first flag found and would hide a second one; the sum below catches
        // that.
        const std::string got = p.hipas ? "hipas" : p.bstop ? "bstop" : p.bpass ? "bpass" : p.lopas ? "lopas" : "none";
        EXPECT_EQ(got, r.expected) << r.num_order << '/' << r.den_order;
        EXPECT_EQ(p.lopas + p.hipas + p.bpass + p.bstop, 1);
        EXPECT_EQ(p.diplex, 0);
        EXPECT_EQ(p.diplex2, 0);
    }
}

TEST_F(ParamFromMainTest, SamplingPeriodByImplementation) {
    struct row {
        const char* impl;
        const char* frequency;
        const char* srate;
        double interval;
        double expected;
    };
    // Lumped inverts "Frequency": 1k gives 1/1000 = 1e-3. SwCap inverts "Srate" and ignores
    // "Frequency": 2k gives 1/2000 = 0.5e-3. Digital takes sample_interval as it stands, since 5k
    // would have given 2e-4 and not 0.25.
    for (const row& r : std::vector<row>{{"Lumped", "1k", "", 0, 1e-3},
                                        {"Lumped", "", "", 0, 0},  // no infinite period
                                        {"Active", "0", "", 0, 0},
                                        {"SwCap", "1k", "", 0, 0},  // "Srate" empty: 0 stays 0
                                        {"SwCap", "", "2k", 0, 0.5e-3},
                                        {"Digital", "5k", "", 0.25, 0.25}}) {
        impl(r.impl);
        text(m->Frequency, r.frequency);
        text(m->Srate, r.srate);
        sample_interval = r.interval;
        const param p = filled();
        // An empty or zero rate must end as a period of 0; a plain division would give infinity.
        EXPECT_TRUE(std::isfinite(p.tn));
        EXPECT_DOUBLE_EQ(p.tn, r.expected) << r.impl << " '" << r.frequency << "' '" << r.srate << "'";
    }
}

TEST_F(ParamFromMainTest, ItemTablesOfRippleAndAlpha) {
    // The item's number is in hundredths: "15" gives 0.15 and "100" gives 1.00.
    const std::vector<std::pair<std::string, double>> alpha{{"15", 0.15}, {"40", 0.40}, {"20", 0.20}, {"45", 0.45},
                                                            {"25", 0.25}, {"50", 0.50}, {"30", 0.30}, {"75", 0.75},
                                                            {"35", 0.35}, {"100", 1.00}};
    for (const auto& [item, value] : alpha) {
        select(m->CosAlpha, item);
        EXPECT_DOUBLE_EQ(filled().CosAlpha, value) << item;
    }
    // Here the number before the percent sign is taken whole, unlike the alpha items: "5%" gives
    // 5, not 0.05. "Per." has no number and gives 0.
    const std::vector<std::pair<std::string, double>> ripple{{"Per.", 0},  {".5%", 0.5}, {"1%", 1},
                                                             {"2%", 2},    {"5%", 5},    {"10%", 10}};
    for (const auto& [item, value] : ripple) {
        select(m->Equirip, item);
        select(m->Equirip2, item);
        const param p = filled();
        EXPECT_DOUBLE_EQ(p.Equirip, value) << item;
        EXPECT_DOUBLE_EQ(p.Equirip2, value) << item;
    }
}

TEST_F(ParamFromMainTest, SecondRipplePeriodOnlyWithEquirippleDelay) {
    text(m->Ndel2, "3.5");
    // The box has to be showing first, because a hidden one counts as unchecked and the ticked
    // case below would then give 0 as well.
    m->DelEqui->Show();
    check(m->DelEqui, false);
    EXPECT_EQ(filled().Ndel2, 0);
    check(m->DelEqui, true);
    EXPECT_EQ(filled().Ndel2, 3.5);
    m->DelEqui->Hide();  // a hidden box counts as unchecked
    EXPECT_EQ(filled().Ndel2, 0);
}

TEST_F(ParamFromMainTest, MultiBandCountIsHeldInsideTheCornerTables) {
    lopas = 0;
    lopasN = 1;  // Low/Band
    for (int i = 0; i < 16; ++i) {
        // Distinct values for each index and table make a shifted index or a swapped table
        // visible.
        ntcpassN[i] = 100 + i;
        ntcstopN[i] = 200 + i;
    }
    // With n bands the stop table is read up to index 2n + 1. Seven bands reach 15, the last index
    // of 16 entries; eight would need 17, so 8 and 1000 are both held at 7. A negative count
    // becomes 0.
    for (const auto& [count, expected] : std::vector<std::pair<int, int>>{{3, 3}, {7, 7}, {8, 7}, {1000, 7}, {-4, 0}}) {
        ntpass = count;
        const param p = filled();
        EXPECT_EQ(p.npass, expected) << count;
        for (int i = 1; i <= 2 * expected; ++i) {
            EXPECT_EQ(p.ncpassN[i], 100 + i);
            EXPECT_EQ(p.ncstopN[i], 200 + i);
        }
        // The stop table carries one entry more than two per band: 3 bands end at index 7 with
        // 207, and 0 bands still give 201 at index 1.
        EXPECT_EQ(p.ncstopN[2 * expected + 1], expected > 0 ? 200 + 2 * expected + 1 : 201);
        // For 7 bands the next index would be 16, outside the table, so the check for a cleared
        // entry is skipped there.
        if (2 * expected + 2 < 16) {
            EXPECT_EQ(p.ncpassN[2 * expected + 2], 0);
        }
    }
}

TEST_F(ParamFromMainTest, ZeroKindsAreCountedForButterworthAndChebyshev) {
    set_zero(1, 2, 0);    // stop-band zero
    set_zero(2, -1, 0);   // dual real
    set_zero(3, 1, 0.5);  // quadruplet
    // A second zero of the first kind makes zeroi 2, which shows that it counts. zeros stays 1
    // with four zeros set, so it is a mark and not a count, and it holds for type 6 too.
    set_zero(4, 3, 0);
    for (const auto& [type_code, counted] : std::vector<std::pair<int, bool>>{{2, true}, {3, true}, {6, false}}) {
        itype = type_code;
        const param p = filled();
        EXPECT_EQ(p.zeros, 1);
        EXPECT_EQ(p.zeroi, counted ? 2 : 0) << type_code;
        EXPECT_EQ(p.zeror, counted ? 1 : 0) << type_code;
        EXPECT_EQ(p.zeroq, counted ? 1 : 0) << type_code;
    }
}

TEST_F(ParamFromMainTest, DigitalTransformationBytes) {
    impl("Digital");
    // Cleared first, so that the loop can expect fir to be 0 whatever the transformation code.
    fir_mode = 0;
    itype = 2;
    struct row {
        int code;
        int bilin, matched, imp, step, impmod, stepmod;
    };
    // Code 4 is left out because it gives no transformation flag here; it is tried after the loop.
    for (const row& r : std::vector<row>{{0, 1, 0, 0, 0, 0, 0},
                                        {1, 0, 1, 0, 0, 0, 0},
                                        {2, 0, 0, 1, 0, 0, 0},
                                        {3, 0, 0, 0, 1, 0, 0},
                                        {5, 0, 0, 0, 0, 1, 0},
                                        {6, 0, 0, 0, 0, 0, 1}}) {
        digital_transform = r.code;
        param in;
        in.z = 1;
        const param p = filled(in);
        EXPECT_EQ(p.fir, 0);
        EXPECT_EQ(p.bilin, r.bilin) << r.code;
        EXPECT_EQ(p.zmatched, r.matched) << r.code;
        EXPECT_EQ(p.impinvar, r.imp) << r.code;
        EXPECT_EQ(p.stepinvar, r.step) << r.code;
        EXPECT_EQ(p.impmod, r.impmod) << r.code;
        EXPECT_EQ(p.stepmod, r.stepmod) << r.code;
        in.z = 0;  // not a z-domain block: no transformation
        const param q = filled(in);
        EXPECT_EQ(q.bilin + q.zmatched + q.impinvar + q.stepinvar + q.impmod + q.stepmod, 0);
    }
    digital_transform = 4;  // "FIR Approx" makes the design an FIR one
    EXPECT_EQ(filled().fir, 1);
    // The code is still 4 at this point, so fir 0 shows that it does not make a lumped design an
    // FIR one.
    impl("Lumped");
    EXPECT_EQ(filled().fir, 0);
}

TEST_F(ParamFromMainTest, PrewarpedLineDesignsTakeTheUnwarpedFrequency) {
    cutfr = 10;
    cutfr_unwarped = 7;
    EXPECT_EQ(filled().cutfr, 10);
    // Both frequencies stay as they were; the flag alone moves the result from 10 to 7.
    line_edges_prewarped = 1;
    EXPECT_EQ(filled().cutfr, 7);
}

TEST_F(ParamFromMainTest, AsymmetryFromTheHiLo2Terminations) {
    impl("Lumped");
    m->PasHiLo2->Show();
    check(m->PasHiLo2, true);
    rgvalue = 50;
    // The difference is 0.001 on 50, or 2e-5 relative, so the terminations count as equal. With 75
    // it is 0.5 and the design is asymmetric.
    rlvalue = 50.001;  // within 1e-4 relative
    EXPECT_EQ(filled().plasym, 0);
    rlvalue = 75;
    EXPECT_EQ(filled().plasym, 1);
    EXPECT_EQ(filled().plasymCheck, 0);
    EXPECT_EQ(filled().lapasshilo2, 1);
}

TEST_F(ParamFromMainTest, TheComputationsHookFillsThroughTheMainWindow) {
    // An ASSERT, so that the test ends here when no hook is installed and does not go on to the
    // call, which names no window.
    ASSERT_NE(main_controls.fill_param_from_main, nullptr);
    cutfr = 4242;
    norder = 7;
    param p;
    fill_param_from_main(p);
    EXPECT_EQ(p.cutfr, 4242);
    EXPECT_EQ(p.norder, 7);
}

}  // namespace

}  // namespace param_from_main_test_file
