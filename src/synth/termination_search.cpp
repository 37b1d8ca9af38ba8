// The synthesis runs of the passive "Synthesize Filter" command, the termination-resistance
// search and the completion of the variant set after a search.
#include "synth/termination_search.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "approx/main_window_controls.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"

namespace {

void set_box(TCheckBox* box, bool checked) {
    if (box == nullptr) return;
    if (passive_command_controls.set_box_quietly != nullptr) {
        passive_command_controls.set_box_quietly(box, checked);
    } else if (box->Checked() != checked) {
        box->SetChecked(checked);
    }
}

// The design parameter the synthesis reads: the distributed terminations while the command
// serves a distributed design, else the lumped ones.
long double source_value() { return dist_terminations ? TRg : static_cast<long double>(rgvalue); }
void set_source(long double x) {
    if (dist_terminations) {
        TRg = x;
    } else {
        rgvalue = static_cast<double>(x);
    }
}
long double load_value() { return dist_terminations ? TRl : static_cast<long double>(rlvalue); }

// Every slot of every circuit row but `cir_bas` empty, and `cir` invalid. A restore copy or
// balanced form of a coupled-resonator form that is empty already (no elements, not valid: as
// the run's layout leaves it beside no form) stays as it is: marked "no circuit" it would be
// cleared whole again by the run's layout, some 36 MB for nothing.
void reset_variant_rows() {
    design_state& d = design_objects();
    circuit_table* rows[] = {&d.cir, &d.cir_def, &d.cirb, &d.cir_defb, &d.cir2b, &d.cir_def2b};
    for (int s = 0; s < slot_count; ++s) {
        d.cir[s].val = 0;
        for (circuit_table* t : rows) (*t)[s].nele = -1;
        for (auto& variant : d.variant_tables)
            for (int r = 0; r < role_count; ++r) {
                circuit& c = variant[r][s];
                if (r == role_working || c.nele != 0 || c.val) c.nele = -1;
            }
    }
}

// One trial of the search: the forced class, G(s) and the reflection rebuilt for the present
// source, the prototype and K(s) taken as they are.
void trial_run(termination_search_state& st, const synthesis_calls& calls) {
    lopas = st.forced_lopas;
    hipas = st.forced_hipas;
    gs.val = 0;
    ro.val = 0;
    for (int s = 1; s < slot_count; ++s) cir[s].val = 0;
    gsproto_cir.val = 1;
    gsproto.val = 1;
    ks.val = 1;
    ++st.trial_runs;
    calls.synthesize(1);
}

// The odd-order Hourglass "Zig Zag" ladder whose outer elements came out negative. Only positions
// the ladder has are read: slot 1 may be empty (count 0 or -1).
bool zig_zag_needs_repeat() {
    if (!is_checked_and_visible(main_controls.ZigZag) || norder % 2 == 0 || itype != 5) return false;
    const circuit& c = cir[1];
    const int n = std::min(c.nele, circuit::max_elements);
    for (int p : {1, n, n - 1})
        if (p >= 1 && p <= n && c.siz[p] < 0) return true;
    return false;
}

}  // namespace

bool plain_run_first(double rg, double rl, bool set_source_on, int order_hi, long double source) {
    return rg == rl || !set_source_on || order_hi == 0 || source == 0;
}

search_steps termination_search_steps(long double load, int total_order) {
    if (total_order >= 15) return {0.005L * load, 15};
    return {0.00005L * load, 6};
}

long double limit_search_update(long double x, long double delta) {
    const long double lo = std::min(-2 * x, 0.8L * x);
    const long double hi = std::max(-2 * x, 0.8L * x);
    return std::max(std::min(delta, hi), lo);
}

