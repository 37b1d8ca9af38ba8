// The "Synthesize Filter" command of the active and switched-capacitor pages.
//
// Every byte the command saves and sets (automatic updates off, the netlist refill byte, the
// paint hold, the raise flag) comes back on every way out, a notice or a failure included.
#include "ui/control_helpers.h"
#include "ui/commands/active_command.h"

#include <algorithm>
#include <optional>
#include <string>

#include "active/active_synthesis.h"
#include "active/command_rules.h"
#include "active/window_rules.h"
#include "approx/custom_rational.h"
#include "approx/delay_equalizer_design.h"
#include "approx/main_window_controls.h"
#include "approx/switched_cap_sections.h"
#include "approx/transfer_links.h"
#include "approx/zero_table.h"
#include "approx/entry_checks.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/complexl.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/dialogs/zeros_dialog.h"

namespace {

void show(const notice& n) {
    if (n.has_line2)
        show_notice(n.title, n.line1, n.line2);
    else
        show_notice(n.title, n.line1);
}

void parallel_form_notice(const polyml& parallel) {
    show_notice("Error",
                parallel.nopar ? "Parallel Transfer Function Failed to Synthesize"
                               : "Transfer Function Contains Repeated Poles",
                "Parallel Form is not Implementable");
}

// G(s) and its forms made valid; false when the command ends here.
bool continuous_transfer(int code) {
    if (!(gsmp.val && gsms.val && gs.val)) {
        if (!gsmp.val || !gsms.val) gsproto.val = 0;
        gs.val = 0;
    }
    run_compute_continuous_transfer();
    if (!gs.val) return false;
    if (gsms.repr && code == 4) {
        parallel_form_notice(gsms);
        return false;
    }
    if (notice_shown) return false;
    if (gs.param.deltime && code == 5) {
        show_notice("ERROR!", "GIC Active Filters will Not Implement", "Delay Filters Optimized for Time Response");
        return false;
    }
    return true;
}

// The z-domain sections of a switched-capacitor design, with their pole and zero data and
// section gains; false when the command ends here (a notice, or a transfer function that could
// not be computed, whose own notices have told the user).
bool switched_cap_transfer(const TMain& main, int code, long double gain) {
    const bool cascade_structure = main.SwitchType->ItemIndex() == 0;
    polyml& zchosen = cascade_structure ? gzmp : gzms;
    polyml& zother = cascade_structure ? gzms : gzmp;
    const polyml& schosen = cascade_structure ? gsmp : gsms;
    if (fir_mode) {
        // The taps as designed; G(z) is their polynomial over z^n, cut into sections.
        run_compute_discrete_transfer();
        if (!gz.val || !fir_cascade(gzfir, gz, gzmp)) return false;
        merge_first_order_sections(gzmp);
        spread_fir_gain(gzmp, gain);
    } else {
        // "ActZ" with a denominator defines no G(z) (its FIR form, an empty denominator, is the
        // branch above).
        if (itype == 7 && custom_z_definition(main.CusDef)) {
            custom_z_denominator_notice();
            return false;
        }
        if (!(gsmp.val && gsms.val && gs.val)) gs.val = 0;
        run_compute_continuous_transfer();
        if (!gs.val) return false;
        if (gsms.repr && code == 11) {
            parallel_form_notice(gsms);
            return false;
        }
        const bool zplane_edit = gzplane.uplane[0] || gzplane.uplane[1];
        const bool custom_z = itype == 7 && custom_z_definition(main.CusDef);
        {
            // High and low pass stages: the factors s are exchanged in the continuous cascade
            // for the discrete computation only.
            byte_guard exchanged(numerators_exchanged, std::uint8_t{0});
            const bool hilo = is_checked_and_visible(code >= 10 ? main.SHiLoStages : main.HiLoStages);
            if (hilo && !zplane_edit && !custom_z) {
                numerators_exchanged = 1;
                gsmp.exchange_section_numerators();
            }
            if (!(gzmp.val && gzms.val && gz.val)) gz.val = 0;
            run_compute_discrete_transfer();
        }
        if (!gz.val) return false;
        if (gzms.repr && code == 11) {
            parallel_form_notice(gzms);
            return false;
        }
        if (zplane_edit || custom_z)
            direct_section_data(zchosen, zother, itype == 7 ? sample_interval : 0.0);
        else
            continuous_section_data(schosen, gzmp, gzms);
    }
    // The prepared forms stand for this synthesis; G(z) is recomputed when next shown.
    gzmp.val = 0;
    gz.val = 0;
    section_gains(schosen, zchosen, code, gs.param.cutfr);
    const double rmid = gsproto.param.rmid * cutfr;
    gz.param.rmid = gzmp.meml[1].param.rmid = gzms.meml[1].param.rmid = rmid;
    return true;
}

// Closes and releases the window of a code after a failed synthesis.
void drop_window(TMain& main, int code) {
    if (code < 0 || code >= active_slots) return;
    TRef<TCirAct>& slot = main.CirActWindows[static_cast<std::size_t>(code)];
    if (!slot) return;
    release_window(slot);
    slot = TRef<TCirAct>();
}

}  // namespace

