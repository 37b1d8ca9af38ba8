#pragma once
// The "Synthesize Filter" command of the active and switched-capacitor pages
// (TMain::DrawActiveClick, declared in ui/main_window/main_window.h): the transfer function, the topology's
// window, the synthesis into it, and the window shown or closed with a notice.

#include "active/command_rules.h"

struct Actcir;
class TMain;

// What the failure notice of a synthesis that answered `result` for the topology `code` reads
// from the page and the design: the twin-T, analog and absorb boxes, the implementation, the
// order's parity, the design type and the relative band width.
active_command_rules::failure_inputs active_failure_inputs(const TMain& main, int result, int code);

// Whether a multi-band design's synthesised circuit answers more than 2.5 % apart at the first
// and the last band edge (its own multi-band parameters; false for a design of one band or a
// switched-capacitor code). The response is computed on the circuit itself.
bool multi_band_edges_apart(Actcir& circuit, int code);

// The command's failure point.
inline constexpr int active_command_failure_point = 32;
