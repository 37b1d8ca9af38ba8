// The "Synthesize Filter" command of the lumped page: TMain::DrawCircuitClick and its exits.
//
// The command runs its stages in a fixed order on one run record (synth/passive_run.h). Every way
// out puts back what the run still holds: a rule exit only the bytes held from the entry, the
// exits of the synthesis stage and the catch-all also the auto-update byte, the check boxes a
// stage changed and the snapshot of class bytes, orders and terminations; the normal end keeps
// what the synthesis computed in that snapshot.
#include "ui/control_helpers.h"
#include "ui/commands/passive_command.h"

#include <string>

#include "approx/entry_checks.h"
#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/services.h"
#include "synth/matching_branch.h"
#include "synth/no_circuit_hints.h"
#include "synth/passive_rules.h"
#include "synth/passive_run.h"
#include "synth/termination_search.h"
#include "synth/variant_finishing.h"
#include "synth/variant_screening.h"
#include "synth/variant_synthesis.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/param_from_main.h"
#include "ui/permanent_forms.h"
#include "ui/dialogs/zeros_dialog.h"

namespace {

// The hourglass over every window while the variants are synthesised and judged; the default
// cursor again on every way out of that span. The second run of the retry nests inside the first:
// the outermost keeper alone switches. A cursor that cannot be shown leaves the depth as it was,
// so that the next run shows its hourglass again.
class busy_cursor_keeper {
public:
    busy_cursor_keeper() {
        if (depth_ == 0)
            if (auto* s = calvera::platform::services().system) s->show_busy_cursor();
        ++depth_;
    }
    ~busy_cursor_keeper() {
        if (--depth_ == 0)
            if (auto* s = calvera::platform::services().system) s->show_default_cursor();
    }
    busy_cursor_keeper(const busy_cursor_keeper&) = delete;
    busy_cursor_keeper& operator=(const busy_cursor_keeper&) = delete;

private:
    static inline int depth_ = 0;
};

bool stops(stage_answer answer) { return answer == stage_answer::stop; }

bool checked(const TCheckBox* box) { return box != nullptr && box->Checked(); }
bool shown(const TCheckBox* box) { return box != nullptr && box->Visible(); }

// The per-variant stage reads the "Circut Load Impedance" box: checked states alone (a hidden box
// that is checked counts) and the order texts as typed.
variant_finishing_inputs variant_finishing_inputs_of(const TMain& main) {
    const auto text = [](const TEdit* edit) { return edit != nullptr ? edit->Text() : std::string(); };
    variant_finishing_inputs in;
    in.lumped = {checked(main.ZCirRScomp), checked(main.ZCirRLcomp), text(main.ZorCirRS), text(main.ZorCirRL),
                 checked(main.ZtuneCir)};
    in.distributed = {checked(main.ZTrnRScomp), checked(main.ZTrnRLcomp), text(main.ZorTrnRS), text(main.ZorTrnRL),
                      checked(main.ZtuneTrn)};
    return in;
}

// The option boxes the no-circuit hints read.
no_circuit_boxes no_circuit_boxes_of(const TMain& main) {
    no_circuit_boxes b;
    b.first_series = checked(main.Fseries);
    b.first_shunt = checked(main.Fshunt);
    b.high_low_pass_checked = checked(main.PasHiLo);
    b.high_low_pass_visible = shown(main.PasHiLo);
    b.asymmetric_checked_and_shown = is_checked_and_visible(main.Asymmetric);
    b.even_order_checked = checked(main.EvenOrder);
    b.even_order_visible = shown(main.EvenOrder);
    return b;
}

void show(const notice& n) {
    if (n.has_line2) {
        show_notice(n.title, n.line1, n.line2);
    } else {
        show_notice(n.title, n.line1);
    }
}

// The computed transfer functions are to be built again.
void clear_transfer_validity() {
    ks.val = 0;
    ro.val = 0;
    gsproto_cir.val = 0;
    gsproto.val = 0;
    gs.val = 0;
}

// The exit of a rule stage, after its notice: the distributed-synthesis byte is cleared; the
// run has changed nothing that a rule exit puts back but the bytes held from the entry.
void abort_passive_synthesis(passive_run& run) {
    dist_terminations = 0;
    run.put_back();
}

// The failure exits of the synthesis stage.
void abandon(TMain& main, passive_run& run) {
    const bool saved = run.saved_auto_update();
    run.put_back();
    main.AbandonDrawCircuit(saved);
}

// The synthesis stage up to the found list; false when the run ended on the way.
bool synthesis_stage(TMain& main, passive_run& run, const synthesis_calls& calls) {
    run.begin_synthesis_stage();
    busy_cursor_keeper busy;
    // The prototype computation gave up after its own notice.
    const auto prototype_gave_up = [&main, &run] {
        if (!prototype_failed) return false;
        clear_transfer_validity();
        prototype_failed = 0;
        abandon(main, run);
        return true;
    };
    // A diplexer's specification check has computed its prototype already: one that failed
    // leaves nothing to synthesise.
    if ((diplex || diplex2) && prototype_gave_up()) return false;
    // Every class, the diplexers too, is synthesised here (a diplexer channel is a singly
    // terminated ladder: the synthesis runs make its plain run and never search a source).
    if (stops(passive_synthesis_runs(run, calls))) {
        abandon(main, run);
        return false;
    }
    // After a search the variants are made again from its ladders.
    if (run.search_ran) finish_variant_set(run);
    // The ladder synthesis stopped the run after its own notice.
    if (!synthesis_ok) {
        synthesis_ok = 1;
        abandon(main, run);
        return false;
    }
    if (prototype_gave_up()) return false;
    if (main.CheckStopBandZeroLimit()) {
        gsproto.val = 0;
        abandon(main, run);
        return false;
    }
    // Spread transmission zeros may leave the stop band below the attenuation entered: no ladder
    // of such a G(s) is shown as meeting the design.
    const bool hilo2 = is_checked_and_visible(main.PasHiLo2);
    if (spread_stop_band_misses_entry(is_checked_and_visible(main.ZigZag) || hilo2, hilo2)) {
        abandon(main, run);
        return false;
    }
    if (stops(screen_passive_variants(run))) {
        abandon(main, run);
        return false;
    }
    // Compensation, element tuning, balanced forms and the found list.
    finish_passive_variants(run, variant_finishing_inputs_of(main));
    return true;
}

void run_command(TMain& main, passive_run& run, const TObject* sender, const synthesis_calls& calls) {
    // The bytes the window stage holds while it builds windows come back on every way out.
    run.hold(painting_suspended);
    run.hold(creating_result_window);
    run.hold(layout_updating);
    run.hold(filling_result_windows);

    // Guards: the main window is being created, a design read or the controls rebuilt.
    if (layout_updating || controls_updating || startup_pending) return;
    // The transfer-function window's copy of G(s) is made for that window's command only: a
    // synthesis after it computes G(s) without republishing the copy (its valid mark, display
    // choices and coefficients stay the window's).
    update_gs_copies = 0;
    run.distributed = dist_terminations != 0;
    // A refused design leaves no window of an earlier design of its family open (the refusal
    // rule of every synthesis command).
    refused_run refusal_rule(main, run.distributed ? circuit_family::distributed : circuit_family::lumped);
    const auto refused = [&refusal_rule] { refusal_rule.refused(); };
    // The retry without the source search is a run of its own, which shows its results or
    // closes the windows itself.
    run.retry_without_source_search = [&main, &run, &calls, &refusal_rule](bool low, bool high, bool equalize) {
        refusal_rule.handed_over();
        main.RetryWithoutSourceSearch(run, calls, low, high, equalize);
    };
    begin_command_pass(sender);
    // A field whose text is no valid value stops the command before anything reads the value
    // the field's handler kept. The design still stands on the values kept, so its windows stay
    // (the notice names the field); every refusal of a readable entry below closes them.
    if (typed_entries_refused()) return;
    // The open lumped windows 1..4 already show the current design: refresh them instead.
    if (lhavecir && !dist_terminations) {
        int refreshed = 0;
        for (int slot = 1; slot <= 4; ++slot) refreshed += refresh_lumped_result(slot) ? 1 : 0;
        if (refreshed > 0) return;
        lhavecir = 0;
    }
    // The message strip goes (hiding it gives the window its design height back).
    if (main.ErrorMemo->Visible() && !real_time_updates) main.ShowErrorStrip(false);
    // Matching mode: the matching-network branch instead of a filter.
    if (Zmode && !dist_terminations) {
        run_matching_branch(run);
        return;
    }
    // The filter path.
    notice refusal;
    if (multi_band_size_refused(refusal)) {
        show(refusal);
        abort_passive_synthesis(run);
        refused();
        return;
    }
    if (!dist_terminations && !gs.val) read_lumped_terminations(main.GenResistor, main.LoadResistor, rgvalue, rlvalue);
    // Between complex terminations the ladder is designed for the tables as they stand when the
    // command runs (typing a table's rows runs no handler): resistances kept from before would
    // give a ladder for other terminations than the ones it is analysed and exported with. New
    // resistances make the design be computed again.
    if (!dist_terminations && main.TakeComplexLumpedTerminations()) gs.val = 0;
    if (!dist_terminations) read_part_losses_from_window(main);
    record_previous_results(run);
    prototype_failed = 0;
    if (stops(passive_rule_stage(run)) || stops(passive_side_rule_stage(run))) {
        abort_passive_synthesis(run);
        refused();
        return;
    }
    if (!synthesis_stage(main, run, calls)) {
        refused();
        return;
    }
    // The result windows are built with automatic updates back on.
    auto_update = run.saved_auto_update() ? 1 : 0;
    // A diplexer's found channel gets its window like any other variant.
    show_passive_results(run);
    // The windows are set up: their digit edits compute again.
    filling_result_windows = false;
    // "No Circuits Found" / "No Distributed Filters Found" with their hints.
    if (stops(no_circuit_notice_stage(run, no_circuit_boxes_of(main)))) {
        abandon(main, run);
        refused();
        return;
    }
    const bool saved = run.saved_auto_update();
    run.finish();
    main.FinishDrawCircuit(saved);
}

}  // namespace

