// The per-variant stage of the passive "Synthesize Filter" command: compensation of complex
// terminations, the element-tuning mark, the balanced display forms and the found list.
#include "synth/variant_finishing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "approx/spec_checks.h"
#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/options_file.h"
#include "synth/ladder_synthesis.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"

namespace {

enum end_side : std::uint8_t { source_end = 0, load_end = 1 };

// One end of cir_def[k]: compensated when it has a complex table, is not tuned yet and its box
// is checked (tested in this order; the box only counts once the end qualifies otherwise).
void compensate_end(int k, end_side end, bool box_checked, const std::string& order_text) {
    circuit& c = cir_def[k];
    const bool has_table = (end == source_end ? c.ntabzs : c.ntabzl) >= 0;
    if (!has_table) return;
    std::uint8_t& tuned = end == source_end ? c.ltunzs : c.ltunzl;
    if (tuned != 0) return;
    if (!box_checked) return;
    // The order as the C library's atol reads the text: its leading whole number, 0 without
    // one. The compensation itself refuses an order below 1 or one that would pass the ladder's
    // element capacity, leaving the ladder as it was.
    const int order = options_int_value(order_text);
    c.optimize_complex_termination(end, std::max(order, 0));
    tuned = 1;
    cir[k] = c;
}

}  // namespace

int variant_channels(int slot, int (&channels)[2]) {
    const ::param& p = cir[slot].param;
    if (p.diplex != 0 || p.diplex2 != 0) {
        channels[0] = 1;
        channels[1] = 2;
        return 2;
    }
    channels[0] = slot;
    return 1;
}

void compensate_variant_impedances(int slot, const variant_finishing_side& controls) {
    int channels[2];
    const int count = variant_channels(slot, channels);
    for (int i = 0; i < count; ++i) {
        const int k = channels[i];
        compensate_end(k, source_end, controls.compensate_source, controls.source_order);
        compensate_end(k, load_end, controls.compensate_load, controls.load_order);
    }
}

void tune_variant_elements(int slot, const variant_finishing_side& controls) {
    int channels[2];
    const int count = variant_channels(slot, channels);
    for (int i = 0; i < count; ++i) {
        const int k = channels[i];
        circuit& c = cir_def[k];
        if (c.ntabzs < 0 && c.ntabzl < 0) continue;
        if (!controls.element_tune) continue;
        if (c.val == 0) continue;
        // The tuning routine proper leaves every element value as the synthesis (and the
        // compensation) set it, so its reference circuit, the basis circuit without complex
        // tables, is not built: both ends are marked tuned and the variant is shown as it is.
        c.ltunzl = 1;
        c.ltunzs = 1;
        cir[k] = c;
    }
}

void build_balanced_forms(int slot, passive_run& run) {
    if (cir[slot].val != 0) {
        cirb[slot] = circuit::prepare_display_copy(cir[slot]);
        cir_defb[slot] = circuit::prepare_display_copy(cir_def[slot]);
        cir2b[slot] = circuit::prepare_split_copy(cir[slot], cirb[slot]);
        cir_def2b[slot] = circuit::prepare_split_copy(cir_def[slot], cir_defb[slot]);
    }
    run.add_found(slot);
}

