// The "Tessaly" matching panel: switching matching on and off from the menu and "Close
// Tessaly", its exclusion with the design panel, and the Touchstone and "Clear Data" buttons.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "design/specification.h"
#include "platform/forms_modal.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "../ui_test_support.h"

using calvera::ui::refresh::distributed;
using calvera::ui::refresh::lumped;

namespace {

// Runs the matching panel on a main window that is already shown, with the layout guard lowered
// and matching off at the start. Zmode and layout_updating are globals, so the fixture sets them
// itself instead of relying on the previous test.
class MatchingPanelTest : public ShownMainWindowTest {
protected:
    // The base class goes first, as it brings up the window; values set before it could be
    // overwritten by the start-up.
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        layout_updating = 0;
        Zmode = 0;
    }
    // Matching is switched off before the forms go, since the mode outlives them and would carry
    // over into the next test.
    void TearDown() override {
        Zmode = 0;
        ShownMainWindowTest::TearDown();
    }
    // Returns the full path, ready to be handed to a scripted file dialog.
    std::string write_file(const char* name, const std::string& text) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(MatchingPanelTest, MenuItemTwiceReturnsToTheFilterLayoutAndImplementation) {
    // Index 0 is the lumped and index 1 the distributed implementation. Both are tried, since a
    // panel that always returned to one of them would pass with that one alone.
    for (int implementation : {0, 1}) {
        Main->FilImp->SetItemIndex(implementation);
        // Confirms that setting the index in code also updates the design before the menu is used.
        ASSERT_EQ(distributed(), implementation == 1);
        Main->Tessaly1->Click();
        EXPECT_EQ(Zmode, 1);
        EXPECT_TRUE(Main->Tessaly->Visible());
        // Matching with the distributed implementation on selects "Distrib" in the panel.
        EXPECT_EQ(Main->FilImpZ->ItemIndex(), implementation);
        Main->Tessaly1->Click();
        EXPECT_EQ(Zmode, 0);
        EXPECT_FALSE(Main->Tessaly->Visible());
        EXPECT_EQ(Main->FilImp->ItemIndex(), implementation);
        EXPECT_EQ(distributed(), implementation == 1);
    }
}

TEST_F(MatchingPanelTest, CloseButtonTurnsMatchingOffOnly) {
    // Pressed while matching is off, the button has to do nothing; a plain toggle would switch it
    // on here.
    Main->Button1->Click();
    EXPECT_EQ(Zmode, 0);
    Main->Tessaly1->Click();
    ASSERT_EQ(Zmode, 1);
    Main->Button1->Click();
    EXPECT_EQ(Zmode, 0);
    EXPECT_FALSE(Main->Tessaly->Visible());
}

TEST_F(MatchingPanelTest, PanelImplementationChoiceSetsTheMainImplementation) {
    Main->Tessaly1->Click();
    // The choice is made both ways, so the main list has to follow the panel back to lumped too.
    Main->FilImpZ->SetItemIndex(1);
    EXPECT_EQ(Main->FilImp->ItemIndex(), 1);
    EXPECT_TRUE(distributed());
    Main->FilImpZ->SetItemIndex(0);
    EXPECT_EQ(Main->FilImp->ItemIndex(), 0);
    EXPECT_TRUE(lumped());
}

TEST_F(MatchingPanelTest, DesignPanelAndMatchingPanelExcludeEachOther) {
    Main->Tessaly1->Click();
    ASSERT_EQ(Zmode, 1);
    Main->VanterPanel->Click();
    EXPECT_EQ(vanter_mode, 1);
    EXPECT_EQ(Zmode, 0);
    // The exclusion has to work in this direction as well: opening matching closes the design
    // panel.
    Main->Tessaly1->Click();
    EXPECT_EQ(vanter_mode, 0);
    EXPECT_EQ(Zmode, 1);
}

TEST_F(MatchingPanelTest, TouchstoneButtonsFillTheirColumnsAndClearEmptiesTheGrid) {
    Main->Tessaly1->Click();
    // The option line announces hertz, impedance and real/imaginary pairs, so the data row means
    // 30 + j40 ohms at 100 Hz.
    const std::string path = write_file("src.z1p", "# HZ Z RI\n100 30 40\n");
    Main->RadHz->SetItemIndex(1);
    Main->Zdef->SetItemIndex(1);
    Main->PsZautofil->SetChecked(true);
    // With automatic filling on, loading one side fills the other side's pair with this resistance
    // and a zero imaginary part.
    Main->ZTerm->SetText("50");
    {
        // Each script lives in its own block, so its answer is gone before the next button opens a
        // dialog.
        FileDialogScript script;
        script.choose(path);
        Main->LoadPsRgTouchData->Click();
    }
    // Values from the file carry a trailing blank, unlike the filled-in ones, so the text shows
    // where a cell came from.
    EXPECT_EQ(Main->Zgrid->Cells(1, 1), "30 ");
    EXPECT_EQ(Main->Zgrid->Cells(2, 1), "40 ");
    EXPECT_EQ(Main->Zgrid->Cells(3, 1), "50");
    EXPECT_EQ(Main->Zgrid->Cells(4, 1), "0");
    {
        FileDialogScript script;
        script.choose(path);
        Main->LoadPsRlTouchData->Click();
    }
    EXPECT_EQ(Main->Zgrid->Cells(3, 1), "30 ");
    EXPECT_EQ(Main->Zgrid->Cells(4, 1), "40 ");
    // The filling overwrites the 30 loaded here before, so the button pressed last decides both
    // pairs.
    EXPECT_EQ(Main->Zgrid->Cells(1, 1), "50");
    {
        FileDialogScript script;
        script.choose(path);
        Main->LoadTxTouchData->Click();
    }
    EXPECT_EQ(Main->ZTgrid->Cells(1, 1), "30 ");
    EXPECT_EQ(Main->ZTgrid->Cells(2, 1), "40 ");

    // Read before clearing, so the check at the end compares against the real heading.
    const std::string heading = Main->Zgrid->Cells(1, 0);
    Main->ClearPsZdata->Click();
    Main->ClearTxZdata->Click();
    for (TStringGrid* grid : {Main->Zgrid, Main->ZTgrid}) {
        // Row 0 is the heading, so the search for leftovers starts at row 1.
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) EXPECT_EQ(grid->Cells(c, r), "") << c << "," << r;
    }
    // The heading row stays.
    EXPECT_EQ(Main->Zgrid->Cells(1, 0), heading);
}

TEST_F(MatchingPanelTest, RightClickPointsTheGridMenuAtTheGrid) {
    // Starts from null so that a left click that set the grid would be noticed.
    Main->GridMenuGrid = nullptr;
    Main->ZTgrid->OnMouseDown(Main->ZTgrid, mbLeft, TShiftState{}, 5, 40);
    EXPECT_EQ(Main->GridMenuGrid, nullptr);
    // Both grids share one menu, so the right click has to record which of them it belongs to,
    // along with the y position.
    for (TStringGrid* grid : {Main->ZTgrid, Main->Zgrid}) {
        grid->OnMouseDown(grid, mbRight, TShiftState{}, 5, 40);
        EXPECT_EQ(Main->GridMenuGrid, grid);
        EXPECT_EQ(Main->GridMenuY, 40);
    }
}

}  // namespace