active_command_rules::failure_inputs active_failure_inputs(const TMain& main, int result, int code) {
    active_command_rules::failure_inputs in;
    in.result = result;
    in.code = code;
    in.twin_t = is_checked_and_visible(main.NTeven);
    in.analog = main.Lanalog != nullptr && main.Lanalog->Checked();
    in.switched_cap = implementation.switchcap != 0;
    in.odd_order = norder % 2 != 0;
    in.absorb_first = is_checked_and_visible(main.Anofirst);
    in.absorb_second = is_checked_and_visible(main.Anosecond);
    in.design_type = itype;
    in.relative_width = cutfr != 0.0 ? bw / cutfr : 0.0;
    return in;
}

bool multi_band_edges_apart(Actcir& circuit, int code) {
    const param& p = circuit.param;
    if (p.npass == 0 || code >= 10) return false;
    const int last = std::clamp(2 * p.npass, 1, 15);
    const long double a1 = abs(circuit.response_at(p.ncpassN[1] * p.cutfr));
    const long double a2 = abs(circuit.response_at(p.ncpassN[last] * p.cutfr));
    return !nearly_equal(a1, a2, 0.025);
}

namespace {

// What the ladder zero rules read: the design and the page's boxes.
active_command_rules::ladder_zero_inputs ladder_zero_inputs_of(const TMain& main, bool gic) {
    active_command_rules::ladder_zero_inputs in = active_command_rules::ladder_zero_inputs_of_design(gic);
    in.even_order_mod = is_checked_and_visible(main.EvenOrder);
    in.top_caps = is_checked_and_visible(main.TopCaps);
    in.asymmetric = is_checked_and_visible(main.Asymmetric);
    in.auto_sequence = AddZeros != nullptr && is_checked_and_visible(AddZeros->AutoSequence);
    return in;
}

void run_command(TMain& main, const TObject* sender) {
    if (layout_updating || controls_updating) return;
    // G(s) is computed here without republishing the transfer-function window's copy (made for
    // that window's command only).
    update_gs_copies = 0;
    // A refused design leaves no window of an earlier design of its family open (the refusal
    // rule of every synthesis command): the op-amp windows for the active page, the
    // switched-capacitor windows for that page.
    refused_run refusal_rule(main, implementation.switchcap ? circuit_family::switched_cap : circuit_family::active);
    begin_command_pass(sender);
    if (main.ErrorMemo->Visible() && !real_time_updates) main.ShowErrorStrip(false);
    if (startup_pending) return;
    // A field whose text is no valid value stops the command before anything reads it; the
    // windows of the family show a design of values the fields no longer hold and go with it.
    if (typed_entries_refused()) {
        refusal_rule.refused();
        return;
    }
    main.CollectActiveWindows();
    bool cascade_from_origin = main.AnyResultWindowVisible();

    const bool active_page = implementation.active != 0;
    const std::string topology = active_page ? selected_text(main.ActType) : std::string();
    if (topology == "GIC Ladder" || topology == "Leap Frog") {
        if (const auto rule = active_command_rules::ladder_zero_rule(ladder_zero_inputs_of(main, topology == "GIC Ladder"))) {
            show(*rule);
            refusal_rule.refused();
            return;
        }
    }
    if (active_page && topology == "--------------") {
        if (auto_update) {
            if (main.LeapFrogWindow()) main.LeapFrogWindow()->Close();
        } else {
            show_notice("Error!", "Select an Active Implementation.");
            refusal_rule.refused();
        }
        return;
    }
    const int code = active_impl_code;
    const bool switched = code >= 10;
    const long double scale = parse_value(switched ? main.Sccon->Text() : main.Arcon->Text());
    const long double gain = parse_value(switched ? main.Sgain->Text() : main.Again->Text());

    // Automatic updates stay off for the rest of the command and come back on every way out.
    byte_guard updates(auto_update, std::uint8_t{0});
    // The transfer function is refused by the design-entry rules (whose notices have told the
    // user), by the parallel form or by the topology.
    if (implementation.switchcap) {
        if (!switched_cap_transfer(main, code, gain)) {
            refusal_rule.refused();
            return;
        }
    } else if (!continuous_transfer(code)) {
        refusal_rule.refused();
        return;
    }
    if (notice_shown) {
        refusal_rule.refused();
        return;
    }

    main.AnyResultWindowVisible();
    byte_guard refill(refill_netlists, std::uint8_t{1});
    byte_guard hold(painting_suspended, std::uint8_t{1});
    byte_guard raise(raise_result_windows, std::uint8_t{1});

    const char* caption = active_window_rules::window_caption(code);
    const int k = active_slot_index(code);
    TCirAct* window = nullptr;
    if (caption != nullptr && k >= 0) {
        TRef<TCirAct>& slot = main.CirActWindows[static_cast<std::size_t>(code)];
        if (!slot || !slot->Current().val) design_objects().act_tf_init[k].val = 0;
        if (!slot) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            slot = CreateForm<TCirAct>(&main);
        }
        window = slot.get();
        window->FormCreate(window);
        if (!window->Visible()) {
            main.PositionChildWindow(window, cascade_from_origin);
            cascade_from_origin = true;
        }
        window->SetCaption(caption);
    }

