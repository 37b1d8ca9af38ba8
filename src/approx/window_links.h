#pragma once
// What the approximations read of the s-plane window, outside the computational core. The window
// installs its reader when it is created; until then (and in tests without windows) the reader
// answers as an absent window would. (The main window's controls: approx/main_window_controls.h.)

struct approx_window_links {
    // True when the user has dragged poles or zeros in the s-plane window: with the window
    // present and its "Display Prototype Poles and Zeros" box checked and visible, the flags
    // of curves 0 and 1 of the prototype's graph record, otherwise those of the filter's.
    bool (*splane_roots_moved)() = nullptr;
    // True when the user has dragged the prototype's own poles or zeros: the window present, its
    // "Display Prototype Poles and Zeros" box checked and visible, and a flag of curve 0 or 1 of
    // the prototype's graph record set.
    bool (*prototype_roots_moved)() = nullptr;
};

inline constinit approx_window_links approx_links{};

inline bool splane_roots_moved()
{
    return approx_links.splane_roots_moved != nullptr && approx_links.splane_roots_moved();
}

inline bool prototype_roots_moved()
{
    return approx_links.prototype_roots_moved != nullptr && approx_links.prototype_roots_moved();
}
