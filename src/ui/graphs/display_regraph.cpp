/*
 * Replays display commands for the open analysis windows so that they follow an edit. A snapshot
 * of visible windows goes to a planner, and each returned step is carried out by setting the
 * global implementation flags, zeroing the val bytes of records that must be recomputed, and
 * calling a click handler of the main window. The discrete entry point can call the continuous one
 * in the middle of its own plan, so both share the same globals and nest their saved values.
 * Scoped guards undo those temporary changes in reverse order of declaration, which makes the
 * order of the declarations part of the behaviour.
 */
#include "ui/graphs/display_regraph.h"

#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "graph/plane_view.h"
#include "platform/handler_guard.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/circuit_frame.h"
#include "ui/graphs/frequency_window.h"
#include "ui/graphs/pole_zero_windows.h"
#include "ui/graphs/time_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/refresh_state.h"
#include "ui/main_window/result_windows.h"

namespace {

// The null test comes first, so a window that was never created counts as not visible.
template <class T>
bool visible(const TRef<T>& w) {
    return w.get() != nullptr && w->Visible();
}

// Cleared before a run, and again after a continuous one, so that notice state recorded during
// that run does not outlast it.
void clear_notice_flags() {
    notice_shown = 0;
    notice_painted = 0;
}

// The text is cleared even when the strip is already hidden, so old messages cannot reappear the
// next time it is shown. The guard covers only the call that changes the strip.
void hide_error_strip() {
    if (Main != nullptr && Main->ErrorMemo->Visible()) {
        byte_guard<std::uint8_t> updating(controls_updating, 1);
        Main->ShowErrorStrip(false);
    }
    if (Main != nullptr) Main->ErrorMemo->Lines()->Clear();
}

void refresh_controls() {
    if (Main != nullptr) Main->RefreshControls();
}

void set_mode(regraph_mode m) {
    // Starting from all flags clear means that only the flags named by the case are set;
    // switched_cap_digital is the one mode that sets two.
    implementation = {};
    switch (m) {
    case regraph_mode::lumped: implementation.passive = 1; break;
    case regraph_mode::digital: implementation.digital = 1; break;
    case regraph_mode::active: implementation.active = 1; break;
    case regraph_mode::switched_cap: implementation.switchcap = 1; break;
    case regraph_mode::switched_cap_digital:
        implementation.switchcap = 1;
        implementation.digital = 1;
        break;
    }
}

// The graph record of a frequency, time or S-parameter window: its command computes it afresh
// and keeps the earlier curve as the "Base" background.
void mark_window_graph_stale(regraph_window w) {
    if (Main == nullptr) return;
    TFreqGraf* freq = nullptr;
    TTimeGraf* time = nullptr;
    switch (w) {
    case regraph_window::cont_freq: freq = Main->ContFreqWindow.get(); break;
    case regraph_window::disc_freq: freq = Main->DiscFreqWindow.get(); break;
    case regraph_window::sparam: freq = Main->SParamWindow.get(); break;
    case regraph_window::cont_time: time = Main->ContTimeWindow.get(); break;
    case regraph_window::disc_time: time = Main->DiscTimeWindow.get(); break;
    default: break;
    }
    // At most one of the two pointers is set by the switch. Other window kinds, and windows not
    // yet created, leave both null and nothing is marked.
    if (freq != nullptr) freq->current().val = 0;
    if (time != nullptr) time->current().val = 0;
}

// The circuit of an active window (slot 0..14), synthesised afresh by its command.
void mark_active_result_stale(int slot) {
    // The slot is checked before it is cast to an unsigned index, so a step without a valid slot
    // is ignored.
    if (Main == nullptr || slot < 0 || slot >= active_slots) return;
    if (TCirAct* w = Main->CirActWindows[static_cast<std::size_t>(slot)].get()) w->Current().val = 0;
}

// A val of 0 marks a record as out of date. The bits are independent, so one step may invalidate
// several records, and this has to happen before the step's command runs.
void mark_stale(const regraph_step& s) {
    const std::uint32_t m = s.stale;
    if (m & stale_gsval) gs.val = 0;
    if (m & stale_gsprotoval) gsproto.val = 0;
    if (m & stale_gsproto_cirval) gsproto_cir.val = 0;
    if (m & stale_gslclval) gslcl.val = 0;
    if (m & stale_roprotoval) roproto.val = 0;
    if (m & stale_gzval) gz.val = 0;
    if (m & stale_gzlclval) gzlcl.val = 0;
    if (m & stale_gsplane) gsplane.val = 0;
    if (m & stale_gzplane) gzplane.val = 0;
    if (m & stale_window_graph) mark_window_graph_stale(s.window);
    if (m & stale_window_result) mark_active_result_stale(s.slot);
}

// The main window's command of the step; the implementation mode set for the step makes it pick
// the continuous or the discrete window.
void run_command(const regraph_step& s) {
    if (Main == nullptr) return;
    switch (s.command) {
    case regraph_command::pole_zero: Main->IplaneClick(Main); break;
    case regraph_command::frequency: Main->FreqIClick(nullptr); break;
    case regraph_command::time: Main->TimeIClick(nullptr); break;
    case regraph_command::s_parameters: Main->ReflSClick(nullptr); break;
    case regraph_command::transfer_function: Main->idomainClick(nullptr); break;
    case regraph_command::draw_active: Main->DrawActiveClick(Main); break;
    }
}

// One step of the continuous routine: mode, controls refresh, stale marks, command; the digital
// flag (and the lumped one after the S parameters) put back.
void run_continuous_step(const regraph_step& s) {
    byte_guard<implementation_flags> modes(implementation);
    // A digital step refreshes the controls with every implementation flag clear: set_mode turns
    // on passive alone, the next line clears it, and digital is set only after the refresh.
    const bool digital_after_refresh = s.mode == regraph_mode::digital;
    set_mode(digital_after_refresh ? regraph_mode::lumped : s.mode);
    if (digital_after_refresh) implementation.passive = 0;
    refresh_controls();
    if (digital_after_refresh) implementation.digital = 1;
    mark_stale(s);
    // Runs before the command, so the digital results are emptied first and not after new ones
    // have been produced. A step can ask for this through its stale bits even when its mode is not
    // digital.
    if (implementation.digital || (s.stale & stale_digital_results)) {
        if (Main != nullptr) Main->ClearDigitalResults();
    }
    // The command runs with RTU unticked, and the box is ticked again afterwards. Both changes
    // happen while creating is 1, which lets code that tests this byte tell them from a user's
    // click.
    if (s.rtu_round_trip) {
        TGSplane* w = GSplane.get();
        {
            byte_guard<std::uint8_t> quiet(w->creating, 1);
            w->RTU->SetChecked(false);
        }
        run_command(s);
        // The window is looked up again because the command may have released it. FormShow runs
        // before creating is raised, so it sees the byte's ordinary value.
        if (GSplane.get() != nullptr) {
            if (w->Visible()) w->SetFocus();
            w->FormShow(w);
            byte_guard<std::uint8_t> quiet(w->creating, 1);
            w->RTU->SetChecked(true);
        }
        return;
    }
    run_command(s);
}

// The active and switched-capacitor windows: the slot's implementation chosen for the call and
// the main window's choice put back.
void run_active_step(const regraph_step& s, bool from_discrete) {
    byte_guard<implementation_flags> modes(implementation);
    TRadioGroup* act = Main != nullptr ? Main->ActType : nullptr;
    TRadioGroup* sw = Main != nullptr ? Main->SwitchType : nullptr;
    // An index of -1 stands for an absent radio group; the restore code tests the pointer before
    // using the index.
    const int act_item = act != nullptr ? act->ItemIndex() : -1;
    const int sw_item = sw != nullptr ? sw->ItemIndex() : -1;
    // Saved before mark_stale can zero it. With gz.val at 1 on entry and a step naming
    // stale_gzval, the command sees 0 and the exit code puts 1 back, unless the run came from the
    // discrete side.
    const std::uint8_t saved_gzval = gz.val;
    // Runs before the mode guard declared above it is undone, so the radio choice returns while
    // the step's mode is still set. When from_discrete is true the switched-capacitor choice is
    // left alone here, because regraph_all_displays restores it at the end of its own run.
    on_scope_exit restore([&] {
        byte_guard<std::uint8_t> updating(controls_updating, 1);
        if (s.window == regraph_window::active && act != nullptr) act->SetItemIndex(act_item);
        if (s.window == regraph_window::switched_cap && !from_discrete) {
            gz.val = saved_gzval;
            if (sw != nullptr) sw->SetItemIndex(sw_item);
        }
    });
    set_mode(s.mode);
    refresh_controls();
    {
        byte_guard<std::uint8_t> updating(controls_updating, 1);
        TRadioGroup* group = s.window == regraph_window::active ? act : sw;
        // A negative implementation_item means the step keeps the current radio choice.
        if (group != nullptr && s.implementation_item >= 0) group->SetItemIndex(s.implementation_item);
    }
    mark_stale(s);
    refresh_controls();
    // The window on screen follows the edit: a re-run for it, which a refusal does not close.
    byte_guard<std::uint8_t> rerun(automatic_rerun, 1);
    run_command(s);
}

// Step 4 of the continuous routine: a symmetric band design whose s-plane holds a moved root
// without a mirror partner cannot follow it; the notices say so and nothing is re-run.
bool band_pass_refused(const regraph_view& v) {
    TGSplane* w = GSplane.get();
    if (w == nullptr || restoring_passband || gsplane.param.plasym) return false;
    const bool zig = Main != nullptr && Main->ZigZag->Checked();
    // Example: a band pass with norderhi 0 and both Proto and ZigZag clear qualifies. With
    // norderhi 4 it qualifies only while RTU2 is unticked, and a ticked ZigZag then rules it out.
    // A band stop qualifies whatever RTU2 says, but Proto and ZigZag exclude it in the same way.
    const bool applies = ((bpass && (norderhi == 0 || !w->RTU2->Checked())) || bstop) && !w->Proto->Checked() &&
                         !(zig && norderhi != 0);
    if (!applies) return false;
    // The comparison has to come before lmoved is read, since the decision must rest on the
    // present roots and not on an earlier comparison.
    compare_pole_zero_sets(gsplane, gsplane_def);
    if (!gsplane.lmoved) return false;
    const char* third = "Check \"Proto\" or \"Asymmetric\" and try again.";
    show_notice("Error", "Use Prototypes or Asymmetrical to RestoreBand Pass Passbands", third);
    // Collects one answer over all circuit windows, so the user gets a single circuit notice
    // however many are open. Slot 0 is not examined.
    bool circuit_shown = false;
    if (Main != nullptr)
        for (int i = 1; i < circuit_slots; ++i)
            circuit_shown = circuit_shown || visible(Main->CirDrawWindows[i]) || visible(Main->CirTlineWindows[i]);
    if (circuit_shown)
        show_notice("Error", "Use Prototypes or Asymmetrical to Modify Band Pass and Band Stop Lumped Circuits.", third);
    if (v.sparam)
        show_notice("Error", "Use Prototypes or Asymmetrical to Modify Band Pass or Band Stop S Parameters", third);
    // Drops the mouse button state, the note and the latched root, so the refused move does not
    // carry on with the next mouse event.
    w->left_button = w->right_button = 0;
    w->Note->Hide();
    clear_plane_latch(gsplane);
    gsplane.prilat[0] = gsplane.prilat[1] = gsplane.altlat[0] = gsplane.altlat[1] = 0;
    return true;
}

}  // namespace

