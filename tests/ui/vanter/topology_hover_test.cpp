// The topology previews and the options under the lists, on the main window's real panel.
#include <string>

#include "ui/main_window/control_set.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "vanter/topology_hover.h"
#include "panel_fixture.h"

namespace {

// Each test opens the panel, sends moves through a list's own mouse entry point or calls the
// handlers directly, then reads the result back from the panel's controls.
class TopologyHoverTest : public VanterPanelFixture {
protected:
    // A move over row i of a list, in its client coordinates.
    static void move_to_row(TListBox* list, int i) {
        // Two pixels under the row's top edge lands in row i and not in the row above it.
        list->mouse_move_from_view({}, 5, list->ItemRect(i).Top + 2);
    }
    // A host without children gives null, so pass only hosts that hold some: callers use the
    // result unchecked.
    TControl* front(TPanel* host) {
        // The child brought to the front last is the host's last child.
        TControl* last = nullptr;
        for (int i = 0; i < host->ControlCount(); ++i) last = host->Controls(i);
        return last;
    }
};

TEST_F(TopologyHoverTest, BandPassLumpedRowSilversNamesAndBringsItsMemo) {
    open();
    hints_enabled = 1;
    panel().BPass_But->Click();
    TVanterBasic& p = panel();
    TListBox* list = p.TopoCirSelect;
    const int row = index_of_text(list, "Equal Inductors");
    // Fatal, because the row feeds ItemRect and ItemColor below.
    ASSERT_GT(row, 0);
    move_to_row(list, row);
    EXPECT_TRUE(p.FilTopo->Visible());
    EXPECT_EQ(p.FilTopo->Caption(), "Equal Inductors");
    EXPECT_TRUE(p.CirDisplays->Visible());
    EXPECT_TRUE(p.MemoCirPanel->Visible());
    EXPECT_EQ(list->Cursor(), crHandPoint);
    EXPECT_EQ(list->ItemColor(row), clSilver);
    // The host's children lie on top of one another, so the host being visible doesn't tell which
    // one shows; the child order does.
    EXPECT_EQ(front(p.MemoCirPanel)->Name(), "EquIndMemo");
    EXPECT_EQ(front(p.CirDisplays)->Name(), "PassEquInd");
    auto* memo = dynamic_cast<TMemo*>(front(p.MemoCirPanel));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Lines()->Strings(0), calvera::vanter::memo_lines("EquIndMemo").at(0));

    // The empty area below the last row counts as leaving.
    list->mouse_move_from_view({}, 5, list->ItemRect(list->Items()->Count()).Top + 2);
    EXPECT_FALSE(p.FilTopo->Visible());
    EXPECT_FALSE(p.CirDisplays->Visible());
    EXPECT_FALSE(p.MemoCirPanel->Visible());
    EXPECT_EQ(list->Cursor(), crDefault);
    EXPECT_EQ(list->ItemColor(row), clNone);
    // -1 stands for no row under the mouse.
    EXPECT_EQ(p.hover_row, -1);
}

TEST_F(TopologyHoverTest, HintsOffKeepTheDescriptionHidden) {
    open();
    hints_enabled = 0;
    TVanterBasic& p = panel();
    move_to_row(p.TopoCirSelect, 1);
    // The picture doesn't depend on hints_enabled; only the memo host does.
    EXPECT_TRUE(p.CirDisplays->Visible());
    EXPECT_FALSE(p.MemoCirPanel->Visible());
}

TEST_F(TopologyHoverTest, DigitalListsActOnlyOnceChosen) {
    open();
    TVanterBasic& p = panel();
    // Before the switched-capacitor or digital implementation has been chosen.
    p.topo_list = nullptr;
    move_to_row(p.TopoDigSelect, 1);
    EXPECT_FALSE(p.FilTopo->Visible());
    // The click points topo_list at TopoDigSelect, and from then on moves over that list take
    // effect.
    p.BaseDigital->Click();
    ASSERT_EQ(p.topo_list, p.TopoDigSelect);
    const int fir = index_of_text(p.TopoDigSelect, "FIR Approximation");
    ASSERT_GE(fir, 0);
    move_to_row(p.TopoDigSelect, fir);
    EXPECT_EQ(p.FilTopo->Caption(), "FIR Approximation");
    EXPECT_TRUE(p.FIRtaps->Visible());
    EXPECT_TRUE(p.FIRtapsTab->Visible());
    EXPECT_EQ(front(p.DigDisplays)->Name(), "FIRapprox");
}

TEST_F(TopologyHoverTest, LeaveDoesNothingWhileControlsAreBeingSet) {
    open();
    TVanterBasic& p = panel();
    move_to_row(p.TopoCirSelect, 1);
    ASSERT_TRUE(p.FilTopo->Visible());
    controls_updating = 1;
    p.TopoCirSelectMouseLeave(&p);
    // Cleared before the checks, so the second call differs from the first in this flag alone.
    controls_updating = 0;
    EXPECT_TRUE(p.FilTopo->Visible());
    p.TopoCirSelectMouseLeave(&p);
    EXPECT_FALSE(p.FilTopo->Visible());
}

TEST_F(TopologyHoverTest, TapsSpinnerStepsByOneWithinItsLimits) {
    open();
    TVanterBasic& p = panel();
    struct step_case {
        const char* text;
        int delta;  // bar movement: negative is the upper arrow
        const char* want;
    };
    // Only the sign of the movement counts: -33 takes 300 to 301, not 333. Text that is no number,
    // and values below 1, end at 1 in either direction; 1 can't step down and 10001 can't step up.
    const step_case cases[] = {
        {"300", -33, "301"}, {"301", 33, "300"}, {"abc", 33, "1"},      {"0", -33, "1"},
        {"-5", 33, "1"},     {"1", 33, "1"},     {"10001", -33, "10001"},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.delta));
        p.FIRtaps->SetText(c.text);
        // Adding to the present position makes the bar move by delta wherever the previous case
        // left it.
        p.FIRtapsTab->SetPosition(p.FIRtapsTab->Position() + c.delta);
        EXPECT_EQ(p.FIRtaps->Text(), c.want);
    }
}

TEST_F(TopologyHoverTest, TypedTapsAndOptimizeReachTheMainWindow) {
    open();
    TVanterBasic& p = panel();
    // No Enter or click follows: setting the text alone must carry it to the main window.
    p.FIRtaps->SetText("512");
    EXPECT_EQ(Main->FIRtaps->Text(), "512");
    // Flipping the state found here forces a real change, whichever way the box starts; setting an
    // equal value could pass with nothing passed on.
    const bool before = Main->ETOptimize->Checked();
    p.ETOptimize->SetChecked(!before);
    EXPECT_EQ(Main->ETOptimize->Checked(), !before);
}

}  // namespace
