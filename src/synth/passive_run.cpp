// One run of the passive "Synthesize Filter" command: the run record and the rules the frame
// applies itself.
#include "synth/passive_run.h"

#include <cmath>
#include <exception>

#include "approx/spec_checks.h"
#include "circuit/circuit.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/number_text.h"
#include "synth/response_check.h"
#include "synth/variant_synthesis.h"

// ---- the run record -------------------------------------------------------------------------------

passive_run::~passive_run()
{
    try {
        put_back(true);
    } catch (...) {
        // put_back(true) passes nothing on; nothing may leave a destructor either way.
    }
}

void passive_run::hold(std::uint8_t& byte)
{
    for (auto& slot : bytes_) {
        if (!slot) {
            slot.emplace(byte);
            return;
        }
    }
}

void passive_run::hold(bool& flag)
{
    for (auto& slot : flags_) {
        if (!slot) {
            slot.emplace(flag);
            return;
        }
    }
}

void passive_run::begin_synthesis_stage()
{
    if (synthesis_stage_begun()) return;
    snapshot_ = snapshot{lopas, hipas, bpass, bstop, norder, norderhi, rgvalue, rlvalue, TRg};
    auto_update_.emplace(auto_update, std::uint8_t{0});
}

void passive_run::keep_box(TCheckBox* box, bool value)
{
    if (box == nullptr) return;
    for (kept_box& k : boxes_) {
        if (k.box == box) return;
        if (k.box == nullptr) {
            k = kept_box{box, value};
            return;
        }
    }
}

void passive_run::add_found(int slot)
{
    if (found_next < static_cast<int>(found_variants.size())) found_variants[found_next++] = slot;
}

void passive_run::put_back_boxes(bool quiet)
{
    std::exception_ptr first;
    for (kept_box& k : boxes_) {
        if (k.box == nullptr) continue;
        TCheckBox* box = k.box;
        k.box = nullptr;
        // Setting the state runs the box's click handler when the state changes.
        try {
            if (box->Checked() != k.value) box->SetChecked(k.value);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first && !quiet) std::rethrow_exception(first);
}

void passive_run::finish()
{
    snapshot_.reset();
    put_back(false);
}

void passive_run::put_back(bool quiet)
{
    std::exception_ptr failure;
    try {
        put_back_boxes(quiet);
    } catch (...) {
        failure = std::current_exception();
    }
    if (snapshot_) {
        lopas = snapshot_->lopas;
        hipas = snapshot_->hipas;
        bpass = snapshot_->bpass;
        bstop = snapshot_->bstop;
        norder = snapshot_->norder;
        norderhi = snapshot_->norderhi;
        rgvalue = snapshot_->rgvalue;
        rlvalue = snapshot_->rlvalue;
        TRg = snapshot_->TRg;
        snapshot_.reset();
    }
    // Each guard writes its saved value back as it goes.
    auto_update_.reset();
    for (auto& b : bytes_) b.reset();
    for (auto& f : flags_) f.reset();
    if (failure) std::rethrow_exception(failure);
}

// ---- the multi-band size rule ---------------------------------------------------------------------

std::int64_t multi_band_ladder_size(std::int32_t ntpass, std::int32_t norder, bool low_or_high_band)
{
    if (ntpass <= 0) return 0;
    // |2 ntpass norder| + |norder| stays below 2^63 for every pair of 32-bit values with a
    // positive pass-band count.
    std::int64_t size = 2 * static_cast<std::int64_t>(ntpass) * norder;
    if (low_or_high_band) size += norder;
    return size;
}

bool multi_band_size_refused(notice& out)
{
    if (ntpass == 0) return false;
    if (multi_band_ladder_size(ntpass, norder, lopasN != 0 || hipasN != 0) < 50) return false;
    out = notice{"Notice!", "Multi Band Filter Exceeds Lumped Filter Size Limits",
                 "Reduce order or number of multi bands.", true};
    return true;
}

// ---- the stop-band-zero limit ---------------------------------------------------------------------

bool check_stopband_zero_limit()
{
    const int zeros = gprzero.or;
    const bool broken = dist_terminations
                            ? stopband_zero_limit_broken<long double>(itypes, zeros, norder, norderhi, TRg, TRl)
                            : stopband_zero_limit_broken<double>(itypes, zeros, norder, norderhi, rgvalue, rlvalue);
    if (!broken) return false;
    show_notice("ERROR!", "The Number of Stop Band Zeros Must be Less Than Half the Filter Order",
                "when the source resistance is not zero");
    return true;
}

// ---- the entered stop band of spread zeros ------------------------------------------------------

bool spread_stop_band_misses_entry(bool spread_zeros, bool hilo2)
{
    // "Hi/Lo 2" makes the design a two-sided band of equal orders, one entered attenuation for
    // both sides; other two-sided designs state their sides apart and are not held here.
    const bool one_entry = norderhi == 0 || (hilo2 && norderhi == norder);
    if (!spread_zeros || !ldb || !bpass || !one_entry || norder % 2 == 0 || !gs.val) return false;
    const stop_band_fit f = band_pass_stop_band_fit(gs, cutfr, bw, stopdb);
    if (f.sides == 0 || f.least_db >= stopdb - entered_stop_tolerance_db) return false;
    show_notice("The Design Reaches Only " + miss_text(f.least_db) + " in the Stop Band at " + frequency_text(f.at),
                "Below the Entered " + miss_text(stopdb) + ": the Spread Transmission Zeros Leave a Lower Lobe",
                "Clear Zig Zag (Hi/Lo 2) or Enter a Stop Band Ratio");
    return true;
}

// ---- terminations and previous results ------------------------------------------------------------

void read_lumped_terminations(const TEdit* source, const TEdit* load, double& rg, double& rl)
{
    if (source != nullptr && source->Visible()) rg = static_cast<double>(parse_value(source->Text()));
    if (load != nullptr && load->Visible()) {
        rl = static_cast<double>(parse_value(load->Text()));
        rl = static_cast<double>(calvera::loads::open_load(rg, rl));
    }
}

void read_part_losses(const std::array<const TEdit*, 8>& edits)
{
    double* const targets[8] = {&qind, &qcap, &rsind, &rscap, &rpind, &rpcap, &Xind, &Xcap};
    for (std::size_t k = 0; k < edits.size(); ++k) {
        if (edits[k] == nullptr) continue;
        const double v = static_cast<double>(parse_value(edits[k]->Text()));
        *targets[k] = std::isfinite(v) && v > 0 ? v : 0.0;
    }
}

void record_previous_results(passive_run& run)
{
    if (run.distributed) {
        run.previous_two_channel = false;
        if (passive_windows.line_window != nullptr) run.previous_two_channel = passive_windows.line_window(1).two_channel;
    } else {
        run.previous_two_channel = cir[1].param.diplex != 0 || cir[1].param.diplex2 != 0;
    }
    for (int s = 1; s < passive_slots; ++s) {
        run.lumped_slot_valid[s] = cir[s].val && cirb[s].val && cir2b[s].val;
        bool line_valid = false;
        if (passive_windows.line_window != nullptr) {
            const passive_line_window w = passive_windows.line_window(s);
            line_valid = w.exists && w.results_valid;
        }
        run.line_slot_valid[s] = line_valid;
    }
}

