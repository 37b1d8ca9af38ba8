// The "Synthesize Filter" command of the lumped page: TMain::DrawCircuitClick and its exits.
//
// The command runs its stages in a fixed order on one run record (synth/passive_run.h). Every way
// out puts back what the run still holds: a rule exit only the bytes held from the entry, the
// exits of the synthesis stage and the catch-all also the auto-update byte, the check boxes a
// stage changed and the snapshot of class bytes, orders and terminations; the normal end keeps
// what the synthesis computed in that snapshot.
#include "ui/control_helpers.h"
#include "ui/commands/passive_command.h"
#include "ui/commands/held_notice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "approx/delay_equalizer_design.h"
#include "approx/entry_checks.h"
#include "approx/spec_checks.h"
#include "approx/transfer_drivers.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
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

// Whether the synthesised circuits of slots 1..4 were given the part losses the edits hold now.
bool circuits_carry_part_losses() {
    for (int s = 1; s <= 4; ++s) {
        const circuit& c = cir[s];
        if (!c.val) continue;
        const param& p = c.param;
        if (p.qind != qind || p.qcap != qcap || p.rsind != rsind || p.rscap != rscap || p.rpind != rpind ||
            p.rpcap != rpcap || p.Xind != Xind || p.Xcap != Xcap)
            return false;
    }
    return true;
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
    // The specification check of every other design, after the command's own rules as on the
    // road where the first synthesis computes the transfer function: a function kept from an
    // earlier run is not computed again, and an entry that only the rules read changes none.
    if (!diplex && !diplex2 && passive_specification_refused()) {
        abandon(main, run);
        return false;
    }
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
    // the field's handler kept. The windows show a design built from values the fields no
    // longer hold, so they go with the notice, as after every other refusal.
    if (typed_entries_refused()) {
        refused();
        return;
    }
    // The open lumped windows 1..4 already show the current design: refresh them instead. Some
    // entries (the equaliser's order, the ripple periods) are read only by the rules and keep
    // the windows current when they change: the rules are tested first, so that a design they
    // refuse is not shown as current.
    if (lhavecir && !dist_terminations) {
        // The parts edits have no handler: a Q or loss typed since the circuits were built makes
        // them stale, and the design is synthesised again with the new losses.
        read_part_losses_from_window(main);
        if (!Zmode && !circuits_carry_part_losses()) lhavecir = 0;
    }
    if (lhavecir && !dist_terminations) {
        if (!Zmode && passive_specification_refused()) {
            abort_passive_synthesis(run);
            refused();
            return;
        }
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

namespace {

// The tables a run writes, kept whole and given back (with the zeros' ladder positions).
class kept_circuit_tables {
public:
    kept_circuit_tables() {
        design_state& d = design_objects();
        for (std::size_t t = 0; t < std::size(plain_); ++t) copy_table(*tables(d)[t], plain_[t]);
        for (int v = 0; v < variant_count; ++v)
            for (int r = 0; r < role_count; ++r) copy_table(d.variant_tables[v][r], variants_[v][r]);
        zeros_ = {d.zeros, d.zeross, d.zerosraw};
        roots_ = {d.gprzero, d.synth_zeros, d.allzero, d.gsallzero};
        std::copy(std::begin(d.lcirinit), std::end(d.lcirinit), lcirinit_.begin());
        for (std::size_t f = 0; f < std::size(functions_); ++f) functions_[f] = *functions(d)[f];
        for (std::size_t f = 0; f < std::size(forms_); ++f) forms_[f] = *forms(d)[f];
        for (std::size_t p = 0; p < std::size(planes_); ++p) planes_[p] = *planes(d)[p];
        std::copy(std::begin(d.cir_tf_init), std::end(d.cir_tf_init), std::begin(cir_tf_init_));
        std::copy(std::begin(iseq), std::end(iseq), iseq_.begin());
    }
    ~kept_circuit_tables() {
        design_state& d = design_objects();
        for (std::size_t t = 0; t < std::size(plain_); ++t) copy_table(plain_[t], *tables(d)[t]);
        for (int v = 0; v < variant_count; ++v)
            for (int r = 0; r < role_count; ++r) copy_table(variants_[v][r], d.variant_tables[v][r]);
        d.zeros = zeros_[0];
        d.zeross = zeros_[1];
        d.zerosraw = zeros_[2];
        d.gprzero = roots_[0];
        d.synth_zeros = roots_[1];
        d.allzero = roots_[2];
        d.gsallzero = roots_[3];
        std::copy(lcirinit_.begin(), lcirinit_.end(), std::begin(d.lcirinit));
        for (std::size_t f = 0; f < std::size(functions_); ++f) *functions(d)[f] = functions_[f];
        for (std::size_t f = 0; f < std::size(forms_); ++f) *forms(d)[f] = forms_[f];
        for (std::size_t p = 0; p < std::size(planes_); ++p) *planes(d)[p] = planes_[p];
        std::copy(std::begin(cir_tf_init_), std::end(cir_tf_init_), std::begin(d.cir_tf_init));
        std::copy(iseq_.begin(), iseq_.end(), std::begin(iseq));
    }
    kept_circuit_tables(const kept_circuit_tables&) = delete;
    kept_circuit_tables& operator=(const kept_circuit_tables&) = delete;

private:
    static void copy_table(const circuit_table& from, circuit_table& to) {
        std::copy(std::begin(from), std::end(from), std::begin(to));
    }
    static std::array<circuit_table*, 7> tables(design_state& d) {
        return {&d.cir, &d.cir_def, &d.cir_bas, &d.cirb, &d.cir_defb, &d.cir2b, &d.cir_def2b};
    }
    static std::array<poly2l*, 9> functions(design_state& d) {
        return {&d.ks, &d.gsproto, &d.gsproto_cir, &d.gs, &d.ro, &d.zs, &d.zsynth, &d.roproto, &d.gslcl};
    }
    static std::array<polyml*, 9> forms(design_state& d) {
        return {&d.gsmlcl, &d.gsmslcl, &d.gsmplcl, &d.gsms, &d.gsmp, &d.robiq, &d.gsprotom, &d.gsprotomp, &d.gsprotoms};
    }
    static std::array<data*, 4> planes(design_state& d) {
        return {&d.gsplane, &d.gsplane_def, &d.gsprotoplane, &d.gsprotoplane_def};
    }
    std::array<circuit_table, 7> plain_;
    std::array<poly2l, 9> functions_;
    std::array<polyml, 9> forms_;
    std::array<data, 4> planes_;
    tf_init_table cir_tf_init_;
    std::array<std::int32_t, iseq_count> iseq_{};  // the zeros' ladder positions the run sets
    circuit_table variants_[variant_count][role_count];
    std::array<polyl, 3> zeros_;
    std::array<rootl, 4> roots_;
    std::array<cir_init, slot_count> lcirinit_;
};

// The filter path of the command up to its found list, for a run that shows nothing.
bool run_without_windows(TMain& main, passive_run& run, const synthesis_calls& calls) {
    if (layout_updating || controls_updating || startup_pending || Zmode || dist_terminations) return false;
    if (typed_entries_refused()) return false;
    notice refusal;
    if (multi_band_size_refused(refusal)) return false;
    read_lumped_terminations(main.GenResistor, main.LoadResistor, rgvalue, rlvalue);
    if (main.TakeComplexLumpedTerminations()) gs.val = 0;
    read_part_losses_from_window(main);
    record_previous_results(run);
    prototype_failed = 0;
    if (stops(passive_rule_stage(run)) || stops(passive_side_rule_stage(run))) return false;
    return synthesis_stage(main, run, calls) && synthesis_ok;
}

}  // namespace

std::vector<circuit> rebuilt_passive_ladders(TMain& main) {
    std::vector<circuit> out;
    quiet_notices quiet;
    const ScopedNoticeSink silenced(&quiet);
    // Several megabytes of circuits: kept on the heap.
    const auto kept = std::make_unique<kept_circuit_tables>();
    const long double kept_atten = atten;
    const int failure_point = ifailpont;
    byte_guard automatic(auto_update, std::uint8_t{0});
    byte_guard have(lhavecir, std::uint8_t{0});
    byte_guard okay(synthesis_ok, std::uint8_t{1});
    byte_guard failed(prototype_failed, std::uint8_t{0});
    try {
        passive_run run;
        const bool made = run_without_windows(main, run, ladder_synthesis_calls);
        run.put_back(true);
        if (made)
            for (circuit_table* t : {&cir, &cir_def, &cir_bas})
                for (int s = 1; s < slot_count; ++s)
                    if ((*t)[s].val && (*t)[s].nele > 0) out.push_back((*t)[s]);
    } catch (...) {
        out.clear();
    }
    ifailpont = failure_point;
    atten = kept_atten;
    dist_terminations = 0;
    return out;
}

const synthesis_calls ladder_synthesis_calls{&synthesize_circuits, &compute_continuous_transfer};

void TMain::DrawCircuitClick(TObject* Sender) { synthesize_passive_filter(*this, Sender, ladder_synthesis_calls); }

namespace {

void run_passive_command(TMain& main, TObject* sender, const synthesis_calls& calls);

// ---- the changes tried for a "Hi/Lo 2" band pass that gives no ladder ------------------------

// Set while a command runs (the retry without the source search nests a second one) and while
// the changes are tried: only the outermost command tries changes, and the runs of the changes
// try none of their own.
int passive_command_depth = 0;

// The change besides clearing the option that a "Hi/Lo 2" refusal's advice names before it is
// tried: a wider band (the split's form is too narrow), both ends terminated (from an ideal source
// or into an open load), or the even order above (an odd order's form).
enum class hilo2_change { widen, terminate, even_order };

struct hilo2_advice {
    std::string_view text;
    hilo2_change change;
};

constexpr hilo2_advice hilo2_untried_advices[] = {
    {": Clear Hi/Lo 2 or Widen the Band", hilo2_change::widen},
    {": Clear Hi/Lo 2 or Terminate Both Ends", hilo2_change::terminate},
    {": Clear Hi/Lo 2 or Try an Even Order", hilo2_change::even_order},
};

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The untried advice a "Hi/Lo 2" refusal ends with, if it is one.
const hilo2_advice* untried_hilo2_advice_of(const notice& n) {
    if (!ends_with(n.line1, "Hi/Lo 2 Gives No Ladder of This Design")) return nullptr;
    for (const hilo2_advice& a : hilo2_untried_advices)
        if (ends_with(n.line2, a.text)) return &a;
    return nullptr;
}

// The entries a tried change moves, as they stand.
struct hilo2_entries {
    bool hilo2 = false;
    std::string f1, f2, order, source, load;
};

hilo2_entries hilo2_entries_of(const TMain& m) {
    return {m.PasHiLo2->Checked(), m.F1->Text(), m.F2->Text(), m.Order->Text(), m.GenResistor->Text(),
            m.LoadResistor->Text()};
}

// The page given `e`, as a user would type and tick them: the order first (it decides which
// boxes the page offers), the box last.
void put_hilo2_entries(TMain& m, const hilo2_entries& e) {
    if (m.Order->Text() != e.order) m.Order->SetText(e.order);
    if (m.F1->Text() != e.f1) m.F1->SetText(e.f1);
    if (m.F2->Text() != e.f2) m.F2->SetText(e.f2);
    if (m.GenResistor->Text() != e.source) m.GenResistor->SetText(e.source);
    if (m.LoadResistor->Text() != e.load) m.LoadResistor->SetText(e.load);
    m.RefreshControls();
    if (m.PasHiLo2->Checked() != e.hilo2) m.PasHiLo2->SetChecked(e.hilo2);
    m.RefreshControls();
}

std::string typed_number(long double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10Lg", v);
    return text;
}

// The band entries of the same geometric centre and the fractional width `w` of it: the width
// alone while the band is given by its centre, both corners otherwise.
hilo2_entries widened(const hilo2_entries& kept, long double centre, long double w) {
    hilo2_entries e = kept;
    const long double unit = lhz ? two_pi : 1.0L;
    if (cenfreq) {
        e.f2 = typed_number(w * centre / unit);
        return e;
    }
    const long double lower = centre * (std::sqrt(w * w + 4.0L) - w) / 2.0L;
    const long double upper = lower + w * centre;
    // F1 and F2 keep which corner each held.
    const bool f1_upper = parse_value(kept.f1) >= parse_value(kept.f2);
    e.f1 = typed_number((f1_upper ? upper : lower) / unit);
    e.f2 = typed_number((f1_upper ? lower : upper) / unit);
    return e;
}

// One run of the filter path with the page as it stands, shown nowhere: whether it found a
// ladder (the screening drops every variant that misses the design). The run's bytes and boxes
// go back; the caller keeps the circuit tables and functions.
bool delivers_ladder(TMain& main, const synthesis_calls& calls) {
    byte_guard have(lhavecir, std::uint8_t{0});
    byte_guard okay(synthesis_ok, std::uint8_t{1});
    byte_guard failed(prototype_failed, std::uint8_t{0});
    gs.val = 0;
    passive_run run;
    bool found = false;
    try {
        found = run_without_windows(main, run, calls) && run.found_count() > 0;
    } catch (...) {
        found = false;
    }
    run.put_back(true);
    dist_terminations = 0;
    return found;
}

// The fractional widths tried for a band too narrow for the split: 5 % steps above the entered
// width, up to the whole centre.
constexpr long double width_step = 0.05L;
constexpr long double widest_tried = 1.0L;

// The highest order the page offers "Hi/Lo 2" at.
constexpr int highest_hilo2_order = 10;

constexpr std::string_view meets = " (Its Ladder Meets the Design)";

// The band of the same centre widened in steps until the option's split builds it: the advice
// naming the narrowest that delivered, or saying that none up to the whole centre did.
std::string tried_widening(TMain& main, const synthesis_calls& calls, const hilo2_entries& kept) {
    const long double lower = std::min(bw1, bw2), upper = std::max(bw1, bw2);
    const long double centre = std::sqrt(lower * upper);
    if (!(centre > 0.0L)) return ": Hi/Lo 2 Cleared Does Not Build It Either";
    const long double width = (upper - lower) / centre;
    long double widest = 0;
    for (int k = static_cast<int>(std::floor(width / width_step + 1e-6L)) + 1; k * width_step <= widest_tried + 1e-9L;
         ++k) {
        widest = k * width_step;
        put_hilo2_entries(main, widened(kept, centre, widest));
        const std::string percent = std::to_string(static_cast<int>(std::lround(100 * widest)));
        if (delivers_ladder(main, calls)) return ": Widen the Band to " + percent + " % of Its Centre" + std::string(meets);
    }
    if (widest > 0.0L)
        return ": Neither Hi/Lo 2 Cleared Nor the Band Widened up to " +
               std::to_string(static_cast<int>(std::lround(100 * widest))) + " % of Its Centre Builds It";
    return ": Hi/Lo 2 Cleared Does Not Build It Either";
}

// The option ticked and offered by the page as it stands.
bool hilo2_offered(const TMain& m) { return m.PasHiLo2->Visible() && m.PasHiLo2->Checked(); }

// Both ends terminated alike: the ideal source (or the open load) given the resistance typed at
// the other end, the option kept.
std::string tried_termination(TMain& main, const synthesis_calls& calls, const hilo2_entries& kept) {
    hilo2_entries e = kept;
    const bool ideal_source = !(parse_value(kept.source) > 0);
    std::string& end = ideal_source ? e.source : e.load;
    end = ideal_source ? kept.load : kept.source;
    if (!(parse_value(end) > 0)) return ": Hi/Lo 2 Cleared Does Not Build It Either";
    const std::string both = "Both Ends Terminated With " + end + " Ohm";
    put_hilo2_entries(main, e);
    if (hilo2_offered(main) && delivers_ladder(main, calls)) return ": Terminate Both Ends With " + end + " Ohm" + std::string(meets);
    return ": Neither Hi/Lo 2 Cleared Nor " + both + " Builds It";
}

// The even order above, the option kept.
std::string tried_even_order(TMain& main, const synthesis_calls& calls, const hilo2_entries& kept) {
    const int even = norder + 1;
    if (norder % 2 == 0 || even > highest_hilo2_order) return ": Hi/Lo 2 Cleared Does Not Build It Either";
    hilo2_entries e = kept;
    e.order = std::to_string(even);
    put_hilo2_entries(main, e);
    if (hilo2_offered(main) && delivers_ladder(main, calls))
        return ": Raise the Order to " + e.order + std::string(meets);
    return ": Neither Hi/Lo 2 Cleared Nor Order " + e.order + " Builds It";
}

// For a "Hi/Lo 2" refusal whose advice names two changes, both are tried, quietly: the design
// with "Hi/Lo 2" cleared, and if that gives no ladder, the advice's other change with the option
// kept. The advice names the first that delivered, or says that none did. The runs show no
// window; the page is given back its entries, the design its functions and circuit tables.
std::string tried_hilo2_advice(TMain& main, const synthesis_calls& calls, hilo2_change change) {
    const hilo2_entries kept = hilo2_entries_of(main);
    std::string found;
    {
        quiet_notices quiet;
        const ScopedNoticeSink silenced(&quiet);
        const auto design = std::make_unique<kept_circuit_tables>();
        byte_guard automatic(auto_update, std::uint8_t{0});
        byte_guard order_last(order_edit_last);
        const std::array<std::uint8_t, 4> entered{lower_band_edge_entered, upper_band_edge_entered,
                                                  band_width_entered, pass_frequency_entered};
        const long double centre_entered = entered_centre;
        const double band[4] = {bw, bw1, bw2, cutfr};
        const double unwarped = cutfr_unwarped;
        const long double f1 = f1_value, f2 = f2_value;
        const double stop = stoprip;
        const double ends[2] = {rgvalue, rlvalue};
        const int order = norder;
        const long double kept_atten = atten;
        const int failure_point = ifailpont;
        const std::uint8_t ok = synthesis_ok, failed = prototype_failed, have = lhavecir;
        // A run that delivers writes the zeros' ladder positions into the add-zeros dialog.
        std::array<std::string, 11> positions;
        if (AddZeros != nullptr)
            for (int k = 1; k <= 10; ++k)
                if (AddZeros->Seq[k] != nullptr) positions[k] = AddZeros->Seq[k]->Text();
        ++passive_command_depth;
        try {
            hilo2_entries cleared = kept;
            cleared.hilo2 = false;
            put_hilo2_entries(main, cleared);
            if (delivers_ladder(main, calls)) {
                found = ": Clear Hi/Lo 2" + std::string(meets);
            } else {
                switch (change) {
                    case hilo2_change::widen: found = tried_widening(main, calls, kept); break;
                    case hilo2_change::terminate: found = tried_termination(main, calls, kept); break;
                    case hilo2_change::even_order: found = tried_even_order(main, calls, kept); break;
                }
            }
        } catch (...) {
            found = ": Hi/Lo 2 Cleared Does Not Build It Either";
        }
        --passive_command_depth;
        // The refused entries again, then what their handlers and the runs recomputed.
        try {
            put_hilo2_entries(main, kept);
        } catch (...) {
        }
        if (AddZeros != nullptr)
            for (int k = 1; k <= 10; ++k)
                if (AddZeros->Seq[k] != nullptr && AddZeros->Seq[k]->Text() != positions[k])
                    AddZeros->Seq[k]->SetText(positions[k]);
        lower_band_edge_entered = entered[0];
        upper_band_edge_entered = entered[1];
        band_width_entered = entered[2];
        pass_frequency_entered = entered[3];
        entered_centre = centre_entered;
        bw = band[0];
        bw1 = band[1];
        bw2 = band[2];
        cutfr = band[3];
        cutfr_unwarped = unwarped;
        f1_value = f1;
        f2_value = f2;
        stoprip = stop;
        rgvalue = ends[0];
        rlvalue = ends[1];
        norder = order;
        atten = kept_atten;
        ifailpont = failure_point;
        lhavecir = have;
        synthesis_ok = ok;
        prototype_failed = failed;
        dist_terminations = 0;
    }
    return found;
}

void run_passive_command(TMain& main, TObject* sender, const synthesis_calls& calls) {
    passive_run run;
    try {
        // The ladders realise the filter; the delay equaliser stays with the ideal design.
        circuit_equaliser_pause filter_alone;
        run_command(main, run, sender, calls);
        filter_alone.resume();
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

}  // namespace

void synthesize_passive_filter(TMain& main, TObject* sender, const synthesis_calls& calls) {
    const bool tries = passive_command_depth == 0 && try_refusal_changes && !dist_terminations;
    if (!tries) {
        ++passive_command_depth;
        on_scope_exit done([] { --passive_command_depth; });
        run_passive_command(main, sender, calls);
        return;
    }
    held_notice refusal([](const notice& n) { return untried_hilo2_advice_of(n) != nullptr; });
    {
        ++passive_command_depth;
        on_scope_exit done([] { --passive_command_depth; });
        run_passive_command(main, sender, calls);
    }
    if (refusal.held) {
        notice& n = *refusal.held;
        const hilo2_advice& advice = *untried_hilo2_advice_of(n);
        const std::string why = n.line2.substr(0, n.line2.size() - advice.text.size());
        n.line2 = why + tried_hilo2_advice(main, calls, advice.change);
    }
    refusal.release();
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
