// The panel update's design run and its embedded views: the main window's command of the
// current implementation runs, its result window is kept hidden as the panel's view window,
// sized to the view's paint box, and the update ends with the view refresh.
//
// The lumped and distributed runs lend the view window of slot 0 to the command as its slot-1
// window and take slot 1 back; the active run empties the fifteen active slots first; the
// digital run replaces the transfer-function window. A run that shows no circuit in this pass
// (the command refused or found none) blanks the view and ends the update there: the panel
// never shows an earlier circuit under new requirements.
#include <array>
#include <string>
#include <utility>

#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/graph_records.h"
#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/active_view.h"
#include "ui/vanter/panel_links.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/panel_views.h"
#include "ui/vanter/vanter_panel.h"

namespace {

// The working values of one update.
struct update_pass {
    bool group_delay = false;  // the view's response graph is the frequency response, else S-parameters
    bool ended = false;        // the run showed no circuit: no view set-up and no refresh
};
update_pass pass;

// The lumped list is read whatever the implementation: its last choice counts while another
// implementation's list covers it, hidden or not.
bool singly_terminated(const TVanterBasic& p) {
    const TListBox* list = p.TopoCirSelect;
    const int row = list->ItemIndex();
    const std::string t = row >= 0 && row < list->Items()->Count() ? list->Items()->Strings(row) : std::string();
    if (implementation.passive && t == "Singly Terminated at Load") return true;
    return t == "Singly Terminated at Source";
}

// ---- window disposal ---------------------------------------------------------------------------

// Closes a window and destroys it unless it is one of the permanent forms (which keeps its
// slot); a failure is absorbed and the slot emptied.
template <class W>
void dispose(TRef<W>& slot) {
    if (!slot) return;
    const bool permanent = is_permanent_form(slot.get());
    try {
        release_window(slot);
    } catch (...) {
        // The slot is emptied below and the update goes on.
    }
    if (!permanent) slot = TRef<W>();
}

template <class W>
void dispose_with_graphs(TRef<W>& slot) {
    if (slot && !is_permanent_form(slot.get())) {
        release_window(slot->FreqGraph);
        release_window(slot->SparamGraph);
    }
    dispose(slot);
}

void dispose_active(TRef<TCirAct>& slot) {
    if (slot && !is_permanent_form(slot.get())) release_window(slot->FreqGraph);
    dispose(slot);
}

// ---- graphs ------------------------------------------------------------------------------------

// The graph in `slot`, created hidden (owned by the main window, taking `options`) when missing.
TFreqGraf* take_graph(TRef<TFreqGraf>& slot, data_init* options) {
    if (!slot) {
        byte_guard<data_init*> pending(pending_graph_init, options);
        slot = CreateForm<TFreqGraf>(Main);
    }
    if (slot->Visible()) slot->Hide();
    return slot.get();
}

TFreqGraf* take_active_graph(TCirAct& w) {
    TRef<TFreqGraf> graph(dynamic_cast<TFreqGraf*>(w.FreqGraph.get()));
    TFreqGraf* g = take_graph(graph, &design_objects().freq_init);
    w.FreqGraph = g;
    return g;
}

data_init* lumped_options() { return &design_objects().graph_tables_1_13[0][0]; }
data_init* line_options() { return &design_objects().graph_tables_1_13[6][0]; }

template <class W>
TRef<TFreqGraf>& response_graph(W& w) {
    return pass.group_delay ? w.FreqGraph : w.SparamGraph;
}

void size_to(TForm& w, const TImage* box) {
    if (w.Visible()) w.Hide();
    w.SetClientWidth(box->Width());
    w.SetClientHeight(box->Height());
}

// Step R and steps E1.2–E1.3: the embedded graph hidden at the pane's size, its record stale.
void settle_graph(TVanterBasic& p, bool stale) {
    TFreqGraf* g = p.FreqWindow.get();
    if (g == nullptr) return;
    if (stale) {
        g->DataBox->SetColor(static_cast<TColor>(design_objects().active_palette.backcolor));
        g->current().val = 0;
    }
    g->creating = false;
    if (g->Visible()) g->Hide();
    g->SetClientWidth(p.GrafPaint->Width());
    g->SetClientHeight(p.GrafPaint->Height());
}

TCirAct* active_window(const TMain&, int slot) { return calvera::ui::active_slot_window(slot); }

void end_without_circuit(TVanterBasic& p, TImage* box) {
    pass.ended = true;
    p.FreqWindow = TRef<TFreqGraf>();
    calvera::ui::blank_view(box);
    if (auto* view = dynamic_cast<TVanterAct*>(p.ActFrame); view != nullptr && box == p.ActPaint) view->HideTools();
}

// ---- the runs ----------------------------------------------------------------------------------

void band_pass_flags_after_run() {
    norderhi = 0;
    if (bpass) {
        bstop = 0;
        lopas = 0;
        hipas = 0;
    }
}

// Whether the window's set-up refused the design (a line window's substrate notice).
bool refused(const TCirDraw&) { return false; }
bool refused(const TCirTline& w) { return w.SetupRefused; }

// The shared steps of the lumped and distributed runs: the view window of slot 0 is lent to
// the command as its slot-1 window (its two annotation lines kept), the command runs, the
// windows of slots 2–8 go, and the slot-1 window comes back to slot 0 hidden at the paint box's
// size with the lines put back. Null when the pass showed no circuit: the view is blanked.
template <class W, class Lines>
W* lend_and_run(TVanterBasic& p, std::array<TRef<W>, circuit_slots>& slots, void (TMain::*command)(TObject*),
                TImage* box, Lines plain_lines) {
    // The view's netlist and annotation boxes open before the run open in the new window.
    auto shown_in_view = [box](const char* name) {
        TWinControl* frame = box != nullptr ? box->Parent() : nullptr;
        const auto* c = frame != nullptr ? dynamic_cast<const TControl*>(frame->FindComponent(name)) : nullptr;
        return c != nullptr && c->Visible();
    };
    const bool netlist_open = shown_in_view("NetBox");
    const bool annotation_open = shown_in_view("AnnoteBox");
    std::string line1, line2;
    if (W* old = slots[0].get()) {
        line1 = plain_lines(*old).first;
        line2 = plain_lines(*old).second;
    }
    dispose_with_graphs(slots[1]);
    if (slots[0]) {
        // The graphs belong to the old design; the command may release the lent window as a
        // hidden one, which would leave them behind. The view's graph is taken anew after the run.
        release_window(slots[0]->FreqGraph);
        release_window(slots[0]->SparamGraph);
        slots[1] = slots[0];
        slots[0] = TRef<W>();
    }
    const unsigned shown_before = passive_result_passes;
    (Main->*command)(&p);
    band_pass_flags_after_run();
    for (std::size_t s = 2; s < slots.size(); ++s) dispose_with_graphs(slots[s]);
    if (!slots[1] || passive_result_passes == shown_before || refused(*slots[1].get())) {
        dispose_with_graphs(slots[1]);
        end_without_circuit(p, box);
        return nullptr;
    }
    dispose_with_graphs(slots[0]);
    slots[0] = slots[1];
    slots[1] = TRef<W>();
    W& w = *slots[0].get();
    if (netlist_open && !w.NetBox->Visible()) w.NetListClick(&p);
    if (annotation_open && !w.AnnoteBox->Visible()) w.AnnotateClick(&p);
    w.Annote1->SetText(line1);
    w.Annote2->SetText(line2);
    w.OKannoteClick(&w);
    size_to(w, box);
    return &w;
}

void run_lumped(TVanterBasic& p) {
    TCirDraw* w = lend_and_run(p, Main->CirDrawWindows, &TMain::DrawCircuitClick, p.CirPaint, [](TCirDraw& old) {
        const circuit& plain = old.record(lumped_window_rules::view_plain, 0);
        return std::pair<std::string, std::string>(plain.Annote1, plain.Annote2);
    });
    if (w == nullptr) return;
    {
        // Only the boxes' states matter: the view selection reads them at the set-up.
        const std::string t = selected_text(p.TopoCirSelect);
        byte_guard quiet(controls_updating, std::uint8_t{1});
        w->Cross->SetChecked(t == "Cross Coupled");
        w->Reso->SetChecked(t == "Coupled Resonator Series C" || t == "Coupled Resonator Shunt C");
        w->Tubular->SetChecked(t == "Tubular 1st Shunt" || t == "Tubular");
    }
    if (w->IndSel->ItemIndex() != 0) w->IndSelChange(w);
    if (w->PartsSel->ItemIndex() != 0) w->PartsSelChange(w);
    p.FreqWindow = take_graph(response_graph(*w), lumped_options());
}

void run_distributed(TVanterBasic& p) {
    // The view's netlist box open before the run: the new window opens its own, freshly written.
    const auto* view = dynamic_cast<const TVanterTrn*>(p.TrnFrame);
    const bool netlist_open = view != nullptr && view->NetBox->Visible();
    TCirTline* w = lend_and_run(p, Main->CirTlineWindows, &TMain::DrawTransClick, p.TrnPaint, [](TCirTline& old) {
        return std::pair<std::string, std::string>(old.trn().Annote1, old.trn().Annote2);
    });
    if (w == nullptr) return;
    {
        const std::string t = selected_text(p.TopoTrnSelect);
        byte_guard quiet(controls_updating, std::uint8_t{1});
        w->Reso->SetChecked(t == "Coupled Resonator Series C" || t == "Coupled Resonator Shunt C");
    }
    if (netlist_open && !w->NetBox->Visible()) w->NetListClick(w);
    p.FreqWindow = take_graph(response_graph(*w), line_options());
}

void run_active(TVanterBasic& p) {
    TMain& m = *Main;
    if (selected_text(p.TopoActSelect) == "--------------") {
        show_notice("Error!", "Select an Active Implementation");
        return;
    }
    for (auto& slot : m.CirActWindows) {
        dispose_active(slot);
        m.RestoreActiveWindows();
    }
    // A refused run's window is made and closed again unseen; its closing writes its zoom and
    // digits into the slot's options. It was never shown, so its digits were never set (a paint
    // reads the empty "0" as 1): the slot keeps the options it had, and the next window of the
    // slot does not start with one digit.
    const int k = active_slot_index(calvera::ui::panel_active_slot());
    act_init* options = k >= 0 ? &design_objects().active_blocks[k] : nullptr;
    const act_init before = options != nullptr ? *options : act_init{};
    m.DrawActiveClick(&p);
    m.CollectActiveWindows();
    p.ActiveWindowSlot = calvera::ui::panel_active_slot();
    TCirAct* w = active_window(m, p.ActiveWindowSlot);
    if (w == nullptr) {
        if (options != nullptr) {
            options->zoom = before.zoom;
            options->sigdig = before.sigdig;
        }
        end_without_circuit(p, p.ActPaint);
        return;
    }
    size_to(*w, p.ActPaint);
    // The window is never shown here: its showing's digit rule applies now (no digits: 4).
    if (w->SigDig->Text() == "0") w->SigDig->SetText("4");
    // The view's annotation lines go on with the new circuit.
    if (auto* view = dynamic_cast<TVanterAct*>(p.ActFrame)) {
        w->Annote1->SetText(view->Annote1->Text());
        w->Annote2->SetText(view->Annote2->Text());
        copy_edit_text(w->Current().Annote1, w->Annote1);
        copy_edit_text(w->Current().Annote2, w->Annote2);
    }
    p.FreqWindow = take_active_graph(*w);
}

void run_digital(TVanterBasic& p) {
    TMain& m = *Main;
    // The window of an earlier run goes first, so a refused run leaves no stale coefficients;
    // the format the user chose there is handed on to the new one, as an open window's is.
    bool right_justified = false;
    if (TGZfunc* old = GZfunc.get()) {
        old->hand_on_format();
        right_justified = old->RightJust->Checked();
    }
    dispose(GZfunc);
    m.idomainClick(&p);
    if (!GZfunc) {
        end_without_circuit(p, p.DigPaint);
        return;
    }
    // The run starts the design's parameters afresh but for the format and scales; "Right
    // Justify" is the window's own choice again.
    if (right_justified) GZfunc->RightJust->SetChecked(true);
    size_to(*GZfunc.get(), p.DigPaint);
    m.FreqIClick(&p);
    p.FreqWindow = m.DiscFreqWindow;
}

// ---- the hooks -----------------------------------------------------------------------------------

// Steps 1–3: the view options and the graph the panel embeds, from the state before any run.
void prepare_views(TVanterBasic& p) {
    pass = update_pass{};
    const bool single = singly_terminated(p);
    p.ViewGroup->SetVisible(!single && !implementation.active && !implementation.switchcap && !implementation.digital);
    p.LinFreq->SetVisible(true);
    pass.group_delay = single || is_checked_and_visible(p.ViewGroup);
    TMain& m = *Main;
    p.FreqWindow = TRef<TFreqGraf>();
    if (implementation.passive && m.CirDrawWindows[0])
        p.FreqWindow = response_graph(*m.CirDrawWindows[0].get());
    else if (implementation.transline && m.CirTlineWindows[0])
        p.FreqWindow = response_graph(*m.CirTlineWindows[0].get());
    else if ((implementation.active || implementation.switchcap) && active_window(m, p.ActiveWindowSlot))
        p.FreqWindow = dynamic_cast<TFreqGraf*>(active_window(m, p.ActiveWindowSlot)->FreqGraph.get());
    else if (implementation.digital && m.DiscFreqWindow)
        p.FreqWindow = m.DiscFreqWindow;
}

// Steps L, D, A or G, then R.
void run_design(TVanterBasic& p) {
    if (implementation.passive)
        run_lumped(p);
    else if (implementation.transline)
        run_distributed(p);
    else if (implementation.active || implementation.switchcap)
        run_active(p);
    else if (implementation.digital)
        run_digital(p);
    if (!pass.ended) settle_graph(p, false);
}

// Steps E and F.
void show_views(TVanterBasic& p) {
    if (pass.ended) return;
    TMain& m = *Main;
    if (implementation.passive && m.CirDrawWindows[0]) {
        TCirDraw& w = *m.CirDrawWindows[0].get();
        if (!p.FreqWindow) p.FreqWindow = take_graph(response_graph(w), lumped_options());
        settle_graph(p, true);
        w.SelectCircuitView();
        p.FreqWindow->FormResize(p.FreqWindow.get());
    } else if (implementation.transline && m.CirTlineWindows[0]) {
        TCirTline& w = *m.CirTlineWindows[0].get();
        if (!p.FreqWindow) p.FreqWindow = take_graph(response_graph(w), line_options());
        settle_graph(p, true);
        w.SelectLayoutView();
        p.FreqWindow->FormResize(p.FreqWindow.get());
    } else if ((implementation.active || implementation.switchcap) && active_window(m, p.ActiveWindowSlot)) {
        if (!p.FreqWindow) p.FreqWindow = take_active_graph(*active_window(m, p.ActiveWindowSlot));
        settle_graph(p, true);
        p.FreqWindow->FormResize(p.FreqWindow.get());
    } else if (implementation.digital) {
        if (!m.DiscFreqWindow || !m.DiscFreqWindow->Visible()) m.FreqIClick(&p);
        if (m.DiscFreqWindow && p.FreqWindow.get() != m.DiscFreqWindow.get()) p.FreqWindow = m.DiscFreqWindow;
        settle_graph(p, true);
    }
    // In the panel's mode the response graph's buffer image is the frequency view's.
    calvera::ui::give_panel_buffer_image(p);
    p.RefreshViews();
    if (p.FreqWindow) p.FreqWindow->FormPaint(p.FreqWindow.get());
}

}  // namespace

void calvera::ui::blank_view(TImage* box) {
    if (box == nullptr) return;
    box->Picture()->Assign(static_cast<const TPicture*>(nullptr));
    box->Invalidate();
}

void calvera::ui::install_vanter_views() {
    vanter_link_set links;
    links.view_painting = [](TVanterBasic&) { return calvera::ui::view_window_mirroring(); };
    links.prepare_views = prepare_views;
    links.run_design = run_design;
    links.show_views = show_views;
    vanter_links = links;
}
