#pragma once
// The re-display of every open analysis window after a design change, which the main window's
// edits and the pole-zero windows' real-time update start: regraph_continuous_displays and
// regraph_all_displays run the plan of graph/regraph_plan.h: for each step they set the
// implementation mode, refresh the main window's controls, mark stale what the step names and
// run the window's display command, and put every mode flag, radio choice and guard byte back
// on every way out.
//
// Each step runs the main window's own command ("Frequency Resp.", "Time Response", "S Parameters",
// "Transfer Function", "Pole Zero Plots", the active "Synthesize Filter") after marking stale
// what the plan names, the window's own graph record among them.
#include "graph/regraph_plan.h"


// The visible windows as the main window's tables hold them.
regraph_view current_regraph_view();

// Re-runs the display commands of every visible analysis window (the continuous side);
// `from_discrete` when the z-plane window's update runs it after G(z).
void regraph_continuous_displays(bool from_discrete);
// Updates every open display, the discrete side first; `design_change` is set after a design
// change and clear only when the z-plane window's real-time update runs it.
void regraph_all_displays(bool design_change);
