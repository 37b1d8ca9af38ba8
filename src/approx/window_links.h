#pragma once
// What the approximations read of windows outside the computational core. The windows install
// their readers when they are created; until then (and in tests without windows) every reader
// answers as an absent window or a hidden, unchecked control would.

struct approx_window_links {
    // True when the user has dragged poles or zeros in the s-plane window: with the window
    // present and its "Display Prototype Poles and Zeros" box checked and visible, the flags
    // of curves 0 and 1 of the prototype's graph record, otherwise those of the filter's.
    bool (*splane_roots_moved)() = nullptr;
    // The main window's "Mod Pass" box (`EvenPass`), checked and visible.
    bool (*even_pass_checked)() = nullptr;
};

inline constinit approx_window_links approx_links{};

inline bool splane_roots_moved()
{
    return approx_links.splane_roots_moved != nullptr && approx_links.splane_roots_moved();
}

inline bool even_pass_checked()
{
    return approx_links.even_pass_checked != nullptr && approx_links.even_pass_checked();
}
