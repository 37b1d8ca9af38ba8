// The "Tessaly" matching panel: the menu item and "Close Tessaly" that switch matching on and
// off, the panel's own choices, and the buttons that fill and clear its impedance grids.
#include <cstdint>

#include "design/specification.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/settings/settings_dialog.h"
#include "ui/main_window/touchstone_grid.h"

void TMain::bind_matching_panel() {
    Tessaly1->OnClick = bind_event(this, &TMain::Tessaly1Click);
    Button1->OnClick = bind_event(this, &TMain::Button1Click);
    FilImpZ->OnClick = bind_event(this, &TMain::FilImpZClick);
    for (TRadioGroup* g : {Nele, Xdef, Zdef, Distrib}) g->OnClick = bind_event(this, &TMain::MatchingChoiceClick);
    Zgrid->OnClick = bind_event(this, &TMain::MatchingChoiceClick);
    ZTgrid->OnClick = bind_event(this, &TMain::MatchingChoiceClick);
    Tele->OnChange = bind_event(this, &TMain::MatchingChoiceClick);
    TeleTab->OnChange = bind_event(this, &TMain::TeleTabChange);
    LoadPsRgTouchData->OnClick = bind_event(this, &TMain::LoadPsRgTouchDataClick);
    LoadPsRlTouchData->OnClick = bind_event(this, &TMain::LoadPsRlTouchDataClick);
    LoadTxTouchData->OnClick = bind_event(this, &TMain::LoadTxTouchDataClick);
    ClearPsZdata->OnClick = bind_event(this, &TMain::ClearPsZdataClick);
    ClearTxZdata->OnClick = bind_event(this, &TMain::ClearTxZdataClick);
    PsZautofil->OnClick = bind_event(this, &TMain::PsZautofilClick);
    Zgrid->OnMouseDown = bind_event(this, &TMain::MatchingGridMouseDown);
    ZTgrid->OnMouseDown = bind_event(this, &TMain::MatchingGridMouseDown);
    ZTgrid->OnSetEditText = bind_event(this, &TMain::ZTgridSetEditText);
    // The caption sits on the lumped page's back panel, beside the check box it belongs to.
    ZTermtxt->SetTransparent(true);
}

void TMain::Tessaly1Click(TObject* /*Sender*/) {
    guarded_handler(-1526018533, [&] {
        // The design panel and the matching panel exclude each other.
        if (vanter_mode) VanterPanelClick(this);
        Zmode = Zmode ? 0 : 1;
        // The distributed source resistance is read again from the edit that now supplies it.
        store_terminations();
        const int index = calvera::ui::refresh::distributed() ? 1 : 0;
        if (FilImpZ->ItemIndex() != index) {
            FilImpZ->SetItemIndex(index);  // runs FilImpZClick
        } else {
            FilImpZClick(this);
        }
        RefreshControls();
        if (Initialize && Initialize->Visible()) Initialize->RefreshControls();
        ResetDesign();
    });
}

void TMain::Button1Click(TObject* Sender) {
    if (Zmode) Tessaly1Click(Sender);
}

void TMain::FilImpZClick(TObject* /*Sender*/) {
    if (settings_loading) return;
    guarded_handler(276578697, [&] {
        const int index = FilImpZ->Visible() ? FilImpZ->ItemIndex() : 0;
        FilImp->SetItemIndex(index);  // its own click sets the implementation flags
        RefreshControls();
        ResetDesign();
    });
}

void TMain::MatchingChoiceClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    RefreshControls();
    ResetDesign();
}

void TMain::ZTgridSetEditText(TObject* /*Sender*/, int /*ACol*/, int /*ARow*/, const std::string& /*Value*/) {
    ResetDesign();
    ResetDesign();
    RefreshControls();
}

// A right-click points the grid menu at the grid and the row under the pointer.
void TMain::MatchingGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int /*X*/, int Y) {
    if (Button != mbRight) return;
    GridMenuGrid = Sender == ZTgrid ? ZTgrid : Zgrid;
    GridMenuY = Y;
}

void TMain::TeleTabChange(TObject* /*Sender*/) { spin_edit_int(Tele, TeleTab, tele_bar_, 0, 20); }

void TMain::LoadPsRgTouchDataClick(TObject* /*Sender*/) {
    guarded_handler(7547654, [&] { calvera::ui::load_touchstone_into_grid(*this, Zgrid, 1); });
}

void TMain::LoadPsRlTouchDataClick(TObject* /*Sender*/) {
    guarded_handler(7547654, [&] { calvera::ui::load_touchstone_into_grid(*this, Zgrid, 3); });
}

void TMain::LoadTxTouchDataClick(TObject* /*Sender*/) {
    guarded_handler(7547654, [&] { calvera::ui::load_touchstone_into_grid(*this, ZTgrid, 1); });
}

namespace {

// Empties every cell below the heading row and right of the frequency column's heading.
void clear_grid_entries(TStringGrid* grid) {
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
}

}  // namespace

void TMain::ClearPsZdataClick(TObject* /*Sender*/) {
    clear_grid_entries(Zgrid);
    ResetDesign();
}

void TMain::ClearTxZdataClick(TObject* /*Sender*/) {
    clear_grid_entries(ZTgrid);
    ResetDesign();
}

void TMain::PsZautofilClick(TObject* /*Sender*/) { RefreshControls(); }
