// The settings dialog's control handlers. They keep the dialog consistent with itself: the
// refresh after a change, the exclusions between option boxes, the dielectric material list, the
// topology remembered per class, the spinners, the termination box and the grid pop-up. None of
// them changes a design value, the main window or its results.
#include <algorithm>
#include <array>

#include "design/main_values.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/control_helpers.h"
#include "ui/main_window/main_state.h"
#include "ui/settings/settings_dialog.h"
#include "ui/main_window/terminations_box.h"

namespace {

// The check boxes and radio groups whose handler only refreshes the dialog (handler name =
// control name + "Click"), and the edits and tab controls whose change only refreshes it.
constexpr const char* refresh_clicks[] = {
    "Acompyes", "Afingain", "Alias", "Anofirst", "Anosecond", "Asymmetric", "BTalt", "BesEqui", "BridgeT",
    "Cideal", "CirAltOri", "ComplexCir", "ConstrictPassband", "DataTrans", "DelEqui", "DelTime", "ER_Loss",
    "ETCover", "ETOffset", "ETOptimize", "ETPinned", "ETSetAlias", "ETSetRHgap", "ETSetZ", "ETStubEqu",
    "ETTapped", "ETUnbal", "ETViaEnds", "ETWideBand", "ETdel", "ETequal", "ETfixres", "ETfixwid", "ETlimits",
    "ETostub", "ETrad", "ETradsplit", "ETsplit", "Equal", "Equw", "EvenOrder", "EvenPass", "EvenStop",
    "HiLoStages", "Invarmod", "Lanalog", "LeapMinOp", "LinStop", "Logdef", "MinCap", "NTeven", "Oideal",
    "PosPart", "PsZautofil", "Qcomp", "Rideal", "RootRaise", "SHiLoStages", "SetSource", "Sfingain",
    "StandardCut", "SwAlias", "SwFir", "SyncDroop", "Tcaps", "TopCaps", "Type1", "Type2", "ZigRes", "ZtuneTrn",
    "ActType", "Aquen", "BWcorners", "BandSelect", "CosAlpha", "Digital", "DipType", "Distrib", "ETGroundSide",
    "Equirip2", "Equirip", "FDNRhilo", "FIRType", "SwFIRType", "FIRopt", "GausTrans", "IIRFIR", "Nele",
    "OpAmpSelect", "PhysType", "RadHz", "StopBand", "SwDigital", "SwitchType", "Syncor", "Tquen", "Xdef", "Zdef",
    "Zquen", "Zstubend"};
// Names are resolved in bind_handlers, which binds only edits and tab controls from this list. A
// control of another kind added here would silently get no handler.
constexpr const char* refresh_changes[] = {"GenResistor", "Nequ",      "Order",       "NPlexLeg",    "NPlexTotal",
                                           "OrderHi",     "ETRg",      "LoadResistor", "Trans_Tabs", "Passive_Tabs",
                                           "Active_Tabs"};

// The spinners: bar, edit, bounds; FConTab steps a percentage.
struct spinner {
    // Both are component names, looked up at run time, so renaming a control means changing its
    // text here too.
    const char* bar;
    const char* edit;
    int low, high;
};
// A row's position is also its slot in spinner_bars_, which has 14 entries as well; FConTab, for
// instance, is row 13 and uses slot 13. A new spinner needs both arrays enlarged together.
constexpr std::array<spinner, 14> spinners = {{{"OrderTab", "Order", 1, 20},
                                               {"OrderHiTab", "OrderHi", 1, 20},
                                               {"NequTab", "Nequ", 0, 20},
                                               {"TeleTab", "Tele", 0, 20},
                                               {"NatapsTab", "Nataps", 1, 201},
                                               {"NtapsTab", "Ntaps", 1, 10001},
                                               {"MagOrderTab", "MagOrder", 0, 20},
                                               {"MagZTab", "MagZ", 0, 20},
                                               {"FIRtapsTab", "FIRtaps", 1, 10001},
                                               {"ZorCirRLTab", "ZorCirRL", 0, 20},
                                               {"ZorCirRSTab", "ZorCirRS", 0, 20},
                                               {"ZorTrnRLTab", "ZorTrnRL", 0, 20},
                                               {"ZorTrnRSTab", "ZorTrnRS", 0, 20},
                                               {"FConTab", "FCon", 1, 99}}};

// Gives a null pointer when the name is missing or the component has another type.
template <class T>
T* named(TInitialize* form, const char* name) {
    return dynamic_cast<T*>(form->FindComponent(name));
}

}  // namespace

