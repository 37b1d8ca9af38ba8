// The per-variant stage of the passive "Synthesize Filter" command: compensation of complex
// terminations, the element-tuning mark, the balanced display forms and the found list.
#include "synth/variant_finishing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "approx/spec_checks.h"
#include "circuit/circuit.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/options_file.h"
#include "synth/diplexer_channels.h"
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

// A distributed variant between complex tables cannot be handed over: it is realised in lines
// after this stage, and the line circuit is held to the design between plain resistances only
// (the lumped ladder between the tables is not what would be shown).
bool distributed_between_tables(int slot, bool distributed) {
    const circuit& c = cir[slot];
    return distributed && (c.lzmode != 0 || c.ntabzs >= 0 || c.ntabzl >= 0);
}

// The channels of a lumped multiplexer between complex tables, held together at their common
// port: the channels as the synthesis left them (before the compensation) with their tables
// taken off, each joined with its partners and driven from the design's source as the channel
// check does.
struct multiplexer_hold {
    bool active = false;
    diplexer_plan plan;
    std::vector<circuit> designed;
    long double source = 0;
};

multiplexer_hold hold_multiplexer(bool distributed) {
    multiplexer_hold h;
    if (distributed || !(cir[1].param.diplex || cir[1].param.diplex2)) return h;
    h.plan = lumped_diplexer_plan();
    const int n = h.plan.kind == diplexer_kind::none ? 2 : h.plan.channels();
    bool tables = false;
    for (int k = 1; k <= n; ++k) tables = tables || reads_tables(cir[k]);
    if (!tables) return h;
    h.active = true;
    for (int k = 1; k <= n; ++k) {
        circuit d = cir[k];
        d.ntabzs = d.ntabzl = d.ntab = -1;
        d.lzmode = 0;
        d.nores = 1;
        h.designed.push_back(d);
    }
    h.source = rgvalue > 0 ? static_cast<long double>(rgvalue) : cir[1].rl;
    return h;
}

// How far a fit passes the worse of its two tolerances, dB (negative when it meets both).
long double excess_over_tolerance(const termination_fit& f) {
    return std::max(f.worst_db - complex_termination_tolerance_db, f.stop_db - complex_termination_stop_tolerance_db);
}

// The worst channel's fit between the tables; infinity in the pass band when the plan gives no
// channel bands to hold them to.
termination_fit multiplexer_fit(const multiplexer_hold& h) {
    const long double inf = std::numeric_limits<long double>::infinity();
    if (h.plan.kind == diplexer_kind::none || !h.plan.valid) return termination_fit{inf, 0};
    const channel_band bands[3] = {h.plan.first, h.plan.second, h.plan.third};
    std::vector<joined_channel> shown, designed;
    for (std::size_t k = 0; k < h.designed.size(); ++k) {
        ladder_reference r;
        r.band = bands[k].band;
        r.w0 = bands[k].w0;
        r.bw = bands[k].bw;
        shown.push_back({&cir[static_cast<int>(k) + 1], r});
        designed.push_back({&h.designed[k], r});
    }
    termination_fit worst;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const termination_fit f = joined_termination_fit(shown, designed, k, h.source);
        if (k == 0 || !(excess_over_tolerance(f) <= excess_over_tolerance(worst))) worst = f;
    }
    return worst;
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
    // A multiplexer's channels are one circuit: held once, before any compensation.
    const multiplexer_hold multiplexer = hold_multiplexer(run.distributed);
    bool multiplexer_checked = false;
    termination_fit multiplexer_result;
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
        // A distributed variant between tables cannot be checked: it is not handed over.
        if (distributed_between_tables(i, run.distributed)) {
            run.complex_termination_refusal =
                "Between Complex Terminations a Distributed Circuit Cannot Be Checked Against the Design";
            closest = -std::numeric_limits<long double>::infinity();
            run.usable[i] = 0;
            release(i);
            continue;
        }
        if (designed != nullptr || multiplexer.active) {
            // Between the real terminations, the variant (with its compensation) must keep the
            // response it was designed for; one the terminations bend is not handed over.
            if (multiplexer.active && !multiplexer_checked) {
                multiplexer_result = multiplexer_fit(multiplexer);
                multiplexer_checked = true;
            }
            const termination_fit f = multiplexer.active ? multiplexer_result : complex_termination_fit(cir[i], *designed, *ref);
            if (!complex_termination_meets(f)) {
                // The closest variant is the one whose larger excess over its tolerance is least.
                const bool pass_missed = !(f.worst_db <= complex_termination_tolerance_db);
                const long double excess = excess_over_tolerance(f);
                if (!(excess >= closest)) {
                    closest = excess;
                    // A figure beyond the tables' span rests on their end rows held there.
                    const long double where = pass_missed ? f.at : f.stop_at;
                    const std::string place = beyond_table_span(f, where) ? "Beyond the Tables (End Rows Held)"
                                                                           : "Between the Complex Terminations";
                    run.complex_termination_refusal =
                        place + (pass_missed ? " the Closest Circuit Misses the Design by " + miss_text(f.worst_db) + " at "
                                             : " the Closest Circuit Rises " + miss_text(f.stop_db) +
                                                   " Above the Design's Stop Band at ") +
                        frequency_text(where);
                }
                run.usable[i] = 0;
                release(i);
                continue;
            }
        }
        build_balanced_forms(i, run);
    }
}
