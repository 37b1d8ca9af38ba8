#pragma once
// The synthesis runs of the passive "Synthesize Filter" command and the termination-resistance
// search, with the completion of the variant set that follows a search.
//
// passive_synthesis_runs makes the plain run of
// the variant synthesis (a preliminary run with the distributed terminations first for a
// distributed design, a repeat for an odd-order "Zig Zag" Hourglass ladder with negative outer
// elements) and decides whether "Set Src Res" needs the search: when it does, a damped Newton
// iteration on the design source resistance, each value one full variant synthesis, makes the
// ladder show the entered source resistance; for unequal terminations a second pass aims at
// RL^2 / RS for the partner of the dual forms. finish_variant_set turns the search's ladders into the eight variants.
//
// Core code: no Qt. The check boxes are read through the control model.

#include <array>
#include <cstdint>

#include "circuit/circuit.h"
#include "numeric/param.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "platform/controls_std.h"
#include "synth/passive_run.h"

// The main-window controls and commands the synthesis runs and the variant screening read that
// the other hook tables do not carry. A missing box reads as hidden (unchecked).
struct passive_command_control_links {
    TCheckBox* SetSource = nullptr;       // "Set Src Res"
    TCheckBox* Equal = nullptr;           // "Delay Equalize"
    TCheckBox* EvenOrder = nullptr;       // "Even Order Mod"
    TCheckBox* MinInd = nullptr;          // "Min Inductors"
    TRadioGroup* ETGroundSide = nullptr;  // "Ground Side": "Left", "Right"
    // Sets a box as the program's own write (its click handler does not reset the design);
    // null: the box's state is set and its handler runs.
    void (*set_box_quietly)(TCheckBox* box, bool checked) = nullptr;
    // The lumped frequency and time results are stale (TMain::ClearLumpedFrequencyResults and
    // TMain::ClearLumpedTimeResults); nothing while null.
    void (*clear_lumped_results)() = nullptr;
};
inline constinit passive_command_control_links passive_command_controls{};

// What the search hands on to the variant completion and the screening: kept on the heap for
// one run of the command (three whole circuits and seven transfer functions).
struct termination_search_state {
    int primary_variant = 1;                    // the slot (1 or 2) whose source resistance is measured
    bool termination_rerun = false;             // the second pass (target RL^2 / RS) has started
    circuit first_run_primary;                  // the first pass's ladder in the primary slot
    circuit first_run_partner;                  // ... and in the other of slots 1 and 2
    circuit reference_ladder;                   // slot 1 after the set-up run
    bool saved_equalize = false;                // "Delay Equalize" checked and shown at the start
    std::array<std::uint8_t, 4> saved_class{};  // lopas, hipas, bpass, bstop at the start
    std::uint8_t forced_lopas = 0, forced_hipas = 0;
    param specification;  // the main window's specification at the start
    std::int32_t saved_norder = 0, saved_norderhi = 0;
    bool upper_order = false;  // norder < norderhi at the start
    // The transfer functions after the set-up run, put back by the variant completion.
    poly2l gsproto_cir, gsproto, gs, ks, ro, roproto;
    polyml robiq;
    // The iteration as it ended (for the tests and the record of a run).
    int counter = 0;
    long double err = 0;
    int trial_runs = 0;
};

// ---- the decisions of the synthesis runs --------------------------------------------------------

// The plain run comes first when the lumped terminations are equal, "Set Src Res" is off, the
// design has no high-side order or the source resistance is 0; otherwise the search starts at
// once.
bool plain_run_first(double rg, double rl, bool set_source, int order_hi, long double source);

// Step and starting factor of the search for a load RL and a total order.
struct search_steps {
    long double step;
    long double factor;
};
search_steps termination_search_steps(long double load, int total_order);

// The Newton update limited so that a positive source x moves to between 0.2 x and 3 x.
long double limit_search_update(long double x, long double delta);

// ---- the stages ----------------------------------------------------------------------------------

// What the runs and the search call: the variant synthesis of the present design
// (synthesize_circuits) and the rebuild of G(s) at the normal end of a search
// (compute_continuous_transfer). The command passes those two; the search's own tests pass a
// model whose ladder source is a known function of the design source.
struct synthesis_calls {
    void (*synthesize)(std::uint8_t copy_results);
    void (*recompute_transfer)();
};

// The synthesis runs and, when needed, the search. Stop: the run ended (the ladder synthesis
// failed after its notice, or the search gave up and the command ran again without it).
stage_answer passive_synthesis_runs(passive_run& run, const synthesis_calls& calls);
// The termination-resistance search on its own (entered from passive_synthesis_runs).
stage_answer termination_resistance_search(passive_run& run, const synthesis_calls& calls);
// The variant completion after a search, then the specification snapshot back into the
// variants and the orders back.
void finish_variant_set(passive_run& run);