// Runs once from the constructor, after all controls exist. The two name lists pass over a name
// that is not found, but the spinner loop dereferences its result at once, so each bar in that
// table must exist as a scroll bar.
void TInitialize::bind_handlers() {
    for (const char* name : refresh_clicks) {
        TControl* c = named<TControl>(this, name);
        if (auto* box = dynamic_cast<TCheckBox*>(c)) box->OnClick = bind_event(this, &TInitialize::Refresh);
        if (auto* group = dynamic_cast<TRadioGroup*>(c)) group->OnClick = bind_event(this, &TInitialize::Refresh);
    }
    for (const char* name : refresh_changes) {
        TControl* c = named<TControl>(this, name);
        if (auto* edit = dynamic_cast<TEdit*>(c)) edit->OnChange = bind_event(this, &TInitialize::Refresh);
        if (auto* tabs = dynamic_cast<TTabControl*>(c)) tabs->OnChange = bind_event(this, &TInitialize::Refresh);
    }
    // Class and filter type get the double refresh, unlike the controls in the lists above.
    HiLoPass->OnClick = bind_event(this, &TInitialize::RefreshTwice);
    FilType->OnClick = bind_event(this, &TInitialize::RefreshTwice);
    Fshunt->OnClick = bind_event(this, &TInitialize::FshuntClick);
    Fseries->OnClick = bind_event(this, &TInitialize::FseriesClick);
    Tshunt->OnClick = bind_event(this, &TInitialize::TshuntClick);
    Tseries->OnClick = bind_event(this, &TInitialize::TseriesClick);
    InvLegendre->OnClick = bind_event(this, &TInitialize::InvLegendreClick);
    InvLegendre2->OnClick = bind_event(this, &TInitialize::InvLegendre2Click);
    ETadjradlen->OnClick = bind_event(this, &TInitialize::ETadjradlenClick);
    ETadjradwid->OnClick = bind_event(this, &TInitialize::ETadjradwidClick);
    HairTune1->OnClick = bind_event(this, &TInitialize::HairTune1Click);
    HairTune2->OnClick = bind_event(this, &TInitialize::HairTune2Click);
    ZigZag->OnClick = bind_event(this, &TInitialize::ZigZagClick);
    EqualInd->OnClick = bind_event(this, &TInitialize::EqualIndClick);
    PasHiLo->OnClick = bind_event(this, &TInitialize::PasHiLoClick);
    PasHiLo2->OnClick = bind_event(this, &TInitialize::PasHiLo2Click);
    CapGround->OnClick = bind_event(this, &TInitialize::CapGroundClick);
    MatchZ->OnClick = bind_event(this, &TInitialize::MatchZClick);
    ETVo_Select->OnChange = bind_event(this, &TInitialize::ETVo_SelectChange);
    ETVo_Select->OnEnter = bind_event(this, &TInitialize::ETVo_SelectEnter);
    ETVo_Select->OnDropDown = bind_event(this, &TInitialize::ETVo_SelectDropDown);
    ETVo_Select->OnCloseUp = bind_event(this, &TInitialize::ETVo_SelectCloseUp);
    ETVo_Select2->OnChange = bind_event(this, &TInitialize::ETVo_Select2Change);
    Strip_Resis_Select->OnChange = bind_event(this, &TInitialize::Strip_Resis_SelectChange);
    Diel_Loss_Select->OnChange = bind_event(this, &TInitialize::Diel_Loss_SelectChange);
    ClassesN->OnClick = bind_event(this, &TInitialize::ClassesNClick);
    FilImp->OnClick = bind_event(this, &TInitialize::FilImpClick);
    FilImpZ->OnClick = bind_event(this, &TInitialize::FilImpZClick);
    ETDistribTop->OnChange = bind_event(this, &TInitialize::ETDistribTopChange);
    ETDistribTopTab->OnChange = bind_event(this, &TInitialize::ETDistribTopTabChange);
    for (const spinner& s : spinners)
        named<TScrollBar>(this, s.bar)->OnChange = bind_event(this, &TInitialize::SpinnerChange);
    CirCompSrc->OnClick = bind_event(this, &TInitialize::CirCompSrcClick);
    CirCompLoad->OnClick = bind_event(this, &TInitialize::CirCompLoadClick);
    ZdefCirRS->OnClick = bind_event(this, &TInitialize::ZdefCirRSClick);
    ZdefCirRL->OnClick = bind_event(this, &TInitialize::ZdefCirRLClick);
    // The four groups share one handler, which comes down to a single refresh.
    for (TRadioGroup* g : {XdefCirRL, XdefCirRS, XdefTrnRL, XdefTrnRS})
        g->OnClick = bind_event(this, &TInitialize::XdefCirRLClick);
}

