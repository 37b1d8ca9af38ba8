// The design panel's run and views on the real main window: a shape runs the main window's
// command, its result window stays hidden as the panel's view window and draws into the view's
// paint box; a run that shows no circuit blanks the view; the refresh lays the window out twice
// and draws once; the panel-mirroring byte comes back after a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/handler_guard.h"
#include "platform/images.h"
#include "export/lumped_netlist.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "synth/passive_run.h"
#include "synth/termination_search.h"
#include "ui/main_window/main_state.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/panel_targets.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"
#include "support/ngspice_run.h"

namespace {

// Dark pixels of the picture (the drawing's strokes and text; the backgrounds are light),
// sampled every third pixel.
int ink(TImage* box) {
    const TBitmap* b = box->Picture()->Graphic();
    if (b == nullptr) return 0;
    TCanvas* c = box->Canvas();
    int n = 0;
    for (int y = 0; y < b->Height(); y += 3)
        for (int x = 0; x < b->Width(); x += 3) {
            const TColor p = c->Pixels(x, y);
            if (p != clNone && (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 200) ++n;
        }
    return n;
}

// The picture's pixels, every third one.
std::vector<TColor> pixels(TImage* box) {
    std::vector<TColor> out;
    const TBitmap* b = box->Picture()->Graphic();
    if (b == nullptr) return out;
    for (int y = 0; y < b->Height(); y += 3)
        for (int x = 0; x < b->Width(); x += 3) out.push_back(box->Canvas()->Pixels(x, y));
    return out;
}

int graph_count() {
    int n = 0;
    for (int i = 0; i < Main->ComponentCount(); ++i)
        if (dynamic_cast<TFreqGraf*>(Main->Components(i)) != nullptr) ++n;
    return n;
}

int active_window_count() {
    int n = 0;
    for (const auto& w : Main->CirActWindows) n += w ? 1 : 0;
    return n;
}

class PanelViewsTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        calvera::ui::install_vanter_views();
    }
    void TearDown() override {
        VanterPanelFixture::TearDown();
    }
    TCirDraw* view() { return Main->CirDrawWindows[0].get(); }
    // A paint handler that counts the runs and whether each one would draw.
    void count_paints(TForm* w, std::uint8_t* mirroring) {
        auto inner = w->OnPaint;
        w->OnPaint = [this, inner, mirroring](TObject* s) {
            ++paints;
            if (*mirroring == 0) ++drawings;
            inner(s);
        };
    }
    int paints = 0, drawings = 0;
};

TEST_F(PanelViewsTest, FirstLumpedRunKeepsItsWindowHiddenInSlotZeroAndDrawsIntoTheView) {
    open();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Visible());
    for (std::size_t s = 1; s < circuit_slots; ++s) EXPECT_FALSE(Main->CirDrawWindows[s]) << s;
    EXPECT_EQ(w->ClientWidth(), panel().CirPaint->Width());
    EXPECT_EQ(w->ClientHeight(), panel().CirPaint->Height());
    EXPECT_EQ(w->PanelMirroring, 0);
    // The panel's graph is one of the window's and stays hidden, the pane too.
    ASSERT_TRUE(panel().FreqWindow);
    EXPECT_FALSE(panel().FreqWindow->Visible());
    EXPECT_TRUE(panel().FreqWindow.get() == w->FreqGraph.get() || panel().FreqWindow.get() == w->SparamGraph.get());
    EXPECT_FALSE(panel().FreqFrame->Visible());
    EXPECT_EQ(calvera::ui::panel_paint_box(w), panel().CirPaint);
    EXPECT_GT(ink(panel().CirPaint), 50);
    // No result window reaches the screen.
    EXPECT_FALSE(Main->AnyResultWindowVisible());
}

TEST_F(PanelViewsTest, ViewWindowsOutsideTheViewDrawOnThemselves) {
    open();
    EXPECT_EQ(calvera::ui::panel_paint_box(nullptr), nullptr);
    EXPECT_EQ(calvera::ui::panel_paint_box(Main), nullptr);
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    Main->VanterPanel->Click();  // back to the pages
    EXPECT_EQ(calvera::ui::panel_paint_box(w), nullptr);
}

