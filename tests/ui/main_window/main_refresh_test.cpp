// The control refresh as a whole: its guards, re-entry from the handlers it runs, what it leaves
// behind when a step throws, and that a second refresh after a change changes nothing more.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "refresh_test_support.h"

namespace {

using RefreshFrameTest = RefreshTest;

// A refresh that cannot run leaves the window exactly as it was.
struct guard_case {
    const char* name;
    std::function<void(TMain&)> set;
    std::function<void(TMain&)> clear;
};

void PrintTo(const guard_case& c, std::ostream* os) { *os << c.name; }

class RefreshGuard : public RefreshTest, public ::testing::WithParamInterface<guard_case> {};

TEST_P(RefreshGuard, ReturnsAtOnceAndChangesNothing) {
    type("Elliptic");  // a change the refresh would show
    const std::string before = refresh_snapshot(*m);
    GetParam().set(*m);
    refresh();
    GetParam().clear(*m);
    EXPECT_EQ(snapshot_difference(before, refresh_snapshot(*m)), "");
    // Once the guard is gone the change shows.
    refresh();
    EXPECT_TRUE(m->StopBand->Visible());
    EXPECT_EQ(itype, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, RefreshGuard,
    ::testing::Values(guard_case{"refresh_hold", [](TMain&) { refresh_hold = 1; }, [](TMain&) { refresh_hold = 0; }},
                      guard_case{"refresh_nesting", [](TMain&) { refresh_nesting = 1; },
                                 [](TMain&) { refresh_nesting = 0; }},
                      guard_case{"refresh_running", [](TMain&) { refresh_running = 1; },
                                 [](TMain&) { refresh_running = 0; }},
                      guard_case{"settings_loading", [](TMain& w) { w.settings_loading = true; },
                                 [](TMain& w) { w.settings_loading = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshFrameTest, SetsItsGuardsWhileItRunsAndRestoresThemAfter) {
    controls_updating = 0;
    auto_update = 1;
    // The class handler runs from inside the refresh (the forced low pass of a time-domain type)
    // and sees the refresh's state.
    std::uint8_t seen_controls = 9;
    std::uint8_t seen_running = 9;
    std::uint8_t seen_nesting = 9;
    std::uint8_t seen_auto = 9;
    m->HiLoPass->OnClick = [&](TObject*) {
        if (controls_updating) return;  // as every change handler does
        seen_controls = controls_updating;
        seen_running = refresh_running;
        seen_nesting = refresh_nesting;
        seen_auto = auto_update;
    };
    cls("High Pass");
    type("Delay");
    refresh();
    EXPECT_EQ(seen_controls, 0);  // cleared for the handler's run
    EXPECT_EQ(seen_running, 1);
    EXPECT_EQ(seen_nesting, 1);
    EXPECT_EQ(seen_auto, 0);
    EXPECT_EQ(controls_updating, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(refresh_running, 0);
    EXPECT_EQ(refresh_nesting, 0);
    EXPECT_EQ(m->HiLoPass->ItemIndex(), 0);
    EXPECT_FALSE(m->HiLoPass->Enabled());
    m->HiLoPass->OnClick = nullptr;
}

TEST_F(RefreshFrameTest, ARefreshAskedForByAHandlerItRunsReturnsAtOnce) {
    int depth = 0;
    int max_depth = 0;
    int calls = 0;
    m->HiLoPass->OnClick = [&](TObject*) {
        if (controls_updating) return;
        ++calls;
        ++depth;
        max_depth = std::max(max_depth, depth);
        const std::string before = refresh_snapshot(*m);
        m->RefreshControls();  // the handler's own refresh
        EXPECT_EQ(snapshot_difference(before, refresh_snapshot(*m)), "");
        --depth;
    };
    cls("Band Pass");
    type("Matched");
    refresh();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(max_depth, 1);
    m->HiLoPass->OnClick = nullptr;
}

// A step that throws: the exception reaches the caller, and no guard byte stays set, so the window
// keeps responding.
struct throw_case {
    const char* name;
    std::uint8_t controls_before;
    std::uint8_t auto_before;
};

void PrintTo(const throw_case& c, std::ostream* os) { *os << c.name; }

class RefreshException : public RefreshTest, public ::testing::WithParamInterface<throw_case> {};

TEST_P(RefreshException, LeavesNoGuardSet) {
    controls_updating = GetParam().controls_before;
    auto_update = GetParam().auto_before;
    const std::uint8_t busy_before = design_busy;
    m->HiLoPass->OnClick = [](TObject*) {
        if (!controls_updating) throw std::runtime_error("handler failed");
    };
    cls("Band Pass");
    type("Delay");
    EXPECT_THROW(refresh(), std::runtime_error);
    EXPECT_EQ(controls_updating, GetParam().controls_before);
    EXPECT_EQ(auto_update, GetParam().auto_before);
    EXPECT_EQ(refresh_running, 0);
    EXPECT_EQ(refresh_nesting, 0);
    EXPECT_EQ(refresh_hold, 0);
    EXPECT_EQ(design_busy, busy_before);
    // The next refresh runs in full.
    m->HiLoPass->OnClick = nullptr;
    controls_updating = 0;
    type("Elliptic");
    cls("Low Pass");
    refresh();
    EXPECT_EQ(itype, 6);
    EXPECT_TRUE(m->StopBand->Visible());
    EXPECT_TRUE(m->HiLoPass->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Guards, RefreshException,
                         ::testing::Values(throw_case{"FromAHandler", 0, 0}, throw_case{"WithUpdatesOn", 0, 1},
                                           throw_case{"InsideAProgramWrite", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefreshFrameTest, ZeroSequencingRunsOnceAndTheRequestIsCleared) {
    resequencing_zeros = 1;
    refresh();
    EXPECT_EQ(resequencing_zeros, 0);
}

TEST_F(RefreshFrameTest, MakesThePanelDesignStaleUnlessInAResize) {
    vanter_design_current = 1;
    m->resize_running = true;
    refresh();
    EXPECT_EQ(vanter_design_current, 1);
    m->resize_running = false;
    refresh();
    EXPECT_EQ(vanter_design_current, 0);
}

TEST_F(RefreshFrameTest, MatchingModeShowsTheMatchingControls) {
    Zmode = 1;
    check(m->PsZautofil, true);
    refresh();
    for (const char* name : {"Zmisc", "Type1", "Type2", "Zstubend", "ETZo", "ETZotxt", "PsZautofil",
                             "LoadPsRlTouchData", "ClearPsZdata", "LoadPsRgTouchData", "LoadTxTouchData",
                             "ClearTxZdata", "ZTerm", "ZTermtxt", "Tessaly"})
        EXPECT_TRUE(control(name)->Visible()) << name;
    EXPECT_FALSE(m->HiLoBox->Visible());  // no class in the matching mode
    check(m->PsZautofil, false);
    refresh();
    EXPECT_FALSE(m->ZTerm->Visible());
    EXPECT_FALSE(m->ZTermtxt->Visible());
    Zmode = 0;
    refresh();
    for (const char* name : {"Zmisc", "Type1", "PsZautofil", "ClearTxZdata", "ZTerm", "Tessaly"})
        EXPECT_FALSE(control(name)->Visible()) << name;
}

TEST_F(RefreshFrameTest, EditsAreOneRowHighAndSpinBarsSitBesideTheirEdits) {
    refresh();
    for (const char* name : {"Order", "F1", "F3", "Ripple", "GenResistor", "Srate", "Zeromax", "HairExt"})
        EXPECT_EQ(control(name)->Height(), row_height - 1) << name;
    EXPECT_EQ(m->OrderTab->Top(), m->Order->Top());
    EXPECT_EQ(m->OrderTab->Left(), m->Order->Left() + m->Order->Width());
    EXPECT_EQ(m->OrderTab->Height(), m->Order->Height());
    EXPECT_EQ(m->OrderTab->Visible(), m->Order->Visible());
    EXPECT_FALSE(m->OrderHiTab->Visible());  // OrderHi is hidden for a low pass
}

// The settle property: the refresh derives everything from the design and the controls, so a
// second refresh after a change finds nothing more to change. A few changes take one refresh more,
// where a rule reads a control that a later step of the same refresh sets (listed in `lag`).
struct settle_case {
    const char* name;
    std::function<void(RefreshTest&, TMain&)> change;
    // Extra refreshes the change takes: a rule that reads a control or class flag set by a later
    // step of the refresh sees it one refresh late.
    int lag = 0;
};

void PrintTo(const settle_case& c, std::ostream* os) { *os << c.name; }

class RefreshSettles : public RefreshTest, public ::testing::WithParamInterface<settle_case> {
public:
    using RefreshTest::check;
    using RefreshTest::cls;
    using RefreshTest::impl;
    using RefreshTest::select;
    using RefreshTest::text;
    using RefreshTest::type;
};

TEST_P(RefreshSettles, ASecondRefreshChangesNothing) {
    GetParam().change(*this, *m);
    refresh();
    for (int i = 0; i < GetParam().lag; ++i) refresh();
    const std::string settled = refresh_snapshot(*m);
    refresh();
    EXPECT_EQ(snapshot_difference(settled, refresh_snapshot(*m)), "");
}

const settle_case settle_cases[] = {
    {"Elliptic", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Elliptic"); }},
    {"ChebyshevII", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Chebyshev II"); }},
    {"Delay", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Delay"); }},
    {"Matched", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Matched"); }},
    {"RaisedCos", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Raised Cos"); }},
    {"Gaussian", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Gaussian"); }},
    {"Bessel", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Bessel"); }},
    {"Legendre", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Legendre"); }},
    {"Custom", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).type("Custom"); }},
    {"BandPassElliptic",
     [](RefreshTest& t, TMain&) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.type("Elliptic");
         s.cls("Band Pass");
     }},
    {"BandStop", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).cls("Band Stop"); }},
    {"HighPass", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).cls("High Pass"); }},
    {"Diplexer1",
     [](RefreshTest& t, TMain&) {
         rgvalue = 50;
         static_cast<RefreshSettles&>(t).cls("Diplexer 1");
     }},
    {"Diplexer2TwoBands",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.cls("Diplexer 2");
         s.select(w.DipType, "BP 2");
     }},
    {"Active", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).impl("Active"); }},
    {"ActiveMfbElliptic",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.impl("Active");
         s.type("Elliptic");
         s.select(w.ActType, "MFB");
     }},
    {"SwitchedCap", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).impl("SwCap"); }},
    {"Digital", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).impl("Digital"); }},
    {"DigitalFir",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.impl("Digital");
         s.select(w.IIRFIR, "FIR");
     }},
    {"SwitchedCapFir",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.impl("SwCap");
         s.check(w.SwFir, true);
     }},
    {"Distributed", [](RefreshTest& t, TMain&) { static_cast<RefreshSettles&>(t).impl("Distrib"); }},
    {"MultipleBands",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.cls("Band Pass");
         s.check(w.ClassesN, true);
     },
     // The class flags fold into the multi-band ones late in the refresh.
     1},
    {"AsymmetricBandPass",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.type("Elliptic");
         s.cls("Band Pass");
         s.check(w.Asymmetric, true);
     },
     // "Asymmetric" shows only after the type and class changed; the set-source option then
     // reads the node-capacitor and source-resistance options of the lumped page, set later.
     2},
    {"ConstrictedChebyshev",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.type("Chebyshev I");
         s.check(w.ConstrictPassband, true);
     },
     // The constriction edit follows the constriction flag, which the same step sets after it.
     1},
    {"StopBandByFrequency",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.type("Elliptic");
         s.select(w.StopBand, "Freq");
     }},
    {"ButterworthBandPassWithZeros",
     [](RefreshTest& t, TMain&) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.cls("Band Pass");
         set_zero(1, 1.5L, 0);
         set_zero(2, 2.5L, 0);
     }},
    {"UnequalTerminations",
     [](RefreshTest& t, TMain& w) {
         auto& s = static_cast<RefreshSettles&>(t);
         s.type("Chebyshev II");
         s.cls("Band Pass");
         rlvalue = 200;
         s.text(w.LoadResistor, "200");
         qind = 100;
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, RefreshSettles, ::testing::ValuesIn(settle_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using RefreshLayoutTest = RefreshTest;

TEST_F(RefreshLayoutTest, AMaximizedEmbeddedWindowCoversTheSpecificationPage) {
    m->SetFormStyle(fsMDIForm);
    refresh();
    EXPECT_TRUE(m->PanelMask->Visible());
    EXPECT_FALSE(m->AnyMdiChildMaximized(m));
    auto* child = new TForm(m);
    child->SetFormStyle(fsMDIChild);
    child->SetWindowState(wsMaximized);
    EXPECT_TRUE(m->AnyMdiChildMaximized(m));
    refresh();
    EXPECT_FALSE(m->PanelMask->Visible());
    for (const char* name : {"FilType", "HiLoBox", "FilAttBox", "FreqBox", "LimitsBox", "CustomBox", "DataBox", "Zbox",
                             "MagBox", "DigBox", "Passive_Tabs", "Trans_Tabs", "Active_Tabs", "Switch", "Ideal"})
        EXPECT_FALSE(control(name)->Visible()) << name;
    // A plain form never counts, whatever it owns.
    m->SetFormStyle(fsNormal);
    EXPECT_FALSE(m->AnyMdiChildMaximized(m));
    delete child;
    refresh();
    EXPECT_FALSE(m->PanelMask->Visible());
    EXPECT_TRUE(m->LimitsBox->Visible());
    EXPECT_TRUE(m->FreqBox->Visible());
}

TEST_F(RefreshLayoutTest, TimeDomainFirWindowsLockTheClassAndTheRate) {
    impl("Digital");
    select(m->IIRFIR, "FIR");
    refresh();
    cls("Band Pass");
    select(m->FIRType, "Matched Filter");
    refresh();
    EXPECT_EQ(ftype, 13);
    EXPECT_EQ(m->HiLoPass->ItemIndex(), 0);
    EXPECT_FALSE(m->HiLoPass->Enabled());
    EXPECT_FALSE(m->ClassesN->Visible());
    EXPECT_FALSE(m->Frequency->Enabled());
    EXPECT_EQ(m->F1->Hint(), "Enter Desired Time");
    EXPECT_TRUE(lfrinv);
    select(m->FIRType, "Kaiser");
    refresh();
    EXPECT_TRUE(m->HiLoPass->Enabled());
    EXPECT_TRUE(m->Frequency->Enabled());
    EXPECT_FALSE(lfrinv);
}

}  // namespace