stage_answer passive_synthesis_runs(passive_run& run, const synthesis_calls& calls) {
    // A diplexer channel is built for an ideal source at the common port: no source resistance
    // to search, only the plain run.
    const bool diplexer = diplex || diplex2;
    const bool set_source_on = !diplexer && is_checked_and_visible(passive_command_controls.SetSource);
    const long double source = run.distributed ? TRg : static_cast<long double>(rgvalue);
    if (!plain_run_first(rgvalue, rlvalue, set_source_on, norderhi, source)) return termination_resistance_search(run, calls);

    if (set_source_on) ro.val = 0;
    reset_variant_rows();
    if (run.distributed) {
        // The preliminary run: lumped synthesis with the distributed terminations. Only the
        // values the synthesis reads are swapped; the edits keep the user's texts.
        dist_terminations = 0;
        const double rg = rgvalue;
        const double rl = rlvalue;
        rgvalue = static_cast<double>(TRg);
        rlvalue = static_cast<double>(TRl);
        for (int s = 0; s < slot_count; ++s) cir[s].val = 0;
        // The base ladders are synthesised from G(s) computed now, as the run below computes it
        // again: a G(s) kept from an earlier computation may lack the delay equaliser's zeros
        // (they are handed to the ladder only while a circuit command computes it), and a base
        // without its all-pass tail would give the line filter another partner than a first run
        // of the same entries.
        ks.val = gsproto.val = ro.val = gs.val = 0;
        calls.synthesize(1);
        for (int s = 0; s < slot_count; ++s) cir[s].val = 0;
        ks.val = gsproto.val = ro.val = gs.val = 0;
        rgvalue = rg;
        rlvalue = rl;
        dist_terminations = 1;
    }
    const double rl = rlvalue;
    calls.synthesize(run.distributed ? 0 : 1);
    rlvalue = rl;
    if (!synthesis_ok) {
        synthesis_ok = 1;
        return stage_answer::stop;
    }
    if (run.distributed) {
        run.centre_work = cutfr;
        run.band_width_work = bw;
    }
    if (zig_zag_needs_repeat()) {
        gsproto.val = ks.val = gs.val = 0;
        cir[2].val = cir[1].val = 0;
        calls.synthesize(1);
    }
    if (!set_source_on) return stage_answer::go_on;
    // The ladder shows the requested terminations when its source stands to its load as the
    // entered source to the entered load: between equal terminations its source equals its
    // load. (Compared with its own load alone, a ladder between unequal terminations, built
    // with exactly the entered source, would start a search it does not need; with one order
    // the forced class of the trials cannot build the band pass, and the command would end
    // with the trial's refusal instead of the ladder it already has.)
    const circuit& c = cir[1];
    const long double effective = c.rg + (c.cbal ? c.brg : 0.0L);
    const long double load = run.distributed ? TRl : static_cast<long double>(rlvalue);
    const long double wanted = load != 0 ? c.rl * source / load : c.rl;
    if (nearly_equal(effective, wanted, 1e-4)) return stage_answer::go_on;
    return termination_resistance_search(run, calls);
}

