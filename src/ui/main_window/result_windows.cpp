// The result-window tables of the main window: whether any result window is on screen, the
// release of hidden windows, the closing of every result window, and the show and close
// routines every result window goes through.
#include "ui/main_window/result_windows.h"

#include <string>

#include "design/design_state.h"
#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "ui/dialogs/error_box.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/settings/options_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"

void release_window(TCustomForm* form) {
    if (form == nullptr || form->Destroying()) return;
    const TRef<TCustomForm> alive(form);
    try {
        if (form->Visible()) form->Close();
    } catch (...) {
        // The window goes all the same; the pass goes on with the next one.
    }
    if (!alive || is_permanent_form(alive.get())) return;
    delete alive.get();
}

void show_result_window(TCustomForm* form, bool keep_picture) {
    if (form == nullptr) return;
    if (form->Visible()) {
        if (raise_result_windows) {
            if (embedded_windows) {
                form->BringToFront();
            } else {
                form->SetFocus();
            }
            if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
        }
        if (!keep_picture) form->Repaint();
    } else if (vanter_mode) {
        // The design panel shows its results in its own views: the window stays hidden and
        // the panel's view refresh has it draw.
    } else {
        if (embedded_windows) form->SetWindowState(wsMinimized);
        form->Show();
        if (embedded_windows && Main != nullptr) {
            // The place was given on the screen (PositionChildWindow); the embedded window
            // keeps it relative to the main window's monitor, less the frame and mask above the
            // embedding area.
            const TMonitor* monitor = Main->Monitor();
            const int left = form->Left() - monitor->Left();
            const int top = form->Top() - monitor->Top();
            const int width = form->Width();
            const int height = form->Height();
            form->SetFormStyle(fsMDIChild);
            form->SetBounds(left, top - (Main->PanelMask->Height() + Main->Height() - Main->ClientHeight()), width,
                            height);
            form->SetWindowState(wsNormal);
        }
    }
    if (Main != nullptr && Main->WindowState() == wsMaximized && !embedded_windows) form->SetFormStyle(fsStayOnTop);
    Screen()->SetCursor(crDefault);
}

void close_child_window(TCustomForm* form) {
    if (form == nullptr || form->FormStyle() != fsMDIChild) return;
    try {
        form->SetWindowState(wsMinimized);
        form->SetFormStyle(fsNormal);
        form->Close();
    } catch (...) {
        // A window that fails to close stays as it is; closing the others goes on.
    }
}

// ---- TMain ------------------------------------------------------------------------------------

// The per-topology windows are named accessors of CirActWindows, so the table and the members
// are always the same windows; the two entry points stay for the callers that gather and put
// back around their loops.
void TMain::CollectActiveWindows() {}

void TMain::RestoreActiveWindows() {}

namespace {

template <class T>
bool visible(const TRef<T>& ref) {
    return ref && ref->Visible();
}

template <class T, std::size_t N>
bool any_visible(const std::array<TRef<T>, N>& table, std::size_t from = 0) {
    for (std::size_t i = from; i < N; ++i) {
        if (visible(table[i])) return true;
    }
    return false;
}

// The release rule, applied only to a window that exists and is hidden.
template <class T>
void release_hidden(const TRef<T>& ref) {
    if (ref && !ref->Visible()) release_window(ref);
}

// A circuit window's Sonnet options and host-export page, then the window: each released when
// hidden (`hidden_only`) or whatever its state.
template <class T>
void release(const TRef<T>& ref, bool hidden_only) {
    if (hidden_only) {
        release_hidden(ref);
    } else {
        release_window(ref);
    }
}

template <class W>
void release_with_pages(const TRef<W>& w, bool hidden_only) {
    if (!w) return;
    if constexpr (requires { w->SonnetPage; }) release(w->SonnetPage, hidden_only);
    release(w->OrvexPage, hidden_only);
    release(w, hidden_only);
}

// The frozen copies of one index, in the passes' order.
void release_frozen(ResultWindowTables& t, std::size_t i, bool hidden_only) {
    const auto apply = [hidden_only](const auto& ref) { release(ref, hidden_only); };
    release_with_pages(t.FrozenCirDraw[i], hidden_only);
    release_with_pages(t.FrozenCirTline[i], hidden_only);
    apply(t.FrozenFreqGraf[i]);
    apply(t.FrozenTimeGraf[i]);
    apply(t.FrozenGSplane[i]);
    apply(t.FrozenGSfunc[i]);
    release_with_pages(t.FrozenCirAct[i], hidden_only);
    apply(t.FrozenGZfunc[i]);
    apply(t.FrozenGZplane[i]);
}

}  // namespace

