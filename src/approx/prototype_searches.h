#pragma once
// The corrections that follow the construction of a stop-band prototype, in this order:
//
//   1. first pass-band edge correction: Hourglass and Elliptic designs given by their stop-band
//      attenuation are rescaled in frequency until |G(j)| is the pass-band edge attenuation;
//   2. stop-band-ratio search: Hourglass, Elliptic and Chebyshev I with entered zeros, given by
//      their stop-band ratio, are redesigned with the ratio and the zeros scaled by S until the
//      prototype rescaled by S has the pass-band edge attenuation at w = 1;
//   3. the achieved stop-band attenuation `stoprip`: |G| at the stop edge, and for the odd-order
//      minimum-inductor G(s) ("Zig Zag", "Hi/Lo 2") given by its ratio the least attenuation
//      over the whole stop band, which a lobe beyond the edge sets;
//   4. stop-band attenuation search: Elliptic (and zig-zag Hourglass or Chebyshev II) designs
//      given by their attenuation are redesigned with a varied stop-band ratio until `stoprip`
//      equals `stopdb`;
//   5. second pass-band edge correction after the attenuation search of an Hourglass design.
//
// The two searches get each trial design from a nested prototype update (driver_links), so a
// search is a small state machine carried across nested runs by the persistent search state
// below: (first trial) -> (second trial) -> (step, then first trial again) ..., ended by
// convergence, the trial limit or a failure. Only the innermost run finishes the design.

#include <cstdint>

#include "numeric/poly2.h"

// The persistent state of the searches, built on first use.
struct prototype_search_state {
    std::uint8_t first_trial_done = 0;
    std::uint8_t second_trial_done = 0;
    // Stop-band-ratio search.
    double ratio_scale = 1.0;  // S
    std::uint8_t ratio_search_started = 0;
    double achieved_db = 0.0;
    double perturbed_db = 0.0;
    int ratio_trials = 0;
    poly2l trial_prototype;
    // Stop-band attenuation search.
    long double log_excess = 0.0L;       // x = log10(passfdb - 1)
    long double log_excess_step = 0.0L;  // x + h
    long double edge_db = 0.0L;
    long double perturbed_edge_db = 0.0L;
    int attenuation_trials = 0;
    // The standard cut-off that the attenuation search switched on for itself.
    std::uint8_t stcut_borrowed = 0;
    // Edge corrections.
    int edge_steps = 0;
    int edge_steps_second = 0;
};

prototype_search_state& search_state();

// How a stage of the tail ended.
enum class tail_result {
    proceed,  // go on to the next stage and finally to the final stage
    ended,    // a nested trial finished the design, or a search ended at its trial limit
    failed,   // a failure notice was shown; the prototype is invalid
};

// Runs stages 1 to 5 for the design in `gsproto` and `ks`. `plane_moved`: the user moved poles
// or zeros in the s-plane window (no achieved attenuation then). `zigzag` receives the odd-order
// zig-zag flag fixed at the start of the tail.
tail_result run_prototype_searches(bool plane_moved, bool& zigzag);

// The limits of the searches.
inline constexpr int search_trial_limit = 62;
inline constexpr int edge_step_limit = 10000;
// The edge corrections keep iterating past edge_step_limit while they are within their failure
// threshold; they stop at this count and keep the result, which is then within the threshold.
inline constexpr int edge_step_bound = 20000;
