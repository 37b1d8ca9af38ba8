// The panel update on the real main window: its guards, the graph range it derives, the shape,
// band and implementation buttons that end in it, the order controls, the graph options, the
// main window's refresh steps for the panel, and its failure handling. The design run and the
// views are counting doubles in the update's hook record.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/vanter/panel_links.h"
#include "ui/vanter/vanter_panel.h"
#include "../ui_test_support.h"
#include "panel_fixture.h"

namespace {

// 2π. minf and maxf hold angular frequencies, so the tests divide by this to compare in Hz: a
// typed "100 MHz" is stored as 1e8 · 2π.
constexpr double rad_per_hz = 6.283185307179586;
using calvera::ui::vanter_links;

// Replaces the update's three working steps with counters, so a test can tell which steps ran and
// how often without a real design or drawing. The counters run on until reset_counts, which tests
// call after open() so that what opening the panel triggers is left out.
class PanelUpdateTest : public VanterPanelFixture {
protected:
    void SetUp() override {
        VanterPanelFixture::SetUp();
        // Clears the whole record first: hooks not set below, such as view_painting, stay empty
        // unless a test installs them.
        vanter_links = {};
        vanter_links.prepare_views = [this](TVanterBasic&) { ++prepared; };
        vanter_links.run_design = [this](TVanterBasic&) { ++designed; };
        vanter_links.show_views = [this](TVanterBasic&) { ++shown; };
    }
    void TearDown() override {
        // The hooks capture this fixture while the record is global. Left in place, a later call
        // would write to the counters of a destroyed object.
        vanter_links = {};
        // Also global. A byte still set here would swallow the first update of the next test.
        skip_vanter_update = 0;
        VanterPanelFixture::TearDown();
    }
    void reset_counts() { prepared = designed = shown = 0; }
    int prepared = 0, designed = 0, shown = 0;
    // Built with the fixture, before SetUp, so it also collects notices raised while the panel
    // opens. Its list grows until a test clears it.
    RecordingNoticeSink sink;
};

TEST_F(PanelUpdateTest, GuardBytesReturnBeforeTheDesignIsReset) {
    open();
    // One guard is set at a time, so each byte has to stop the update alone.
    for (std::uint8_t* guard : {&layout_updating, &controls_updating}) {
        reset_counts();
        *guard = 1;
        panel().VanterUpdate(0);
        *guard = 0;
        // The counters cannot go negative, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(designed + prepared + shown, 0);
    }
    // The view being painted: nothing either.
    vanter_links.view_painting = [](TVanterBasic&) { return true; };
    reset_counts();
    // A known value other than 0, so an early return that left the byte cleared would show.
    auto_update = 1;
    panel().VanterUpdate(0);
    EXPECT_EQ(designed + prepared, 0);
    EXPECT_EQ(auto_update, 1);
    vanter_links.view_painting = nullptr;
    // A full update runs every step; mode 1 leaves out the design run.
    panel().VanterUpdate(0);
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(shown, 1);
    panel().VanterUpdate(1);
    // The counts are not reset between the two calls: designed staying at 1 while shown reaches 2
    // is what separates mode 1 from mode 0.
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(auto_update, 1);  // put back
    EXPECT_EQ(ldb, 1);
    EXPECT_EQ(norderhi, 0);
}

// The byte works once: the update that finds it set clears it and returns, and the next one runs
// in full.
TEST_F(PanelUpdateTest, SkipByteLetsOneUpdatePass) {
    open();
    reset_counts();
    skip_vanter_update = 1;
    panel().VanterUpdate(0);
    EXPECT_EQ(skip_vanter_update, 0);
    EXPECT_EQ(designed + prepared + shown, 0);
    panel().VanterUpdate(0);
    EXPECT_EQ(designed, 1);
}

TEST_F(PanelUpdateTest, SettingsDialogCopyOnlyPreparesItsOrderControls) {
    TVanterBasic& copy = *Initialize->MainBasic;
    // The three controls start out opposite to what is expected below, so the end state has to
    // come from the call.
    copy.ForceOrder->SetEnabled(true);
    copy.ForceOrder->SetChecked(false);
    copy.Zeros->SetVisible(true);
    auto_update = 1;
    // Wrong on purpose as well: the 1 and 0 checked later must be written by the update.
    ldb = 0;
    norderhi = 3;
    // Read after the box is unchecked, because that click may rewrite the cell. The update checks
    // the box again and still has to leave this key alone.
    const std::string key = copy.Requirements->Cells(0, 2);
    reset_counts();
    copy.VanterUpdate(0);
    EXPECT_FALSE(copy.Zeros->Visible());
    EXPECT_EQ(copy.Zeros->Left(), copy.ForceOrder->Left());
    EXPECT_EQ(copy.Zeros->Top(), copy.ForceOrder->Top() + copy.ForceOrder->Height() + 10);
    EXPECT_EQ(copy.BasOrdTab->Left(), copy.BasOrd->Left() + copy.BasOrd->Width());
    EXPECT_TRUE(copy.ForceOrder->Checked());
    EXPECT_FALSE(copy.ForceOrder->Enabled());
    EXPECT_EQ(ldb, 1);
    EXPECT_EQ(norderhi, 0);
    EXPECT_EQ(auto_update, 1);
    EXPECT_EQ(copy.Requirements->Cells(0, 2), key);
    EXPECT_EQ(designed + prepared + shown, 0);
}

TEST_F(PanelUpdateTest, AutomaticGraphRangeByClass) {
    open();
    struct row {
        void (TVanterBasic::*button)(TObject*);
        double min_hz, max_hz;
        const char* min_text;
        const char* max_text;
    } rows[] = {
        {&TVanterBasic::LoPas_ButClick, 0.5e9, 4e9, nullptr, nullptr},
        {&TVanterBasic::HiPas_ButClick, 0.25e9, 2e9, nullptr, nullptr},
        {&TVanterBasic::BPass_ButClick, 480624847.48656976, 2080624847.4865696, "480.6 MHz", "2.081 GHz"},
        {&TVanterBasic::BStop_ButClick, 677032961.4269007, 1477032961.4269009, "677 MHz", "1.477 GHz"},
    };
    for (const row& r : rows) {
        (panel().*r.button)(&panel());
        // notices[0] is read only when the assertion fails, which is when the list has an entry. A
        // notice ends the test here, before a range left from the row above could be compared.
        ASSERT_TRUE(sink.notices.empty()) << sink.notices[0].line1;
        EXPECT_NEAR(minf / rad_per_hz, r.min_hz, 1e-6 * r.min_hz);
        EXPECT_NEAR(maxf / rad_per_hz, r.max_hz, 1e-6 * r.max_hz);
        EXPECT_FALSE(panel().Minf->Enabled());
        EXPECT_FALSE(panel().Maxf->Enabled());
        EXPECT_FALSE(panel().ApplyFreq->Visible());
        EXPECT_FALSE(panel().OptionsFreq->Visible());
        // Null texts skip this check. The others show four significant digits without trailing
        // zeros: 677.03 MHz becomes "677 MHz".
        if (r.min_text) {
            EXPECT_EQ(panel().Minf->Text(), r.min_text);
            EXPECT_EQ(panel().Maxf->Text(), r.max_text);
        }
    }
}

TEST_F(PanelUpdateTest, AutoFreqScaleShowsTheOptionsMemo) {
    open();
    auto_freq_scale = 1;
    panel().VanterUpdate(1);
    EXPECT_FALSE(panel().AutoFreq->Visible());
    EXPECT_TRUE(panel().OptionsFreq->Visible());
    EXPECT_FALSE(panel().Minf->Enabled());
    EXPECT_FALSE(panel().ApplyFreq->Visible());
    // The byte is global and TearDown does not reset it. The checks above are EXPECTs, which do
    // not leave the test, so this line is reached even when one fails.
    auto_freq_scale = 0;
}

TEST_F(PanelUpdateTest, ManualRangeIsCheckedAndKeptAtFullPrecision) {
    // Chosen before the panel opens, so the panel has to take the class over from the main window.
    select(Main->HiLoPass, "Band Pass");
    open();
    panel().VanterUpdate(1);
    const double auto_min = minf, auto_max = maxf;
    ASSERT_NEAR(auto_min / rad_per_hz, 480624847.48656976, 1);
    // Auto off: the texts show four digits, the full range stays behind them.
    panel().AutoFreq->SetChecked(false);
    EXPECT_TRUE(panel().Minf->Enabled());
    EXPECT_TRUE(panel().ApplyFreq->Visible());
    EXPECT_EQ(panel().Minf->Text(), "480.6 MHz");
    // Reading the shown text back would give 480.6 MHz instead of 480.624847 MHz, off by about
    // 5e-5 and far outside the 1e-6 allowed below. Three clicks would also reveal a drift that
    // builds up.
    for (int i = 0; i < 3; ++i) panel().ApplyFreq->Click();
    EXPECT_NEAR(minf, auto_min, 1e-6 * auto_min);
    EXPECT_NEAR(maxf, auto_max, 1e-6 * auto_max);
    // A typed pair with Min above Max: the notice, and the range stays.
    panel().Minf->SetText("3 GHz");
    panel().Maxf->SetText("1 GHz");
    // Enter in the field applies the pair just as the button does.
    std::uint16_t enter = 13;
    panel().Maxf->OnKeyDown(panel().Maxf, enter, TShiftState{});
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(sink.notices[0].line1, "Initial Frequency Is Greater Than Final Frequency");
    EXPECT_NEAR(minf, auto_min, 1e-6 * auto_min);
    // A sound pair is taken.
    panel().Minf->SetText("100 MHz");
    panel().Maxf->SetText("3 GHz");
    panel().ApplyFreq->Click();
    EXPECT_NEAR(minf / rad_per_hz, 1e8, 1e-3);
    EXPECT_NEAR(maxf / rad_per_hz, 3e9, 1e-3);
    // Back to automatic.
    panel().AutoFreq->SetChecked(true);
    EXPECT_FALSE(panel().Minf->Enabled());
    // The range in force was 100 MHz to 3 GHz, so this value shows that it was derived afresh.
    EXPECT_NEAR(minf, auto_min, 1e-6 * auto_min);
}

TEST_F(PanelUpdateTest, LinearFrequencySetsTheLogByte) {
    open();
    reset_counts();
    panel().LinFreq->SetChecked(true);
    EXPECT_EQ(logdef, 0);
    panel().LinFreq->SetChecked(false);
    EXPECT_EQ(logdef, 1);
    // One redraw for each of the two changes, and no design run, since the axis does not alter the
    // design.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(designed, 0);
    // The settings dialog's box changes only itself.
    Initialize->MainBasic->LinFreq->SetChecked(true);
    // The main panel's handler would have stored 0 here.
    EXPECT_EQ(logdef, 1);
}

TEST_F(PanelUpdateTest, ShapeAndBandButtonsSelectTheirItems) {
    open();
    struct shape {
        void (TVanterBasic::*button)(TObject*);
        int item;
    } shapes[] = {{&TVanterBasic::Bessel_BasicClick, 1}, {&TVanterBasic::Butter_BasicClick, 2},
                  {&TVanterBasic::Cheb1_BasicClick, 4},  {&TVanterBasic::Cheb2_BasicClick, 5},
                  {&TVanterBasic::Elliptic_BasicClick, 7}};
    // The item numbers have gaps because the list holds rows that have no button here.
    for (const shape& s : shapes) {
        reset_counts();
        (panel().*s.button)(&panel());
        EXPECT_EQ(Main->FilType->ItemIndex(), s.item);
        EXPECT_EQ(designed, 1);
    }
    // Lumped: six class items, band pass at 3; distributed: four, band pass at 2.
    ASSERT_EQ(Main->HiLoPass->Items()->Count(), 6);
    panel().BPass_But->Click();
    EXPECT_EQ(Main->HiLoPass->ItemIndex(), 3);
    EXPECT_EQ(bpass, 1);
    EXPECT_TRUE(panel().BandPassRequire->Visible());
    EXPECT_FALSE(panel().LowPassRequire->Visible());
    panel().BaseDistrib->Click();
    ASSERT_EQ(Main->HiLoPass->Items()->Count(), 4);
    // The class is carried over by meaning, not by position: index 3 taken over from the lumped
    // list would select band stop here.
    EXPECT_EQ(Main->HiLoPass->ItemIndex(), 2);
    EXPECT_EQ(bpass, 1);
    // Still the value of Elliptic, the last shape pressed in the loop; changing the implementation
    // keeps the shape.
    EXPECT_EQ(itype, 6);
    panel().Update->Click();
    EXPECT_EQ(bpass, 1);
    panel().BStop_But->Click();
    EXPECT_EQ(Main->HiLoPass->ItemIndex(), 3);
    EXPECT_EQ(bstop, 1);
    panel().BaseLumped->Click();
    // The same in the other direction: 3 in the shorter list is band stop, but in the lumped list
    // it is band pass.
    EXPECT_EQ(Main->HiLoPass->ItemIndex(), 4);
    EXPECT_EQ(bstop, 1);
}

TEST_F(PanelUpdateTest, ImplementationButtonsLayOutTheRowsWithTheirKeptValues) {
    open();
    TVanterBasic& p = panel();
    // Each row takes its height plus one grid line; the grid's height is the row count times this
    // step, plus 6.
    const int row_step = p.Requirements->DefaultRowHeight() + p.Requirements->GridLineWidth();
    ASSERT_EQ(p.Requirements->RowCount(), 6);
    p.Requirements->SetCells(1, 3, "75 Ohms");
    std::uint16_t key = 'X';
    // SetCells alone does not act as typing, so the key handler is called to make the panel take
    // the new value. Which key it was does not matter here.
    p.Requirements->OnKeyUp(p.Requirements, key, TShiftState{});
    p.BaseDistrib->Click();
    EXPECT_EQ(p.Requirements->RowCount(), 8);
    EXPECT_EQ(p.Requirements->Height(), 8 * row_step + 6);
    const char* keys[] = {"Impedance", "Minimum Width", "Maximum Width", "Minimum Gap", "Maximum Gap"};
    const char* values[] = {"75 Ohms", "50 um", "6.35 mm", "50 um", "6.35 mm"};
    // The first three rows are shared by the implementations, so the five distributed rows fill 3
    // to 7 of the 8.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.Requirements->Cells(0, 3 + i), keys[i]);
        EXPECT_EQ(p.Requirements->Cells(1, 3 + i), values[i]);
    }
    EXPECT_EQ(implementation.transline, 1);
    p.BaseDigital->Click();
    EXPECT_EQ(p.Requirements->RowCount(), 4);
    EXPECT_EQ(p.Requirements->Height(), 4 * row_step + 6);
    EXPECT_EQ(p.Requirements->Cells(0, 3), "Sample Rate");
    EXPECT_EQ(p.Requirements->Cells(1, 3), "10 GHz");
    p.BaseActive->Click();
    EXPECT_EQ(p.Requirements->RowCount(), 9);
    EXPECT_EQ(p.Requirements->Cells(0, 8), "Capacitor Q");
    p.BaseLumped->Click();
    EXPECT_EQ(p.Requirements->RowCount(), 6);
    EXPECT_EQ(p.Requirements->Height(), 6 * row_step + 6);
    // The typed value outlives the digital layout, which used this same row for the sample rate.
    EXPECT_EQ(p.Requirements->Cells(1, 3), "75 Ohms");
    EXPECT_EQ(p.Requirements->Cells(0, 1), "Pass Band Attenuation");
    // The main window's panel keeps no rows mark.
    EXPECT_FALSE(p.lumped || p.distributed || p.active || p.switched_cap || p.digital);
}

