#pragma once
// Band-pass and band-stop images of the compound elements (tanks) of a low-pass prototype
// ladder, written into two ladder positions.

#include "circuit/circuit.h"

enum class band_image { pass, stop };

enum class band_compound_result {
    done,
    split_failed,  // the partial-fraction split gave no usable sections
};

// Converts the compound element at position `i` of `c` (values on the prototype's 1 rad/s
// scale) into positions `lower` and `lower + 1` at the real frequencies of a band of width `B`
// around the centre `w0` (rad/s). `i` may be one of the two positions: its values are read
// first. `split_allowed` is false when the neighbour below rules out the two-section form
// (a band-pass shunt compound above a compound or a resonator pair). A compound with a second
// tank gives two compounds with a second tank each. Nothing is written unless the result is
// `done`.
band_compound_result convert_band_compound(circuit& c, int i, int lower, band_image cls, long double B,
                                           long double w0, bool split_allowed);
