// The design panel's active view on the real main window with real active-circuit windows: the
// slot the view shows, what each action on the view does to its window, the copy of the
// window's controls onto the view, the C key, and the view window's netlist in ngspice.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "active/delivered_check.h"
#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "export/active_netlist.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/graphs/frequency_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/active_view.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/panel_targets.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "ui/main_window/window_placement.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"
#include "support/ngspice_run.h"

namespace {

class ActiveViewTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
        open();
    }
    TVanterAct& view() { return *dynamic_cast<TVanterAct*>(panel().ActFrame); }
    TCirAct* window() { return calvera::ui::active_slot_window(panel().ActiveWindowSlot); }
    // The active implementation with the panel's list on `topology`, synthesised.
    void design(const char* topology, const char* shape = "Butter") {
        panel().BaseActive->Click();
        choose(panel().TopoActSelect, topology);
        run_shape(shape);
    }
    void choose(TListBox* list, const char* text) {
        const int i = list->Items()->IndexOf(text);
        ASSERT_GE(i, 0) << text;
        list->SetItemIndex(i);
    }
    void run_shape(const std::string& shape) {
        if (shape == "Elliptic")
            panel().Elliptic_Basic->Click();
        else
            panel().Butter_Basic->Click();
    }
    // An elliptic band pass in MFB.
    void elliptic_mfb_band_pass() {
        panel().BaseActive->Click();
        panel().BPass_But->Click();
        choose(panel().TopoActSelect, "MFB");
        run_shape("Elliptic");
    }
    // A Butterworth band pass as a GIC ladder, which the panel's run refuses (its coupled-resonator
    // form only approximates the band pass).
    void refused_design() {
        panel().BaseActive->Click();
        panel().BPass_But->Click();
        choose(panel().TopoActSelect, "GIC Ladder");
        run_shape("Butter");
    }
    // Counts the window's paint runs and those that draw.
    void count_paints(TCirAct* w) {
        auto inner = w->OnPaint;
        w->OnPaint = [this, inner, w](TObject* s) {
            ++paints;
            if (w->PanelMirroring == 0) ++drawings;
            inner(s);
        };
    }
    int paints = 0, drawings = 0;
};

TEST_F(ActiveViewTest, TheSlotFollowsTheImplementationChoice) {
    panel().BaseActive->Click();
    const int expected[] = {0, 1, 6, 2, 3, 7, 4, 5, 8};
    for (int item = 0; item < 9; ++item) {
        Main->ActType->SetItemIndex(item);
        EXPECT_EQ(calvera::ui::panel_active_slot(), expected[item]) << item;
    }
    Main->ActType->SetItemIndex(-1);
    EXPECT_EQ(calvera::ui::panel_active_slot(), -1);
    panel().BaseSwCap->Click();
    for (int item = 0; item < 2; ++item) {
        Main->SwitchType->SetItemIndex(item);
        EXPECT_EQ(calvera::ui::panel_active_slot(), 10 + item) << item;
    }
    Main->SwitchType->SetItemIndex(-1);
    EXPECT_EQ(calvera::ui::panel_active_slot(), 9);
}

TEST_F(ActiveViewTest, ANegativeSlotStopsTheRefreshBeforeTheSlotIsChosenAgain) {
    design("Thomas 1");
    ASSERT_EQ(panel().ActiveWindowSlot, 0);
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    count_paints(w);
    panel().ActiveWindowSlot = -1;
    panel().FreqFrame->SetVisible(true);
    panel().VanterRefresh();
    EXPECT_EQ(panel().ActiveWindowSlot, -1);
    EXPECT_EQ(paints, 0);
    EXPECT_FALSE(panel().FreqFrame->Visible());
    // A slot of 0 or more, even a wrong one: chosen anew from the implementation, drawn.
    panel().ActiveWindowSlot = 5;
    panel().VanterRefresh();
    EXPECT_EQ(panel().ActiveWindowSlot, 0);
    EXPECT_EQ(drawings, 1);
}

TEST_F(ActiveViewTest, SwitchedCapacitorWithoutAChoiceStoresSlotNineAndDrawsNothing) {
    panel().BaseSwCap->Click();
    ASSERT_GE(panel().ActiveWindowSlot, 10);
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    count_paints(w);
    Main->SwitchType->SetItemIndex(-1);
    panel().VanterRefresh();
    EXPECT_EQ(panel().ActiveWindowSlot, 9);
    EXPECT_EQ(paints, 0);
}