regraph_view current_regraph_view() {
    regraph_view v;
    if (Main == nullptr) return v;
    // The window table is brought up to date before the visibility of its entries is read.
    Main->CollectActiveWindows();
    v.splane = visible(GSplane);
    v.zplane = visible(GZplane);
    v.gsfunc = visible(GSfunc);
    v.gzfunc = visible(GZfunc);
    v.cont_freq = visible(Main->ContFreqWindow);
    v.cont_time = visible(Main->ContTimeWindow);
    v.disc_freq = visible(Main->DiscFreqWindow);
    v.disc_time = visible(Main->DiscTimeWindow);
    v.sparam = visible(Main->SParamWindow);
    // Both boxes are read whenever the window exists, even if it is hidden, so the planner must
    // combine them with splane if visibility matters.
    if (TGSplane* w = GSplane.get()) {
        v.splane_rtu = w->RTU->Checked();
        v.proto = w->Proto->Checked();
    }
    for (int j = 0; j < regraph_active_slots; ++j) v.active[j] = visible(Main->CirActWindows[j]);
    return v;
}

void regraph_continuous_displays(bool from_discrete) {
    if (vanter_mode || host_export_running) return;
    clear_notice_flags();
    guarded_handler(1008, [&] {
        byte_guard<std::uint8_t> running(displays_regraphing, 1);
        byte_guard<bool> setup(filling_result_windows, false);
        hide_error_strip();
        // Taken once, before any step. Windows that a step opens or closes do not change the plan
        // already made.
        const regraph_view v = current_regraph_view();
        // Leaves only the lambda; the final refresh and the clearing of the notice flags below
        // still take place.
        if (from_discrete && band_pass_refused(v)) return;
        byte_guard<implementation_flags> modes(implementation);
        implementation = {};
        // The windows' netlist boxes answer the commands as at a user's click, not as inside a
        // circuit window's own refresh.
        byte_guard<std::uint8_t> views(refill_netlists, 0);
        const bool pole_zero_running = Main != nullptr && Main->splane_guard;
        for (const regraph_step& s : plan_continuous_regraph(v, from_discrete, pole_zero_running)) {
            if (s.window == regraph_window::active || s.window == regraph_window::switched_cap)
                run_active_step(s, from_discrete);
            else
                run_continuous_step(s);
        }
        // The stored lumped circuits no longer follow a real-time pole-zero update.
        for (int i = 1; i <= 8 && i < slot_count; ++i) cir[i].rtu = 0;
        if (Main != nullptr) Main->CollectActiveWindows();
        // The planes keep the validity their own recomputation gave them: a plane no window
        // recomputed in this run is not marked current.
        if (visible(GSplane) && !from_discrete && !auto_update) GSplane->SetFocus();
    });
    // The mode guards inside the lambda have ended by now, so the controls are refreshed for the
    // user's own implementation choice and not for that of the last step.
    refresh_controls();
    clear_notice_flags();
}

