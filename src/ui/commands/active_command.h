#pragma once
// The "Synthesize Filter" command of the active and switched-capacitor pages
// (TMain::DrawActiveClick, declared in ui/main_window/main_window.h): the transfer function, the topology's
// window, the synthesis into it, and the window shown or closed with a notice.

#include <functional>

struct Actcir;

// The stage synthesis the command runs into the topology's window; empty, the command runs
// synthesize_active_filter. Tests put a double here to give the command each result.
inline std::function<int(Actcir&, long double rcon, long double gain, int code)> active_stage_synthesis;

// The command's failure point.
inline constexpr int active_command_failure_point = 32;
