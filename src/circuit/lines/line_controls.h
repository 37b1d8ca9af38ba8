#pragma once
// What the distributed computations need of the main window beyond the matching panel's
// controls (circuit/matching_controls.h), reached without the window code: the conductor
// choice whose item text names the loss of an export, the refill of a specification block
// from the window, and the busy cursor of a long matching run. The main window installs them
// when it is created; tests install their own. A missing hook does nothing (a missing
// conductor choice has no item text, a missing refill leaves the block as it is).

#include <cstdint>

#include "platform/controls_std.h"

struct param;

struct line_window_hooks {
    TComboBox* Strip_Resis_Select = nullptr;      // the conductor choice, "Copper:   1.00", ...
    void (*fill_param_from_main)(param& p) = nullptr;
    void (*show_busy_cursor)() = nullptr;         // the hourglass over every window
    void (*show_default_cursor)() = nullptr;
    TComboBox* ETVo_Select = nullptr;             // the dielectric choice, "Alumina:   9.8", ...
    TCheckBox* ETOptimize = nullptr;              // "Optimize": no width trim after a split
    // The main window's busy byte, set while its specification handlers rebuild the design:
    // no realisation runs while it is set.
    const std::uint8_t* design_busy = nullptr;
};

// Whether the main window's "Optimize" box is checked and visible (false without the hook).
bool optimize_checked();

line_window_hooks& line_controls();