stage_answer termination_resistance_search(passive_run& run, const synthesis_calls& calls) {
    auto state = std::make_shared<termination_search_state>();
    run.search = state;
    termination_search_state& st = *state;

    // Set-up.
    fill_param_from_main(st.specification);
    st.saved_norder = norder;
    st.saved_norderhi = norderhi;
    st.upper_order = norder < norderhi;
    if (st.upper_order) {
        cir[2].val = cir[1].val = 0;
        ro.val = gs.val = gsproto_cir.val = gsproto.val = ks.val = 0;
    }
    calls.synthesize(1);
    st.reference_ladder = cir[1];
    st.saved_equalize = is_checked_and_visible(passive_command_controls.Equal);
    run.keep_box(passive_command_controls.Equal, st.saved_equalize);
    set_box(passive_command_controls.Equal, false);
    st.saved_class = {lopas, hipas, bpass, bstop};
    // The class the trials run in says which side of the band the design builds as its low
    // pass: the mirror image (high pass) only where the design itself is computed mirrored, with
    // the high side the larger order. Equal orders are computed as they stand; forced to the
    // mirror, every trial would build the ladder of the mirrored design, another response.
    st.forced_lopas = norderhi <= norder ? 1 : 0;
    st.forced_hipas = st.forced_lopas ? 0 : 1;
    lopas = st.forced_lopas;
    hipas = st.forced_hipas;
    const long double rs_user = source_value();
    long double rs_target = rs_user;
    const long double RL = load_value();
    const search_steps steps = termination_search_steps(RL, norder + norderhi);
    const long double step = steps.step;
    st.termination_rerun = false;
    st.primary_variant = 1;
    st.first_run_primary.clear();
    st.first_run_partner.clear();
    st.gsproto_cir = gsproto_cir;
    st.gsproto = gsproto;
    st.gs = gs;
    st.ks = ks;
    st.ro = ro;
    st.roproto = roproto;
    st.robiq = robiq;
    calls.synthesize(1);

    auto best_ladder = std::make_unique<circuit>();
    for (;;) {
        long double err = 1;
        if (source_value() >= RL) {
            set_source(source_value() * steps.factor);
        } else {
            set_source(source_value() / steps.factor);
        }
        int counter = 0;
        long double best = 1e300L;
        best_ladder->clear();
        const int limit = 8;
        while (std::fabs(err) > 0.00009L * RL && std::fabs(err) < 1000 * RL && ++counter <= limit) {
            const long double x = source_value();
            // A step below the present source would make the trial source negative: the
            // difference is then taken one-sided, between x and x + step.
            const bool one_sided = x - step <= 0;
            set_source(one_sided ? x : x - step);
            trial_run(st, calls);
            set_source(x);
            if (!st.termination_rerun) st.primary_variant = (x < RL) == (cir[1].rg < cir[1].rl) ? 1 : 2;
            const int k = st.primary_variant;
            const long double R1 = cir[k].rg;
            if (counter == 1 && !synthesis_ok) {
                // The ladder synthesis failed and said so: the run ends; the frame puts back the
                // class bytes, the orders, the source and "Delay Equalize".
                synthesis_ok = 1;
                lopas = st.saved_class[0];
                hipas = st.saved_class[1];
                norder = st.saved_norder;
                norderhi = st.saved_norderhi;
                return stage_answer::stop;
            }
            set_source(x + step);
            trial_run(st, calls);
            set_source(x);
            const long double R2 = cir[k].rg;
            const long double deriv = (R2 - R1) / (one_sided ? step : 2 * step);
            err = (one_sided ? R1 : (R1 + R2) / 2) - rs_target;
            if (std::fabs(err) < best) {
                best = std::fabs(err);
                *best_ladder = cir[k];
            }
            long double delta = deriv == 0 ? 0.0L : err / deriv;
            delta = limit_search_update(x, delta);
            set_source(x - delta);
            if (source_value() < 0) counter = limit + 100;
        }
        trial_run(st, calls);
        const int k = st.primary_variant;
        if (std::fabs(cir[k].rg - rs_target) < best) *best_ladder = cir[k];
        cir[k] = *best_ladder;
        set_source(rs_target);
        st.counter = counter;
        st.err = err;

        const bool failed = counter >= limit && std::fabs(err) > 0.01L * RL;
        if (failed && !st.termination_rerun) {
            // The warning exit: the command runs again without the search.
            if (run.retry_without_source_search) {
                run.retry_without_source_search(st.saved_class[0] != 0, st.saved_class[1] != 0, st.saved_equalize);
            } else {
                lopas = st.saved_class[0];
                hipas = st.saved_class[1];
            }
            return stage_answer::stop;
        }
        if (failed) {
            cir[1] = st.first_run_primary;
            cir[2].clear();
            cir[2].nele = 0;
            break;
        }
        if (std::fabs(rs_target - RL) > 0.0001L && !st.termination_rerun) {
            st.first_run_primary = cir[k];
            st.first_run_partner = cir[3 - k];
            rs_target = RL * RL / rs_target;
            set_source(rs_target);
            st.termination_rerun = true;
            continue;
        }
        break;
    }
    // The normal end.
    set_source(rs_user);
    gs.val = 0;
    set_box(passive_command_controls.Equal, st.saved_equalize);
    calls.recompute_transfer();
    run.search_ran = true;
    return stage_answer::go_on;
}

