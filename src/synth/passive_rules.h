#pragma once
// The rule stage of the passive "Synthesize Filter" command: what it does before any ladder is
// synthesised. It takes the working band copies, runs the specification check of diplexers,
// then refuses stop-band zeros that no ladder can realise where and how they are entered
// (kinds, positions, counts, spacing), prepares the synthesis (saved real-time marks, cleared
// alternative-circuit marks, ordered band edges) and refuses a design without a first element
// or with a zig-zag order beyond its limit. The side-rule stage that follows refuses stop-band
// zeros on a side of a two-sided band pass that cannot carry them, even-order designs between
// equal terminations without their even-order option, and distributed designs whose lines reach
// quarter or half length below the band.
//
// The rules are pure functions over one snapshot of the design values and the option boxes
// (`passive_rule_input`); each fills the notice it would show, as the specification rules do.
// The stage (`passive_rule_stage`) reads the snapshot, applies the rules in their fixed order
// and shows the first refusal; the frame then takes the rule exit.
//
// Core code: no Qt. The boxes are read through `main_controls` and `synthesis_controls`.

#include <array>

#include "numeric/notice.h"
#include "synth/passive_run.h"

// Manual positions exist for this many stop-band zeros (`iseq` entries 1..20); a longer list is
// refused before any zero rule reads it.
inline constexpr int passive_zero_capacity = 20;

// A box as the rules see it: some rules want it checked and shown, some only checked.
struct box_state {
    bool checked = false;
    bool shown = false;
    bool on() const { return checked && shown; }
};

struct passive_rule_input {
    // Design values.
    int itype = 0;
    int norder = 0;
    int norderhi = 0;
    bool lopas = false, hipas = false, bpass = false, bstop = false, diplex = false, diplex2 = false;
    bool passive = false;          // the lumped implementation is selected
    bool line_synthesis = false;   // the run builds the prototype of a distributed design
    bool vanter_panel = false;     // the one-page design panel is shown
    bool plane_update = false;     // the s-plane window's real-time update with the pass band restored
    double rg = 0, rl = 0;         // source and load resistance
    double band_width = 0, centre = 0;
    // The stop-band zeros as entered: count, components and manual positions (entries 1..20;
    // a count above 20 is kept as it was, its entries are not read).
    int zero_count = 0;
    std::array<long double, passive_zero_capacity + 1> zero_re{};
    std::array<long double, passive_zero_capacity + 1> zero_im{};
    std::array<int, passive_zero_capacity + 1> position{};
    // Option boxes.
    box_state zig_zag, high_low, high_low2, asymmetric, match_z, auto_sequence;
    box_state first_shunt, first_series, stub_shunt, stub_series;
    int dip_type = 0;    // "Diplxer Type" item index (-1 none)
    int topology = -1;   // distributed topology item index (-1 none)

    // What the rules after the zig-zag limits read besides.
    int itypes = 0;                      // effective type (zeros completing the order: 4 or 6)
    double lower_edge = 0, upper_edge = 0;  // band edges `bw1`, `bw2` (rad/s)
    bool even_order_mod = false;         // `evenor`
    long double line_rg = 0, line_rl = 0;  // terminations of the distributed page
    box_state source_cmp, even_pass, even_stop;  // "Comp Source", "Mod Pass", "Mod Stop"
    bool line_frequency_shown = false;   // the "1/4 Len Freq" edit is shown
    long double line_frequency = 0;      // `Tnull`: onset of quarter-length aliasing (rad/s)
    double outer_upper_edge = 0;         // upper edge of a diplexer's outer band (rad/s)
    bool hertz = false;                  // frequencies are shown in hertz

    // Both parts non-zero; a negative first part alone is a real pair; everything else lies on
    // the imaginary axis.
    bool complex_entry(int i) const { return zero_re[i] != 0 && zero_im[i] != 0; }
    bool high_low_mode() const { return high_low.on() || high_low2.on(); }
    // The entries a rule may read: the count, at most 20.
    int entries() const
    {
        if (zero_count < 0) return 0;
        return zero_count > passive_zero_capacity ? passive_zero_capacity : zero_count;
    }
};

// The classification of the entered zeros.
struct zero_tally {
    int ncomplex = 0;
    int nreal = 0;
    int nimag = 0;
    int iseqmin = 1000000;  // lowest position above 0 of a complex entry
    int iseqmax = 0;        // highest such position
};
zero_tally classify_zeros(const passive_rule_input& in);

