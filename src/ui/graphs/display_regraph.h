#pragma once
// The re-display of every open analysis window after a design change: regraph_continuous_displays
// and regraph_all_displays (ui/display_links.h installs them as hooks) run the plan of
// graph/regraph_plan.h: for each step they set the implementation mode, refresh the main
// window's controls, mark stale what the step names and run the window's display command, and
// put every mode flag, radio choice and guard byte back on every way out.
//
// Each step runs the main window's own command ("Frequency Resp.", "Time Response", "S Parameters",
// "Transfer Function", "Pole Zero Plots", the active "Synthesize Filter") after marking stale
// what the plan names, the window's own graph record among them.
#include "graph/regraph_plan.h"


// The visible windows as the main window's tables hold them.
regraph_view current_regraph_view();

void regraph_continuous_displays_now(bool from_discrete);
void regraph_all_displays_now(bool design_change);

// Installs the two routines into display_hooks.
void install_display_regraph();