void regraph_all_displays(bool design_change) {
    clear_notice_flags();
    hide_error_strip();
    TGZplane* zw = GZplane.get();
    // A nested call arriving while the visible z-plane window is already being updated stops here,
    // which prevents endless recursion through the commands.
    if (zw != nullptr && zw->Visible() && zw->regraph_reentry) return;
    // Only a visible window holds the byte: a hidden one may be released during the run.
    std::uint8_t unused_reentry = 0;
    // The guard binds to the window's byte or to the local one, so the local must be declared
    // first and outlive it.
    byte_guard<std::uint8_t> reentry(zw != nullptr && zw->Visible() ? zw->regraph_reentry : unused_reentry, 1);
    guarded_handler(2007, [&] {
        gz.val = 0;
        byte_guard<std::uint8_t> views(refill_netlists, 0);
        if (!design_change && zw != nullptr && zw->Visible()) zw->Repaint();
        byte_guard<std::uint8_t> fir(fir_mode);
        // A nonzero entry in either uplane element turns FIR mode off for the whole run; the guard
        // above brings it back afterwards.
        if (gzplane.uplane[0] || gzplane.uplane[1]) fir_mode = 0;
        const regraph_view v = current_regraph_view();
        byte_guard<implementation_flags> modes(implementation);
        TRadioGroup* sw = Main != nullptr ? Main->SwitchType : nullptr;
        const int sw_item = sw != nullptr ? sw->ItemIndex() : -1;
        TCheckBox* min_cap = Main != nullptr ? Main->MinCap : nullptr;
        const bool min_cap_was = min_cap != nullptr && min_cap->Checked();
        // Covers every step at once: the switch type changed by the switched-capacitor steps here
        // or in the nested continuous run, and the MinCap tick removed below.
        on_scope_exit restore([&] {
            byte_guard<std::uint8_t> loading(design_loading, 1);
            byte_guard<std::uint8_t> updating(controls_updating, 1);
            if (sw != nullptr) sw->SetItemIndex(sw_item);
            if (min_cap != nullptr) min_cap->SetChecked(min_cap_was);
        });
        bool min_cap_cleared = false;
        for (const regraph_step& s : plan_discrete_regraph(v, design_change)) {
            if (s.continuous_from_discrete) {
                // The s-plane follows the z-plane: a hidden s-plane window is created for it.
                if (GSplane.get() == nullptr && Main != nullptr) {
                    GSplane = new TGSplane(Main);
                    GSplane->FormCreate(GSplane.get());
                    if (embedded_windows) GSplane->SetFormStyle(fsStayOnTop);
                }
                // Unticked before the nested call takes its own snapshot, so that plan sees
                // splane_rtu as false.
                if (TGSplane* w = GSplane.get()) {
                    byte_guard<std::uint8_t> quiet(w->creating, 1);
                    w->RTU->SetChecked(false);
                }
                // Order matters: the records are marked stale, then the transfer is computed while
                // the implementation flags are still as they were, and only then is digital
                // cleared for the continuous run.
                mark_stale(s);
                compute_discrete_transfer();
                implementation.digital = 0;
                byte_guard<bool> keep(regraph_running, true);
                regraph_continuous_displays(true);
                continue;
            }
            // Done once, at the first switched-capacitor step. This set_mode lies outside the
            // per-step guard, so switchcap stays set for later steps: the flags are switchcap
            // alone here, switchcap plus digital during the step, and switchcap alone again after
            // it.
            if (s.window == regraph_window::switched_cap && !min_cap_cleared) {
                set_mode(regraph_mode::switched_cap);
                if (min_cap != nullptr) {
                    byte_guard<std::uint8_t> loading(design_loading, 1);
                    min_cap->SetChecked(false);
                }
                min_cap_cleared = true;
            }
            byte_guard<implementation_flags> step_modes(implementation);
            implementation.digital = 1;
            mark_stale(s);
            if (s.window == regraph_window::switched_cap) {
                byte_guard<std::uint8_t> updating(controls_updating, 1);
                if (sw != nullptr) sw->SetItemIndex(s.implementation_item);
            }
            // Forces regraph_running on for a step that asks to keep the s-plane hidden; otherwise
            // the guard just holds the present value.
            byte_guard<bool> keep(regraph_running, s.keep_hidden_splane ? true : regraph_running);
            run_command(s);
        }
        // Focus goes back to the z-plane window only after a design change; its own real-time
        // update leaves the focus where it is.
        if (design_change && zw != nullptr && zw->Visible()) zw->SetFocus();
    });
}
