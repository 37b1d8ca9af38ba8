#pragma once
// The display updates the main window's edits start after a change: the regraph of the open
// analysis displays and the re-synthesis of open result windows. The graph and result windows
// install them when they exist; until then a missing one finds no window and does nothing.
// Tests install counting doubles.

struct display_links {
    // Re-runs the display commands of every visible analysis window (continuous side).
    void (*regraph_continuous_displays)(bool, bool) = nullptr;
    // Updates every open display, the discrete side first; the flag is set after a design
    // change and clear only when the z-plane window's real-time update runs it.
    void (*regraph_all_displays)(bool) = nullptr;
    // Re-synthesises the open switched-capacitor result windows.
    void (*resynth_switched_cap)() = nullptr;
    // Re-synthesise the open lumped, line and active result windows (each does nothing unless
    // windows of its kind are open and automatic updates are on).
    void (*resynth_lumped)() = nullptr;
    void (*resynth_line)() = nullptr;
    void (*resynth_active)() = nullptr;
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

// The re-synthesis of the open line windows (does nothing without the hook).
inline void resynthesize_line_windows()
{
    if (display_hooks.resynth_line != nullptr) display_hooks.resynth_line();
}
