// The distributed, active, switched-capacitor and digital pages' handlers in the main window:
// values reach the design in their units, the pairs stay consistent, the results are marked
// stale and the open windows are re-synthesised: the windows are opened by the pages' buttons
// and a re-synthesis is a pass of the real command that fills them again (a line window) or a
// circuit the window's command synthesised afresh (an active or switched-capacitor window).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit/lines/line_state.h"
#include "circuit/lines/width_table.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "numeric/constants.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "../resynthesis_support.h"

namespace {

class ImplementationPagesTest : public ResynthesisTest {
protected:
    // The page of the implementation in front, its result window opened by the page's button,
    // real-time updates on.
    void page(const std::string& name) {
        show_page(name);
        impl(name);
        if (name == "Distrib") {
            synthesise(m->DrawTrans);
            ASSERT_TRUE(m->CirTlineWindows[1] && m->CirTlineWindows[1]->Visible());
        }
        if (name == "Active") {
            active = open_active(m->ActType, m->DrawActive, "Thomas 1");
            ASSERT_TRUE(active);
        }
        if (name == "SwCap") {
            // A pass band the default switch rate (10 GHz) samples.
            quietly([&] { type_text(m->F1, "1G"); });
            active = open_active(m->SwitchType, m->DrawSwitch, "Cascade");
            ASSERT_TRUE(active);
        }
        impl(name);
        rebuilt(active.get());
        count_from_here();
        auto_update = 1;
    }
    unsigned line_runs() const { return runs(); }
    void hide_line_windows() {
        for (TRef<TCirTline>& w : m->CirTlineWindows)
            if (w) w->Hide();
    }
    TRef<TCirAct> active;  // the active or switched-capacitor window of the page
};

TEST_F(ImplementationPagesTest, LineTerminationsAndTheLineImpedance) {
    page("Distrib");
    struct termination_case {
        const char* source;
        const char* load;
        long double rg, rl, zo;
    };
    const termination_case cases[] = {
        {"50", "0", 50, 5e16L, 50},  // an open load: the line follows the source
        {"50", "75", 50, 75, 75},
        {"0", "100", 0, 100, 100},
    };
    for (const termination_case& c : cases) {
        type_text(m->ETRl, "1");
        type_text(m->ETRg, c.source);
        type_text(m->ETRl, c.load);
        EXPECT_EQ(TRg, c.rg) << c.source;
        EXPECT_EQ(TRl, c.rl) << c.load;
        EXPECT_EQ(TZo, c.zo) << c.load;
    }
    EXPECT_GT(line_runs(), 0u);
    // In matching mode "Line Zo" supplies the source.
    Zmode = 1;
    type_text(m->ETZo, "37");
    EXPECT_EQ(TRg, 37);
    Zmode = 0;
}

TEST_F(ImplementationPagesTest, LinePairsStayConsistent) {
    page("Distrib");
    check(m->Tseries, false);
    check(m->Tshunt, true);
    count_from_here();
    m->Tshunt->SetChecked(false);
    EXPECT_TRUE(m->Tseries->Checked());
    EXPECT_EQ(line_runs(), 2u);  // once in each handler of the pair
    check(m->ETrad, true);
    check(m->ETdel, false);
    count_from_here();
    m->ETdel->SetChecked(true);
    EXPECT_TRUE(m->ETdel->Checked());
    EXPECT_FALSE(m->ETrad->Checked());
    EXPECT_EQ(line_runs(), 1u);  // the radial box's handler found the guard set
    EXPECT_EQ(controls_updating, 0);
}

TEST_F(ImplementationPagesTest, LineOptionsMarkStaleAndReRun) {
    page("Distrib");
    for (TCheckBox* box : {m->ETsegs, m->ETequal, m->ETsplit, m->ETStubEqu, m->ETSetAlias, m->ETcomb}) {
        count_from_here();
        lhavetrn = 1;
        box->SetChecked(!box->Checked());
        EXPECT_EQ(line_runs(), 1u) << box->Name();
        // Marked stale: the run synthesised afresh (with the results current the command would
        // only have redrawn the windows) and left the new results current.
        EXPECT_EQ(lhavetrn, 1) << box->Name();
    }
    // While a design is read nothing runs.
    design_loading = 1;
    count_from_here();
    m->ETequal->SetChecked(!m->ETequal->Checked());
    design_loading = 0;
    EXPECT_EQ(line_runs(), 0u);
}

TEST_F(ImplementationPagesTest, VsgAnalysisFollowsFromTheLinePage) {
    page("Distrib");
    m->Trn_Gen_Bias->SetChecked(true);
    EXPECT_TRUE(m->GenBias->Checked());
    EXPECT_EQ(vsg_analysis, 1);
    m->Trn_Gen_Bias->SetChecked(false);
    EXPECT_FALSE(m->GenBias->Checked());
    EXPECT_EQ(vsg_analysis, 0);
}

TEST_F(ImplementationPagesTest, LineQualityFactors) {
    page("Distrib");
    type_text(m->ETlq, "120");
    type_text(m->ETcq, "1k");
    EXPECT_EQ(line_losses[0], 120);
    EXPECT_EQ(line_losses[1], 1000);
}

TEST_F(ImplementationPagesTest, SubstrateGeometryIsCheckedBeforeAReRun) {
    page("Distrib");
    struct substrate_case {
        TEdit* edit;
        const char* text;
        unsigned runs;
    };
    text(m->Strip_Thick, "2.54 um");
    text(m->Diel_Height, "1.27 mm");
    const substrate_case cases[] = {
        {m->Strip_Thick, "0", 0},       // no conductor
        {m->Strip_Thick, "2 mm", 0},    // thicker than the dielectric
        {m->Strip_Thick, "17 um", 1},
        {m->Diel_Height, "1.5", 0},     // a dielectric 1.5 m high
        {m->Diel_Height, "1.27 mm", 1}, // back to the board (no filter's lines follow its
                                        // ladder on a dielectric 1.5 m high)
        {m->Cover_Height, "1.5", 1},    // a cover may be that high
        {m->Suspend_Height, "0", 0},
    };
    for (const substrate_case& c : cases) {
        count_from_here();
        lhavetrn = 1;
        implementation.transline = 1;
        type_text(c.edit, c.text);
        EXPECT_EQ(line_runs(), c.runs) << c.edit->Name() << " " << c.text;
        // Stale in every case; a run makes the new results current.
        EXPECT_EQ(lhavetrn, c.runs) << c.edit->Name() << " " << c.text;
    }
}

// The physical type without its handler, as a test's starting point.
void quiet_physical_type(TMain* m, int item) {
    layout_updating = 1;
    m->PhysType->SetItemIndex(item);
    layout_updating = 0;
}

TEST_F(ImplementationPagesTest, PhysicalTypeLaysOutTheSubstrateAndReappliesTheLimits) {
    page("Distrib");
    quiet_physical_type(m, 1);
    check(m->ETlimits, true);
    check(m->ETCover, false);
    text(m->WidMax, "5 mm");
    ETunits = 0;
    struct type_case {
        const char* item;
        bool cover_shown, unbalanced_shown, suspend_shown;
        long double upper_limit;
        bool current;  // the re-run builds the design (else it is refused with its reason)
    };
    const type_case cases[] = {
        {"Microstrip", true, false, false, 0.005L, true},
        {"Suspend", true, false, true, 0.005L, true},
        {"RGLC", false, false, false, 0, true},  // no physical line: no limit
        // The stripline cannot present the inductors' impedance on this substrate: the re-run is
        // refused with its reason.
        {"Stripline", false, true, false, 0.005L, false},
    };
    // A refused re-run is not run again with the page's other choices here: those runs are the
    // refusal's own, and this counts the handlers' re-runs.
    byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    for (const type_case& c : cases) {
        line_width_table_state().valid = true;
        const long builds = line_width_table_state().builds;
        count_from_here();
        lhavetrn = 1;
        RecordingNoticeSink sink;
        click(m->PhysType, c.item);
        EXPECT_EQ(sink.notices.size(), c.current ? 0u : 1u) << c.item;
        // The width table is not kept: marked invalid, or built afresh by the re-run.
        EXPECT_TRUE(!line_width_table_state().valid || line_width_table_state().builds > builds) << c.item;
        EXPECT_EQ(line_runs(), 1u) << c.item;  // one re-run: the limits add none of their own
        EXPECT_EQ(lhavetrn, c.current ? 1 : 0) << c.item;  // stale, then current after a built run
        EXPECT_EQ(auto_update, 1) << c.item;
        EXPECT_EQ(layout_updating, 0) << c.item;
        EXPECT_EQ(m->ETCover->Visible(), c.cover_shown) << c.item;
        EXPECT_EQ(m->ETUnbal->Visible(), c.unbalanced_shown) << c.item;
        EXPECT_EQ(m->Suspend_Height->Visible(), c.suspend_shown) << c.item;
        EXPECT_EQ(applied_limits[0], c.upper_limit) << c.item;
        EXPECT_EQ(lines_state().width_upper_limit, c.upper_limit) << c.item;
    }
    // While the controls are rebuilt the type changes nothing.
    count_from_here();
    line_width_table_state().valid = true;
    const long builds = line_width_table_state().builds;
    quiet_physical_type(m, 2);
    EXPECT_TRUE(line_width_table_state().valid);
    EXPECT_EQ(line_width_table_state().builds, builds);
    EXPECT_EQ(line_runs(), 0u);
    // With no line window on screen nothing re-runs: the type's own mark on the table is seen.
    hide_line_windows();
    line_width_table_state().valid = true;
    click(m->PhysType, selected_text(m->PhysType) == "Microstrip" ? "Suspend" : "Microstrip");
    EXPECT_FALSE(line_width_table_state().valid);
    EXPECT_EQ(line_runs(), 0u);
}

TEST_F(ImplementationPagesTest, GeometryLimitsInMetresAndApplyLimitsReRunsOnce) {
    page("Distrib");
    quiet_physical_type(m, 2);
    check(m->ETlimits, true);
    struct limit_case {
        TEdit* edit;
        int which, unit;
        const char* text;
        long double entered;
    };
    const limit_case cases[] = {
        {m->WidMax, 0, 3, "10", 0.000254L},  // mils
        {m->WidMin, 1, 0, "60 um", 60e-6L},
        {m->GapMax, 2, 2, "1", 0.0254L},     // inches
        {m->GapMin, 3, 1, "0", 0},           // no limit
    };
    for (const limit_case& c : cases) {
        ETunits = c.unit;
        count_from_here();
        type_text(c.edit, c.text);
        EXPECT_NEAR(static_cast<double>(entered_limits[c.which]), static_cast<double>(c.entered), 1e-15) << c.text;
        EXPECT_EQ(applied_limits[c.which], entered_limits[c.which]) << c.text;
        EXPECT_EQ(line_runs(), 1u) << c.text;
    }
    EXPECT_NEAR(static_cast<double>(lines_state().width_upper_limit), 0.000254, 1e-15);
    EXPECT_NEAR(static_cast<double>(lines_state().width_lower_limit), 60e-6, 1e-18);
    // The texts are read in the page's unit when the limits are applied again: mils here.
    ETunits = 3;
    // "Apply Limits" off: every applied limit is 0, the entered ones stay, and one re-run.
    count_from_here();
    m->ETlimits->SetChecked(false);
    EXPECT_EQ(line_runs(), 1u);
    EXPECT_EQ(limits_applying, 0);
    for (int which = 0; which < 4; ++which) EXPECT_EQ(applied_limits[which], 0) << which;
    EXPECT_EQ(lines_state().width_upper_limit, 0);
    EXPECT_NEAR(static_cast<double>(entered_limits[0]), 0.000254, 1e-15);
    // On again: applied, once more one re-run.
    count_from_here();
    m->ETlimits->SetChecked(true);
    EXPECT_EQ(line_runs(), 1u);
    EXPECT_EQ(applied_limits[0], entered_limits[0]);
    // A design being read stores nothing through the handlers.
    design_loading = 1;
    type_text(m->WidMax, "20");
    design_loading = 0;
    EXPECT_NEAR(static_cast<double>(entered_limits[0]), 0.000254, 1e-15);
    // The radial "Apply Limits" re-runs once too.
    count_from_here();
    m->ETradlimits->SetChecked(!m->ETradlimits->Checked());
    EXPECT_EQ(line_runs(), 1u);
    ETunits = 0;
}

TEST_F(ImplementationPagesTest, DielectricMaterialsSetErVelocityAndLoss) {
    page("Distrib");
    quiet_physical_type(m, 2);
    refresh();
    check(m->ER_Loss, true);
    ASSERT_TRUE(m->ER_Loss->Visible());
    // A pick: Er, the second list, the loss list and the velocity, with one re-run.
    count_from_here();
    line_width_table_state().valid = true;
    const long builds = line_width_table_state().builds;
    m->ETVo_Select->select_from_view(2);  // GaAs
    EXPECT_EQ(m->ETVo->Text(), "12.9");
    EXPECT_EQ(m->ETVo_Select2->ItemIndex(), 2);
    EXPECT_EQ(m->Diel_Loss_Select->Text(), "GaAs:                       0.0005");
    EXPECT_NEAR(static_cast<double>(PVo), 100.0 / std::sqrt(12.9), 1e-12);
    EXPECT_NEAR(static_cast<double>(TVo), 299792458.0 / std::sqrt(12.9), 1e-4);
    EXPECT_TRUE(!line_width_table_state().valid || line_width_table_state().builds > builds);
    EXPECT_EQ(line_runs(), 1u);
    EXPECT_EQ(controls_updating, 0);
    // With no line window on screen nothing re-runs: the pick's own mark on the table is seen.
    hide_line_windows();
    line_width_table_state().valid = true;
    m->ETVo_Select->select_from_view(1);
    EXPECT_FALSE(line_width_table_state().valid);
    EXPECT_EQ(line_runs(), 1u);
    for (TRef<TCirTline>& w : m->CirTlineWindows)
        if (w) w->Show();
    m->ETVo_Select->select_from_view(2);  // GaAs again, with its window
    EXPECT_EQ(line_runs(), 2u);
    // A typed value in the second list reaches the first list and the velocity.
    count_from_here();
    m->ETVo_Select2->text_from_view("3.5");
    EXPECT_EQ(m->ETVo_Select->ItemIndex(), -1);
    EXPECT_EQ(m->ETVo_Select->Text(), "3.5");
    EXPECT_EQ(m->ETVo->Text(), "3.5");
    EXPECT_NEAR(static_cast<double>(PVo), 100.0 / std::sqrt(3.5), 1e-12);
    EXPECT_EQ(line_runs(), 1u);
    // An Er of 0 stores no velocity.
    m->ETVo_Select->text_from_view("0");
    EXPECT_NEAR(static_cast<double>(PVo), 100.0 / std::sqrt(3.5), 1e-12);
    // The lists open three times as wide and close at their own width, text unselected.
    const int width = m->ETVo_Select2->Width();
    m->ETVo_Select2->drop_down_from_view();
    EXPECT_EQ(m->ETVo_Select2->DropDownWidth(), 3 * width);
    m->ETVo_Select2->SetSelLength(3);
    m->ETVo_Select2->close_up_from_view();
    EXPECT_EQ(m->ETVo_Select2->DropDownWidth(), width);
    EXPECT_EQ(m->ETVo_Select2->SelLength(), 0);
    EXPECT_EQ(m->ETVo_Select2->Width(), width);
}

TEST_F(ImplementationPagesTest, RadialAdjustmentsExcludeEachOther) {
    page("Distrib");
    check(m->ETadjradlen, true);
    check(m->ETadjradwid, false);
    m->ETadjradwid->SetChecked(true);
    EXPECT_TRUE(m->ETadjradwid->Checked());
    EXPECT_FALSE(m->ETadjradlen->Checked());
    EXPECT_EQ(controls_updating, 0);
}

TEST_F(ImplementationPagesTest, ActiveGainAndConstants) {
    page("Active");
    struct edit_case {
        TEdit* edit;
        const char* text;
        bool runs;
    };
    const edit_case cases[] = {
        {m->Again, "2", true}, {m->Arcon, "20k", true}, {m->Acomp, "3", true},
        // A zero gain or resistance only marks the results stale (last: the command would be
        // refused with them on the page).
        {m->Arcon, "0", false}, {m->Again, "0", false},

    };
    for (const edit_case& c : cases) {
        implementation.active = 1;
        type_text(c.edit, c.text);
        EXPECT_EQ(rebuilt(active.get()), c.runs) << c.edit->Name() << " " << c.text;
    }
}

TEST_F(ImplementationPagesTest, TCapsNameTheEqualPartsBox) {
    page("Active");
    check(m->Tcaps, false);  // (the box has no guard: its handler runs here too)
    rebuilt(active.get());
    m->Tcaps->SetChecked(true);
    EXPECT_EQ(m->PosPart->Caption(), "Equal Caps Gain");
    EXPECT_TRUE(rebuilt(active.get()));
    m->Tcaps->SetChecked(false);
    EXPECT_EQ(m->PosPart->Caption(), "Equal Resis Gain");
    EXPECT_TRUE(rebuilt(active.get()));
}

TEST_F(ImplementationPagesTest, SwitchedCapacitorEditsRegraphAndReRun) {
    page("SwCap");
    TFreqGraf* display = open_frequency_display();
    rebuilt(active.get());
    type_text(m->Sgain, "3");
    EXPECT_TRUE(redrawn(display));
    EXPECT_TRUE(rebuilt(active.get()));
    type_text(m->Srate, "0");
    EXPECT_FALSE(rebuilt(active.get()));
    m->SwOpAmpSet->Click();
    EXPECT_TRUE(m->SwOpAmpDef->Visible());
    m->SwActSet->Click();
    EXPECT_FALSE(m->SwOpAmpDef->Visible());
}

TEST_F(ImplementationPagesTest, DataTransmissionTypesKeepTheUsersRate) {
    page("Digital");
    select(m->IIRFIR, "FIR");
    refresh();
    select(m->FIRType, "Hamming ");
    m->FIRTypeClick(m->FIRType);
    const long double user_interval = sample_interval;
    ASSERT_NE(user_interval, 0);
    m->FIRType->SetItemIndex(m->FIRType->Items()->IndexOf("Matched Filter"));
    // N samples per cut-off period (N: the order of the FIR design).
    ASSERT_GT(norder, 0);
    const double data_interval = static_cast<double>(two_pi / (cutfr * static_cast<long double>(norder)));
    EXPECT_NEAR(sample_interval, data_interval, 1e-12 * data_interval);
    EXPECT_NEAR(static_cast<double>(m->read_value(m->Frequency)), 1 / data_interval, 1e-9 / data_interval);
    m->FIRType->SetItemIndex(m->FIRType->Items()->IndexOf("Hamming "));
    EXPECT_EQ(sample_interval, user_interval);
    EXPECT_NEAR(static_cast<double>(m->read_value(m->Frequency)), static_cast<double>(1 / user_interval),
                static_cast<double>(1e-9 / user_interval));
}

TEST_F(ImplementationPagesTest, TapSpinnersStopAtTheirLimits) {
    struct spin_case {
        TEdit* edit;
        TScrollBar* bar;
        const char* start;
        int limit;
    };
    const spin_case cases[] = {{m->Nataps, m->NatapsTab, "199", 201}, {m->Ntaps, m->NtapsTab, "9999", 10001},
                               {m->FIRtaps, m->FIRtapsTab, "10000", 10001}};
    for (const spin_case& c : cases) {
        c.bar->SetPosition(100);  // a first step from where the bar was
        text(c.edit, c.start);
        for (int i = 0; i < 5; ++i) c.bar->SetPosition(c.bar->Position() - 1);  // up: away from zero
        EXPECT_EQ(c.edit->Text(), std::to_string(c.limit)) << c.edit->Name();
    }
}

}  // namespace
