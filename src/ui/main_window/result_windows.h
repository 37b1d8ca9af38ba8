#pragma once
// The result windows the main window owns: the single analysis windows, the live circuit
// windows, the active and switched-capacitor windows, the frozen copies, the dialogs the
// arrangement moves with them, and the two routines every result window is shown and closed
// through.
//
// Every reference is a TRef: a window that a pass destroys reads as null everywhere at once,
// so no stale pointer survives a release.
#include <array>
#include <cstdint>

#include "platform/controls.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/time_window.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/dialogs/about_page.h"
#include "ui/dialogs/colour_page.h"
#include "ui/dialogs/limits_dialog.h"
#include "ui/main_window/window_placement.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/circuit_windows/sonnet_options.h"
#include "ui/host_export/orvex_page.h"
#include "ui/vanter/substrate_dialog.h"

// ---- window classes ----
// The window kinds whose own work has not landed yet are plain forms here; the passes need
// only their visibility, Close, name and destruction. Each kind's own work replaces its line
// with the real class.
class TOptionsPage;  // ui/settings/options_page.h

// ---- the single windows and dialogs reached through program-wide references ----
inline TRef<TGSfunc> GSfunc;
inline TRef<TGZfunc> GZfunc;
inline TRef<TGSplane> GSplane;
inline TRef<TGZplane> GZplane;
inline TRef<TColorPage> ColorPage;
inline TRef<TAboutPage> AboutPage;
inline TRef<TLimits> Limits;
inline TRef<TOptionsPage> OptionsPage;

// The raise flag: normally set; a window clears it while it re-runs the views that depend on
// it, so that show_result_window does not bring those views forward (nor restore them).
inline constinit std::uint8_t raise_result_windows = 1;


// ---- the tables ----
constexpr int circuit_slots = 9;   // slots 0..8; slot 0 is the one-page panel's window
constexpr int active_slots = 15;   // indexed by the active implementation code; 9, 13, 14 unused
constexpr int frozen_slots = 51;   // frozen copies per window kind

// TMain holds these; the per-topology active windows are named accessors of the one table.
struct ResultWindowTables {
    TRef<TFreqGraf> ContFreqWindow;
    TRef<TFreqGraf> DiscFreqWindow;
    TRef<TTimeGraf> ContTimeWindow;
    TRef<TTimeGraf> DiscTimeWindow;
    TRef<TFreqGraf> SParamWindow;

    std::array<TRef<TCirDraw>, circuit_slots> CirDrawWindows;
    std::array<TRef<TCirTline>, circuit_slots> CirTlineWindows;
    std::array<TRef<TCirAct>, active_slots> CirActWindows;

    TRef<TCirAct>& Thomas1Window() { return CirActWindows[0]; }
    TRef<TCirAct>& Thomas2Window() { return CirActWindows[1]; }
    TRef<TCirAct>& SallenKeyWindow() { return CirActWindows[2]; }
    TRef<TCirAct>& MfbWindow() { return CirActWindows[3]; }
    TRef<TCirAct>& ParallelBiquadWindow() { return CirActWindows[4]; }
    TRef<TCirAct>& GicBiquadWindow() { return CirActWindows[5]; }
    TRef<TCirAct>& AkerbergWindow() { return CirActWindows[6]; }
    TRef<TCirAct>& LeapFrogWindow() { return CirActWindows[7]; }
    TRef<TCirAct>& GicLadderWindow() { return CirActWindows[8]; }
    TRef<TCirAct>& ScCascadeWindow() { return CirActWindows[10]; }
    TRef<TCirAct>& ScParallelWindow() { return CirActWindows[11]; }
    TRef<TCirAct>& ScLadderWindow() { return CirActWindows[12]; }

    std::array<TRef<TCirDraw>, frozen_slots> FrozenCirDraw;
    std::array<TRef<TCirTline>, frozen_slots> FrozenCirTline;
    std::array<TRef<TFreqGraf>, frozen_slots> FrozenFreqGraf;
    std::array<TRef<TTimeGraf>, frozen_slots> FrozenTimeGraf;
    std::array<TRef<TGSplane>, frozen_slots> FrozenGSplane;
    std::array<TRef<TGSfunc>, frozen_slots> FrozenGSfunc;
    std::array<TRef<TCirAct>, frozen_slots> FrozenCirAct;
    std::array<TRef<TGZplane>, frozen_slots> FrozenGZplane;
    std::array<TRef<TGZfunc>, frozen_slots> FrozenGZfunc;
};