TEST_F(PanelViewsTest, RefreshLaysOutTwiceAndDrawsOnce) {
    open();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    count_paints(w, &w->PanelMirroring);
    panel().CirPaint->Picture()->Assign(static_cast<const TPicture*>(nullptr));
    panel().VanterRefresh();
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(drawings, 1);
    EXPECT_GT(ink(panel().CirPaint), 50);
    EXPECT_FALSE(panel().FreqFrame->Visible());
    // The snapshot follows the design.
    EXPECT_TRUE(panel().current_snapshot() == calvera::vanter::snapshot_of(panel().current_choice()));
    // Guards: nothing runs.
    paints = drawings = 0;
    for (std::uint8_t* guard : {&layout_updating, &controls_updating}) {
        *guard = 1;
        panel().RefreshViews();
        *guard = 0;
    }
    EXPECT_EQ(paints, 0);
    // A view being copied refuses a nested refresh and the panel update.
    w->PanelMirroring = 1;
    panel().VanterRefresh();
    EXPECT_TRUE(calvera::ui::view_window_mirroring());
    EXPECT_EQ(paints, 0);
    w->PanelMirroring = 0;
}

TEST_F(PanelViewsTest, TheMainWindowIsRepaintedAfterARefreshExceptDuringItsFirstPaint) {
    open();
    ASSERT_NE(view(), nullptr);
    int main_paints = 0;
    auto inner = Main->OnPaint;
    Main->OnPaint = [&](TObject* s) {
        ++main_paints;
        inner(s);
    };
    count_paints(view(), &view()->PanelMirroring);
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        main_paints = paints = drawings = 0;
        Main->first_paint_pending = first;
        panel().VanterRefresh();
        EXPECT_EQ(main_paints, first ? 0 : 1);
        // The main window's paint does not draw the view again inside the refresh.
        EXPECT_EQ(drawings, 1);
    }
    Main->first_paint_pending = false;
    // Outside a refresh the main window's paint draws the view.
    drawings = 0;
    Main->Repaint();
    EXPECT_EQ(drawings, 1);
    Main->OnPaint = inner;
}

TEST_F(PanelViewsTest, AFailingPaintGivesTheMirroringByteBack) {
    open();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    auto inner = w->OnPaint;
    w->OnPaint = [](TObject*) { throw std::runtime_error("paint"); };
    EXPECT_THROW(panel().VanterRefresh(), std::runtime_error);
    EXPECT_EQ(w->PanelMirroring, 0);
    w->OnPaint = inner;
    panel().CirPaint->Picture()->Assign(static_cast<const TPicture*>(nullptr));
    panel().VanterRefresh();
    EXPECT_GT(ink(panel().CirPaint), 50);
    // Through the update the failure is reported and the automatic update byte comes back.
    w->OnPaint = [](TObject*) { throw std::runtime_error("paint"); };
    RecordingNoticeSink sink;
    auto_update = 1;
    panel().VanterUpdate(1);
    EXPECT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(w->PanelMirroring, 0);
    w->OnPaint = inner;
}

TEST_F(PanelViewsTest, AnnotationLinesAndBandFlagsAfterARun) {
    open();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    std::strcpy(w->record(lumped_window_rules::view_plain, 0).Annote1, "first line");
    std::strcpy(w->record(lumped_window_rules::view_plain, 0).Annote2, "second line");
    panel().BPass_But->Click();
    TCirDraw* n = view();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->Visible());
    EXPECT_EQ(std::string(n->record(lumped_window_rules::view_plain, 0).Annote1), "first line");
    EXPECT_EQ(std::string(n->record(lumped_window_rules::view_plain, 0).Annote2), "second line");
    EXPECT_EQ(n->Annote1->Text(), "first line");
    EXPECT_EQ(bpass, 1);
    EXPECT_EQ(lopas + hipas + bstop, 0);
    EXPECT_EQ(norderhi, 0);
    for (std::size_t s = 1; s < circuit_slots; ++s) EXPECT_FALSE(Main->CirDrawWindows[s]) << s;
}

