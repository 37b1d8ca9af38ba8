#pragma once
// Pieces shared by the files of the distributed netlist writer.

#include <string>

#include "circuit/lines/records.h"

// A quality-factor loss resistor: its value and the suffix that completes it with the
// simulator's frequency variable ("" for a fixed value).
struct netlist_loss {
    long double value;
    const char* suffix;
};
// The loss resistor of a capacitor (in parallel) or an inductor (in series) of `value` with
// quality factor q: fixed at w with `dispres`, else in hertz ("/F", "*F") with `hertz`, else
// in rad/s ("/W", "*W").
netlist_loss quality_loss(bool capacitor, long double value, long double q, long double w,
                          bool dispres, bool hertz);

// The quarter-wave frequency velocity / (4 length) of an ideal line; 1e50 for no length.
double quarter_wave_frequency(long double velocity, long double length);

// The substrate's height label and the suffix with its further heights, in design units.
struct substrate_text {
    const char* height_label;
    std::string height_suffix;
    substrate_text(const tsub& s, double length_factor, int digits);
};