TEST_F(PanelUpdateTest, SettingsDialogImplementationButtonSetsOneMarkAndDesignsNothing) {
    open();
    TVanterBasic& copy = *Initialize->MainBasic;
    const int main_impl = Main->FilImp->ItemIndex();
    reset_counts();
    // Calls the handler on the dialog's copy while the main panel is open, so a mix-up of the two
    // would show in Main's list or in the design count.
    copy.BaseDistribClick(&copy);
    EXPECT_TRUE(copy.distributed);
    EXPECT_FALSE(copy.lumped || copy.active || copy.switched_cap || copy.digital);
    EXPECT_FALSE(copy.TrnFrame->Visible());
    EXPECT_EQ(Main->FilImp->ItemIndex(), main_impl);
    EXPECT_EQ(designed, 0);
}

TEST_F(PanelUpdateTest, TypeGroupChangeDecidesTheListRebuild) {
    open();
    TVanterBasic& p = panel();
    p.Butter_Basic->Click();
    // Picked by its text, so the test does not depend on the row's position.
    p.TopoCirSelect->SetItemIndex(index_of_text(p.TopoCirSelect, "Minimum Capacitors"));
    const int items = p.TopoCirSelect->Items()->Count();
    p.Cheb1_Basic->Click();
    EXPECT_EQ(p.TopoCirSelect->Items()->Count(), items);
    EXPECT_EQ(selected_text(p.TopoCirSelect), "Minimum Capacitors");
    p.Elliptic_Basic->Click();
    EXPECT_EQ(p.snapshot_type, 6);
}