TEST_F(ActiveViewTest, WithAnEmptySlotTheViewChangesNothingAnywhere) {
    design("Thomas 1");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    count_paints(w);
    panel().ActiveWindowSlot = 9;
    RecordingNoticeSink sink;
    const bool zoom = w->Zoom->Checked();
    view().Annotate->Click();
    view().NetList->Click();
    view().ResDef1->Click();
    view().Zoom->SetChecked(!view().Zoom->Checked());
    view().SigDig->SetText("7");
    view().ScrollBar->SetPosition(5);
    view().ActPaintMouseDown(panel().ActPaint, mbLeft, {}, 10, 10);
    EXPECT_FALSE(w->AnnoteBox->Visible());
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_EQ(w->Zoom->Checked(), zoom);
    EXPECT_NE(w->SigDig->Text(), "7");
    EXPECT_EQ(w->Selection.dragging, 0);
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(sink.notices.empty());
}

TEST_F(ActiveViewTest, WhileTheWindowIsCopiedOnlyScrollsAndMouseEventsReachIt) {
    design("Sallen & Key");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    count_paints(w);
    w->PanelMirroring = 1;
    const bool zoom = w->Zoom->Checked();
    const std::string digits = w->SigDig->Text();
    view().Annotate->Click();
    view().NetList->Click();
    view().Zoom->SetChecked(!view().Zoom->Checked());
    view().SigDig->SetText("9");
    view().Annote1->SetText("typed");
    view().PartsSel->SetItemIndex(3);
    view().PartsSel->OnChange(view().PartsSel);
    EXPECT_FALSE(w->AnnoteBox->Visible());
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_EQ(w->Zoom->Checked(), zoom);
    EXPECT_EQ(w->SigDig->Text(), digits);
    EXPECT_NE(w->Annote1->Text(), "typed");
    EXPECT_EQ(w->PartsSel->ItemIndex(), 0);
    EXPECT_EQ(paints, 0);
    // The scroll moves the window's bar, without drawing.
    w->ScrollBar->SetParams(0, 0, 500);
    view().ScrollBar->SetParams(0, 0, 500);
    view().ScrollBar->SetPosition(40);
    EXPECT_EQ(w->ScrollBar->Position(), 40);
    EXPECT_EQ(drawings, 0);
    // The mouse reaches the window.
    view().ActPaintMouseDown(panel().ActPaint, mbLeft, {}, 12, 14);
    EXPECT_EQ(w->Selection.dragging, 1);
    EXPECT_EQ(w->Selection.down_x, 12);
    view().ActPaintMouseUp(panel().ActPaint, mbLeft, {}, 12, 14);
    EXPECT_EQ(w->Selection.dragging, 0);
    w->PanelMirroring = 0;
    // Clear again: a scroll draws.
    view().ScrollBar->SetPosition(60);
    EXPECT_EQ(w->ScrollBar->Position(), 60);
    EXPECT_EQ(drawings, 1);
}

TEST_F(ActiveViewTest, FollowUpsRefreshAndUpdateOnlyWithoutANoticeShowing) {
    design("Sallen & Key");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    count_paints(w);
    // "Export" (item 0): the window does nothing with it; the view refreshes and updates.
    view().ExportFil->SetItemIndex(0);
    view().ExportFil->OnChange(view().ExportFil);
    EXPECT_EQ(drawings, 2);
    // "Restore" redraws the window, refreshes the view and updates the panel, which refreshes
    // again; with a notice in the message strip it does not update.
    drawings = 0;
    view().ResDef1->Click();
    const int updated = drawings;
    drawings = 0;
    Main->ErrorMemo->SetVisible(true);
    view().ResDef1->Click();
    EXPECT_EQ(drawings, updated - 1);
    EXPECT_GE(drawings, 1);
    Main->ErrorMemo->SetVisible(false);
    // "CST >" does nothing at all.
    drawings = paints = 0;
    view().CSTdirect->Click();
    EXPECT_EQ(paints, 0);
    EXPECT_FALSE(view().CSTdirect->Enabled());
    // "Fit": the window's box follows and the window paints twice.
    paints = 0;
    view().Zoom->SetChecked(!w->Zoom->Checked());
    EXPECT_EQ(w->Zoom->Checked(), view().Zoom->Checked());
    EXPECT_GE(paints, 2);
}