void close_live_circuit_windows(ResultWindowTables& t, circuit_family family) {
    const auto close = [](auto& slot) {
        if (!slot) return;
        // A hidden window is released without closing, which would leave its graphs behind.
        slot->ReleaseResponses();
        release_with_pages(slot, false);
    };
    switch (family) {
    case circuit_family::lumped:
        for (std::size_t s = 1; s < circuit_slots; ++s) close(t.CirDrawWindows[s]);
        break;
    case circuit_family::distributed:
        for (std::size_t s = 1; s < circuit_slots; ++s) close(t.CirTlineWindows[s]);
        break;
    case circuit_family::active:
        for (std::size_t s = 0; s <= 8; ++s) close(t.CirActWindows[s]);
        break;
    case circuit_family::switched_cap:
        for (std::size_t s = 10; s <= 12; ++s) close(t.CirActWindows[s]);
        break;
    }
}

namespace {

// The implementation page in front, as its notices name it.
std::string page_name(const implementation_flags& page) {
    if (page.passive) return "Lumped";
    if (page.transline) return "Distributed";
    if (page.active) return "Active";
    if (page.switchcap) return "Switched Capacitor";
    if (page.digital) return "Digital";
    return "Other";
}

template <class W>
bool any_live(const std::array<TRef<W>, circuit_slots>& table) {
    for (std::size_t s = 1; s < circuit_slots; ++s)
        if (table[s] && table[s]->Visible()) return true;
    return false;
}

// The closing notice last shown and the families it named that no synthesis has shown since.
struct closing_notice {
    std::string first_line;  // as the strip shows it (strip_first_line)
    bool lumped = false;
    bool lines = false;
};
closing_notice& last_closing_notice() {
    static closing_notice shown;
    return shown;
}

}  // namespace

bool close_circuit_windows_of_other_pages(TMain& m) {
    if (!auto_update || vanter_mode) return false;
    const bool lumped_go = !implementation.passive && any_live(m.CirDrawWindows);
    const bool lines_go = !implementation.transline && any_live(m.CirTlineWindows);
    if (!lumped_go && !lines_go) return false;
    if (lumped_go) close_live_circuit_windows(m, circuit_family::lumped);
    if (lines_go) close_live_circuit_windows(m, circuit_family::distributed);
    const std::string which = lumped_go && lines_go ? "Lumped and Distributed" : lumped_go ? "Lumped" : "Distributed";
    const std::string where = lumped_go && lines_go ? "Their Own Pages" : "the " + which + " Page";
    const std::string line1 =
        "The Design Changed Under the " + page_name(implementation) + " Page: Its " + which + " Filter Windows Were Closed";
    show_notice("Notice", line1, "Synthesize Filter on " + where + " Builds the New Circuits");
    last_closing_notice() = closing_notice{strip_first_line("Notice", line1), lumped_go, lines_go};
    return true;
}

void circuit_windows_shown_again(TMain& m, circuit_family family) {
    closing_notice& shown = last_closing_notice();
    if (shown.first_line.empty()) return;
    if (family == circuit_family::lumped) shown.lumped = false;
    if (family == circuit_family::distributed) shown.lines = false;
    if (shown.lumped || shown.lines) return;
    m.WithdrawStripNotice(shown.first_line);
    shown = closing_notice{};
}

refused_run::refused_run(ResultWindowTables& tables, circuit_family family)
    : tables_(tables), family_(family), asked_(auto_update == 0 && automatic_rerun == 0) {}

