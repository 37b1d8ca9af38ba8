#pragma once
// The notices of a "Synthesize Filter" run that found no circuit: "No Circuits Found" after a
// lumped run and "No Distributed Filters Found" after a distributed one, each with at most one
// hint line that names the setting most likely to blame. The hint is a pure function of a
// snapshot of the design and of the main window's option boxes; the stage takes the snapshot,
// decides whether any variant survived and shows the notice.
//
// Core code: no Qt.

#include <optional>
#include <string>

#include "numeric/notice.h"
#include "numeric/poly2.h"
#include "synth/passive_run.h"

// The band of source resistances that cannot give the prototype's peak: RS strictly between
// `low` and `high` (ohms). Empty when low >= high.
struct source_resistance_band {
    long double low = 0;
    long double high = 0;
};

// k = max(1, Mmax / G0): the prototype's largest magnitude on w = 2 i / 250, i = 1..250, over
// its magnitude at s = 0. None when the magnitude at s = 0 is zero.
std::optional<long double> prototype_peak_ratio(const poly2l& prototype);
// The roots x of (1 + x)^2 = 4 k^2 x, scaled by RL 1.001 (lower) and RL 0.999000999 (upper).
source_resistance_band source_resistance_limits(long double k, long double rl);
// The source-resistance line for RS in the open band (both bounds when RS = RL, the lower one
// when RS < RL, the upper one when RS > RL), each bound with 4 significant digits; none when
// RS is not inside.
std::optional<std::string> source_resistance_hint(long double rs, long double rl, const source_resistance_band& band);

// The option boxes the hints read: checked states, and the visibility where a rule asks for it.
struct no_circuit_boxes {
    bool first_series = false;           // "1st Ele Series" checked
    bool first_shunt = false;            // "1st Ele Shunt" checked
    bool high_low_pass_checked = false;  // "High / Low Pass"
    bool high_low_pass_visible = false;
    bool asymmetric_checked_and_shown = false;  // "Asymmetric" checked and visible
    bool even_order_checked = false;            // "Even Order Mod"
    bool even_order_visible = false;
};

// What the hints read of the design.
struct no_circuit_snapshot {
    int itype = 0;
    int norder = 0;
    int norderhi = 0;
    long double rs = 0;           // rgvalue, or TRg in a distributed run
    long double rl = 0;           // rlvalue, or TRl
    long double q = 0;            // design band width over the design centre frequency; 0 without a centre
    bool even_order_mod = false;  // the even-order modification flag
    int zero_count = 0;           // entered stop-band zeros
    bool band_pass_class = false;
    // k of the prototype of the circuit synthesis; none when it has no gain at s = 0. Only
    // computed for a Custom design (itype 7).
    std::optional<long double> peak_ratio;
    // Variant 1 as synthesised.
    bool v1_equal_inductors = false;
    bool v1_zig_zag = false;
    int v1_itype = 0;
    int v1_norder = 0;
    bool v1_band_pass = false;
    bool v1_unequal_terminations = false;
    long double v1_centre = 0;
    long double v1_band_width = 0;
    int v1_real_zeros = 0;
    int v1_quad_zeros = 0;
    bool v1_high_low_pass = false;
    no_circuit_boxes boxes;
};

// The notice texts: title, "that meet your design requirements", and the hint as the second
// line when a rule gave one.
notice lumped_no_circuit_notice(const no_circuit_snapshot& s);
notice distributed_no_circuit_notice(const no_circuit_snapshot& s);

// The snapshot of the design state now (the distributed terminations in a distributed run).
no_circuit_snapshot take_no_circuit_snapshot(bool distributed, const no_circuit_boxes& boxes);

// The notice stage of the run: when the run found no variant and no result window of its kind
// shows in slots 1..8, the notice of its kind (a distributed run that began with automatic
// updates on shows none); after a lumped notice in the design-panel mode the next panel update
// stops after its reset. Always goes on to the closing steps.
stage_answer no_circuit_notice_stage(passive_run& run, const no_circuit_boxes& boxes);
