#pragma once
// Program-wide values the start-up settings loader (TMain::load_startup_settings) sets beside
// the main window's controls.
#include <cstdint>

// Set by the design panel's entry around its own load: the settings file is not read.
inline constinit std::uint8_t skip_settings_file = 0;
// Set while the design panel is entered: the panel's editors and the substrate keep their values.
inline constinit std::uint8_t entering_panel = 0;
// "Res" (1) or "Q" (0): how the circuit windows show element losses when they open.
inline constinit std::uint8_t resistance_display_default = 0;
// The stop-band zeros dialog's format: 0 "Ratio", 1 "Frequency".
inline constinit int stop_zero_format = 0;