void TInitialize::Refresh(TObject* /*Sender*/) { RefreshControls(); }

// The second pass starts from the controls as the first has left them, so a choice that depends on
// something the first pass changed is taken into account as well.
void TInitialize::RefreshTwice(TObject* /*Sender*/) {
    RefreshControls();
    RefreshControls();
}

// ---- pairs and exclusions -----------------------------------------------------------------------------------

namespace {

// One box of each "1st element" pair stays checked.
void keep_one_checked(const TCheckBox* box, TCheckBox* other) {
    // Both boxes may be checked, but not neither: clearing Fshunt while Fseries is off switches
    // Fseries on. If the other box is already on, nothing changes.
    if (!box->Checked()) other->SetChecked(true);
}
// At most one of each pair; the box checked last wins. True when the other was unchecked.
bool uncheck_other(const TCheckBox* box, TCheckBox* other) {
    // The result tells the caller whether another box changed, and with it whether that box's
    // handler has run.
    if (!box->Checked() || !other->Checked()) return false;
    other->SetChecked(false);
    return true;
}

}  // namespace

void TInitialize::FshuntClick(TObject*) {
    // If checking Fseries runs its handler, that handler finds its own box checked and changes
    // nothing, so the pair does not call back and forth.
    keep_one_checked(Fshunt, Fseries);
    RefreshControls();
}
void TInitialize::FseriesClick(TObject*) {
    keep_one_checked(Fseries, Fshunt);
    RefreshControls();
}
void TInitialize::TshuntClick(TObject*) {
    keep_one_checked(Tshunt, Tseries);
    RefreshControls();
}
void TInitialize::TseriesClick(TObject*) {
    keep_one_checked(Tseries, Tshunt);
    RefreshControls();
}
void TInitialize::InvLegendreClick(TObject*) {
    // The result is not needed here, because this handler refreshes in either case.
    uncheck_other(InvLegendre, InvLegendre2);
    RefreshControls();
}
void TInitialize::InvLegendre2Click(TObject*) {
    uncheck_other(InvLegendre2, InvLegendre);
    RefreshControls();
}
// The unchecked box's own handler refreshes.
void TInitialize::ETadjradlenClick(TObject*) {
    // This avoids a second refresh. When ETadjradwid is cleared, its handler finds its box
    // unchecked, gets false from uncheck_other and refreshes; only when nothing was cleared must
    // the refresh be made here.
    if (!uncheck_other(ETadjradlen, ETadjradwid)) RefreshControls();
}
void TInitialize::ETadjradwidClick(TObject*) {
    if (!uncheck_other(ETadjradwid, ETadjradlen)) RefreshControls();
}