TEST_F(ActiveViewTest, ToolsActOnTheHiddenWindowAndTheViewFollows) {
    design("Sallen & Key");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    view().NetList->Click();
    EXPECT_TRUE(w->NetBox->Visible());
    EXPECT_TRUE(view().NetBox->Visible());
    EXPECT_EQ(view().DataNet->Lines()->Text(), w->DataNet->Lines()->Text());
    EXPECT_FALSE(view().ExportFil->Visible());
    view().CloseNet->Click();
    EXPECT_FALSE(w->NetBox->Visible());
    EXPECT_FALSE(view().NetBox->Visible());
    view().Annotate->Click();
    ASSERT_TRUE(view().AnnoteBox->Visible());
    view().Annote1->SetText("first line");
    view().Annote2->SetText("second");
    view().OKannote->Click();
    EXPECT_FALSE(view().AnnoteBox->Visible());
    EXPECT_STREQ(w->Current().Annote1, "first line");
    EXPECT_STREQ(w->Original().Annote2, "second");
    // The digits show as the window counts them (never "0"), and follow the view.
    EXPECT_EQ(view().SigDig->Text(), w->SigDig->Text());
    EXPECT_NE(view().SigDig->Text(), "0");
    view().SigDig->SetText("6");
    EXPECT_EQ(w->Current().param.sigdig, 6);
    EXPECT_FALSE(w->Visible());
}

// The view copies what the window shows, whatever that is: random window states in every slot.
TEST_F(ActiveViewTest, TheViewCopiesTheWindowsControlsInEverySlot) {
    std::mt19937 random(129);
    const TColor fore = static_cast<TColor>(design_objects().active_palette.forecolor);
    const char* topologies[] = {"Thomas 1", "Thomas 2", "Akerberg", "Sallen & Key", "MFB",
                                "Leap Frog", "Parallel", "GIC Biquad", "GIC Ladder"};
    std::vector<int> shown;
    for (const char* t : topologies) {
        SCOPED_TRACE(t);
        design(t);
        shown.push_back(panel().ActiveWindowSlot);
        TCirAct* w = window();
        ASSERT_NE(w, nullptr);
        const bool net = random() % 2 == 0;
        w->NetBox->SetVisible(net);
        w->NetBox->SetLeft(static_cast<int>(random() % 50));
        w->AnnoteBox->SetVisible(!net && random() % 2 == 0);
        w->Annote1->SetText("a" + std::to_string(random() % 1000));
        w->SigDig->SetText(std::to_string(1 + random() % 9));
        w->PartsSel->SetItemIndex(static_cast<int>(random() % 9));
        w->Label1->SetCaption("D" + std::to_string(random() % 10));
        w->print->SetCaption("P" + std::to_string(random() % 10));
        w->Frequency->SetVisible(true);
        w->Zoom->SetChecked(random() % 2 == 0);
        w->Zoom->SetColor(clRed);
        panel().VanterRefresh();
        TVanterAct& v = view();
        EXPECT_EQ(v.NetBox->Visible(), w->NetBox->Visible());
        EXPECT_EQ(v.NetBox->Left(), w->NetBox->Left());
        EXPECT_EQ(v.AnnoteBox->Visible(), w->AnnoteBox->Visible());
        EXPECT_EQ(v.Annote1->Text(), w->Annote1->Text());
        EXPECT_EQ(v.SigDig->Text(), w->SigDig->Text());
        EXPECT_EQ(v.PartsSel->ItemIndex(), w->PartsSel->ItemIndex());
        EXPECT_EQ(v.PartsSel->Items()->Count(), w->PartsSel->Items()->Count());
        EXPECT_EQ(v.Label1->Caption(), w->Label1->Caption());
        EXPECT_EQ(v.print->Caption(), w->print->Caption());
        EXPECT_EQ(v.print->Left(), w->print->Left());
        EXPECT_EQ(v.print->Width(), w->print->Width());
        EXPECT_EQ(v.print->Font()->Size(), w->print->Font()->Size());
        EXPECT_EQ(v.Monte->Visible(), w->Monte->Visible());
        EXPECT_EQ(v.Zoom->Checked(), w->Zoom->Checked());
        EXPECT_EQ(v.Zoom->Color(), fore);
        for (TButton* b : {v.Frequency, v.Zin, v.Time, v.Exit, v.Save, v.Tavikdirect, v.GS, v.Sensitive})
            EXPECT_FALSE(b->Visible()) << b->Name();
        if (net) {
            EXPECT_EQ(v.DataNet->Lines()->Text(), w->DataNet->Lines()->Text());
        }
        // The response graph takes the options of this slot.
        const int k = active_slot_index(panel().ActiveWindowSlot);
        ASSERT_GE(k, 0);
        EXPECT_EQ(pending_graph_init, &design_objects().act_freq_init[k]);
        ASSERT_TRUE(panel().FreqWindow);
        EXPECT_EQ(panel().FreqWindow->settings, &design_objects().act_freq_init[k]);
        // A choice made on the frequency view lands in this slot's record.
        auto* pane = dynamic_cast<TVanterFreq*>(panel().FreqFrame);
        ASSERT_NE(pane, nullptr);
        const bool db = !pane->dB->Checked();
        pane->dB->SetChecked(db);
        EXPECT_EQ(design_objects().act_freq_init[k].flag[data_init::flag_index::dB], db ? 1 : 0);
        EXPECT_EQ(w->PanelMirroring, 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 6, 2, 3, 7, 4, 5, 8}));
}

