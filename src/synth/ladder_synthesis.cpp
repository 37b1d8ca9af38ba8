// The passive ladder synthesis run: its exits, the driver over the stages, set-up, rule checks,
// preparation, the closing check and the close with the hand-over of the results. The other
// stages are in ladder_extraction.cpp, ladder_transformation.cpp and ladder_terminations.cpp.

#include "synth/ladder_synthesis.h"
#include "circuit/open_load.h"
#include "synth/ladder_synthesis_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

#include "approx/main_window_controls.h"
#include "approx/prototype_roots.h"
#include "approx/transfer_gs.h"
#include "approx/transfer_links.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/polyml.h"
#include "numeric/time_stamp.h"
#include "synth/coupled_resonator_variants.h"
#include "synth/response_check.h"
#include "synth/synthesis_controls.h"
#include "synth/value_window.h"
#include "synth/zero_order.h"

namespace {

// The reference of the last run's closing check, for the variant driver's check of the variants.
ladder_reference last_reference;
bool last_reference_valid = false;

}  // namespace

namespace ladder_run {

void rebuild_for_own_terminations(circuit& T, int m)
{
    const long double ratio = T.rl / T.rg;
    auto turned = std::make_unique<circuit>();
    turned->reverse_from(T, false);
    T = *turned;
    T.Gn = std::abs(T.Gn);
    for (int i = 1; i <= m; ++i) {
        switch (T.typ[i]) {
        case circuit::capacitor:
            T.siz[i] *= ratio;
            break;
        case circuit::inductor:
            T.siz[i] /= ratio;
            break;
        case circuit::compound:
            T.tl[i] /= ratio;
            T.tc[i] *= ratio;
            if (T.ltank2[i]) {
                T.tl2[i] /= ratio;
                T.tc2[i] *= ratio;
            }
            break;
        default:
            break;
        }
        if (T.lpas[i]) {
            if (T.pastyp[i] == circuit::capacitor) T.passiz[i] *= ratio;
            if (T.pastyp[i] == circuit::inductor) T.passiz[i] /= ratio;
        }
    }
    std::swap(T.rg, T.rl);
}

bool is_zero_poly(const polyl& p)
{
    return p.or < 0 || (p.or == 0 && p.co[0] == 0.0L);
}

namespace {

// True when every coefficient of p of the given parity is zero (relative to its largest).
bool only_parity(const polyl& p, int parity)
{
    long double big = 0;
    for (int k = 0; k <= p.or; ++k) big = std::max(big, std::fabs(p.co[k]));
    const long double tol = big * 64 * std::numeric_limits<long double>::epsilon();
    for (int k = 1 - parity; k <= p.or; k += 2)
        if (std::fabs(p.co[k]) > tol) return false;
    return true;
}

}  // namespace

bool is_reactance_function(const poly2l& z)
{
    if (z.num.or < 0 || z.den.or < 0) return true;
    return (only_parity(z.num, 0) && only_parity(z.den, 1)) || (only_parity(z.num, 1) && only_parity(z.den, 0));
}

void synthesis_run::notify(const char* title, const char* line1, const char* line2)
{
    // A trial extraction refuses without a word: the run goes on with another form.
    if (!quiet_trial_) show_notice(title, line1, line2);
    notice_shown = 1;
}

bool synthesis_run::refuse(failure_level level, const char* title, const char* line1,
                           const char* line2)
{
    notify(title, line1, line2);
    fail_ladder_synthesis(saved_, level, zin_, cir_, dual_);
    return false;
}

bool synthesis_run::silent_exit()
{
    synthesis_ok = 0;
    rgvalue = saved_.rgvalue;
    TRg = saved_.TRg;
    return false;
}

// "Unable to Compute Desired Filter": the source values go back first; the notice, the cleared
// ladders and the cleared notice flag only when the notice may be shown.
bool synthesis_run::unable_exit(failure_level level)
{
    synthesis_ok = 0;
    rgvalue = saved_.rgvalue;
    TRg = saved_.TRg;
    if (!quiet_synthesis && !auto_update && !notice_shown) {
        notify(unable_title, unable_line1, unable_line2);
        fail_ladder_synthesis(saved_, level, zin_, cir_, dual_);
    } else {
        zin_.param.lapasshilo = saved_.lapasshilo;
    }
    return false;
}

// A design this synthesis cannot build a ladder for: "Unable to Compute Desired Filter" (or the
// notice given) where a notice may be shown, and in every case the ladders marked empty and the
// saved values back, so that no stale or partial ladder counts as a result.
bool synthesis_run::refuse_design(failure_level level, const char* title, const char* line1, const char* line2)
{
    const bool show = !quiet_synthesis && !auto_update && !notice_shown;
    const std::uint8_t shown_before = notice_shown;
    if (show) notify(title, line1, line2);
    fail_ladder_synthesis(saved_, level, zin_, cir_, dual_);
    if (!show) notice_shown = shown_before;
    return false;
}

bool synthesis_run::run()
{
    last_reference_valid = false;
    saved_.rgvalue = rgvalue;
    saved_.TRg = TRg;
    saved_.norder = norder;
    saved_.norderhi = norderhi;
    saved_.lapasshilo = zin_.param.lapasshilo;
    synthesis_ok = 1;
    circuit_context = 1;
    ideal_context = 0;
    if (!set_up()) return false;
    // Each widening of the value window runs the synthesis again from the end of its set-up,
    // with the design's zeros and orders as the set-up left them. The "High / Low Pass" flag
    // too: the set-up clears it for the designs that take no split, and a restart must not
    // bring it back.
    std::uint8_t run_lapasshilo = zin_.param.lapasshilo;
    cir_entry_ = cir_;
    // A two-sided band pass from an ideal source whose interleaved extraction (a high-pass
    // element after each low-pass one) gives no ladder of positive parts in any position of its
    // zeros is extracted once more by the High / Low split, the low-pass half with the zeros above
    // the band and the high-pass half with those below; a split that builds is the ladder, else
    // the plain extraction runs again and refuses with its own notice.
    enum class split_stage { none, plain_trial, split_trial, split_built, plain_again } split = split_stage::none;
    const double entry_floor = value_floor_, entry_ceiling = value_ceiling_;
    const int entry_retry = retry_count_;
    // Once the split has set the design's positions aside, they go back into its zero list
    // however the run ends.
    struct positions_kept {
        decltype(gprzero.iseq) seq{};
        bool set_aside = false;
        positions_kept() { std::copy(std::begin(gprzero.iseq), std::end(gprzero.iseq), std::begin(seq)); }
        ~positions_kept()
        {
            if (set_aside) std::copy(std::begin(seq), std::end(seq), std::begin(gprzero.iseq));
        }
        positions_kept(const positions_kept&) = delete;
        positions_kept& operator=(const positions_kept&) = delete;
    } kept_positions;
    // No zero with a position.
    const auto no_positions = [] { std::fill(std::begin(gprzero.iseq), std::end(gprzero.iseq), 0); };
    for (;;) {
        set_up_tail();
        if (!rule_checks() || !prepare()) return false;
        if (act_z_copy_) break;
        if (split == split_stage::none && split_retry_applies()) split = split_stage::plain_trial;
        const bool trial = split == split_stage::plain_trial || split == split_stage::split_trial;
        const double rg_now = rgvalue;
        const long double trg_now = TRg;
        quiet_trial_ = trial;
        const bool extracted = extract();
        quiet_trial_ = false;
        if (!extracted) {
            if (!trial) return false;
            // The run's state as the set-up left it (the failure exit put the entry values back).
            rgvalue = rg_now;
            TRg = trg_now;
            gprzero = gprzero_copy_;
            norder = saved_.norder;
            norderhi = saved_.norderhi;
            for (::param* p : {&zin_.param, &cir_entry_.param, &dual_.param}) {
                p->norder = saved_.norder;
                p->norderhi = saved_.norderhi;
            }
            cir_ = cir_entry_;
            notice_shown = 0;
            synthesis_ok = 1;
            if (split == split_stage::plain_trial) {
                // The value window of the "High / Low Pass" ladders, as the option gives it.
                split = split_stage::split_trial;
                run_lapasshilo = 1;
                value_floor_ = 0.01;
                value_ceiling_ = 1.0 / 0.01;
            } else {
                split = split_stage::plain_again;
                run_lapasshilo = saved_.lapasshilo;
                value_floor_ = entry_floor;
                value_ceiling_ = entry_ceiling;
            }
            zin_.param.lapasshilo = run_lapasshilo;
            // The split places the zeros by its own numbering: positions given for the
            // interleaved ladder (the add-zeros dialog's) do not carry over.
            if (split == split_stage::split_trial) {
                kept_positions.set_aside = true;
                no_positions();
            }
            retry_count_ = entry_retry;
            continue;
        }
        // A split that extracted is the run's form from here on, widenings included.
        if (split == split_stage::split_trial) split = split_stage::split_built;
        if (gprzero.or <= 2 || !widen_after_spread()) break;
        gprzero = gprzero_copy_;
        if (split == split_stage::split_built) no_positions();
        norder = saved_.norder;
        norderhi = saved_.norderhi;
        for (::param* p : {&zin_.param, &cir_entry_.param, &dual_.param}) {
            p->norder = saved_.norder;
            p->norderhi = saved_.norderhi;
        }
        zin_.param.lapasshilo = run_lapasshilo;
        cir_ = cir_entry_;
    }
    // A low-pass ladder with zeros whose order gives no ladder in multi-precision, or whose
    // order the 80-bit search chose on values a tenth or more off (at sharp high orders it judges
    // the orders by rounding): the orders searched in that precision, and the first whose ladder
    // is positive built in its place.
    if (!act_z_copy_ && (!refined_ || pass_blind_) && order_search_due_ && gprzero.or > 0) precise_order_search();
    resonator_variants();
    if (!all_pass_sections() || !frequency_transformation()) return false;
    impedance_scaling();
    terminations_and_dual();
    unequal_terminations();
    band_pass_terminations();
    if (!closing_check()) return false;
    close();
    return true;
}

// The ladder with the smallest value spread so far is kept; while some value lies outside the
// window and widenings are left, the window is widened and true asks for another run. At the
// end the kept ladder replaces the last one (when there was a widening).
// A passive two-sided band pass from an ideal source (or into an open load, the design turned end
// for end) with its zeros on the imaginary axis, built without "High / Low Pass" or "Hi/Lo 2": the
// designs whose refusal the split retry may spare.
bool synthesis_run::split_retry_applies() const
{
    const ::param& p = zin_.param;
    if (norderhi == 0 || !p.bpass || p.lapasshilo || p.lapasshilo2 || p.diplex || p.diplex2 || dist_terminations ||
        !implementation.passive || complex_zero_count_ != 0 || gprzero.or < 1 || cir_.lciraltori || cir_.lzig ||
        !built_for_ideal_source())
        return false;
    for (int j = 1; j <= gprzero.or && j < iseq_count; ++j) {
        const complexl& z = gprzero.root[j];
        if (z.re != 0.0L || z.im == 0.0L) return false;
    }
    return true;
}

bool synthesis_run::widen_after_spread()
{
    bool out = false;
    const double spread = ladder_value_spread(cir_, value_floor_, value_ceiling_, out);
    if (spread < best_spread_ || retry_count_ == 0) {
        best_spread_ = spread;
        *best_ = cir_;
        best_refined_ = refined_;
        best_blind_ = pass_blind_;
    }
    value_window w{value_floor_, value_ceiling_, retry_count_};
    if (out && widen_value_window(w)) {
        value_floor_ = w.floor;
        value_ceiling_ = w.ceiling;
        retry_count_ = w.retry_count;
        return true;
    }
    if (retry_count_ != 0) {
        cir_ = *best_;
        refined_ = best_refined_;
        pass_blind_ = best_blind_;
    }
    return false;
}

// ---- set-up -----------------------------------------------------------------------------------

bool synthesis_run::set_up()
{
    const bool dist = dist_terminations != 0;
    const bool passive = implementation.passive != 0;
    // 1. Value window of the "High / Low Pass" ladders.
    if (checked(main_controls.PasHiLo) && !dist && passive) {
        value_floor_ = 0.01;
        value_ceiling_ = 1.0 / 0.01;
    }
    // 2. A source negligible beside the load moves to the load side: the load is the open load
    // (0, or 1e12 times the source and up), and the ladder is built from an ideal source into the
    // source resistance, then turned.
    swapped_ = false;
    source_moved_to_load = 0;
    const long double source = dist ? TRg : static_cast<long double>(rgvalue);
    if (source != 0.0L) {
        const long double load = dist ? TRl : static_cast<long double>(rlvalue);
        if (calvera::loads::taken_as_open_load(source, load)) {
            rlvalue = rgvalue;
            rgvalue = 0;
            if (dist) {
                TRl = TRg;
                TRg = 0;
                cir_.param.TRg = 0;
                cir_.param.TRl = static_cast<double>(TRl);
            } else {
                cir_.param.prg = 0;
                cir_.param.prl = rlvalue;
            }
            swapped_ = true;
            source_moved_to_load = 1;
        } else if (dist) {
            cir_.param.TRg = static_cast<double>(TRg);
            cir_.param.TRl = static_cast<double>(TRl);
        } else {
            cir_.param.prg = rgvalue;
            cir_.param.prl = rlvalue;
        }
    }
    // 3. A Custom "Act Z" filter copies its ladder: the design is reset first. The same place
    // of the definition reads "Gvals" on the lumped, distributed and active pages, where the
    // prototype comes from the typed element values and the ladder is extracted from it.
    act_z_copy_ = cir_.param.cusdef == 2 && cir_.param.itype == 7 && !cir_.param.lgval;
    if (act_z_copy_ && synthesis_controls.reset_design != nullptr) synthesis_controls.reset_design();
    // 4.
    if (notice_shown) return silent_exit();
    // 5. A real stop-band zero of a two-sided design makes the functions stale.
    if (norderhi != 0 && zerosor() != 0)
        for (int i = 1; i <= zerosor(); ++i)
            if (zerosco(i) < 0.0L && zeroscoim(i) == 0.0L) {
                gsproto.val = ks.val = gs.val = ro.val = 0;
                break;
            }
    // 6, 7.
    if (cir_.param.lamatchz) rgvalue = rlvalue;
    if (ro.val) rgvalue = rgrovalue;
    // 8, 9.
    compute_input_impedance();
    if (!ro.val && notice_shown) return silent_exit();
    // 10.
    gprzero_copy_ = gprzero;
    // 11.
    if (ro.val) {
        rgrovalue = rgvalue;
        if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(zin_.param);
        if (gprzero.or <= 1) {
            value_floor_ = 0;
            value_ceiling_ = 1e9;
            retry_count_ = 1000;
        } else if (zin_.param.itype == 8) {
            value_floor_ = 1e-50;
            value_ceiling_ = 1.0 / 1e-50;
        }
        cir_.param.rmid = zin_.param.rmid * zin_.param.cutfr;
        cir_.rzig = checked(synthesis_controls.ZigRes) && !dist;
        cir_.lequalind = checked(synthesis_controls.EqualInd) && !dist;
        cir_.lpashilo = checked(main_controls.PasHiLo) && !dist && passive;
        const TRadioGroup* min = synthesis_controls.MinCapInd;
        cir_.lmincap = min != nullptr && min->Visible() && min->ItemIndex() != 0 && !dist && passive;
    }
    // 12. The order state as the set-up found it.
    saved_.norder = norder;
    saved_.norderhi = norderhi;
    saved_.lapasshilo = zin_.param.lapasshilo;
    // 13.
    if ((norderhi == 0 || norderhi == norder) && cir_.param.itypes >= 4 && cir_.param.itypes <= 6 &&
        zin_.param.lapasshilo2 == 0)
        zin_.param.lapasshilo = 0;
    return true;
}

// The set-up from the terminations of the ladder's param block on: where a run restarts after
// a widening of the value window.
void synthesis_run::set_up_tail()
{
    const bool dist = dist_terminations != 0;
    // 14.
    const std::uint8_t lzig = cir_.lzig;
    const std::uint8_t lres = cir_.lres;
    saved_rg_ = dist ? cir_.param.TRg : cir_.param.prg;
    saved_rl_ = dist ? cir_.param.TRl : cir_.param.prl;
    now_ = transfer_time_now();
    // 15.
    if (ro.val) {
        dual_.lzig = lzig;
        dual_.lres = lres;
        cir_.param.diplo = zin_.param.diplo;
        cir_.param.diphi = zin_.param.diphi;
        cir_.param.dipmid = zin_.param.dipmid;
        char text[32] = {};
        const char* stamp = ctime_r(&now_, text);
        std::memset(cir_.timestamp, 0, sizeof cir_.timestamp);
        if (stamp != nullptr) std::memcpy(cir_.timestamp, text, 24);  // without the line feed
        if (norderhi != 0 && lfliphi && bpass) hipas = 1;
        if (dist) {
            cir_.param.prg = cir_.param.TRg;
            cir_.param.prl = cir_.param.TRl;
            cir_.rg = cir_.param.TRg;
            cir_.rl = cir_.param.TRl;
        } else {
            cir_.rg = cir_.param.prg;
            cir_.rl = cir_.param.prl;
        }
    }
}

// ---- rule checks --------------------------------------------------------------------------------

bool synthesis_run::rule_checks()
{
    const int gsnumor = gs.num.or;
    const int gsdenor = gs.den.or;
    // G(s) typed as "Act S" comes without the reflection coefficient a ladder is extracted from
    // (nothing of the entry defines its terminations); the prototype form defines both.
    if (itype == 7 && control_item_index(main_controls.CusDef) == 1)
        return refuse(failure_level::A, "Error!", act_s_ladder_line1, act_s_ladder_line2);
    if (gsdenor >= 50) return refuse(failure_level::A, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
    const splane_window_state plane = splane_window();
    const bool zigzag = checked(main_controls.ZigZag) && !dist_terminations;
    if ((bpass || bstop || bpassN) && !zigzag && (norderhi == 0 || !bpass) &&
        !(plane.exists && plane.proto_shown) && (gsplane.uplane[0] || gsplane.uplane[1]) &&
        gsplane.modplane)
        return refuse(failure_level::A, "Error!", "Use Pole/Zero Prototypes to Build",
                      "Band Pass or Band Stop Filters.");
    custom_zeros_full = 0;
    if (itype == 7) {
        int count = allzero.or;
        for (int i = 1; i <= allzero.or; ++i)
            if (allzero.root[i].im != 0.0L) ++count;
        custom_zeros_full = count == gsnumor && count == gsdenor;
    }
    if (itype == 7 && !checked(main_controls.Asymmetric)) {
        bool shape = gsnumor < gsdenor && gs.num.co[0] == 0.0L;
        if (!shape && gsnumor == gsdenor && gs.den.co[0] != 0.0L && gs.den.co[gsdenor] != 0.0L)
            shape = gs.num.co[0] / gs.den.co[0] == gs.num.co[gsnumor] / gs.den.co[gsdenor];
        if (shape && control_item_index(main_controls.CusDef) == 1 && gs.param.alpas == 0 &&
            (gsnumor == gsdenor || !control_checked(main_controls.Asymmetric)) && !custom_zeros_full)
            return refuse(failure_level::A, "Error!", "Use Custom Prototypes to Build",
                          "Band Pass or Band Stop Filters.");
    }
    if (itype == 7 && gs.den.co[0] == 0.0L)
        return refuse(failure_level::A, "Error!", "Lowest Order Denominator Term",
                      "Cannot be Zero to Build Passive Circuits.");
    for (const rootl* set : {&allzero, &gsallzero})
        for (int i = 1; i <= set->or; ++i)
            if (set->root[i].re < -1e-8L && !notice_shown)
                return refuse(failure_level::A, "Error!", "Lumped Circuits Require all All Pass Poles",
                              "To Be Left of The Imaginary Axis.");
    if (gs.param.deltime && !notice_shown)
        return refuse(failure_level::A, "Error!", "Delay Filters Optimized for Time Response",
                      dist_terminations ? "May not be Synthesised With Distributed Filters"
                                        : "May not be Synthesised With Lumped Filters");
    return true;
}

// ---- preparation --------------------------------------------------------------------------------

// Reads the complex termination tables and refuses a parallel-form table with a zero part.
bool synthesis_run::read_terminations()
{
    const synthesis_control_links& k = synthesis_controls;
    const bool dist = dist_terminations != 0;
    complex_terminations_ = checked(dist ? k.ComplexTrn : k.ComplexCir);
    if (!complex_terminations_) return true;
    const TRadioGroup* zs_def = dist ? k.ZdefTrnRS : k.ZdefCirRS;
    const TRadioGroup* zl_def = dist ? k.ZdefTrnRL : k.ZdefCirRL;
    const TRadioGroup* xs_def = dist ? k.XdefTrnRS : k.XdefCirRS;
    const TRadioGroup* xl_def = dist ? k.XdefTrnRL : k.XdefCirRL;
    std::string source_cell, load_cell;
    read_impedance_grid(dist ? k.ZgridTrnRS : k.ZgridCirRS, control_item_index(zs_def),
                        control_item_index(xs_def), cir_.ntabzs, cir_.zsomega, cir_.zs, circuit::table_size,
                        &source_cell);
    read_impedance_grid(dist ? k.ZgridTrnRL : k.ZgridCirRL, control_item_index(zl_def),
                        control_item_index(xl_def), cir_.ntabzl, cir_.zlomega, cir_.zl, circuit::table_size,
                        &load_cell);
    // A cell that is no number would read as 0: the table is refused with the cell, as a typed
    // field is.
    if (!source_cell.empty() || !load_cell.empty()) {
        const std::string line1 =
            (source_cell.empty() ? "Load Impedance Table, " + load_cell : "Source Impedance Table, " + source_cell) +
            " Is Not a Number";
        if (!notice_shown) notify("ERROR!", line1.c_str(), "Enter a Number Such as 10, 2.2k or 1.5e9");
        fail_ladder_synthesis(saved_, failure_level::A, zin_, cir_, dual_);
        return false;
    }
    cir_.lpolzs = control_item_index(zs_def);
    cir_.lpolzl = control_item_index(zl_def);
    cir_.lpolxs = control_item_index(xs_def);
    cir_.lpolxl = control_item_index(xl_def);
    // A parallel-form point with a zero resistance or reactance has no parallel form.
    constexpr int parallel = 2;
    auto zero_part = [](const complexl* table, int last) {
        for (int i = 0; i <= last && i < circuit::table_size; ++i)
            if (table[i].re == 0.0L || table[i].im == 0.0L) return true;
        return false;
    };
    if ((cir_.lpolzs == parallel && zero_part(cir_.zs, cir_.ntabzs)) ||
        (cir_.lpolzl == parallel && zero_part(cir_.zl, cir_.ntabzl))) {
        if (!notice_shown) notify("ERROR!", "Parallel Impedances Cannot Have Zero", "Real or Imaginary Parts");
        fail_ladder_synthesis(saved_, failure_level::A, zin_, cir_, dual_);
        return false;
    }
    return true;
}

bool synthesis_run::prepare()
{
    const bool dist = dist_terminations != 0;
    if (!read_terminations()) return false;
    if (!ro.val) return unable_exit(failure_level::A);
    // 3. Losses of the elements.
    const ::param& p = zin_.param;
    const bool lossy = qcap != 0 || qind != 0 || p.rscap != 0 || p.rsind != 0 || p.rpcap != 0 ||
                       p.rpind != 0;
    dual_.lares = dual_.lres = cir_.lares = cir_.lres = lossy;
    // 4.
    for (int i = 0; i < circuit::positions; ++i) {
        cir_.lpas[i] = cir_.lbal[i] = 0;
        cir_.icoup[i] = cir_.ires[i] = 0;
    }
    // 5. Symmetric ladder.
    {
        const ::param& c = cir_.param;
        const long double source = cir_.rg + (cir_.cbal ? cir_.brg : 0.0L);
        cir_.lsym = !cir_.lzmode && !complex_terminations_ && !gsprotoplane.modplane && !gsplane.modplane &&
                    (c.itype == 2 || c.itype == 3) && source == cir_.rl && gprzero.or == 0 &&
                    c.norder % 2 == 1 && (c.norderhi == 0 || c.norderhi == c.norder) && !c.diplex &&
                    !c.diplex2 && !c.lamatchz;
        if (swapped_ || rgvalue == 0 || rlvalue == 0) cir_.lsym = 0;
    }
    // 6.
    complex_zero_count_ = 0;
    for (int i = 1; i <= gprzero.or; ++i)
        if (gprzero.root[i].re != 0.0L && gprzero.root[i].im != 0.0L) ++complex_zero_count_;
    // 7 .. 9.
    dual_.mod = cir_.mod = 0;
    cir_.param.z = 0;
    if (main_controls.fill_param_from_main != nullptr) main_controls.fill_param_from_main(cir_.param);
    if (active_ladder_diplex) dual_.param.diplex = cir_.param.diplex = 1;
    cir_.param.freqscale = 1.0;
    cir_.nores = 0;
    // 10. Marks and links of the later stages.
    for (int i = 0; i < circuit::positions; ++i) {
        cir_.newele[i] = cir_.newelepas[i] = cir_.lpas[i] = cir_.baltpas[i] = cir_.altpas[i] = 0;
        cir_.btcalt[i] = cir_.btlalt[i] = cir_.tcalt[i] = cir_.tlalt[i] = cir_.balt[i] = 0;
        cir_.alt[i] = cir_.changefreq[i] = 0;
        cir_.ires[i] = cir_.icoup[i] = 0;
    }
    cir_.npas = 0;
    cir_.C2alt = cir_.L2alt = cir_.Coalt = cir_.Loalt = cir_.rlalt = cir_.brgalt = cir_.rgalt = 0;
    cir_.changefreq2 = cir_.changefreqo = 0;
    cir_.balcheck = cir_.bal2check = cir_.rescheck = cir_.tubcheck = cir_.endcheck = 0;
    cir_.swpcheck = cir_.crosscheck = 0;
    // 11. Terminations after the normalisation.
    cir_.rl = dist ? TRl : static_cast<long double>(rlvalue);
    cir_.rg = dist ? TRg : static_cast<long double>(rgvalue);
    return zero_sequences();
}

bool synthesis_run::zero_sequences()
{
    // 1, 2.
    zwork_ = zin_;
    zrem_.clear();
    // The reflection form of "Hi/Lo 2" is a ladder of the reflection coefficient's order.
    const int n = hilo2_reflection_form() && ro.val ? ro.num.or : zin_.num.or;
    // The extraction needs two scratch positions beyond the ladder.
    if (n > max_ladder_positions)
        return refuse(failure_level::C, "Error!", "Filter Circuit", "Is Too Large to Synthesize");
    dual_.nele = cir_.nele = n;
    // 3 .. 6.
    synth_zeros.or = gprzero.or;
    synth_zeros.val = gprzero.val;
    for (int i = 0; i <= gprzero.or && i < rootl::capacity; ++i) synth_zeros.root[i] = gprzero.root[i];
    std::memcpy(synth_zeros.iseq, gprzero.iseq, sizeof synth_zeros.iseq);
    if (swapped_ && (zwork_.param.itype == 2 || zwork_.param.itype == 3)) reverse_sequence(synth_zeros, gprzero);
    const int m = std::min(zerosor(), iseq_count - 1);
    for (int i = 0; i <= m; ++i) seq_before_[i] = synth_zeros.iseq[i];
    if (zwork_.param.plasym && cir_.param.lapasshilo && !zin_.param.lapasshilo &&
        (zwork_.param.itype == 2 || zwork_.param.itype == 3) &&
        (zwork_.param.itypes == 4 || zwork_.param.itypes == 6))
        arrange_two_band_sequence(synth_zeros, m);
    for (int i = 0; i <= m; ++i) seq_arranged_[i] = synth_zeros.iseq[i];
    // 7, 8.
    for (int i = 0; i < circuit::positions; ++i) cir_.lpas[i] = 0;
    cir_.ntank = gprzero.or;
    zeros_left_ = gprzero.or;
    search_ = zero_search{};
    out_of_range_ = false;
    // 9. Order bookkeeping of two-sided designs with real zeros.
    if ((norderhi != 0 || (zin_.param.bpass && zin_.param.plasym)) && gprzero.or > 0 &&
        (zin_.param.itypes == 2 || zin_.param.itypes == 3) && !zin_.param.diplex && !zin_.param.diplex2) {
        move_orders_for_real_zeros(gprzero, norder, norderhi);
        zin_.param.norder = cir_.param.norder = norder;
        zin_.param.norderhi = dual_.param.norderhi = cir_.param.norderhi = norderhi;
    }
    // 10, 11.
    source_recomputed_ = false;
    if (act_z_copy_) {
        cir_ = ::cir[0];
        source_recomputed_ = cir_.rg != 1.0L;
        rgvalue = static_cast<double>(cir_.rg * rlvalue);
        return true;
    }
    // Sequence numbers exist for 20 zeros: a larger set cannot be placed.
    if (gprzero.or > sequence_capacity)
        return refuse(failure_level::C, "Error!", "Too Many Transmission Zeros",
                      "At Most 20 Can be Synthesized");
    const bool two_sided = norderhi != 0 || saved_.norderhi != 0;
    // "Hi/Lo 2" of an odd order with transmission zeros is extracted like the even orders: its
    // title states the least attenuation over the whole stop band (ratio mode), an entered
    // attenuation is held over the whole band after the synthesis, and the extraction says
    // where its element order gives no ladder of the design.
    // Off-axis zeros of a two-sided band pass take the double-tank section; its ladder is
    // checked against the design after the pass, which distributed terminations skip: refused.
    // The High / Low Pass split takes them as the one-sided section (its pole set +-s +-jw that
    // of a reactance function): from an ideal source only. Between terminations Z(s) is none,
    // and the split has no two-port form of it: refused.
    const bool two_sided_quads = complex_zero_count_ > 0 && two_sided;
    if ((two_sided_quads && (dist_terminations || (zin_.param.lapasshilo && !built_for_ideal_source()))) ||
        (two_sided && !zin_.param.bpass))
        return refuse_design(failure_level::C);
    ncomplexzeros_ = complex_zero_count_;
    cir_start_ = cir_;
    return true;
}

// The prototype under the class transformation that the element loop is about to apply is the
// response every ladder of the run must give. A diplexer channel is the design's low pass at the
// cut-off, built for an ideal source at the common port: it is checked alone (its partners do
// not take part). A ladder for distributed terminations is held to the prototype at the band the
// extraction took (the warped edges of the lines), and one for complex termination tables
// between the resistances it was built for (the tables are the compensation's, after the run;
// see the closing check for a pair of which one misses).
// A Custom "Act Z" ladder is copied, not extracted: it is held to the design's own G(s) at its
// own frequencies about the design's band, and refused when there is none. Not for the ladders
// the element loop only scales (two-sided bands, checked against G(s) by the variant run).
namespace {

// The zeros of the sections appended after the element loop for the second all-pass set (a root
// on the axis gets none), kept for the run and for the last reference after it.
const rootl& appended_allpass_zeros()
{
    static rootl tail;
    tail.clear();
    for (int i = 1; i <= gsallzero.or; ++i)
        if (gsallzero.root[i].re != 0.0L) tail.root[++tail.or] = gsallzero.root[i];
    return tail;
}

}  // namespace

void synthesis_run::set_check_reference(long double f0, long double w0, long double B, bool split_band)
{
    const ::param& p = zin_.param;
    const bool channel = p.diplex || p.diplex2;
    if (act_z_copy_) {
        reference_ = ladder_reference{};
        reference_.band = ladder_band::direct;
        reference_.design = &gs;
        reference_.order = std::max(gs.den.or, 1);
        reference_.w0 = cutfr;
        reference_.bw = bw;
        reference_.allpass = &appended_allpass_zeros();
        check_response_ = gs.val && gs.den.or >= 1 && cutfr > 0 && bw > 0;
        return;
    }
    check_response_ = gsproto_cir.val && gsproto_cir.den.or >= 1 && !act_z_copy_ &&
                      !split_band && norderhi == 0 && p.norderhi == 0;
    reference_ = ladder_reference{};
    reference_.prototype = &gsproto_cir;
    {
        // Kept for the run and for the last reference after it (last_ladder_reference).
        static polyml cascade;
        static rootl zeros;
        static rootl poles;
        if (gsproto_cir.val && kept_prototype_roots(gsproto_cir, zeros, poles)) {
            cascade.from_roots(zeros, poles, gsproto_cir);
            reference_.cascade = &cascade;
        }
    }
    reference_.zeros = &gprzero;
    reference_.allpass = &appended_allpass_zeros();
    reference_.order = gsproto_cir.den.or;
    reference_.w0 = f0;
    if (lopas || (channel && !hipas && !bpass && !bstop)) {
        reference_.band = ladder_band::low_pass;
    } else if (hipas) {
        reference_.band = ladder_band::high_pass;
    } else if ((bpass || bstop) && !cir_.lzig) {
        reference_.band = bpass ? ladder_band::band_pass : ladder_band::band_stop;
        reference_.w0 = w0;
        reference_.bw = B;
    } else {
        check_response_ = false;
    }
}

// The closing check of both ladders as they are handed over: an element that cannot be built
// (a value that is no finite number, a plain inductor or capacitor that is not positive) ends the
// run with "Circuit is not implementable" and that element as the reason; a ladder whose response,
// analysed between its own terminations, is not the design's with "Unable to Compute Desired
// Filter". A ladder driven from an ideal source is analysed so (a current source when it starts
// with a shunt element).
bool synthesis_run::closing_check()
{
    last_reference_valid = false;
    // A copied "Act Z" ladder has no extraction behind it: without elements or without a design
    // response to hold it to, it is not the design's.
    if (act_z_copy_ && (!check_response_ || cir_.nele < 1)) return refuse_design(failure_level::C);
    const char* unbuildable = nullptr;
    bool realised = true;
    int checked = 0, missed = 0;
    for (const circuit* c : {&cir_, &dual_}) {
        if (!c->val || c->nele < 1) continue;
        if (const char* why = unbuildable_element_reason(*c)) {
            if (unbuildable == nullptr) unbuildable = why;
            continue;
        }
        if (!check_response_) continue;
        ++checked;
        if (!(closing_check_misfit(*c, reference_) <= ladder_check_bound(reference_.order))) ++missed;
    }
    // With complex termination tables the ladder is not rebuilt for unequal resistances, and
    // one of the pair may miss the design where the other meets it: the run goes on when one
    // does, and the variant check drops every variant that misses (each is held to the same
    // reference). Otherwise a ladder that misses ends the run.
    if (missed > 0 && !(complex_terminations_ && missed < checked)) realised = false;
    if (unbuildable != nullptr) {
        // As the other refusals of a finished design: the notice only where one may be shown,
        // with the element that cannot be built as its reason.
        const bool show = !quiet_synthesis && !auto_update && !notice_shown;
        const std::uint8_t shown_before = notice_shown;
        if (show) {
            show_notice("Error!", "Circuit is not implementable", unbuildable);
            notice_shown = 1;
        }
        fail_ladder_synthesis(saved_, failure_level::C, zin_, cir_, dual_);
        if (!show) notice_shown = shown_before;
        return false;
    }
    if (!realised) return refuse_design(failure_level::C);
    last_reference = reference_;
    last_reference_valid = check_response_;
    return true;
}

// The close: success, the saved values back, both ladders regrouped.
void synthesis_run::close()
{
    synthesis_ok = 1;
    restore_saved_values();
    cir_.regroup_elements();
    dual_.regroup_elements();
    dual_.nores = cir_.nores = 0;
    dual_.mod = cir_.mod = 0;
}


}  // namespace ladder_run

using ladder_run::synthesis_run;

const ladder_reference* last_ladder_reference()
{
    return last_reference_valid ? &last_reference : nullptr;
}

void synthesize_filter_circuit(poly2l& zin, circuit& cir, circuit& cir_dual, circuit& cir_out,
                               circuit& cir_dual_out, circuit& cr0_a, circuit& cr0_b,
                               circuit& cr0_c, circuit& cr0_d, circuit& cr1_a, circuit& cr1_b,
                               circuit& cr1_c, circuit& cr1_d, circuit& cr0_c_copy,
                               circuit& cr0_d_copy, circuit& cr1_c_copy, circuit& cr1_d_copy,
                               circuit& cr2_a, circuit& cr2_b, circuit& cr2_c, circuit& cr2_d,
                               circuit& cr2_c_copy, circuit& cr2_d_copy)
{
    const std::array<circuit*, 18> forms{&cr0_a, &cr0_b, &cr0_c, &cr0_d, &cr1_a, &cr1_b,
                                         &cr1_c, &cr1_d, &cr0_c_copy, &cr0_d_copy, &cr1_c_copy, &cr1_d_copy,
                                         &cr2_a, &cr2_b, &cr2_c, &cr2_d, &cr2_c_copy, &cr2_d_copy};
    // The work state holds several whole circuits: it lives on the heap for one run.
    auto run = std::make_unique<synthesis_run>(zin, cir, cir_dual, forms);
    if (!run->run()) return;
    if (!active_ladder_mode && &cir != &cir_out && &cir_dual != &cir_dual_out) {
        cir_out = cir;
        cir_dual_out = cir_dual;
        cir_dual_out.nores = 1;
        cir_out.nores = 1;
    }
}