TEST_F(PanelViewsTest, ViewGroupDelayChoosesWhichGraphThePanelFollows) {
    open();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(panel().ViewGroup->Visible());
    panel().ViewGroup->SetChecked(true);  // its click handler runs the view update
    ASSERT_TRUE(w->FreqGraph);
    EXPECT_EQ(panel().FreqWindow.get(), w->FreqGraph.get());
    panel().ViewGroup->SetChecked(false);
    ASSERT_TRUE(w->SparamGraph);
    EXPECT_EQ(panel().FreqWindow.get(), w->SparamGraph.get());
    EXPECT_FALSE(w->FreqGraph->Visible());
    EXPECT_FALSE(w->SparamGraph->Visible());
    // A view update makes no new graph.
    const int graphs = graph_count();
    panel().VanterUpdate(1);
    EXPECT_EQ(graph_count(), graphs);
}

TEST_F(PanelViewsTest, SinglyTerminatedAtTheSourceHidesViewGroupDelayForADistributedDesign) {
    open();
    panel().BaseDistrib->Click();
    // The lumped list keeps its rows under the distributed one; its choice still counts.
    TListBox* lumped = panel().TopoCirSelect;
    const int source = lumped->Items()->IndexOf("Singly Terminated at Source");
    ASSERT_GE(source, 0);
    lumped->SetItemIndex(source);
    panel().Butter_Basic->Click();
    TCirTline* w = Main->CirTlineWindows[0].get();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(panel().ViewGroup->Visible());
    ASSERT_TRUE(w->FreqGraph);
    EXPECT_EQ(panel().FreqWindow.get(), w->FreqGraph.get());
    // "at Load" counts only for the lumped implementation.
    lumped->SetItemIndex(lumped->Items()->IndexOf("Singly Terminated at Load"));
    panel().VanterUpdate(1);
    EXPECT_TRUE(panel().ViewGroup->Visible());
    EXPECT_EQ(panel().FreqWindow.get(), w->SparamGraph.get());
}

TEST_F(PanelViewsTest, ARefusedRunBlanksTheViewAndShowsNoEarlierCircuit) {
    open();
    ASSERT_NE(view(), nullptr);
    ASSERT_GT(ink(panel().CirPaint), 50);
    // The next run is refused after its notice: an even-order Chebyshev I between equal
    // terminations with neither "Comp Src" nor "Even Order Mod".
    const bool source_cmp = Main->SourceCmp->Checked(), even_order = Main->EvenOrder->Checked();
    panel().ForceOrder->SetChecked(true);
    panel().BasOrd->SetText("4");
    Main->SourceCmp->SetChecked(false);
    Main->EvenOrder->SetChecked(false);
    auto_update = 1;
    RecordingNoticeSink notices;
    panel().Cheb1_Basic->Click();
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1,
              "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits");
    EXPECT_EQ(view(), nullptr);
    for (std::size_t s = 1; s < circuit_slots; ++s) EXPECT_FALSE(Main->CirDrawWindows[s]) << s;
    EXPECT_EQ(ink(panel().CirPaint), 0);
    EXPECT_FALSE(panel().FreqWindow);
    EXPECT_EQ(auto_update, 1);
    // A view update without a window leaves the view blank.
    panel().VanterUpdate(1);
    EXPECT_EQ(ink(panel().CirPaint), 0);
    // The next accepted run shows the design again.
    panel().ForceOrder->SetChecked(false);
    Main->SourceCmp->SetChecked(source_cmp);
    Main->EvenOrder->SetChecked(even_order);
    panel().Butter_Basic->Click();
    ASSERT_NE(view(), nullptr);
    EXPECT_GT(ink(panel().CirPaint), 50);
}