// Exactly one tuning type.
void TInitialize::HairTune1Click(TObject*) { HairTune2->SetChecked(!HairTune1->Checked()); }
// Each handler gives the other box the opposite state. The exchange settles at once: checking
// HairTune2 clears HairTune1, whose handler then asks for HairTune2 to be checked, which it
// already is.
void TInitialize::HairTune2Click(TObject*) { HairTune1->SetChecked(!HairTune2->Checked()); }

// Clears the partners only when the box was switched on, so all boxes may be off together. A
// partner cleared here finds its own box off in its handler and clears nothing further.
void TInitialize::exclude(TCheckBox* box, std::initializer_list<TCheckBox*> partners) {
    if (box->Checked())
        for (TCheckBox* partner : partners)
            if (partner->Checked()) partner->SetChecked(false);
    RefreshControls();
}
// The partner lists of these six handlers mirror each other: if one box names another, that one
// names it too. A new exclusion has to be entered in both lists, or it would depend on which box
// was clicked last. ZigZag and EqualInd do not name each other and may both be on.
void TInitialize::ZigZagClick(TObject*) { exclude(ZigZag, {PasHiLo, PasHiLo2, CapGround}); }
void TInitialize::EqualIndClick(TObject*) { exclude(EqualInd, {PasHiLo, PasHiLo2, CapGround}); }
void TInitialize::PasHiLoClick(TObject*) { exclude(PasHiLo, {PasHiLo2, EqualInd, ZigZag, CapGround}); }
void TInitialize::PasHiLo2Click(TObject*) { exclude(PasHiLo2, {PasHiLo, EqualInd, ZigZag, CapGround}); }
void TInitialize::CapGroundClick(TObject*) { exclude(CapGround, {PasHiLo2, PasHiLo, EqualInd, MatchZ, ZigZag}); }
void TInitialize::MatchZClick(TObject*) { exclude(MatchZ, {CapGround}); }

// ---- dielectric constant -------------------------------------------------------------------------------------

void TInitialize::ETVo_SelectChange(TObject*) {
    // Stops the calls that come from the mirroring below or from a layout in progress, so that
    // only a real choice reaches ETVo.
    if (controls_updating || layout_updating) return;
    const int index = ETVo_Select->ItemIndex();
    {
        // Changing ETVo_Select2 can lead through its handler back to this method. With the guard
        // up, that inner call returns at the first test. The block ends before ETVo is written, so
        // the flag is down again by then.
        byte_guard updating(controls_updating, std::uint8_t{1});
        ETVo_Select2->SetItemIndex(index);
        if (index < 0) ETVo_Select2->SetText(ETVo_Select->Text());
    }
    // A list item is reduced to its material value. An index of -1 means the text was typed, and
    // it goes to ETVo unchanged.
    if (index >= 0 && index < ETVo_Select->Items()->Count()) {
        ETVo->SetText(material_value(ETVo_Select->Items()->Strings(index)));
    } else if (index == -1) {
        ETVo->SetText(ETVo_Select->Text());
    }
}

void TInitialize::ETVo_Select2Change(TObject*) {
    // The second list is copied to the first, then the first list's handler does the rest, so ETVo
    // is filled in one place whichever list was used. The settings reader takes this way too for
    // the dielectric line.
    ETVo_Select->SetItemIndex(ETVo_Select2->ItemIndex());
    if (ETVo_Select2->ItemIndex() < 0) ETVo_Select->SetText(ETVo_Select2->Text());
    ETVo_SelectChange(ETVo_Select);
}

void TInitialize::ETVo_SelectEnter(TObject*) {
    // The list is emptied on entry, so typing starts with a blank field. ETVo is not written by
    // this handler.
    ETVo_Select->SetItemIndex(-1);
    ETVo_Select->SetText("");
}

void TInitialize::ETVo_SelectDropDown(TObject*) {
    // The list is widened while open so that long item texts can be read, for example to 180 when
    // ETVo is 60 wide. ETVo_SelectCloseUp puts the width back and removes the text selection.
    ETVo_Select->SetWidth(3 * ETVo->Width());
}