TEST_F(PanelUpdateTest, OrderHandOverAndSpinner) {
    open();
    TVanterBasic& p = panel();
    int changes = 0;
    const auto saved = Main->Order->OnChange;
    // Set before the counting handler goes in, so only the panel's hand-over is counted.
    Main->Order->SetText("3");
    // Counts and then passes the event on, so the main window still reacts as usual. It captures
    // locals by reference and has to be replaced before the test returns.
    Main->Order->OnChange = [&](TObject* s) {
        ++changes;
        if (saved) saved(s);
    };
    p.BasOrd->SetText("5");
    EXPECT_TRUE(p.SyncOrder());
    EXPECT_EQ(Main->Order->Text(), "5");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(p.SyncOrder());
    // The texts already agree, so the second call raises no change event.
    EXPECT_EQ(changes, 1);
    Main->Order->OnChange = saved;
    // The dialog's copy hands nothing over.
    Initialize->MainBasic->BasOrd->SetText("9");
    EXPECT_TRUE(Initialize->MainBasic->SyncOrder());
    EXPECT_EQ(Main->Order->Text(), "5");
    // Spinner: 20 and up stays 20; "abc" and a step gives 1.
    p.BasOrd->SetEnabled(true);
    p.BasOrd->SetText("20");
    // The spinner runs upside down: a position below order_spin_position counts up, as 4 becoming
    // 5 further down shows, and one above it counts down. This step therefore tries to go past 20.
    p.BasOrdTab->SetPosition(p.order_spin_position - 1);
    EXPECT_EQ(p.BasOrd->Text(), "20");
    EXPECT_EQ(Main->Order->Text(), "20");
    p.BasOrd->SetText("abc");
    p.BasOrdTab->SetPosition(p.order_spin_position + 1);
    EXPECT_EQ(p.BasOrd->Text(), "1");
    p.BasOrd->SetText("4");
    p.BasOrdTab->SetPosition(p.order_spin_position - 1);
    EXPECT_EQ(p.BasOrd->Text(), "5");
    EXPECT_EQ(Main->Order->Text(), "5");
}