// A forced order above the limit stops the run at its notice: nothing is synthesised, and no
// second notice ("Unable to Compute Desired Filter") follows the first. The view shows no
// circuit, so the earlier design is not taken for the refused one. The largest order runs.
TEST_F(PanelViewsTest, AForcedOrderAboveTheLimitStopsTheRunWithOneNotice) {
    open();
    ASSERT_NE(view(), nullptr);
    panel().ForceOrder->SetChecked(true);
    for (const char* order : {"21", "40"}) {
        panel().BasOrd->SetText(order);
        RecordingNoticeSink notices;
        panel().Butter_Basic->Click();
        ASSERT_EQ(notices.notices.size(), 1u) << order << ": " << notices.notices.back().line1;
        EXPECT_EQ(notices.notices[0].line1, "Maximum Allowable Order for Analog and IIR Filters is 20") << order;
        EXPECT_EQ(view(), nullptr) << order;
        EXPECT_EQ(ink(panel().CirPaint), 0) << order;
    }
    panel().BasOrd->SetText("20");
    RecordingNoticeSink notices;
    panel().Butter_Basic->Click();
    for (const notice& n : notices.notices) ADD_FAILURE() << n.title << " / " << n.line1;
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->Working->param.norder, 20);
    EXPECT_GT(ink(panel().CirPaint), 50);
}

TEST_F(PanelViewsTest, ReopeningThePanelKeepsTheViewWithoutANewRun) {
    open();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    const unsigned runs = passive_result_passes;
    Main->VanterPanel->Click();
    EXPECT_EQ(vanter_mode, 0);
    Main->VanterPanel->Click();
    EXPECT_EQ(vanter_mode, 1);
    EXPECT_EQ(view(), w);
    EXPECT_EQ(passive_result_passes, runs);
    EXPECT_GT(ink(panel().CirPaint), 50);
}

TEST_F(PanelViewsTest, ReopeningWithTheViewGoneStartsThePanelAfresh) {
    open();
    ASSERT_NE(view(), nullptr);
    for (bool view_gone : {false, true}) {
        SCOPED_TRACE(view_gone);
        Main->VanterPanel->Click();
        // A hidden response window of the pages: only a fresh start closes it.
        Main->ContFreqWindow = CreateForm<TFreqGraf>(Main);
        if (view_gone) release_window(Main->CirDrawWindows[0]);
        Main->VanterPanel->Click();
        EXPECT_EQ(static_cast<bool>(Main->ContFreqWindow), !view_gone);
        release_window(Main->ContFreqWindow);
    }
}

