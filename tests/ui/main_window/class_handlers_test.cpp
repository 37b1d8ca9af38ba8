// The class, type, implementation, order, option and custom-entry handlers: control change ->
// design state, invalidation and the rebuilt window; the distributed topology list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "../spec_edits_support.h"

namespace {

class HandlerTest : public SpecEditTest {
protected:
    struct value_edit_row {
        TEdit* TMain::*edit;
        const char* good;
        std::function<double()> stored;  // the design value the edit sets (null: read later)
    };
    // Types the good text, then each bad one: every bad text is named in the strip and leaves the
    // design value as the good text set it.
    void expect_refused(const value_edit_row& r, std::initializer_list<const char*> bad_texts) {
        TEdit* edit = m->*r.edit;
        type_text(edit, r.good);
        EXPECT_FALSE(m->ErrorMemo->Visible()) << edit->Name();
        const double kept = r.stored ? r.stored() : 0;
        ASSERT_TRUE(std::isfinite(kept)) << edit->Name();
        for (const char* bad : bad_texts) {
            type_text(edit, bad);
            if (r.stored) { EXPECT_EQ(r.stored(), kept) << edit->Name() << ' ' << bad; }
            ASSERT_TRUE(m->ErrorMemo->Visible()) << edit->Name() << ' ' << bad;
            EXPECT_NE(m->ErrorMemo->Text().find(std::string("\"") + bad + "\""), std::string::npos)
                << m->ErrorMemo->Text();
        }
    }
};

TEST_F(HandlerTest, DelayForcesLowPass) {
    cls("Band Pass");
    refresh();
    click(m->FilType, "Delay");
    EXPECT_EQ(selected_text(m->HiLoPass), "Low Pass");
    EXPECT_EQ(lopas, 1);
    EXPECT_EQ(bpass, 0);
    EXPECT_EQ(itype, 9);
}

TEST_F(HandlerTest, ClassFlagsFollowTheClassItem) {
    for (const char* name : {"High Pass", "Band Pass", "Band Stop", "Diplexer 1", "Diplexer 2", "Low Pass"}) {
        click(m->HiLoPass, name);
        EXPECT_EQ(lopas, std::string(name) == "Low Pass") << name;
        EXPECT_EQ(hipas, std::string(name) == "High Pass") << name;
        EXPECT_EQ(bpass, std::string(name) == "Band Pass") << name;
        EXPECT_EQ(bstop, std::string(name) == "Band Stop") << name;
        EXPECT_EQ(diplex, std::string(name) == "Diplexer 1") << name;
        EXPECT_EQ(diplex2, std::string(name) == "Diplexer 2") << name;
    }
}

TEST_F(HandlerTest, ClassChangeKeepsThePrototypeUnlessPolesWereDragged) {
    gsproto.val = ks.val = gprzero.val = 1;
    gsprotoplane.val = 1;
    gs.val = 1;
    lhavecir = 1;
    click(m->HiLoPass, "High Pass");
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_EQ(ks.val, 1);
    EXPECT_EQ(gprzero.val, 1);
    EXPECT_EQ(gsprotoplane.val, 1);
    EXPECT_EQ(gs.val, 0);
    EXPECT_EQ(lhavecir, 0);
    gsplane.uplane[0] = 1;  // a dragged pole: the full reset
    click(m->HiLoPass, "Low Pass");
    EXPECT_EQ(gsproto.val, 0);
    EXPECT_EQ(ks.val, 0);
    gsplane.uplane[0] = 0;
}

TEST_F(HandlerTest, ClassChangeRederivesTheBand) {
    select(m->BWcorners, "Corner Freqs");
    cenfreq = 0;
    text(m->F1, "2");
    text(m->F2, "8");
    click(m->HiLoPass, "Band Pass");
    EXPECT_EQ(bw1, 2);
    EXPECT_EQ(bw2, 8);
    EXPECT_EQ(cutfr, 4);
}

// A low or high pass keeps the cut-off its F1 gives when a handler reads the hidden second
// edit: with "Corner Freqs" chosen for an earlier band pass, F2 still holds the band's upper
// edge, and reading it as one moved the cut-off to the geometric mean of the two (1 rad/s from
// 0.8 and 1.25), where every later design was built.
TEST_F(HandlerTest, ALowOrHighPassKeepsTheCutOffOfF1) {
    struct path {
        const char* what;
        std::function<void(TMain&)> run;
    };
    const path paths[] = {
        {"the page of another implementation", [](TMain& main) { click(main.FilImp, "Active"); }},
        {"the diplexer type handler", [](TMain& main) { main.DipTypeClick(&main); }},
        {"the second edit's own handler", [](TMain& main) { main.F2Change(&main); }},
    };
    for (const char* cls_name : {"Low Pass", "High Pass"}) {
        for (const path& p : paths) {
            SCOPED_TRACE(std::string(cls_name) + ", " + p.what);
            click(m->FilImp, "Lumped");
            click(m->HiLoPass, "Band Pass");
            click(m->BWcorners, "Corner Freqs");
            ASSERT_EQ(cenfreq, 0);
            type_text(m->F1, "0.8");
            type_text(m->F2, "1.25");
            const double hz = lhz ? 2 * M_PI : 1.0;
            ASSERT_NEAR(cutfr, hz, 1e-12 * hz);  // the band's centre
            click(m->HiLoPass, cls_name);
            ASSERT_EQ(m->F1->Text(), "0.8");
            EXPECT_NEAR(cutfr, 0.8 * hz, 1e-12 * hz);
            p.run(*m);
            EXPECT_EQ(m->F1->Text(), "0.8");
            EXPECT_NEAR(cutfr, 0.8 * hz, 1e-12 * hz);
            EXPECT_NEAR(entered_centre, 0.8 * hz, 1e-12 * hz);
        }
    }
}

// A low pass at 1 MHz made a band pass: the hidden width of the start-up (200 MHz) would give a
// band 200 times its centre that nobody typed. It becomes a fifth of the centre, and the message
// strip says so; a width below the centre, the user's own, is kept without a word.
TEST_F(HandlerTest, ABandMadeFromALowPassTakesNoWidthWiderThanItsCentre) {
    struct width_case {
        const char* kept;
        const char* shown;
        bool said;
    };
    for (const width_case& c : {width_case{"200M", "200k", true}, width_case{"1M", "200k", true},
                                width_case{"300k", "300k", false}}) {
        SCOPED_TRACE(c.kept);
        click(m->FilImp, "Lumped");
        click(m->HiLoPass, "Band Pass");
        click(m->BWcorners, "Corner Freqs");
        click(m->BWcorners, "Center Freq");
        ASSERT_EQ(cenfreq, 1);
        type_text(m->F2, c.kept);
        click(m->HiLoPass, "Low Pass");
        m->ErrorMemo->Lines()->Clear();
        type_text(m->F1, "1M");
        click(m->HiLoPass, "Band Pass");
        ASSERT_TRUE(m->F2->Visible());
        EXPECT_NEAR(static_cast<double>(parse_value(m->F2->Text())), static_cast<double>(parse_value(c.shown)), 1e-6);
        const double hz = lhz ? 2 * M_PI : 1.0;
        EXPECT_NEAR(bw, static_cast<double>(parse_value(c.shown)) * hz, 1e-9 * bw);
        bool said = false;
        for (int i = 0; i < m->ErrorMemo->Lines()->Count(); ++i)
            said = said || m->ErrorMemo->Lines()->Strings(i).find("Pass Band Width Set to") != std::string::npos;
        EXPECT_EQ(said, c.said);
    }
}

TEST_F(HandlerTest, ImplementationFlagsFromTheItem) {
    for (const char* name : {"Digital", "Active", "SwCap", "Distrib", "Lumped"}) {
        click(m->FilImp, name);
        EXPECT_EQ(implementation.digital, std::string(name) == "Digital") << name;
        EXPECT_EQ(implementation.active, std::string(name) == "Active") << name;
        EXPECT_EQ(implementation.switchcap, std::string(name) == "SwCap") << name;
        EXPECT_EQ(implementation.transline, std::string(name) == "Distrib") << name;
        EXPECT_EQ(implementation.passive, std::string(name) == "Lumped") << name;
    }
    // No selection: every flag clear.
    {
        const std::uint8_t saved = controls_updating;
        controls_updating = 1;
        m->FilImp->SetItemIndex(-1);
        controls_updating = saved;
    }
    m->FilImpClick(m->FilImp);
    EXPECT_EQ(implementation.digital + implementation.active + implementation.switchcap +
                  implementation.transline + implementation.passive,
              0);
}

TEST_F(HandlerTest, ImplementationChangeRewritesTheStopBandInBothScales) {
    cls("Low Pass");
    type("Elliptic");
    refresh();
    select(m->StopBand, "Freq");
    refresh();
    ASSERT_EQ(lfreq, 1);
    stopfreq = 2 * static_cast<double>(two_pi) * 1e3;
    stopfreqhi = 4 * static_cast<double>(two_pi) * 1e3;
    for (const bool hertz : {true, false}) {
        lhz = hertz;
        click(m->FilImp, hertz ? "Active" : "Lumped");
        const double k = hertz ? static_cast<double>(two_pi) : 1.0;
        EXPECT_EQ(m->F3->Text(), format_value(stopfreq / k, 4, false, ""));
        EXPECT_EQ(m->F3a->Text(), format_value(stopfreqhi / k, 4, false, ""));
    }
}

TEST_F(HandlerTest, AsymmetricCopiesTheOrderAndTheStandardCutOff) {
    cls("Band Pass");
    type("Elliptic");
    text(m->Order, "5");
    refresh();
    lorderhiset = 0;
    check(m->StandardCut, false);
    dbcut = -1;
    stcut = 0;
    m->Asymmetric->SetChecked(true);
    EXPECT_EQ(stcut, 1);
    EXPECT_NEAR(dbcut, 20 * std::log10(1 / std::sqrt(2.0)), 1e-12);
    EXPECT_EQ(m->OrderHi->Text(), "5");
}

TEST_F(HandlerTest, StandardCutOffWhenTheBoxIsHidden) {
    text(m->CutOffAtten, "1");
    m->StandardCut->Hide();
    m->StandardCutClick(m->StandardCut);
    EXPECT_EQ(stcut, 1);
    EXPECT_NEAR(dbcut, -3.0103, 1e-4);
}

TEST_F(HandlerTest, RippleAsReturnLoss) {
    lpasslossin = 1;
    type_text(m->Ripple, "20");
    EXPECT_NEAR(static_cast<double>(dbrip), 10 * std::log10(1 - std::pow(10.0, -2.0)), 1e-12);
    EXPECT_NEAR(static_cast<double>(dbrip), -0.0436, 1e-4);
    lpasslossin = 0;
    type_text(m->Ripple, "0.5");
    EXPECT_EQ(dbrip, -0.5L);
    const long double before = dbrip;
    type_text(m->Ripple, "0");  // refused
    EXPECT_EQ(dbrip, before);
}

// The value edits of the order page refuse 0 and texts that are no number: the strip names the
// field and the text, the design keeps the last accepted value, and the next good entry of that
// field takes the message away.
TEST_F(HandlerTest, RefusedValueEntriesAreNamedAndChangeNothing) {
    const std::vector<value_edit_row> rows{
        {&TMain::Ripple, "0.25", [] { return static_cast<double>(dbrip); }},
        {&TMain::CutOffAtten, "2", [] { return dbcut; }},
        {&TMain::RipRat, "3", [] { return riprat; }},
        {&TMain::Equdb, "0.5", nullptr},
        {&TMain::MaxQ, "20", nullptr},
        {&TMain::MinQ, "0.5", nullptr},
    };
    for (const value_edit_row& r : rows) {
        expect_refused(r, {"0", "abc", "1e999"});
        TEdit* edit = m->*r.edit;
        type_text(edit, r.good);
        EXPECT_FALSE(m->ErrorMemo->Visible()) << edit->Name();
    }
}

// Edits where 0 has a meaning (the Kaiser constant, the constriction, the raised-cosine factor,
// the diplexer's outer width, the magnitude fit's zero range) refuse only a value that is no
// finite number: "1e999" overflowed into the design as infinity, and the FIR and band arithmetic
// turned it into NaN coefficients.
TEST_F(HandlerTest, InfiniteTypedValuesAreRefusedWhereZeroIsAllowed) {
    const std::vector<value_edit_row> rows{
        {&TMain::F4, "5", [] { return kaiscon; }},
        {&TMain::FCon, "20", [] { return constrictval; }},
        {&TMain::AlpCos, "0.35", [] { return alpcos; }},
        {&TMain::BWd, "3", [] { return outer_band_width; }},
        {&TMain::Zeromin, "1", nullptr},  // read by the magnitude fit
        {&TMain::Zeromax, "100", nullptr},
    };
    for (const value_edit_row& r : rows) {
        expect_refused(r, {"1e999", "-1e999"});
        TEdit* edit = m->*r.edit;
        type_text(edit, "0");
        if (r.stored) { EXPECT_EQ(r.stored(), 0.0) << edit->Name(); }
        EXPECT_FALSE(m->ErrorMemo->Visible()) << edit->Name();
    }
}

TEST_F(HandlerTest, InverseLegendreBoxesExcludeEachOther) {
    m->InvLegendre->Show();
    m->InvLegendre2->Show();
    m->InvLegendre->SetChecked(true);
    m->InvLegendre2->SetChecked(true);
    EXPECT_FALSE(m->InvLegendre->Checked());
    EXPECT_TRUE(m->InvLegendre2->Checked());
}

TEST_F(HandlerTest, OrderHiWrittenWhileShownIsMarked) {
    cls("Band Pass");
    type("Elliptic");
    refresh();
    check(m->Asymmetric, true);
    refresh();
    ASSERT_TRUE(m->OrderHi->Visible());
    lorderhiset = 0;
    m->OrderHi->SetText("4");
    EXPECT_EQ(lorderhiset, 1);
    EXPECT_EQ(order_edit_last, 0);
    type_text(m->Order, "6");
    EXPECT_EQ(order_edit_last, 1);
}

// Each click marks G(s) and the circuits stale; with real-time updates on it also recomputes the
// open frequency window (which computes G(s) afresh, so the stale mark is read with them off).
TEST_F(HandlerTest, OptionClicksInvalidateAndRedraw) {
    TFreqGraf* display = open_frequency_display();
    for (TCheckBox* box : {m->Equal, m->EvenOrder, m->LinStop}) {
        for (const std::uint8_t automatic : {0, 1}) {
            auto_update = automatic;
            gs.val = 1;
            lhavecir = 1;
            box->SetChecked(!box->Checked());
            if (!automatic) {
                EXPECT_EQ(gs.val, 0) << box->Name();
            }
            EXPECT_EQ(lhavecir, 0) << box->Name();
            EXPECT_EQ(redrawn(display), automatic != 0) << box->Name();
        }
    }
}

// The twelve option handlers have their own names, which the settings loader, the design-file
// reader and the design panel call: each resets the design and redraws.
TEST_F(HandlerTest, NamedOptionHandlersResetAndRedraw) {
    TFreqGraf* display = open_frequency_display();
    using handler = void (TMain::*)(TObject*);
    for (handler h : {&TMain::EqualClick, &TMain::BesEquiClick, &TMain::DelTimeClick, &TMain::GausTransClick,
                      &TMain::EvenOrderClick, &TMain::EvenPassClick, &TMain::EvenStopClick, &TMain::EquwClick,
                      &TMain::ConstrictPassbandClick, &TMain::BandSelectClick, &TMain::CustomClick,
                      &TMain::LinStopClick}) {
        for (const std::uint8_t automatic : {0, 1}) {
            auto_update = automatic;
            gs.val = 1;
            lhavecir = 1;
            (m->*h)(m);
            if (!automatic) {
                EXPECT_EQ(gs.val, 0);
            }
            EXPECT_EQ(lhavecir, 0);
            EXPECT_EQ(redrawn(display), automatic != 0);
        }
    }
}

// A digital Custom design on the z-domain definition with no denominator is an FIR design.
TEST_F(HandlerTest, CustomZDomainNumeratorLinesGiveTheOrder) {
    impl("Digital");
    type("Custom");
    refresh();
    select(m->CusDef, m->CusDef->Items()->Strings(2));  // "Act Z", "ActZ" once relabelled
    m->CusDen->SetText("");
    m->CusNum->SetText("1\n2\n3");
    EXPECT_EQ(fir_mode, 1);
    EXPECT_EQ(norder, 2);
    EXPECT_TRUE(m->Ntaps->Visible());
    EXPECT_FALSE(m->Order->Visible());
    m->CusDen->SetText("1");  // a denominator: an IIR design again
    EXPECT_EQ(fir_mode, 0);
    EXPECT_TRUE(m->Order->Visible());
}

// The form's "Act Z" and the refresh's "ActZ" are the same definition for the computation.
TEST_F(HandlerTest, BothLabelsOfTheZDomainDefinitionCount) {
    impl("Digital");
    type("Custom");
    refresh();
    for (const char* label : {"Act Z", "ActZ"}) {
        m->CusDef->Items()->SetStrings(2, label);
        select(m->CusDef, label);
        EXPECT_TRUE(custom_z_definition(m->CusDef)) << label;
    }
    select(m->CusDef, "Act S");
    EXPECT_FALSE(custom_z_definition(m->CusDef));
}

// ---- the distributed topology list

class TopologyTest : public SpecEditTest {
protected:
    void SetUp() override {
        SpecEditTest::SetUp();
        impl("Distrib");
        refresh();
        m->ETDistribTop->Show();
        TRg = TRl = 50;
        lopas_topology.clear();
        bpass_topology.clear();
    }
    std::vector<std::string> offered() { return m->ETDistribTop->Items()->items(); }
    void select_topology(const std::string& name) {
        m->ETDistribTop->SetItemIndex(m->ETDistribTop->Items()->IndexOf(name));
        m->ETDistribTopChange(m->ETDistribTop);
    }
};

TEST_F(TopologyTest, BandPassOffers) {
    select(m->HiLoPass, "Band Pass");
    itypes = 2;
    norder = 4;
    norderhi = 0;
    m->RefreshDistributedTopologies();
    EXPECT_EQ(offered(), (std::vector<std::string>{"Lumped Translation", "Inductor Translation", "Shunt Stub Resonators",
                                                   "Parallel Edge Coupled", "Hairpin", "Miniature Hairpin",
                                                   "Ring Resonator", "Interdigital", "Combline"}));
    EXPECT_EQ(m->ETDistribTop->ItemIndex(), 0);
    set_zero(1, 2, 0);
    m->RefreshDistributedTopologies();
    EXPECT_EQ(offered().size(), 2u);
    zeros.or = 0;
    itypes = 6;
    TRl = 50.001L;
    m->RefreshDistributedTopologies();
    EXPECT_EQ(offered(), (std::vector<std::string>{"Lumped Translation", "Inductor Translation", "Miniature Hairpin",
                                                   "Ring Resonator"}));
}

TEST_F(TopologyTest, LowPassSteppedImpedanceByOrder) {
    select(m->HiLoPass, "Low Pass");
    itypes = 6;
    norder = 5;
    m->RefreshDistributedTopologies();
    EXPECT_EQ(m->ETDistribTop->Items()->IndexOf("Stepped Impedance"), -1);
    norder = 6;
    m->RefreshDistributedTopologies();
    EXPECT_GE(m->ETDistribTop->Items()->IndexOf("Stepped Impedance"), 0);
}

TEST_F(TopologyTest, RememberedAndNamedSelections) {
    select(m->HiLoPass, "Band Pass");
    itypes = 2;
    norder = 4;
    m->RefreshDistributedTopologies();
    select_topology("Hairpin");
    EXPECT_EQ(bpass_topology, "Hairpin");
    select(m->HiLoPass, "Low Pass");
    m->RefreshDistributedTopologies();
    select(m->HiLoPass, "Band Pass");
    m->RefreshDistributedTopologies();
    EXPECT_EQ(m->ETDistribTop->Text(), "Hairpin");
    m->SelectDistributedTopology("Not Offered");
    EXPECT_EQ(m->ETDistribTop->ItemIndex(), -1);
}

}  // namespace

