#pragma once
// The coupled-resonator variants of a synthesised ladder: the eighteen circuits that the three
// transform modes of apply_circuit_transform fill from the ladder, and the second pass with the
// source resistance mirrored about the load ("Comp Source", "Match Impedance").
//
// The synthesis puts the design order back and refreshes the ladder's specification block before
// it calls derive_coupled_resonator_variants; the call writes the ladder's normalised element
// table, runs the first pass over the three modes and, when asked, the second pass.

#include "circuit/circuit.h"
#include "synth/coupled_resonators.h"

// The eighteen places, in the order of the synthesis's arguments: per mode the four forms
// (a..d) and the two targets (copies of the third and fourth form).
struct coupled_resonator_places {
    circuit* forms[3][4];
    circuit* targets[3][2];
};

// The transform the passes run (apply_circuit_transform; tests give their own).
using circuit_transform = bool (*)(circuit& proto, circuit& form1, circuit& form2, circuit& form3,
                                   circuit& form4, circuit& target3, circuit& target4, double set_value,
                                   int variant);

// Writes the normalised element table of the ladder: `Gn` its element count, `Gx`[i] the value of
// a plain element (-1 for a compound one), `Gxc`/`Gxl` the capacitance and inductance of a
// compound element (its inductance first at a series position), -1 elsewhere; `Gx`[0] the source
// over load resistance and `Gx`[Gn + 1] the closing 1 (not stored for a ladder whose closing
// entry lies beyond the table; the transform refuses such ladders anyway).
void fill_normalised_element_table(circuit& c);

// First pass: the three modes in turn; a failed mode marks all eighteen circuits invalid and ends
// the pass. Second pass (second_pass set and mode 0 of the first pass succeeded): the modes again
// with the source resistance mirrored about the load (rl * rl / rg); each mode that succeeds
// replaces the first form, the third form and the target of the third form of its group. A mode
// that fails, and the modes after it, keep their first-pass circuits. The ladder's source
// resistance is put back exactly afterwards. Also sets `ori1` and `rgorg` of the ladder.
void derive_coupled_resonator_variants(circuit& cir, const coupled_resonator_places& places, bool second_pass,
                                       circuit_transform transform);

// Why a result slot holds no coupled-resonator forms: the failure of the layout that stopped the
// first pass (`last_coupled_form_failure`) and the mode it stopped in (0 the forms without end
// couplings, 1 "End Coupled", 2 "Swap End LC"); `why` none when the pass built every mode.
struct coupled_forms_failure {
    coupled_form_failure why = coupled_form_failure::none;
    int mode = 0;
};

// The first pass's failure of the last derive_coupled_resonator_variants call (none before any, and
// after a call whose first pass built all three modes).
coupled_forms_failure last_first_pass_failure();
void clear_first_pass_failure();

// The failure kept for result slot 0..8 by the synthesis run (its synthesis calls, two slots at a
// time) or by a design file's reader (as it lays the forms out again), for the lumped window to
// say why a form is missing; slots outside 0..8 share one scratch entry.
coupled_forms_failure& slot_forms_failure(int slot);