const synthesis_calls ladder_synthesis_calls{&synthesize_circuits, &compute_continuous_transfer};

void TMain::DrawCircuitClick(TObject* Sender) { synthesize_passive_filter(*this, Sender, ladder_synthesis_calls); }

void synthesize_passive_filter(TMain& main, TObject* sender, const synthesis_calls& calls) {
    passive_run run;
    try {
        run_command(main, run, sender, calls);
    } catch (...) {
        // The failure point first, as the failure found the auto-update byte: a failure inside
        // an automatic re-run keeps the point a callee recorded. Then the run's state goes back
        // (so that automatic updates work again after a failure), then the report.
        if (!auto_update || ifailpont == 0) ifailpont = passive_command_failure_point;
        run.put_back(true);
        clear_transfer_validity();
        report_significant_error();
    }
}

void TMain::AbandonDrawCircuit(bool savedAutoUpdate) {
    dist_terminations = 0;
    auto_update = savedAutoUpdate ? 1 : 0;
}

void TMain::FinishDrawCircuit(bool savedAutoUpdate) {
    auto_update = savedAutoUpdate ? 1 : 0;
    if (!dist_terminations) lhavecir = 1;
    if (AddZeros != nullptr) write_zero_positions(AddZeros->AutoSequence, AddZeros->Zero, AddZeros->Seq);
    if (!vanter_mode) Repaint();
}