TEST_F(ActiveViewTest, SwitchedCapacitorVariantsTakeTheirOwnSlotAndRecord) {
    panel().BaseSwCap->Click();
    for (bool parallel : {false, true}) {
        panel().SwParallel->SetChecked(parallel);
        panel().Butter_Basic->Click();
        const int slot = parallel ? 11 : 10;
        ASSERT_EQ(panel().ActiveWindowSlot, slot);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(pending_graph_init, &design_objects().act_freq_init[slot - 1]);
        EXPECT_EQ(calvera::ui::panel_paint_box(window()), panel().ActPaint);
    }
}

TEST_F(ActiveViewTest, ARunWithoutACircuitTakesTheToolsAwayWithTheDrawing) {
    design("MFB");
    ASSERT_TRUE(view().print->Visible());
    // The active synthesis refuses a Butterworth band-pass GIC ladder ("Unable to Synthesize
    // Desired GIC Ladder Filter"): the view is blank and offers no tools that would act on nothing.
    refused_design();
    ASSERT_EQ(window(), nullptr) << "the synthesis found a circuit";
    for (TControl* c : std::initializer_list<TControl*>{view().print, view().Copy, view().NetList, view().ExportFil,
                                                        view().SigDig, view().Zoom})
        EXPECT_FALSE(c->Visible()) << c->Name();
    // The next run with a circuit brings them back.
    choose(panel().TopoActSelect, "MFB");
    run_shape("Butter");
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(view().print->Visible());
}

TEST_F(ActiveViewTest, ARefusedRunLeavesTheSlotsDigitsForItsNextWindow) {
    // The slot's first run is refused: its window is made and closed unseen.
    refused_design();
    ASSERT_EQ(window(), nullptr);
    choose(panel().TopoActSelect, "MFB");
    run_shape("Butter");
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->SigDig->Text(), "4");
    EXPECT_EQ(view().SigDig->Text(), "4");
}

// The panel gives MFB its positive-feedback enhancement (ratio 2). The notch stages of an elliptic
// band pass cannot take it (their forms with R8 come out with negative parts), so they are built
// without it: the run delivers, the circuit is G(s) times one constant and every part positive.
TEST_F(ActiveViewTest, TheEllipticMfbBandPassFromThePanelBuildsItsNotchesWithoutTheEnhancement) {
    elliptic_mfb_band_pass();
    EXPECT_TRUE(Main->Acompyes->Checked());
    EXPECT_EQ(Main->Acomp->Text(), "2");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    Actcir& c = w->Current();
    ASSERT_EQ(c.val, 1);
    const long double w0 = c.param.cutfr;
    const complexl k = c.response_at(w0) / gs.evaluate(complexl(0.0L, w0));
    for (const long double f : {0.3L, 0.8L, 0.9L, 0.95L, 1.0L, 1.05L, 1.1L, 1.25L, 3.0L}) {
        const complexl want = gs.evaluate(complexl(0.0L, f * w0)) * k;
        EXPECT_LT(abs(c.response_at(f * w0) - want), 1e-9L * abs(k)) << static_cast<double>(f);
    }
    int notches = 0;
    for (int i = 1; i <= c.nbiq; ++i) {
        const astage& s = c.stages[i];
        const bool notch = s.type == stage_mfb && s.Rpres[6];
        notches += notch;
        if (notch) { EXPECT_EQ(s.Rpres[8], 0) << "stage " << i << " has the enhancement"; }
        for (int j = 0; j < 27; ++j) {
            if (s.Rpres[j]) { EXPECT_GE(s.R[j], 0.0L) << "stage " << i << " R" << j; }
            if (s.Cpres[j]) { EXPECT_GT(s.C[j], 0.0L) << "stage " << i << " C" << j; }
        }
    }
    EXPECT_GE(notches, 2) << "the zero pairs are MFB notch stages";
}