    int result = 0;
    if (window != nullptr) {
        Actcir& current = window->Current();
        current.lmincap = implementation.switchcap && is_checked_and_visible(main.MinCap) && !fir_mode ? 1 : 0;
        result = synthesize_active_filter(current, scale, gain, code);
        painting_suspended = 0;
    }
    if (result != 1 || window == nullptr) {
        drop_window(main, code);
        raise_result_windows = 0;
        show(active_command_rules::failure_notice(active_failure_inputs(main, result, code)));
        notice_shown = 0;
        refusal_rule.refused();
        return;
    }

    // The circuit carries the delay equaliser exactly when the G(s) it realises did: the
    // window states it, and a ticked box whose class gets no equaliser claims none.
    if (active_page) window->Current().param.equal = gs.param.equal != 0 ? 1 : 0;
    window->Current().number_parts();
    window->Original() = window->Current();
    window->ReapplyStandardParts();
    // A multi-band circuit whose bands come out at different levels is not the design: it is
    // refused like any other, before its window is shown, and its window with it.
    if (multi_band_edges_apart(window->Original(), code)) {
        show_notice("ERROR!", "Unable to Synthesize Desired Filter",
                    "Reduce number of multi-bands, or reduce total frequency spread of multi-bands.");
        notice_shown = 0;
        drop_window(main, code);
        refusal_rule.refused();
        return;
    }
    if (window->NetBox->Visible()) window->NetListClick(nullptr);
    raise_result_windows = 1;
    show_result_window(window, false);
    raise_result_windows = 0;

    // The open response windows follow the new circuit.
    window->MarkResponsesStale(1);
    window->RerunResponses();
    main.CollectActiveWindows();
    if (!vanter_mode) main.Repaint();
}

}  // namespace

void TMain::DrawActiveClick(TObject* Sender) {
    try {
        // The active stages realise G(s) as designed, a delay equaliser's all-pass sections with
        // it (stages after the filter's); no equaliser is designed for switched-capacitor filters.
        std::optional<circuit_equaliser_pause> filter_alone;
        if (!implementation.active) filter_alone.emplace();
        run_command(*this, Sender);
        if (filter_alone) filter_alone->resume();
    } catch (...) {
        // A failure inside an automatic re-run keeps the point a callee recorded.
        if (!auto_update || ifailpont == 0) ifailpont = active_command_failure_point;
        report_significant_error();
    }
}

void TMain::ActTypeClick(TObject* /*Sender*/) {
    if (controls_updating) return;
    RefreshControls();
}