void TInitialize::ETVo_SelectCloseUp(TObject*) {
    ETVo_Select->SetWidth(ETVo->Width());
    ETVo_Select->SetSelStart(0);
    ETVo_Select->SetSelLength(0);
}

// A choice of resistivity or loss tangent only shows the chosen item.
void TInitialize::Strip_Resis_SelectChange(TObject*) {}
void TInitialize::Diel_Loss_SelectChange(TObject*) {}

// ---- class, implementation, topology ------------------------------------------------------------------------

void TInitialize::ClassesNClick(TObject*) {
    const bool m = is_checked_and_visible(ClassesN);
    TStrings* items = HiLoPass->Items();
    // k is the place of the band-pass item: 3 in a list of six, otherwise 2. With four items,
    // entries 0, 1 and 2 are renamed and entry 3 keeps its text. A list too short to have entry k
    // is left alone.
    const int k = items->Count() == 6 ? 3 : 2;
    if (items->Count() > k) {
        // These texts are also compared elsewhere: ETDistribTopChange knows only the single-band
        // names, so under "Low/Band" it remembers no topology.
        items->SetStrings(0, m ? "Low/Band" : "Low Pass");
        items->SetStrings(1, m ? "High/Band" : "High Pass");
        items->SetStrings(k, m ? "Band/Band" : "Band Pass");
    }
    MultiBox->SetVisible(m);
    if (m) MultiBox->BringToFront();
    RefreshControls();
    // The caption is chosen after the refresh, so it follows the visibility MultiBox has in the
    // end.
    MultiSelect->SetCaption(MultiBox->Visible() ? "Define Filter" : "Multi-Band Def");
}

// The matching panel offers only the first two implementations: an implementation beyond them
// leaves its choice alone (giving it the index would clamp it to "Distrib", whose own handler
// would then move this group back to "Distrib" too).
void TInitialize::FilImpClick(TObject*) {
    if (LoadingSettings) return;
    if (FilImp->ItemIndex() < FilImpZ->Items()->Count()) FilImpZ->SetItemIndex(FilImp->ItemIndex());
    RefreshControls();
}

void TInitialize::FilImpZClick(TObject*) {
    if (LoadingSettings) return;
    // A hidden matching group has no say: the implementation then goes to item 0, "Lumped".
    // Otherwise both groups share the same index.
    FilImp->SetItemIndex(FilImpZ->Visible() ? FilImpZ->ItemIndex() : 0);
    RefreshControls();
}

void TInitialize::ETDistribTopChange(TObject*) {
    // The topology is filed under the class whose text matches exactly. For another class, such as
    // a diplexer, nothing is remembered, but the refresh still follows.
    const std::string cls = selected_text(HiLoPass);
    const std::string topology = selected_text(ETDistribTop);
    if (cls == "Low Pass") {
        LPtopology = topology;
    } else if (cls == "High Pass") {
        HPtopology = topology;
    } else if (cls == "Band Pass") {
        BPtopology = topology;
    } else if (cls == "Band Stop") {
        BStopology = topology;
    }
    RefreshControls();
}

void TInitialize::ETDistribTopTabChange(TObject*) {
    // topology_bar_ is handed over on every call, so the helper has its state from the last one.
    // The change handler is then called directly, which has a topology reached with the bar
    // remembered like one picked from the list.
    spin_combo_box(ETDistribTop, ETDistribTopTab, topology_bar_);
    ETDistribTopChange(ETDistribTop);
}

