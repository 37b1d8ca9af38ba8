#pragma once
// The rules of the active "Synthesize Filter" command that need no window: the stop-band zero
// rules of the ladder topologies (GIC Ladder, Leap Frog), checked before anything is built, and
// the notice shown when the synthesis builds no circuit.
#include <optional>
#include <vector>

#include "numeric/notice.h"

namespace active_command_rules {

// What the failure notice depends on: the synthesis result, the implementation code and the
// state of the page's options (each box counts only when checked and visible).
struct failure_inputs {
    int result = 0;             // the synthesis result (not 1)
    int code = 0;               // the implementation code
    bool twin_t = false;        // "TwinT Notch"
    bool analog = false;        // "Analog Equivalent"
    bool switched_cap = false;  // the switched-capacitor implementation is chosen
    bool odd_order = false;     // the filter order is odd
    bool absorb_first = false;  // "Absorb 1st Orders"
    bool absorb_second = false; // "Absorb 2nd Orders"
    int design_type = 0;        // the approximation type (7: Custom)
    long double relative_width = 0.0L;  // a band's width over its centre frequency
};

// The notice, from the first row of the failure table that matches.
notice failure_notice(const failure_inputs& in);

// One entry of the stop-band zero list: both parts non-zero is an off-axis zero, a negative real
// part alone a real zero pair, a positive real part alone a jw-axis zero. `position` is its
// ladder position; entries beyond the position list have none and skip the position rules.
struct stop_band_zero {
    long double re = 0.0L;
    long double im = 0.0L;
    std::optional<int> position;
};

// What the ladder zero rules read: the design, the zero list and the options (each box counts
// only when checked and visible).
struct ladder_zero_inputs {
    bool gic_ladder = false;  // else Leap Frog
    std::vector<stop_band_zero> zeros;
    int itype = 0;   // the approximation type
    int itypes = 0;  // the stop-band type
    int norder = 0;
    int norderhi = 0;
    bool lopas = false, hipas = false, bpass = false, bstop = false;
    long double bw = 0.0L;     // pass-band width
    long double cutfr = 0.0L;  // pass-band centre
    long double rgvalue = 0.0L, rlvalue = 0.0L;
    bool plane_drag = false;      // a pole or zero is being dragged in the s-plane window
    bool even_order_mod = false;  // "Even Order Mod"
    bool top_caps = false;        // "Top Caps"
    bool asymmetric = false;      // "Asymmetric"
    bool auto_sequence = false;   // "Auto Sequence" of the zero dialog
};

// The inputs from the design: the stop-band zero list with the positions, the type, orders,
// class, band and terminations, and whether a pole or zero is being dragged. The page's boxes
// are left clear for the caller.
ladder_zero_inputs ladder_zero_inputs_of_design(bool gic_ladder);

// The notice of the first rule the zero list breaks for the topology, or none: the command may
// go on.
std::optional<notice> ladder_zero_rule(const ladder_zero_inputs& in);

}  // namespace active_command_rules