// The four families of circuit windows a synthesis command fills: lumped and distributed
// ("Lumped Filter n", "Distributed Filter n", slots 1..8), active (one window per op-amp
// topology, codes 0..8) and switched-capacitor (codes 10..12).
enum class circuit_family { lumped, distributed, active, switched_cap };

// The live circuit windows of one family close with their response windows, host-export and
// Sonnet pages: a design the user asked for was refused, and these windows show an earlier
// design's circuit under the new entries. Slot 0 of the lumped and distributed tables (the
// one-page panel's view, which blanks itself) and the frozen copies (kept on purpose, each
// marked as a copy) stay.
void close_live_circuit_windows(ResultWindowTables& t, circuit_family family);

// The refusal rule every synthesis command follows, taken when the command starts (the commands
// clear `auto_update` for their own run): a run the user asked for that ends in a refusal (its
// notice says why) closes the live windows of its family; an automatic re-run for the open
// windows (an edit with real-time updates, the regraph of open windows), which keeps its
// notices quiet, keeps them. A run that hands the design over to a run of its own (the retry
// without the source search) leaves the closing to that run.
class refused_run {
public:
    refused_run(ResultWindowTables& tables, circuit_family family);
    // The run ends in a refusal of the design.
    void refused();
    // The run handed the design to another run, which shows or closes the windows itself.
    void handed_over() { handed_over_ = true; }
    // The family the refusal closes (a command may learn it after it started).
    void set_family(circuit_family family) { family_ = family; }
    bool asked() const { return asked_; }

private:
    ResultWindowTables& tables_;
    circuit_family family_;
    bool asked_;
    bool handed_over_ = false;
};

// What an open result window does after a design-entry edit (order, band edges, ripple, the
// cut-off and stop-band entries, type, class, diplexer type, "Asymmetric", the multi-band
// classes) while "Enable Real Time Updates" holds automatic updates on. No live window is left
// showing an earlier design as the current one:
// - the analysis windows (frequency, time, S-parameter, pole-zero, transfer-function and the
//   digital ones), the active and the switched-capacitor windows are recomputed by the display
//   regraph that follows the edit, whichever implementation page is in front;
// - the lumped and the distributed windows are synthesised again by their own page's automatic
//   re-synthesis while that page is in front. Under any other page (their synthesis reads their
//   own page and does not run from another) they are closed, with one notice that says which
//   windows went and how to get the new circuits.
// Frozen copies (each marked as a copy) and slot 0 (the one-page panel's view) stay; while the
// one-page panel runs the design nothing closes here. An automatic re-synthesis that is refused
// keeps its windows under its notice (refused_run).
//
// The closing half of that rule: the live lumped and distributed windows that the page in front
// does not re-synthesise go, after one notice. True when any window was closed.
class TMain;
bool close_circuit_windows_of_other_pages(TMain& m);

// The release rule for one reference: an empty one is left; a visible window is closed; a
// window that is not one of the four permanent forms is then destroyed, which empties every
// reference to it. A failure while closing still ends with the window destroyed and the
// reference empty, and is not reported: the pass goes on with the next window.
void release_window(TCustomForm* form);
template <class T>
void release_window(const TRef<T>& ref) {
    release_window(static_cast<TCustomForm*>(ref.get()));
}

// Shows a result window, or brings it forward (and repaints it unless `keep_picture`) when it
// is already visible. In embedded mode a newly shown window becomes a child of the main window
// at the place it was given; in the one-page panel's mode it stays hidden (the panel's views
// show it).
void show_result_window(TCustomForm* form, bool keep_picture);

// Closes a result window that is embedded in the main window: minimised, made a plain form and
// closed. Any other form, and a missing one, is left alone; a failure is swallowed.
void close_child_window(TCustomForm* form);

using calvera::ui::active_window_slot;
