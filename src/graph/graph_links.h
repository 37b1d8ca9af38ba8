#pragma once
// What the analysis fills reach in the main window: its interpolation choice, installed at
// start-up. (The fills call the transfer-function drivers of approx/transfer_drivers.h
// themselves.)

struct graph_links {
    // The "Interp" group of the user-data panel: 0 cubic spline, 1 linear. Null: cubic.
    int (*interpolation_item)() = nullptr;
};

inline constinit graph_links graph_hooks{};