namespace {

class SpinnerTest : public SpecEditTest {
protected:
    // Moves a bar one position up (towards zero) or down (away from zero).
    static void move(TScrollBar* bar, int delta) { bar->SetPosition(bar->Position() + delta); }
};

TEST_F(SpinnerTest, ConstrictionStaysWithinOneAndNinetyNinePercent) {
    text(m->FCon, "1%");
    move(m->FConTab, 1);
    EXPECT_EQ(parse_value(m->FCon->Text()), 1);
    move(m->FConTab, -1);
    EXPECT_EQ(parse_value(m->FCon->Text()), 2);
    move(m->FConTab, -1);
    EXPECT_EQ(parse_value(m->FCon->Text()), 3);
    text(m->FCon, "99%");
    move(m->FConTab, -1);
    EXPECT_EQ(parse_value(m->FCon->Text()), 99);
}

TEST_F(SpinnerTest, OrderStaysWithinOneAndTwenty) {
    text(m->Order, "20");
    move(m->OrderTab, -1);
    EXPECT_EQ(m->Order->Text(), "20");
    move(m->OrderTab, 1);
    EXPECT_EQ(m->Order->Text(), "19");
    EXPECT_EQ(norder, 19);  // the edit's handler ran
    text(m->Order, "1");
    move(m->OrderTab, 1);
    EXPECT_EQ(m->Order->Text(), "1");
}

}  // namespace