TEST_F(PanelUpdateTest, ForceOrderMarksTheStopBandRows) {
    open();
    TVanterBasic& p = panel();
    p.Butter_Basic->Click();
    // Butterworth needs no stop band entry, so row 2 of both grids has its key replaced by dashes;
    // Elliptic brings the key back.
    EXPECT_EQ(p.LowPassRequire->Cells(0, 2), "-----------");
    EXPECT_EQ(p.Requirements->Cells(0, 2), "-----------");
    p.Elliptic_Basic->Click();
    EXPECT_EQ(p.Requirements->Cells(0, 2), "Stop Band Attenuation");
    // Unchecked on the main window's panel: the keys come back, the design runs, and the
    // update forces the order again.
    p.Butter_Basic->Click();
    reset_counts();
    p.ForceOrder->SetEnabled(true);
    p.ForceOrder->SetChecked(false);
    EXPECT_EQ(designed, 1);
    EXPECT_TRUE(p.ForceOrder->Checked());
    EXPECT_FALSE(p.ForceOrder->Enabled());
    EXPECT_TRUE(p.BasOrd->Visible());
    // On the settings dialog's copy unchecking only restores the keys (values untouched).
    TVanterBasic& copy = *Initialize->MainBasic;
    copy.ForceOrder->SetEnabled(true);
    // Unchecked first, so that the next line is a real change whatever state the box was in.
    copy.ForceOrder->SetChecked(false);
    copy.ForceOrder->SetChecked(true);
    EXPECT_EQ(copy.LowPassRequire->Cells(0, 2), "-----------");
    EXPECT_EQ(copy.Requirements->Cells(0, 2), "-----------");
    copy.ForceOrder->SetChecked(false);
    EXPECT_EQ(copy.LowPassRequire->Cells(0, 2), "Stop Band Frequency");
    EXPECT_EQ(copy.LowPassRequire->Cells(1, 2), "2 GHz");
    EXPECT_EQ(copy.Requirements->Cells(0, 2), "Stop Band Attenuation");
    EXPECT_FALSE(copy.BasOrd->Visible());
    // Still the single run from the main panel's box: none of the clicks on the copy started
    // another.
    EXPECT_EQ(designed, 1);
}

