#pragma once
// What the analysis fills reach beyond the design state: the two transfer-function drivers, the
// main window's interpolation choice and the check boxes of its time windows. The program keeps
// the defaults (the drivers, no windows); tests put stand-ins in their place.

#include "approx/transfer_drivers.h"

struct graph_links {
    // Make G(s) (`gs`, `gsmp`, `gsms`) and G(z) (`gz`, `gzmp`, `gzms`, `gzfir`) current.
    void (*recompute_continuous)() = &compute_continuous_transfer;
    void (*recompute_discrete)() = &compute_discrete_transfer;
    // The "Interp" group of the user-data panel: 0 cubic spline, 1 linear. Null: cubic.
    int (*interpolation_item)() = nullptr;
    // The captions and visibility of the time window's "Step", "Ramp" and "Impulse" boxes for
    // the data mode (continuous or discrete window). Null: no window.
    void (*set_time_boxes)(bool discrete, bool data_mode) = nullptr;
    // The checked-and-visible state of the discrete time window's "Impulse" box. Null: shown.
    bool (*discrete_impulse_shown)() = nullptr;
};

inline constinit graph_links graph_hooks{};
