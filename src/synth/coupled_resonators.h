#pragma once
// Narrow-band coupled-resonator band-pass ladders derived from a synthesised low-pass
// prototype ladder: parallel LC resonators coupled through capacitors (and their alternate
// orientation, inverted and dual forms), brought to the design's terminations, and the variant
// transform that delivers two of them post-processed for display and analysis.
//
// The prototype's normalised element table (`Gn`, `Gx`: entry 0 the source over load
// resistance, entries 1..n the element values, entry n + 1 the closing 1) gives the resonator
// and coupling values; its `param` block gives the band (`cutfr`, `bw`) and terminations.

#include <cstdint>

#include "circuit/circuit.h"

// The four coupled-resonator forms of a band-pass prototype (variant 0: resonators at both
// ends; 1: a coupling capacitor at each end; 2: as 1 with the end-section rewrite):
//   form1  shunt resonators coupled by series capacitors, starting with the prototype's first
//          orientation;
//   form2  the alternate-orientation form of form1;
//   form3, form4  form1 and form2 with inductors and capacitors exchanged.
// `set_value` > 0 fixes the resonator value, otherwise it is chosen. False when the design
// cannot take the forms; designs outside the transform (no band pass, a two-sided order, a
// diplexer, no source resistance, a zero prototype element, a prototype of fewer than two or
// more than `max_coupled_resonators` elements, a value that comes out non-positive) leave all
// four forms marked empty (element count -1).
bool synthesize_coupled_resonators(circuit& proto, circuit& form1, circuit& form2,
                                   circuit& form3, circuit& form4, double set_value,
                                   int variant);

// Why the last call of `synthesize_coupled_resonators` laid out no forms (none after one that
// did): a design outside the transform (no band pass, a two-sided order, a diplexer, a prototype
// with transmission zeros), an ideal
// source or an open load (the end resonators are loaded by both terminations), fewer than two or
// more than `max_coupled_resonators` prototype elements, an end coupling that the termination
// ratio and band cannot give, a resonator capacitor or inductor that comes out at or below zero
// (a band too wide for the form), or no resonator or coupling value at all (a zero prototype
// element, a zero or unmapped band).
enum class coupled_form_failure : std::uint8_t {
    none,
    outside,
    ideal_source,
    open_load,
    resonator_count,
    end_coupling,
    negative_resonator,
    no_value,
};
coupled_form_failure last_coupled_form_failure();

// The most resonators a form holds: 3n + 1 positions must fit into a ladder.
inline constexpr int max_coupled_resonators = (circuit::max_elements - 1) / 3;

// Runs `synthesize_coupled_resonators` and, on success, copies form3 and form4 into the two
// targets and tidies them: end inductors moved inward (variant 0), resonator capacitors split,
// inductor runs merged into coupled pairs, and the element losses set to the design's
// defaults. On failure the targets are untouched.
bool apply_circuit_transform(circuit& proto, circuit& form1, circuit& form2, circuit& form3,
                             circuit& form4, circuit& target3, circuit& target4,
                             double set_value, int variant);

// The six records of one coupled-resonator form in one result slot: the working form the lumped
// window shows, its "Balance" and "Balance 1" forms, and the restore copy of each.
struct resonator_form_records {
    circuit& working;
    circuit& restore;
    circuit& balanced;
    circuit& restore_balanced;
    circuit& split;
    circuit& restore_split;
};

// Lays out the records of a form that are empty (no elements) from its unbalanced form `form`.
// While any restore copy is empty: the restore copy becomes `form`, the balanced restore copy its
// balanced form (`circuit::prepare_display_copy`) and the second balanced restore copy its split
// copy (`circuit::prepare_split_copy` with the balanced restore copy), each only where it was
// empty; a "Swap End LC" form (end option 2) whose balanced restore copy starts with a shunt
// element then has the end sections of both balanced restore copies rewritten for the coupling
// values that the balanced working records keep, when they keep one. Then each empty working
// record takes its restore copy. The synthesis run (which empties the five other records of a
// form it built first) and a design file's reader lay out a form's records alike here.
void lay_out_resonator_records(const circuit& form, const resonator_form_records& records, int end_option);
