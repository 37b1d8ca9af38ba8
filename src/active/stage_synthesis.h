#pragma once
// Stage synthesis: turns a section cascade into the element values of an active or
// switched-capacitor circuit, one stage per section.
//
// `synthesize_stages` is the frame (stage_frame.cpp): the guard, stage 0's direct term, the
// per-stage inputs, the dispatch on the stage kind and the closing steps. The stage designs that
// need no symbolic solving live beside it: the loop biquads (kinds 1, 2, 10,
// stage_loop_biquads.cpp), the first-order, all-pass and gain stages (kinds 3 to 6,
// stage_first_order.cpp) and the switched-capacitor biquads (kinds 12, 13, with the input fit,
// stage_switched_cap.cpp). The GIC, Sallen-Key and multiple-feedback designs, the ladder
// set-up and the leap-frog loop stages plug in through the install hooks below; until they are
// installed, a run that needs one refuses (result 0) rather than leaving a stage half built.
//
// Single thread: the synthesis runs inside the "Synthesize Filter" command.

#include "active/records.h"
#include "numeric/poly2.h"
#include "numeric/polyml.h"

// Result codes of `synthesize_stages`.
enum stage_result : int {
    stage_failed = 0,
    stage_ok = 1,
    stage_gic_numerator = 3,           // a numerator form no GIC form takes
    stage_gic_third_order = 6,         // a degenerate third-order GIC section
    stage_gic_ladder_variant = 7,      // no usable band-pass or band-stop GIC-ladder variant
    stage_gic_ladder_parity = 11,      // GIC-ladder zero positions of mixed parity
    stage_sallen_key_twin_t = 23,      // twin-T option on a section that is not an all-pass
    stage_gic_off_axis = 24,           // off-axis transmission zeros with a GIC form
    stage_leapfrog_off_axis = 25,      // off-axis transmission zeros with a leap-frog
};

// What the frame hands a stage design for stage k. The coefficients are constant term first.
struct stage_inputs {
    int k = 0;
    int stage_argument = -1;  // the run's `stage` argument: < 0 all stages, else a single stage
    long double w = 1.0L;     // gain factor
    long double a[6] = {};    // w times the section's numerator coefficients
    long double b[6] = {};    // the section's denominator coefficients, unscaled
    int num_order = 0;
    int den_order = 0;
    long double Rc = 1.0L;    // the stage's rcon1 as the stage started
    long double K8 = 0.0L;    // the stage's K8rat
    polys2l working;          // switched capacitor: the section with its numerator times w
    polys2l normalized;       // the section with a monic denominator
    long double* leap_carry = nullptr;  // carried from stage to stage within one run
};

// A stage design's answer: go on with the closing steps, or end the run with a result code.
inline constexpr int stage_continue = -1;

// Synthesises the stages of `a` from the sections of `cascade`: all of them when stage < 0,
// else stage `stage` alone. Returns a `stage_result`. A failing run leaves the stages built
// before it, and the failing stage's partial values, in the circuit; the caller discards them.
int synthesize_stages(Actcir& a, polyml& cascade, int stage);
// The name the active synthesis driver knows it by.
inline int synthesize_stage_values(Actcir& a, polyml& cascade, int stage) { return synthesize_stages(a, cascade, stage); }

// True when the sectioned function cannot be built from the active stages: a section whose
// denominator lacks a coefficient the implementation needs, or a parallel form with repeated
// poles (which also shows a notice).
// `implementation` is the item index of the "Active Implementation" group ("Thomas 1" = 0 ..
// "GIC Ladder" = 8; -1 when nothing is selected); the one-argument form reads the main window's.
bool check_parallel_form(const polyml& sections, int implementation);
bool check_parallel_form(const polyml& sections);

// ---- stage designs ------------------------------------------------------------------------
// Each returns `stage_continue` or a result code that ends the run.
int synthesize_thomas1(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_thomas2(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_akerberg_mossberg(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_first_order(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_first_order_inverting(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_first_order_allpass(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_final_gain(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_switched_cap(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_switched_cap2(Actcir& a, polyml& cascade, stage_inputs& in);
// Kind 8, Sallen-Key (stage_sallen_key.cpp, stage_sk_notch.cpp), and kind 9, multiple feedback
// (stage_mfb.cpp, stage_mfb_notch.cpp): the frame's designs for these kinds from the start.
int synthesize_sallen_key(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_mfb(Actcir& a, polyml& cascade, stage_inputs& in);
// Kind 7, GIC biquad and GIC-ladder stages (stage_gic.cpp).
int synthesize_gic(Actcir& a, polyml& cascade, stage_inputs& in);

// The search for realisable switched-capacitor input elements R[1], R[2], C[1], C[2] of stage k
// (and C[3], C[4] of a first-order section) that set the numerator of the working section;
// a first-order section's numerator is halved on each retry. True when a set was found; `rule`,
// when given, receives the number (1..14) of the second-order candidate that decided.
bool fit_sc_input_elements(polys2l& working, Actcir& a, int k, int* rule = nullptr);

// ---- hooks for the designs that plug in later -------------------------------------------
using stage_designer = int (*)(Actcir& a, polyml& cascade, stage_inputs& in);
// The designs of kinds 7 (GIC), 8 (Sallen-Key) and 9 (multiple feedback); any other kind is
// refused. Kinds 8 and 9 start with this library's designs; a kind without a design (GIC until
// one is installed, or one removed with nullptr) fails the run (result 0).
void install_stage_designer(int kind, stage_designer designer);
// The ladder set-up of leap-frog and GIC-ladder filters: returns 1 when the circuit, its stage
// list and the cascade are ready for the stage loop, else the result code that ends the run.
using ladder_setup = int (*)(Actcir& a, polyml& cascade, int stage);
void install_ladder_setup(ladder_setup setup);
// The set-up this library installs from the start (ladder_setup.cpp): the passive synthesis of
// the simulated LC ladder with the terminations the simulation needs, its checks, and the copy of
// the ladder into the circuit (the leap frog's element table, the GIC ladder's stages). The
// design state it changes for the passive run is put back on every way out.
int prepare_ladder_simulation(Actcir& a, polyml& cascade, int stage);
// True when a GIC ladder band pass is taken from a coupled-resonator form of its LC ladder (every
// band pass but the single resonator of a first-order Bessel, Butterworth or Chebyshev prototype):
// that form only approximates G(s) near the band centre, its error growing with the width.
bool gic_ladder_narrow_band(const Actcir& a);
// The leap-frog forms of kinds 2 and 10 (`leap`) and the band-pass leap-frog form of kind 10
// (`leapb`), run for the stages of the ladder chain.
void install_leapfrog_stage(stage_designer designer);
// The designs this library installs from the start: the low- and high-pass leap-frog loop stages
// (stage_leapfrog.cpp) and the band-pass ones (stage_leapfrog_bp.cpp).
int synthesize_leapfrog_stage(Actcir& a, polyml& cascade, stage_inputs& in);
int synthesize_bandpass_leapfrog_stage(Actcir& a, polyml& cascade, stage_inputs& in);
void install_bandpass_leapfrog_stage(stage_designer designer);
stage_designer installed_leapfrog_stage();
stage_designer installed_bandpass_leapfrog_stage();
