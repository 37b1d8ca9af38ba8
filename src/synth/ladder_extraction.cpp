// The extraction stage of the passive ladder synthesis: the extraction passes over Z(s) from the
// load end with the zero-order search, the element loop and the zero sections it places.

#include "synth/ladder_synthesis_run.h"

#include "approx/precise_impedance.h"
#include "approx/prototype_from_k.h"
#include "numeric/polyp_ops.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "approx/main_window_controls.h"
#include "approx/zero_table.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/notice.h"
#include "synth/response_check.h"
#include "synth/synthesis_controls.h"
#include "synth/zero_order.h"
#include "synth/zero_sections.h"

namespace ladder_run {

// ---- extraction -------------------------------------------------------------------------------

bool synthesis_run::extract()
{
    // Passes whose ladder is judged after the pass. Off-axis zeros of a one-sided design: the
    // search over zero orders can hand a quadruplet a position where its section cannot be
    // built, or (between two terminations) does not close to Z(s). A "High / Low Pass" ladder
    // with zeros: a resonator may land outside its half (and an off-axis section, as in a
    // one-sided design, may not be buildable where it falls). Such a pass gives no ladder and
    // counts as out of range; the last pass that gave one is kept.
    const bool quadruplet_passes = complex_zero_count_ > 0 && (norderhi == 0 || zin_.param.lapasshilo);
    const bool position_search = zero_position_search_applies();
    if (hilo2_reflection_form() && gprzero.or > 0 && ro.val) choose_reflection_zeros();
    const rootl position_base = synth_zeros;
    bool kept = false;
    bool kept_source_recomputed = false;
    // What the judged passes that gave no ladder met, for the refusal of an even "Hi/Lo 2".
    bool met_detuned = false;       // a resonator that falls outside its half or off its zero
    bool met_negative = false;      // every zero placed, an element negative
    bool met_other_response = false;  // every zero placed with positive parts, another response
    for (;;) {
        pass_failed_ = false;
        section_unbuilt_ = false;
        tank_misplaced_ = false;
        trial_pass_ = position_search;
        extraction_pass();
        trial_pass_ = false;
        if (pass_failed_ && !position_search) return false;
        if (pass_failed_ || (section_unbuilt_ && position_search)) break;
        if (section_unbuilt_ && !quadruplet_passes) return refuse_design(failure_level::C);
        after_pass();
        const bool high_low_zeros = hp_positions_ != 0 && gprzero.or > 0;
        if (quadruplet_passes || high_low_zeros) {
            // From an ideal source Z(s) is a reactance function that ladders with their zeros in
            // other places share, and an order of the zeros that repeats one of them still
            // closes to it: a pass of a two-sided band is judged by the design's transfer (as its
            // finished ladder is below), so that the last pass kept is one that realises it.
            const bool placed = !section_unbuilt_ && !tank_misplaced_ && zeros_left_ == 0 && ncomplexzeros_ == 0;
            const bool usable = placed && (!two_port_function_ || ladder_closes_to(cir_, zin_)) &&
                                (cir_.rg > 0.0L || norderhi == 0 || realises_input_impedance());
            if (usable) {
                *kept_pass_ = cir_;
                kept_source_recomputed = source_recomputed_;
                kept = true;
            } else {
                out_of_range_ = true;
                if (tank_misplaced_) {
                    met_detuned = true;
                } else if (placed && unbuildable_element_reason(cir_) != nullptr) {
                    met_negative = true;
                } else if (placed) {
                    met_other_response = true;
                }
            }
        }
        // A further pass with another order of the zeros, while one is allowed.
        zero_search_inputs in;
        in.itype = zwork_.param.itype;
        in.lapasshilo = zwork_.param.lapasshilo != 0;
        in.zigzag = cir_.lzig != 0;
        in.pashilo = cir_.lpashilo != 0;
        in.auto_sequence = checked(synthesis_controls.AutoSequence);
        in.two_sided = norderhi != 0;
        in.swapped = swapped_;
        for (int j = 1; j <= zerosor(); ++j)
            if (zeroscoim(j) != 0.0L) out_of_range_ = false;
        if (!next_zero_order(search_, in, out_of_range_, gprzero, synth_zeros)) break;
        out_of_range_ = false;
        zeros_left_ = gprzero.or;
        zwork_ = zin_;
        if (main_controls.show_busy_cursor != nullptr) main_controls.show_busy_cursor();
    }
    // The High / Low split takes the larger order as the low-pass half: with more high-pass
    // order the halves do not fit the design (as for the all-pole ladders below).
    if (hp_positions_ != 0 && gprzero.or > 0 && zin_.param.norderhi > zin_.param.norder)
        return not_implementable();
    const bool judged_passes = quadruplet_passes || (hp_positions_ != 0 && gprzero.or > 0);
    // An even "Hi/Lo 2" band pass from an ideal source (or into an open load) whose search kept
    // no ladder of positive parts: the search's rotations and reversal keep each zero on its side
    // of the band by leaving it in its slot, so they repeat zeros and never reach some orders
    // (with two zeros a side, both sides exchanged at once). Every order within the two sides is
    // tried before the design is refused.
    const bool even_hilo2_ideal_source = judged_passes && zin_.param.lapasshilo2 && zin_.param.norder % 2 == 0 &&
                                         norderhi != 0 && gprzero.or > 0 && !(cir_.rg > 0.0L) && !position_search;
    if (even_hilo2_ideal_source && (!kept || unbuildable_element_reason(*kept_pass_) != nullptr)) {
        const bool negative_kept = kept;
        // The orders keep the automatic positions of the zeros, each resonator where the
        // expansion's partial removal falls; the positions within each half are tried next, as
        // sequence numbers would give them.
        if (search_orders_within_band_sides() || search_positions_within_halves(position_base)) {
            *kept_pass_ = cir_;
            kept_source_recomputed = source_recomputed_;
            kept = true;
        } else if (negative_kept) {
            // Every order and every position within the halves that the budget reached places
            // every zero and gives the design's transfer, each with a negative part; between two
            // resistors such designs build. (Chebyshev II 6 at 50 % of the centre from 0 ohm had
            // the last series capacitor of the high-pass half at -3.7 or -0.41 of its normalised
            // value in every order of the automatic positions; other positions build it.)
            return refuse_design(failure_level::C, "Error!", "Hi/Lo 2 Gives No Ladder of This Design",
                                 "No Order of Its Zeros Places Them With Positive Parts: Clear Hi/Lo 2 or "
                                 "Terminate Both Ends");
        }
    }
    if (judged_passes && kept) {
        cir_ = *kept_pass_;
        source_recomputed_ = kept_source_recomputed;
        zeros_left_ = ncomplexzeros_ = 0;
    } else if (judged_passes && !position_search) {
        // An odd "Hi/Lo 2" band pass with zeros that no order of its zeros places: a band too
        // narrow for the option's form. None of its ladders of positive elements keeps the zeros
        // below the band in one kind of branch and those above in the other, whatever the far
        // resistor (Chebyshev II 5 from 30 into 50 ohm: none at 16 % of the centre, 160 at 22 %;
        // tools/terminated_band_ladders.py --hilo2).
        if (odd_hilo2_with_zeros() && zin_.param.prg != 0)
            return refuse_design(failure_level::C, "Error!", "Odd Order Hi/Lo 2 Gives No Ladder of This Design",
                                 "No Order of Its Zeros Places Them With Positive Parts: Clear Hi/Lo 2 or "
                                 "Widen the Band");
        // An even "Hi/Lo 2" band pass that no order of its zeros builds: narrow bands, between
        // terminations or from an ideal source. The notice says what the orders met, the one
        // that came nearest to a ladder first: every zero placed with positive parts but the
        // transfer of another design (from an ideal source; Chebyshev II 4 at 10 %: |G| off by
        // 1.76 of its peak), an element negative, or a resonator whose partial removal leaves it
        // tuned off its zero (Chebyshev II 4 at 10 % between 50 ohm: 1.03404 for 1.03406; the
        // scan from G(s) alone, tools/terminated_band_ladders.py --hilo2, finds no ladder of the
        // form at 10 or 15 %, 160 at 20 %).
        if (zin_.param.lapasshilo2 && zin_.param.norder % 2 == 0 && gprzero.or > 0 &&
            (met_other_response || met_negative || met_detuned)) {
            const char* why = met_other_response ? "Its Ladders With Every Zero Placed Give Another Response"
                              : met_negative     ? "Its Ladders With Every Zero Placed Have a Negative Element"
                                                 : "No Order of Its Zeros Tunes Every Resonator to Its Zero";
            static std::string reason;
            reason = std::string(why) + ": Clear Hi/Lo 2 or Widen the Band";
            return refuse_design(failure_level::C, "Error!", "Hi/Lo 2 Gives No Ladder of This Design", reason.c_str());
        }
        return refuse_design(failure_level::C);
    }
    // Automatic positions that give no ladder: the positions of the zeros are searched. When no
    // assignment gives one, the automatic pass stands and meets the refusals below.
    if (position_search && !kept && !pass_usable()) {
        const circuit automatic = cir_;
        const rootl automatic_zeros = synth_zeros;
        const poly2l automatic_function = zwork_;
        const int automatic_left = zeros_left_;
        const bool automatic_failed = pass_failed_;
        const bool automatic_unbuilt = section_unbuilt_;
        const bool automatic_source = source_recomputed_;
        if (!search_zero_positions(position_base)) {
            cir_ = automatic;
            synth_zeros = automatic_zeros;
            zwork_ = automatic_function;
            zeros_left_ = automatic_left;
            source_recomputed_ = automatic_source;
            if (automatic_failed) return not_implementable();
            if (automatic_unbuilt || judged_passes) return refuse_design(failure_level::C);
        }
    }
    // A zero that no position took would leave the ladder without its notch.
    // A plain low pass with its zeros on the axis whose search left zeros unplaced: the orders
    // searched in multi-precision (run() does the same for a finished ladder that is not refined).
    if (zeros_left_ > 0 && ncomplexzeros_ == 0 && order_search_due_ && gprzero.or > 0) precise_order_search();
    if (zeros_left_ > 0 || ncomplexzeros_ > 0) return refuse_design(failure_level::C);
    pass_blind_ = false;
    refined_ = refine_due_ && refine_values();
    // A two-sided all-pole band ladder holds norder low-pass and norderhi high-pass elements.
    // The expansion places at most norder high-pass elements (one after each low-pass one);
    // a design with more cannot be built this way, and no ladder of the wrong structure is
    // delivered.
    if (norderhi != 0 && gprzero.or == 0) {
        int high = 0;
        for (int i = 1; i <= cir_.nele; ++i)
            if ((cir_.typ[i] == circuit::capacitor) == (cir_.ori[i] == circuit::series)) ++high;
        if (high != norderhi || cir_.nele - high != norder) return not_implementable();
    }
    // The zero sections of a two-sided band ladder rest on the orders the design states: a
    // design whose orders do not match its zeros leaves a ladder of another response. The
    // ladder must give back the impedance it was extracted from; otherwise no ladder is reported.
    // A narrow band rebuilt on its edges: the pass's values again from Z(s) in multi-precision.
    band_refine_failure_ = nullptr;
    if (norderhi != 0 && gprzero.or > 0 && cir_.rg > 0.0L && !hilo2_reflection_form()) refine_band_values();
    if (norderhi != 0 && gprzero.or > 0 && !realises_input_impedance()) {
        // A narrow band whose ladder, in the arrangement the pass found, misses the design even
        // with its values from the multi-precision function.
        if (band_refine_failure_ != nullptr) {
            static std::string reason;
            reason = std::string(band_refine_failure_) + ": Widen the Band or Lower the Orders";
            return refuse_design(failure_level::C, "Error!", "No Ladder of This Narrow Band Was Found",
                                 reason.c_str());
        }
        // "Hi/Lo 2" of an odd order with transmission zeros: the high-pass half takes the zeros
        // below the band in series tanks between shunt inductors, the low-pass half those above
        // it in shunt resonators between series inductors. Chebyshev II designs build in that
        // order; the odd Elliptic and Hourglass designs begin at the load end with a negative
        // series inductor in every order of their zeros, and the pass does not close. Their
        // ladders of positive elements take every zero in the same kind of branch (all shunt
        // resonators, or all series tanks in the dual), which this option does not build.
        if (odd_hilo2_with_zeros()) {
            const char* why = unbuildable_element_reason(cir_);
            static std::string reason;
            reason = std::string(why != nullptr ? why : "Its Ladder Misses the Design") +
                     ": Clear Hi/Lo 2 or Try an Even Order";
            return refuse_design(failure_level::C, "Error!", "Odd Order Hi/Lo 2 Gives No Ladder of This Design",
                                 reason.c_str());
        }
        return refuse_design(failure_level::C);
    }
    // Every element of an all-pole ladder is a positive, finite value; anything else means that
    // Z(s) was not the impedance of such a ladder, and no ladder is reported.
    for (int i = 1; i <= cir_.nele; ++i) {
        if (cir_.typ[i] == circuit::compound) {
            if (!std::isfinite(cir_.tl[i]) || !std::isfinite(cir_.tc[i]))
                return refuse_design(failure_level::C);
            continue;
        }
        if (!std::isfinite(cir_.siz[i])) return refuse_design(failure_level::C);
        if (gprzero.or == 0 && !(cir_.siz[i] > 0.0L)) return refuse_design(failure_level::C);
    }
    // A low or high pass from an ideal source (or into an open load) whose ladder has a part
    // that is not positive: the expansion puts its zero sections first from the load end, and
    // some designs have their only ladder of positive parts with a plain element before them
    // (Chebyshev II 4 with its stop band at 1.5 from 0 ohm: a shunt capacitor at the load, then
    // the inductor's partial removal and the shunt resonator, then the inductor at the source;
    // tools/zero_order_ladders.py finds no other). Every position and order of the zeros is
    // tried before the design is refused, each pass held to the design's transfer.
    if (one_sided_position_search_applies() && unbuildable_element_reason(cir_) != nullptr) {
        const circuit automatic = cir_;
        const rootl automatic_zeros = synth_zeros;
        const poly2l automatic_function = zwork_, automatic_rest = zrem_;
        const bool automatic_refined = refined_, automatic_blind = pass_blind_;
        const bool found = gprzero.or <= max_searched_zeros ? search_zero_positions(position_base)
                                                             : search_spaced_zero_positions(position_base);
        if (found) {
            pass_blind_ = false;
            refined_ = refine_due_ && refine_values();
        } else {
            cir_ = automatic;
            synth_zeros = automatic_zeros;
            zwork_ = automatic_function;
            zrem_ = automatic_rest;
            refined_ = automatic_refined;
            pass_blind_ = automatic_blind;
            return refuse_design(failure_level::C, "Error!", "Circuit is not implementable",
                                 swapped_ || cir_.rg > 0.0L
                                     ? "No Order of Its Zeros Gives Positive Parts Into an Open Load"
                                     : "No Order of Its Zeros Gives Positive Parts From an Ideal Source");
        }
    }
    // A trial of the split retry (ladder_synthesis.cpp) hands on no ladder that cannot be built.
    if (quiet_trial_ && unbuildable_element_reason(cir_) != nullptr) return refuse_design(failure_level::C);
    end_of_search();
    return true;
}

// A one-sided low or high pass built for an ideal source (or an open load) with at most five
// transmission zeros, all on the imaginary axis and without sequence numbers of their own; and a
// band pass whose ladder is its low-pass prototype's, carried over to the band.
bool synthesis_run::one_sided_position_search_applies() const
{
    const ::param& p = zin_.param;
    if (norderhi != 0 || p.norderhi != 0 || p.bstop || p.lapasshilo || p.lapasshilo2 || p.diplex ||
        p.diplex2 || dist_terminations || complex_zero_count_ != 0 || gprzero.or < 1 ||
        gprzero.or > max_spaced_zeros || cir_.lciraltori || cir_.lzig || two_port_function_ || mirrored_ ||
        !built_for_ideal_source())
        return false;
    for (int j = 1; j <= gprzero.or && j < iseq_count; ++j) {
        const complexl& z = gprzero.root[j];
        if (z.re != 0.0L || z.im == 0.0L || gprzero.iseq[j] != 0) return false;
    }
    return true;
}

// A two-sided band pass from an ideal source with its transmission zeros on the imaginary axis
// and no positions given: where the automatic positions leave a zero unrealised, an element
// negative or a ladder of another response, the zeros are given positions of their own (the
// sequence numbers of the add-zeros dialog). Whether a partial removal stays positive depends on
// where the expansion takes it: an order-4/4 design with a zero at 1.8 times the centre has
// positive ladders with the resonator at positions 4 or 6 only, and automatically it lands where
// the element goes negative.
bool synthesis_run::zero_position_search_applies() const
{
    // The split takes part with its off-axis zeros: their sections are due only at the position
    // their sequence numbers name.
    const bool split_quadruplets = zin_.param.lapasshilo && complex_zero_count_ > 0;
    if (norderhi == 0 || !zin_.param.bpass || (zin_.param.lapasshilo && !split_quadruplets) ||
        zin_.param.lapasshilo2 || dist_terminations || gprzero.or < 1 || gprzero.or > max_searched_zeros ||
        (complex_zero_count_ != 0 && !split_quadruplets) || cir_.lciraltori || cir_.lzig || !built_for_ideal_source())
        return false;
    for (int j = 1; j <= gprzero.or && j < iseq_count; ++j) {
        const complexl& z = gprzero.root[j];
        if (z.im == 0.0L || (z.re != 0.0L && !split_quadruplets) || gprzero.iseq[j] != 0) return false;
    }
    return true;
}

// The last pass realised every zero with positive elements (an off-axis section's compound with
// its second tank carries negative values by construction: finite ones) and gives the design's
// response.
bool synthesis_run::pass_usable() const
{
    if (pass_failed_ || section_unbuilt_ || tank_misplaced_ || zeros_left_ != 0 || ncomplexzeros_ != 0) return false;
    for (int i = 1; i <= cir_.nele; ++i) {
        if (cir_.typ[i] == circuit::compound && cir_.ltank2[i]) {
            for (long double v : {cir_.tl[i], cir_.tc[i], cir_.tl2[i], cir_.tc2[i]})
                if (!std::isfinite(v)) return false;
        } else if (cir_.typ[i] == circuit::compound) {
            if (!(cir_.tl[i] > 0.0L) || !(cir_.tc[i] > 0.0L) || !std::isfinite(cir_.tl[i]) ||
                !std::isfinite(cir_.tc[i]))
                return false;
        } else if (!(cir_.siz[i] > 0.0L) || !std::isfinite(cir_.siz[i])) {
            return false;
        }
    }
    return realises_input_impedance();
}

// One pass for every assignment of distinct positions to the zeros (the first zero's position
// counting fastest, from the load end), until one gives a usable ladder; false when none does or
// the budget of passes is spent.
bool synthesis_run::search_zero_positions(const rootl& base)
{
    const int m = gprzero.or;
    const int top = cir_.nele - 1;  // a resonator's partial element stands above it
    int seq[max_searched_zeros + 1] = {};
    for (int j = 1; j <= m; ++j) seq[j] = 1;
    for (int budget = max_position_passes; budget > 0; --budget) {
        bool distinct = true;
        for (int a = 1; a <= m; ++a)
            for (int b = a + 1; b <= m; ++b)
                if (seq[a] == seq[b]) distinct = false;
        if (distinct) {
            synth_zeros = base;
            for (int j = 1; j <= m; ++j) synth_zeros.iseq[j] = seq[j];
            if (trial_pass_usable()) return true;
        }
        int j = 1;
        while (j <= m && seq[j] == top) seq[j++] = 1;
        if (j > m) return false;
        ++seq[j];
    }
    return false;
}

// One quiet pass for every placement of four or five zeros at distinct positions two apart at
// least (a resonator and the partial element above it take two), in every order of the zeros,
// until one gives a usable ladder; false when none does or the budget is spent. A ladder of n
// positions with m zeros has C(n - m, m) such sets of positions: the 12 positions of Chebyshev II
// 12 (its five zeros, the sixth moved to infinity) 21 sets in 120 orders, 2520 passes, the orders
// of its zeros and plain elements that tools/zero_order_ladders.py expands from G(s) alone (204 of
// them with positive parts from 0 ohm at a stop ratio of 1.2, where the automatic order leaves a
// negative capacitor). The zero list is left as the last pass had it.
bool synthesis_run::search_spaced_zero_positions(const rootl& base)
{
    const int m = gprzero.or;
    const int top = cir_.nele - 1;  // a resonator's partial element stands above it
    if (m < 1 || m > max_spaced_zeros || m >= iseq_count) return false;
    std::vector<int> pick;
    std::vector<std::vector<int>> sets;
    const std::function<void(int)> choose = [&](int from) {
        if (static_cast<int>(pick.size()) == m) {
            sets.push_back(pick);
            return;
        }
        for (int q = from; q <= top; ++q) {
            pick.push_back(q);
            choose(q + 2);
            pick.pop_back();
        }
    };
    choose(1);
    int budget = max_position_passes;
    for (const std::vector<int>& set : sets) {
        std::vector<int> order = set;
        do {
            if (budget-- <= 0) return false;
            synth_zeros = base;
            for (int j = 1; j <= m; ++j) synth_zeros.iseq[j] = order[static_cast<std::size_t>(j - 1)];
            if (trial_pass_usable()) return true;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    return false;
}

// One quiet pass for every order of the zeros that keeps each on its side of the band (the
// slots of the lower zeros take every arrangement of them, and so the upper ones), until one
// places every zero with positive parts and the design's response; false when none does. The
// zero list is left as the last pass had it; the ladder kept is the run's circuit.
bool synthesis_run::search_orders_within_band_sides()
{
    const int m = std::min(gprzero.or, rootl::capacity - 1);
    std::vector<int> low, high;  // slots of each side, in order
    for (int j = 1; j <= m; ++j) (std::fabs(gprzero.root[j].im) > 1.0L ? high : low).push_back(j);
    std::vector<complexl> low_zeros, high_zeros;
    for (int j : low) low_zeros.push_back(gprzero.root[j]);
    for (int j : high) high_zeros.push_back(gprzero.root[j]);
    const auto by_value = [](const complexl& a, const complexl& b) {
        return a.im != b.im ? a.im < b.im : a.re < b.re;
    };
    std::sort(low_zeros.begin(), low_zeros.end(), by_value);
    std::sort(high_zeros.begin(), high_zeros.end(), by_value);
    const rootl base = synth_zeros;
    int budget = max_side_order_passes;
    do {
        std::vector<complexl> upper = high_zeros;
        do {
            if (budget-- <= 0) return false;
            synth_zeros = base;
            synth_zeros.or = gprzero.or;
            for (int j = 1; j <= m; ++j) synth_zeros.root[j] = gprzero.root[j];
            for (std::size_t k = 0; k < low.size(); ++k) synth_zeros.root[low[k]] = low_zeros[k];
            for (std::size_t k = 0; k < high.size(); ++k) synth_zeros.root[high[k]] = upper[k];
            if (trial_pass_usable()) return true;
        } while (std::next_permutation(upper.begin(), upper.end(), by_value));
    } while (std::next_permutation(low_zeros.begin(), low_zeros.end(), by_value));
    return false;
}

// One quiet pass for every placement of the zeros by sequence numbers within their halves of a
// High / Low ladder: each zero above the band at a position of the low-pass half (its resonator
// above the switch), each one below the band at a position of the high-pass half (its resonator
// above position 1), no two resonators sharing a position or a partial element, every
// arrangement of each side's zeros over the positions, the positions nearest the source end
// first. The automatic positions put each resonator where the expansion's partial removal falls;
// the wide even Chebyshev II band passes from 0 ohm (or into an open load) have their ladders of
// positive parts with the resonators elsewhere in their halves: order 4 at 50 % of the centre
// from 0 ohm with the zero above the band at position 7 and the one below at 3, the ladder
// Cp Ls Sp Ls Lp Cs Sp Cs from the load that tools/terminated_band_ladders.py --r 0 finds from
// G(s) alone (orders 8 and 10 with the resonators packed towards the switch and position 1 are
// found within the first 400 and 2200 passes). Runs only where no zero has a sequence number of
// its own; false when none gives a usable ladder or the budget is spent. The zero list is left
// as the last pass had it.
bool synthesis_run::search_positions_within_halves(const rootl& base)
{
    const int m = gprzero.or;
    const int n = cir_.nele;
    if (m < 1 || m >= iseq_count || m >= rootl::capacity) return false;
    for (int j = 1; j <= m; ++j)
        if (gprzero.iseq[j] != 0) return false;
    const int hp = std::min(zin_.param.norder, zin_.param.norderhi);
    // The partial element of a zero at position i takes sequence number n + 2 - i (the high/low
    // numbering counts from the other end); its resonator stands at i - 1.
    std::vector<int> upper_slots, lower_slots;
    for (int i = 2; i <= n; ++i) {
        if (i >= hp + 3) upper_slots.push_back(i);
        if (i <= hp && i >= 3) lower_slots.push_back(i);
    }
    std::vector<int> upper, lower;  // slots of gprzero on each side
    for (int j = 1; j <= m; ++j) (std::fabs(gprzero.root[j].im) > 1.0L ? upper : lower).push_back(j);
    // Every choice of distinct positions, two apart at least, for the zeros of one side, in every
    // arrangement: the positions in the order of the side's zeros.
    const auto placements = [](const std::vector<int>& slots, std::size_t k) {
        std::vector<std::vector<int>> out;
        std::vector<int> pick;
        const std::function<void(std::size_t)> choose = [&](std::size_t from) {
            if (pick.size() == k) {
                std::vector<int> order = pick;
                std::sort(order.begin(), order.end());
                do out.push_back(order);
                while (std::next_permutation(order.begin(), order.end()));
                return;
            }
            for (std::size_t a = from; a < slots.size(); ++a) {
                if (!pick.empty() && std::abs(pick.back() - slots[a]) < 2) continue;
                pick.push_back(slots[a]);
                choose(a + 1);
                pick.pop_back();
            }
        };
        choose(0);
        return out;
    };
    const std::vector<std::vector<int>> ups = placements(upper_slots, upper.size());
    const std::vector<std::vector<int>> lows = placements(lower_slots, lower.size());
    int budget = max_position_passes;
    for (const std::vector<int>& u : ups)
        for (const std::vector<int>& l : lows) {
            if (budget-- <= 0) return false;
            synth_zeros = base;
            synth_zeros.or = m;
            for (int j = 1; j <= m; ++j) synth_zeros.root[j] = gprzero.root[j];
            for (std::size_t k = 0; k < upper.size(); ++k) synth_zeros.iseq[upper[k]] = n + 2 - u[k];
            for (std::size_t k = 0; k < lower.size(); ++k) synth_zeros.iseq[lower[k]] = n + 2 - l[k];
            if (trial_pass_usable()) return true;
        }
    return false;
}

// "Hi/Lo 2" of an odd order or between unequal terminations extracts the ladder from the
// reflection coefficient (Z = (N + D) / (N - D)) rather than from Z(s).
bool synthesis_run::hilo2_reflection_form() const
{
    const ::param& p = zin_.param;
    return p.lapasshilo2 && (p.norder % 2 == 1 || (!nearly_equal_double(p.prg, p.prl, 1e-4) && !p.lamatchz &&
                                                    p.prg != 0 && p.prl != 0));
}

bool synthesis_run::odd_hilo2_with_zeros() const
{
    return zin_.param.lapasshilo2 && zin_.param.norder % 2 == 1 && gprzero.or > 0 && hilo2_reflection_form();
}

// One quiet pass with the zeros and the reflection coefficient as they stand: whether it places
// every zero with positive elements and gives back the function it was extracted from.
bool synthesis_run::trial_pass_usable()
{
    zeros_left_ = gprzero.or;
    zwork_ = zin_;
    pass_failed_ = section_unbuilt_ = tank_misplaced_ = false;
    out_of_range_ = false;
    trial_pass_ = true;
    extraction_pass();
    trial_pass_ = false;
    if (!pass_failed_) after_pass();
    return pass_usable();
}

// The reflection form of "Hi/Lo 2" builds its ladder from rho = N / D. Its zeros (those of N off
// the imaginary axis) may lie in either half plane: mirroring a real zero or a conjugate pair
// (z -> -conj z) keeps |rho(jw)|, so the same G(s) between the same terminations, and changes
// the ladder. For some designs the ladder of the design's own N has a negative element while
// another choice gives one of positive elements in the same element order (Chebyshev II 4
// between 30 and 50 ohm: the shunt capacitor next to the shunt inductor at the 50 ohm end is
// negative for every ladder of that order from the design's N, and positive for others). The
// design's N is kept when its pass builds; otherwise the mirror sets are tried in turn and the
// first whose pass builds becomes the design's rho. When none does, rho stays as it was and the
// run goes on to its refusal. The state of the run is left as it was found.
void synthesis_run::choose_reflection_zeros()
{
    const circuit entry = cir_;
    const poly2l entry_work = zwork_, entry_rem = zrem_;
    const rootl entry_zeros = synth_zeros;
    const zero_search entry_search = search_;
    const int entry_left = zeros_left_, entry_complex = ncomplexzeros_;
    const bool entry_source = source_recomputed_;
    const long double entry_carry = carry_const_;
    const auto restore = [&] {
        cir_ = entry;
        zwork_ = entry_work;
        zrem_ = entry_rem;
        synth_zeros = entry_zeros;
        search_ = entry_search;
        zeros_left_ = entry_left;
        ncomplexzeros_ = entry_complex;
        source_recomputed_ = entry_source;
        carry_const_ = entry_carry;
        pass_failed_ = section_unbuilt_ = tank_misplaced_ = out_of_range_ = false;
    };
    const bool builds = trial_pass_usable();
    restore();
    if (builds) return;
    const polyl n0 = ro.num;
    if (n0.or < 1 || n0.co[n0.or] == 0.0L) return;
    const rootl z = n0.roots();
    long double scale = 0.0L;
    for (int k = 1; k <= z.or; ++k) scale = std::max(scale, abs(z.root[k]));
    const long double tol = 1e-9L * std::max(scale, 1.0L);
    // The mirror classes: a real zero off the origin, or a conjugate pair off the axis (by its
    // member of positive imaginary part). Each zero names the class it belongs to.
    constexpr int max_classes = 8;
    complexl key[max_classes];
    int classes = 0;
    int member[rootl::capacity] = {};
    for (int k = 1; k <= z.or && k < rootl::capacity; ++k) {
        const complexl r = z.root[k];
        member[k] = -1;
        if (std::fabs(r.re) <= tol) continue;
        const complexl upper(r.re, std::fabs(r.im) <= tol ? 0.0L : std::fabs(r.im));
        int c = 0;
        while (c < classes && abs(key[c] - upper) > tol) ++c;
        if (c == classes) {
            if (classes == max_classes) return;
            key[classes++] = upper;
        }
        member[k] = c;
    }
    bool kept = false;
    for (unsigned mask = 1; mask < (1u << classes) && !kept; ++mask) {
        rootl m = z;
        for (int k = 1; k <= z.or && k < rootl::capacity; ++k)
            if (member[k] >= 0 && (mask >> member[k]) & 1u) m.root[k] = complexl(-z.root[k].re, z.root[k].im);
        polyl n;
        m.expand(n);
        if (n.or != n0.or) continue;
        for (int k = 0; k <= n.or; ++k) n.co[k] *= n0.co[n0.or];
        // The same magnitude on the axis, or the roots were not found well enough to mirror.
        bool same = true;
        for (long double w : {0.3L, 0.7L, 1.0L, 1.4L, 3.0L}) {
            const long double a = abs(n0.evaluate(complexl(0.0L, w))), b = abs(n.evaluate(complexl(0.0L, w)));
            if (!(std::fabs(a - b) <= 1e-9L * std::max(a, 1e-300L))) same = false;
        }
        if (!same) continue;
        ro.num = n;
        kept = trial_pass_usable();
        restore();
    }
    if (!kept) ro.num = n0;
}

// Whether the extracted ladder, seen from its load end with its source resistance at the far
// end, has the impedance Z(s) it was extracted from (at the level of a 1 ohm load). Compared as
// reflection coefficients on a grid across the normalised band, which stay bounded at the
// transmission zeros and at the band edges; the bound lies far above the rounding of a good
// expansion and far below the misfit of a ladder of another response.
bool synthesis_run::realises_input_impedance() const
{
    if (dist_terminations || !(cir_.rl > 0.0L)) return true;
    if (!(cir_.rg > 0.0L)) return realises_design_transfer();
    // The reflection form is extracted from (1 + rho) / (1 - rho), not from Z(s); of an odd
    // order from its reciprocal, which the ladder seen from its load end then is.
    const bool reflection_form = hilo2_reflection_form();
    poly2l z_rho;
    if (reflection_form) {
        z_rho.num = ro.den + ro.num;
        z_rho.den = ro.den - ro.num;
        if (zin_.param.norder % 2 == 1) z_rho.reciprocal();
    }
    const poly2l& z = reflection_form ? z_rho : zin_;
    // A narrow band's Z(s) of high order cancels about its band when its coefficients are summed
    // in extended precision: where it has its multi-precision form, that is evaluated instead.
    static poly2p precise_z;
    const bool precise_form = !reflection_form && norderhi != 0 && precise_narrow_band_impedance(zin_, precise_z);
    // A rebuilt narrow band without that form is not judged on its 80-bit coefficients.
    static polyp rebuilt_e;
    static polyp rebuilt_f;
    if (!precise_form && norderhi != 0 && narrow_band != 0 && precise_narrow_band_reflection(rebuilt_e, rebuilt_f))
        return false;
    circuit t = cir_;
    t.nores = 1;
    t.src = 'V';
    t.rg = cir_.rg / cir_.rl;
    t.rl = 1.0L;
    const complexl one(1.0L, 0.0L);
    // The expansion loses about a factor 8 per order; the bound stays between 1e-6 and 1e-2.
    const long double bound = std::clamp(std::ldexp(std::numeric_limits<long double>::epsilon(), 3 * cir_.nele),
                                         1e-6L, 1e-2L);
    for (long double w : {0.2L, 0.45L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.5L, 2.2L, 5.0L}) {
        const complexl got = t.output_impedance_at(w);
        const complexl want =
            precise_form ? to_complexl(precise_z.evaluate(complexp(p_0, precise(w)))) : z.evaluate(complexl(0.0L, w));
        const complexl rg = (got - one) / (got + one);
        const complexl rw = (want - one) / (want + one);
        if (!(abs(rg - rw) <= bound)) return false;
    }
    return true;
}

// From an ideal source Z(s) is a reactance function, and ladders with their transmission zeros
// in other places share it: what tells them apart is the transfer. The extracted ladder, driven
// by the ideal source at its far end (a current source when it starts with a shunt element),
// must give the shape of the prototype's G(s) on the same grid, both taken relative to the grid
// frequency where G is largest.
bool synthesis_run::realises_design_transfer() const
{
    circuit t = cir_;
    t.nores = 1;
    t.rg = 0.0L;
    t.rl = 1.0L;
    t.src = t.ori[1] == circuit::shunt ? 'I' : 'V';
    const long double grid[] = {0.2L, 0.45L, 0.7L, 0.85L, 0.95L, 1.0L, 1.05L, 1.2L, 1.5L, 2.2L, 5.0L};
    long double got[std::size(grid)], want[std::size(grid)];
    std::size_t ref = 0;
    // A narrow band rebuilt on its edges is that design, not the widened one it came from.
    static polyl rebuilt_k;
    const poly2l& design = norderhi != 0 && narrow_band_reflection_numerator(rebuilt_k) ? gsproto : gsproto_cir;
    for (std::size_t k = 0; k < std::size(grid); ++k) {
        got[k] = abs(t.transfer_at(grid[k]));
        want[k] = abs(design.evaluate(complexl(0.0L, grid[k])));
        if (want[k] > want[ref]) ref = k;
    }
    if (!(got[ref] > 0.0L) || !(want[ref] > 0.0L)) return false;
    const long double bound = std::clamp(std::ldexp(std::numeric_limits<long double>::epsilon(), 3 * cir_.nele),
                                         1e-6L, 1e-2L);
    for (std::size_t k = 0; k < std::size(grid); ++k)
        if (!(std::fabs(got[k] / got[ref] - want[k] / want[ref]) <= bound)) return false;
    return true;
}

// One continued-fraction expansion of `zwork` from position n (load end) down to position 1.
void synthesis_run::extraction_pass()
{
    cir_ = cir_start_;
    ncomplexzeros_ = complex_zero_count_;
    ++search_.attempts;
    const int n = cir_.nele;
    const bool passive = implementation.passive != 0;
    bool first_lc = passive && !cir_.param.diplex && !cir_.param.diplex2 && cir_.lciraltori;
    if ((cir_.param.diplex || cir_.param.diplex2) && hipas && n % 2 == 0 && !first_lc) {
        bool off_axis = false;
        for (int i = 1; i <= gprzero.or; ++i)
            if (gprzero.root[i].re != 0.0L && gprzero.root[i].im != 0.0L) off_axis = true;
        first_lc = !off_axis;
    }
    // The virtual element beyond the load end.
    cir_.typ[n + 1] = first_lc ? circuit::inductor : circuit::capacitor;
    cir_.ori[n + 1] = first_lc ? circuit::series : circuit::shunt;
    cir_.typ[n + 2] = circuit::unset;
    cir_.changefreqo = 0;
    hp_budget_ = swap_pos_ = hp_positions_ = lp_positions_ = 0;
    after_closing_ = false;
    // Band designs: the high-pass elements to place; an off-axis zero due below the order
    // difference takes two of them.
    if (!dist_terminations && zin_.param.lapasshilo && zin_.param.norderhi != 0) {
        // The High / Low Pass split: the low-pass half from the load end, then the high-pass half.
        hp_positions_ = std::min(zin_.param.norder, zin_.param.norderhi);
        lp_positions_ = std::max(zin_.param.norder, zin_.param.norderhi);
    } else {
        hp_budget_ = std::min(zin_.param.bpass ? zin_.param.norderhi : 0, zin_.param.norder);
    }
    if (hp_positions_ == 0 && gprzero.or > 0 && hp_budget_ != 0 && norderhi != 0 && norderhi != norder &&
        !zwork_.param.lapasshilo) {
        const int d = std::abs(norderhi - norder);
        for (int j = 1; j <= gprzero.or && j < iseq_count; ++j) {
            const complexl& r = gprzero.root[j];
            if (r.re != 0.0L && r.im != 0.0L && gprzero.iseq[j] < d) hp_budget_ -= 2;
        }
    }
    hp_budget_ = std::max(hp_budget_, 0);
    hp_placed_ = 0;
    origin_zeros_ = 0;
    {
        const polyl& pn = gsproto_cir.num;
        long double largest = 0.0L;
        for (int k = 0; k <= pn.or; ++k) largest = std::max(largest, std::fabs(pn.co[k]));
        while (origin_zeros_ < pn.or && std::fabs(pn.co[origin_zeros_]) <= 1e-12L * largest) ++origin_zeros_;
    }
    const bool hilo2_mode = hilo2_reflection_form();
    int forced_kind = circuit::unset;
    carry_const_ = 0;
    const bool plain_order = norderhi == 0 || zin_.param.lapasshilo;
    int start = n;
    if (hilo2_mode) {
        // Z = (1 + rho) / (1 - rho) = (D + N) / (D - N) for rho = N / D; the ladder takes the
        // order of N (the band pass's), whatever the order of the Z(s) handed in.
        zwork_.num = ro.den + ro.num;
        zwork_.den = ro.den - ro.num;
        zwork_.param = cir_.param;
        if (ro.param.prl == ro.param.prg) zwork_.den.co[0] = 0;
        start = std::min(ro.num.or, n);
        forced_kind = circuit::inductor;
        if (zin_.param.norder % 2 == 1) zwork_.reciprocal();
    }
    // Off-axis zeros of a doubly terminated one-sided design: the sections of those zeros are
    // exact only for a reactance function, which Z(s) is not. The ladder is extracted from the
    // reactance function of its lossless two-port instead, and checked against Z(s) with its
    // far end closed after the search.
    two_port_function_ = !hilo2_mode && complex_zero_count_ > 0 && norderhi == 0 && !zin_.param.lapasshilo &&
                         !is_reactance_function(zwork_);
    if (two_port_function_) zwork_ = lossless_two_port_function(zwork_);
    // A two-sided band design whose zeros above the band leave fewer orders at infinity than
    // the design has at the origin: the expansion places one high-pass element after each
    // low-pass one and has no place for the rest. Its mirror image s -> 1/s has the orders the
    // other way round: the ladder is extracted from Z(1/s), with the zeros at 1/w, and turned
    // back after the pass (the check of the finished ladder is against Z(s) itself).
    mirrored_ = false;
    if (!hilo2_mode && !two_port_function_ && norderhi != 0 && zin_.param.bpass && !zin_.param.lapasshilo &&
        gprzero.or > 0 && complex_zero_count_ == 0 && !dist_terminations && !first_lc) {
        const int at_infinity = gsproto_cir.den.or - gsproto_cir.num.or;
        const poly2l m = invert_variable(zwork_);
        if (at_infinity < origin_zeros_ && m.num.or == m.den.or + 1) {
            mirrored_ = true;
            zwork_ = m;
            origin_zeros_ = at_infinity;
            mirror_zeros();
        }
    }
    bool any_tank = false;
    for (int j = 1; j <= n; ++j)
        if (cir_.lquadpas[j] || cir_.ltank2[j]) any_tank = true;
    const element_loop_inputs in{start, forced_kind, first_lc, plain_order, any_tank};
    element_loop(zwork_, zrem_, in);
    // A plain low-pass pass: its values are taken again from the same expansion in
    // multi-precision once the search has settled on it (extract()).
    order_search_due_ = !hilo2_mode && !two_port_function_ && !mirrored_ && !first_lc && start == n && norderhi == 0 &&
                        complex_zero_count_ == 0 && hp_positions_ == 0 && hp_budget_ == 0 && plain_order && !any_tank;
    refine_due_ = order_search_due_ && zeros_left_ == 0 && !section_unbuilt_ && !tank_misplaced_;
    if (mirrored_) {
        mirror_zeros();
        mirror_ladder();
    }
}

namespace {

// The zero-shifting removal at the transmission zero w from the impedance num / den, in
// multi-precision: the series inductor L whose partial removal leaves the rest a zero at +-jw,
// and the shunt series resonator k s / (s^2 + w^2) (inductor 1 / k, capacitor k / w^2) that
// the rest's admittance then has; num / den becomes the impedance of what follows (one order
// below the resonator's, a pole at infinity). False when either value is not positive.
bool precise_zero_removal(polyp& num, polyp& den, const precise& w, precise& L, precise& k)
{
    const complexp s0 = complexp(p_0, w);
    L = (num.evaluate(s0) / (den.evaluate(s0) * s0)).re;
    polyp shifted = den;
    shifted.shift_up(1);
    const polyp rest = num + shifted * (p_m1 * L);
    // The rest has the factor s^2 + w^2.
    const polyp quad(p_1, p_0, w * w);
    const polyp q = divide(rest, quad).num;
    k = (den.evaluate(s0) / (q.evaluate(s0) * s0)).re;
    if (!(L > 0.0L) || !(k > 0.0L)) return false;
    polyp sq = q;
    sq.shift_up(1);
    const polyp left = divide(den + sq * (p_m1 * k), quad).num;
    // What is left is the admittance left / q: as the impedance q / left it has its pole at
    // infinity.
    num = q;
    den = left;
    return true;
}

// The plain removal of the pole at infinity from num / den (an impedance or an admittance):
// its residue v, and num / den the reciprocal of the rest. False unless num is of one order
// above den.
bool precise_plain_removal(polyp& num, polyp& den, long double& v)
{
    if (num.or != den.or + 1) return false;
    const poly2p qr = divide(num, den);
    v = to_long_double(qr.num.co[qr.num.or]);
    num = den;
    den = qr.den;
    // The remainder keeps one order less than the divisor (its top term is the rounding of the
    // quotient's constant).
    if (den.or > num.or - 1) den.or = num.or - 1;
    if (den.or < 0) den = polyp_zero;
    return true;
}

bool positive_finite(long double v)
{
    return v > 0.0L && std::isfinite(v);
}

}  // namespace

// The values of a low-pass pass again by the same expansion in multi-precision, on Z(s) built in
// that precision from the design (approx/precise_impedance.h): plain elements from the pole at
// infinity, and before each shunt series resonator the partial removal of the series inductor
// that leaves the rest a zero at the resonator's frequency (its transmission zero, the nearest of
// the design's kept ones). The expansion of the 80-bit coefficients loses about a factor 8 per
// order (Butterworth between unequal terminations, Bessel, elliptic between unequal terminations)
// and reached 0.1 % errors at order 18; here the digits lost stay far below the 80-bit rounding.
// The pass keeps its own values where Z(s) has no multi-precision form (false), or where its ladder
// is not of the series-inductor, shunt-capacitor and shunt-resonator kinds this expansion gives or
// one of its elements comes out not positive (false: its order of the zeros gives no ladder).
bool synthesis_run::refine_values()
{
    static poly2p z;
    static polyp zn;
    if (!precise_prototype_impedance(zin_, z, &zn)) return false;
    const int n = cir_.nele;
    struct refined {
        long double a = 0.0L;
        long double b = 0.0L;
    };
    static refined values[max_ladder_positions + 3];
    polyp num = z.num;
    polyp den = z.den;
    bool impedance = true;  // num / den is the impedance at the position, else the admittance
    for (int i = n; i >= 1; --i) {
        const bool resonator_next = i >= 2 && cir_.typ[i - 1] == circuit::compound;
        if (resonator_next) {
            // Partial removal at position i, the resonator at i - 1.
            if (!impedance || cir_.typ[i] != circuit::inductor || cir_.ori[i] != circuit::series ||
                cir_.ori[i - 1] != circuit::shunt || cir_.ltank2[i - 1] || cir_.lquadpas[i - 1] ||
                !(cir_.tl[i - 1] > 0.0L) || !(cir_.tc[i - 1] > 0.0L))
                return false;
            const long double w80 = 1.0L / std::sqrt(cir_.tl[i - 1] * cir_.tc[i - 1]);
            long double w = 0.0L;
            for (int k = 1; k <= gprzero.or; ++k)
                if (gprzero.root[k].re == 0.0L && std::fabs(gprzero.root[k].im - w80) <= 1e-6L * w80)
                    w = gprzero.root[k].im;
            if (w == 0.0L) return false;
            precise L, k;
            precise wz(w);
            precise_axis_zero(zn, w, wz);
            if (!precise_zero_removal(num, den, wz, L, k)) return false;
            values[i].a = to_long_double(L);
            values[i - 1].a = to_long_double(p_1 / k);
            values[i - 1].b = to_long_double(k / (wz * wz));
            if (!positive_finite(values[i].a)) return false;
            impedance = true;
            --i;
            continue;
        }
        const std::uint8_t kind = impedance ? circuit::inductor : circuit::capacitor;
        const std::uint8_t ori = impedance ? circuit::series : circuit::shunt;
        if (cir_.typ[i] != kind || cir_.ori[i] != ori) return false;
        if (!precise_plain_removal(num, den, values[i].a) || !positive_finite(values[i].a)) return false;
        impedance = !impedance;
    }
    // How far the pass's own values were: beyond a tenth of a value the 80-bit search judged
    // its orders by rounding (a sharp design), and its choice among them says nothing.
    auto off = [](long double pass, long double exact) { return !(std::fabs(pass - exact) <= 0.1L * exact); };
    pass_blind_ = false;
    for (int i = 1; i <= n; ++i) {
        if (cir_.typ[i] == circuit::compound) {
            if (off(cir_.tl[i], values[i].a) || off(cir_.tc[i], values[i].b)) pass_blind_ = true;
            cir_.tl[i] = values[i].a;
            cir_.tc[i] = values[i].b;
        } else {
            if (off(cir_.siz[i], values[i].a)) pass_blind_ = true;
            cir_.siz[i] = values[i].a;
        }
    }
    return true;
}

namespace {

// Coefficients below 1e-40 of the largest are the rounding of a cancelled term.
void drop_rounded_top(polyp& p)
{
    precise m = p_0;
    for (int i = 0; i <= p.or; ++i)
        if (abs(p.co[i]) > m) m = abs(p.co[i]);
    while (p.or > 0 && abs(p.co[p.or]) <= precise(1e-40L) * m) --p.or;
}

bool low_term_vanishes(const polyp& p)
{
    precise m = p_0;
    for (int i = 0; i <= p.or; ++i)
        if (abs(p.co[i]) > m) m = abs(p.co[i]);
    return m > 0.0L && abs(p.co[0]) <= precise(1e-40L) * m;
}

// p / q where q divides p (the remainder, rounding, dropped).
polyp exact_quotient(const polyp& p, const polyp& q)
{
    polyp r = divide(p, q).num;
    drop_rounded_top(r);
    return r;
}

polyp times_s(polyp p)
{
    p.shift_up(1);
    return p;
}

// The immittance a / b at s = jw.
complexp at_axis(const polyp& a, const polyp& b, const precise& w)
{
    const complexp s(p_0, w);
    return a.evaluate(s) / b.evaluate(s);
}

}  // namespace

// The values of a two-sided band ladder again from Z(s) in multi-precision (a narrow band rebuilt
// on its edges, approx/precise_impedance.h), in the pass's arrangement. Its poles and zeros crowd
// the band, where the 80-bit expansion of the rebuilt Z misses its reflection by 0.56 at 7/7 over
// 5 % of the top. From the load end, each position's immittance (the impedance for a series element,
// the admittance for a shunt one): a plain element takes its pole at infinity (series inductor,
// shunt capacitor) or at the origin (series capacitor, shunt inductor) whole; the plain elements
// of one orientation before one or two resonators take the P s + D / s that leaves the rest zeros
// at the resonators' transmission zeros (with two resonators both parts are so fixed, with one
// either part is whole and the other fixed: both are tried), and each resonator then takes its
// pole pair. The far end must be left with the source resistance. The resonators take the
// pass's zeros first; where that gives no positive ladder, every other order of the zeros over the
// same sections is walked. False (the pass's values stand, and are judged by the check) where Z
// has no such form, the ladder has another kind of section, or no order of the zeros gives
// positive elements.
bool synthesis_run::refine_band_values()
{
    static poly2p z;
    band_refine_failure_ = nullptr;
    if (!precise_narrow_band_impedance(zin_, z)) return false;
    bool negative = false;  // an order of the walk met an element that is not positive
    const int n = cir_.nele;
    struct refined {
        long double a = 0.0L;
        long double b = 0.0L;
    };
    static refined values[max_ladder_positions + 3];
    const polyp numerator(gsproto.num);
    polyp slope;
    slope.or = numerator.or - 1;
    for (int k = 1; k <= numerator.or; ++k) slope.co[k - 1] = numerator.co[k] * precise(static_cast<long double>(k));
    // The design's transmission zeros on the axis (one per pair), each polished on G's numerator
    // (the removals divide out s^2 + w^2 exactly only at the zero).
    std::vector<precise> zeros;
    std::vector<long double> zeros80;
    for (int k = 1; k <= gprzero.or; ++k) {
        const long double x = std::fabs(gprzero.root[k].im);
        if (gprzero.root[k].re != 0.0L || x == 0.0L) continue;
        bool seen = false;
        for (long double y : zeros80) seen = seen || std::fabs(x - y) <= 1e-12L * x;
        if (seen) continue;
        complexp s0(p_0, precise(x));
        for (int step = 0; step < 8; ++step) s0 = s0 - numerator.evaluate(s0) / slope.evaluate(s0);
        const precise w = abs(s0.im);
        if (!(std::fabs(to_long_double(w) - x) <= 1e-9L * x)) return false;
        zeros.push_back(w);
        zeros80.push_back(x);
    }
    // A resonator of the pass and the zero it is tuned to (the nearest of the design's; -1 for
    // none): the zero the search tries first at its place.
    auto resonator_slot = [&](int i) {
        return cir_.typ[i] == circuit::compound && !cir_.ltank2[i] && !cir_.lquadpas[i] && cir_.tl[i] > 0.0L &&
               cir_.tc[i] > 0.0L;
    };
    auto own_zero = [&](int i) {
        const long double w80 = 1.0L / std::sqrt(cir_.tl[i] * cir_.tc[i]);
        int best = -1;
        for (int c = 0; c < static_cast<int>(zeros80.size()); ++c) {
            const long double x = zeros80[static_cast<std::size_t>(c)];
            if (std::fabs(x - w80) <= 1e-3L * w80 &&
                (best < 0 || std::fabs(x - w80) < std::fabs(zeros80[static_cast<std::size_t>(best)] - w80)))
                best = c;
        }
        return best;
    };
    zero_order_pool pool(static_cast<int>(zeros.size()), precise_removal_budget);
    // The search: the pass's own order first (taken when its ladder is positive, as before);
    // otherwise, of every order whose ladder is positive, the one whose far resistor is nearest
    // the typed source (each order ends in the source its function leaves there: 0.72 .. 1.39
    // of the load at Chebyshev II 7/7 over 10 %, whose own order has a negative capacitor).
    const long double source = cir_.rg / cir_.rl;
    const long double typed =
        zin_.param.prg > 0 && zin_.param.prl > 0 ? static_cast<long double>(zin_.param.prg) / zin_.param.prl : source;
    int off_own = 0;  // resonator sections on the path that take other zeros than the pass's
    std::vector<refined> best;
    long double best_miss = 0.0L;
    // A resonator's values from its residue k at the pole pair +-jw: a series resonator in a
    // shunt branch (of the admittance), or a tank in the series arm (of the impedance).
    auto resonator = [&](int i, const precise& k, const precise& w) {
        if (!(k > 0.0L)) {
            negative = true;
            return false;
        }
        const bool shunt = cir_.ori[i] == circuit::shunt;
        const long double l = to_long_double(shunt ? p_1 / k : k / (w * w));
        const long double c = to_long_double(shunt ? k / (w * w) : p_1 / k);
        if (!positive_finite(l) || !positive_finite(c)) {
            negative = true;
            return false;
        }
        values[i].a = l;
        values[i].b = c;
        return true;
    };
    auto at_infinity = [&](int i) { return (cir_.typ[i] == circuit::inductor) == (cir_.ori[i] == circuit::series); };
    auto plain = [&](int i) { return cir_.typ[i] == circuit::inductor || cir_.typ[i] == circuit::capacitor; };
    long double left = 0.0L;
    // The walk from position i down, a / b the immittance (an impedance where `impedance`).
    std::function<bool(int, polyp, polyp, bool)> walk = [&](int i, polyp a, polyp b, bool impedance) -> bool {
        for (;;) {
            drop_rounded_top(a);
            drop_rounded_top(b);
            // A common factor s (the removals at the origin leave one) is divided out.
            while (a.or >= 1 && b.or >= 1 && low_term_vanishes(a) && low_term_vanishes(b)) {
                a.co[0] = b.co[0] = p_0;
                a.shift_down(1);
                b.shift_down(1);
            }
            if (i < 1) {
                // What is left is the source resistance (as the ladder's level sees it).
                if (a.or != 0 || b.or != 0) return false;
                const long double far = to_long_double(impedance ? a.co[0] / b.co[0] : b.co[0] / a.co[0]);
                if (!positive_finite(far)) return false;
                // The design's own source must be the one left where the pass did not work it out.
                if (!source_recomputed_ && !(std::fabs(far - source) <= 1e-9L * source)) return false;
                if (off_own == 0) {
                    // The pass's own order: taken as it is.
                    left = far;
                    best.assign(values, values + n + 1);
                    return true;
                }
                // Another order: the one whose far end comes nearest the typed ratio is kept.
                const long double miss = std::fabs(std::log(far / typed));
                if (best.empty() || miss < best_miss) {
                    left = far;
                    best_miss = miss;
                    best.assign(values, values + n + 1);
                }
                return false;
            }
            if (!plain(i)) return false;
            const bool series = cir_.ori[i] == circuit::series;
            if (series != impedance) {
                std::swap(a, b);
                impedance = series;
            }
            const int ori = cir_.ori[i];
            // The plain elements of this orientation before the resonators, and the resonators.
            const bool two_plain = i >= 2 && plain(i - 1) && cir_.ori[i - 1] == ori && at_infinity(i) != at_infinity(i - 1);
            const int first_tank = two_plain ? i - 2 : i - 1;
            int tanks = 0;
            while (tanks < 2 && first_tank - tanks >= 1 && cir_.typ[first_tank - tanks] == circuit::compound &&
                   cir_.ori[first_tank - tanks] != ori)
                ++tanks;
            if (tanks == 2 && !two_plain) return false;
            if (tanks == 0) {
                // A whole removal.
                if (at_infinity(i)) {
                    if (a.or != b.or + 1) return false;
                    const precise v = a.co[a.or] / b.co[b.or];
                    a = a + times_s(b) * (p_m1 * v);
                    a.or = b.or;
                    values[i].a = to_long_double(v);
                } else {
                    if (!low_term_vanishes(b) || b.or < 1) return false;
                    b.co[0] = p_0;
                    b.shift_down(1);
                    const precise v = a.co[0] / b.co[0];
                    a = a + b * (p_m1 * v);
                    a.co[0] = p_0;
                    a.shift_down(1);
                    // a / (s b) - v / s = (a - v b) / (s b), whose numerator has the factor s.
                    values[i].a = to_long_double(p_1 / v);
                }
                if (!positive_finite(values[i].a)) {
                    negative = true;
                    return false;
                }
                --i;
                continue;
            }
            int own[2] = {-1, -1};
            for (int t = 0; t < tanks; ++t) {
                if (!resonator_slot(first_tank - t)) return false;
                own[t] = own_zero(first_tank - t);
            }
            // The section with the zeros w[0 .. tanks - 1], and the walk on from it.
            auto section = [&](const precise* w) -> bool {
                precise x[2];
                for (int t = 0; t < tanks; ++t) x[t] = at_axis(a, b, w[t]).im;  // W(jw) = j X
                // The candidates for P and D (P s + D / s taken out).
                struct split {
                    precise p, d;
                };
                split options[2];
                int count = 0;
                if (tanks == 2) {
                    // X(w) = w P - D / w at both zeros.
                    const precise p = (x[0] * w[0] - x[1] * w[1]) / (w[0] * w[0] - w[1] * w[1]);
                    options[count++] = {p, p * w[0] * w[0] - x[0] * w[0]};
                } else if (!two_plain) {
                    if (at_infinity(i))
                        options[count++] = {x[0] / w[0], p_0};
                    else
                        options[count++] = {p_0, (p_0 - x[0]) * w[0]};
                } else {
                    // P whole, or D whole; the other part leaves the zero.
                    if (a.or == b.or + 1) {
                        const precise p = a.co[a.or] / b.co[b.or];
                        options[count++] = {p, w[0] * (p * w[0] - x[0])};
                    }
                    if (low_term_vanishes(b) && b.or >= 1) {
                        polyp lower = b;
                        lower.co[0] = p_0;
                        lower.shift_down(1);
                        const precise d = a.co[0] / lower.co[0];
                        options[count++] = {(x[0] + d / w[0]) / w[0], d};
                    }
                }
                polyp quad(p_1, p_0, w[0] * w[0]);
                polyp other = polyp_one;
                if (tanks == 2) {
                    other = polyp(p_1, p_0, w[1] * w[1]);
                    quad = quad * other;
                }
                for (int o = 0; o < count; ++o) {
                    const precise& P = options[o].p;
                    const precise& D = options[o].d;
                    const polyp rest = exact_quotient(times_s(a) + b * polyp(p_m1 * P, p_0, p_m1 * D), quad);
                    // 1 / rest = s b / (quad rest): the residue at each zero, and what is left.
                    polyp taken;
                    bool ok = true;
                    for (int t = 0; t < tanks && ok; ++t) {
                        const complexp s0(p_0, w[t]);
                        precise apart = p_1;
                        if (tanks == 2) apart = w[1 - t] * w[1 - t] - w[t] * w[t];
                        const precise k = (b.evaluate(s0) / (rest.evaluate(s0) * complexp(apart))).re;
                        ok = resonator(first_tank - t, k, w[t]);
                        const polyp partner = tanks == 2 ? polyp(p_1, p_0, w[1 - t] * w[1 - t]) : polyp_one;
                        taken = t == 0 ? partner * k : taken + partner * k;
                    }
                    if (!ok) continue;
                    if (two_plain) {
                        const int inf = at_infinity(i) ? i : i - 1;
                        const int origin = at_infinity(i) ? i - 1 : i;
                        values[inf].a = to_long_double(P);
                        values[origin].a = to_long_double(p_1 / D);
                        if (!positive_finite(values[i].a) || !positive_finite(values[i - 1].a)) {
                            negative = true;
                            continue;
                        }
                    } else {
                        values[i].a = to_long_double(at_infinity(i) ? P : p_1 / D);
                        if (!positive_finite(values[i].a)) {
                            negative = true;
                            continue;
                        }
                    }
                    const polyp next_a = times_s(exact_quotient(b + taken * rest * p_m1, quad));
                    if (walk(first_tank - tanks, next_a, rest, !impedance)) return true;
                }
                return false;
            };
            // The pass's own zeros first, then every other order of the zeros not yet placed.
            auto taking = [&](bool own_choice, const precise* w) {
                off_own += own_choice ? 0 : 1;
                const bool found = section(w);
                off_own -= own_choice ? 0 : 1;
                return found;
            };
            if (tanks == 1)
                return pool.each_unplaced(own[0], [&](int c) {
                    return taking(c == own[0], &zeros[static_cast<std::size_t>(c)]);
                });
            return pool.each_unplaced(own[0], [&](int c) {
                return pool.each_unplaced(own[1], [&](int d) {
                    // Each pair of zeros once (the two resonators stand side by side).
                    const bool own_choice = c == own[0] && d == own[1];
                    if (d < c && !own_choice) return false;
                    const precise w[2] = {zeros[static_cast<std::size_t>(c)], zeros[static_cast<std::size_t>(d)]};
                    return taking(own_choice, w);
                });
            });
        }
    };
    if (!walk(n, z.num, z.den, true) && best.empty()) {
        band_refine_failure_ = pool.spent()  ? "The Orders of Its Zeros Are Too Many to Search"
                               : negative    ? "In No Order of Its Zeros Are All Elements Positive"
                                             : "Its Arrangement Does Not Take the Design's Function";
        return false;
    }
    // A source the pass worked out from its own remainder takes the exact one (the pass's is as
    // far off as its values: 1.00442 for 1.00441 at 7/7 over 10 %, 0.98397 for 1.00077 at 7/7
    // over 5 %). The check judges the ladder with it.
    if (source_recomputed_) cir_.rg = left * cir_.rl;
    for (int i = 1; i <= n; ++i) {
        const refined& v = best[static_cast<std::size_t>(i)];
        if (cir_.typ[i] == circuit::compound) {
            cir_.tl[i] = v.a;
            cir_.tc[i] = v.b;
        } else {
            cir_.siz[i] = v.a;
        }
    }
    return true;
}

// A low-pass design whose zeros are all on the imaginary axis, where the order the 80-bit search
// settled on gives no ladder in multi-precision (or the search found none), or where its values
// were more than a tenth off the exact ones: at sharp high orders the 80-bit values of every
// order come out with wrong signs, so the search judges orders by rounding, and a change of
// rounding anywhere before it picks another. Here the orders are searched in multi-precision on
// Z(s): from the load end each zero takes a partial removal of the series inductor and a shunt
// series resonator, the zeros tried from the lowest up at every position; an order is given up
// at its first element that is not positive (every later value depends on it). The first order
// whose whole ladder is positive and fills the positions (the same for every rounding of the
// design) is built in place of the pass's ladder, with multi-precision values. False (the pass's
// ladder stands, and is judged as before) when there is none within the budget of removals or
// Z(s) has no multi-precision form.
bool synthesis_run::precise_order_search()
{
    static poly2p z;
    static polyp zn;
    if (!precise_prototype_impedance(zin_, z, &zn)) return false;
    const int n = cir_.nele;
    // The zeros (one per pair), from the lowest up.
    std::vector<long double> w;
    for (int k = 1; k <= gprzero.or; ++k) {
        const complexl r = gprzero.root[k];
        if (r.re != 0.0L || r.im == 0.0L) return false;  // off the axis, or at the origin
        const long double x = std::fabs(r.im);
        bool seen = false;
        for (long double y : w) seen = seen || std::fabs(x - y) <= 1e-12L * x;
        if (!seen) w.push_back(x);
    }
    std::sort(w.begin(), w.end());
    const int m = static_cast<int>(w.size());
    if (m == 0 || 2 * m > n || m > 20) return false;
    // The zeros as Z has them, to its digits.
    std::vector<precise> exact(w.size());
    for (std::size_t c = 0; c < w.size(); ++c) {
        exact[c] = precise(w[c]);
        precise_axis_zero(zn, w[c], exact[c]);
    }

    // The removals of the search, level by level (the impedance before the zero of each level).
    struct level {
        polyp num, den;
    };
    std::vector<level> at(static_cast<std::size_t>(m) + 1);
    at[0] = {z.num, z.den};
    struct placed_value {
        long double a = 0.0L;
        long double b = 0.0L;
    };
    std::vector<placed_value> values(static_cast<std::size_t>(n) + 1);
    zero_order_pool pool(m, precise_removal_budget);

    // The plain elements after the zeros: positions i down to 1, alternately series inductor and
    // shunt capacitor, the last leaving a positive resistance.
    auto plain_tail = [&](polyp num, polyp den, int i) {
        for (; i >= 1; --i) {
            if (i == 1 && !(num.or == 1 && den.or == 0)) return false;
            if (!precise_plain_removal(num, den, values[i].a) || !positive_finite(values[i].a)) return false;
        }
        return num.or == 0 && den.or <= 0;
    };
    // Depth-first over the orders; level d places its zero at positions n - 2d and n - 2d - 1.
    std::function<bool(int)> search = [&](int d) {
        if (d == m) return plain_tail(at[d].num, at[d].den, n - 2 * m);
        return pool.each_unplaced(-1, [&](int c) {
            polyp num = at[d].num, den = at[d].den;
            precise L, k;
            const precise& wc = exact[static_cast<std::size_t>(c)];
            if (!precise_zero_removal(num, den, wc, L, k)) return false;
            const int i = n - 2 * d;
            values[i].a = to_long_double(L);
            values[i - 1].a = to_long_double(p_1 / k);
            values[i - 1].b = to_long_double(k / (wc * wc));
            if (!positive_finite(values[i].a) || !positive_finite(values[i - 1].a) || !positive_finite(values[i - 1].b))
                return false;
            at[d + 1] = {num, den};
            return search(d + 1);
        });
    };
    if (!search(0)) return false;
    // The ladder of that order: from the load end a series inductor and a shunt resonator per
    // zero, then series inductors and shunt capacitors in turn.
    for (int i = n; i >= 1; --i) {
        const bool zero_part = n - i < 2 * m;
        cir_.changefreq[i] = 0;
        cir_.lbal[i] = 0;
        cir_.ltank2[i] = 0;
        cir_.lquadpas[i] = 0;
        if (zero_part && (n - i) % 2 == 1) {
            cir_.typ[i] = circuit::compound;
            cir_.ori[i] = circuit::shunt;
            cir_.tl[i] = values[i].a;
            cir_.tc[i] = values[i].b;
            cir_.siz[i] = 0.0L;
        } else {
            const bool series = zero_part || (n - 2 * m - i) % 2 == 0;
            cir_.typ[i] = series ? circuit::inductor : circuit::capacitor;
            cir_.ori[i] = series ? circuit::series : circuit::shunt;
            cir_.siz[i] = values[i].a;
            cir_.tl[i] = cir_.tc[i] = 0.0L;
        }
    }
    zeros_left_ = 0;
    return true;
}

// The imaginary-axis zeros at their images 1/w (an involution: a second call restores them).
void synthesis_run::mirror_zeros()
{
    for (int j = 1; j <= synth_zeros.or && j < rootl::capacity; ++j) {
        complexl& r = synth_zeros.root[j];
        if (r.re == 0.0L && r.im != 0.0L) r.im = 1.0L / r.im;
    }
}

// The ladder of Z(1/s) turned into the ladder of Z(s): each element the other kind with the
// reciprocal value (x s <-> 1 / (s / x)), each resonator with L' = 1/C and C' = 1/L (tuned to
// 1/w); orientations stay.
void synthesis_run::mirror_ladder()
{
    auto reciprocal = [](long double v) { return v != 0.0L ? 1.0L / v : v; };
    for (int j = 1; j <= cir_.nele; ++j) {
        if (cir_.typ[j] == circuit::compound) {
            const long double l = cir_.tl[j], c = cir_.tc[j];
            cir_.tl[j] = reciprocal(c);
            cir_.tc[j] = reciprocal(l);
            if (cir_.ltank2[j]) {
                const long double l2 = cir_.tl2[j], c2 = cir_.tc2[j];
                cir_.tl2[j] = reciprocal(c2);
                cir_.tc2[j] = reciprocal(l2);
            }
        } else if (cir_.typ[j] == circuit::capacitor || cir_.typ[j] == circuit::inductor) {
            cir_.typ[j] = cir_.typ[j] == circuit::capacitor ? circuit::inductor : circuit::capacitor;
            cir_.siz[j] = reciprocal(cir_.siz[j]);
        }
    }
}

void synthesis_run::element_loop(poly2l& zw, poly2l& zr, const element_loop_inputs& in)
{
    const int n = cir_.nele;
    int forced_kind = in.forced_kind;
    bool first_lc = in.first_lc;
    for (int i = in.start; i >= 1; --i) {
        cir_.changefreq[i] = 0;
        cir_.lbal[i] = 0;
        // Series and shunt alternate, except right after the closing element of a section: the
        // rest is still the immittance that element came from, so the next element stands in the
        // same orientation.
        const bool after_closing = after_closing_;
        after_closing_ = false;
        auto alternate = [&](int p) {
            if (after_closing) return cir_.ori[p + 1];
            return cir_.ori[p + 1] == circuit::series ? circuit::shunt : circuit::series;
        };
        if (zeros_left_ == 0 || first_lc) zr = divide(zw.num, zw.den);
        // Kind: the forced kind, else the other kind than the neighbour towards the load.
        if (forced_kind == circuit::capacitor || forced_kind == circuit::inductor)
            cir_.typ[i] = static_cast<std::uint8_t>(forced_kind);
        else if (cir_.typ[i + 1] == circuit::capacitor)
            cir_.typ[i] = circuit::inductor;
        else if (cir_.typ[i + 1] == circuit::inductor)
            cir_.typ[i] = circuit::capacitor;
        else
            cir_.typ[i] = cir_.typ[i + 2];
        forced_kind = circuit::unset;
        // A zero pair (or an off-axis zero) due here: a four-position section ending at i.
        if (!first_lc && (i >= 4 || (i == 3 && norderhi == 0 && ncomplexzeros_ > 0))) {
            const int placed = zero_pair_section(zw, i, forced_kind, in.plain_order);
            if (placed < 0) return;
            if (placed > 0) {
                first_lc = false;
                continue;
            }
        }
        // A transmission zero due here: a partial removal and a resonator at i - 1.
        if (!first_lc && i >= 2 && (hp_positions_ == 0 || select_high_low_zero(i)) && zero_tank(zw, i)) {
            if (hp_positions_ != 0 && !high_low_tank_fits(i)) {
                tank_misplaced_ = true;
                return;
            }
            cir_.ori[i] = alternate(i);
            cir_.ori[i - 1] = cir_.ori[i] == circuit::series ? circuit::shunt : circuit::series;
            if (origin_tank_kind_ != circuit::unset) forced_kind = origin_tank_kind_;
            --i;
            continue;
        }
        // Plain element: the leading coefficient of the quotient.
        if (!is_zero_poly(zw.den)) zr = divide(zw.num, zw.den);
        polyl& q = zr.num;
        if (q.or == 1 && q.co[1] != 0.0L &&
            std::fabs(q.co[0] / q.co[1]) < 0.001L)
            q.co[0] = 0.0L;
        cir_.siz[i] = q.or >= 0 ? q.co[q.or] : 0.0L;
        if (i == n && q.or > 0 && std::fabs(q.co[q.or - 1]) > 1e-10L)
            carry_const_ = q.co[q.or - 1];
        // The source resistance from the last constant of a band design.
        const long double q0 = q.or >= 0 ? q.co[0] : 0.0L;
        const bool x = i == 2 && !in.plain_order && in.any_tank;
        if ((i == 1 || (i == 2 && hp_budget_ > 0)) &&
            ((zin_.param.norderhi != 0 && zin_.param.bpass) || x) && q0 != 0.0L) {
            source_recomputed_ = true;
            const long double R = dist_terminations ? TRl : static_cast<long double>(rlvalue);
            cir_.rg = cir_.typ[i] == circuit::inductor ? std::fabs(q0 * R) : std::fabs(R / q0);
            if (hp_positions_ != 0 && cir_.rg != 0.0L &&
                (!cir_.param.lapasshilo2 || cir_.param.norder % 2 == 0) && lp_positions_ % 2 == 1)
                cir_.rg = cir_.rl * cir_.rl / cir_.rg;
        }
        // Range flag.
        if (cir_.typ[i] != circuit::compound &&
            (cir_.siz[i] < value_floor_ || cir_.siz[i] > value_ceiling_))
            out_of_range_ = true;
        // A band design removes the pole at s = 0 after the element: the high-pass element at
        // the next position down, the function inverted for the position after it.
        if (high_pass_due(i, first_lc)) {
            if (!high_pass_element(zw, zr, i, forced_kind)) return;
            zw.invert();
            zw.den.or = zw.num.or - 1;
            first_lc = false;
            continue;
        }
        // Orientation: series and shunt alternate.
        cir_.ori[i] = alternate(i);
        if (hp_positions_ != 0 && i == hp_positions_ + 1) {
            // The switch of a High / Low Pass ladder: the rest, frequency-inverted, is extracted
            // as a low-pass ladder and turned into the high-pass half after the pass.
            zw.num = zr.den;
            zw += zr.num.or >= 0 ? zr.num.co[0] : 0.0L;
            if (lp_positions_ % 2 == 0 || (cir_.param.lapasshilo2 && cir_.param.norder % 2 == 1))
                zw.invert();
            zw.den.co[0] = 0.0L;
            zw = invert_variable(zw);
            // The off-axis zeros below the band belong to the high-pass half, which is extracted
            // in 1/s: their sections are taken at the image 1/z (the axis zeros are inverted by
            // the zero step itself).
            for (int j = 1; j <= synth_zeros.or && j < rootl::capacity; ++j) {
                complexl& z = synth_zeros.root[j];
                const long double m2 = z.re * z.re + z.im * z.im;
                if (z.re != 0.0L && z.im != 0.0L && m2 < 1.0L) z = complexl(std::fabs(z.re) / m2, std::fabs(z.im) / m2);
            }
        } else {
            // Cauer step.
            zw.num = zw.den;
            zw.den = zr.den;
        }
        // The denominator keeps one order less than the numerator, dropping whatever residue
        // the division left in its leading coefficient.
        zw.den.or = zw.num.or - 1;
        first_lc = false;
    }
}

// The four-position section of a zero pair at positions i - 3 .. i: the series inductor at i,
// the series capacitor at i - 1, the two resonators as compound elements at i - 2 and i - 3
// (after an admittance the dual: shunt capacitor and inductor, series resonators), and, when the
// section spends the last high-pass element, its closing element at i - 4.
// 1: placed (i moved to the section's last position); 0: not due here; -1: a form this
// ladder does not build (the pass is given up).
int synthesis_run::zero_pair_section(poly2l& zw, int& i, int& forced_kind, bool plain_order)
{
    if (!((hp_budget_ > 2 && zeros_left_ > 1) || ncomplexzeros_ != 0)) return 0;
    const bool lowpass_section = plain_order || (norderhi != 0 && hp_budget_ <= 0);
    // Off-axis zeros of a one-sided design, and of the High / Low Pass split (whose halves are
    // extracted as low-pass ladders, the second in 1/s): the one-sided section.
    if (lowpass_section && (norderhi == 0 || hp_positions_ != 0) && ncomplexzeros_ > 0)
        return quadruplet_section(zw, i, forced_kind);
    // The low-pass form of zero pairs in two-sided designs is not built. An off-axis zero due
    // here takes the double-tank section.
    if (lowpass_section || i < 4) return 0;
    section_values v;
    if (!extract_zero_pair_section(zeros_left_, ncomplexzeros_, zw, cir_, i, false, v)) return 0;
    if (v.quad_position != 0) return double_tank_section(i, forced_kind, v);
    const int n = cir_.nele;
    if (cir_.ltank2[i - 2]) {
        section_unbuilt_ = true;
        return -1;
    }
    cir_.typ[i - 3] = cir_.typ[i - 2] = circuit::compound;
    cir_.siz[i] = cir_.siz[n + 2];
    cir_.siz[i - 1] = cir_.siz[n + 1];
    if (cir_.typ[i] == circuit::capacitor) {
        cir_.typ[i - 1] = circuit::inductor;
        cir_.tl[i - 2] = v.ext[2], cir_.tc[i - 2] = v.ext[1];
        cir_.tl[i - 3] = v.ext[4], cir_.tc[i - 3] = v.ext[3];
    } else {
        cir_.typ[i - 1] = circuit::capacitor;
        cir_.tl[i - 2] = v.ext[1], cir_.tc[i - 2] = v.ext[2];
        cir_.tl[i - 3] = v.ext[3], cir_.tc[i - 3] = v.ext[4];
    }
    if (!out_of_range_) {
        auto tank_out = [&](int p, bool low) {
            return cir_.typ[p] == circuit::compound &&
                   (low ? cir_.tl[p] < value_floor_ && cir_.tc[p] < value_floor_
                        : cir_.tl[p] > value_ceiling_ && cir_.tc[p] > value_ceiling_);
        };
        auto plain_out = [&](int p, bool low) {
            return cir_.typ[p] != circuit::compound &&
                   (low ? cir_.siz[p] < value_floor_ : cir_.siz[p] > value_ceiling_);
        };
        for (bool low : {true, false})
            if (tank_out(i - 2, low) || plain_out(i, low) || tank_out(i - 3, low) || plain_out(i - 1, low))
                out_of_range_ = true;
    }
    hp_budget_ -= 2;
    // Orientations: the series pair, the two resonators shunt (as the element beyond them).
    cir_.ori[i] = cir_.ori[i + 1] == circuit::series ? circuit::shunt : circuit::series;
    cir_.ori[i - 1] = cir_.ori[i];
    cir_.ori[i - 3] = cir_.ori[i - 2] = cir_.ori[i + 1];
    if (closing_due(i)) return close_section(zw, i, forced_kind);
    forced_kind = hp_budget_ > 0 ? (cir_.ori[i] == circuit::series ? circuit::inductor : circuit::capacitor)
                                 : circuit::inductor;
    i -= 3;
    return 1;
}

// The compound element of an off-axis zero's section at t, with its second tank, from the
// values of the zero step: as a series branch the two tanks are parallel resonators (a1, e1 and
// e4, e3), as a shunt branch series resonators (e1, a1 and e3, e4).
void synthesis_run::place_double_tank(int t, bool series_branch, const section_values& v)
{
    const long double e1 = v.ext[1], a1 = v.ext[2], e3 = v.ext[3], e4 = v.ext[4];
    cir_.typ[t] = circuit::compound;
    cir_.ltank2[t] = 1;
    if (series_branch) {
        cir_.ori[t] = circuit::series;
        cir_.tl[t] = a1, cir_.tc[t] = e1, cir_.tl2[t] = e4, cir_.tc2[t] = e3;
    } else {
        cir_.ori[t] = circuit::shunt;
        cir_.tl[t] = e1, cir_.tc[t] = a1, cir_.tl2[t] = e3, cir_.tc2[t] = e4;
    }
}

// The section of an off-axis zero (one of a quadruplet +-s +-jw) in a two-sided band ladder,
// due at position i. The zero step removed a series L and C together (L s + 1/(C s) of the
// immittance at i, the terms for which the rest vanishes at the zero) and then, from the
// reciprocal, a branch T with its poles at the quadruplet: 1/T = 1/(a1 s) + e1 s +
// (s/e4) / (s^2 + 1/(e3 e4)). The pair stands at i and i - 1 in the orientation of position i;
// T is a compound element with a second tank at i - 2 in the other orientation (read as in the
// one-sided section). The section takes four orders of the function in three positions, so one
// position of the ladder is removed: the section and everything placed before it move down by
// one. 1: placed (i moved to the section's last position); -1: a form this ladder does not
// build (the pass is given up).
int synthesis_run::double_tank_section(int& i, int& forced_kind, const section_values& v)
{
    // A section closed at once by the high-pass element is not built with the double tank.
    if (hp_budget_ - 2 <= 1 && zeros_left_ > 0) {
        section_unbuilt_ = true;
        return -1;
    }
    const int n = cir_.nele;
    const long double L = cir_.siz[n + 1];
    const long double C = cir_.siz[n + 2];
    // The immittance at i is an impedance when position i is a series position.
    const bool series = cir_.ori[i + 1] != circuit::series;
    const std::uint8_t pair_ori = series ? circuit::series : circuit::shunt;
    cir_.typ[i] = series ? circuit::inductor : circuit::capacitor;
    cir_.siz[i] = L;
    cir_.ori[i] = pair_ori;
    cir_.ltank2[i] = 0;
    cir_.typ[i - 1] = series ? circuit::capacitor : circuit::inductor;
    cir_.siz[i - 1] = C;
    cir_.ori[i - 1] = pair_ori;
    cir_.ltank2[i - 1] = 0;
    const int t = i - 2;
    place_double_tank(t, !series, v);
    hp_budget_ -= 2;
    // One position less: the section and the positions above it move down by one, the
    // virtual element beyond the load end with them.
    if (t - 1 < 1 || !cir_.shift_element_arrays(t - 1, 1)) {
        section_unbuilt_ = true;
        return -1;
    }
    cir_.copy_position(cir_.nele + 1, cir_.nele + 2);
    cir_.typ[cir_.nele + 2] = circuit::unset;
    // The rest is an immittance of the kind the section started from.
    forced_kind = hp_budget_ > 0 ? (series ? circuit::inductor : circuit::capacitor) : circuit::inductor;
    i = t - 1;
    return 1;
}

// A section that spends the last of the high-pass budget while zeros are still to come is
// closed at once: the pole at s = 0 that the rest keeps goes to the element right after the
// resonators. Designs entered as Butterworth or Chebyshev I with added zeros keep the ordinary
// order far enough from the source end.
bool synthesis_run::closing_due(int i) const
{
    if (hp_budget_ > 1 || zeros_left_ <= 0) return false;
    const bool kept_open = (cir_.ltank2[i - 2] || i >= std::min(norder, norderhi) + 6) && norderhi != 0 &&
                           i > std::abs(norderhi - norder) && (cir_.param.itype == 2 || cir_.param.itype == 3);
    return !kept_open;
}

// The closing element of a section ending at i - 3: the pole of the rest at s = 0, removed whole
// from the same immittance as the section's series pair, as a series capacitor (a shunt inductor
// in the dual orientation) at i - 4. The rest keeps its kind, so the element after it stands in
// the same orientation and takes the pole at infinity: the two are swapped after the pass, so
// that the plain element comes first as after every other section. Without a position for the
// closing element no ladder is given; without the pole the design is not implementable.
int synthesis_run::close_section(poly2l& zw, int& i, int& forced_kind)
{
    const int t = i - 3;
    if (!high_pass_due(t, false)) {
        section_unbuilt_ = true;
        return -1;
    }
    --hp_budget_;
    ++hp_placed_;
    const int p = t - 1;
    // The checks of every high-pass element: a rest without the pole cannot give it.
    long double k = 0.0L;
    if (std::fabs(zw.den.co[0]) <= 0.1L) {
        zw.den.co[0] = 0.0L;
        rootl origin;
        origin.clear(1);
        origin.val = 1;
        const poly2l term = zw.split_off_poles(origin);
        k = term.num.or >= 0 ? term.num.co[term.num.or] : 0.0L;
    }
    if (!(std::fabs(static_cast<double>(k)) >= 1e-10) || !std::isfinite(k)) {
        if (!trial_pass_) not_implementable();
        pass_failed_ = true;
        return -1;
    }
    cir_.ori[p] = cir_.ori[t] == circuit::series ? circuit::shunt : circuit::series;
    cir_.typ[p] = cir_.ori[p] == circuit::series ? circuit::capacitor : circuit::inductor;
    cir_.siz[p] = 1.0L / k;
    zw.den.or = zw.num.or - 1;
    forced_kind = cir_.typ[p] == circuit::capacitor ? circuit::inductor : circuit::capacitor;
    after_closing_ = true;
    swap_pos_ = p - 1;
    i = p;
    return 1;
}

// The section of an off-axis zero (one of a quadruplet +-s +-jw) in a one-sided ladder, due at
// position i. The zero step removes two plain elements and then a branch whose immittance T has
// its poles at the quadruplet; 1/T = 1/(a1 s) + e1 s + (s/e4) / (s^2 + 1/(e3 e4)) is a compound
// element with a second tank (some of its values negative: no ladder of positive elements has
// zeros off the axis). Each value is placed by the immittance it was removed from: a term v s
// of an impedance is a series inductor v, of an admittance a shunt capacitor v; a T of an
// impedance is a series compound (a1 and e1 the parallel inductor and capacitor, e4 and e3 the
// series pair), of an admittance a shunt compound (e1 and a1 in series, the tank e3 || e4).
// The step keeps the degree count: the three positions i, i - 1, i - 2 take three orders of the
// function. 1: placed (i moved to the section's last position); 0: not due here; -1: the step
// realised something other than an off-axis zero (the pass is given up).
int synthesis_run::quadruplet_section(poly2l& zw, int& i, int& forced_kind)
{
    const int n = cir_.nele;
    // The form of the first stage as the zero step chooses it: series term first (X) at one
    // position, the reciprocal's term first (Y) elsewhere. The two-port of a doubly terminated
    // design takes Y everywhere: after an X section the ladder still has the reactance function
    // at the load end, but its far end shows modes of its own, and no far-end termination gives
    // Z(s) back.
    const int zeros_before = zeros_left_;
    const int quads_before = ncomplexzeros_;
    // The section's pole set +-s +-jw is that of a reactance function (a singly terminated
    // design, or the two-port of a doubly terminated one); any other immittance has only the
    // right-half-plane pair there, and the section would not reproduce the design: no ladder.
    if (!is_reactance_function(zw)) {
        section_unbuilt_ = true;
        return -1;
    }
    section_values v;
    v.reciprocal_first = two_port_function_;
    if (!extract_zero_pair_section(zeros_left_, ncomplexzeros_, zw, cir_, i, true, v)) return 0;
    if (v.quad_position == 0 || ncomplexzeros_ != quads_before - 1) {
        section_unbuilt_ = true;
        return -1;
    }
    const bool form_x = !v.reciprocal_first && i == 2 * (zeros_before - quads_before) + 4 * quads_before &&
                        (!zwork_.param.lapasshilo || zwork_.param.norderhi == 0);
    // The immittance at i is an impedance when position i is a series position.
    const bool k_series = cir_.ori[i + 1] != circuit::series;
    auto place_plain = [&](int p, bool series, long double value) {
        cir_.typ[p] = series ? circuit::inductor : circuit::capacitor;
        cir_.ori[p] = series ? circuit::series : circuit::shunt;
        cir_.siz[p] = value;
        cir_.ltank2[p] = 0;
    };
    // Form X: L from the immittance, C from its reciprocal, T from the immittance again; three
    // new positions for three orders of the function.
    // Form Y: C from the reciprocal, that is in the orientation of the element placed just
    // before (and of its kind: both are the s term of the same immittance), so it adds to that
    // element; then L from the immittance and T from the reciprocal: two new positions for the
    // two orders the step takes. At the load end there is no element to add to: no ladder.
    const long double L = form_x ? cir_.siz[n + 2] : cir_.siz[n + 1];
    const long double C = form_x ? cir_.siz[n + 1] : cir_.siz[n + 2];
    const bool first_series = form_x ? k_series : !k_series;
    int t = i - 2;
    if (form_x) {
        place_plain(i, first_series, L);
        place_plain(i - 1, !first_series, C);
    } else {
        const std::uint8_t kind = first_series ? circuit::inductor : circuit::capacitor;
        if (i == n || cir_.typ[i + 1] != kind || cir_.ori[i + 1] != (first_series ? circuit::series : circuit::shunt)) {
            section_unbuilt_ = true;
            return -1;
        }
        cir_.siz[i + 1] += C;
        place_plain(i, !first_series, L);
        t = i - 1;
    }
    place_double_tank(t, first_series, v);
    // The rest is the immittance of the other orientation than the section's last branch.
    forced_kind = cir_.ori[t] == circuit::series ? circuit::capacitor : circuit::inductor;
    // The zero step left the rest in zw, ready for the next position (no Cauer step here).
    i = t;
    return 1;
}

// "Circuit is not implementable", with the hint at the High/Low Pass option when neither
// high/low form is in use; then the failure exit.
bool synthesis_run::not_implementable()
{
    if (!cir_.param.lapasshilo && !cir_.param.lapasshilo2 && implementation.passive) {
        notify("Error!", "Circuit is not implementable", "Try the High/Low Pass Option");
    } else {
        if (!quiet_trial_) show_notice("Error!", "Circuit is not implementable");
        notice_shown = 1;
    }
    fail_ladder_synthesis(saved_, failure_level::B, zin_, cir_, dual_);
    return false;
}

bool synthesis_run::high_pass_due(int i, bool first_lc) const
{
    const int n = cir_.nele;
    return (ncomplexzeros_ == 0 || norderhi != 0) && !first_lc && hp_budget_ > 0 && i > 1 &&
           (rgvalue != 0 || n % 2 == 0 || i < n);
}

// The high-pass element below the low-pass element at i: the pole of the remainder at s = 0,
// removed whole, as the other kind in the same orientation (a series capacitor or a shunt
// inductor stores its reciprocal). A remainder without that pole cannot give the element: the
// run ends with "Circuit is not implementable".
bool synthesis_run::high_pass_element(poly2l& zw, poly2l& zr, int& i, int& forced_kind)
{
    cir_.ori[i] = cir_.ori[i + 1] == circuit::series ? circuit::shunt : circuit::series;
    --hp_budget_;
    ++hp_placed_;
    zw.num = zr.den;
    zw += carry_const_;
    --i;
    bool ok = std::fabs(zw.den.co[0]) <= 0.1L;
    if (ok) {
        zw.den.co[0] = 0.0L;
        rootl origin;
        origin.clear(1);
        origin.val = 1;
        zr = zw.split_off_poles(origin);
        cir_.siz[i] = zr.num.or >= 0 ? zr.num.co[zr.num.or] : 0.0L;
        cir_.ori[i] = cir_.ori[i + 1];
        cir_.typ[i] = cir_.typ[i + 1] == circuit::inductor ? circuit::capacitor : circuit::inductor;
        ok = std::fabs(static_cast<double>(cir_.siz[i])) >= 1e-10;
    }
    if (!ok) {
        if (!trial_pass_) not_implementable();
        pass_failed_ = true;
        return false;
    }
    const bool series_c = cir_.typ[i] == circuit::capacitor && cir_.ori[i] == circuit::series;
    const bool shunt_l = cir_.typ[i] == circuit::inductor && cir_.ori[i] == circuit::shunt;
    if ((series_c || shunt_l) && cir_.siz[i] != 0.0L) cir_.siz[i] = 1.0L / cir_.siz[i];
    forced_kind = cir_.ori[i] == circuit::series ? circuit::capacitor : circuit::inductor;
    return true;
}

// The two-position tank of a zero due at position i: the partially removed element at i, the
// resonator as a compound element at i - 1.
bool synthesis_run::zero_tank(poly2l& zw, int i)
{
    const int n = cir_.nele;
    if (zeros_left_ <= 0) return false;
    if (i == n && active_ladder_diplex && lopas) return false;
    section_values v;
    // The pole at the origin may take a zero below the band only where the high-pass budget
    // exceeds the zeros at the origin still to place by the two orders that zero spends.
    const bool origin_allowed = hp_budget_ - 2 >= origin_zeros_ - hp_placed_;
    if (!extract_zero_section(zeros_left_, zw, cir_, i, value_floor_, v, origin_allowed)) return false;
    place_zero_tank(cir_, i, v);
    origin_tank_kind_ = circuit::unset;
    if (v.origin_removal) {
        // The partial element is the other kind (a series capacitor or a shunt inductor, stored
        // as its reciprocal); the rest keeps its pole at infinity for the element after the
        // resonator, which takes the kind the position had. The zero below the band spends two
        // of the high-pass orders, as in a zero-pair section.
        origin_tank_kind_ = cir_.typ[i];
        cir_.typ[i] = cir_.typ[i] == circuit::inductor ? circuit::capacitor : circuit::inductor;
        cir_.siz[i] = 1.0L / cir_.siz[i];
        hp_budget_ = std::max(hp_budget_ - 2, 0);
    }
    if (!out_of_range_ && !cir_.ltank2[i - 2 >= 0 ? i - 2 : 0])
        out_of_range_ = tank_out_of_range(cir_, i, value_floor_, value_ceiling_);
    return true;
}

// In a "High / Low Pass" ladder the low-pass half (the positions above the switch, extracted
// first) realises the zeros above the band and the high-pass half (extracted in 1/s) those
// below it. Where no zero has a sequence number, the zero due next is taken from the side of
// the half at hand; false when that side has none left (no resonator here).
bool synthesis_run::select_high_low_zero(int i)
{
    rootl& w = synth_zeros;
    const int k = zeros_left_;
    if (k < 1 || k >= iseq_count) return true;
    const bool upper_half = i > hp_positions_;
    auto fits = [&](int j) { return (std::fabs(w.root[j].im) > 1.0L) == upper_half; };
    for (int j = 1; j <= k; ++j)
        if (w.iseq[j] != 0) return true;  // the sequence numbers decide
    if (fits(k)) return true;
    for (int j = k - 1; j >= 1; --j)
        if (fits(j)) {
            std::swap(w.root[j], w.root[k]);
            return true;
        }
    return false;
}

// The resonator just placed at i - 1 (its partial removal at i) lies wholly in one half and
// realises a zero of that half's side; each half ends with a plain element, the low-pass half
// at the switch position (whose element hands the rest over to 1/s), the high-pass half at
// position 1 (a resonator there leaves no element for the zeros at the origin, which such a
// design lacks). Any other placement would give a ladder of another response.
bool synthesis_run::high_low_tank_fits(int i) const
{
    const complexl z = synth_zeros.root[zeros_left_ + 1];
    if (z.re != 0.0L || z.im == 0.0L) return false;
    const long double w = std::fabs(z.im);
    const bool upper_half = i - 1 > hp_positions_ + 1;
    const bool lower_half = i <= hp_positions_ && i - 1 > 1;
    if (!(upper_half && w > 1.0L) && !(lower_half && w < 1.0L)) return false;
    // The resonator is tuned to the zero (the high-pass half to its image 1/w in 1/s): a
    // resonance elsewhere, off by more than the rounding of the root it was taken from, is a
    // zero realised at another frequency.
    const long double lc = cir_.tl[i - 1] * cir_.tc[i - 1];
    if (!(lc > 0.0L) || !std::isfinite(lc)) return false;
    const long double tuned = 1.0L / std::sqrt(lc);
    const long double want = upper_half ? w : 1.0L / w;
    return std::fabs(tuned - want) <= 1e-6L * want;
}

void synthesis_run::after_pass()
{
    // The high-pass half of a High / Low Pass ladder, extracted in 1/s: reciprocal values, and
    // the other kind (or the other orientation).
    const bool exchange_kinds =
        lp_positions_ % 2 == 0 || (cir_.param.lapasshilo2 && cir_.param.norder % 2 == 1);
    auto reciprocal = [](long double& v) {
        if (v != 0.0L) v = 1.0L / v;
    };
    for (int j = 1; j <= hp_positions_; ++j) {
        if (cir_.typ[j] == circuit::compound) {
            reciprocal(cir_.tc[j]);
            reciprocal(cir_.tl[j]);
            if (cir_.ltank2[j]) {
                reciprocal(cir_.tc2[j]);
                reciprocal(cir_.tl2[j]);
            }
        } else {
            reciprocal(cir_.siz[j]);
        }
        if (!exchange_kinds) {
            cir_.ori[j] = cir_.ori[j] == circuit::series ? circuit::shunt : circuit::series;
        } else if (cir_.typ[j] == circuit::compound) {
            std::swap(cir_.tc[j], cir_.tl[j]);
            if (cir_.ltank2[j]) std::swap(cir_.tc2[j], cir_.tl2[j]);
        } else if (cir_.typ[j] == circuit::capacitor || cir_.typ[j] == circuit::inductor) {
            cir_.typ[j] = cir_.typ[j] == circuit::capacitor ? circuit::inductor : circuit::capacitor;
        }
    }
    if (swap_pos_ != 0) {
        std::swap(cir_.typ[swap_pos_], cir_.typ[swap_pos_ + 1]);
        std::swap(cir_.siz[swap_pos_], cir_.siz[swap_pos_ + 1]);
        swap_pos_ = 0;
    }
}

void synthesis_run::end_of_search()
{
    search_.rotation = 0;
    search_.pair_a = search_.pair_b = 1;
    if (main_controls.show_default_cursor != nullptr) main_controls.show_default_cursor();
    const ::param& c = cir_.param;
    const bool plain_symmetric =
        (c.itype == 2 || c.itype == 3) && c.npass == 0 && c.norder % 2 == 1 && c.norderhi == 0 &&
        gprzero.or == 0 && nearly_equal(cir_.rg, cir_.rl, 1e-5) && !c.lapasshilo && !c.diplex &&
        !c.diplex2 && !c.lamatchz && !cir_.lzmode && cir_.ntabzs < 0 && cir_.ntabzl < 0;
    if (plain_symmetric)
        cir_.lsym = 1;
    else
        cir_.mark_symmetric();
    if (cir_.lsym) cir_.symmetrize(false, true);
}

}  // namespace ladder_run
