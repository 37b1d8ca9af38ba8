// The topology previews of the panel's five lists and the implementation options under them.
// The rules (row tracking, what each row brings up, the description texts) are in
// vanter/topology_hover.*; these handlers run them on the panel's controls.
#include <string>

#include "approx/zero_table.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls_reading.h"
#include "ui/control_helpers.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/vanter/vanter_panel.h"

namespace v = calvera::vanter;

namespace {

// Pointer moves over a topology list are turned into a highlighted row, a caption and a picture
// with its memo brought to the front. A move handler hands its own enter and leave handlers to
// hover_track, which runs them when the rule asks, stores the row state, repaints and returns the
// row to preview, or a negative number for none. All lists share hover_row and last_hover_row, so
// entering a list has to reset the previous row. The class passed to the preview rules comes from
// flags tested in a fixed order: with both lopas and hipas set, low pass wins. The option handlers
// at the end either copy a value to the host or main window, or call ReapplyShape.
v::filter_class current_class() {
    return lopas   ? v::filter_class::low_pass
           : hipas ? v::filter_class::high_pass
           : bpass ? v::filter_class::band_pass
           : bstop ? v::filter_class::band_stop
                   : v::filter_class::none;
}

// Either counter being nonzero is enough to block. The hover handlers reach this test through
// hover_blocked, the option handlers call it directly.
bool panel_busy() { return controls_updating != 0 || layout_updating != 0; }

// Touches just the rows named in the list it is given; a row left out keeps its present colour.
void paint_rows(TListBox* list, const std::vector<v::row_paint>& paints) {
    for (const v::row_paint& p : paints) list->SetItemColor(p.row, p.silver ? clSilver : clNone);
}

// A row outside 0 to Count-1 gives an empty string instead of an out-of-range read, so callers may
// pass a hover row or a selection unchecked.
std::string row_text(const TListBox* list, int row) {
    return row >= 0 && row < list->Items()->Count() ? list->Items()->Strings(row) : std::string();
}

}  // namespace

// ---- the shared steps ------------------------------------------------------------------------

bool TVanterBasic::hover_blocked() const { return panel_busy() || !vanter_mode; }

// The pictures appear on every entry, the memos only while hints are on. Setting last_hover_row to
// -1 makes the first row met in this list count as new, even if its number equals the last row
// hovered in another list.
void TVanterBasic::hover_enter(TListBox* list, TPanel* pictures, TPanel* memos) {
    pictures->SetVisible(true);
    memos->SetVisible(hints_enabled != 0);
    list->SetCursor(crHandPoint);
    FilTopo->SetVisible(true);
    last_hover_row = -1;
}

// Repaints for the pointer being gone, with the selected row passed along so that the rule can
// treat it apart from the others. The rule changes a local copy of the two row fields, which is
// why they are written back afterwards.
void TVanterBasic::hover_leave(TListBox* list) {
    paint_rows(list, v::leave_paints(list->Items()->Count(), list->ItemIndex()));
    v::hover_fields f{hover_row, last_hover_row};
    v::hover_leave(f);
    hover_row = f.hover_row;
    last_hover_row = f.last_hover_row;
    list->SetCursor(crDefault);
}

int TVanterBasic::hover_track(TListBox* list, int X, int Y, void (TVanterBasic::*enter)(TObject*),
                              void (TVanterBasic::*leave)(TObject*)) {
    const int rows = list->Items()->Count();
    v::hover_fields f{hover_row, last_hover_row};
    const int row_at = list->ItemAtPos({X, Y}, false);
    // The enter step is decided before it runs (it resets the previous row), so the rule runs
    // on a copy and the fields follow it.
    v::hover_move_result r = v::hover_move(f, rows, row_at, list->ItemIndex());
    // The fields are stored before the leave handler runs because that handler reads them again
    // through hover_leave and may change them; storing them later would undo its reset. The -1
    // tells the caller to show no preview.
    if (r.leave) {
        hover_row = f.hover_row;
        last_hover_row = f.last_hover_row;
        (this->*leave)(this);
        return -1;
    }
    // Here the order is the reverse of the leave branch: the enter handler sets last_hover_row to
    // -1, and the stores below then put the tracked row in. Stored first, the row would be lost
    // and the next move would look like a new one.
    if (r.enter) (this->*enter)(this);
    hover_row = f.hover_row;
    last_hover_row = f.last_hover_row;
    paint_rows(list, r.paints);
    return r.row;
}

// Looks the memo and picture up by component name. An empty name, an unknown one or a control
// sitting on another panel is skipped, so whatever was in front on that panel stays there.
void TVanterBasic::bring_preview(TPanel* pictures, TPanel* memos, const v::topology_preview& p) {
    if (!p.memo.empty())
        if (auto* memo = dynamic_cast<TControl*>(FindComponent(p.memo)); memo && memo->Parent() == memos)
            memo->BringToFront();
    if (!p.picture.empty())
        if (auto* picture = dynamic_cast<TControl*>(FindComponent(p.picture)); picture && picture->Parent() == pictures)
            picture->BringToFront();
}

