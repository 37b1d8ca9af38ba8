#pragma once
// What the analysis fills reach beyond the design state: the two transfer-function drivers and
// the main window's interpolation choice. The program keeps the drivers and installs the
// choice at start-up; tests put stand-ins in their place.

#include "approx/transfer_drivers.h"

struct graph_links {
    // Make G(s) (`gs`, `gsmp`, `gsms`) and G(z) (`gz`, `gzmp`, `gzms`, `gzfir`) current.
    void (*recompute_continuous)() = &compute_continuous_transfer;
    void (*recompute_discrete)() = &compute_discrete_transfer;
    // The "Interp" group of the user-data panel: 0 cubic spline, 1 linear. Null: cubic.
    int (*interpolation_item)() = nullptr;
};

inline constinit graph_links graph_hooks{};
