#pragma once
// Which loss model a view of a lumped ladder uses, as its windows and netlists state it.
//
// A part's quality factor enters the analyses in two ways. The frequency-domain windows (Freq,
// Z in, Z out, S parm) and the netlist's AC branch under "Q" keep Q constant over frequency: a
// capacitor has Q/(wC) across it, an inductor wL/Q in series, at every w. No network of fixed
// parts does that, so the time response and the netlist's transient branch (and, under "Res",
// its AC branch) take the loss resistances fixed at each element's loss frequency (`sizr` and
// its kin, `refresh_loss_resistances`). The two agree at the loss frequency and differ away
// from it (at DC a constant-Q inductor is lossless; its fixed resistor is not).
#include <string>

struct circuit;

// True when some capacitor or inductor of the ladder has a finite quality factor (parts with
// only series or parallel resistances lose the same in both models).
bool has_quality_losses(const circuit& c);

// "Losses: Q Constant Over Frequency"; empty without quality losses.
std::string constant_q_statement(const circuit& c);
// "Losses: Fixed Resistances at 1 MHz" when every lossy part's loss frequency is the same
// (frequency in hertz when `hertz`, else rad/s), else "Losses: Fixed Resistances at Each Part's
// Loss Frequency"; empty without quality losses.
std::string fixed_resistance_statement(const circuit& c, bool hertz);
