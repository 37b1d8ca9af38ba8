#pragma once
// Program-wide bytes and values that the main window owns: its guard bytes, its version
// texts, its folders and the defaults of the result windows. All are zero or empty at load.
#include <cstdint>
#include <string>

#include "design/main_values.h"
#include "numeric/notice.h"

// ---- guard bytes ----
inline constinit std::uint8_t controls_updating = 0;   // the program writes controls; change handlers return
// layout_updating (forms are being resized or a design read) lives with the design values.
inline constinit std::uint8_t refresh_hold = 0;        // the control refresh returns at once
inline constinit std::uint8_t startup_pending = 0;     // the main window is being created; commands return
inline constinit std::uint8_t painting_suspended = 0;  // result windows skip painting
inline constinit std::uint8_t creating_result_window = 0;  // a result window's FormCreate builds nothing
inline constinit std::uint8_t embedded_before_vanter = 0;  // embedded windows come back when the panel closes
inline constinit std::uint8_t automatic_rerun = 0;  // an edit re-runs a synthesis command for its open windows
// Set: a distributed band pass or band stop refused with every variant dropped is run again with
// the page's other choices, and its notice names the one that meets the design (or says none
// does). Always set in the program; the tests of other behaviour of refused designs clear it, as
// the changes take seconds per refusal.
inline constinit std::uint8_t try_refusal_changes = 1;
// Set while those changes are tried: their line windows, closed unseen, draw no notes at their foot.
inline constinit std::uint8_t unseen_line_runs = 0;

// The "Enable Hints" option (options-file key "helpoption").
inline constinit std::uint8_t hints_enabled = 0;
// The "CSV Data Format" option (lcsvdata) lives with the design values.

// The failure point of the handler that failed last (`ifailpont`) and the notice flags live with
// the notice entry, where the computational code reaches them too.

// ---- version texts ----
inline std::string version_text;       // "13.3"
inline std::string version_full_text;  // "13.3.1"
inline std::string version_year;       // "2012"

// ---- folders (set once at start-up) ----
inline std::string program_folder;    // with a separator at its end
inline std::string settings_folder;   // with a separator at its end
inline std::string documents_folder;  // without one
inline std::string appdata_folder;    // without one
inline std::string examples_folder;   // without one

// ---- result windows ----
inline constinit int default_window_width = 0;
inline constinit int default_window_height = 0;
// The point counts of the graphs (freq_points, time_points, reduced_points) live with the
// design values.

// The cascade of newly shown result windows.
inline constinit int cascade_width = 0, cascade_height = 0;
inline constinit int cascade_origin_x = 0, cascade_origin_y = 0;
inline constinit int cascade_x = 0, cascade_y = 0;
inline constinit int cascade_step = 0, cascade_index = 0, cascade_count = 0;

// The standard row height: the height of the main window's print button plus one.
inline constinit int row_height = 0;
