// The design panel brought back after a design file is read. See the header.
//
// The window the panel shows for the loaded implementation stays hidden while the panel draws
// its content (it is never moved off the screen to hide it). Windows of the branch's own kind
// in slots 1–8 are released; active windows and the other views are only hidden.
#include "ui/vanter/panel_restore.h"

#include <cstdint>
#include <string>
#include <vector>

#include "design/mode_flags.h"
#include "design/specification.h"
#include "file/design_reader.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"

namespace {

namespace v = calvera::vanter;

// Out of sight: the window stays (or becomes) hidden; a missing window is skipped.
void out_of_sight(TCustomForm* w) {
    if (w == nullptr || !w->Visible()) return;
    byte_guard paint(painting_suspended, std::uint8_t{1});
    w->Hide();
}

// The active window of a slot; none for a slot outside the table.
TCirAct* active_view(const TMain& m, int slot) {
    return slot >= 0 && slot < active_slots ? m.CirActWindows[static_cast<std::size_t>(slot)].get() : nullptr;
}

void all_active_out_of_sight(TMain& m, const TVanterBasic& p) {
    m.CollectActiveWindows();
    for (const auto& w : m.CirActWindows) out_of_sight(w.get());
    out_of_sight(active_view(m, p.ActiveWindowSlot));
}

// The release pass over slots 1–8 of one window table: each window (with its graphs) is closed
// and, unless it is a permanent form, destroyed; its slot empties with it.
template <class W>
void release_slot(TRef<W>& slot) {
    if (!slot) return;
    if (!is_permanent_form(slot.get())) {
        release_window(slot->FreqGraph);
        release_window(slot->SparamGraph);
    }
    release_window(slot);
}

template <class W>
void release_slots(std::array<TRef<W>, circuit_slots>& table) {
    for (std::size_t i = 1; i < table.size(); ++i) release_slot(table[i]);
}

// The window of slot 1 becomes the panel's view in slot 0.
template <class W>
W* take_view_window(std::array<TRef<W>, circuit_slots>& table) {
    table[0] = table[1];
    table[1] = TRef<W>();
    return table[0].get();
}

void other_views_out_of_sight(TMain& m) {
    out_of_sight(m.CirDrawWindows[0].get());
    out_of_sight(m.CirTlineWindows[0].get());
    out_of_sight(GZfunc.get());
}

void say_in_strip(TMain& m, const std::string& line) {
    if (!m.ErrorMemo->Visible()) m.ShowErrorStrip(true);
    m.ErrorMemo->Lines()->Add(line);
}

// The panel shown: the flag that keeps the loaded design through the switch, and the switch
// unless the panel shows already.
void switch_panel_on(TMain& m, TVanterBasic& p) {
    p.opened_by_file = 1;
    if (!vanter_mode) m.VanterPanelClick(&m);
}

// The topology lists rebuilt for the loaded design (a panel that was already open still holds
// the previous design's rows), then each saved topology selected by its text. Returns the saved
// texts the current implementation's list does not offer.
std::vector<std::string> select_topologies(TVanterBasic& p, const calvera::file::design_read_state& s) {
    p.ShowCurrentChoices();
    p.set_snapshot({-1, p.current_choice().cls, false, v::implementation::none, false});
    switch (calvera::ui::current_implementation()) {
        case 0: p.FillLumpedTopologies(); break;
        case 1: p.FillDistributedTopologies(); break;
        case 2: p.FillActiveTopologies(); break;
        case 3: p.FillSwitchedCapTopologies(); break;
        case 4: p.FillDigitalTopologies(); break;
        default: break;
    }
    p.RecordListSnapshot();
    const std::pair<TListBox*, const std::string*> lists[] = {{p.TopoCirSelect, &s.basic_topo_text},
                                                             {p.TopoTrnSelect, &s.basic_topo_trn_text},
                                                             {p.TopoActSelect, &s.basic_topo_act_text},
                                                             {p.TopoSwtSelect, &s.basic_topo_swt_text},
                                                             {p.TopoDigSelect, &s.basic_topo_dig_text}};
    std::vector<std::string> missing;
    for (const auto& [list, text] : lists) {
        // A list that was hidden when the design was saved has no saved choice: it keeps its
        // own, so that saving again writes what the file held.
        if (text->empty()) continue;
        // "Sallen & Key" has its fixed place in the active list.
        const int item = list == p.TopoActSelect && *text == "Sallen & Key" ? 3 : index_of_text(list, *text);
        list->SetItemIndex(item < list->Items()->Count() ? item : -1);
        if (list->Visible() && list->ItemIndex() < 0) missing.push_back(*text);
    }
    return missing;
}

void select_active_topology(TVanterBasic& p, const calvera::file::design_read_state& s) {
    if (s.basic_topo_act_text.empty()) return;
    const int item = s.basic_topo_act_text == "Sallen & Key" ? 3 : index_of_text(p.TopoActSelect, s.basic_topo_act_text);
    p.TopoActSelect->SetItemIndex(item < p.TopoActSelect->Items()->Count() ? item : -1);
}

// The panel updated for the loaded design without designing it again; its response graph
// draws into the frequency view's buffer image.
void update_panel(TVanterBasic& p) {
    p.opened_by_file = 0;
    logdef = p.LinFreq->Checked() ? 0 : 1;
    p.VanterUpdate(1);
    calvera::ui::give_panel_buffer_image(p);
}

int saved_active_slot(const TMain& m) {
    return implementation.active ? active_window_slot(m.ActType->ItemIndex()) : m.SwitchType->ItemIndex() + 10;
}

void show_only(TVanterBasic& p, TFrame* shown) {
    for (TFrame* f : {p.CirFrame, p.TrnFrame, p.ActFrame, p.DigFrame}) f->SetVisible(f == shown);
}

}  // namespace