// ---- the lumped list -------------------------------------------------------------------------

void TVanterBasic::TopoCirSelectMouseEnter(TObject*) {
    if (hover_blocked()) return;
    hover_enter(TopoCirSelect, CirDisplays, MemoCirPanel);
}

void TVanterBasic::TopoCirSelectMouseLeave(TObject*) {
    // In the settings dialog the previews stay up when the pointer leaves, and the row colours,
    // row fields and cursor are left as they are too.
    if (hover_blocked() || InSettingsDialog) return;
    for (TControl* c : std::initializer_list<TControl*>{FilTopo, MemoCirPanel, CirDisplays}) c->SetVisible(false);
    hover_leave(TopoCirSelect);
}

void TVanterBasic::TopoCirSelectMouseMove(TObject*, TShiftState, int X, int Y) {
    if (hover_blocked()) return;
    const int row = hover_track(TopoCirSelect, X, Y, &TVanterBasic::TopoCirSelectMouseEnter,
                                &TVanterBasic::TopoCirSelectMouseLeave);
    if (row < 0) return;
    const std::string text = row_text(TopoCirSelect, row);
    FilTopo->SetCaption(text);
    bring_preview(CirDisplays, MemoCirPanel, v::lumped_preview(text, current_class(), itype));
}

// ---- the distributed list --------------------------------------------------------------------

void TVanterBasic::TopoTrnSelectMouseEnter(TObject*) {
    if (hover_blocked()) return;
    hover_enter(TopoTrnSelect, TrnDisplays, MemoTrnPanel);
}

void TVanterBasic::TopoTrnSelectMouseLeave(TObject*) {
    if (hover_blocked() || InSettingsDialog) return;
    for (TControl* c : std::initializer_list<TControl*>{FilTopo, MemoTrnPanel, TrnDisplays}) c->SetVisible(false);
    hover_leave(TopoTrnSelect);
}

void TVanterBasic::TopoTrnSelectMouseMove(TObject*, TShiftState, int X, int Y) {
    if (hover_blocked()) return;
    const int row = hover_track(TopoTrnSelect, X, Y, &TVanterBasic::TopoTrnSelectMouseEnter,
                                &TVanterBasic::TopoTrnSelectMouseLeave);
    if (row < 0) return;
    const std::string text = row_text(TopoTrnSelect, row);
    FilTopo->SetCaption(text);
    // Unlike the lumped rule, this one also depends on zerosor(), so the same row can bring up a
    // different preview when that result changes.
    bring_preview(TrnDisplays, MemoTrnPanel, v::distributed_preview(text, current_class(), itype, zerosor()));
}

// ---- the active list -------------------------------------------------------------------------

void TVanterBasic::TopoActSelectMouseEnter(TObject*) {
    if (hover_blocked()) return;
    hover_enter(TopoActSelect, ActDisplays, MemoActPanel);
}

void TVanterBasic::TopoActSelectMouseLeave(TObject*) {
    if (hover_blocked() || InSettingsDialog) return;
    for (TControl* c : std::initializer_list<TControl*>{FilTopo, MemoActPanel, ActDisplays}) c->SetVisible(false);
    // While hovering, Anofirst follows the row under the pointer; on leaving it must go back to
    // what the selected row calls for.
    Anofirst->SetVisible(v::absorb_shown_for_selection(selected_text(TopoActSelect), current_class()));
    hover_leave(TopoActSelect);
}

void TVanterBasic::TopoActSelectMouseMove(TObject*, TShiftState, int X, int Y) {
    if (hover_blocked()) return;
    const int row = hover_track(TopoActSelect, X, Y, &TVanterBasic::TopoActSelectMouseEnter,
                                &TVanterBasic::TopoActSelectMouseLeave);
    if (row < 0) return;
    const std::string text = row_text(TopoActSelect, row);
    FilTopo->SetCaption(v::active_caption(text));
    std::vector<std::string> act_items;
    // Without a host the item list stays empty and the rule is still run with it.
    if (calvera::ui::ControlSet* h = host()) act_items = h->ActType->Items()->items();
    const v::active_preview_result r = v::active_preview(text, act_items, current_class(), itype);
    Anofirst->SetVisible(r.absorb_shown);
    bring_preview(ActDisplays, MemoActPanel, r.preview);
}

// ---- the digital and switched-capacitor lists ------------------------------------------------

void TVanterBasic::TopoDigSelectMouseEnter(TObject*) {
    // Serves both the digital and the switched-capacitor list, working on whichever one topo_list
    // points to and ignoring the sender. If topo_list is some other list, nothing happens.
    if (hover_blocked() || (topo_list != TopoSwtSelect && topo_list != TopoDigSelect)) return;
    hover_enter(topo_list, DigDisplays, topo_list == TopoSwtSelect ? MemoSwtPanel : MemoDigPanel);
}

