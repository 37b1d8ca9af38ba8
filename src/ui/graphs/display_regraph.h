#pragma once
// The re-display of every open analysis window after a design change: regraph_continuous_displays
// and regraph_all_displays (ui/display_links.h installs them as hooks) run the plan of
// graph/regraph_plan.h: for each step they set the implementation mode, refresh the main
// window's controls, mark stale what the step names and run the window's display command, and
// put every mode flag, radio choice and guard byte back on every way out.
//
// The display commands of the other windows install themselves in `regraph_commands` as they
// exist; a missing one is skipped. Tests install counting doubles.
#include "graph/regraph_plan.h"

struct regraph_command_links {
    void (*frequency)(bool discrete) = nullptr;       // "Frequency Resp." of either graph
    void (*time)(bool discrete) = nullptr;            // "Time Response"
    void (*s_parameters)() = nullptr;                 // "S Parameters"
    void (*transfer_function)(bool discrete) = nullptr;  // "Transfer Function"
    void (*draw_active)(int slot) = nullptr;          // "Synthesize Filter" of active slot `slot`
    void (*pole_zero)() = nullptr;                    // "Pole Zero Plots" (default: the main window's)
    // Marks the window's own graph record stale (the frequency and time graphs).
    void (*mark_graph_stale)(regraph_window window) = nullptr;
    // Marks an active window's result stale and as being refreshed (slot 0..14).
    void (*mark_active_stale)(int slot) = nullptr;
};

inline constinit regraph_command_links regraph_commands{};

// The visible windows as the main window's tables hold them.
regraph_view current_regraph_view();

void regraph_continuous_displays_now(bool from_discrete);
void regraph_all_displays_now(bool design_change);

// Installs the two routines into display_hooks.
void install_display_regraph();
