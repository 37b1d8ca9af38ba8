#pragma once
// Program-wide bytes around the main window's control refresh (TMain::RefreshControls): its
// re-entry guards and the flags of other windows and options that it reads. All are zero at load.
#include <cstdint>

// Re-entry guards of the refresh. `refresh_running` is set first and tells the handlers the
// refresh runs that they are inside it; `refresh_nesting` is the outer guard.
inline constinit std::uint8_t refresh_running = 0;
inline constinit std::uint8_t refresh_nesting = 0;

// Set while the open analysis displays are re-run after a design change; the refresh then
// leaves the implementation flags and the class list as they are.
inline constinit std::uint8_t displays_regraphing = 0;

// Set while a command rewrites the stop-band edits itself; the refresh then does not read them.
inline constinit std::uint8_t stop_band_rewrite = 0;

// The "Pass Band Ripple Definition" option: the ripple is entered as a return loss.
inline constinit std::uint8_t ripple_as_return_loss = 0;

// The one-page design panel's design is current; any refresh outside a resize or the panel
// itself makes it stale.
inline constinit std::uint8_t vanter_design_current = 0;