void calvera::ui::restore_vanter_panel(TMain& m, const calvera::file::design_read_state& s) {
    if (!s.basic_panel_flag || m.MainBasic == nullptr) return;
    TVanterBasic& p = *m.MainBasic;
    // Every byte the restore sets is back as it was on every way out.
    byte_guard restoring(p.opened_by_file);
    byte_guard syncing(p.MirroringFreq, std::uint8_t{0});
    // The panel designs one class of one band: a diplexer or a multi-band design has no
    // requirement editor there and opens in the advanced layout.
    if (p.current_choice().cls == v::filter_class::none) {
        if (vanter_mode) m.VanterPanelClick(&m);
        say_in_strip(m, "This design was saved from the Vanter panel, which designs single-band low pass, high pass, "
                        "band pass and band stop filters only: it opens in the advanced layout.");
        return;
    }
    const bool force_order_enabled = p.ForceOrder->Enabled();
    std::vector<std::string> missing;

    if (implementation.passive) {
        if (TCirDraw* w = take_view_window(m.CirDrawWindows)) {
            w->SelectCircuitView();
            out_of_sight(w);
        }
        switch_panel_on(m, p);
        missing = select_topologies(p, s);
        const std::string line = selected_text(p.TopoCirSelect);
        p.ViewGroup->SetVisible(line != "Singly Terminated at Load" && line != "Singly Terminated at Source");
        update_panel(p);
        all_active_out_of_sight(m, p);
        release_slots(m.CirDrawWindows);
        other_views_out_of_sight(m);
        show_only(p, p.CirFrame);
    } else if (implementation.transline) {
        if (TCirTline* w = take_view_window(m.CirTlineWindows)) {
            w->SelectLayoutView();
            out_of_sight(w);
        }
        switch_panel_on(m, p);
        missing = select_topologies(p, s);
        p.ViewGroup->SetVisible(true);
        update_panel(p);
        select_active_topology(p, s);
        all_active_out_of_sight(m, p);
        release_slots(m.CirTlineWindows);
        other_views_out_of_sight(m);
        show_only(p, p.TrnFrame);
    } else if (implementation.active || implementation.switchcap) {
        m.CollectActiveWindows();
        p.ActiveWindowSlot = saved_active_slot(m);
        out_of_sight(active_view(m, p.ActiveWindowSlot));
        switch_panel_on(m, p);
        missing = select_topologies(p, s);
        p.ViewGroup->SetVisible(false);
        p.opened_by_file = 0;
        logdef = p.LinFreq->Checked() ? 0 : 1;
        m.CollectActiveWindows();
        p.ActiveWindowSlot = saved_active_slot(m);
        p.VanterUpdate(1);
        calvera::ui::give_panel_buffer_image(p);
        for (std::size_t i = 1; i < circuit_slots; ++i) {
            release_slot(m.CirDrawWindows[i]);
            release_slot(m.CirTlineWindows[i]);
        }
        all_active_out_of_sight(m, p);
        other_views_out_of_sight(m);
        show_only(p, p.ActFrame);
        m.FormPaint(&m);
    } else if (implementation.digital) {
        out_of_sight(GZfunc.get());
        switch_panel_on(m, p);
        missing = select_topologies(p, s);
        update_panel(p);
        all_active_out_of_sight(m, p);
        release_slots(m.CirTlineWindows);
        other_views_out_of_sight(m);
        show_only(p, p.DigFrame);
        m.FormPaint(&m);
    }

    // The requirement editor of the loaded class.
    const std::pair<TValueListEditor*, bool> editors[] = {{p.LowPassRequire, lopas != 0},
                                                         {p.HighPassRequire, hipas != 0},
                                                         {p.BandPassRequire, bpass != 0},
                                                         {p.BandStopRequire, bstop != 0}};
    for (const auto& [editor, on] : editors) editor->SetVisible(false);
    for (const auto& [editor, on] : editors)
        if (on) {
            editor->SetVisible(true);
            break;
        }
    p.ForceOrder->SetEnabled(force_order_enabled);
    for (const std::string& text : missing)
        say_in_strip(m, "The saved topology \"" + text + "\" is not offered for this design: choose one from the list.");
}