void TVanterBasic::TopoDigSelectMouseLeave(TObject*) {
    if (hover_blocked() || InSettingsDialog || (topo_list != TopoSwtSelect && topo_list != TopoDigSelect)) return;
    // Both memo panels are hidden whichever list is current, since the two lists share DigDisplays
    // but have separate memos.
    for (TControl* c : std::initializer_list<TControl*>{FilTopo, MemoDigPanel, MemoSwtPanel, DigDisplays})
        c->SetVisible(false);
    // Moves may have shown or hidden the taps edit for a hovered row; this returns it to the
    // selected method, and the spin control and label then copy its visibility.
    FIRtaps->SetVisible(selected_text(topo_list) == "FIR Approximation");
    // One pixel less than a list row: a row_height of 20 gives 19, and an unset height of 0 falls
    // back to 18 and gives 17.
    FIRtaps->SetHeight((row_height > 0 ? row_height : 18) - 1);
    FIRtapsTab->SetVisible(FIRtaps->Visible());
    if (auto* label = dynamic_cast<TControl*>(FindComponent("FIRtapstxt"))) label->SetVisible(FIRtaps->Visible());
    hover_leave(topo_list);
}

void TVanterBasic::TopoDigSelectMouseMove(TObject*, TShiftState, int X, int Y) {
    if (hover_blocked() || (topo_list != TopoSwtSelect && topo_list != TopoDigSelect)) return;
    const int row = hover_track(topo_list, X, Y, &TVanterBasic::TopoDigSelectMouseEnter,
                                &TVanterBasic::TopoDigSelectMouseLeave);
    if (row < 0) return;
    const std::string text = row_text(topo_list, row);
    FilTopo->SetCaption(text);
    const bool switched = topo_list == TopoSwtSelect;
    const v::method_preview_result r = v::method_preview(text, switched);
    // A row the rule doesn't match leaves both the taps edit and the front preview as the previous
    // row set them.
    if (r.matched) {
        FIRtaps->SetVisible(r.fir_taps_shown);
        bring_preview(DigDisplays, switched ? MemoSwtPanel : MemoDigPanel, r.preview);
    }
    FIRtaps->SetHeight((row_height > 0 ? row_height : 18) - 1);
    FIRtapsTab->SetVisible(FIRtaps->Visible());
    if (auto* label = dynamic_cast<TControl*>(FindComponent("FIRtapstxt"))) label->SetVisible(FIRtaps->Visible());
}

void TVanterBasic::TopoDigSelectMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (hover_blocked() || (topo_list != TopoSwtSelect && topo_list != TopoDigSelect)) return;
    // Only the left button reapplies the shape; releasing another one over the list changes
    // nothing.
    if (Button == mbLeft) ReapplyShape();
}

void TVanterBasic::TopoSwtSelectMouseEnter(TObject* Sender) { TopoDigSelectMouseEnter(Sender); }
void TVanterBasic::TopoSwtSelectMouseLeave(TObject* Sender) { TopoDigSelectMouseLeave(Sender); }
void TVanterBasic::TopoSwtSelectMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    TopoDigSelectMouseMove(Sender, Shift, X, Y);
}
void TVanterBasic::TopoSwtSelectMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TopoDigSelectMouseUp(Sender, Button, Shift, X, Y);
}

// ---- the implementation options --------------------------------------------------------------

void TVanterBasic::ETOptimizeClick(TObject*) {
    if (panel_busy() || InSettingsDialog) return;
    if (calvera::ui::ControlSet* h = host()) h->ETOptimize->SetChecked(ETOptimize->Checked());
}

void TVanterBasic::ZerosClick(TObject*) {
    if (panel_busy() || InSettingsDialog) return;
    if (Main) Main->ZerosClick(this);
}

void TVanterBasic::AnofirstClick(TObject*) { ReapplyShape(); }

void TVanterBasic::SwParallelClick(TObject*) {
    if (panel_busy()) return;
    ReapplyShape();
}

void TVanterBasic::FIRtapsTabChange(TObject*) {
    if (panel_busy()) return;
    // The count is stepped within 1 to 10001 before ReapplyShape, so the shape is reapplied with
    // the new value.
    spin_edit_int(FIRtaps, FIRtapsTab, fir_taps_spin_position, 1, 10001);
    ReapplyShape();
}

void TVanterBasic::FIRtapsChange(TObject*) {
    if (panel_busy() || InSettingsDialog) return;
    // The start-up settings set the main window's taps from their own key: the panel's copy
    // they load after it must not overwrite it.
    if (Main && Main->settings_loading) return;
    // The text is passed on as typed, without parsing or a range check, and the shape isn't
    // reapplied at each keystroke; that waits for Enter.
    if (calvera::ui::ControlSet* h = host()) h->FIRtaps->SetText(FIRtaps->Text());
}

void TVanterBasic::FIRtapsKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    // 13 is the Enter key.
    if (Key == 13) ReapplyShape();
}