namespace {

// A record with a termination table that its analysis reads.
bool reads_tables(const circuit& c) { return c.lzmode != 0 || (c.nores == 0 && (c.ntabzs >= 0 || c.ntabzl >= 0)); }

// A variant shown between complex termination tables: one channel with a table that its
// analysis reads.
bool between_complex_terminations(int slot) {
    const circuit& c = cir[slot];
    if (c.param.diplex != 0 || c.param.diplex2 != 0) return false;
    return reads_tables(c);
}

// Why a variant between complex tables cannot be handed over, "" when it can be checked here.
// A multiplexer's channels are joined at an ideal source at their common port and held to the
// design together there (each its own band, the pairs crossing at their shared edges) with
// plain loads only; one channel held alone between the tables would say nothing of the joined
// response. A distributed variant is realised in lines after this stage, and the line circuit
// is held to the design between plain resistances only: the lumped ladder between the tables
// is not what would be shown.
std::string unchecked_complex_terminations(int slot, bool distributed) {
    int channels[2];
    const int count = variant_channels(slot, channels);
    bool tables = false;
    for (int i = 0; i < count; ++i) {
        const circuit& c = cir[channels[i]];
        tables = tables || c.lzmode != 0 || c.ntabzs >= 0 || c.ntabzl >= 0;
    }
    if (!tables) return {};
    if (distributed) return "Between Complex Terminations a Distributed Circuit Cannot Be Checked Against the Design";
    if (count > 1) return "Between Complex Terminations the Channels Cannot Be Checked Against the Design";
    return {};
}

// The ladder of cir[slot] as it was designed: between its plain resistances, analysed as the
// variant check analyses it (the zero-source ladders from an ideal source).
std::unique_ptr<circuit> designed_ladder(int slot) {
    auto d = std::make_unique<circuit>(cir[slot]);
    d->ntabzs = d->ntabzl = d->ntab = -1;
    d->lzmode = 0;
    d->nores = 1;
    if ((zero_source_slots() && slot >= 5) || !(d->rg > 0.0L)) drive_from_ideal_source(*d);
    return d;
}

}  // namespace

void finish_passive_variants(passive_run& run, const variant_finishing_inputs& inputs) {
    // The release threshold: the screening's count, not updated when a slot is dropped here.
    const int success_count = run.usable_count;
    const variant_finishing_side& controls = inputs.side(run.distributed);
    const ladder_reference* ref = last_ladder_reference();
    run.complex_termination_refusal.clear();
    long double closest = std::numeric_limits<long double>::infinity();
    // The windows 1..count are reused for the found variants; a window above the count goes,
    // unless a graph range change is re-running the displays.
    const auto release = [&](int i) {
        if (i > success_count && range_regraph == 0 && passive_windows.release_slot_window != nullptr)
            passive_windows.release_slot_window(i, run.distributed);
    };
    for (int i = passive_slots - 1; i >= 1; --i) {
        if (cir[i].nele < 1) run.usable[i] = 0;
        if (run.usable[i] == 0) {
            release(i);
            continue;
        }
        const bool complex_ends = !run.distributed && ref != nullptr && between_complex_terminations(i);
        const std::unique_ptr<circuit> designed = complex_ends ? designed_ladder(i) : nullptr;
        compensate_variant_impedances(i, controls);
        tune_variant_elements(i, controls);
        // Variants between tables that cannot be checked are not handed over.
        if (const std::string why = unchecked_complex_terminations(i, run.distributed); !why.empty()) {
            run.complex_termination_refusal = why;
            closest = -std::numeric_limits<long double>::infinity();
            run.usable[i] = 0;
            release(i);
            continue;
        }
        if (designed != nullptr) {
            // Between the real terminations, the variant (with its compensation) must keep the
            // response it was designed for; one the terminations bend is not handed over.
            const termination_fit f = complex_termination_fit(cir[i], *designed, *ref);
            if (!complex_termination_meets(f)) {
                // The closest variant is the one whose larger excess over its tolerance is least.
                const bool pass_missed = !(f.worst_db <= complex_termination_tolerance_db);
                const long double excess = std::max(f.worst_db - complex_termination_tolerance_db,
                                                    f.stop_db - complex_termination_stop_tolerance_db);
                if (!(excess >= closest)) {
                    closest = excess;
                    run.complex_termination_refusal =
                        pass_missed ? "Between the Complex Terminations the Closest Circuit Misses the Design by " +
                                          miss_text(f.worst_db) + " at " + frequency_text(f.at)
                                    : "Between the Complex Terminations the Closest Circuit Rises " +
                                          miss_text(f.stop_db) + " Above the Design's Stop Band at " +
                                          frequency_text(f.stop_at);
                }
                run.usable[i] = 0;
                release(i);
                continue;
            }
        }
        build_balanced_forms(i, run);
    }
}