TEST_F(PanelUpdateTest, PassBandRowFollowsTheRippleDefinition) {
    open();
    TVanterBasic& p = panel();
    p.Requirements->SetCells(1, 1, "0.1 dB");
    ripple_as_return_loss = 1;
    p.Elliptic_Basic->Click();
    Main->RefreshControls();
    EXPECT_EQ(p.Requirements->Cells(0, 1), "Pass Band Return Loss");
    // 0.1 dB passes 10^(−0.01) = 0.97724 of the power and reflects 0.02276, and −10 ·
    // log10(0.02276) = 16.43 dB.
    EXPECT_EQ(p.Requirements->Cells(1, 1), "16.43 dB");
    Main->RefreshControls();
    // A refresh must not convert a row already converted: 16.43 dB taken as an attenuation would
    // turn back into about 0.1 dB.
    EXPECT_EQ(p.Requirements->Cells(1, 1), "16.43 dB");
    p.Butter_Basic->Click();
    Main->RefreshControls();
    EXPECT_EQ(p.Requirements->Cells(0, 1), "Pass Band Attenuation");
    // The tolerance rules out a conversion from the rounded text, since 16.43 dB gives about
    // 0.09995 dB.
    EXPECT_NEAR(static_cast<double>(parse_value(p.Requirements->Cells(1, 1))), 0.1, 1e-12);
    // Values with no finite counterpart keep their row.
    for (const char* text : {"1e-300 dB", "400 dB"}) {
        p.Requirements->SetCells(1, 1, text);
        // Set directly instead of through the button, so the refresh alone meets the text with a
        // type that asks for return loss.
        itype = 6;
        Main->RefreshControls();
        EXPECT_EQ(p.Requirements->Cells(0, 1), "Pass Band Attenuation") << text;
        EXPECT_EQ(p.Requirements->Cells(1, 1), text);
    }
    ripple_as_return_loss = 0;
}