namespace {

class ValueEditTest : public SpecEditTest {};

TEST_F(ValueEditTest, EditsStoreTheirValues) {
    struct row {
        const char* what;
        TEdit* TMain::*edit;
        const char* typed;
        std::function<double()> stored;
        double expected;
    };
    const std::vector<row> rows{
        {"CutOffAtten", &TMain::CutOffAtten, "1.5", [] { return dbcut; }, -1.5},
        {"CutOffAtten negative", &TMain::CutOffAtten, "-2", [] { return dbcut; }, -2},
        {"RipRat", &TMain::RipRat, "-0.25", [] { return riprat; }, 0.25},
        {"FCon", &TMain::FCon, "40%", [] { return constrictval; }, 40},
        {"Ripple", &TMain::Ripple, "0.1", [] { return static_cast<double>(dbrip); }, -0.1},
        {"F4", &TMain::F4, "6", [] { return kaiscon; }, 6},
        {"AlpCos", &TMain::AlpCos, "0.5", [] { return alpcos; }, 0.5},
    };
    for (const row& r : rows) {
        type_text(m->*r.edit, r.typed);
        EXPECT_DOUBLE_EQ(r.stored(), r.expected) << r.what;
    }
}

TEST_F(ValueEditTest, ImplementationChangeKeepsThePrototypeUnlessTheDesignReshapes) {
    ks.val = gsproto.val = 1;
    click(m->FilImp, "Active");
    EXPECT_EQ(ks.val, 1);
    EXPECT_EQ(gsproto.val, 1);
    EXPECT_EQ(gz.val, 0);
    click(m->FilImp, "Lumped");
    check(m->ZigZag, true);
    click(m->FilImp, "Active");  // a checked "Zig Zag" reshapes the design: full reset
    EXPECT_EQ(ks.val, 0);
    check(m->ZigZag, false);
}

}  // namespace