void TInitialize::SpinnerChange(TObject* Sender) {
    // One handler serves every bar: the sender is matched against the table, and the row found
    // supplies the edit, the bounds and the slot in spinner_bars_. Refreshing is left to the
    // edits, of which those in refresh_changes have Refresh bound to their change event.
    for (std::size_t i = 0; i < spinners.size(); ++i) {
        const spinner& s = spinners[i];
        auto* bar = named<TScrollBar>(this, s.bar);
        if (Sender != bar) continue;
        auto* edit = named<TEdit>(this, s.edit);
        // FCon holds a percentage and takes the path for real numbers with a "%" sign; the others
        // are whole numbers. Order reacts only while its edit is enabled, so the bar cannot change
        // an order that is locked.
        if (edit == FCon) {
            spin_edit_real(edit, bar, spinner_bars_[i], s.low, s.high, 1.0, 2, "%");
        } else if (edit != Order || Order->Enabled()) {
            spin_edit_int(edit, bar, spinner_bars_[i], s.low, s.high);
        }
        return;
    }
}

// ---- complex terminations --------------------------------------------------------------------------------------

void TInitialize::complex_termination(bool source) {
    using calvera::ui::termination_table;
    const termination_table table = source ? termination_table::lumped_source : termination_table::lumped_load;
    // When the call reports false, the method leaves before any control is touched.
    if (!calvera::ui::open_termination_table(*this, table)) return;
    if (source) {
        ZdefCirRSClick(ZdefCirRS);
    } else {
        ZdefCirRLClick(ZdefCirRL);
    }
    // The real-part edit is updated after the refresh made by the click handler above, and a
    // further refresh then takes in its new state.
    calvera::ui::show_real_termination_edit(*this, table);
    RefreshControls();
}

void TInitialize::CirCompSrcClick(TObject*) { complex_termination(true); }
void TInitialize::CirCompLoadClick(TObject*) { complex_termination(false); }
void TInitialize::ZdefCirRSClick(TObject*) { RefreshControls(); }
void TInitialize::ZdefCirRLClick(TObject*) { RefreshControls(); }
void TInitialize::XdefCirRLClick(TObject*) { ZdefCirRLClick(ZdefCirRL); }

// ---- grid pop-up -----------------------------------------------------------------------------------------------

void TInitialize::GridMouseDown(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int /*X*/, int Y) {
    // Only a right press is recorded, since that is the one that opens the menu. A left press in
    // between leaves the remembered grid and height as they are.
    if (Button != mbRight) return;
    popup_grid = dynamic_cast<TStringGrid*>(Sender);
    popup_y = Y;
}

// The commands act on the dialog's grid the menu was opened on, and on nothing else: the
// dialog's tables are no part of the design.
void TInitialize::DeleteRowClick(TObject*) {
    auto* grid = dynamic_cast<TStringGrid*>(GridMenu->PopupComponent());
    // The owner test keeps the command to grids of this dialog; without a grid there is nothing to
    // do.
    if (!grid || grid->Owner() != this) return;
    int row = grid->Row();
    // The row under the pointer counts when the remembered press was on this grid; otherwise the
    // selected row is used. Only the height matters, so the horizontal position is given as 0 and
    // the column found is ignored.
    if (grid == popup_grid) {
        int col = 0;
        grid->MouseToCell(0, popup_y, col, row);
        if (row < 0) return;  // below the last row
    }
    // A press on the heading row is taken as the first data row: with one fixed row, row 0 becomes
    // 1.
    row = std::max(row, grid->FixedRows());
    if (row >= grid->RowCount()) return;
    // Each row takes the contents of the next, from the top down, so a row is read before it is
    // overwritten. With 6 rows and row 3 deleted, row 4 moves to 3 and row 5 to 4. Fixed columns
    // stay, so row labels do not move.
    for (int r = row; r + 1 < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) grid->SetCells(c, r, grid->Cells(c, r + 1));
    // The number of rows does not change, so the last one is emptied, or its contents would stand
    // there twice. If the last row itself is deleted, the loop above does nothing and this step
    // does all the work.
    for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) grid->SetCells(c, grid->RowCount() - 1, "");
}

void TInitialize::ClearFormClick(TObject*) {
    auto* grid = dynamic_cast<TStringGrid*>(GridMenu->PopupComponent());
    if (!grid || grid->Owner() != this) return;
    // Empties every cell outside the fixed rows and columns; headings, labels and the number of
    // rows remain.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
}
