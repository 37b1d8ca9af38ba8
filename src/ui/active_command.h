#pragma once
// The "Synthesize Filter" command of the active and switched-capacitor pages
// (TMain::DrawActiveClick, declared in ui/main_window.h): the transfer function, the topology's
// window, the synthesis into it, and the window shown or closed with a notice.

// The command's failure point.
inline constexpr int active_command_failure_point = 32;