TEST_F(PanelUpdateTest, FailureInsideTheUpdateRestoresAutoUpdateAndReportsOnce) {
    open();
    auto_update = 1;
    vanter_links.prepare_views = [](TVanterBasic&) { throw std::runtime_error("view"); };
    // Cleared so that the number found below must have been stored by this update.
    ifailpont = 0;
    reset_counts();
    panel().VanterUpdate(0);
    EXPECT_EQ(ifailpont, 8858072);
    EXPECT_EQ(auto_update, 1);
    // The failing step comes before the design run, so the run is never reached.
    EXPECT_EQ(designed, 0);
    // An empty hook is allowed: the update passes over it and carries on.
    vanter_links.prepare_views = nullptr;
    panel().VanterUpdate(0);
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(PanelUpdateTest, DiplexerClassEndsWithANotice) {
    open();
    select(Main->HiLoPass, "Diplexer 1");
    reset_counts();
    // Choosing the class may already have raised notices; only those of the update are to count.
    sink.notices.clear();
    panel().VanterUpdate(0);
    ASSERT_EQ(sink.notices.size(), 1u);
    EXPECT_EQ(designed, 0);
}

TEST_F(PanelUpdateTest, RefreshEnablesTheImplementationButtons) {
    // The panel is not opened here, so the refresh has to reach its buttons even then.
    panel().BaseActive->SetEnabled(false);
    Main->RefreshControls();
    EXPECT_TRUE(panel().BaseActive->Enabled());
}

}  // namespace

namespace {

// A program started with the panel shown brings it up to date at its first paint: after a
// design file only the views (no design run), otherwise the current implementation runs again.
TEST_F(PanelUpdateTest, FirstPaintUpdatesThePanel) {
    open();
    reset_counts();
    // Both flags are set by hand to stand for a start with a design file. first_paint_pending is
    // set again before each later call, since the refresh is meant for one paint.
    Main->first_paint_pending = true;
    Main->vanter_reload_pending = true;
    Main->FirstPaintRefresh();
    EXPECT_EQ(designed, 0);
    EXPECT_EQ(shown, 1);
    // The reload mark is used up, which is why the next first paint takes the other branch and
    // runs the design.
    EXPECT_FALSE(Main->vanter_reload_pending);
    Main->first_paint_pending = true;
    Main->FirstPaintRefresh();
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(shown, 2);
    // Without the panel the first paint only rebuilds the controls.
    Main->VanterPanel->Click();
    reset_counts();
    Main->first_paint_pending = true;
    Main->FirstPaintRefresh();
    EXPECT_EQ(designed + shown, 0);
}

}  // namespace