void refused_run::refused() {
    if (asked_ && !handed_over_) close_live_circuit_windows(tables_, family_);
}

bool TMain::AnyResultWindowVisible() {
    CollectActiveWindows();
    ReleaseHiddenWindows();
    ComputeCascadeOrigin();
    if (any_visible(CirDrawWindows, 1) || any_visible(CirTlineWindows, 1)) return true;
    if (visible(ContFreqWindow) || visible(ContTimeWindow) || visible(GSplane) || visible(GSfunc) ||
        visible(SParamWindow) || visible(DiscFreqWindow) || visible(DiscTimeWindow) || visible(GZplane) ||
        visible(GZfunc))
        return true;
    CollectActiveWindows();
    if (any_visible(CirActWindows)) return true;
    return any_visible(FrozenCirDraw) || any_visible(FrozenCirTline) || any_visible(FrozenFreqGraf) ||
           any_visible(FrozenTimeGraf) || any_visible(FrozenGSplane) || any_visible(FrozenGSfunc) ||
           any_visible(FrozenCirAct) || any_visible(FrozenGZplane) || any_visible(FrozenGZfunc);
}

void TMain::ReleaseHiddenWindows() {
    release_hidden(ContFreqWindow);
    release_hidden(ContTimeWindow);
    release_hidden(DiscFreqWindow);
    release_hidden(DiscTimeWindow);
    // The design panel keeps its views hidden: its transfer-function, line and active windows
    // stay while the panel is shown.
    if (!vanter_mode) release_hidden(GZfunc);
    release_hidden(GZplane);
    release_hidden(SParamWindow);
    // The display regraph may hold a hidden s-plane window for its own use meanwhile.
    if (!regraph_running) release_hidden(GSplane);
    release_hidden(GSfunc);
    // Slot 0 holds the one-page panel's lumped window while the panel or its design is current.
    for (std::size_t i = vanter_mode || vanter_design_current ? 1 : 0; i < CirDrawWindows.size(); ++i)
        release_hidden(CirDrawWindows[i]);
    for (std::size_t i = vanter_mode ? 1 : 0; i < CirTlineWindows.size(); ++i)
        release_with_pages(CirTlineWindows[i], true);
    CollectActiveWindows();
    for (const auto& w : CirActWindows) {
        if (!vanter_mode) release_with_pages(w, true);
        RestoreActiveWindows();
    }
    RestoreActiveWindows();
    for (poly2_init& view : design_objects().act_tf_init) view.val = 0;
    release_hidden(ColorPage);
    release_hidden(AboutPage);
    release_hidden(Limits);
    release_hidden(OptionsPage);
    for (std::size_t i = 0; i < frozen_slots; ++i) release_frozen(*this, i, true);
}

void TMain::CloseResultWindows() {
    for (std::size_t i = 0; i < circuit_slots; ++i) {
        release_with_pages(CirDrawWindows[i], false);
        release_with_pages(CirTlineWindows[i], false);
    }
    release_window(ContFreqWindow);
    release_window(ContTimeWindow);
    release_window(GSfunc);
    release_window(GSplane);
    release_window(SParamWindow);
    release_window(Initialize);  // a permanent form: only closed
    release_window(ColorPage);
    release_window(AboutPage);
    release_window(OptionsPage);
    CollectActiveWindows();
    for (const auto& w : CirActWindows) {
        release_with_pages(w, false);
        RestoreActiveWindows();
    }
    RestoreActiveWindows();
    release_window(DiscFreqWindow);
    release_window(DiscTimeWindow);
    release_window(GZplane);
    // The design panel's digital view stays while the panel is shown.
    if (!vanter_mode) release_window(GZfunc);
    for (std::size_t i = 0; i < frozen_slots; ++i) release_frozen(*this, i, false);
    auto& objects = design_objects();
    for (int i = 0; i < slot_count; ++i) {
        objects.lcirinit[i].clear();
        objects.trninit[i].clear();
    }
    for (act_init& block : objects.active_blocks) block.clear();
    ResetDesign();
    ReleaseHiddenWindows();
}
