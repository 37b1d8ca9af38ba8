#pragma once
// The per-variant stage of the passive "Synthesize Filter" command: after the screening, every
// usable variant is made ready to show. The pass runs over the slots 8 down to 1; a usable slot
// with elements gets its complex terminations compensated where the user asked for it, the
// element tuning, its balanced display forms, and its place in the found list; a slot that
// failed may lose its result window.
//
// The main window's "Circut Load Impedance" box reaches the stage as the checked states and
// order texts of `variant_finishing_inputs`, which the main window fills from its controls when
// the stage runs. Only checked states count: a hidden box that is checked still counts.
//
// Core code: no Qt. The stage works on the design state's circuit tables `cir`, `cir_def`,
// `cir_bas`, `cirb`, `cir_defb`, `cir2b` and `cir_def2b`.

#include <string>

#include "synth/passive_run.h"

// One side's controls (the lumped or the distributed set) of the "Circut Load Impedance" box.
struct variant_finishing_side {
    bool compensate_source = false;  // "Impedance Compensate" of the source (ZCirRScomp / ZTrnRScomp)
    bool compensate_load = false;    // ... of the load (ZCirRLcomp / ZTrnRLcomp)
    std::string source_order = "2";  // "Compensation Order" of the source (ZorCirRS / ZorTrnRS)
    std::string load_order = "2";    // ... of the load (ZorCirRL / ZorTrnRL)
    bool element_tune = false;       // "Element Tune" (ZtuneCir / ZtuneTrn)
};

struct variant_finishing_inputs {
    variant_finishing_side lumped;
    variant_finishing_side distributed;
    const variant_finishing_side& side(bool distributed_run) const { return distributed_run ? distributed : lumped; }
};

// The channels a pass works on: slots 1 and 2 for a variant of a two-channel design (`diplex`
// or `diplex2` in the `param` of cir[slot]), else the slot itself. Returns the count (1 or 2).
int variant_channels(int slot, int (&channels)[2]);

// Impedance compensation of the pass's slot: for each channel k, the source end and then the
// load end of cir_def[k] get a network of the order text's number of elements when that end has
// a complex table, is not yet tuned and its box is checked; the end is then marked tuned and
// cir_def[k] copied whole into cir[k]. An order text without a number compensates with order 0
// (nothing added, the end still marked and copied).
void compensate_variant_impedances(int slot, const variant_finishing_side& controls);

// Element tuning of the pass's slot: for each channel k with a complex table at either end and
// "Element Tune" checked, a valid cir_def[k] is marked tuned at both ends and copied whole into
// cir[k]. No element value changes: the program has no element tuning beyond this marking.
void tune_variant_elements(int slot, const variant_finishing_side& controls);

// Balanced forms of the pass's slot: when cir[slot] is valid, cirb, cir_defb, cir2b and
// cir_def2b of the slot are built afresh from cir[slot] and cir_def[slot] (the second forms from
// the first forms of this very call); then the slot is appended to the run's found list, valid
// or not.
void build_balanced_forms(int slot, passive_run& run);

// The pass over the slots 8..1 with the run's usable flags and count (the count is the release
// threshold and is not recounted): an empty ladder drops its slot; a dropped slot above the count
// has its result window released through the window hook unless `range_regraph` is set; every
// other slot goes through the three stages above with the run's lumped or distributed controls.
void finish_passive_variants(passive_run& run, const variant_finishing_inputs& inputs);