bool TMain::CheckStopBandZeroLimit() { return check_stopband_zero_limit(); }

void TMain::RetryWithoutSourceSearch(passive_run& run, const synthesis_calls& calls, bool savedLowPass, bool savedHighPass,
                                     bool savedEqualize) {
    show_notice("WARNING", "Unable to Compute Desired Termination Resistance");
    lopas = savedLowPass ? 1 : 0;
    hipas = savedHighPass ? 1 : 0;
    // Both boxes come back as this path leaves them on every way out of the run.
    run.keep_box(Equal, savedEqualize);
    Equal->SetChecked(savedEqualize);
    run.keep_box(SetSource, true);
    SetSource->SetChecked(false);
    // The second run cannot enter the search again: "Set Src Res" is clear.
    synthesize_passive_filter(*this, this, calls);
    SetSource->SetChecked(true);
    AbandonDrawCircuit(run.saved_auto_update());
}

void write_zero_positions(const TCheckBox* auto_sequence, TEdit* const (&zero)[11], TEdit* const (&position)[11]) {
    if (!is_checked_and_visible(auto_sequence)) return;
    for (int k = 1; k <= 10; ++k) {
        if (zero[k] == nullptr || position[k] == nullptr) continue;
        if (zero[k]->Text().empty()) continue;
        position[k]->SetText(std::to_string(iseq[k]));
    }
}