TEST_F(PanelViewsTest, DistributedActiveAndDigitalViewsDrawIntoTheirPaintBoxes) {
    open();
    struct row {
        TSpeedButton* TVanterBasic::*button;
        TImage* TVanterBasic::*box;
        const char* name;
    } rows[] = {{&TVanterBasic::BaseDistrib, &TVanterBasic::TrnPaint, "distributed"},
                {&TVanterBasic::BaseActive, &TVanterBasic::ActPaint, "active"},
                {&TVanterBasic::BaseDigital, &TVanterBasic::DigPaint, "digital"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingNoticeSink sink;
        (panel().*r.button)->Click();
        EXPECT_GT(ink(panel().*r.box), 50);
        EXPECT_FALSE(Main->AnyResultWindowVisible());
        EXPECT_TRUE(sink.reports.empty());
    }
    ASSERT_TRUE(GZfunc);
    EXPECT_FALSE(GZfunc->Visible());
    // Switched capacitor: the active view shows the window of the chosen item plus 10.
    panel().BaseSwCap->Click();
    EXPECT_EQ(panel().ActiveWindowSlot, Main->SwitchType->ItemIndex() + 10);
    EXPECT_GE(panel().ActiveWindowSlot, 10);
    EXPECT_TRUE(Main->CirActWindows[static_cast<std::size_t>(panel().ActiveWindowSlot)]);
    EXPECT_GT(ink(panel().ActPaint), 50);
}

// Every implementation, class and shape the panel offers: no failure report, the result windows
// stay off the screen, and the view shows a drawing or is blank with no view window.
TEST_F(PanelViewsTest, EveryImplementationClassAndShapeLeavesAConsistentView) {
    // A refused design is read for its blank view alone: the page's changes tried for the
    // refusal's advice are the refusal tests' (DistributedDesigns), so they are not tried here.
    const byte_guard no_changes(try_refusal_changes, std::uint8_t{0});
    open();
    struct impl {
        TSpeedButton* TVanterBasic::*button;
        TImage* TVanterBasic::*box;
    } impls[] = {{&TVanterBasic::BaseLumped, &TVanterBasic::CirPaint},
                 {&TVanterBasic::BaseDistrib, &TVanterBasic::TrnPaint},
                 {&TVanterBasic::BaseActive, &TVanterBasic::ActPaint},
                 {&TVanterBasic::BaseSwCap, &TVanterBasic::ActPaint},
                 {&TVanterBasic::BaseDigital, &TVanterBasic::DigPaint}};
    TSpeedButton* TVanterBasic::*classes[] = {&TVanterBasic::LoPas_But, &TVanterBasic::HiPas_But,
                                              &TVanterBasic::BPass_But, &TVanterBasic::BStop_But};
    TSpeedButton* TVanterBasic::*shapes[] = {&TVanterBasic::Butter_Basic, &TVanterBasic::Cheb1_Basic,
                                             &TVanterBasic::Cheb2_Basic, &TVanterBasic::Elliptic_Basic,
                                             &TVanterBasic::Bessel_Basic};
    for (int i = 0; i < 5; ++i) {
        (panel().*impls[i].button)->Click();
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s < 5; ++s) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(c) + " " + std::to_string(s));
                RecordingNoticeSink sink;
                // A class button runs the shape already chosen again: it is pressed once, when the
                // class changes, and each shape of the class is then pressed after the one before.
                if (s == 0) (panel().*classes[c])->Click();
                (panel().*shapes[s])->Click();
                EXPECT_TRUE(sink.reports.empty());
                EXPECT_FALSE(Main->AnyResultWindowVisible());
                const bool has_view = calvera::ui::view_window_mirroring() ||
                                      (i == 0 && Main->CirDrawWindows[0]) || (i == 1 && Main->CirTlineWindows[0]) ||
                                      (i >= 2 && i <= 3 && panel().ActiveWindowSlot >= 0 &&
                                       panel().ActiveWindowSlot < active_slots &&
                                       Main->CirActWindows[static_cast<std::size_t>(panel().ActiveWindowSlot)]) ||
                                      (i == 4 && GZfunc);
                if (!has_view) { EXPECT_EQ(ink(panel().*impls[i].box), 0); }
                else EXPECT_GT(ink(panel().*impls[i].box), 50);
                for (std::size_t k = 1; k < circuit_slots; ++k) {
                    EXPECT_FALSE(Main->CirDrawWindows[k]) << k;
                    EXPECT_FALSE(Main->CirTlineWindows[k]) << k;
                }
            }
    }
}

TEST_F(PanelViewsTest, TheFramesScrollBarPansADrawingWiderThanTheView) {
    open();
    panel().BaseActive->Click();
    TCirAct* w = Main->CirActWindows[static_cast<std::size_t>(panel().ActiveWindowSlot)].get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(calvera::ui::panel_scroll_bar(w), panel().ActScroll);
    EXPECT_EQ(calvera::ui::panel_scroll_bar(Main), nullptr);
    // The third-order active schematic is wider than the view: the frame's bar shows, the
    // window's own stays hidden.
    ASSERT_TRUE(panel().ActScroll->Visible());
    EXPECT_FALSE(w->ScrollBar->Visible());
    EXPECT_EQ(panel().ActScroll->Top() + panel().ActScroll->Height(), panel().ActFrame->ClientHeight());
    const std::vector<TColor> before = pixels(panel().ActPaint);
    panel().ActScroll->SetPosition(panel().ActScroll->Max());
    EXPECT_NE(pixels(panel().ActPaint), before);
    EXPECT_GT(ink(panel().ActPaint), 50);
    EXPECT_EQ(w->PanelMirroring, 0);
}

