#pragma once
// The loss model of a lumped ladder, as its windows and netlist state it.
//
// A part's quality factor enters every analysis of the ladder as one fixed resistance: the
// resistance the Q gives at the part's loss frequency (the resonance of its pair or its own
// tank, else the cut-off; `sizr` and its kin, `refresh_loss_resistances`), Q/(wo C) across a
// capacitor, wo L/Q in series with an inductor. Freq, Z in, Z out, S parm, Time and both
// branches of the netlist analyse that one network; a SPICE transient can follow nothing else.
#include <string>

struct circuit;

// True when some capacitor or inductor of the ladder has a finite quality factor.
bool has_quality_losses(const circuit& c);

// "Losses: Fixed Resistances at 1 MHz" when every lossy part's loss frequency is the same
// (frequency in hertz when `hertz`, else rad/s), else "Losses: Fixed at Each Part's Loss
// Frequency" (short enough to stay clear of the graphs' axis title); empty without quality
// losses.
std::string fixed_resistance_statement(const circuit& c, bool hertz);