// A Butterworth band stop in MFB or GIC biquad is built of notch stages alone, whose notch forms
// fix their gains: only "Final Gain Stage" brings the request. The panel leaves it ticked, so the
// design comes out with the main window's "Filter Gain" as its pass-band peak and G(s)'s shape.
TEST_F(ActiveViewTest, NotchOnlyBandStopsFromThePanelReachTheRequestedGain) {
    for (const char* topology : {"MFB", "GIC Biquad"}) {
        RecordingNoticeSink sink;
        panel().BaseActive->Click();
        panel().BStop_But->Click();
        choose(panel().TopoActSelect, topology);
        run_shape("Butter");
        EXPECT_TRUE(Main->Afingain->Checked()) << topology;
        for (const notice& n : sink.notices) ADD_FAILURE() << topology << ": " << n.line1 << " / " << n.line2;
        TCirAct* w = window();
        ASSERT_NE(w, nullptr) << topology;
        Actcir& c = w->Current();
        ASSERT_NE(c.val, 0) << topology;
        bool valid = true;
        const long double peak = circuit_peak(c, valid);
        ASSERT_TRUE(valid) << topology;
        const long double gain = parse_value(Main->Again->Text());
        EXPECT_NEAR(static_cast<double>(20.0L * log10l(peak / gain)), 0.0, 0.01) << topology;
        // The shape: G(s) times one constant, across the notch.
        const long double w0 = c.param.cutfr;
        const complexl k = c.response_at(1e-3L * w0) / gs.evaluate(complexl(0.0L, 1e-3L * w0));
        for (const long double f : {0.01L, 0.5L, 0.9L, 0.97L, 1.03L, 1.1L, 2.0L, 100.0L}) {
            const complexl want = gs.evaluate(complexl(0.0L, f * w0)) * k;
            EXPECT_LT(abs(c.response_at(f * w0) - want), 1e-6L * abs(k)) << topology << " " << static_cast<double>(f);
        }
    }
}

TEST_F(ActiveViewTest, TheViewsAnnotationLinesGoIntoTheNextRunsWindow) {
    design("Sallen & Key");
    view().Annote1->SetText("bench rig 3");
    view().Annote2->SetText("rev B");
    run_shape("Butter");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Annote1->Text(), "bench rig 3");
    EXPECT_EQ(w->Annote2->Text(), "rev B");
    EXPECT_STREQ(w->Current().Annote1, "bench rig 3");
    EXPECT_STREQ(w->Current().Annote2, "rev B");
}

TEST_F(ActiveViewTest, CopyTakesTheWholeSchematicOrTheBoxDraggedOverTheView) {
    design("Sallen & Key");
    ASSERT_NE(window(), nullptr);
    services_.clipboard.set_text("user text");
    view().Copy->Click();
    ASSERT_TRUE(services_.clipboard.bitmap().has_value());
    const int whole = services_.clipboard.bitmap()->width;
    // A box dragged over the view: the region of the view's picture inside it.
    view().ActPaintMouseDown(panel().ActPaint, mbLeft, {}, 20, 30);
    view().ActPaintMouseMove(panel().ActPaint, {}, 120, 90);
    view().ActPaintMouseUp(panel().ActPaint, mbLeft, {}, 120, 90);
    services_.clipboard.set_text("user text");
    view().Copy->Click();
    ASSERT_TRUE(services_.clipboard.bitmap().has_value());
    EXPECT_EQ(services_.clipboard.bitmap()->width, 97);
    EXPECT_EQ(services_.clipboard.bitmap()->height, 57);
    EXPECT_NE(services_.clipboard.bitmap()->width, whole);
}