void finish_variant_set(passive_run& run) {
    if (!run.search) return;
    termination_search_state& st = *run.search;
    const int k = st.primary_variant;
    const long double Rg = source_value();
    const long double Rl = load_value();
    // 1. After a second pass: the first pass's primary ladder back, its partner's dual in slot 2
    // when the last run left two ladders of the same first orientation.
    if (st.termination_rerun) {
        cir[k] = st.first_run_primary;
        if (cir[2].ori[1] == cir[1].ori[1]) {
            cir[2] = st.first_run_partner;
            cir[2].make_dual(false);
        }
        for (int v : {1, 2})
            if (std::fabs(cir[v].rg - Rg) < 1e-6L * Rg) cir[v].rg = Rg;
        for (int v : {1, 2}) {
            cir_bas[v] = cir[v];
            cir_def[v] = cir_bas[v];
            cirb[v] = circuit::prepare_display_copy(cir[v]);
            cir_defb[v] = cirb[v];
            cir2b[v] = circuit::prepare_split_copy(cir[v], cirb[v]);
            cir_def2b[v] = cir2b[v];
        }
    }
    // 2. Every variant takes the reference ladder's length; the valid mark says whether its
    // terminations are the requested ones.
    const circuit& ref = st.reference_ladder;
    const int ref_count = std::clamp(ref.nele, -1, circuit::max_elements);
    for (int v = 1; v <= 8; ++v) {
        circuit& c = cir[v];
        for (int j = std::max(cir[k].nele, 0) + 1; j <= ref_count; ++j) {
            c.lpas[j] = ref.lpas[j];
            c.lquadpas[j] = ref.lquadpas[j];
            c.pastyp[j] = ref.pastyp[j];
            c.ori[j] = ref.ori[j];
            c.typ[j] = ref.typ[j];
            c.ires[j] = ref.ires[j];
            c.icoup[j] = ref.icoup[j];
            c.wo[j] = ref.wo[j];
            c.siz[j] = ref.siz[j];
            c.sizr[j] = ref.sizr[j];
            c.sizq[j] = ref.sizq[j];
            c.tl[j] = ref.tl[j];
            c.tlr[j] = ref.tlr[j];
            c.tlq[j] = ref.tlq[j];
            c.tc[j] = ref.tc[j];
            c.tcr[j] = ref.tcr[j];
            c.tcq[j] = ref.tcq[j];
            c.tr[j] = ref.tr[j];
            c.passiz[j] = ref.passiz[j];
            c.passizr[j] = ref.passizr[j];
            c.passizq[j] = ref.passizq[j];
            c.paswo[j] = ref.paswo[j];
            c.indk[j] = ref.indk[j];
            c.ltank2[j] = ref.ltank2[j];
            c.tl2[j] = ref.tl2[j];
            c.tc2[j] = ref.tc2[j];
        }
        c.nele = ref.nele;
        c.val = nearly_equal(c.rg, Rg, 0.01) && nearly_equal(c.rl, Rl, 0.01);
        if (c.val) c.rg = Rg;
    }
    // 3.
    lopas = st.saved_class[0];
    hipas = st.saved_class[1];
    bpass = st.saved_class[2];
    bstop = st.saved_class[3];
    // 4. Dual pairs (not for Butterworth and Chebyshev II).
    if (itype != 2 && itype != 4) {
        for (int v : {1, 3, 5, 7}) {
            if (k == 1) {
                cir[v + 1] = cir[v];
                cir[v + 1].make_dual(false);
            } else {
                cir[v] = cir[v + 1];
                cir[v].make_dual(false);
            }
        }
    }
    // 5. Equal terminations: slots 5..8 are slots 1..4 turned end for end.
    const bool equal = dist_terminations ? TRg == TRl : rgvalue == rlvalue;
    if (equal) {
        for (int v = 1; v <= 4; ++v) {
            circuit& r = cir[v + 4];
            r.reverse_from(cir[v], false);
            if (norderhi != 0) r.rescale_elements(cir[v].rl, false);
            cir_bas[v + 4] = r;
            cir_def[v + 4] = cir_bas[v + 4];
        }
    }
    // 6. Final copies and the current-driven variants.
    for (int v : {1, 2}) {
        cir_bas[v] = cir[v];
        cir_def[v] = cir_bas[v];
        cir[v] = cir_def[v];
    }
    for (int d : {3, 4}) {
        const int s = d - 2;
        cir_bas[d] = cir[s];
        cir_def[d] = cir_bas[d];
        cir[d] = cir_def[d];
    }
    for (int d : {3, 4}) {
        cir_defb[d] = cirb[d - 2];
        cirb[d] = cir_defb[d];
    }
    for (int d : {3, 4}) {
        cir_def2b[d] = cir2b[d - 2];
        cir2b[d] = cir_def2b[d];
    }
    for (int d : {3, 4}) {
        cir[d].src = 'I';
        cir_def[d].src = 'I';
        cir_bas[d].src = 'I';
        cirb[d].src = 'I';
        cir_defb[d].src = 'I';
    }
    // 7. The transfer functions as the search found them after its set-up run.
    gsproto_cir = st.gsproto_cir;
    gsproto = st.gsproto;
    gs = st.gs;
    ks = st.ks;
    ro = st.ro;
    roproto = st.roproto;
    robiq = st.robiq;

    // Then the specification snapshot back into the variants (each keeps its own `rmid`) and
    // the orders as the search found them.
    for (int v = 1; v <= 8; ++v) {
        const double rmid = cir[v].param.rmid;
        cir[v].param = st.specification;
        cir[v].param.rmid = rmid;
    }
    norder = st.saved_norder;
    norderhi = st.saved_norderhi;
}
