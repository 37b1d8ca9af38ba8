// The automatic re-synthesis: after a change of the design, while "Enable Real Time Updates"
// holds automatic updates on, the synthesis command of each implementation runs again for its
// result windows on screen. One operation per implementation, each with a variant for edits
// that gives the edit its focus and caret back when a notice took them during the run.
//
// Every operation clears `auto_update` while it runs, so that the handlers the commands start
// (radio-group clicks, the commands' own control updates) start no further run, and sets it
// again at its end. The byte goes back through the guard on every way out, a failure included:
// a failing command must not leave real-time updates off for the rest of the run.
#include "ui/commands/auto_resynthesis.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "ui/main_window/main_state.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_window.h"

namespace {

constexpr int lumped_failure_point = 63;
constexpr int line_failure_point = 64;
constexpr int active_failure_point = 65;
constexpr int switched_cap_failure_point = 66;

// The result-window slots the re-synthesis looks at: 1 to 8 (slot 0 is the one-page panel's).
constexpr std::size_t first_window_slot = 1;
constexpr std::size_t last_window_slot = 8;

template <class W, std::size_t N>
bool any_visible(const std::array<TRef<W>, N>& table) {
    for (std::size_t s = first_window_slot; s <= last_window_slot && s < N; ++s)
        if (table[s] && table[s]->Visible()) return true;
    return false;
}

// The start of the lumped, line and active runs: a fresh check pass and the message strip away.
void prepare_run(TMain& m) {
    spec_checked = false;
    notice_shown = 0;
    if (m.ErrorMemo->Visible()) m.ShowErrorStrip(false);
}

// The main window forward again after a run.
void bring_main_forward(TMain& m) {
    if (!m.Visible()) return;
    if (m.CanFocus()) m.SetFocus();
    m.BringToFront();
    m.ArrangeChildWindows(-5);
}

// An active or switched-capacitor window code with the item of the implementation group that
// chooses its topology.
struct topology_item {
    int code;
    int item;
};
// Thomas 1, Thomas 2, multiple feedback, Sallen & Key, parallel biquads, GIC biquad,
// Akerberg-Mossberg, leap frog, GIC ladder.
constexpr topology_item active_order[] = {{0, 0}, {1, 1}, {3, 4}, {2, 3}, {4, 6}, {5, 7}, {6, 2}, {7, 5}, {8, 8}};
// Cascade, parallel, ladder.
constexpr topology_item switched_order[] = {{10, 0}, {11, 1}, {12, 2}};

bool shown_window(TMain& m, int code) {
    const TRef<TCirAct>& w = m.CirActWindows[static_cast<std::size_t>(code)];
    return w && w->Visible();
}

// Runs the command once for every visible window of the list, in its order, with the window's
// item chosen in `group` (which runs the group's click handler as a user's choice does); the
// user's choice is put back afterwards, also when a run fails.
template <std::size_t N>
void rebuild_shown(TMain& m, TRadioGroup* group, const topology_item (&order)[N]) {
    const int saved = group->ItemIndex();
    on_scope_exit restore([&] { group->SetItemIndex(saved); });
    // Re-runs for the windows on screen: a refused one keeps them, as the lumped and line
    // re-runs do.
    byte_guard rerun(automatic_rerun, std::uint8_t{1});
    for (const topology_item& t : order) {
        if (!shown_window(m, t.code)) continue;
        group->SetItemIndex(t.item);
        m.DrawActiveClick(&m);
    }
}

// The lumped and line runs: the synthesis command once, as its button runs it, when a window of
// `table` is on screen.
template <class Table>
void rerun_for_windows(TMain& m, const Table& table, int failure_point, void (TMain::*command)(TObject*)) {
    if (!auto_update || vanter_mode) return;
    guarded_handler(failure_point, [&] {
        {
            byte_guard automatic(auto_update, std::uint8_t{0});
            byte_guard rerun(automatic_rerun, std::uint8_t{1});
            const bool wanted = any_visible(table);
            prepare_run(m);
            if (wanted) (m.*command)(&m);
        }
        auto_update = 1;
        bring_main_forward(m);
    });
}

// Runs the base operation, then gives the edit its focus back when a notice appeared meanwhile:
// a notice box that painted, or one that was shown (a notice headed for the message strip shows
// its box at once but paints it only when the event loop next runs, after this returns).
template <class F>
void from_edit(TMain& m, TEdit* edit, F&& base) {
    notice_shown = 0;
    notice_painted = 0;
    const int caret = edit != nullptr ? edit->SelStart() : 0;
    base();
    if ((notice_shown || notice_painted) && edit != nullptr) give_focus_back(m, edit, caret);
    notice_shown = 0;
    notice_painted = 0;
}

}  // namespace

void TMain::AutoResynthLumped() {
    lhavecir = 0;
    if (implementation.passive) rerun_for_windows(*this, CirDrawWindows, lumped_failure_point, &TMain::DrawCircuitClick);
}

void TMain::AutoResynthLine() {
    lhavetrn = 0;
    if (implementation.transline) rerun_for_windows(*this, CirTlineWindows, line_failure_point, &TMain::DrawTransClick);
}

void TMain::AutoResynthActive() {
    if (!implementation.active || !auto_update || vanter_mode) return;
    guarded_handler(active_failure_point, [&] {
        {
            byte_guard automatic(auto_update, std::uint8_t{0});
            prepare_run(*this);
            rebuild_shown(*this, ActType, active_order);
            CollectActiveWindows();
        }
        auto_update = 1;
        bring_main_forward(*this);
    });
}

void TMain::AutoResynthSwitchedCap() {
    if (!auto_update) return;
    guarded_handler(switched_cap_failure_point, [&] {
        {
            byte_guard automatic(auto_update, std::uint8_t{0});
            regraph_all_displays(true);
            rebuild_shown(*this, SwitchType, switched_order);
        }
        auto_update = 1;
        if (!Visible()) return;
        bring_main_forward(*this);
        for (const topology_item& t : switched_order) {
            if (!shown_window(*this, t.code)) continue;
            TCirAct* w = CirActWindows[static_cast<std::size_t>(t.code)].get();
            if (w->CanFocus()) w->SetFocus();
            break;
        }
        if (CanFocus()) SetFocus();
    });
}

void TMain::AutoResynthLumpedFromEdit(TEdit* edit) {
    from_edit(*this, edit, [&] { AutoResynthLumped(); });
}

void TMain::AutoResynthLineFromEdit(TEdit* edit) {
    from_edit(*this, edit, [&] { AutoResynthLine(); });
}

void TMain::AutoResynthActiveFromEdit(TEdit* edit) {
    from_edit(*this, edit, [&] { AutoResynthActive(); });
}

void TMain::AutoResynthSwitchedCapFromEdit(TEdit* edit) {
    from_edit(*this, edit, [&] { AutoResynthSwitchedCap(); });
}