// Each rule: true when it refuses, with its notice filled.
// More than 20 zeros ("Too Many Transmission Zeros").
bool too_many_zeros_refused(const passive_rule_input& in, notice& out);
// The one-page panel takes positive real numbers only.
bool panel_zeros_refused(const passive_rule_input& in, notice& out);
// A distributed design takes imaginary-axis zeros only; band pass and band stop take no real pair.
bool zero_kinds_refused(const passive_rule_input& in, const zero_tally& t, notice& out);
// The manual positions against the order and the terminations (skipped under "Auto Sequence").
bool zero_positions_refused(const passive_rule_input& in, notice& out);
// Complex zeros by class, symmetry, terminations and order. `single_order` tells whether the
// order rules ran (the single-order position limits follow) or were skipped (the two-sided limits).
bool complex_kinds_refused(const passive_rule_input& in, const zero_tally& t, bool& single_order, notice& out);
// The positions and counts of complex zeros: single-order limits, or the limits of a two-sided
// band pass, including the pass-band part rules of unequal orders.
bool complex_positions_refused(const passive_rule_input& in, const zero_tally& t, bool single_order, notice& out);
// Minimum spacing of the manual positions (skipped under "Auto Sequence").
bool zero_spacing_refused(const passive_rule_input& in, const zero_tally& t, notice& out);
// Every stop-band zero rule above in its order; nothing when no zero is entered or the type is
// neither Butterworth nor Chebyshev I.
bool zero_rules_refused(const passive_rule_input& in, notice& out);
// A first element (a first stub in a distributed run) must be chosen, except for diplexers.
bool first_element_refused(const passive_rule_input& in, notice& out);
// Zig-zag ladders: odd orders up to 13, even orders above 12 only between equal terminations.
bool zig_zag_order_refused(const passive_rule_input& in, notice& out);
// The whole chain on one snapshot (without the specification check and the preparation).
bool passive_rules_refused(const passive_rule_input& in, notice& out);

// ---- the rules after the zig-zag limits (the side-rule stage) ----------------------------------
// Each answers true when the command may go on and fills the notice when it may not.

// The stop-band zeros of a two-sided band pass (`norderhi` not 0, Butterworth or Chebyshev I,
// zeros entered): the ladder-mode rules for a lumped design outside "High / Low Pass" and "Hi/Lo 2"
// that is no diplexer, else the high/low-pass rules.
bool check_stopband_zero_rules(const passive_rule_input& in, notice& out);
// Ladder mode: the zeros on each side of the centre (ratio above or below 1) against the smaller
// order, the side of the larger order, equal counts for orders at most one apart, and the
// positions of real zeros against the order difference.
bool check_ladder_zero_rules(const passive_rule_input& in, notice& out);
// High/low-pass mode: the zeros above and below the band edges against the order of the part
// that realises them, then every imaginary-axis zero's position (its own part, never first or
// last).
bool check_highlow_zero_rules(const passive_rule_input& in, notice& out);
// Even-order Chebyshev I, Chebyshev II, Hourglass and Elliptic designs between exactly equal
// terminations (or matched) need the even-order options of their type.
bool check_even_order_terminations(const passive_rule_input& in, notice& out);
// A distributed run: the quarter-length frequency above the pass band frequency of a low or
// high pass, the half-length frequency above the outer upper band edge of a band-pass diplexer.
bool check_line_length(const passive_rule_input& in, notice& out);
// The three in their order: true when the command may go on.
bool check_side_rules(const passive_rule_input& in, notice& out);

// The snapshot of the current design values and option boxes.
passive_rule_input read_passive_rule_input();

// The preparation of the synthesis: the real-time marks of slots 1..8 saved into the run record
// (and whether any was set), the alternative-circuit marks of `cir`, `cir_def`, `cir_bas` and the
// modified marks of `cir` cleared, the band edges put in ascending order.
void prepare_passive_synthesis(passive_run& run);

// The specification check of the command, for every class: true after the notice of the first
// rule the design fails. The transfer-function computation checks its design too, but a
// function kept from an earlier run is not computed again, and an entry that only the rules read
// (the equaliser's order, the ripple periods) changes none of the kept functions: the command
// and its refresh of open windows ask here.
bool passive_specification_refused();

// The rule stage of the command.
stage_answer passive_rule_stage(passive_run& run);
// The side-rule stage that follows it: the stop-band zero side
// rules, the even-order termination rule and the line-length rule on a fresh snapshot.
stage_answer passive_side_rule_stage(passive_run& run);