TEST_F(ActiveViewTest, TheCKeyCopiesFromTheScrollBarAndIsALetterInTheEdits) {
    design("Sallen & Key");
    ASSERT_NE(window(), nullptr);
    for (TWinControl* edit : {static_cast<TWinControl*>(view().Annote1), static_cast<TWinControl*>(view().Annote2),
                              static_cast<TWinControl*>(view().SenseFreq)}) {
        services_.clipboard.set_text("user text");
        EXPECT_EQ(edit->key_down_from_view(0x43, TShiftState{}), 0x43) << edit->Name();
        EXPECT_EQ(services_.clipboard.text(), "user text") << edit->Name();
    }
    services_.clipboard.set_text("user text");
    view().ScrollBar->key_down_from_view(0x43, TShiftState{});
    EXPECT_TRUE(services_.clipboard.bitmap().has_value());
    services_.clipboard.set_text("user text");
    view().print->key_down_from_view(0x41, TShiftState{});  // any other key: nothing
    EXPECT_EQ(services_.clipboard.text(), "user text");
}

// Outside truth: the panel's second-order Sallen-Key Butterworth low pass, the view's netlist run
// in ngspice: the response at the corner is 3.01 dB under the pass band.
TEST_F(ActiveViewTest, TheViewsNetlistGivesTheButterworthCornerInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    panel().BasOrd->SetText("2");
    design("Sallen & Key");
    TCirAct* w = window();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Current().param.norder, 2);
    // Twelve digits in the netlist, set through the view.
    view().SigDig->SetText("12");
    ASSERT_EQ(w->Current().param.sigdig, 12);
    view().NetList->Click();
    ASSERT_TRUE(view().NetBox->Visible());
    // The view shows the active netlist writer's text for the shown circuit.
    std::vector<std::string> expected;
    {
        // The main window's time range is the one it starts with (0 to 10 ns): not the user's,
        // so the transient covers the filter's own time scale.
        ASSERT_EQ(mint, 0.0);
        ASSERT_EQ(maxt, 1e-8);
        const netlist_graph_range range{minf, maxf, mint, maxt, false};
        expected = write_active_netlist(w->Current(), range);
    }
    std::vector<std::string> shown;
    for (int i = 0; i < view().DataNet->Lines()->Count(); ++i) shown.push_back(view().DataNet->Lines()->Strings(i));
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    EXPECT_EQ(shown, expected);
    // For ngspice: the cards dropped, the definitions after ".END" moved in front, the op-amp's
    // gain 1e7 (the check is of the values, not of the model), an AC sweep from fc / 100 to fc.
    const double fc = w->Current().param.cutfr / (2 * M_PI);
    std::string body, tail;
    bool after_end = false;
    int node = -1;
    for (const std::string& line : shown) {
        if (line == ".END") {
            after_end = true;
            continue;
        }
        if (line.rfind(".PLOT TRAN V(", 0) == 0) node = std::atoi(line.c_str() + 13);
        if (line.rfind(".PLOT", 0) == 0 || line.rfind(".TRAN", 0) == 0 || line.rfind(".AC", 0) == 0) continue;
        std::string l = line;
        if (l == "E0 3 0 1 2 1.E+8") l = "E0 3 0 1 2 1.E+7";
        (after_end ? tail : body) += l + "\n";
    }
    ASSERT_GT(node, 0);
    char sweep[96];
    std::snprintf(sweep, sizeof sweep, ".AC DEC 10 %.12g %.12g\n", fc / 100, fc);
    const std::string netlist = body + tail + sweep + ".end\n";
    const auto run = calvera::testing::simulate_nodes(netlist, {node});
    ASSERT_GE(run.points.size(), 2u) << run.log << netlist;
    const double pass = std::abs(run.points.front().v[0]);
    const double corner = std::abs(run.points.back().v[0]);
    EXPECT_NEAR(run.points.back().f, fc, fc * 1e-9);
    EXPECT_NEAR(20 * std::log10(corner / pass), -3.0103, 0.01) << netlist;
}

}  // namespace
