#pragma once
// The display updates the main window's edits start after a change: the regraph of the open
// analysis displays (the re-synthesis of open result windows is TMain's, auto_resynthesis.cpp).
// The graph windows install them when they exist; until then a missing one finds no window and
// does nothing. Tests install counting doubles.

struct display_links {
    // Re-runs the display commands of every visible analysis window (continuous side).
    void (*regraph_continuous_displays)(bool, bool) = nullptr;
    // Updates every open display, the discrete side first; the flag is set after a design
    // change and clear only when the z-plane window's real-time update runs it.
    void (*regraph_all_displays)(bool) = nullptr;
};

inline constinit display_links display_hooks{};

inline void regraph_continuous_displays(bool a, bool b)
{
    if (display_hooks.regraph_continuous_displays != nullptr) display_hooks.regraph_continuous_displays(a, b);
}

inline void regraph_all_displays(bool design_change)
{
    if (display_hooks.regraph_all_displays != nullptr) display_hooks.regraph_all_displays(design_change);
}