TEST_F(PanelViewsTest, LumpedAndDistributedUpdatesKeepTheGraphCountConstant) {
    open();
    for (TSpeedButton* TVanterBasic::*impl : {&TVanterBasic::BaseLumped, &TVanterBasic::BaseDistrib}) {
        (panel().*impl)->Click();
        const int graphs = graph_count();
        for (int i = 0; i < 30; ++i) panel().Butter_Basic->Click();
        EXPECT_EQ(graph_count(), graphs);
    }
}

TEST_F(PanelViewsTest, ActiveUpdatesKeepTheWindowAndGraphCountsConstant) {
    open();
    panel().BaseActive->Click();
    ASSERT_GE(panel().ActiveWindowSlot, 0);
    const int windows = active_window_count();
    const int graphs = graph_count();
    ASSERT_GE(windows, 1);
    for (int i = 0; i < 200; ++i) panel().Butter_Basic->Click();
    EXPECT_EQ(active_window_count(), windows);
    EXPECT_EQ(graph_count(), graphs);
    EXPECT_GT(ink(panel().ActPaint), 50);
}

TEST_F(PanelViewsTest, TheActiveSeparatorRowGivesOneNoticeAndDestroysNothing) {
    open();
    panel().BaseActive->Click();
    TCirAct* before = Main->CirActWindows[static_cast<std::size_t>(panel().ActiveWindowSlot)].get();
    ASSERT_NE(before, nullptr);
    const int windows = active_window_count();
    TListBox* list = panel().TopoActSelect;
    list->Items()->Add("--------------");
    list->SetItemIndex(list->Items()->Count() - 1);
    RecordingNoticeSink sink;
    panel().Butter_Basic->Click();
    int separator_notices = 0;
    for (const notice& n : sink.notices)
        if (n.title == "Error!" && n.line1 == "Select an Active Implementation") ++separator_notices;
    EXPECT_EQ(separator_notices, 1);
    EXPECT_EQ(active_window_count(), windows);
    EXPECT_EQ(Main->CirActWindows[static_cast<std::size_t>(panel().ActiveWindowSlot)].get(), before);
}

// Outside truth: the panel's third-order Butterworth low pass at 1 GHz between 50 Ω, run from
// the view window's netlist in ngspice: |V(load)/E|² = 1/4 · 1/(1 + (f/fc)⁶).
TEST_F(PanelViewsTest, ViewWindowNetlistMatchesTheButterworthResponseInNgspice) {
    if (calvera::testing::find_ngspice().empty()) GTEST_SKIP() << "ngspice not installed";
    open();
    panel().BasOrd->SetText("3");
    panel().Butter_Basic->Click();
    TCirDraw* w = view();
    ASSERT_NE(w, nullptr);
    const circuit& c = w->record(lumped_window_rules::view_plain, 0);
    std::vector<std::string> lines;
    write_netlist_analysis(c, netlist_graph_range{}, lines);
    // The source drives node 1 with 1 V through the source resistor; the load resistor is the
    // last resistor line. The analysis becomes 0.5, 1, 1.5 and 2 GHz.
    std::string text, load_line;
    for (const std::string& l : lines) {
        if (l.rfind(".AC", 0) == 0) break;
        if (!l.empty() && (l[0] == 'R' || l[0] == 'r')) load_line = l;
        text += l + "\n";
    }
    text += ".AC LIN 4 0.5E9 2E9\n.end\n";
    std::istringstream fields(load_line);
    std::string name;
    int a = 0, b = 0;
    fields >> name >> a >> b;
    const int load = a != 0 ? a : b;
    ASSERT_GT(load, 1) << text;
    const auto run = calvera::testing::simulate_nodes(text, {load});
    ASSERT_EQ(run.points.size(), 4u) << run.log << text;
    for (const auto& p : run.points) {
        const double ratio = p.f / 1e9;
        const double expected_db = 10 * std::log10(0.25 / (1 + std::pow(ratio, 6)));
        EXPECT_NEAR(20 * std::log10(std::abs(p.v[0])), expected_db, 0.01) << p.f;
    }
    EXPECT_NEAR(10 * std::log10(0.25 / (1 + std::pow(0.5, 6))), -6.09, 0.005);
}

}  // namespace
