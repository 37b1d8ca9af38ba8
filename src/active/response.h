#pragma once
// The voltage transfer of an active or switched-capacitor circuit at one angular frequency.
//
// `Actcir::compute_response` (response.cpp) picks one of three paths:
// - the nodal path, for circuits with op-amp models (`LAmp`), Leap Frog circuits (`Atype` 7)
//   and cross-stub realisations (`lcrosstub` with `lM`): the whole circuit is stamped into one
//   nodal matrix by the installed nodal-matrix builder, which is inverted;
// - the GIC-ladder path (`lfdnr`, whole circuit only): the installed ladder sweep;
// - the formula path: every stage by the closed-form expression of its kind from its element
//   table, combined as a cascade (product) or a parallel form (weighted sum).
// The nodal builder and the ladder sweep are hooks, filled from the start with this library's
// assembly and sweep (active/nodal.h); with a hook removed, a circuit that needs it is refused:
// the result is 0 and its status invalid, never a value made up from another path.
//
// The stage evaluators (response_<kind>.cpp) assume ideal op-amps and lossless capacitors.
// Every complex division follows the `complexl` rule: a zero divisor gives 0.
//
// Single thread: the nodal path's matrix is function-static.

#include "active/records.h"
#include "numeric/complexl.h"

struct matrixscl;

// The element table of one stage at one frequency: Y[i] is the admittance of position i
// (its resistor and capacitor in parallel, 0 when empty), or, in a switched-capacitor circuit,
// its charge-transfer value in z = exp(j x T). `gshort` is the conductance that stands for a
// 0-ohm resistor: 1e10 / `rcon1`, or 1e10 when `rcon1` is 0.
struct stage_elements {
    complexl Y[astage::elements];
    long double gshort;
};

// Position k of the stage holds a part (a resistor, a capacitor or both).
inline bool holds_part(const astage& s, int k) { return s.Rpres[k] || s.Cpres[k]; }

// Fills the table of stage k of `a` at the angular frequency x (rad/s).
void fill_stage_elements(const Actcir& a, int k, long double x, stage_elements& t);
// The weight with which stage k's summing element (position 0, whose admittance `t` holds)
// carries the stage's output into the summing node of a parallel form; false when it has none.
bool summing_weight(const astage& s, const stage_elements& t, complexl& w);
// The output of a parallel form's summing stage `out` (stage nbiq + 1) for the weighted sum p
// of the stage outputs and the input branch (stages 0..last); linear in p.
complexl summing_stage_output(const Actcir& a, const astage& out, complexl p, int last);
// The element table of switched-capacitor stage k at any complex z (the charge-transfer values
// fill_stage_elements takes at z = exp(j x T)).
void fill_switched_stage_elements(const Actcir& a, int k, complexl z, stage_elements& t);

// Stage evaluators: the stage's voltage transfer, output over input, at the table's frequency.
// They are the inner loop of every sweep; each is flattened ([[gnu::flatten]]) so that its
// complex products are inlined.
// Kinds 1, 2 (Thomas) and 10 (Akerberg-Mossberg).
complexl loop_biquad_stage_response(const astage& s, const stage_elements& t);
// Kinds 3 (non-inverting) and 4 (inverting first order).
complexl first_order_stage_response(const astage& s, const stage_elements& t);
// Kind 5.
complexl first_order_allpass_stage_response(const stage_elements& t);
// Kind 6.
complexl gain_stage_response(const stage_elements& t);
// Kinds 12 and 13.
complexl switched_capacitor_stage_response(const stage_elements& t);
// Kind 7: stage k of `a`; the output stage n_out takes the alternative output with `lValt`.
complexl gic_stage_response(const Actcir& a, int k, const stage_elements& t, int n_out);
// Kind 8.
complexl sallen_key_stage_response(const astage& s, const stage_elements& t);
// Kind 9.
complexl mfb_stage_response(const astage& s, const stage_elements& t);

// Stage k's transfer by its kind; kinds without an expression (0, 11 and unknown codes) pass
// the signal on unchanged: 1.
complexl stage_response(const Actcir& a, int k, const stage_elements& t, int n_out);

// Fills `m` (cleared to order 2, valid set) with the nodal admittance matrix of the whole
// circuit at x: node 1 the circuit input, node 2 its output; it clears `valid` when the matrix
// cannot be formed. It may change the circuit as the nodal set-up requires.
using nodal_matrix_builder = void (*)(Actcir& a, matrixscl& m, long double x);
// The GIC-ladder response of the whole circuit at x; `valid` cleared when it cannot be formed.
using gic_ladder_response = complexl (*)(Actcir& a, long double x, bool& valid);

// Install (or, with nullptr, remove) the providers of the nodal and GIC-ladder paths. The
// library's own (active/nodal.h) are installed from the start.
void install_nodal_matrix_builder(nodal_matrix_builder builder);
void install_gic_ladder_response(gic_ladder_response sweep);
